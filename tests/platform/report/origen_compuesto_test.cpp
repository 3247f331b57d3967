// A compound source (UNION, UNION ALL, EXCEPT, INTERSECT, WITH), a sub-query
// in FROM or a source that cuts its rows (LIMIT, OFFSET): the caller's
// selection formula and sort fields restrict every row the source gives,
// never its last branch only nor the rows its cut left; a
// compound source the engine cannot read as one table is refused, and so is
// a source whose parentheses do not balance.
#include "apoyo_reporte.h"

namespace {

using prueba::ReporteConDemo;

class OrigenCompuesto : public ReporteConDemo {
protected:
    void SetUp() override {
        ReporteConDemo::SetUp();
        Ejecutar(QStringLiteral("CREATE TABLE AUD_PRUEBA (Usuario VARCHAR(20), menu INT, Marca VARCHAR(10))"));
        const char* const usuarios[] = {"ANA", "PEPE", "ANA", "LUIS", "ANA", "PEPE", "ANA"};
        for (int i = 0; i < 7; ++i)
            Ejecutar(QStringLiteral("INSERT INTO AUD_PRUEBA VALUES ('%1', %2, 'FILA-%2-X')")
                         .arg(QString::fromLatin1(usuarios[i]))
                         .arg(i + 1));
    }

