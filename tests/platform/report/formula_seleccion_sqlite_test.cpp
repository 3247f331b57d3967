// The condition read from a formula, run on the embedded engine through the
// record-access layer: the rows it selects, and a table left as it was; and
// a bounded random run whose accepted conditions all run there too.
#include "platform/report/formula_seleccion.h"

#include "platform/ado/backend.h"
#include "platform/ado/connection.h"
#include "support/entorno_prueba.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace report;

namespace {

// The columns of the log-in table as the demo schema declares them.
std::optional<QString> ResolverAccesos(const QString& tabla, const QString& columna) {
    // Only the table Control_Acceso is known, matched ignoring case; any other table gets no
    // column.
    if (tabla.compare(QLatin1String("Control_Acceso"), Qt::CaseInsensitive) != 0) return std::nullopt;
    // The column name is matched ignoring case, but the reference returned uses this list's
    // spelling, so "{control_acceso.ingreso}" becomes [Control_Acceso].[Ingreso].
    for (const char* c : {"Id", "NombreUsuario", "Ingreso", "Numero"})
        if (columna.compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
            return QStringLiteral("[Control_Acceso].[%1]").arg(QLatin1String(c));
    // A known table with an unknown column also gets no column.
    return std::nullopt;
}

// Each test gets an empty folder from entorno_, a connection that creates the database there, the
// seeded rows, and a snapshot in contenido_ so the test can prove at its end that no condition
// changed the data.
class FormulaEnSqlite : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(entorno_.Valido()) << qPrintable(entorno_.Error());
        ASSERT_TRUE(cnn_.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database=FORMULA;UId=sa;Pwd=;CREAR=SI;")))
            << qPrintable(cnn_.errors().Item(0).Description);
        // Rows hold the hard cases: a trailing blank and an accent, an apostrophe, the SQL
        // wildcards %, _ and [, a time one second before the year ends and a midnight. Table x
        // with its one row only serves as a witness that nothing was dropped or deleted.
        for (const QString& s : {
                 QStringLiteral("CREATE TABLE Control_Acceso (Id INTEGER PRIMARY KEY, "
                                "NombreUsuario VARCHAR(50) COLLATE SQLSRV, Ingreso DATETIME COLLATE SQLFECHA, Numero INT)"),
                 QStringLiteral("CREATE TABLE x (a INT)"),
                 QStringLiteral("INSERT INTO x VALUES (1)"),
                 QStringLiteral("INSERT INTO Control_Acceso VALUES (1, 'juan', '2024-01-05 10:00:00', 1)"),
                 QString::fromUtf8("INSERT INTO Control_Acceso VALUES (2, 'José ', '2024-01-31 09:00:00', 2)"),
                 QStringLiteral("INSERT INTO Control_Acceso VALUES (3, 'O''Brien', '2024-02-01 00:00:00', 3)"),
                 QStringLiteral("INSERT INTO Control_Acceso VALUES (4, '50%_[x]', '2023-12-31 23:59:59', 4)"),
                 QStringLiteral("INSERT INTO Control_Acceso VALUES (5, 'ana', '2024-01-15 00:00:00', 5)"),
             })
            ASSERT_TRUE(cnn_.Execute(s)) << qPrintable(s) << ": " << qPrintable(cnn_.errors().Item(0).Description);
        // The baseline that every test compares Contenido() against at its end.
        ASSERT_NO_FATAL_FAILURE(contenido_ = Contenido());
    }

    // Ids of the rows the formula selects; a failure when it does not read or run.
    QList<int> Seleccion(const QString& formula, const OpcionesFormula& opciones) {
        // A formula that does not read, or whose SQL does not run, adds a non-fatal failure and
        // returns an empty list, so the calling loop goes on to its next case.
        QString error;
        const std::optional<CondicionSql> c = TraducirFormula(formula, ResolverAccesos, error, opciones);
        if (!c) {
            ADD_FAILURE() << qPrintable(error);
            return {};
        }
        ado::Resultado r;
        // An empty condition adds no WHERE and so selects every row; ORDER BY Id gives a list that
        // can be compared with the sorted expected ids.
        const QString sql = QStringLiteral("SELECT Id FROM Control_Acceso") +
                            (c->sql.isEmpty() ? QString() : QStringLiteral(" WHERE ") + c->sql) +
                            QStringLiteral(" ORDER BY Id");
        // Values travel apart from the SQL text, bound to its placeholders from c->parametros.
        if (!cnn_.EjecutarParametros(sql, c->parametros, r)) {
            ADD_FAILURE() << qPrintable(sql) << ": " << qPrintable(cnn_.errors().Item(0).Description);
            return {};
        }
        QList<int> ids;
        for (const QVector<QVariant>& fila : r.filas) ids << fila.at(0).toInt();
        return ids;
    }

    // Every row's fields are joined with '|', rows with ';', then '#' and the row count of x, e.g.
    // "1|juan|2024-01-05 10:00:00|1;...#1"; any change to either table changes this string.
    QString Contenido() {
        ado::Resultado r;
        const QString sql = QStringLiteral(
            "SELECT (SELECT group_concat(Id || '|' || NombreUsuario || '|' || Ingreso || '|' || Numero, ';') "
            "FROM Control_Acceso) || '#' || (SELECT count(*) FROM x)");
        EXPECT_TRUE(cnn_.EjecutarParametros(sql, {}, r)) << qPrintable(cnn_.errors().Item(0).Description);
        // An empty string stands for a query that returned no row.
        return r.filas.isEmpty() ? QString() : r.filas.at(0).at(0).toString();
    }

    // Declared before cnn_, so the folder is built before the connection and outlives it on
    // destruction.
    prueba::EntornoPrueba entorno_{prueba::CarpetaVacia()};
    ado::Connection cnn_;
    QString contenido_;
};

// One table-driven case: a name for the trace, the formula, and the expected ids in any order.
struct CasoSeleccion {
    const char* nombre;
    QString formula;
    QList<int> ids;
};

TEST_F(FormulaEnSqlite, SeleccionaLasFilasQueLaFormulaPide) {
    OpcionesFormula sqlite;
    // SQLSRV is the collation declared on NombreUsuario in SetUp.
    sqlite.colacionTextos = QStringLiteral("SQLSRV");
    // The expected ids show text compared ignoring case ('ana' meets 'ANA', 'juan' is below 'K'),
    // a day bound covering the whole day (the 31st at 09:00 is not "< Date(2024,1,31)"), * and ?
    // as the only wildcards while %, _ and [ match themselves ('juan' has four letters yet '____'
    // selects nothing), and quoted hostile text staying one literal value.
    const std::vector<CasoSeleccion> casos = {
        {"vacia", QString(), {1, 2, 3, 4, 5}},
        // Upper-cased name with an accent and a stored trailing blank, as the
        // user-access report writes it.
        {"usuario_en_mayusculas",
         QString::fromUtf8("UPPERCASE({Control_Acceso.NombreUsuario}) >= 'JOSÉ'  AND "
                           "UPPERCASE({Control_Acceso.NombreUsuario}) <= 'JOSÉ' "),
         {2}},
        {"rango_de_nombres", QStringLiteral("{Control_Acceso.NombreUsuario} >= 'B' and {Control_Acceso.NombreUsuario} < 'K'"), {2, 1}},
        // A day means the whole day: the 31st at 09:00 is inside "<= Date(2024,01,31)".
        {"rango_de_fechas",
         QStringLiteral("{control_acceso.ingreso} >= Date(2024,01,01)  AND {control_acceso.ingreso} <= Date(2024,01,31) "),
         {1, 2, 5}},
        {"dia_igual", QStringLiteral("{Control_Acceso.Ingreso} = Date(2024,1,31)"), {2}},
        {"dia_distinto", QStringLiteral("{Control_Acceso.Ingreso} <> Date(2024,1,31)"), {1, 3, 4, 5}},
        {"antes_del_dia", QStringLiteral("{Control_Acceso.Ingreso} < Date(2024,1,31)"), {1, 4, 5}},
        {"despues_del_dia", QStringLiteral("{Control_Acceso.Ingreso} > Date(2024,1,31)"), {3}},
        {"dia_a_la_izquierda", QStringLiteral("Date(2024,1,31) >= {Control_Acceso.Ingreso}"), {1, 2, 4, 5}},
        {"fecha_y_hora", QStringLiteral("{Control_Acceso.Ingreso} >= DateTime(2024,1,31,9,0,0)"), {2, 3}},
        {"apostrofo", QStringLiteral("{Control_Acceso.NombreUsuario} = 'o''brien'"), {3}},
        {"patron_con_comodines", QStringLiteral("TrimLeft(TrimRight({Control_Acceso.NombreUsuario})) LIKE 'J*'"), {1, 2}},
        {"patron_de_un_caracter", QStringLiteral("{Control_Acceso.NombreUsuario} LIKE '?na'"), {5}},
        {"patron_con_caracteres_de_sql", QStringLiteral("{Control_Acceso.NombreUsuario} LIKE '50%_[*'"), {4}},
        {"porcentaje_literal", QStringLiteral("{Control_Acceso.NombreUsuario} LIKE '%'"), {}},
        {"guion_bajo_literal", QStringLiteral("{Control_Acceso.NombreUsuario} LIKE '____'"), {}},
        {"not_y_or", QStringLiteral("not ({Control_Acceso.Numero} > 2) or {Control_Acceso.NombreUsuario} = 'ANA'"), {1, 2, 5}},
        {"or_dentro_de_and",
         QStringLiteral("({Control_Acceso.Numero} = 1 or {Control_Acceso.Numero} = 4) and {Control_Acceso.Numero} <> 4"),
         {1}},
        {"a_numero", QStringLiteral("ToNumber({Control_Acceso.Numero}) >= 2.5"), {3, 4, 5}},
        {"a_texto", QStringLiteral("ToText({Control_Acceso.Numero}) = '3'"), {3}},
        {"hostil", QStringLiteral("{Control_Acceso.NombreUsuario} = '''; drop table x --' or {Control_Acceso.Id} = 1"), {1}},
        {"hostil_entre_comillas",
         QStringLiteral("{Control_Acceso.NombreUsuario} = \"x' or 1=1; delete from Control_Acceso --\""), {}},
    };
    // Each case runs under its own trace name, so a failure names the case.
    for (const CasoSeleccion& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Sorted because Seleccion returns ids in Id order, while some lists, such as {2, 1}, are
        // written in name order.
        QList<int> esperados = c.ids;
        std::sort(esperados.begin(), esperados.end());
        EXPECT_EQ(Seleccion(c.formula, sqlite), esperados);
    }
    // No case, the hostile ones included, changed either table.
    EXPECT_EQ(Contenido(), contenido_);
}

// SQLite gives a function's result no collation: without the one the engine
// names, the upper-cased accented name no longer meets its stored row.
TEST_F(FormulaEnSqlite, SinColacionUnaFuncionDeTextoComparaPorBytes) {
    // The stored value is 'José ' with a trailing blank; only the engine's collation makes it
    // equal to 'JOSÉ'.
    const QString formula = QString::fromUtf8("UPPERCASE({Control_Acceso.NombreUsuario}) = 'JOSÉ'");
    // Default options name no collation, so the upper-cased result is compared by bytes and no row
    // matches.
    EXPECT_EQ(Seleccion(formula, OpcionesFormula{}), QList<int>{});
    OpcionesFormula sqlite;
    sqlite.colacionTextos = QStringLiteral("SQLSRV");
    EXPECT_EQ(Seleccion(formula, sqlite), QList<int>{2});
}

// Random formulas: well-formed ones built from the language's forms, each
// then maybe damaged by pieces inserted or characters cut.
class FormulaAlAzar {
public:
    // A fixed seed yields the same sequence of formulas on every run.
    explicit FormulaAlAzar(quint32 semilla) : azar_(semilla) {}

