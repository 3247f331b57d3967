// A report's SELECT source keeps its meaning: what its list does (DISTINCT,
// TOP, aggregates, expressions, window functions) stays done, the caller's
// formula and sort fields restrict the rows it gives, and its TOP or LIMIT
// takes its rows first, under its own ORDER BY or else the report's order.
// Aliased tables read like unaliased ones. Each statement is run on the
// embedded engine and compared with the rows of a statement written by hand.
#include "apoyo_reporte.h"
#include "platform/ado/cursor.h"
#include "platform/ado/tipos.h"
#include "platform/report/consulta_reporte.h"
#include "platform/report/diseno_reporte.h"

namespace {

using prueba::ReporteConDemo;

QString Fila(const QVector<QVariant>& fila) {
    QStringList r;
    for (const QVariant& v : fila) r << (v.isNull() ? QStringLiteral("NULL") : v.toString());
    return r.join(QLatin1Char('|'));
}

class OrigenSelect : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(entorno_.Valido()) << qPrintable(entorno_.Error());
        ASSERT_TRUE(cnn_.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database=ORIGEN;UId=sa;Pwd=;CREAR=SI;")))
            << qPrintable(cnn_.errors().Item(0).Description);
        // ANA four times with two marks, so DISTINCT and GROUP BY change what is read.
        const char* const filas[] = {"'ANA', 1, 'A'", "'PEPE', 2, 'P'", "'ANA', 3, 'B'", "'LUIS', 4, 'L'",
                                     "'ANA', 5, 'A'", "'PEPE', 6, 'P'", "'ANA', 7, 'A'"};
        Ejecutar(QStringLiteral("CREATE TABLE AUD (Usuario VARCHAR(20) COLLATE SQLSRV, menu INT, Marca VARCHAR(10))"));
        for (const char* f : filas) Ejecutar(QStringLiteral("INSERT INTO AUD VALUES (%1)").arg(QLatin1String(f)));
        Ejecutar(QStringLiteral("CREATE TABLE MENUS (menu INT, Nombre VARCHAR(20))"));
        for (const char* f : {"1, 'Uno'", "3, 'Tres'", "4, 'Cuatro'", "5, 'Cinco'", "7, 'Siete'"})
            Ejecutar(QStringLiteral("INSERT INTO MENUS VALUES (%1)").arg(QLatin1String(f)));
    }

    void Ejecutar(const QString& sql) {
        ASSERT_TRUE(cnn_.Execute(sql)) << qPrintable(sql) << ": " << qPrintable(cnn_.errors().Item(0).Description);
    }
    // The rows as the report reads them: adapted to the engine, "?" bound.
    QStringList Filas(const QString& sql, const QVector<QVariant>& parametros = {}) {
        ado::Cursor cursor;
        if (!cursor.Open(sql, cnn_, parametros) || cursor.State() != ado::adStateOpen) {
            ADD_FAILURE() << qPrintable(sql) << ": " << qPrintable(cnn_.errors().Item(0).Description);
            return {};
        }
        QStringList filas;
        for (; !cursor.Eof(); cursor.MoveNext()) {
            QVector<QVariant> fila;
            for (int i = 0; i < cursor.FieldCount(); ++i) fila << cursor.Valor(i);
            filas << Fila(fila);
        }
        return filas;
    }

    // The statement of a layout over `origen` showing `campos`; nullopt
    // with the message in `error_`.
    std::optional<report::ConsultaReporte> Armar(const QString& origen, const QString& tablas,
                                                 const QStringList& campos, const QString& formula,
                                                 const QStringList& orden) {
        QString texto = QStringLiteral("[reporte]\ntitulo = Prueba\norigen = ") + origen + QLatin1Char('\n');
        if (!tablas.isEmpty()) texto += QStringLiteral("tablas = ") + tablas + QLatin1Char('\n');
        for (const QString& c : campos) texto += QStringLiteral("columna = {%1} | %1 | 30\n").arg(c);
        error_.clear();
        const std::optional<report::DisenoReporte> d = report::LeerDiseno(texto, QStringLiteral("prueba.rpt"), error_);
        if (!d) {
            ADD_FAILURE() << qPrintable(error_);
            return std::nullopt;
        }
        report::FalloConsulta fallo = report::FalloConsulta::Ninguno;
        auto r = report::ArmarConsulta(*d, d->principal, cnn_, formula, orden, error_, fallo);
        fallo_ = fallo;
        return r;
    }

