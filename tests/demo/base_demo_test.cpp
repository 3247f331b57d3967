// The demo databases as the rest of the program relies on them.
#include "demo/generador.h"
#include "support/entorno_prueba.h"

#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/kit/texto.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Every test opens the main demo database into cnn after the base SetUp. The early return keeps a
// fatal failure there from being followed by a second, misleading one.
class BaseDemo : public prueba::PruebaConDemo {
protected:
    void SetUp() override {
        PruebaConDemo::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(entorno().Abrir(cnn)) << qPrintable(entorno().Error());
    }
    // The single value of a one-row query.
    QVariant Uno(const QString& sql) {
        ado::Recordset rs;
        // A failed open is reported with the first connection error but does not end the test.
        // With no row the result is a null QVariant, which toInt turns into 0, so count checks
        // fail plainly.
        EXPECT_TRUE(rs.Open(sql, cnn)) << qPrintable(sql) << ": " << qPrintable(cnn.errors().Item(0).Description);
        return rs.Eof() ? QVariant() : rs.Valor(0);
    }
    // One connection per test, opened in SetUp and shared by Uno and every query in the test.
    ado::Connection cnn;
};

// Collects every table and view the schema reports, then requires each listed name to be among
// them; six lookup sources must also hold at least one row.
TEST_F(BaseDemo, TieneCadaTablaYVistaQueElSistemaNombra) {
    ado::Recordset rs;
    ASSERT_TRUE(cnn.OpenSchema(ado::adSchemaTables, {}, rs));
    QSet<QString> existentes;
    // Names are upper-cased on both sides, so the list below may spell each name in any case.
    for (; !rs.Eof(); rs.MoveNext()) existentes.insert(rs.Valor(QStringLiteral("TABLE_NAME")).toString().toUpper());
    const char* const nombres[] = {
        "TA_CONFIGURACION", "TA_USUARIOS", "TA_TAREAS", "TA_MENU", "Control_Acceso", "V_MV_CPTEACCIONES", "AUX_ERR",
        "V_TA_Cajas", "v_ta_unidadNegocio", "TA_CONFIG_FORM", "ss_auditoria", "V_MA_ARTICULOS", "VT_MA_ARTICULOS",
        "STK_MA_ARTICULOS", "MA_ARTICULOS", "MA_CUENTAS", "V_TA_DEPOSITO", "MV_ASIENTOS", "V_TA_FAMILIAS",
        "AC_CUENTASDIARIO", "AC_CUENTASDIARIO_CCOSTO", "SS_MA_CUENTAS", "SS_V_TA_DEPOSITO", "SS_MV_ASIENTOS",
        "SS_V_TA_FAMILIAS", "SS_V_TA_CAJAS", "SS_AC_CUENTASDIARIO", "SS_AC_CUENTAS_DIARIO_CCOSTO",
        "MA_CUENTAS_USUARIOS", "MA_CUENTAS_SALDOS", "VT_TA_Cpte", "V_TA_CPTE", "TA_Cpte", "TA_COMPROBANTES",
        "AUX_MV_CPTE", "AUX_MV_CPTEQR", "V_MV_CPTE", "V_MV_CpteInsumos", "V_MV_STOCK", "C_MV_CPTE",
        "V_MV_CPTE_ELECTRONICOS", "V_MV_CPTE_Observ", "VT_V_MV_Insumos_NPPendiente", "stk_despachos",
        "V_MV_CPTETAREAS", "V_MV_DIARIOS", "ta_monedas", "TA_COTIZACION", "MV_APLICACION", "VE_SALDOAPLICACION",
        "V_TA_BANCOS", "TA_CUENTASIVA", "TA_CONDIVA", "TA_REPORTES", "TA_CONFIG_IMP_CPTE", "V_TA_VENDEDORES",
        "V_MV_FALTANTES", "MA_POSICIONES", "TA_CCOSTO", "VT_CLIENTES", "VT_PROVEEDORES", "MA_CONTACTOS",
        "V_TA_TECNICOS", "V_MA_MANTENIMIENTOS", "V_TA_Tareas", "V_TA_Unidad", "V_TA_STATUS", "ta_codigospostales",
        "V_TA_PERCEPCION", "V_TA_RETENCIONES", "V_ta_PoliticaPrecios", "V_TA_CATEGORIAARTICULO", "V_TA_MotivoVta",
        "V_TA_MotivoCpra", "V_TA_TipoArticulo", "V_TA_Rubros", "V_TA_MotivoStock", "V_TA_CPRA_VTA", "V_TA_CATEGORIA",
        "V_TA_DESTINO", "V_TA_ORIGEN", "P_TA_NIVELESTUDIO", "P_TA_CONOCIMIENTOS", "P_TA_Categorizacion",
        "P_TA_CentroMedico", "P_TA_FormasDePago", "P_MA_Empresas", "P_TA_ZONARESIDENCIA", "P_TA_ObraSocial",
        "P_TA_MotivoEgreso", "P_TA_Grupos", "P_TA_EstadoBusqueda", "P_TA_Areas", "P_TA_IDIOMAS", "P_TA_TITULOs",
        "P_TA_ESTADOPOSTULANTE", "P_TA_Parentesco", "P_TA_EstadoCivil", "P_SINDICATOS", "P_TA_Funciones",
        "TA_Categoria", "TA_Deposito", "TA_MotivoStock", "TA_TipoArticulo", "TA_Rubros", "P_MA_Clientes",
        "V_MV_COTIZAR", "MA_MODELOS", "MA_CHOFERES", "MA_DESTINATARIOS", "MA_VEHICULOS", "MV_EJERCICIOS",
        "v_mv_mutuales", "V_MV_TROPA_STOCK", "MA_CLIENTES", "MA_PROVEEDORES"
    };
    // Each missing name is reported on its own rather than stopping at the first.
    for (const char* n : nombres) EXPECT_TRUE(existentes.contains(QString::fromLatin1(n).toUpper())) << n;
    // Every lookup table the launcher offers has rows to choose from.
    for (const char* n : {"VT_TA_Cpte", "V_TA_Cajas", "V_MA_ARTICULOS", "VT_CLIENTES", "V_TA_Tareas", "V_TA_DEPOSITO"})
        EXPECT_GT(Uno(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(n))).toInt(), 0) << n;
}