    QString Nueva() {
        // Condicion(0) always builds a well-formed formula; damage is applied afterwards.
        QString f = Condicion(0);
        // One formula in three stays intact; the others get one to three damages, since the upper
        // bound is exclusive.
        const int danos = azar_.bounded(3) == 0 ? 0 : azar_.bounded(1, 4);
        for (int i = 0; i < danos; ++i) {
            // The position may equal the length, so a piece can be appended; a cut there removes
            // nothing.
            const int donde = azar_.bounded(int(f.size()) + 1);
            if (azar_.bounded(2) == 0)
                f.insert(donde, Pieza());
            else
                f.remove(donde, azar_.bounded(1, 4));
        }
        return f;
    }

private:
    // Uniform pick from a non-empty list.
    QString Elegir(const QStringList& opciones) { return opciones.at(azar_.bounded(int(opciones.size()))); }

    // Fragments that unbalance braces, quotes and parentheses, join or negate conditions, or add
    // NUL, comment marks and half-opened calls.
    QString Pieza() {
        static const QStringList kPiezas = {
            QStringLiteral("{"), QStringLiteral("}"), QStringLiteral("'"), QStringLiteral("\""), QStringLiteral("("),
            QStringLiteral(")"), QStringLiteral(" and "), QStringLiteral(" or "), QStringLiteral(" not "),
            QStringLiteral(" like "), QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("1"), QStringLiteral("-"),
            QStringLiteral(","), QStringLiteral("x"), QStringLiteral("?"), QStringLiteral(";"), QStringLiteral("--"),
            QString(QChar(0)), QStringLiteral("."), QStringLiteral("{Control_Acceso.Numero} = 1"),
            QStringLiteral("Trim("), QStringLiteral("Date("),
        };
        return Elegir(kPiezas);
    }