    prueba::EntornoPrueba entorno_{prueba::CarpetaVacia()};
    ado::Connection cnn_;
    QString error_;
    report::FalloConsulta fallo_ = report::FalloConsulta::Ninguno;
};

TEST_F(OrigenSelect, LaFormulaYElOrdenRestringenLoQueElOrigenDa) {
    struct Caso {
        const char* origen;
        const char* tablas;
        QStringList campos;
        const char* formula;
        QStringList orden;
        const char* esperado;   // the same rows, written by hand
    };
    const Caso casos[] = {
        {"SELECT DISTINCT Usuario FROM AUD", "", {"AUD.Usuario"}, "{AUD.Usuario} = 'ANA'", {}, "SELECT 'ANA'"},
        {"SELECT DISTINCT Usuario, Marca FROM AUD WHERE menu > 1", "", {"AUD.Usuario", "AUD.Marca"},
         "{AUD.Usuario} = 'ANA'", {"-{AUD.Marca}"}, "SELECT 'ANA', 'B' UNION ALL SELECT 'ANA', 'A'"},
        // Its cut takes its rows first, in the report's order when it has
        // none of its own; the formula then restricts those rows.
        {"SELECT TOP 3 * FROM AUD", "", {"AUD.Usuario", "AUD.menu"}, "{AUD.Usuario} = 'ANA'", {"-{AUD.menu}"},
         "SELECT Usuario, menu FROM (SELECT * FROM AUD ORDER BY menu DESC LIMIT 3) WHERE Usuario = 'ANA' "
         "ORDER BY menu DESC"},
        {"SELECT DISTINCT TOP (2) Usuario, Marca FROM AUD", "AUD", {"AUD.Usuario", "AUD.Marca"},
         "{AUD.Usuario} <> 'PEPE'", {"{AUD.Usuario}", "{AUD.Marca}"},
         "SELECT * FROM (SELECT DISTINCT Usuario, Marca FROM AUD ORDER BY Usuario, Marca LIMIT 2) "
         "WHERE Usuario <> 'PEPE' ORDER BY Usuario, Marca"},
        {"SELECT * FROM AUD WHERE menu > 1 LIMIT 2 OFFSET 1", "", {"AUD.menu"}, "{AUD.Usuario} = 'ANA'",
         {"-{AUD.menu}"},
         "SELECT menu FROM (SELECT * FROM AUD WHERE menu > 1 ORDER BY menu DESC LIMIT 2 OFFSET 1) "
         "WHERE Usuario = 'ANA' ORDER BY menu DESC"},
        {"WITH t AS (SELECT * FROM AUD WHERE menu > 1) SELECT TOP 2 * FROM t", "AUD", {"AUD.menu"},
         "{AUD.Usuario} = 'ANA'", {"-{AUD.menu}"},
         "SELECT menu FROM (SELECT * FROM AUD WHERE menu > 1 ORDER BY menu DESC LIMIT 2) WHERE Usuario = 'ANA' "
         "ORDER BY menu DESC"},
        // Under its own ORDER BY, whatever the report's order.
        {"SELECT TOP 2 * FROM AUD ORDER BY menu", "", {"AUD.menu"}, "{AUD.Usuario} = 'ANA'", {"-{AUD.menu}"},
         "SELECT 1"},
        {"SELECT TOP 1 WITH TIES * FROM AUD ORDER BY Marca", "", {"AUD.menu"}, "{AUD.Usuario} = 'ANA'",
         {"-{AUD.menu}"}, "SELECT menu FROM AUD WHERE Marca = 'A' AND Usuario = 'ANA' ORDER BY menu DESC"},
        {"SELECT * FROM AUD ORDER BY menu DESC OFFSET 1 ROWS FETCH NEXT 3 ROWS ONLY", "", {"AUD.menu"},
         "{AUD.Usuario} = 'ANA'", {"{AUD.menu}"}, "SELECT 5"},
        // WITH TIES under the report's order: every ANA row ties with the first.
        {"SELECT TOP 1 WITH TIES * FROM AUD", "", {"AUD.Usuario"}, "{AUD.menu} > 1", {"{AUD.Usuario}"},
         "SELECT 'ANA' UNION ALL SELECT 'ANA' UNION ALL SELECT 'ANA'"},
        // Aggregates: the formula reads the groups' rows, not the rows grouped.
        {"SELECT Usuario, COUNT(*) AS n, MAX(menu) AS ultimo FROM AUD GROUP BY Usuario HAVING COUNT(*) > 1", "",
         {"AUD.Usuario", "AUD.n", "AUD.ultimo"}, "{AUD.Usuario} <> 'PEPE'", {},
         "SELECT Usuario, COUNT(*), MAX(menu) FROM AUD WHERE Usuario <> 'PEPE' GROUP BY Usuario HAVING COUNT(*) > 1"},
        {"SELECT Usuario, COUNT(*) AS n FROM AUD GROUP BY Usuario", "", {"AUD.Usuario", "AUD.n"}, "{AUD.n} > 1",
         {"-{AUD.n}"}, "SELECT 'ANA', 4 UNION ALL SELECT 'PEPE', 2"},
        // Expressions and renamed columns are named by their names.
        {"SELECT Usuario AS Quien, menu * 10 AS Puntos FROM AUD", "", {"AUD.Quien", "AUD.Puntos"},
         "{AUD.Puntos} > 20 AND {AUD.Quien} = 'ANA'", {"-{AUD.Puntos}"},
         "SELECT Usuario, menu * 10 FROM AUD WHERE Usuario = 'ANA' AND menu > 2 ORDER BY menu DESC"},
        // The window numbers every row of the source, ANA's among the others.
        {"SELECT Usuario, ROW_NUMBER() OVER (ORDER BY menu) AS orden FROM AUD", "", {"AUD.orden"},
         "{AUD.Usuario} = 'ANA'", {"{AUD.orden}"}, "SELECT menu FROM AUD WHERE Usuario = 'ANA' ORDER BY menu"},
        // Aliases: a table, a sub-query, the tables of a join.
        {"SELECT * FROM AUD AS z WHERE z.menu <> 3", "", {"AUD.menu"}, "{AUD.Usuario} = 'ANA'", {"-{AUD.menu}"},
         "SELECT 7 UNION ALL SELECT 5 UNION ALL SELECT 1"},
        {"SELECT z.Usuario, z.menu FROM [AUD] z", "AUD", {"AUD.menu"}, "{AUD.Usuario} = 'ANA'", {"-{AUD.menu}"},
         "SELECT 7 UNION ALL SELECT 5 UNION ALL SELECT 3 UNION ALL SELECT 1"},
        {"SELECT * FROM (SELECT * FROM AUD WHERE menu < 7) AS q", "AUD", {"AUD.menu"}, "{AUD.Usuario} = 'ANA'",
         {"-{AUD.menu}"}, "SELECT 5 UNION ALL SELECT 3 UNION ALL SELECT 1"},
        {"SELECT * FROM (SELECT Usuario, menu AS m FROM AUD) q", "", {"AUD.m"}, "{AUD.Usuario} = 'ANA'",
         {"-{AUD.m}"}, "SELECT 7 UNION ALL SELECT 5 UNION ALL SELECT 3 UNION ALL SELECT 1"},
        {"SELECT * FROM AUD a INNER JOIN MENUS AS m ON m.menu = a.menu WHERE a.menu > 1", "AUD, MENUS",
         {"AUD.menu", "MENUS.Nombre"}, "{AUD.Usuario} = 'ANA' AND {MENUS.Nombre} <> 'Tres'", {"-{AUD.menu}"},
         "SELECT 7, 'Siete' UNION ALL SELECT 5, 'Cinco'"},
        {"SELECT a.*, m.Nombre FROM AUD a LEFT JOIN MENUS m WITH (NOLOCK) ON m.menu = a.menu", "AUD, MENUS",
         {"AUD.menu", "MENUS.Nombre"}, "{AUD.Usuario} = 'PEPE'", {"{AUD.menu}"},
         "SELECT 2, NULL UNION ALL SELECT 6, NULL"},
        // The same table twice, declared by its aliases.
        {"SELECT * FROM AUD a JOIN AUD b ON b.menu = a.menu + 1", "a, b", {"a.menu", "b.Usuario"},
         "{a.Usuario} = 'ANA'", {"{a.menu}"}, "SELECT 1, 'PEPE' UNION ALL SELECT 3, 'LUIS' UNION ALL SELECT 5, 'PEPE'"},
        // Every form of an alias names its column.
        {"SELECT Quien = Usuario, menu FROM AUD", "", {"AUD.Quien", "AUD.menu"}, "{AUD.Quien} = 'ANA'", {"-{AUD.menu}"},
         "SELECT Usuario, menu FROM AUD WHERE Usuario = 'ANA' ORDER BY menu DESC"},
        {"SELECT CASE WHEN menu > 4 THEN 'alto' ELSE 'bajo' END nivel, menu 'numero' FROM AUD", "",
         {"AUD.nivel", "AUD.numero"}, "{AUD.nivel} = 'alto'", {"{AUD.numero}"},
         "SELECT 'alto', 5 UNION ALL SELECT 'alto', 6 UNION ALL SELECT 'alto', 7"},
        // Compounds: INTERSECT binds tighter; a first branch in parentheses.
        {"SELECT Usuario FROM AUD UNION SELECT Usuario FROM AUD WHERE menu > 4", "", {"AUD.Usuario"},
         "{AUD.Usuario} = 'ANA'", {}, "SELECT 'ANA'"},
        {"SELECT * FROM AUD WHERE menu <= 2 UNION SELECT * FROM AUD WHERE menu >= 6 INTERSECT SELECT * FROM AUD "
         "WHERE Usuario = 'ANA'",
         "AUD", {"AUD.menu"}, "{AUD.Usuario} = 'ANA'", {"-{AUD.menu}"}, "SELECT 7 UNION ALL SELECT 1"},
        {"(SELECT * FROM AUD WHERE menu < 3) UNION SELECT * FROM AUD WHERE menu > 5", "AUD", {"AUD.menu"},
         "{AUD.Usuario} = 'ANA'", {"-{AUD.menu}"}, "SELECT 7 UNION ALL SELECT 1"},
        {"SELECT DISTINCT Usuario, Marca FROM AUD UNION ALL SELECT Usuario, Marca FROM AUD WHERE menu = 7", "",
         {"AUD.Marca"}, "{AUD.Usuario} = 'ANA'", {"{AUD.Marca}"}, "SELECT 'A' UNION ALL SELECT 'A' UNION ALL SELECT 'B'"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.origen);
        const std::optional<report::ConsultaReporte> r =
            Armar(QString::fromUtf8(c.origen), QString::fromUtf8(c.tablas), c.campos, QString::fromUtf8(c.formula),
                  c.orden);
        EXPECT_TRUE(r) << qPrintable(error_);
        if (!r) continue;
        const QStringList filas = Filas(r->sql, r->parametros);
        EXPECT_EQ(filas, Filas(QString::fromUtf8(c.esperado))) << qPrintable(r->sql);
        // The groups are read from the very rows printed.
        EXPECT_EQ(Filas(r->sqlGrupos, r->parametros).size(), filas.size()) << qPrintable(r->sqlGrupos);
    }
}

