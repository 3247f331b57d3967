// The SQL script runner on the embedded engine.
#include "audit/apoyo_demo.h"
#include "audit/apoyo_reemplazos.h"
#include "audit/apoyo_texto.h"
#include "audit/ejecutor_script.h"
#include "audit/texto_script.h"

#include <QDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

using prueba::AuditConDemo;

// LineasScript treats CR LF, a lone CR and a lone LF each as one line end. A terminator at the
// very end adds no empty last line, so "a\r\nb\rc\nd\r\n" yields four lines.
TEST(TextoScript, LineasLotesYMarcadores) {
    EXPECT_EQ(audit::LineasScript(QStringLiteral("a\r\nb\rc\nd\r\n")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
    // A lone surrogate hides no line end: cut here as in the file, where it is a "?".
    const QString sola(QChar(0xDC00));
    // LineasScript keeps the surrogate as it is and cuts only at real line ends. The "\r\n\n"
    // after GO gives one empty line between "GO" and "b".
    EXPECT_EQ(audit::LineasScript(QStringLiteral("a -- ") + sola + QStringLiteral("\rGO\r\n\nb")),
              (QStringList{QStringLiteral("a -- ") + sola, QStringLiteral("GO"), QString(), QStringLiteral("b")}));
    // LineasAlEjecutarse splits the same way but turns the lone surrogate into "?", the form the
    // lines take when the batch is run.
    EXPECT_EQ(audit::LineasAlEjecutarse(QStringLiteral("a -- ") + sola + QStringLiteral("\rGO")),
              (QStringList{QStringLiteral("a -- ?"), QStringLiteral("GO")}));
    // An empty script gives an empty list, not one empty line.
    EXPECT_EQ(audit::LineasScript(QString()), QStringList());
    // A line that is "go" in any case with spaces around it, or a lone "/", ends a batch. "GO 2"
    // is ordinary text. Blank lines at the start of a batch are dropped. Each kept line gets "\n"
    // and keeps its leading spaces. The closing "Go" leaves one empty batch after it.
    const QStringList lotes = audit::DividirLotes(
        {QStringLiteral("  uno"), QStringLiteral(" go "), QStringLiteral(""), QStringLiteral("   "),
         QStringLiteral("dos"), QStringLiteral("/"), QStringLiteral("GO 2"), QStringLiteral("Go")});
    EXPECT_EQ(lotes, (QStringList{QStringLiteral("  uno\n"), QStringLiteral("dos\n"), QStringLiteral("GO 2\n"),
                                  QString()}));
    // Surrounding spaces are trimmed together with the leading marker characters.
    EXPECT_EQ(audit::QuitarMarcaUtf8(QString::fromUtf8("  \xC3\xAF\xC2\xBB\xC2\xBFSELECT 1 ")),
              QStringLiteral("SELECT 1"));
    // Without the marker the text comes back untouched, leading spaces included.
    EXPECT_EQ(audit::QuitarMarcaUtf8(QStringLiteral("  SELECT 1")), QStringLiteral("  SELECT 1"));

    const QDateTime ahora(QDate(2024, 2, 29), QTime(9, 5, 7));
    // Markers match without regard to case. With 29/02/2024 both year-shifted markers give day 01
    // of February, one year on and one year back. The database name is written in upper case.
    EXPECT_EQ(audit::ReemplazarMarcadores(QStringLiteral("<date>|<NOW>|<DATE+YEAR>|<date-year>|<Database>"),
                                          ahora, QStringLiteral("demo")),
              QStringLiteral("29/02/2024|29/02/2024 09:05:07|01/02/2025|01/02/2023|DEMO"));
    // For the fixed moment 09:05:07 the log is "Script957.TXT", the same name the Ejecutor
    // fixture's Log() opens.
    EXPECT_EQ(audit::NombreLogScript(ahora), QStringLiteral("Script957.TXT"));
}

// SentenciaVigilada returns the guarded statement it finds, or an empty string when there is none.
// Each case is judged only by whether that result is empty.
TEST(TextoScript, GuardiaSobreLasPalabrasDelLote) {
    struct Caso {
        const char* lote;
        bool vigilada;
    } casos[] = {
        {"DROP TABLE clientes", true},
        {"truncate   table\tdbo.[MA_ARTICULOS]", true},
        {"TRUNCATE TABLE MA_CUENTAS_SALDOS", false},
        {"truncate table [dbo].[AC_VentasFormTStock];", false},
        {"DROP TABLE #TTEmp", false},
        {"DROP TABLE #TTEmpOtra", true},          // exact names only
        {"TRUNCATE TABLE MA_CUENTAS_SALDOS_X", true},
        {"DROP TABLE MA_CUENTAS_SALDOS", true},   // that name is allowed for emptying only
        {"drop view VTP_x", false},
        {"select 'drop' from tabla", false},
        {"IF 1=1 DROP TABLE(x)", true},
        // Whatever stands between the words, the server reads one command.
        {"DROP\nTABLE x", true},
        {"DROP/**/TABLE x", true},
        {"DROP -- nada\n TABLE x", true},
        {"DROP TABLE[dbo].[x]", true},
        {"DROP TABLE\"x\"", true},
        {"truncate table[x]", true},
        {"truncate table[MA_CUENTAS_SALDOS]", false},
        {"DROP TABLE #t, x", true},
        {"DROP TABLE #TTEmp, x", true},
        {"DROP TABLE #TTEmp, [dbo].[#TTEmp]", false},
        {"TRUNCATE TABLE MA_CUENTAS_SALDOS, x", true},
        {"DROP TABLE IF EXISTS x", true},
        {"DROP TABLE db..x", true},
        {"DROP TABLE", true},
        {"SELECT 1 DROP TABLE x", true},
        {"CREATE PROCEDURE p AS BEGIN DROP TABLE x END", true},
        // Text handed to the server to run is read as SQL.
        {"exec('drop table x')", true},
        {"EXECUTE ( N'TRUNCATE TABLE x' )", true},
        {"exec('dr' + 'op table x')", true},
        {"EXEC('DROP TABLE ' + @nombre)", true},
        {"exec('exec(''drop table x'')')", true},
        {"EXEC sp_executesql N'drop table x'", true},
        {"EXEC master.dbo.sp_executesql N'drop/**/table x'", true},
        {"DECLARE @s nvarchar(99) = N'drop table x'\nEXEC sp_executesql @s", true},
        {"DECLARE @s nvarchar(99)\nSET @s = 'drop table x'\nEXEC(@s)", true},
        {"sp_MSforeachtable 'truncate table ?'", true},
        {"exec('truncate table MA_CUENTAS_SALDOS')", false},
        {"exec('select ''drop table x''')", false},
        {"EXEC sp_executesql N'select 1'", false},
        // A literal or a comment that is not run is no command.
        {"SELECT 'drop table x' AS aviso", false},
        {"INSERT INTO t VALUES ('DROP TABLE x; TRUNCATE TABLE y')", false},
        {"PRINT 'truncate table x'", false},
        {"SELECT 1 -- drop table x", false},
        {"SELECT 1 /* truncate table x */", false},
        {"SELECT [drop table x] FROM t", false},
        {"UPDATE t SET drop_table = 1", false},
        {"BACKUP DATABASE d TO DISK = 'c:\\drop table x.bak'", false},
    };
    // The batch text is streamed on failure so the failing case can be found in the output.
    for (const auto& c : casos)
        EXPECT_EQ(!audit::SentenciaVigilada(QString::fromLatin1(c.lote)).isEmpty(), c.vigilada) << c.lote;
    // Only the guarded statement is returned, trimmed and without its semicolon, with the comment
    // between its words left in place.
    EXPECT_EQ(audit::SentenciaVigilada(QStringLiteral("SELECT 1;\n  DROP/**/TABLE x  ;SELECT 2")),
              QStringLiteral("DROP/**/TABLE x"));
}

// ReescribirSsMaCuentas replaces a creation of SS_MA_CUENTAS only when the script file is named
// VISTAS.sql in any case. The flag chooses between the plain view over MA_CUENTAS and the one
// filtered by the current user.
TEST(TextoScript, SsMaCuentasSegunRutaYConfidencialidad) {
    const QString lote = QStringLiteral("create view dbo.SS_MA_CUENTAS as select 1\n");
    // Without confidentiality the whole batch becomes the plain view, and its trailing newline is
    // dropped too.
    EXPECT_EQ(audit::ReescribirSsMaCuentas(lote, QStringLiteral("/x/Vistas.sql"), false),
              QStringLiteral("CREATE VIEW dbo.SS_MA_CUENTAS  AS  SELECT *  FROM MA_CUENTAS"));
    // With confidentiality the view filters by TA_USUARIOS.Nombre = SYSTEM_USER.
    EXPECT_TRUE(audit::ReescribirSsMaCuentas(lote, QStringLiteral("/x/VISTAS.sql"), true)
                    .endsWith(QStringLiteral("GrupoUser = TA_USUARIOS.Grupo   Where (TA_USUARIOS.Nombre = SYSTEM_USER)")));
    // Any other file name returns the batch unchanged even with the flag on.
    EXPECT_EQ(audit::ReescribirSsMaCuentas(lote, QStringLiteral("/x/otro.sql"), true), lote);
    // Only a real creation of that view is replaced, never a text that names it.
    EXPECT_TRUE(audit::ReescribirSsMaCuentas(QStringLiteral("CREATE VIEW [dbo].[ss_ma_cuentas] AS SELECT 1"),
                                             QStringLiteral("/x/VISTAS.sql"), false)
                    .endsWith(QStringLiteral("FROM MA_CUENTAS")));
    // A name inside a string, a name inside a comment and a longer name that starts the same are
    // each left unchanged.
    for (const char* intacto : {"CREATE VIEW dbo.VTP_x AS SELECT 'CREATE VIEW dbo.SS_MA_CUENTAS' AS t",
                                "/* CREATE VIEW dbo.SS_MA_CUENTAS */ CREATE VIEW dbo.otra AS SELECT 1",
                                "CREATE VIEW dbo.SS_MA_CUENTAS_X AS SELECT 1"})
        EXPECT_EQ(audit::ReescribirSsMaCuentas(QString::fromLatin1(intacto), QStringLiteral("/x/VISTAS.sql"), false),
                  QString::fromLatin1(intacto));
}

// LoteConDrop is true for any DROP run as a command, including inside exec('...').
TEST(TextoScript, LoteQueBorra) {
    for (const char* si : {"DROP VIEW v", "drop\ttable t", "IF 1=1 drop index i ON t", "exec('DROP VIEW v')"})
        EXPECT_TRUE(audit::LoteConDrop(QString::fromLatin1(si))) << si;
    // A DROP inside a comment, a literal, a bracketed name or a longer word does not count.
    for (const char* no : {"INSERT INTO t VALUES (1) -- no drop here", "SELECT backdrop FROM t",
                           "SELECT [drop] FROM t", "/* drop view v */ SELECT 1", "SELECT 'nodrop' AS a"})
        EXPECT_FALSE(audit::LoteConDrop(QString::fromLatin1(no))) << no;
}

// InsercionDeLinea returns the line from its INSERT INTO onward, or an empty string when there is
// none to take.
TEST(TextoScript, LineaDeInsercion) {
    struct Caso {
        const char* linea;
        const char* insercion;
    } casos[] = {
        {"INSERT INTO t VALUES (1)", "INSERT INTO t VALUES (1)"},
        {"  x; insert  into t VALUES (1)", "insert  into t VALUES (1)"},
        {"INSERT/**/INTO t VALUES (N'a')", "INSERT/**/INTO t VALUES (N'a')"},
        {"INSERT INTO #t VALUES (1)", ""},                  // temporary tables stay in their block
        {"UPDATE t SET a = 'INSERT INTO x'", ""},
        {"SELECT 1 -- INSERT INTO x", ""},
        {"INSERT INTO t VALUES ('#1')", "INSERT INTO t VALUES ('#1')"},
    };
    // Each expected value is the exact substring, with the original spacing and comments kept.
    for (const auto& c : casos)
        EXPECT_EQ(audit::InsercionDeLinea(QString::fromLatin1(c.linea)), QString::fromLatin1(c.insercion)) << c.linea;
}

// Ejecutor is the fixture for tests that run whole scripts through audit::Ejecutar against the
// demo database.
class Ejecutor : public AuditConDemo {
protected:
    void SetUp() override {
        AuditConDemo::SetUp();
        // The clock is fixed so that <DATE>, log timestamps and the log file name are predictable.
        entorno().App().ahora = QDateTime(QDate(2024, 2, 29), QTime(9, 5, 7));
        // File openings are recorded in abiertos instead of being carried out, so tests can check
        // which log was shown.
        abridor_.emplace([this](const QString& ruta) { abiertos << ruta; });
    }
    void TearDown() override {
        // The recording opener is released first, before the global parameter is cleared and the
        // base fixture is torn down.
        abridor_.reset();
        // One test switches to unattended mode through this global, so it is cleared to keep later
        // tests attended.
        startup::gParametroAdicional.clear();
        AuditConDemo::TearDown();
    }
    QString Log() {
        QFile f(entorno().Ruta(QStringLiteral("Script957.TXT")));
        // "<sin log>" marks a missing file, so an isEmpty() check means the log was created but
        // nothing was written to it.
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QStringLiteral("<sin log>");
    }
    QStringList abiertos;
    std::optional<prueba::AbridorGuionado> abridor_;
};

// An empty path returns without aborting, writes no log and asks nothing.
TEST_F(Ejecutor, RutaVaciaNoHaceNada) {
    bool autorizado = false;
    const auto r = audit::Ejecutar(QString(), nullptr, QString(), autorizado, false);
    EXPECT_FALSE(r.abortado);
    EXPECT_FALSE(QFile::exists(entorno().Ruta(QStringLiteral("Script957.TXT"))));
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty());
}

// The same script is run once with each line ending to show that batches, markers and literals
// come out alike.
TEST_F(Ejecutor, LotesConCualquierFinDeLineaYMarcadores) {
    const QByteArray finales[] = {"\r\n", "\n", "\r"};
    for (const QByteArray& fin : finales) {
        // The script starts with a byte-order mark. It uses a lowercase "go", a blank line and a "
        // / " separator. It also has a literal broken across lines, which must keep its line
        // break.
        QByteArray s = "\xEF\xBB\xBF" "CREATE TABLE prueba_lotes (a varchar(30), b varchar(30))" + fin + "go" + fin +
                       fin + "INSERT INTO prueba_lotes VALUES ('<DATE>', '<DATABASE>')" + fin + " / " + fin +
                       "INSERT INTO prueba_lotes VALUES ('x', '" + fin + "y')" + fin + "GO" + fin;
        bool autorizado = false;
        const auto r = audit::Ejecutar(Escribir(QStringLiteral("lotes.sql"), s), nullptr, QString(), autorizado, false);
        EXPECT_EQ(r.registrados, 0) << qPrintable(Log());
        // The line break inside the literal is stored as "\n" whatever ending the file used.
        EXPECT_EQ(Columna(QStringLiteral("SELECT a || '|' || b FROM prueba_lotes ORDER BY a")),
                  (QStringList{QStringLiteral("29/02/2024|DEMO"), QStringLiteral("x|\ny")}));
        EXPECT_TRUE(Log().isEmpty());   // created, with no entry
        // The table is dropped so that the next line ending starts from a clean database.
        db::gDB().EjecutaConsultaSQL(QStringLiteral("DROP TABLE prueba_lotes"));
    }
}

// The first INSERT names a table created only by a later batch, so it fails until the runner's
// next pass over the script. Its "drop" comment must not mark the batch as one that drops.
TEST_F(Ejecutor, ObjetoFaltanteOtroCicloSinRegistro) {
    const QString ruta = Escribir(QStringLiteral("ciclos.sql"),
                                  "INSERT INTO tarde (a) VALUES (1) -- no drop here\nGO\nCREATE TABLE tarde (a int)\nGO\n"
                                  "INSERT INTO cuenta_fmt (a) SELECT 1 WHERE 'FMT_ESTADISTICAFH' <> ''\nGO\n"
                                  "CREATE TABLE cuenta_fmt (a int)\nGO\n");
    bool autorizado = false;
    // Each failed batch is retried after the later ones ran, so nothing is logged.
    const auto r = audit::Ejecutar(ruta, nullptr, QString(), autorizado, false);
    EXPECT_EQ(r.registrados, 0);
    EXPECT_EQ(Columna(QStringLiteral("SELECT count(*) FROM tarde")), QStringList{QStringLiteral("1")});
    // Not run in the first cycle, run once in the second.
    EXPECT_EQ(Columna(QStringLiteral("SELECT count(*) FROM cuenta_fmt")), QStringList{QStringLiteral("1")});
    // With no errors no log is opened.
    EXPECT_TRUE(abiertos.isEmpty());
}

// A misspelled statement is logged and announced, while the second CREATE of an existing table is
// tolerated.
TEST_F(Ejecutor, ErrorDeSintaxisSeRegistraYSeAvisa) {
    const QString ruta = Escribir(QStringLiteral("errores.sql"),
                                  "CREATE TABLE buena (a int)\nGO\nSELEC mal escrito\nGO\nCREATE TABLE buena (a int)\nGO\n");
    bool autorizado = false;
    auto r = audit::Ejecutar(ruta, nullptr, QString(), autorizado, false);
    EXPECT_EQ(r.registrados, 1);   // the existing table (2714) is not logged
    const QString log = Log();
    // Entries end with "\r\n". The batch's own "\n" stays inside its line.
    const QStringList lineas = log.split(QStringLiteral("\r\n"));
    ASSERT_GE(lineas.size(), 7) << qPrintable(log);
    // Each entry is framed by two rows of 112 asterisks.
    EXPECT_EQ(lineas[0], QString(112, QLatin1Char('*')));
    // The heading line uses the fixed clock as "dd/MM/yyyy - hh:mm:ss".
    EXPECT_EQ(lineas[1], QStringLiteral("29/02/2024 - 09:05:07"));
    EXPECT_TRUE(lineas[2].startsWith(QStringLiteral("  Error "))) << qPrintable(lineas[2]);
    EXPECT_EQ(lineas[4], QStringLiteral("SELEC mal escrito\n"));
    EXPECT_EQ(lineas[5], QString(112, QLatin1Char('*')));
    ASSERT_FALSE(entorno().Dialogos().preguntas.isEmpty());
    const auto& aviso = entorno().Dialogos().preguntas.last();
    EXPECT_EQ(aviso.texto, QStringLiteral("Se detectaron errores, consulte el archivo ") + r.archivoLog);
    EXPECT_EQ(aviso.titulo, QStringLiteral("ATENCION"));
    EXPECT_EQ(aviso.segundos, 2);
    // The log is opened exactly once, after the warning.
    EXPECT_EQ(abiertos, QStringList{r.archivoLog});

    // Run unattended: logged again (appended), no message.
    startup::gParametroAdicional = QStringLiteral("automatica");
    entorno().Dialogos().preguntas.clear();
    r = audit::Ejecutar(ruta, nullptr, QString(), autorizado, false);
    EXPECT_EQ(r.registrados, 1);
    // The log is opened for appending, so the earlier entry stays and the statement now appears
    // twice.
    EXPECT_EQ(Log().count(QStringLiteral("SELEC mal escrito")), 2);
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty());
}

