// The demo database's lookup tables: every table the generic launcher maps
// answers its own statement with the columns the launcher asks for, and holds
// rows a user can pick from.
#include "support/entorno_prueba.h"

#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"

#include <gtest/gtest.h>

namespace {

// Fixture that opens the demo connection for each test once the base setup has run; if it cannot
// open, the test stops with the environment's error text.
class TablasConsulta : public prueba::PruebaConDemo {
protected:
    void SetUp() override {
        PruebaConDemo::SetUp();
        // A fatal failure in the base setup leaves the environment unusable, so the test returns
        // without trying to open the connection.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(entorno().Abrir(cnn)) << qPrintable(entorno().Error());
    }
    // The connection every statement in these tests is opened on; it lives as long as the fixture.
    ado::Connection cnn;
};

// Builds one select statement per lookup mapping, runs it on the demo database, and counts the
// rows whose listed columns all have text.
TEST_F(TablasConsulta, CadaTablaDelLanzadorTieneFilasConSusColumnas) {
    // One launcher mapping. The text in mostrar goes into the select list unchanged, so a
    // comma-separated list such as "PATENTE,TIPO_VEHICULO,MODELO,TIPO" adds several columns.
    struct Caso {
        const char* tabla;
        const char* mostrar;   // shown column(s)
        const char* clave;     // returned key
        // An empty string means the statement has no third column; the loop tests only its first
        // character.
        const char* extra;     // further column, or empty
    } const casos[] = {
        {"vt_proveedores", "Razon_Social", "Codigo", ""},
        {"vt_clientes", "Razon_Social", "Codigo", ""},
        {"TA_COMPROBANTES", "Descripcion", "Codigo", ""},
        {"V_TA_Cpte", "Descripcion", "Codigo", ""},
        {"VT_TA_Cpte", "Descripcion", "Codigo", ""},
        {"V_TA_PERCEPCION", "DESCRIPCION", "IDPERCEPCION", ""},
        {"V_TA_RETENCIONES", "DESCRIPCION", "IDRETENCION", ""},
        {"V_TA_UNIDADNEGOCIO", "DESCRIPCION", "CODIGO", ""},
        {"V_ta_PoliticaPrecios", "Descripcion", "codigo", ""},
        {"V_TA_CATEGORIAARTICULO", "DESCRIPCION", "idcategoria", ""},
        {"V_TA_Cajas", "DESCRIPCION", "IDCajas", ""},
        {"V_TA_Bancos", "DESCRIPCION", "IDBanco", ""},
        {"V_TA_MotivoVta", "DESCRIPCION", "IDMotivoVta", ""},
        {"V_TA_MotivoCpra", "DESCRIPCION", "IDMotivoCpra", ""},
        {"V_TA_Deposito", "DESCRIPCION", "IDDeposito", ""},
        {"V_TA_Tecnicos", "NOMBRE", "IDTecnico", ""},
        {"V_TA_Tareas", "DESCRIPCION", "IDTarea", ""},
        {"V_TA_Unidad", "DESCRIPCION", "IDUnidad", ""},
        {"V_TA_TipoArticulo", "DESCRIPCION", "IDTIPO", ""},
        {"V_TA_Rubros", "DESCRIPCION", "IDRubro", ""},
        {"V_TA_MotivoStock", "DESCRIPCION", "IDMotivoStock", ""},
        {"V_TA_CPRA_VTA", "DESCRIPCION", "IDCOND_CPRA_VTA", ""},
        {"V_TA_CATEGORIA", "DESCRIPCION", "IDCATEGORIA", ""},
        {"V_TA_DESTINO", "DESCRIPCION", "IDDESTINO", ""},
        {"V_TA_ORIGEN", "DESCRIPCION", "IDORIGEN", ""},
        {"P_TA_NIVELESTUDIO", "Descripcion", "IDNIVELESTUDIO", ""},
        {"P_TA_CONOCIMIENTOS", "Descripcion", "IDCONOCIMIENTO", ""},
        {"P_TA_Categorizacion", "Descripcion", "IDCategorizacion", ""},
        {"P_TA_CentroMedico", "Descripcion", "IDCentroMedico", ""},
        {"P_TA_FormasDePago", "Descripcion", "IDFormasDePago", ""},
        {"P_MA_Empresas", "NombreEmpresa", "IDEmpresa", ""},
        {"P_TA_ZONARESIDENCIA", "Descripcion", "IDZONARESIDENCIA", ""},
        {"P_TA_ObraSocial", "Descripcion", "IDObraSocial", ""},
        {"P_TA_MotivoEgreso", "Descripcion", "IDMotivoEgreso", ""},
        {"P_TA_Grupos", "Descripcion", "IDGrupo", ""},
        {"P_TA_EstadoBusqueda", "Descripcion", "IDEstadoBusqueda", ""},
        {"P_TA_Areas", "Descripcion", "IDAreas", ""},
        {"P_TA_IDIOMAS", "Descripcion", "IDIDIOMA", ""},
        {"P_TA_TITULOs", "Descripcion", "IDTITULO", ""},
        {"P_TA_ESTADOPOSTULANTE", "Descripcion", "IDESTADOPOSTULANTE", ""},
        {"P_TA_Parentesco", "Descripcion", "IDParentesco", ""},
        {"P_TA_EstadoCivil", "Descripcion", "IDEstadoCivil", ""},
        {"P_SINDICATOS", "Descripcion", "IdSindicato", ""},
        {"P_TA_Funciones", "DESCRIPCION", "IDFunciones", ""},
        {"TA_Categoria", "DESCRIPCION", "IDCategoria", ""},
        {"TA_Deposito", "DESCRIPCION", "IDDeposito", ""},
        {"TA_MotivoStock", "DESCRIPCION", "IDMotivoStock", ""},
        {"TA_TipoArticulo", "DESCRIPCION", "IDTIPO", ""},
        {"TA_Rubros", "DESCRIPCION", "IDRubro", ""},
        {"P_MA_Clientes", "RAZON_SOCIAL", "IDCLIENTE", ""},
        {"TA_Cpte", "DESCRIPCION", "CODIGO", "DESCRIPCION"},
        {"V_TA_VENDEDORES", "NOMBRE", "idvendedor", "NOMBRE"},
        {"V_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO", "DESCRIPCION"},
        {"VT_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO", "SUSPENDIDO"},
        {"V_MV_COTIZAR", "COT_OBSERVACIONES", "IDARTICULO", "COT_OBSERVACIONES"},
        {"MA_ARTICULOS", "DESCRIPCION", "IDARTICULO", "DESCRIPCION"},
        {"MA_MODELOS", "NOMBRE", "NOMBRE", "NOMBRE"},
        {"MA_CHOFERES", "APELLIDO", "CODIGO", "NOMBRES"},
        {"MA_DESTINATARIOS", "NOMBRE", "CODIGO", "NOMBRE"},
        {"MA_VEHICULOS", "PATENTE,TIPO_VEHICULO,MODELO,TIPO", "PATENTE", "MODELO"},
        {"MV_EJERCICIOS", "DESCRIPCION", "PERIODO", "DESCRIPCION"},
        {"TA_USUARIOS", "NOMBRE", "NOMBRE", ""},
        {"ta_codigospostales", "LOCALIDAD", "cp", "LOCALIDAD"},
        {"MA_CONTACTOS", "Razon_Social", "Codigo", "Razon_Social"},
        {"MA_PROVEEDORES", "Razon_Social", "Codigo", "Razon_Social"},
        {"MA_CLIENTES", "Razon_Social", "Codigo", "Codigo_sucursal"},
        {"MA_CUENTAS", "Descripcion", "Codigo", "Descripcion"},
        // The lookup object's own views and probed tables.
        {"V_TA_STATUS", "Descripcion,Tipo", "CodigoEstado", ""},
        {"v_mv_mutuales", "DESCRIPCION,DETALLE", "ID", "FECHAHORA_MODIFICACION"},
        {"V_MV_TROPA_STOCK", "DESCRIPCION,DETALLE", "ID", ""},
        // The tree lookup's tables.
        {"V_TA_FAMILIAS", "Descripcion", "IdFamilia", ""},
        {"MA_POSICIONES", "DESCRIPCION", "IDPOSICION", ""},
        {"TA_CCOSTO", "DESCRIPCION", "CODIGO", ""},
    };
    for (const Caso& c : casos) {
        // For example, {"TA_Cpte", "DESCRIPCION", "CODIGO", "DESCRIPCION"} builds "select
        // DESCRIPCION,CODIGO,DESCRIPCION from TA_Cpte ". A repeated column is simply listed twice.
        QString sql = QStringLiteral("select ") + QLatin1String(c.mostrar) + QLatin1Char(',') + QLatin1String(c.clave);
        if (*c.extra) sql += QLatin1Char(',') + QLatin1String(c.extra);
        sql += QStringLiteral(" from ") + QLatin1String(c.tabla) + QLatin1Char(' ');
        ado::Recordset rs;
        // ASSERT ends the whole test at the first table whose statement fails to open, so tables
        // listed after it are not checked. The message shows the statement and the connection's
        // first error.
        ASSERT_TRUE(rs.Open(sql, cnn)) << qPrintable(sql) << ": " << qPrintable(cnn.errors().Item(0).Description);
        int completas = 0;
        for (; !rs.Eof(); rs.MoveNext()) {
            bool llena = true;
            // A row counts as complete only when every field, repeated ones included, still has
            // text after trimming whitespace. A field that is blank or only spaces makes the whole
            // row incomplete.
            for (int i = 0; i < rs.FieldCount(); ++i) llena = llena && !rs.Valor(i).toString().trimmed().isEmpty();
            // The bool adds 1 for a complete row and 0 for any other.
            completas += llena;
        }
        // EXPECT rather than ASSERT, so a table with no complete row is reported and the remaining
        // tables are still checked.
        EXPECT_GE(completas, 1) << c.tabla << ": a row with every shown and returned column filled";
    }
}

// The tree lookup builds its levels from codes that begin with another row's code. Each table must
// have at least one such code.
TEST_F(TablasConsulta, LasFamiliasYLasPosicionesFormanNiveles) {
    // Codes that extend another code give the tree lookup its levels.
    for (const char* tabla : {"V_TA_FAMILIAS", "MA_POSICIONES"}) {
        // The code column depends on the table: IdFamilia for V_TA_FAMILIAS, IDPOSICION for
        // MA_POSICIONES.
        const QString columna = QLatin1String(tabla) == QLatin1String("V_TA_FAMILIAS") ? QStringLiteral("IdFamilia")
                                                                                       : QStringLiteral("IDPOSICION");
        ado::Recordset rs;
        // Counts rows h whose code differs from some row p's code yet starts with it; || is SQL
        // string concatenation. For example, with codes "01" and "0103", the row "0103" matches
        // "01%" and is counted, while "01" is not counted against itself.
        ASSERT_TRUE(rs.Open(QStringLiteral("select count(*) from %1 h where exists (select 1 from %1 p where "
                                           "h.%2 <> p.%2 and h.%2 like p.%2 || '%%')")
                                .arg(QLatin1String(tabla), columna),
                            cnn))
            << qPrintable(cnn.errors().Item(0).Description);
        // The count is in the single result row; at least one nested code is needed for the tree
        // to have more than one level.
        EXPECT_GE(rs.Valor(0).toInt(), 1) << tabla;
    }
}

}  // namespace