// What cannot keep its meaning is refused, naming the layout's line.
TEST_F(OrigenSelect, LoQueNoConservaSuSentidoSeRechaza) {
    struct Caso {
        const char* origen;
        const char* tablas;
        const char* detalle;
    };
    const Caso casos[] = {
        {"SELECT DISTINCT a.Usuario, m.Nombre FROM AUD a JOIN MENUS m ON m.menu = a.menu", "AUD, MENUS",
         "un origen con DISTINCT se lee entero como una sola tabla: \"tablas\" debe nombrar una sola."},
        {"SELECT * FROM AUD a JOIN (SELECT * FROM MENUS) m ON m.menu = a.menu", "AUD, MENUS",
         "un origen con una consulta o función en su FROM se lee entero"},
        {"SELECT Usuario, COUNT(*) FROM AUD GROUP BY Usuario", "",
         "la columna \"COUNT(*)\" del origen no tiene nombre: désele uno con AS."},
        {"SELECT DISTINCT a.Usuario, b.Usuario FROM AUD a JOIN AUD b ON b.menu = a.menu", "AUD",
         "el origen da dos columnas llamadas \"Usuario\""},
        {"SELECT * FROM AUD a JOIN AUD b ON b.menu = a.menu + 1", "AUD",
         "la tabla \"AUD\" está más de una vez en el origen: \"tablas\" debe nombrar cada una por su alias."},
        // Read whole, never with its HAVING left out.
        {"SELECT * FROM AUD HAVING COUNT(*) > 100", "", "el origen no se puede leer como una tabla."},
        {"SELECT TOP 2 * FROM AUD LIMIT 3", "", "TOP y con LIMIT u OFFSET a la vez"},
        {"SELECT TOP 2 WITH TIES * FROM AUD", "", "TOP ... WITH TIES necesita un orden"},
        {"SELECT Usuario, COUNT(*) AS n FROM AUD GROUP BY Usuario ORDER BY n", "", "una sola SELECT sin ORDER BY"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.origen);
        EXPECT_FALSE(Armar(QString::fromUtf8(c.origen), QString::fromUtf8(c.tablas), {QStringLiteral("AUD.menu")},
                           QStringLiteral("{AUD.Usuario} = 'ANA'"), {}));
        EXPECT_EQ(fallo_, report::FalloConsulta::Diseno);
        EXPECT_TRUE(error_.startsWith(QString::fromUtf8("El archivo de reporte \"prueba.rpt\" tiene un error en la línea 3: ")))
            << qPrintable(error_);
        EXPECT_TRUE(error_.contains(QString::fromUtf8(c.detalle))) << qPrintable(error_);
    }
}