// Each user is fetched by name, with quotes doubled so that O'BRIEN forms a valid literal. The
// stored password must differ from the plain one yet decode to it, and the administrator flag must
// match. SISTEMA must be one of two values, compared without regard to case.
TEST_F(BaseDemo, UsuariosConSusClavesCodificadas) {
    struct Caso {
        const char* nombre;
        const char* clave;
        int administrador;
    } const casos[] = {
        {"ADMINISTRADOR", "admin", 1},
        {"ANA", "ana", 0},
        {"O'BRIEN", "obrien", 0},
        {"SUPERVISOR QUORVEX JQ", "soporte", 1},
    };
    const kit::Texto texto;
    for (const Caso& c : casos) {
        const QString nombre = QString::fromUtf8(c.nombre);
        ado::Recordset rs;
        ASSERT_TRUE(
            rs.Open(QStringLiteral("SELECT Password, Administrador, SISTEMA FROM TA_USUARIOS WHERE NOMBRE = '%1'")
                        .arg(QString(nombre).replace(QLatin1Char('\''), QLatin1String("''"))),
                    cnn));
        // Exactly one row: a missing user and a duplicate name both fail here.
        ASSERT_EQ(rs.RecordCount(), 1) << c.nombre;
        const QString guardada = rs.Valor(0).toString();
        EXPECT_NE(guardada, QString::fromUtf8(c.clave)) << "la clave se guarda codificada: " << c.nombre;
        EXPECT_EQ(texto.DecodificarClave(guardada), QString::fromUtf8(c.clave)) << c.nombre;
        EXPECT_EQ(rs.Valor(1).toInt(), c.administrador) << c.nombre;
        EXPECT_TRUE(QStringList({QStringLiteral("kr517tx"), QStringLiteral("ZOVI")})
                        .contains(rs.Valor(2).toString(), Qt::CaseInsensitive))
            << c.nombre;
    }
    // The name compares as on SQL Server: without regard to case or trailing blanks.
    EXPECT_EQ(Uno(QStringLiteral("SELECT COUNT(*) FROM TA_USUARIOS WHERE NOMBRE = 'ana  '")).toInt(), 1);
    // Exactly one row has a null NOMBRE, which an equality test like the one above never matches.
    EXPECT_EQ(Uno(QStringLiteral("SELECT COUNT(*) FROM TA_USUARIOS WHERE NOMBRE IS NULL")).toInt(), 1);
}

