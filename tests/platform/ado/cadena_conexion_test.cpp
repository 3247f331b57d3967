// Connection strings, the engine they choose, and the embedded engine's
// database files.
#include "motores.h"
#include "platform/ado/backend.h"
#include "platform/ado/cadena_conexion.h"
#include "platform/ado/tipos.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace ado;

namespace {

// LeerCadenaConexion must find each known key whatever its case and surrounding blanks. It trims a
// value's outer blanks but keeps inner ones, so uid=a b gives "a b". Database and Initial Catalog
// both fill base, and Data Source fills servidor. A braced value may hold ; and = and writes } as
// }}. A double-quoted value may hold ;. A fragment without = is skipped, and an empty text leaves
// every field empty.
TEST(CadenaConexion, LeeClavesSinMayusculasNiBlancos) {
    const struct {
        const char* cadena;
        const char* proveedor;
        const char* servidor;
        const char* base;
        const char* usuario;
        const char* clave;
    } casos[] = {
        {"PROVIDER=SQLOLEDB;Server=srv\\ZOVIKIT;Database =GESTION;UId=sa;Pwd=secreto;", "SQLOLEDB",
         "srv\\ZOVIKIT", "GESTION", "sa", "secreto"},
        {"PROVIDER=SQLOLEDB;Server=sqlite;Database =DEMO;UId=u;Pwd=p;Connect Timeout=5;texto suelto", "SQLOLEDB",
         "sqlite", "DEMO", "u", "p"},
        {"Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=scott;Password=tiger;", "OraOLEDB.Oracle.1", "ORCL",
         "", "scott", "tiger"},
        {"  provider = SQLOLEDB ; SERVER =  x  ;  database=  y ;uid=a b;pwd= c ", "SQLOLEDB", "x", "y", "a b", "c"},
        {"Server=x;Pwd={a;b=}}c};UID=u", "", "x", "", "u", "a;b=}c"},
        {"Server=x;Pwd=\"p;q\";Initial Catalog=cat", "", "x", "cat", "", "p;q"},
        {"Server=x;Pwd=;Database=", "", "x", "", "", ""},
        {"", "", "", "", "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cadena);
        const ParametrosConexion p = LeerCadenaConexion(QString::fromLatin1(c.cadena));
        EXPECT_EQ(p.proveedor, QLatin1String(c.proveedor));
        EXPECT_EQ(p.servidor, QLatin1String(c.servidor));
        EXPECT_EQ(p.base, QLatin1String(c.base));
        EXPECT_EQ(p.usuario, QLatin1String(c.usuario));
        EXPECT_EQ(p.clave, QLatin1String(c.clave));
    }
    // Valor looks up any key, known or not, ignoring case, outer blanks and the width of inner
    // blank runs. "Connect  Timeout", with two blanks, is found as "connect timeout".
    const ParametrosConexion p = LeerCadenaConexion(QStringLiteral("Server=x;crear = si;Connect  Timeout=5"));
    EXPECT_EQ(p.Valor(QStringLiteral(" Crear ")), QStringLiteral("si"));
    EXPECT_EQ(p.Valor(QStringLiteral("connect timeout")), QStringLiteral("5"));
}

// ValorOdbc always wraps the value in braces and doubles each }, so a}b;c becomes {a}}b;c}. The
// last check writes x}};y this way and reads it back exactly as given.
TEST(CadenaConexion, ValorOdbcVaEntreLlaves) {
    EXPECT_EQ(ValorOdbc(QStringLiteral("abc")), QStringLiteral("{abc}"));
    EXPECT_EQ(ValorOdbc(QStringLiteral("a}b;c")), QStringLiteral("{a}}b;c}"));
    EXPECT_EQ(LeerCadenaConexion(QStringLiteral("PWD=") + ValorOdbc(QStringLiteral("x}};y"))).clave,
              QStringLiteral("x}};y"));
}

// Every value written by the layer reads back exactly, and no other key
// moves: not a quote opening the value, nor ; = { } or blanks inside it.
TEST(CadenaConexion, CadaValorEscritoSeLeeIgual) {
    // Values that would break a naive writer: a leading, trailing or lone quote or brace, ; and =
    // inside, text imitating other keys, blanks at either end, a single blank, and the empty text.
    const char* const valores[] = {
        "DEMO", "'DEMO", "\"DEMO", "DEMO'", "'DEMO'", "\"a\";Pwd=x", "{DEMO", "{a}}b}", "a}b", "}",
        "a;b", ";", "a=b", "=", "Pwd=robada;UId=otro", " DEMO", "DEMO ", " ", "a b", "", "'", "\"", "{", "''",
        "'a;b'c", "{'\";}=",
    };
    for (const char* v : valores) {
        const QString valor = QString::fromUtf8(v);
        SCOPED_TRACE(v);
        // The same value goes into three keys, so each must be quoted on its own and none may
        // swallow the key after it.
        const QString cadena = QStringLiteral("PROVIDER=SQLOLEDB;Server=") + ValorCadenaConexion(valor) +
                               QStringLiteral(";Database =") + ValorCadenaConexion(valor) +
                               QStringLiteral(";UId=usuario;Pwd=") + ValorCadenaConexion(valor) +
                               QStringLiteral(";Application Name=vq;");
        const ParametrosConexion p = LeerCadenaConexion(cadena);
        EXPECT_EQ(p.servidor, valor);
        EXPECT_EQ(p.base, valor);
        EXPECT_EQ(p.usuario, QStringLiteral("usuario"));
        EXPECT_EQ(p.clave, valor);
        EXPECT_EQ(p.proveedor, QStringLiteral("SQLOLEDB"));
        EXPECT_EQ(p.Valor(QStringLiteral("Application Name")), QStringLiteral("vq"));
        // Exactly the six keys written, which proves no value split into extra pairs or merged
        // with a neighbour.
        EXPECT_EQ(p.valores.size(), 6);
    }
    // A plain value stays as typed.
    EXPECT_EQ(ValorCadenaConexion(QStringLiteral("srv\\ZOVIKIT")), QStringLiteral("srv\\ZOVIKIT"));
}

// MotorElegido picks SQLite when Server is sqlite in any case with blanks trimmed, with or without
// a provider. It picks ODBC for any SQLOLEDB spelling or the Oracle provider with another server,
// and the empty text for other providers or none. sqlite2 does not count as sqlite.
TEST(CadenaConexion, EligeElMotor) {
    const struct {
        const char* cadena;
        const char* motor;
    } casos[] = {
        {"PROVIDER=SQLOLEDB;Server=sqlite;Database =D;", "SQLite"},
        {"PROVIDER=SQLOLEDB;Server=  SQLite ;Database =D;", "SQLite"},
        {"Server=SQLITE;Database=D", "SQLite"},
        {"PROVIDER=SQLOLEDB;Server=srv;Database =D;", "ODBC"},
        {"Provider=sqloledb.1;Server=srv", "ODBC"},
        {"Provider=OraOLEDB.Oracle.1;Data Source=ORCL;", "ODBC"},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=x.mdb", ""},
        {"Server=srv;Database=D", ""},
        {"PROVIDER=SQLOLEDB;Server=sqlite2;", "ODBC"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(MotorElegido(LeerCadenaConexion(QString::fromLatin1(c.cadena))), QLatin1String(c.motor)) << c.cadena;

    prueba_ado::Entorno entorno;
    Connection cnn;
    // A provider with no engine makes Open fail with the error number checked below and leaves the
    // connection closed.
    EXPECT_FALSE(cnn.Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=x.mdb")));
    EXPECT_EQ(cnn.errors().Item(0).Number, 3706);
    EXPECT_EQ(cnn.State(), adStateClosed);
}

// Each test gets its own Entorno, whose Carpeta() is the folder these tests expect database files
// in, and a connection that has not been opened.
class BaseSqlite : public ::testing::Test {
protected:
    prueba_ado::Entorno entorno;
    Connection cnn;
};

TEST_F(BaseSqlite, LaBaseEsUnArchivoDeLaCarpetaDeDatosQueDebeExistir) {
    // Without CREAR the file must already exist, so this open fails with exactly one error and
    // creates nothing.
    const QString sinCrear = QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =NUEVA;UId=u;Pwd=;");
    EXPECT_FALSE(cnn.Open(sinCrear));
    ASSERT_EQ(cnn.errors().Count(), 1);
    EXPECT_TRUE(cnn.errors().Item(0).Description.startsWith(QStringLiteral("No se puede abrir la base de datos")));
    EXPECT_FALSE(QFile::exists(entorno.Carpeta() + QStringLiteral("/NUEVA.sqlite")));

    // CREAR=SI creates NUEVA.sqlite. The table made here is found again after closing and
    // reopening without the flag, so both opens reach the same file.
    ASSERT_TRUE(cnn.Open(sinCrear + QStringLiteral("CREAR=SI;")));
    EXPECT_EQ(cnn.Motor(), QStringLiteral("SQLite"));
    EXPECT_TRUE(QFile::exists(entorno.Carpeta() + QStringLiteral("/NUEVA.sqlite")));
    ASSERT_TRUE(cnn.Execute(QStringLiteral("CREATE TABLE x (a INT)")));
    cnn.Close();
    ASSERT_TRUE(cnn.Open(sinCrear));
    EXPECT_TRUE(cnn.Execute(QStringLiteral("SELECT a FROM x")));

    // The data folder is the application's, when it differs from the program's.
    cnn.Close();
    // Once carpetaDatos is set, the file already in Carpeta() is no longer found, and creation
    // goes into the new folder instead.
    entorno.App().carpetaDatos = entorno.Carpeta() + QStringLiteral("/datos");
    EXPECT_FALSE(cnn.Open(sinCrear));
    ASSERT_TRUE(cnn.Open(sinCrear + QStringLiteral("CREAR=SI")));
    EXPECT_TRUE(QFile::exists(entorno.Carpeta() + QStringLiteral("/datos/NUEVA.sqlite")));
}

// Database names match the file without regard to case, as on Windows, but
// only inside the data folder.
TEST_F(BaseSqlite, ElNombreDeLaBaseNoDistingueMayusculas) {
    // Created with mixed case, so the file on disk is Mixta.sqlite.
    const QString crear = QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =Mixta;CREAR=SI;");
    ASSERT_TRUE(cnn.Open(crear));
    ASSERT_TRUE(cnn.Execute(QStringLiteral("CREATE TABLE x (a INT)")));
    cnn.Close();
    // Every spelling, even with outer blanks, reaches the existing file. Opened again with
    // CREAR=SI, it must reuse that file and not make a second one in the new case.
    for (const char* nombre : {"MIXTA", "mixta", " mIxTa "}) {
        EXPECT_TRUE(cnn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =%1;").arg(QLatin1String(nombre))))
            << nombre;
        EXPECT_TRUE(cnn.Execute(QStringLiteral("SELECT a FROM x"))) << nombre;
        cnn.Close();
        // Opened with another case and the creation flag: the same file, no twin.
        ASSERT_TRUE(cnn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =%1;CREAR=SI;")
                                 .arg(QLatin1String(nombre))));
        EXPECT_TRUE(cnn.Execute(QStringLiteral("SELECT a FROM x"))) << nombre;
        cnn.Close();
    }
    // Exactly one database file, keeping the case it was created with.
    EXPECT_EQ(QDir(entorno.Carpeta()).entryList({QStringLiteral("*.sqlite")}, QDir::Files),
              QStringList{QStringLiteral("Mixta.sqlite")});

    // A file of that name elsewhere is not looked for.
    ASSERT_TRUE(QDir(entorno.Carpeta()).mkdir(QStringLiteral("otra")));
    // After the file moves into a subfolder, the name is no longer found, because only the data
    // folder itself is searched.
    ASSERT_TRUE(QFile::rename(entorno.Carpeta() + QStringLiteral("/Mixta.sqlite"),
                              entorno.Carpeta() + QStringLiteral("/otra/Mixta.sqlite")));
    EXPECT_FALSE(cnn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =MIXTA;")));
}

TEST_F(BaseSqlite, RechazaNombresQueSalenDeLaCarpeta) {
    // Names with either path separator, a parent reference, two dots anywhere, or nothing but
    // blanks are all refused, even with CREAR=SI.
    const char* nombres[] = {"../FUERA", "sub/BASE", "sub\\BASE", "..", "a..b", "", "   "};
    for (const char* n : nombres) {
        const QString cadena =
            QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =%1;CREAR=SI;").arg(QLatin1String(n));
        EXPECT_FALSE(cnn.Open(cadena)) << n;
        EXPECT_TRUE(cnn.errors().Item(0).Description.startsWith(QStringLiteral("No se puede abrir la base de datos")))
            << n;
    }
    // No file was created in the folder or in its parent.
    EXPECT_TRUE(QDir(entorno.Carpeta()).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(QFile::exists(entorno.Carpeta() + QStringLiteral("/../FUERA.sqlite")));
}

TEST_F(BaseSqlite, UnArchivoQueNoEsUnaBaseNoSeAbre) {
    // A file of 4096 x bytes has the right extension but is no database. Open must fail with the
    // same message and leave the connection closed.
    QFile f(entorno.Carpeta() + QStringLiteral("/ROTA.sqlite"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    EXPECT_FALSE(cnn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =ROTA;")));
    EXPECT_TRUE(cnn.errors().Item(0).Description.startsWith(QStringLiteral("No se puede abrir la base de datos")));
    EXPECT_EQ(cnn.State(), adStateClosed);
}

}  // namespace