    // Prints the layout over `origen` with ANA's rows asked for, newest
    // menu first; true on success.
    bool ImprimirOrigen(const QString& origen, const QString& tablas) {
        EscribirDiseno(QStringLiteral("compuesto.rpt"),
                       QStringLiteral("[reporte]\ntitulo = Compuesto\norigen = ") + origen +
                           (tablas.isEmpty() ? QString() : QStringLiteral("\ntablas = ") + tablas) +
                           QStringLiteral("\ncolumna = {AUD_PRUEBA.Usuario} | Usuario | 40\n"
                                          "columna = {AUD_PRUEBA.Marca} | Marca | 40\n"
                                          "total = cantidad\n"));
        dll_.Destino = kit::DLL_Print::DestinoCorreo;
        return dll_.ImprimirReporte(QStringLiteral("compuesto"), {QStringLiteral("-{AUD_PRUEBA.menu}")},
                                    QStringLiteral("{AUD_PRUEBA.Usuario} = 'ANA'"), QString());
    }
    // Printed over `origen`, the PDF holds ANA's rows `menus` in that order, and no one else's.
    void ExpectImpresas(const char* origen, const char* tablas, const QVector<int>& menus) {
        SCOPED_TRACE(origen);
        ASSERT_TRUE(ImprimirOrigen(QString::fromUtf8(origen), QString::fromUtf8(tablas)))
            << qPrintable(dll_.ErrorDescripcion);
        const QString texto = TextoUltimoPdf();
        EXPECT_FALSE(texto.contains(QStringLiteral("PEPE")));
        EXPECT_FALSE(texto.contains(QStringLiteral("LUIS")));
        qsizetype anterior = -1;
        for (int menu = 1; menu <= 7; ++menu)
            EXPECT_EQ(texto.contains(QStringLiteral("FILA-%1-X").arg(menu)), menus.contains(menu)) << menu;
        for (const int menu : menus) {
            const qsizetype aqui = texto.indexOf(QStringLiteral("FILA-%1-X").arg(menu));
            EXPECT_GT(aqui, anterior) << menu;
            anterior = aqui;
        }
        EXPECT_TRUE(texto.contains(QStringLiteral("Total general: %1 registro").arg(menus.size())));
    }
};

TEST_F(OrigenCompuesto, LaFormulaYElOrdenAlcanzanTodoElOrigen) {
    struct Caso {
        const char* origen;
        const char* tablas;
        QVector<int> menus;   // ANA's rows the source gives, in the printed order
    };
    const Caso casos[] = {
        {"SELECT * FROM AUD_PRUEBA WHERE menu <= 3 UNION SELECT * FROM AUD_PRUEBA WHERE menu >= 3", "",
         {7, 5, 3, 1}},
        {"SELECT * FROM AUD_PRUEBA UNION ALL SELECT * FROM AUD_PRUEBA WHERE Usuario = 'PEPE'", "", {7, 5, 3, 1}},
        {"SELECT * FROM AUD_PRUEBA EXCEPT SELECT * FROM AUD_PRUEBA WHERE menu = 1", "AUD_PRUEBA", {7, 5, 3}},
        {"SELECT * FROM AUD_PRUEBA WHERE menu >= 2 INTERSECT SELECT * FROM AUD_PRUEBA WHERE menu <= 5", "",
         {5, 3}},
        {"WITH a AS (SELECT * FROM AUD_PRUEBA WHERE menu > 1) SELECT * FROM a\n"
         "  UNION SELECT * FROM AUD_PRUEBA WHERE Usuario = 'PEPE'",
         "AUD_PRUEBA", {7, 5, 3}},
        {"WITH a AS (SELECT * FROM AUD_PRUEBA) SELECT * FROM a WHERE menu <> 3", "AUD_PRUEBA", {7, 5, 1}},
        {"SELECT * FROM (SELECT * FROM AUD_PRUEBA UNION ALL SELECT * FROM AUD_PRUEBA WHERE Usuario = 'PEPE')"
         " AS AUD_PRUEBA",
         "AUD_PRUEBA", {7, 5, 3, 1}},
        // Branches may group: the source's rows are a table of their own.
        {"SELECT Usuario, MIN(menu) AS menu, MIN(Marca) AS Marca FROM AUD_PRUEBA GROUP BY Usuario\n"
         "  UNION ALL SELECT * FROM AUD_PRUEBA WHERE menu > 4 -- ANA: 1, 5 and 7",
         "", {7, 5, 1}},
    };
    for (const Caso& c : casos) ExpectImpresas(c.origen, c.tablas, c.menus);
}

// A source that cuts its rows (LIMIT, OFFSET), plain or compound, is read
// as written: the cut keeps its rows in the report's order (the source has
// none of its own), and the formula then restricts those rows.
TEST_F(OrigenCompuesto, ElCorteDelOrigenEligeAntesQueLaFormula) {
    ExpectImpresas("SELECT * FROM AUD_PRUEBA LIMIT 2", "AUD_PRUEBA", {7});
    ExpectImpresas("SELECT * FROM AUD_PRUEBA WHERE menu < 7 LIMIT 2 OFFSET 1", "AUD_PRUEBA", {5});
    ExpectImpresas("SELECT * FROM AUD_PRUEBA UNION SELECT * FROM AUD_PRUEBA WHERE Usuario = 'PEPE' LIMIT 3", "",
                   {7, 5});
    ExpectImpresas("WITH a AS (SELECT * FROM AUD_PRUEBA WHERE menu < 7) SELECT * FROM a LIMIT 1, 1", "AUD_PRUEBA", {5});
    ExpectImpresas("SELECT TOP 2 * FROM AUD_PRUEBA ORDER BY menu", "AUD_PRUEBA", {1});
}

// The audit table as a source cut by TOP: the rows printed are among the
// rows the source gives under the report's order, never others the formula
// would reach past its cut.
TEST_F(OrigenCompuesto, ElTopDeLaTablaDeAuditoriaSeLeeComoEstaEscrito) {
    const auto imprimir = [&](const QString& origen, const QString& orden, const QString& formula) {
        EscribirDiseno(QStringLiteral("auditoria.rpt"),
                       QStringLiteral("[reporte]\ntitulo = Auditoria\norigen = ") + origen +
                           QStringLiteral("\ntablas = ss_auditoria\n"
                                          "columna = {ss_auditoria.Usuario} | Usuario | 40\n"
                                          "columna = {ss_auditoria.menu} | Menu | 20\n"
                                          "total = cantidad\n"));
        dll_.Destino = kit::DLL_Print::DestinoCorreo;
        EXPECT_TRUE(dll_.ImprimirReporte(QStringLiteral("auditoria"), {orden}, formula, QString()))
            << qPrintable(dll_.ErrorDescripcion);
        return TextoUltimoPdf();
    };
    // The first three rows by user, descending, and every row tied with the third.
    const QStringList cortadas = Columna(
        QStringLiteral("SELECT menu FROM ss_auditoria WHERE Usuario >= (SELECT Usuario FROM ss_auditoria "
                       "ORDER BY Usuario DESC LIMIT 1 OFFSET 2) AND Usuario = 'ANA'"));
    const QString empates = imprimir(QStringLiteral("SELECT TOP 3 WITH TIES * FROM ss_auditoria"),
                                     QStringLiteral("-{ss_auditoria.Usuario}"),
                                     QStringLiteral("{ss_auditoria.Usuario} = 'ANA'"));
    if (cortadas.isEmpty())
        EXPECT_TRUE(empates.contains(QStringLiteral("No hay registros para mostrar."))) << qPrintable(empates);
    else
        EXPECT_TRUE(empates.contains(QStringLiteral("Total general: %1 registro").arg(cortadas.size())))
            << qPrintable(empates);
    EXPECT_GT(Columna(QStringLiteral("SELECT COUNT(*) FROM ss_auditoria WHERE Usuario = 'ANA'")).value(0).toInt(), 0);
    // The first five menus, then those of them the formula takes.
    const QStringList primeras = Columna(QStringLiteral(
        "SELECT menu FROM (SELECT * FROM ss_auditoria ORDER BY menu LIMIT 5) WHERE menu > 2 ORDER BY menu"));
    ASSERT_FALSE(primeras.isEmpty());
    const QString cinco = imprimir(QStringLiteral("SELECT TOP 5 * FROM ss_auditoria"),
                                   QStringLiteral("{ss_auditoria.menu}"), QStringLiteral("{ss_auditoria.menu} > 2"));
    EXPECT_TRUE(cinco.contains(QStringLiteral("Total general: %1 registro").arg(primeras.size()))) << qPrintable(cinco);
}

// What the engine cannot read whole as one table is refused, naming the
// line, and prints nothing (never every user's rows).
TEST_F(OrigenCompuesto, LoQueNoSeLeeComoUnaTablaSeRechaza) {
    struct Caso {
        const char* origen;
        const char* tablas;
        const char* detalle;
    };
    const Caso casos[] = {
        // Branches of different widths: no table at all.
        {"SELECT * FROM AUD_PRUEBA UNION SELECT Usuario FROM AUD_PRUEBA WHERE 1=0", "",
         "no se puede leer como una tabla"},
        {"SELECT * FROM AUD_PRUEBA UNION SELECT * FROM AUD_PRUEBA", "AUD_PRUEBA, TA_USUARIOS", "una sola"},
        {"SELECT * FROM AUD_PRUEBA UNION SELECT * FROM AUD_PRUEBA ORDER BY menu", "", "ORDER BY"},
        {"SELECT * FROM AUD_PRUEBA UNION SELECT * FROM AUD_PRUEBA; DELETE FROM AUD_PRUEBA", "", "una sola SELECT"},
        {"WITH a AS (SELECT * FROM AUD_PRUEBA) DELETE FROM AUD_PRUEBA", "", "no es el nombre"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.origen);
        EXPECT_FALSE(ImprimirOrigen(QString::fromUtf8(c.origen), QString::fromUtf8(c.tablas)));
        EXPECT_EQ(dll_.ErrorNumero, report::kErrorDisenoReporte);
        EXPECT_TRUE(dll_.ErrorDescripcion.contains(QStringLiteral("\"compuesto.rpt\" tiene un error en la línea 3:")))
            << dll_.ErrorDescripcion.toStdString();
        EXPECT_TRUE(dll_.ErrorDescripcion.contains(QString::fromUtf8(c.detalle))) << dll_.ErrorDescripcion.toStdString();
    }
    EXPECT_TRUE(Pdfs().isEmpty());
    EXPECT_EQ(Columna(QStringLiteral("SELECT COUNT(*) FROM AUD_PRUEBA")).value(0), QStringLiteral("7"));
}

// The source's condition and body go in parentheses beside the formula: a
// source whose own ")" would close them, or whose literal or comment would
// take the formula, is refused naming its line; one that balances prints
// ANA's rows only, whatever its OR, NOT, literals or closing comment.
TEST_F(OrigenCompuesto, UnOrigenConParentesisSinParejaSeRechaza) {
    const struct {
        const char* origen;
        const char* detalle;   // nullptr: prints
        QVector<int> menus;
    } casos[] = {
        {"SELECT * FROM AUD_PRUEBA WHERE 1=1) OR (1=1", "los paréntesis no están equilibrados", {}},
        {"SELECT * FROM AUD_PRUEBA WHERE (menu = 1 OR 1=1", "los paréntesis no están equilibrados", {}},
        {"SELECT * FROM AUD_PRUEBA WHERE menu IN (1, 2)) OR ((1=1", "los paréntesis no están equilibrados", {}},
        {"SELECT * FROM AUD_PRUEBA UNION SELECT * FROM AUD_PRUEBA) AS x, (SELECT * FROM AUD_PRUEBA",
         "los paréntesis no están equilibrados", {}},
        {"SELECT * FROM AUD_PRUEBA WHERE 1=1 /* OR", "queda sin cerrar", {}},
        {"SELECT * FROM AUD_PRUEBA WHERE Marca = 'x", "queda sin cerrar", {}},
        // The engine reads "@a(')" as one parameter, and then the OR as structure.
        {"SELECT * FROM AUD_PRUEBA WHERE @a(') ) OR 1=1 --')", "el parámetro \"@a(')\" no tiene valor", {}},
        {"SELECT * FROM AUD_PRUEBA WHERE menu = 1 OR #a(') ) ; DELETE FROM AUD_PRUEBA --')",
         "el parámetro \"#a(')\" no tiene valor", {}},
        // A byte order mark before it is a blank to the engine: the same
        // parameter would take the formula's value, and its comment the formula.
        {"SELECT * FROM AUD_PRUEBA WHERE \xEF\xBB\xBF$a(') OR 1=1 ) --')", "el parámetro \"$a(')\" no tiene valor",
         {}},
        {"SELECT * FROM AUD_PRUEBA WHERE menu = 1 OR \xEF\xBB\xBF'x' = 'x'\xEF\xBB\xBF", nullptr, {7, 5, 3, 1}},
        {"SELECT * FROM AUD_PRUEBA WHERE (menu <= 3) OR (menu >= 6)", nullptr, {7, 3, 1}},
        {"SELECT * FROM AUD_PRUEBA WHERE NOT (menu = 3) OR Usuario = 'PEPE' -- (", nullptr, {7, 5, 1}},
        {"SELECT * FROM AUD_PRUEBA WHERE Marca <> ')' OR Marca LIKE '%(--%' -- )", nullptr, {7, 5, 3, 1}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.origen);
        const int antes = int(Pdfs().size());
        const bool impreso = ImprimirOrigen(QString::fromUtf8(c.origen), QStringLiteral("AUD_PRUEBA"));
        if (c.detalle) {
            EXPECT_FALSE(impreso);
            EXPECT_EQ(dll_.ErrorNumero, report::kErrorDisenoReporte);
            EXPECT_TRUE(dll_.ErrorDescripcion.contains(QString::fromUtf8("\"compuesto.rpt\" tiene un error en la línea 3:")))
                << dll_.ErrorDescripcion.toStdString();
            EXPECT_TRUE(dll_.ErrorDescripcion.contains(QString::fromUtf8(c.detalle))) << dll_.ErrorDescripcion.toStdString();
            EXPECT_EQ(Pdfs().size(), antes);
            continue;
        }
        ASSERT_TRUE(impreso) << qPrintable(dll_.ErrorDescripcion);
        const QString texto = TextoUltimoPdf();
        EXPECT_FALSE(texto.contains(QStringLiteral("PEPE")));
        EXPECT_FALSE(texto.contains(QStringLiteral("LUIS")));
        for (int menu = 1; menu <= 7; ++menu)
            EXPECT_EQ(texto.contains(QStringLiteral("FILA-%1-X").arg(menu)), c.menus.contains(menu)) << menu;
        EXPECT_TRUE(texto.contains(QStringLiteral("Total general: %1 registro").arg(c.menus.size())));
    }
}

}  // namespace