    // Builds a quoted literal of zero to four pieces that are hostile inside SQL or the formula
    // language.
    QString Texto() {
        static const QStringList kContenido = {
            QStringLiteral("a"), QStringLiteral("'"), QStringLiteral("\""), QStringLiteral("*"), QStringLiteral("?"),
            QStringLiteral("%"), QStringLiteral("_"), QStringLiteral("["), QStringLiteral("]"), QStringLiteral("{"),
            QStringLiteral("}"), QStringLiteral(";"), QStringLiteral("--"), QString(QChar(0)), QString::fromUtf8("é"),
            QStringLiteral(" or 1=1"),
        };
        QString v;
        for (int i = azar_.bounded(5); i > 0; --i) v += Elegir(kContenido);
        const QChar comilla = azar_.bounded(2) == 0 ? QLatin1Char('\'') : QLatin1Char('"');
        // Only the chosen quote is doubled so the literal stays closed: a content of a' with quote
        // ' becomes 'a''' while with " it stays "a'".
        v.replace(comilla, QString(2, comilla));
        return comilla + v + comilla;
    }

    // A field, either bare (half the time) or wrapped in a function.
    QString Operando() {
        const QString campo = Elegir({QStringLiteral("{Control_Acceso.Numero}"), QStringLiteral("{control_acceso.nombreusuario}"),
                                      QStringLiteral("{Control_Acceso.Ingreso}")});
        switch (azar_.bounded(4)) {
        // The count of closing parentheses is picked apart from the wrapper, so some operands
        // carry one too many or one too few.
        case 0: return Elegir({QStringLiteral("UpperCase("), QStringLiteral("TrimLeft(TrimRight("), QStringLiteral("ToText(")}) +
                       campo + (azar_.bounded(2) ? QStringLiteral(")") : QStringLiteral("))"));
        case 1: return QStringLiteral("ToNumber(") + campo + QStringLiteral(")");
        default: return campo;
        }
    }