// One correct key authorises the whole script, and the flag passed by reference carries that
// authorisation to later runs.
TEST_F(Ejecutor, GuardiaPideLaClaveUnaVez) {
    db::gDB().EjecutaConsultaSQL(QStringLiteral("CREATE TABLE victima (a int)"));
    db::gDB().EjecutaConsultaSQL(QStringLiteral("CREATE TABLE AC_VentasFormTStock (a int)"));
    const QString ruta = Escribir(QStringLiteral("borrar.sql"),
                                  "TRUNCATE TABLE AC_VentasFormTStock\nGO\nCREATE TABLE nueva (a int)\nGO\n"
                                  "DROP TABLE victima\nGO\n");
    // A wrong key: nothing runs, the log exists without entries.
    entorno().Dialogos().Responder(QStringLiteral("MALA1"));
    // The guard checks the whole script before running it. With a wrong key not even the earlier
    // CREATE runs.
    bool autorizado = false;
    auto r = audit::Ejecutar(ruta, nullptr, QString(), autorizado, false);
    EXPECT_TRUE(r.abortado);
    EXPECT_FALSE(autorizado);
    EXPECT_FALSE(ExisteObjeto(QStringLiteral("nueva")));
    EXPECT_TRUE(ExisteObjeto(QStringLiteral("victima")));
    // The first question is for the key, the second announces the abort.
    ASSERT_EQ(entorno().Dialogos().preguntas.size(), 2);
    EXPECT_EQ(entorno().Dialogos().preguntas[0].tipo, QStringLiteral("Entrada"));
    EXPECT_EQ(entorno().Dialogos().preguntas[0].titulo, QStringLiteral("Atencion"));
    // TRUNCATE of AC_VentasFormTStock is allowed, so the statement shown is the first guarded one,
    // the DROP.
    EXPECT_EQ(entorno().Dialogos().preguntas[0].texto,
              QStringLiteral("Ingresa la Clave para permitir ejecutar este comando..\nDROP TABLE victima"));
    EXPECT_EQ(entorno().Dialogos().preguntas[1].titulo, QStringLiteral("ATENCION!"));
    EXPECT_TRUE(entorno().Dialogos().preguntas[1].texto.endsWith(QStringLiteral("\nOPERACION ABORTADA!!!")));
    // The log file exists, since Log() did not return "<sin log>", but holds no entry.
    EXPECT_TRUE(Log().isEmpty());

    // The installation's key (any case): the flag comes back true, one question.
    entorno().Dialogos().preguntas.clear();
    // The key is compared without regard to case.
    entorno().Dialogos().Responder(audit::ClaveAutorizacionScript().toLower());
    r = audit::Ejecutar(ruta, nullptr, QString(), autorizado, false);
    EXPECT_FALSE(r.abortado);
    EXPECT_TRUE(autorizado);
    EXPECT_EQ(entorno().Dialogos().preguntas.size(), 1) << qPrintable(Log());
    EXPECT_TRUE(ExisteObjeto(QStringLiteral("nueva")));
    EXPECT_FALSE(ExisteObjeto(QStringLiteral("victima")));

    // Already authorised: nothing asked.
    entorno().Dialogos().preguntas.clear();
    // The flag is already true from the previous run, so the guarded DROP runs with no question
    // asked.
    audit::Ejecutar(ruta, nullptr, QString(), autorizado, false);
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty());
}