// The reading rules of the saved-view text: cut at "@", trim, first character is the tag.
QList<QPair<QChar, QString>> Items(const QString& texto) {
    // Example: " @A ss_auditoria @ c menu" splits into " ", "A ss_auditoria " and " c menu". The
    // first is dropped as empty, and the others give ('A', "ss_auditoria") and ('C', "menu"), with
    // the tag upper-cased and the rest trimmed.
    QList<QPair<QChar, QString>> items;
    for (const QString& pieza : texto.split(QLatin1Char('@'))) {
        const QString p = pieza.trimmed();
        if (p.isEmpty()) continue;
        items.append({p[0].toUpper(), p.mid(1).trimmed()});
    }
    return items;
}

// Reads the saved views kept in TA_CONFIGURACION under CC_ keys whose value is vqauditoria. Each
// definition in VALORAUX must name ss_auditoria as its A item and have its first D item equal NO
// without regard to case. It must list at least eight C columns, with TC and IdComprobante seventh
// and eighth, plus a menu column. Every F item must split into four parts on U+00A6.
TEST_F(BaseDemo, VistasGuardadasDelProgramaConSusVistasSql) {
    ado::Recordset rs;
    ASSERT_TRUE(rs.Open(
        QStringLiteral("select * from TA_CONFIGURACION where CLAVE like 'CC_%' AND VALOR = 'vqauditoria'"), cnn));
    QStringList vistas, favoritas;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString clave = rs.Valor(QStringLiteral("CLAVE")).toString();
        // Checked before the plain CC_ case, since a favourite key also starts with CC_. mid(7)
        // drops "CC_FAV_" and leaves the view name; a favourite carries no definition to check.
        if (clave.startsWith(QLatin1String("CC_FAV_"), Qt::CaseInsensitive)) {
            favoritas << clave.mid(7);
            continue;
        }
        // mid(3) drops "CC_", so "CC_Altas y bajas" gives "Altas y bajas".
        vistas << clave.mid(3);
        const auto items = Items(rs.Valor(QStringLiteral("VALORAUX")).toString());
        QStringList campos;
        QString tabla, pideFiltros;
        for (const auto& [tag, valor] : items) {
            if (tag == QLatin1Char('A')) tabla = valor;
            if (tag == QLatin1Char('C')) campos << valor;
            // Only the first D item counts; later ones do not overwrite it.
            if (tag == QLatin1Char('D') && pideFiltros.isEmpty()) pideFiltros = valor;
            if (tag == QLatin1Char('F')) {
                EXPECT_EQ(valor.split(QChar(0x00A6)).size(), 4) << qPrintable(valor);
            }
        }
        EXPECT_EQ(tabla, QStringLiteral("ss_auditoria"));
        EXPECT_EQ(pideFiltros.toUpper(), QStringLiteral("NO"));
        ASSERT_GE(campos.size(), 8);
        EXPECT_EQ(campos[6], QStringLiteral("TC"));
        EXPECT_EQ(campos[7], QStringLiteral("IdComprobante"));
        EXPECT_TRUE(campos.contains(QStringLiteral("menu")));

        // Its SQL view answers with the voucher columns seventh and eighth.
        const QString vista = QStringLiteral("VTP_vqauditoria_") + QString(clave.mid(3)).remove(QLatin1Char(' '));
        ado::Recordset filas;
        ASSERT_TRUE(filas.Open(QStringLiteral("select * from %1").arg(vista), cnn)) << qPrintable(vista);
        ASSERT_GE(filas.FieldCount(), 8);
        // Column names are compared upper-cased here, unlike the definition's C items above, which
        // must match exactly.
        EXPECT_EQ(filas.Fields(6)->Name().toUpper(), QStringLiteral("TC"));
        EXPECT_EQ(filas.Fields(7)->Name().toUpper(), QStringLiteral("IDCOMPROBANTE"));
    }
    // Sorted so that the comparison does not depend on the order the rows come back in.
    vistas.sort();
    EXPECT_EQ(vistas, QStringList({QStringLiteral("Altas y bajas"), QStringLiteral("Completa"),
                                   QStringLiteral("Facturas ANA")}));
    EXPECT_EQ(favoritas, QStringList({QStringLiteral("Completa")}));
    // The criteria live in the SQL view.
    EXPECT_EQ(
        Uno(QStringLiteral("select count(*) from VTP_vqauditoria_Altasybajas where Accion not in ('Alta', 'Baja')"))
            .toInt(),
        0);
    // Together with the check above, the view must have rows and every one of them must be an Alta
    // or a Baja.
    EXPECT_GT(Uno(QStringLiteral("select count(*) from VTP_vqauditoria_Altasybajas")).toInt(), 0);
}

