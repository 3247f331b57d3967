// The ODBC connection text built from an ADO connection string and the
// installation file, and what a failed open reports.
#include "odbc_entorno.h"

#include "platform/ado/tipos.h"

namespace ado {
namespace {

// One row of the table: the installation file bytes written into the program folder, the five
// connection fields, and the exact text CadenaOdbc must return. nombre becomes the test's name
// suffix through the lambda that closes the instantiation.
struct CasoCadena {
    const char* nombre;
    QByteArray instalacion;
    QString proveedor, servidor, base, usuario, clave;
    QString esperado;
};

class OdbcCadena : public ::testing::TestWithParam<CasoCadena> {};

TEST_P(OdbcCadena, TextoDeConexion) {
    const CasoCadena& c = GetParam();
    // The folder is created before CadenaOdbc runs because the driver name and any Extra text in
    // the expected strings come from the installation file written there. Rows with empty bytes
    // expect the default driver name.
    prueba::CarpetaOdbc carpeta(c.instalacion);
    ParametrosConexion p;
    p.proveedor = c.proveedor;
    p.servidor = c.servidor;
    p.base = c.base;
    p.usuario = c.usuario;
    p.clave = c.clave;
    EXPECT_EQ(OdbcBackend::CadenaOdbc(p), c.esperado);
}

// The rows pin these rules. Section and key names match in any case and with CRLF line ends. An
// empty driver key still gives FreeTDS. Providers match in any case, with or without ".1". Values
// holding ';', '{', '}', '!' or a leading blank are wrapped in braces, with each '}' doubled.
// Extra text is appended after PWD as written. The other provider kind writes DBQ from the server
// and drops the database.
INSTANTIATE_TEST_SUITE_P(
    Casos, OdbcCadena,
    ::testing::Values(
        CasoCadena{"SinInstalacion", "", "SQLOLEDB.1", "SRV01", "GESTION", "sa", "x1",
                   "DRIVER={FreeTDS};SERVER=SRV01;DATABASE=GESTION;UID=sa;PWD=x1;"},
        CasoCadena{"ClaveVacia", "[ODBC]\nSqlServerDriver=\n", "SQLOLEDB", "srv", "", "", "",
                   "DRIVER={FreeTDS};SERVER=srv;DATABASE=;UID=;PWD=;"},
        CasoCadena{"ControladorYExtra",
                   "[odbc]\r\nsqlserverdriver=ODBC Driver 18 for SQL Server\r\nExtra=TDS_Version=7.4;\r\n",
                   "sqloledb", "srv\\inst", "C:\\Datos\\Gestión 2024", "audi", "p",
                   "DRIVER={ODBC Driver 18 for SQL Server};SERVER=srv\\inst;DATABASE=C:\\Datos\\Gestión 2024;"
                   "UID=audi;PWD=p;TDS_Version=7.4;"},
        CasoCadena{"ValoresEntreLlaves", "[ODBC]\nSqlServerDriver=Mi}Driver\n", "SQLOLEDB",
                   "srv;DATABASE=otra", "{base}", " sa", "a}b;c=d",
                   "DRIVER={Mi}}Driver};SERVER={srv;DATABASE=otra};DATABASE={{base}}};UID={ sa};"
                   "PWD={a}}b;c=d};"},
        CasoCadena{"OracleSinInstalacion", "", "OraOLEDB.Oracle.1", "ORCL", "ignorada", "vq", "k",
                   "DRIVER={Oracle};DBQ=ORCL;UID=vq;PWD=k;"},
        CasoCadena{"OracleInstalado", "[ODBC]\nOracleDriver=Oracle 19 ODBC driver\nExtra=FEN=F;\n",
                   "oraoledb.oracle", "host:1521/XE", "", "vq", "k!",
                   "DRIVER={Oracle 19 ODBC driver};DBQ=host:1521/XE;UID=vq;PWD={k!};FEN=F;"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A failed-open case: the installation file, and the SQLite file path that Parametros resolves
// inside the program folder.
struct CasoApertura {
    const char* nombre;
    QByteArray instalacion;
    const char* base;   // under the program folder
};

class OdbcApertura : public ::testing::TestWithParam<CasoApertura> {};

TEST_P(OdbcApertura, FallaConErroresSinClave) {
    const CasoApertura& c = GetParam();
    prueba::CarpetaOdbc carpeta(c.instalacion);
    ParametrosConexion p = carpeta.Parametros(QString::fromUtf8(c.base));
    // The password holds '}' and ';', so the check below also proves that no description echoes
    // it, even in its braced and escaped form.
    p.clave = QStringLiteral("Sup3r}Secreta;");
    OdbcBackend b;
    Errors e;
    // Abrir must fail both for an unknown driver name and for a file path whose folders do not
    // exist.
    ASSERT_FALSE(b.Abrir(p, e));
    ASSERT_GT(e.Count(), 0);
    // Every record of a failed open carries the generic failure number, never the rejected-text
    // number, and a five-character state.
    for (const Error& x : e.Lista()) {
        EXPECT_EQ(x.Number, kErrFallaNoEspecificada) << x.Description.toStdString();
        EXPECT_EQ(x.Source, QStringLiteral("ODBC"));
        EXPECT_EQ(x.SQLState.size(), 5);
        EXPECT_FALSE(x.Description.isEmpty());
        EXPECT_FALSE(x.Description.contains(QStringLiteral("Sup3r"))) << x.Description.toStdString();
    }
    // Nothing stays half open.
    Resultado r;
    Errors e2;
    // A fresh Errors gets exactly one closed-connection error, so Ejecutar found no handle left
    // over from the failed open.
    EXPECT_FALSE(b.Ejecutar(QStringLiteral("select 1"), r, e2));
    ASSERT_EQ(e2.Count(), 1);
    EXPECT_EQ(e2.Lista().front().Number, kErrConexionCerrada);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, OdbcApertura,
    ::testing::Values(
        CasoApertura{"ControladorDesconocido", "[ODBC]\nSqlServerDriver=ControladorInexistente\n", "x.sqlite"},
        CasoApertura{"ArchivoInaccesible", "[ODBC]\nSqlServerDriver=SQLite3\n", "no/existe/x.sqlite"}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace ado