// Every disguised way of dropping or emptying victima must trigger the key prompt, in batch mode
// and in per-statement mode.
TEST_F(Ejecutor, GuardiaPreguntaPorCadaFormaDeBorrarUnaTabla) {
    struct Caso {
        const char* script;
        bool porSentencia;
    } casos[] = {
        {"CREATE TABLE antes (a int)\nGO\nDROP\nTABLE victima\nGO\n", false},
        {"CREATE TABLE antes (a int)\nGO\nDROP/**/TABLE victima\n", false},
        {"DROP TABLE[dbo].[victima]\n", false},
        {"DROP TABLE\"victima\"\n", false},
        {"truncate table[victima]\n", false},
        {"DROP TABLE #t, victima\n", false},
        {"exec('drop table victima')\n", false},
        {"EXEC sp_executesql N'drop table victima'\n", false},
        {"CREATE TABLE antes (a int); DROP\n-- nada\nTABLE victima\n", false},
        // Per statement: the INSERT lines that run at once are guarded too.
        {"INSERT INTO victima VALUES (2); DROP TABLE victima\n", true},
        {"CREATE TABLE antes (a int)\nDROP\nTABLE victima\n", true},
    };
    // Each case starts with victima holding one row and answers with a wrong key.
    for (const auto& c : casos) {
        db::gDB().EjecutaConsultaSQL(QStringLiteral("CREATE TABLE victima (a int)"));
        db::gDB().EjecutaConsultaSQL(QStringLiteral("INSERT INTO victima VALUES (1)"));
        entorno().Dialogos().preguntas.clear();
        entorno().Dialogos().Responder(QStringLiteral("MALA1"));
        bool autorizado = false;
        // porSentencia picks the per-statement mode, where INSERT lines run on their own.
        const auto r = audit::Ejecutar(Escribir(QStringLiteral("hostil.sql"), c.script), nullptr, QString(),
                                       autorizado, c.porSentencia);
        EXPECT_TRUE(r.abortado) << c.script;
        EXPECT_FALSE(autorizado);
        ASSERT_EQ(entorno().Dialogos().preguntas.size(), 2) << c.script;
        EXPECT_EQ(entorno().Dialogos().preguntas[0].tipo, QStringLiteral("Entrada"));
        EXPECT_EQ(entorno().Dialogos().preguntas[1].titulo, QStringLiteral("ATENCION!"));
        // Nothing of the script ran.
        EXPECT_EQ(Columna(QStringLiteral("SELECT count(*) FROM victima")), QStringList{QStringLiteral("1")}) << c.script;
        EXPECT_FALSE(ExisteObjeto(QStringLiteral("antes"))) << c.script;
        // The table is removed so the next case can recreate it with one row.
        db::gDB().EjecutaConsultaSQL(QStringLiteral("DROP TABLE victima"));
    }
}