// Expects exactly 60 audit rows with a menu value that is never null and never repeated, so menu
// alone identifies a row for paging. fechaHora must be a timestamp, and TC and IdComprobante must
// sit seventh and eighth by position, as the saved views require.
TEST_F(BaseDemo, AuditoriaConClavePaginableYComprobantesExistentes) {
    ado::Recordset rs;
    ASSERT_TRUE(rs.Open(QStringLiteral("select * from ss_auditoria"), cnn));
    EXPECT_EQ(rs.RecordCount(), 60);
    ASSERT_GE(rs.FieldCount(), 11);
    EXPECT_EQ(rs.Fields(0)->Name(), QStringLiteral("fechaHora"));
    EXPECT_EQ(rs.Fields(0)->Type(), ado::adDBTimeStamp);
    EXPECT_EQ(rs.Fields(6)->Name(), QStringLiteral("TC"));
    EXPECT_EQ(rs.Fields(7)->Name(), QStringLiteral("IdComprobante"));
    EXPECT_EQ(rs.Fields(7)->DefinedSize(), 13);
    ASSERT_NE(rs.Fields(QStringLiteral("menu")), nullptr);
    ASSERT_NE(rs.Fields(QStringLiteral("Usuario")), nullptr);

    EXPECT_EQ(Uno(QStringLiteral("select count(distinct menu) from ss_auditoria")).toInt(), 60);
    EXPECT_EQ(Uno(QStringLiteral("select count(*) from ss_auditoria where menu is null")).toInt(), 0);
    // A repeated key is refused as on SQL Server.
    const QVariant menu = Uno(QStringLiteral("select max(menu) from ss_auditoria"));
    // Inserting the largest existing menu again clashes whatever values the generator chose. The
    // insert must fail with the duplicate-key native error rather than add a second row.
    EXPECT_FALSE(cnn.Execute(QStringLiteral("insert into ss_auditoria (fechaHora, Usuario, menu) values "
                                            "('2025-01-01 10:00:00', 'ANA', %1)")
                                 .arg(menu.toLongLong())));
    EXPECT_EQ(cnn.errors().Item(0).NativeError, ado::kNativoClaveDuplicada);

    // Most rows name a voucher that exists; some name none; none names a missing one.
    const int conComprobante =
        Uno(QStringLiteral("select count(*) from ss_auditoria where IdComprobante <> ''")).toInt();
    // Strictly between 30 and 60 rows name a voucher, so both kinds of row are present; every
    // named voucher must exist in V_MV_CPTE with the same TC.
    EXPECT_GT(conComprobante, 30);
    EXPECT_LT(conComprobante, 60);
    EXPECT_EQ(Uno(QStringLiteral("select count(*) from ss_auditoria a where IdComprobante <> '' and not exists "
                                 "(select 1 from V_MV_CPTE c where c.TC = a.TC and c.IdComprobante = a.IdComprobante)"))
                  .toInt(),
              0);
    // Any non-empty TC has four characters, the padded form such as '  FC' used by the voucher
    // tests below.
    EXPECT_EQ(Uno(QStringLiteral("select count(*) from ss_auditoria where TC <> '' and length(TC) <> 4")).toInt(), 0);
    // Ties in the paging order, and activity today for the start-up window's date.
    EXPECT_GT(Uno(QStringLiteral("select count(*) from (select fechaHora from ss_auditoria group by fechaHora "
                                 "having count(*) > 1)"))
                  .toInt(),
              0);
    // The window writes the day as dd/mm/yyyy: the column's date collation reads it.
    const QString dia = prueba::EntornoPrueba::Referencia().date().toString(QStringLiteral("dd/MM/yyyy"));
    // Counts the reference day's rows with the day written as the window writes it. The ISO query
    // below has no upper bound, so equal counts also mean no row is dated after that day.
    const int hoy = Uno(QStringLiteral("select count(*) from ss_auditoria where (fechaHora >= '%1 00:00:00'  and "
                                       "fechaHora <=   '%1 23:59:59')")
                            .arg(dia))
                        .toInt();
    EXPECT_GT(hoy, 0);
    const QString iso = prueba::EntornoPrueba::Referencia().date().toString(QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(Uno(QStringLiteral("select count(*) from ss_auditoria where fechaHora >= '%1 00:00:00'").arg(iso)).toInt(),
              hoy);
}

// Each statement puts 300 characters into a narrower column. It must be refused with the
// truncation native error, not stored cut short.
TEST_F(BaseDemo, AnchosDeColumnaRechazadosComoEnSqlServer) {
    struct Caso {
        const char* sentencia;
    } const casos[] = {
        {"insert into TA_USUARIOS (NOMBRE) values ('%1')"},
        {"insert into ss_auditoria (fechaHora, TC, menu) values ('2025-01-01 10:00:00', '%1', -1)"},
        {"update TA_CONFIGURACION set GRUPO = '%1' where CLAVE = 'THEME'"},
        {"insert into V_TA_Cajas (IdCajas, Descripcion) values ('%1', 'x')"},
    };
    const QString largo(300, QLatin1Char('x'));
    for (const Caso& c : casos) {
        const QString sql = QString::fromLatin1(c.sentencia).arg(largo);
        // The failure message names the statement template rather than the 300-character text.
        EXPECT_FALSE(cnn.Execute(sql)) << c.sentencia;
        EXPECT_EQ(cnn.errors().Item(0).NativeError, ado::kNativoTruncado) << c.sentencia;
    }
    // Right at the width is accepted.
    EXPECT_TRUE(
        cnn.Execute(QStringLiteral("insert into V_TA_Cajas (IdCajas, Descripcion) values ('  99', 'CAJA 99')")));
}

// Each start-up key must appear exactly once, so a missing key and a duplicate both fail. The
// bracketed names are stored with their brackets, as this exact comparison needs.
TEST_F(BaseDemo, ConfiguracionDeArranqueYEstadisticas) {
    const char* const claves[] = {
        "MostrarStockenConsultas", "TituloClientes", "TituloProveedores", "EXIGECLAVECONSULTALIKEARTICULOS",
        "UsaConsultaLike", "CantidadDecimales", "SS_CONFIDENCIALIDAD", "CantidadDecimalesVentas", "UsaMultilesMonedas",
        "UsaFacturaProforma", "USACCOSTO", "USA_STK_STOCK_UDKG", "UNIDADDEMEDIDA_M3", "UNIDADDEMEDIDA_BL",
        "UNIDADDEMEDIDA_KG", "PERIODO", "RazonSocialPorUneg", "VALIDACODIGOBARRA", "CFondo", "CLetra",
        "ModuloOrdenDeTrabajo", "V_ModificaCPrecio", "C_ModificaCPrecio", "MADERERA", "MAD_TIRAS", "MAD_P2", "MAD_ML",
        "MAD_M2", "MAD_HOJAS", "MAD_ML_P2", "MAD_M2_P2", "MAD_ML_M2", "CuentaCtroDist", "MaxDto", "MaxDtoProforma",
        "PideClave_StockNeg", "PideClave_MarkUpBase", "PideClave_LimiteCredito", "SS_BloqueoActivo",
        "UTILIZARFECHADIA", "AsignacionAutomaticaDeLoteING", "AsignacionAutomaticaDeLoteINGOP", "CONDIVAEMPRESA",
        "Top_Default", "NOMBRE", "cuit", "INICIOACTIVIDADES", "NROINGRESOSBRUTOS", "CALLE", "NUMERO", "PISO",
        "Departamento", "INICIO_ACTIVIDADES_UN_1", "INGRESOS_BRUTOS_UN_1", "CONDICIONIVA_UN_1", "DOMICILIO_UN_1",
        "THEME", "FECHAOPERHASTA", "[FECHA DESDE]", "[FECHA HASTA]"
    };
    for (const char* c : claves)
        EXPECT_EQ(
            Uno(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE = '%1'").arg(QString::fromLatin1(c)))
                .toInt(),
            1)
            << c;
    ado::Connection estadisticas;
    // The statistics database is opened on a connection of its own. Its TimeOut row must hold a
    // positive number as text, in the BaseDeDatos group.
    ASSERT_TRUE(entorno().Abrir(estadisticas, QStringLiteral("VQ_ESTADISTICAS"))) << qPrintable(entorno().Error());
    ado::Recordset rs;
    ASSERT_TRUE(
        rs.Open(QStringLiteral("SELECT VALOR, GRUPO FROM TA_CONFIGURACION WHERE CLAVE = 'TimeOut'"), estadisticas));
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_GT(rs.Valor(0).toString().toInt(), 0);
    EXPECT_EQ(rs.Valor(1).toString(), QStringLiteral("BaseDeDatos"));
}

TEST_F(BaseDemo, ComprobantesDeCadaFamiliaConSusDatosDeImpresion) {
    // Every listed TC needs at least one voucher in V_MV_CPTE. The codes are four characters with
    // leading blanks, so the literals keep them; without the blanks no row would match.
    for (const char* tc : {"  FC", "  NC", "  ND", "  NP", "  RM", "CBCT", " OPG", "  AS", "  OT"})
        EXPECT_GT(
            Uno(QStringLiteral("select count(*) from V_MV_CPTE where TC = '%1'").arg(QString::fromLatin1(tc))).toInt(),
            0)
            << tc;
    // Every invoice has its items and a balanced journal entry.
    EXPECT_EQ(Uno(QStringLiteral("select count(*) from V_MV_CPTE c where TC = '  FC' and not exists (select 1 from "
                                 "V_MV_CpteInsumos i where i.TC = c.TC and i.IDCOMPROBANTE = c.IdComprobante)"))
                  .toInt(),
              0);
    // Groups the journal lines by voucher and counts the ones whose debits minus credits differ
    // from zero by more than 0.005. None may, so amounts that differ only below that are taken as
    // balanced.
    EXPECT_EQ(
        Uno(QStringLiteral("select count(*) from (select TC, SUCURSAL, NUMERO, LETRA from MV_ASIENTOS group by TC, "
                           "SUCURSAL, NUMERO, LETRA having abs(sum(case when [DEBE-HABER] = 'D' then IMPORTE else "
                           "-IMPORTE end)) > 0.005)"))
            .toInt(),
        0);
    // Receipts settle invoices; some orders still have pending items.
    EXPECT_GT(
        Uno(QStringLiteral("select count(*) from MV_APLICACION where TC = 'CBCT' and TCO_ORIGEN = '  FC'")).toInt(), 0);
    EXPECT_GT(Uno(QStringLiteral("select count(*) from VT_V_MV_Insumos_NPPendiente")).toInt(), 0);
    // Electronic invoices on both sides of the QR start date.
    EXPECT_GT(
        Uno(QStringLiteral("select count(*) from V_MV_CPTE_ELECTRONICOS where Fecha_CPTE < '2021-03-01'")).toInt(), 0);
    EXPECT_GT(
        Uno(QStringLiteral("select count(*) from V_MV_CPTE_ELECTRONICOS where Fecha_CPTE >= '2021-03-01'")).toInt(), 0);
    // The security view of the accounts leaves the inactive one out.
    EXPECT_LT(Uno(QStringLiteral("select count(*) from SS_MA_CUENTAS")).toInt(),
              Uno(QStringLiteral("select count(*) from MA_CUENTAS")).toInt());
}

// A digest of the audit rows, to compare two generations.
QByteArray Huella(ado::Connection& cnn) {
    // Rows are read in menu order so the digest does not depend on how the database returns them.
    // Each value ends with '|', so "ab","c" and "a","bc" give different digests.
    ado::Recordset rs;
    EXPECT_TRUE(rs.Open(QStringLiteral("select * from ss_auditoria order by menu"), cnn));
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (; !rs.Eof(); rs.MoveNext())
        for (int i = 0; i < rs.FieldCount(); ++i) h.addData(rs.Valor(i).toString().toUtf8() + '|');
    return h.result();
}

// Three main databases are made in one folder from the same options, differing only in name and
// seed. The two with seed 7 must give equal audit digests and the one with seed 8 a different one,
// so the audit data follows the seed and not the base name or the run.
TEST(GeneradorDemo, LaMismaSemillaDaLosMismosDatos) {
    prueba::OpcionesEntorno sinBases;
    sinBases.conBases = false;
    prueba::EntornoPrueba entorno(sinBases);
    ASSERT_TRUE(entorno.Valido()) << qPrintable(entorno.Error());
    // A fixed reference time, rather than the current one, keeps the generated dates equal across
    // the three runs.
    const QDateTime referencia(QDate(2026, 3, 10), QTime(12, 0, 0));
    QMap<QString, QByteArray> huellas;
    for (const auto& [base, semilla] : {std::pair{"UNO", 7u}, std::pair{"DOS", 7u}, std::pair{"TRES", 8u}}) {
        demo::OpcionesDemo opciones;
        opciones.carpeta = entorno.Carpeta();
        opciones.baseMain = QString::fromLatin1(base);
        opciones.filasAuditoria = 200;
        opciones.semilla = semilla;
        opciones.referencia = referencia;
        QString error;
        ASSERT_TRUE(demo::CrearBasesDemo(opciones, &error)) << qPrintable(error);
        ado::Connection cnn;
        // Each base is opened by its own name on a new connection, so its digest reads only its
        // own rows.
        ASSERT_TRUE(entorno.Abrir(cnn, opciones.baseMain)) << qPrintable(entorno.Error());
        huellas.insert(opciones.baseMain, Huella(cnn));
    }
    EXPECT_EQ(huellas[QStringLiteral("UNO")], huellas[QStringLiteral("DOS")]);
    EXPECT_NE(huellas[QStringLiteral("UNO")], huellas[QStringLiteral("TRES")]);
}

// A demo folder is up to date only while it was made from the current demo
// files: one made by an older build (another stamp, or none) is made again.
TEST(GeneradorDemo, CarpetaVigenteSoloConLaFirmaDeLosArchivosActuales) {
    prueba::OpcionesEntorno sinBases;
    sinBases.conBases = false;
    prueba::EntornoPrueba entorno(sinBases);
    ASSERT_TRUE(entorno.Valido()) << qPrintable(entorno.Error());
    // An empty folder is not current; after CrearBasesDemo it is. The .firma file is then
    // overwritten with another value, then emptied, then removed, and each of the three must make
    // the folder out of date again.
    EXPECT_FALSE(demo::DemoVigente(entorno.Carpeta()));
    demo::OpcionesDemo opciones;
    opciones.carpeta = entorno.Carpeta();
    opciones.filasAuditoria = 20;
    QString error;
    ASSERT_TRUE(demo::CrearBasesDemo(opciones, &error)) << qPrintable(error);
    EXPECT_TRUE(demo::DemoVigente(entorno.Carpeta()));

    const QString firma = entorno.Ruta(QStringLiteral(".firma"));
    // Truncate keeps no part of the earlier stamp past the new, shorter content.
    for (const QByteArray& otra : {QByteArray("0123456789abcdef"), QByteArray()}) {
        QFile f(firma);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(otra);
        f.close();
        EXPECT_FALSE(demo::DemoVigente(entorno.Carpeta())) << otra.constData();
    }
    ASSERT_TRUE(QFile::remove(firma));
    EXPECT_FALSE(demo::DemoVigente(entorno.Carpeta()));
}

// Each case breaks one option: no folder, a negative row count, or a folder path beneath
// vqauditoria.ini, which is a file, so nothing can be written there. CrearBasesDemo must return
// false, and its error text must contain the given fragment.
TEST(GeneradorDemo, ErroresConMensaje) {
    prueba::OpcionesEntorno sinBases;
    sinBases.conBases = false;
    prueba::EntornoPrueba entorno(sinBases);
    ASSERT_TRUE(entorno.Valido()) << qPrintable(entorno.Error());
    struct Caso {
        QString carpeta;
        int filas;
        const char* mensaje;
    } const casos[] = {
        {QString(), 10, "Falta la carpeta"},
        {entorno.Carpeta(), -1, "no puede ser negativa"},
        {entorno.Ruta(QStringLiteral("vqauditoria.ini/dentro")), 10, "No se puede escribir"},
    };
    for (const Caso& c : casos) {
        demo::OpcionesDemo opciones;
        opciones.carpeta = c.carpeta;
        opciones.filasAuditoria = c.filas;
        QString error;
        EXPECT_FALSE(demo::CrearBasesDemo(opciones, &error)) << c.mensaje;
        // The check is by fragment, so the rest of each message is free to vary.
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.mensaje))) << qPrintable(error);
    }
}