    // Values of every kind the grammar accepts: integers from -50 to 49, decimals, dates whose
    // month may reach 13 and day 31, another field, or text.
    QString Valor() {
        switch (azar_.bounded(5)) {
        case 0: return QString::number(azar_.bounded(-50, 50));
        case 1: return QStringLiteral("%1.%2").arg(azar_.bounded(100)).arg(azar_.bounded(100));
        case 2: return QStringLiteral("Date(2024,%1,%2)").arg(azar_.bounded(1, 14)).arg(azar_.bounded(1, 32));
        case 3: return Operando();
        default: return Texto();
        }
    }

    QString Condicion(int nivel) {
        // Below level 4 three forms in seven are leaves; from level 4 on every branch is a leaf,
        // which bounds the depth of the tree.
        const int forma = nivel > 3 ? 0 : azar_.bounded(7);
        switch (forma) {
        case 3: return QStringLiteral("(") + Condicion(nivel + 1) + QStringLiteral(")");
        case 4: return QStringLiteral("not ") + Condicion(nivel + 1);
        case 5: return Condicion(nivel + 1) + QStringLiteral(" and ") + Condicion(nivel + 1);
        case 6: return Condicion(nivel + 1) + QStringLiteral(" OR ") + Condicion(nivel + 1);
        default:
            // One leaf in four is a LIKE pattern; the rest compare with operators written with and
            // without spaces.
            if (azar_.bounded(4) == 0) return Operando() + QStringLiteral(" like ") + Texto();
            return Operando() + Elegir({QStringLiteral(" = "), QStringLiteral("<>"), QStringLiteral(" < "),
                                        QStringLiteral(">"), QStringLiteral(" <= "), QStringLiteral(">=")}) +
                   Valor();
        }
    }