// DROP and TRUNCATE inside literals and comments must neither prompt nor stop the inserts.
TEST_F(Ejecutor, TextosQueNoBorranNoPreguntan) {
    db::gDB().EjecutaConsultaSQL(QStringLiteral("CREATE TABLE notas (a varchar(60))"));
    const QString ruta = Escribir(QStringLiteral("textos.sql"),
                                  "INSERT INTO notas VALUES ('drop table notas')\nGO\n"
                                  "INSERT INTO notas VALUES ('x') -- truncate table notas\nGO\n"
                                  "/* DROP TABLE notas */ INSERT INTO notas VALUES ('TRUNCATE TABLE notas')\nGO\n");
    bool autorizado = false;
    const auto r = audit::Ejecutar(ruta, nullptr, QString(), autorizado, false);
    EXPECT_FALSE(r.abortado);
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty());
    // All three inserts ran. The literals are stored as written, and the rows are sorted by the
    // database's text ordering.
    EXPECT_EQ(Columna(QStringLiteral("SELECT a FROM notas ORDER BY a")),
              (QStringList{QStringLiteral("TRUNCATE TABLE notas"), QStringLiteral("drop table notas"),
                           QStringLiteral("x")}));
}

TEST_F(Ejecutor, ConfidencialidadLeidaTambienEnScriptsCompletos) {
    // The confidentiality setting is switched on in TA_CONFIGURACION before the script runs.
    db::gDB().EjecutaConsultaSQL(
        QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'si' WHERE CLAVE = 'SS_Confidencialidad'"));
    struct Caso {
        const char* archivo;
        bool restringida;
    } casos[] = {{"VISTAS.sql", true}, {"COMPLETO.sql", true}, {"otro.sql", false}};
    // COMPLETO.sql gets the filtered view as well as VISTAS.sql, while any other name keeps the
    // script's own view.
    for (const auto& c : casos) {
        // The view is dropped so that each case creates it anew.
        db::gDB().EjecutaConsultaSQL(QStringLiteral("DROP VIEW IF EXISTS SS_MA_CUENTAS"));
        const QString ruta = Escribir(QString::fromLatin1(c.archivo),
                                      "CREATE VIEW dbo.SS_MA_CUENTAS AS SELECT 1 AS uno\nGO\n");
        bool autorizado = false;
        audit::Ejecutar(ruta, nullptr, QString(), autorizado, false);
        const QString creada =
            Columna(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'SS_MA_CUENTAS'")).value(0) + Log();
        EXPECT_EQ(creada.contains(QStringLiteral("MA_CUENTAS_USUARIOS")), c.restringida) << c.archivo << qPrintable(creada);
    }
}

TEST_F(Ejecutor, FiltroDeLotes) {
    const QString ruta = Escribir(QStringLiteral("filtro.sql"),
                                  "CREATE TABLE VTP_si (a int)\nGO\nCREATE TABLE otra_no (a int)\nGO\n");
    bool autorizado = false;
    // The filter is matched without regard to case, and batches whose text lacks it are skipped.
    audit::Ejecutar(ruta, nullptr, QStringLiteral("vtp_"), autorizado, false);
    EXPECT_TRUE(ExisteObjeto(QStringLiteral("VTP_si")));
    EXPECT_FALSE(ExisteObjeto(QStringLiteral("otra_no")));
}

// In per-statement mode a statement may span lines, GO lines still split, and markers are
// replaced.
TEST_F(Ejecutor, PorSentencia) {
    const QString ruta = Escribir(
        QStringLiteral("sentencias.sql"),
        "IF NOT EXISTS (SELECT 1 FROM sysobjects WHERE name = 'ps') CREATE TABLE ps\n"
        "(a varchar(20))\n"
        "\n"
        "IF NOT EXISTS (SELECT 1 FROM sysobjects WHERE name = 'ps2') CREATE TABLE ps2 (a int)\n"
        "GO\n"
        "INSERT INTO ps VALUES ('<DATE>')\n"
        "INSERT INTO noexiste VALUES (1)\n"
        "INSERT INTO otra_noexiste VALUES (1)\n");
    // Answering No to the first failure message stops any further failure messages.
    entorno().Dialogos().Responder(ui::kNo);   // stop showing failures
    bool autorizado = false;
    const auto r = audit::Ejecutar(ruta, nullptr, QString(), autorizado, true);
    EXPECT_FALSE(r.abortado);
    EXPECT_EQ(Columna(QStringLiteral("SELECT a FROM ps")), QStringList{QStringLiteral("29/02/2024")});
    EXPECT_TRUE(ExisteObjeto(QStringLiteral("ps2")));
    // Two inserts fail, but only one question appears because of the No answer.
    ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
    EXPECT_EQ(entorno().Dialogos().preguntas[0].titulo, QStringLiteral("Atencion"));
    // The failure message offers Yes and No with no icon.
    EXPECT_EQ(entorno().Dialogos().preguntas[0].estilo, ui::kSiNo);   // Yes and No, no icon
    EXPECT_TRUE(entorno().Dialogos().preguntas[0].texto.startsWith(QStringLiteral("Ocurrio el siguiente error ")));
    EXPECT_TRUE(entorno().Dialogos().preguntas[0].texto.endsWith(
        QStringLiteral("\n- De continuar los errores, desea seguir visualizandolos?")));
}

}  // namespace
