// The launcher: the column rules by table name, and both routes through the
// lookup object and the list dialog.
#include "apoyo_objeto_consultas.h"
#include "lookup/buscar_en_tabla.h"

using namespace lookup;

namespace {

// Each case starts the four in/out arguments as the table name, "mio", "clave" and "extra", so a
// column the rules leave alone comes back as that placeholder. For example, "[MA_CX]" returns all
// three unchanged, while "V_TA_PERCEPCION" sets DESCRIPCION and IDPERCEPCION and clears extra to
// empty. The table name itself can change too: both "V_TA_CPTE" and "ta_comprobantes" become
// "VT_TA_Cpte".
TEST(ReglasBuscarEnTabla, ColumnasYClavesPorNombreDeTabla) {
    const struct {
        const char* tabla;
        const char* tablaFinal;
        const char* mostrar;
        const char* devuelto;
        const char* extra;
    } casos[] = {
        {"VT_CLIENTES", "VT_CLIENTES", "Razon_Social", "Codigo", ""},
        {"V_TA_CPTE", "VT_TA_Cpte", "Descripcion", "Codigo", ""},
        {"ta_comprobantes", "VT_TA_Cpte", "Descripcion", "Codigo", ""},
        {"V_TA_PERCEPCION", "V_TA_PERCEPCION", "DESCRIPCION", "IDPERCEPCION", ""},
        {"v_ta_rubros", "v_ta_rubros", "DESCRIPCION", "IDrubro", ""},
        {"V_TA_Cajas", "V_TA_Cajas", "DESCRIPCION", "IDCajas", ""},
        {"V_TA_Bancos", "V_TA_Bancos", "DESCRIPCION", "IDBanco", ""},
        {"V_TA_Tareas", "V_TA_Tareas", "DESCRIPCION", "IDTarea", ""},
        {"V_TA_ORIGEN", "V_TA_ORIGEN", "DESCRIPCION", "IDORIGEN", ""},
        {"V_TA_Tecnicos", "V_TA_Tecnicos", "NOMBRE", "IDTecnico", ""},
        {"V_TA_CPRA_VTA", "V_TA_CPRA_VTA", "DESCRIPCION", "IDCOND_CPRA_VTA", ""},
        {"V_TA_TipoArticulo", "V_TA_TipoArticulo", "DESCRIPCION", "IDTIPO", ""},
        {"P_MA_Empresas", "P_MA_Empresas", "NombreEmpresa", "IDEmpresa", ""},
        {"P_TA_IDIOMAS", "P_TA_IDIOMAS", "Descripcion", "IDIDIOMA", ""},
        {"P_TA_Areas", "P_TA_Areas", "Descripcion", "IDAreas", ""},
        {"P_TA_Funciones", "P_TA_Funciones", "DESCRIPCION", "IDFunciones", ""},
        {"TA_Rubros", "TA_Rubros", "DESCRIPCION", "IDRubro", ""},
        {"TA_TipoArticulo", "TA_TipoArticulo", "DESCRIPCION", "IDTIPO", ""},
        {"TA_Cpte", "TA_Cpte", "DESCRIPCION", "CODIGO", "DESCRIPCION"},
        {"V_MA_ARTICULOS", "V_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO", "DESCRIPCION"},
        {"MA_ARTICULOS", "MA_ARTICULOS", "DESCRIPCION", "IDARTICULO", "DESCRIPCION"},
        {"MA_VEHICULOS", "MA_VEHICULOS", "PATENTE,TIPO_VEHICULO,MODELO,TIPO", "PATENTE", "MODELO"},
        {"TA_USUARIOS", "TA_USUARIOS", "NOMBRE", "NOMBRE", ""},
        {"TA_CPRA_VTA", "TA_CPRA_VTA", "DESCRIPCION", "CODIGO", "DESCRIPCION"},
        {"MA_CONTACTOS", "MA_CONTACTOS", "Razon_Social", "Codigo", "Razon_Social"},
        {"MA_CLIENTES", "MA_CLIENTES", "Razon_Social", "Codigo", "Codigo_sucursal"},
        {"MA_CUENTAS", "MA_CUENTAS", "Descripcion", "Codigo", "Descripcion"},
        {"[MA_CAMPOS]", "[MA_CAMPOS]", "nombre", "Codigo", "nombre"},
        {"MV_PROYECTOS", "MV_PROYECTOS", "ASUNTO", "ID", "ASUNTO"},
        {"ta_codigospostales", "ta_codigospostales", "LOCALIDAD", "cp", "LOCALIDAD"},
        {"V_TA_RETENCIONES", "V_TA_RETENCIONES", "DESCRIPCION", "IDRETENCION", ""},
        {"v_ta_unidadnegocio", "v_ta_unidadnegocio", "DESCRIPCION", "CODIGO", ""},
        {"V_TA_POLITICAPRECIOS", "V_TA_POLITICAPRECIOS", "Descripcion", "codigo", ""},
        {"V_TA_CATEGORIAARTICULO", "V_TA_CATEGORIAARTICULO", "DESCRIPCION", "idcategoria", ""},
        {"P_TA_TITULOs", "P_TA_TITULOs", "Descripcion", "IDTITULO", ""},
        {"P_SINDICATOS", "P_SINDICATOS", "Descripcion", "IdSindicato", ""},
        {"P_MA_Clientes", "P_MA_Clientes", "RAZON_SOCIAL", "IDCLIENTE", ""},
        {"V_TA_VENDEDORES", "V_TA_VENDEDORES", "NOMBRE", "idvendedor", "NOMBRE"},
        {"V_MV_COTIZAR", "V_MV_COTIZAR", "COT_OBSERVACIONES", "IDARTICULO", "COT_OBSERVACIONES"},
        {"MA_MODELOS", "MA_MODELOS", "NOMBRE", "NOMBRE", "NOMBRE"},
        {"MA_CHOFERES", "MA_CHOFERES", "APELLIDO", "CODIGO", "NOMBRES"},
        {"MA_DESTINATARIOS", "MA_DESTINATARIOS", "NOMBRE", "CODIGO", "NOMBRE"},
        {"MV_EJERCICIOS", "MV_EJERCICIOS", "DESCRIPCION", "PERIODO", "DESCRIPCION"},
        {"ma_proveedores", "ma_proveedores", "Razon_Social", "Codigo", "Razon_Social"},
        {"TA_CODIGOSPOSTALES", "TA_CODIGOSPOSTALES", "LOCALIDAD", "cp", "LOCALIDAD"},
        {"[MA_CX]", "[MA_CX]", "mio", "clave", "extra"},
        {"[MA_OTRA]", "[MA_OTRA]", "mio", "clave", "extra"},
        {"MV_OTRA", "MV_OTRA", "mio", "clave", "extra"},
    };
    for (const auto& c : casos) {
        QString tabla = QLatin1String(c.tabla), mostrar = QStringLiteral("mio"), devuelto = QStringLiteral("clave"),
                extra = QStringLiteral("extra");
        // ReglasBuscarEnTabla rewrites all four arguments in place. The lowercase and uppercase
        // spellings of the postal-code table get the same columns, and a bracketed name such as
        // "[MA_CAMPOS]" keeps its brackets.
        ReglasBuscarEnTabla(tabla, mostrar, devuelto, extra);
        EXPECT_EQ(tabla, QLatin1String(c.tablaFinal)) << c.tabla;
        EXPECT_EQ(mostrar, QLatin1String(c.mostrar)) << c.tabla;
        EXPECT_EQ(devuelto, QLatin1String(c.devuelto)) << c.tabla;
        EXPECT_EQ(extra, QLatin1String(c.extra)) << c.tabla;
    }
}

// Runs BuscarEnTabla against the demo database and scripts the list dialog through AlMostrar, so
// each test can check both what the dialog was given and what came back by reference.
class Lanzador : public prueba::ConsultasConDialogo {
protected:
    // The by-reference arguments of one BuscarEnTabla call, as they stand after it returns.
    struct Llamada {
        QString tabla, mostrar, devuelto, extra, where;
    };
    // mostrar, extra and where start empty and devuelto starts as given. sinMascara is passed
    // unchanged as BuscarEnTabla's fifth argument, and is true unless a test passes false.
    Llamada Lanzar(const char* tabla, const char* devuelto = "", bool sinMascara = true) {
        Llamada l{QLatin1String(tabla), {}, QLatin1String(devuelto), {}, {}};
        BuscarEnTabla(l.tabla, l.mostrar, l.devuelto, l.extra, sinMascara, l.where);
        return l;
    }
    // The mask file in the program folder, set on the lookup object as the start-up sets it.
    void ConMascaras() {
        // BuscarEnTabla reads its mask settings from this shared object. Without these two fields,
        // the mask route is not taken and the SQL shown differs.
        Lib_ClsCons3& o = gConsultas();
        o.gRutaMascaraConsultas = Mascaras();
        o.gUsarMascarasConsultas = true;
    }
    // Scripts the next showing of the list dialog: select the row whose trimmed first cell is the
    // given text, then press Accept. The row number comes from Fila.
    void Elegir(const char* primeraColumna) {
        AlMostrar([texto = QString::fromUtf8(primeraColumna)](Lib_FrmCons3& d) {
            d.SeleccionarFila(Fila(d, texto));
            d.CmdAceptar()->click();
        });
    }
};

TEST_F(Lanzador, TipoDeComprobanteSinMascaraDevuelveElCodigoElegido) {
    Elegir("Nota de Crédito");
    // "  FC " goes in as the current key; the dialog's choice replaces it.
    const Llamada l = Lanzar("V_TA_CPTE", "  FC ");
    EXPECT_EQ(visto.veces, 1);
    EXPECT_EQ(visto.SQL.trimmed(), QStringLiteral("select Descripcion,Codigo from VT_TA_Cpte"));
    EXPECT_TRUE(visto.OrdenarPorLwv);
    EXPECT_TRUE(visto.FiltroInicial.isEmpty());   // the value passed in is no filter
    EXPECT_TRUE(visto.filas.contains(QStringLiteral("Factura")));
    // The chosen row's code comes back in devuelto, and the table name is rewritten by the column
    // rules.
    EXPECT_EQ(l.devuelto.trimmed(), QStringLiteral("NC"));
    EXPECT_EQ(l.tabla, QStringLiteral("VT_TA_Cpte"));
    // The shared object's returned-column field is empty again after the call, so one launch
    // leaves nothing behind for the next.
    EXPECT_TRUE(gConsultas().CampoDevuelto.isEmpty());
}

TEST_F(Lanzador, CancelarVaciaLaClave) {
    // Cancel empties the key even though it started as "  FC", and the dialog is still counted as
    // shown once.
    AlMostrar([](Lib_FrmCons3& d) { d.CmdCancelar()->click(); });
    EXPECT_TRUE(Lanzar("V_TA_CPTE", "  FC").devuelto.isEmpty());
    EXPECT_EQ(visto.veces, 1);
}

TEST_F(Lanzador, SinRutaPosibleNoMuestraNadaYDejaLasColumnas) {
    AlMostrar(nullptr);
    // With the fifth argument false and no mask file, no dialog appears, yet the column rules have
    // already filled devuelto and extra.
    const Llamada sinArchivo = Lanzar("TA_Cpte", "x", false);
    EXPECT_EQ(sinArchivo.devuelto, QStringLiteral("CODIGO"));
    EXPECT_EQ(sinArchivo.extra, QStringLiteral("DESCRIPCION"));
    // A mask file and a different executable name are in place for the second call, and it still
    // shows no dialog, as veces stays 0 across both calls.
    Mascaras();
    entorno().App().nombreEjecutable = QStringLiteral("PalVen.exe");
    const Llamada hermano = Lanzar("MA_CUENTAS", "x", false);
    EXPECT_EQ(hermano.mostrar, QStringLiteral("Descripcion"));
    EXPECT_EQ(hermano.devuelto, QStringLiteral("Codigo"));
    EXPECT_EQ(visto.veces, 0);
}

// With masks on, TA_Cpte's extra column DESCRIPCION is handed to the dialog as its only returned
// column. The chosen row's value for it, "Factura", comes back in extra beside the key "FC".
TEST_F(Lanzador, ConMascarasLaColumnaExtraVuelveConLaClave) {
    ConMascaras();
    Elegir("Factura");
    const Llamada l = Lanzar("TA_Cpte");
    // No mask for TA_Cpte: the fallback statement, unchanged.
    EXPECT_EQ(visto.SQL.trimmed(), QStringLiteral("select DESCRIPCION,CODIGO from TA_Cpte"));
    EXPECT_EQ(visto.CmpsDevueltos, QStringList{QStringLiteral("DESCRIPCION")});
    EXPECT_EQ(l.devuelto.trimmed(), QStringLiteral("FC"));
    EXPECT_EQ(l.extra, QStringLiteral("Factura"));
    // The shared object's returned-columns list is cleared afterwards, like CampoDevuelto in the
    // first test.
    EXPECT_TRUE(gConsultas().CmpsDevueltos.isEmpty());
}

// The default mask for articles reads VT_MA_ARTICULOS without suspended rows, capped at 1000 and
// ordered by description. Sorting in the list is turned off.
TEST_F(Lanzador, ConMascarasLosArticulosUsanLaMascaraPorDefecto) {
    ConMascaras();
    QString primera;
    AlMostrar([&primera](Lib_FrmCons3& d) {
        primera = d.Celda(1, 1).trimmed();
        d.SeleccionarFila(1);
        d.CmdAceptar()->click();
    });
    const Llamada l = Lanzar("V_MA_ARTICULOS");
    EXPECT_EQ(visto.SQL.trimmed(), QStringLiteral("SELECT TOP 1000 DESCRIPCION,IDARTICULO FROM VT_MA_ARTICULOS  "
                                                  "with(nolock)  WHERE SUSPENDIDO = 0 ORDER BY DESCRIPCION"));
    EXPECT_FALSE(visto.OrdenarPorLwv);
    // The expected row is the first non-suspended article by description, read straight from
    // MA_ARTICULOS as "IDARTICULO|DESCRIPCION". This matches "devuelto|extra" once they are
    // joined.
    const QStringList esperada = Filas(QStringLiteral("SELECT IDARTICULO, DESCRIPCION FROM MA_ARTICULOS WHERE "
                                                      "SUSPENDIDO = 0 ORDER BY DESCRIPCION LIMIT 1"));
    ASSERT_EQ(esperada.size(), 1);
    EXPECT_EQ(l.devuelto.trimmed() + QLatin1Char('|') + l.extra, esperada.first());
    // The first row shown in the dialog carries the same description that comes back in extra.
    EXPECT_EQ(primera, l.extra);
}

// The caller's filter is wrapped in place into " (LOCALIDAD = 'Funes') ", and the mask for the
// customers view puts it into its WHERE. The dialog returns the CODIGO column, whose first row by
// name is read directly from MA_CLIENTES for comparison.
TEST_F(Lanzador, ConMascarasElFiltroDelLlamadorVuelveEnvueltoYLaClaveEsElCodigo) {
    ConMascaras();
    AlMostrar([](Lib_FrmCons3& d) {
        d.SeleccionarFila(1);
        d.CmdAceptar()->click();
    });
    QString tabla = QStringLiteral("vt_clientes"), mostrar, devuelto, extra,
            where = QStringLiteral("LOCALIDAD = 'Funes'");
    BuscarEnTabla(tabla, mostrar, devuelto, extra, true, where);
    EXPECT_EQ(where, QStringLiteral(" (LOCALIDAD = 'Funes') "));
    EXPECT_EQ(visto.SQL.trimmed(), QStringLiteral("SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES  "
                                                  "with(nolock)  WHERE  (LOCALIDAD = 'Funes')  ORDER BY RAZON_SOCIAL"));
    EXPECT_EQ(visto.CampoDevuelto, QStringLiteral("CODIGO"));
    EXPECT_EQ(visto.filas, Filas(QStringLiteral("SELECT RAZON_SOCIAL FROM MA_CLIENTES WHERE LOCALIDAD = 'Funes' "
                                                "ORDER BY RAZON_SOCIAL")));
    EXPECT_EQ(devuelto, Filas(QStringLiteral("SELECT CODIGO FROM MA_CLIENTES WHERE LOCALIDAD = 'Funes' "
                                             "ORDER BY RAZON_SOCIAL LIMIT 1")).value(0));
    EXPECT_TRUE(extra.isEmpty());
}

// A table that has no column rule and no mask: mostrar becomes " * ", whose padding shows up in
// "select  * ,CLAVE". The first column is therefore CLAVE, so choosing "V" returns the key "V".
TEST_F(Lanzador, TablaDesconocidaSinColumnasMuestraTodas) {
    Ejecutar(QStringLiteral("CREATE TABLE ZZ_COLORES (CLAVE VARCHAR(4), NOMBRE VARCHAR(20))"));
    Ejecutar(QStringLiteral("INSERT INTO ZZ_COLORES VALUES ('R', 'Rojo'), ('V', 'Verde')"));
    // Without a mask for it, both routes read the plain statement over every column.
    for (const bool conMascaras : {false, true}) {
        SCOPED_TRACE(conMascaras);
        if (conMascaras) ConMascaras();
        // visto is reset on each pass because the dialog hook appends rows and increments veces;
        // without the reset, the second pass would see four rows.
        visto = {};
        Elegir("V");
        QString tabla = QStringLiteral("ZZ_COLORES"), mostrar, devuelto = QStringLiteral("CLAVE"), extra, where;
        BuscarEnTabla(tabla, mostrar, devuelto, extra, true, where);
        EXPECT_EQ(mostrar, QStringLiteral(" * "));
        EXPECT_EQ(visto.SQL.trimmed(), QStringLiteral("select  * ,CLAVE from ZZ_COLORES"));
        EXPECT_EQ(visto.filas, (QStringList{"R", "V"}));
        EXPECT_EQ(devuelto, QStringLiteral("V"));
    }
}

}  // namespace