// Every table the generic lookup launcher maps answers its own statement
// with the columns the launcher asks for, and holds rows to pick from.
TEST_F(BaseDemo, CadaTablaDelLanzadorTieneFilasConSusColumnas) {
    struct Caso {
        const char* tabla;
        const char* mostrar;   // shown column(s)
        const char* clave;     // returned key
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
    // Builds "select <shown>,<key>[,<extra>] from <table> ". For example, MA_VEHICULOS gives
    // "select PATENTE,TIPO_VEHICULO,MODELO,TIPO,PATENTE,MODELO from MA_VEHICULOS ". An empty
    // extra, detected by its first character, adds nothing.
    for (const Caso& c : casos) {
        QString sql = QStringLiteral("select ") + QLatin1String(c.mostrar) + QLatin1Char(',') + QLatin1String(c.clave);
        if (*c.extra) sql += QLatin1Char(',') + QLatin1String(c.extra);
        sql += QStringLiteral(" from ") + QLatin1String(c.tabla) + QLatin1Char(' ');
        ado::Recordset rs;
        // A missing table or column makes the open fail, which stops the test and shows the first
        // connection error.
        ASSERT_TRUE(rs.Open(sql, cnn)) << qPrintable(sql) << ": " << qPrintable(cnn.errors().Item(0).Description);
        int completas = 0;
        for (; !rs.Eof(); rs.MoveNext()) {
            bool llena = true;
            // A row counts only if every selected column is non-blank after trimming, so a table
            // whose rows fill only some columns fails the check below.
            for (int i = 0; i < rs.FieldCount(); ++i) llena = llena && !rs.Valor(i).toString().trimmed().isEmpty();
            completas += llena;
        }
        EXPECT_GE(completas, 1) << c.tabla << ": a row with every shown and returned column filled";
    }
}

TEST_F(BaseDemo, LasFamiliasYLasPosicionesFormanNiveles) {
    // Codes that extend another code give the tree lookup its levels.
    for (const char* tabla : {"V_TA_FAMILIAS", "MA_POSICIONES"}) {
        // Each table's code column is picked by name, since the two tables name it differently.
        const QString columna = QLatin1String(tabla) == QLatin1String("V_TA_FAMILIAS") ? QStringLiteral("IdFamilia")
                                                                                       : QStringLiteral("IDPOSICION");
        ado::Recordset rs;
        // Counts codes that begin with another, different code of the same table. p.code || '%%'
        // is a LIKE pattern of that code followed by wildcards, so a code 0101 matches when 01
        // exists. At least one such pair is needed for a second level.
        ASSERT_TRUE(rs.Open(QStringLiteral("select count(*) from %1 h where exists (select 1 from %1 p where "
                                           "h.%2 <> p.%2 and h.%2 like p.%2 || '%%')")
                                .arg(QLatin1String(tabla), columna),
                            cnn))
            << qPrintable(cnn.errors().Item(0).Description);
        EXPECT_GE(rs.Valor(0).toInt(), 1) << tabla;
    }
}

}  // namespace