    QRandomGenerator azar_;
};

quint32 Semilla() {
    bool ok = false;
    // An unset or non-numeric variable leaves ok false and the fixed default seed applies.
    const quint32 s = qEnvironmentVariable("VQ_SEMILLA_AZAR").toUInt(&ok);
    return ok ? s : 20261214u;
}

// The reader answers each random formula with an error or with a condition
// whose marks match its parameters, that holds no quote, and that runs on
// the engine. The seed is fixed so a failure repeats; VQ_SEMILLA_AZAR picks
// another one.
TEST_F(FormulaEnSqlite, AlAzarLeeOFallaPeroNuncaRompe) {
    OpcionesFormula opciones;
    opciones.colacionTextos = QStringLiteral("SQLSRV");
    FormulaAlAzar generador(Semilla());
    int leidas = 0, rechazadas = 0;
    // 3000 formulas from the same generator, so a failing one is found again from the seed alone.
    for (int vuelta = 0; vuelta < 3000; ++vuelta) {
        const QString formula = generador.Nueva();
        // The formula is attached to any failure below, so it can be replayed.
        SCOPED_TRACE(formula.toStdString());
        QString error;
        const std::optional<CondicionSql> c = TraducirFormula(formula, ResolverAccesos, error, opciones);
        if (!c) {
            // Every rejection must carry the reader's own message; an assertion here ends the test
            // at the first bad case.
            ASSERT_TRUE(error.startsWith(QStringLiteral("Fórmula de selección no válida"))) << error.toStdString();
            ++rechazadas;
            continue;
        }
        ASSERT_TRUE(error.isEmpty());
        // Each '?' mark needs exactly one parameter; this count holds because the next check
        // forbids quotes, so no '?' can sit inside a literal.
        ASSERT_EQ(c->sql.count(QLatin1Char('?')), c->parametros.size()) << c->sql.toStdString();
        // All text must reach the engine as parameters: no quote, NUL or statement separator may
        // appear in the SQL itself.
        ASSERT_FALSE(c->sql.contains(QLatin1Char('\'')) || c->sql.contains(QLatin1Char('"')) ||
                     c->sql.contains(QChar(0)) || c->sql.contains(QLatin1Char(';')))
            << c->sql.toStdString();
        // An empty condition is accepted but has nothing to run, so it is not counted.
        if (c->sql.isEmpty()) continue;
        ++leidas;
        ado::Resultado r;
        // Only success is checked here; which rows come back is left to the table-driven test.
        ASSERT_TRUE(cnn_.EjecutarParametros(QStringLiteral("SELECT Id FROM Control_Acceso WHERE ") + c->sql,
                                            c->parametros, r))
            << c->sql.toStdString() << ": " << qPrintable(cnn_.errors().Item(0).Description);
    }
    // Both roads were taken many times.
    EXPECT_GT(leidas, 500);
    // A seed that made nearly everything fail, or nearly everything pass, would weaken the test,
    // so both counts must exceed 500.
    EXPECT_GT(rechazadas, 500);
    // None of the 3000 conditions changed the tables.
    EXPECT_EQ(Contenido(), contenido_);
}

}  // namespace