// The printed report shows what the source gives: each user once for a
// DISTINCT source, a TOP 3's rows.
class OrigenSelectImpreso : public ReporteConDemo {
protected:
    void SetUp() override {
        ReporteConDemo::SetUp();
        Ejecutar(QStringLiteral("CREATE TABLE AUD_PRUEBA (Usuario VARCHAR(20), menu INT)"));
        for (const char* f : {"'ANA', 1", "'PEPE', 2", "'ANA', 3", "'ANA', 4", "'LUIS', 5", "'ANA', 6"})
            Ejecutar(QStringLiteral("INSERT INTO AUD_PRUEBA VALUES (%1)").arg(QLatin1String(f)));
    }
    QString Impreso(const QString& origen, const QString& formula, const QString& orden = QString()) {
        EscribirDiseno(QStringLiteral("distintos.rpt"),
                       QStringLiteral("[reporte]\ntitulo = Distintos\norigen = ") + origen +
                           QStringLiteral("\ntablas = AUD_PRUEBA\ncolumna = {AUD_PRUEBA.Usuario} | Quien | 40\n"
                                          "total = cantidad\n"));
        dll_.Destino = kit::DLL_Print::DestinoCorreo;
        if (!dll_.ImprimirReporte(QStringLiteral("distintos"), {orden}, formula, QString())) {
            ADD_FAILURE() << qPrintable(dll_.ErrorDescripcion);
            return {};
        }
        return TextoUltimoPdf();
    }
};

TEST_F(OrigenSelectImpreso, ElReporteMuestraLasFilasDelOrigen) {
    const QString distintos =
        Impreso(QStringLiteral("SELECT DISTINCT Usuario FROM AUD_PRUEBA"), QStringLiteral("{AUD_PRUEBA.Usuario} = 'ANA'"));
    EXPECT_EQ(distintos.count(QStringLiteral("ANA")), 1) << qPrintable(distintos);
    EXPECT_TRUE(distintos.contains(QStringLiteral("Total general: 1 registro"))) << qPrintable(distintos);
    // Its first three by menu (1, 2, 3), then the formula's among them.
    const QString tres = Impreso(QStringLiteral("SELECT TOP 3 * FROM AUD_PRUEBA"), QStringLiteral("{AUD_PRUEBA.menu} > 1"),
                                 QStringLiteral("{AUD_PRUEBA.menu}"));
    EXPECT_TRUE(tres.contains(QStringLiteral("Total general: 2 registro"))) << qPrintable(tres);
    EXPECT_TRUE(tres.contains(QStringLiteral("PEPE")));
    EXPECT_FALSE(tres.contains(QStringLiteral("LUIS")));
}

}  // namespace
