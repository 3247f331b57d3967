/*
 * Looks up a value chosen from a table and hands it back through the caller's reference
 * parameters. ReglasBuscarEnTabla first replaces the display, returned and extra column names by
 * the rule for the table name, and may rename the table itself. BuscarEnTabla then asks
 * RutaMascaraAbierta which route to take. The mask route passes the table name together with a
 * fallback statement to the shared Lib_ClsCons3 object. The plain route, taken only when
 * UsarSinMascara is set, passes a built statement instead. Both routes read the answer back from
 * g.ValorDevuelto, and the mask route also reads g.Valores.
 */
#include "lookup/buscar_en_tabla.h"

#include "lookup/lib_cls_cons3.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/textos.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <optional>

namespace lookup {

namespace {


// Compares case-insensitively against each name in the list.
bool EnLista(const QString& nombre, std::initializer_list<const char*> lista) {
    for (const char* n : lista)
        if (ui::IgualSinMayusculas(nombre, n)) return true;
    return false;
}

bool Empieza(const QString& nombre, const char* prefijo) {
    return nombre.startsWith(QLatin1String(prefijo), Qt::CaseInsensitive);
}

// Drops one trailing S in either case: "Rubros" becomes "Rubro".
QString SinS(QString t) {
    if (t.endsWith(QLatin1Char('S'), Qt::CaseInsensitive)) t.chop(1);
    return t;
}

// "ID" and the caller's text after the first `prefijo`, without a final S.
QString ClaveTras(const QString& nombre, const char* prefijo) {
    // If the prefix is missing, the whole name is used. Example: "V_TA_Rubros" after "V_TA_" gives
    // "ID" + "Rubro" = "IDRubro".
    const qsizetype k = nombre.indexOf(QLatin1String(prefijo), 0, Qt::CaseInsensitive);
    const QString resto = k < 0 ? nombre : nombre.mid(k + qsizetype(qstrlen(prefijo)));
    return QStringLiteral("ID") + SinS(resto);
}

// The display column or columns (MA_VEHICULOS lists four, comma-separated), the column whose value
// is returned, and an extra column; an empty extra means none.
struct Columnas {
    QString mostrar, devuelto, extra;
};

// Steps of the column rules; nullopt for a name no rule knows.
std::optional<Columnas> Regla(QString& tabla) {
    // Tests use this copy, so renaming tabla to VT_TA_Cpte does not affect later checks.
    const QString t = tabla;
    const QString id = QStringLiteral("ID");
    if (EnLista(t, {"vt_proveedores", "vt_clientes"})) return Columnas{"Razon_Social", "Codigo", {}};
    if (EnLista(t, {"TA_COMPROBANTES", "V_TA_Cpte"})) {
        tabla = QStringLiteral("VT_TA_Cpte");
        return Columnas{"Descripcion", "Codigo", {}};
    }
    if (ui::IgualSinMayusculas(t, "V_TA_PERCEPCION")) return Columnas{"DESCRIPCION", "IDPERCEPCION", {}};
    if (ui::IgualSinMayusculas(t, "V_TA_RETENCIONES")) return Columnas{"DESCRIPCION", "IDRETENCION", {}};
    if (ui::IgualSinMayusculas(t, "V_TA_UNIDADNEGOCIO")) return Columnas{"DESCRIPCION", "CODIGO", {}};
    if (ui::IgualSinMayusculas(t, "V_ta_PoliticaPrecios")) return Columnas{"Descripcion", "codigo", {}};
    if (ui::IgualSinMayusculas(t, "V_TA_CATEGORIAARTICULO")) return Columnas{"DESCRIPCION", "idcategoria", {}};
    if (EnLista(t, {"V_TA_Cajas", "V_TA_Bancos", "V_TA_MotivoVta", "V_TA_MotivoCpra", "V_TA_Deposito",
                    "V_TA_Tecnicos", "V_TA_Tareas", "V_TA_Unidad", "V_TA_TipoArticulo", "V_TA_Rubros",
                    "V_TA_MotivoStock", "V_TA_CPRA_VTA", "V_TA_CATEGORIA", "V_TA_DESTINO", "V_TA_ORIGEN"})) {
        // The derived key is then overridden for three names: V_TA_Cajas would give IDCaja but
        // gets IDCajas.
        QString clave = ClaveTras(t, "V_TA_");
        if (ui::IgualSinMayusculas(t, "V_TA_CPRA_VTA")) clave = QStringLiteral("IDCOND_CPRA_VTA");
        else if (ui::IgualSinMayusculas(t, "V_TA_TipoArticulo")) clave = QStringLiteral("IDTIPO");
        else if (ui::IgualSinMayusculas(t, "V_TA_Cajas")) clave = QStringLiteral("IDCajas");
        return Columnas{ui::IgualSinMayusculas(t, "V_TA_Tecnicos") ? QStringLiteral("NOMBRE") : QStringLiteral("DESCRIPCION"), clave, {}};
    }
    if (EnLista(t, {"P_TA_NIVELESTUDIO", "P_TA_CONOCIMIENTOS", "P_TA_Categorizacion", "P_TA_CentroMedico",
                    "P_TA_FormasDePago", "P_MA_Empresas", "P_TA_ZONARESIDENCIA", "P_TA_ObraSocial",
                    "P_TA_MotivoEgreso", "P_TA_Grupos", "P_TA_EstadoBusqueda", "P_TA_Areas", "P_TA_IDIOMAS",
                    "P_TA_TITULOs", "P_TA_ESTADOPOSTULANTE", "P_TA_Parentesco", "P_TA_EstadoCivil"})) {
        // mid(5) strips the five-letter prefix: "P_TA_Grupos" gives "IDGrupo", while P_TA_Areas
        // keeps its S as "IDAreas".
        const QString clave = ui::IgualSinMayusculas(t, "P_TA_Areas") ? id + t.mid(5) : id + SinS(t.mid(5));
        return Columnas{ui::IgualSinMayusculas(t, "P_MA_Empresas") ? QStringLiteral("NombreEmpresa") : QStringLiteral("Descripcion"),
                        clave, {}};
    }
    if (ui::IgualSinMayusculas(t, "P_SINDICATOS")) return Columnas{"Descripcion", "IdSindicato", {}};
    // Keeps the final S: "IDFunciones".
    if (ui::IgualSinMayusculas(t, "P_TA_Funciones")) return Columnas{"DESCRIPCION", id + t.mid(5), {}};
    if (EnLista(t, {"TA_Categoria", "TA_Deposito", "TA_MotivoStock", "TA_TipoArticulo", "TA_Rubros"}))
        return Columnas{"DESCRIPCION", ui::IgualSinMayusculas(t, "TA_TipoArticulo") ? QStringLiteral("IDTIPO") : ClaveTras(t, "TA_"), {}};
    if (ui::IgualSinMayusculas(t, "P_MA_Clientes")) return Columnas{"RAZON_SOCIAL", "IDCLIENTE", {}};
    if (ui::IgualSinMayusculas(t, "TA_Cpte")) return Columnas{"DESCRIPCION", "CODIGO", "DESCRIPCION"};
    if (ui::IgualSinMayusculas(t, "V_TA_VENDEDORES")) return Columnas{"NOMBRE", "idvendedor", "NOMBRE"};
    if (ui::IgualSinMayusculas(t, "V_MA_ARTICULOS")) return Columnas{"DESCRIPCION", ClaveTras(t, "V_MA_"), "DESCRIPCION"};
    if (ui::IgualSinMayusculas(t, "V_MV_COTIZAR")) return Columnas{"COT_OBSERVACIONES", "IDARTICULO", "COT_OBSERVACIONES"};
    if (ui::IgualSinMayusculas(t, "MA_ARTICULOS")) return Columnas{"DESCRIPCION", ClaveTras(t, "MA_"), "DESCRIPCION"};
    if (ui::IgualSinMayusculas(t, "MA_MODELOS")) return Columnas{"NOMBRE", "NOMBRE", "NOMBRE"};
    if (ui::IgualSinMayusculas(t, "MA_CHOFERES")) return Columnas{"APELLIDO", "CODIGO", "NOMBRES"};
    if (ui::IgualSinMayusculas(t, "MA_DESTINATARIOS")) return Columnas{"NOMBRE", "CODIGO", "NOMBRE"};
    if (ui::IgualSinMayusculas(t, "MA_VEHICULOS")) return Columnas{"PATENTE,TIPO_VEHICULO,MODELO,TIPO", "PATENTE", "MODELO"};
    if (ui::IgualSinMayusculas(t, "MV_EJERCICIOS")) return Columnas{"DESCRIPCION", "PERIODO", "DESCRIPCION"};
    if (ui::IgualSinMayusculas(t, "TA_USUARIOS")) return Columnas{"NOMBRE", "NOMBRE", {}};
    if (Empieza(t, "TA_")) return Columnas{"DESCRIPCION", "CODIGO", "DESCRIPCION"};
    // The first six characters uppercased. "[MA_CA" has a bracket, so the MA_ catch-all above
    // never takes it.
    const QString seis = t.left(6).toUpper();
    if (seis == QLatin1String("MA_PRO") || seis == QLatin1String("MA_VEN") || seis == QLatin1String("MA_TRA") ||
        seis == QLatin1String("MA_CON") || seis == QLatin1String("MA_AGE"))
        return Columnas{"Razon_Social", "Codigo", "Razon_Social"};
    if (seis == QLatin1String("MA_CLI")) return Columnas{"Razon_Social", "Codigo", "Codigo_sucursal"};
    if (Empieza(t, "MA_")) return Columnas{"Descripcion", "Codigo", "Descripcion"};
    if (seis == QLatin1String("[MA_CA")) return Columnas{"nombre", "Codigo", "nombre"};
    if (seis == QLatin1String("MV_PRO")) return Columnas{"ASUNTO", "ID", "ASUNTO"};
    return std::nullopt;
}

}  // namespace

// With no matching rule the caller's names stay untouched. ta_codigospostales first matches the
// TA_ catch-all inside Regla and is then overwritten here.
void ReglasBuscarEnTabla(QString& Tabla, QString& CamposMostrar, QString& CampoDevuelto, QString& CampoExtra) {
    if (const auto c = Regla(Tabla)) {
        CamposMostrar = c->mostrar;
        CampoDevuelto = c->devuelto;
        CampoExtra = c->extra;
    }
    if (ui::IgualSinMayusculas(Tabla, "ta_codigospostales")) {
        CamposMostrar = QStringLiteral("LOCALIDAD");
        CampoDevuelto = QStringLiteral("cp");
        CampoExtra = QStringLiteral("LOCALIDAD");
    }
}

// False for the three listed executables whatever the folder holds. Otherwise true when the
// program folder contains consultas.qxv in any case.
bool RutaMascaraAbierta() {
    const QString exe = QFileInfo(ui::app().NombreEjecutable()).completeBaseName();
    for (const char* hermano : {"palven", "tsm", "vqtrans"})
        if (ui::IgualSinMayusculas(exe, hermano)) return false;
    // Family files match their names without regard to case.
    const QStringList archivos = QDir(ui::app().CarpetaPrograma()).entryList(QDir::Files);
    for (const QString& a : archivos)
        if (ui::IgualSinMayusculas(a, "consultas.qxv")) return true;
    return false;
}

void BuscarEnTabla(QString& Tabla, QString& CamposMostrar, QString& CampoDevuelto, QString& CampoExtra,
                   bool UsarSinMascara, QString& Where) {
    ReglasBuscarEnTabla(Tabla, CamposMostrar, CampoDevuelto, CampoExtra);
    Lib_ClsCons3& g = gConsultas();
    const bool conMascaras = RutaMascaraAbierta();
    // With neither route available, the caller gets only the rule's names back.
    if (!conMascaras && !UsarSinMascara) return;
    // The statement either route falls back on reads every column when none was named.
    if (CamposMostrar.trimmed().isEmpty()) CamposMostrar = QStringLiteral(" * ");
    if (conMascaras) {
        // For these two tables the mask route returns CODIGO rather than the rule's column.
        if (ui::IgualSinMayusculas(Tabla, "VT_CLIENTES") || ui::IgualSinMayusculas(Tabla, "VT_PROVEEDORES")) CampoDevuelto = QStringLiteral("CODIGO");
        // Example: TA_Rubros with DESCRIPCION, IDRubro and Where "where x" gives "select
        // DESCRIPCION,IDRubro from TA_Rubros where x".
        QString respaldo = QStringLiteral("select ") + CamposMostrar + QLatin1Char(',') + CampoDevuelto +
                           QStringLiteral(" from ") + Tabla + QLatin1Char(' ') + Where;
        g.CampoDevuelto = CampoDevuelto;
        // The extra column is appended to the shared object's list; an empty one adds nothing.
        if (!CampoExtra.isEmpty()) g.CmpsDevueltos << CampoExtra;
        QString clave, busqueda, valoresDefault;
        bool arbol = false;
        g.ConsultaSearch(Tabla, &g.CmpsDevueltos, clave, busqueda, Where, respaldo, arbol, valoresDefault);
        const QString valor = g.ValorDevuelto.toString();
        // On success CampoDevuelto now holds the chosen value, not a column name, and CampoExtra
        // holds the first returned value if any. An empty answer clears both.
        if (!valor.isEmpty()) {
            CampoDevuelto = valor;
            if (g.Valores && !g.Valores->isEmpty()) CampoExtra = g.Valores->first().toString();
        } else {
            CampoDevuelto.clear();
            CampoExtra.clear();
        }
        return;
    }
    // The filter is already inside the statement, so ConsultaSearch gets an empty filter here;
    // CampoExtra is left as the rule set it.
    g.CampoDevuelto = CampoDevuelto;
    const QString sentencia = QStringLiteral("select ") + CamposMostrar + QLatin1Char(',') + CampoDevuelto +
                              QStringLiteral(" from ") + Tabla + QLatin1Char(' ') + Where;
    QString clave, busqueda, filtro, opcional, valoresDefault;
    bool arbol = false;
    g.ConsultaSearch(sentencia, nullptr, clave, busqueda, filtro, opcional, arbol, valoresDefault);
    // The chosen value, which is empty when nothing was picked.
    CampoDevuelto = g.ValorDevuelto.toString();
}

}  // namespace lookup
