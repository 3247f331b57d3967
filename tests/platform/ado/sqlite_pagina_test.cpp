// The grid's page statement read on tokens and run as a slice of the sort's
// order: which texts are taken, which tables allow it, and that the slice
// holds the rows of the statement as written, on the real engine.
#include "platform/ado/sqlite/colaciones.h"
#include "platform/ado/sqlite/cuenta_con_inicios.h"
#include "platform/ado/sqlite/funciones.h"
#include "platform/ado/sqlite/lectura_unica.h"
#include "platform/ado/sqlite/pagina.h"
#include "platform/ado/sqlite/paginador.h"
#include "support/reloj_capa_prueba.h"

#include <QFile>
#include <QTemporaryDir>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>

using namespace ado::sqlite;

namespace {

// Each term of an order named through the derived table, as the grid names it.
QString Calificada(const QString& orden) {
    QStringList terminos;
    for (const QString& t : orden.split(QLatin1Char(','))) terminos.append(QStringLiteral("Paginacion.") + t.trimmed());
    return terminos.join(QStringLiteral(", "));
}

// The page as the adapter writes it: page of `n` rows after `s`, `cond` the
// condition of both the skipped rows and the page.
QString Pagina(const QString& tabla, qint64 s, qint64 n, const QString& orden, const QString& cond = QString(),
               const QString& condPagina = QStringLiteral("="), const QString& ordenSalto = QString()) {
    const QString cp = condPagina == QLatin1String("=") ? cond : condPagina;
    return QStringLiteral("SELECT  [k], [f] FROM (SELECT *  FROM %1 WHERE k NOT IN (SELECT k FROM %1 %2 ORDER BY %3 "
                          "LIMIT %4 ) %5 ORDER BY %6 LIMIT %7) AS Paginacion %2 ORDER BY %8")
        .arg(tabla, cond.isEmpty() ? QString() : QStringLiteral("where ") + cond,
             ordenSalto.isEmpty() ? orden : ordenSalto, QString::number(s),
             cp.isEmpty() ? QString() : QStringLiteral(" and ") + cp, orden, QString::number(n), Calificada(orden));
}

struct CasoTexto {
    const char* nombre;
    QString sql;
    bool leida;
};

class LecturaDePagina : public ::testing::TestWithParam<CasoTexto> {};

TEST_P(LecturaDePagina, SoloLaPaginaConLasMismasFilasSaltadasSeLee) {
    const auto p = LeerPaginaConSalto(GetParam().sql);
    EXPECT_EQ(p.has_value(), GetParam().leida) << qPrintable(GetParam().sql);
}

INSTANTIATE_TEST_SUITE_P(
    Textos, LecturaDePagina,
    ::testing::Values(
        CasoTexto{"SinCondicion", Pagina("t", 8, 4, "f"), true},
        CasoTexto{"CondicionYBusquedaEnOtroOrden",
                  Pagina("t", 8, 4, "f DESC, [g]", "a = 1  AND b LIKE '%x%'", "b LIKE '%x%' and a = 1"), true},
        CasoTexto{"EntreConSuAnd", Pagina("t", 8, 4, "f", "a BETWEEN 1 AND 5 AND b = 2", "b = 2 and a BETWEEN 1 AND 5"),
                  true},
        // A search of the current page only: the page's rows are not the skipped ones'.
        CasoTexto{"BusquedaSoloEnLaPagina", Pagina("t", 8, 4, "f", "a = 1  AND b = 2", "a = 1"), false},
        CasoTexto{"OEnLaCondicion", Pagina("t", 8, 4, "f", "a = 1 or b = 2  AND c = 3", "c = 3 and a = 1 or b = 2"),
                  false},
        // Each condition joined whole: the parentheses are no part of its terms.
        CasoTexto{"CondicionesEntreParentesis",
                  Pagina("t", 8, 4, "f", "(a = 1 or b = 2) AND (c LIKE '%(%')", "(c LIKE '%(%') and (a = 1 or b = 2)"),
                  true},
        CasoTexto{"OEntreCondicionesEntreParentesis", Pagina("t", 8, 4, "f", "(a = 1) or (b = 2)"), false},
        CasoTexto{"OrdenDistinto", Pagina("t", 8, 4, "f", QString(), "=", "f DESC"), false},
        CasoTexto{"OrdenPorExpresion", Pagina("t", 8, 4, "lower(f)"), false},
        CasoTexto{"LiteralNoEsEstructura",
                  QStringLiteral("SELECT 'x' FROM t WHERE c = 'k NOT IN (SELECT k FROM t ORDER BY f LIMIT 3) ORDER "
                                 "BY f LIMIT 2'"),
                  false},
        CasoTexto{"SaltoNegativo",
                  QStringLiteral("SELECT [k] FROM (SELECT * FROM t WHERE k NOT IN (SELECT k FROM t ORDER BY f LIMIT "
                                 "-8) ORDER BY f LIMIT 4) AS Paginacion ORDER BY f"),
                  false},
        CasoTexto{"ClaveDistinta",
                  QStringLiteral("SELECT [k] FROM (SELECT * FROM t WHERE k NOT IN (SELECT j FROM t ORDER BY f LIMIT "
                                 "8) ORDER BY f LIMIT 4) AS Paginacion ORDER BY f"),
                  false},
        CasoTexto{"OtraTabla",
                  QStringLiteral("SELECT [k] FROM (SELECT * FROM t WHERE k NOT IN (SELECT k FROM u ORDER BY f LIMIT "
                                 "8) ORDER BY f LIMIT 4) AS Paginacion ORDER BY f"),
                  false},
        CasoTexto{"DosSentencias", Pagina("t", 8, 4, "f") + QStringLiteral("; DELETE FROM t"), false}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(PaginaDirecta, PasadaLaMitadSeCuentaDesdeElFinal) {
    auto p = LeerPaginaConSalto(Pagina("t", 90, 7, "f DESC"));
    ASSERT_TRUE(p.has_value());
    struct {
        qint64 salto, total;
        const char* trozo;
    } casos[] = {
        {90, -1, "ORDER BY \"f\" DESC, \"rowid\" ASC LIMIT 7 OFFSET 90)"},
        {40, 100, "ORDER BY \"f\" DESC, \"rowid\" ASC LIMIT 7 OFFSET 40)"},
        {50, 100, "ORDER BY \"f\" ASC, \"rowid\" DESC LIMIT 7 OFFSET 43)"},
        {90, 100, "ORDER BY \"f\" ASC, \"rowid\" DESC LIMIT 7 OFFSET 3)"},
        {98, 100, "ORDER BY \"f\" ASC, \"rowid\" DESC LIMIT 2 OFFSET 0)"},
        {100, 100, "LIMIT 0 OFFSET 0)"},
        {150, 100, "LIMIT 0 OFFSET 0)"},
    };
    for (const auto& c : casos) {
        p->salto = c.salto;
        const QString sql = PaginaDirecta(*p, {{QStringLiteral("rowid"), false}}, c.total);
        EXPECT_TRUE(sql.contains(QString::fromUtf8(c.trozo))) << c.salto << " " << qPrintable(sql);
        // The rows come by their ids in the page's order; a slice read from
        // the end is turned round first.
        EXPECT_TRUE(sql.endsWith(QStringLiteral(
            "CROSS JOIN \"t\" ON \"t\".rowid = claves_pagina.rowid LIMIT 7) AS Paginacion  ORDER BY Paginacion.f DESC")))
            << qPrintable(sql);
        const bool desdeElFinal = QString::fromUtf8(c.trozo).contains(QStringLiteral("\"rowid\" DESC"));
        EXPECT_EQ(sql.contains(QStringLiteral(") ORDER BY \"f\" DESC, \"rowid\" ASC LIMIT ")), desdeElFinal)
            << qPrintable(sql);
        // Or it is left as read, for its reader to turn round.
        bool alReves = false;
        const QString leida = PaginaDirecta(*p, {{QStringLiteral("rowid"), false}}, c.total, &alReves);
        EXPECT_EQ(alReves, desdeElFinal) << c.salto;
        EXPECT_TRUE(leida.contains(QString::fromUtf8(c.trozo))) << qPrintable(leida);
        EXPECT_FALSE(leida.contains(QStringLiteral(") ORDER BY \"f\" DESC, \"rowid\" ASC LIMIT "))) << qPrintable(leida);
    }
}

// The statement's own sort after the derived table is left out only where it
// repeats the page's order through the derived table's name.
TEST(PaginaDirecta, SoloSeQuitaElOrdenQueRepiteElDeLaPagina) {
    const QString medio = QStringLiteral("(SELECT * FROM t WHERE k NOT IN (SELECT k FROM t ORDER BY f, g LIMIT 8) "
                                         "ORDER BY f, g LIMIT 4)");
    const struct {
        const char* nombre;
        const char* lista;
        const char* despues;
        const char* queda;   // nullptr: the sort stays
    } casos[] = {
        {"ComoLaGrilla", "SELECT [k], [f] FROM ", " AS Paginacion    order by Paginacion.f", ") AS Paginacion"},
        {"SinAs", "SELECT [k] FROM ", " Paginacion ORDER BY Paginacion.f ASC, Paginacion.[g]", ") Paginacion"},
        {"ConFiltro", "SELECT [k] FROM ", " AS P WHERE P.g <> 'x' ORDER BY P.f", ") AS P WHERE P.g <> 'x'"},
        {"NombreSolo", "SELECT [k], [f] FROM ", " AS Paginacion ORDER BY f", nullptr},
        {"OtroSentido", "SELECT [k] FROM ", " AS Paginacion ORDER BY Paginacion.f DESC", nullptr},
        {"OtraColumna", "SELECT [k] FROM ", " AS Paginacion ORDER BY Paginacion.g", nullptr},
        {"MasTerminos", "SELECT [k] FROM ", " AS Paginacion ORDER BY Paginacion.f, Paginacion.g, Paginacion.k", nullptr},
        {"OtroNombre", "SELECT [k] FROM ", " AS Paginacion ORDER BY Otra.f", nullptr},
        {"Cotejo", "SELECT [k] FROM ", " AS Paginacion ORDER BY Paginacion.f COLLATE NOCASE", nullptr},
        {"Distinct", "SELECT DISTINCT [k] FROM ", " AS Paginacion ORDER BY Paginacion.f", nullptr},
        {"Ventana", "SELECT row_number() OVER (ORDER BY k) FROM ", " AS Paginacion ORDER BY Paginacion.f", nullptr},
        {"Agrupada", "SELECT [f] FROM ", " AS Paginacion GROUP BY f ORDER BY Paginacion.f", nullptr},
        {"ConLimite", "SELECT [k] FROM ", " AS Paginacion ORDER BY Paginacion.f LIMIT 2", nullptr},
        {"Literal", "SELECT [k] FROM ", " AS Paginacion WHERE k <> 'ORDER BY Paginacion.f'", nullptr},
        // The statement's structure as the one reader reads it: a column
        // named like a clause is a column; a HAVING, a WINDOW clause or a
        // second query after the filter changes the rows.
        {"ColumnaWindow", "SELECT [k] FROM ", " AS P WHERE window <> 1 ORDER BY P.f", ") AS P WHERE window <> 1"},
        {"ConHaving", "SELECT [k] FROM ", " AS P WHERE k > 0 HAVING count(*) > 0 ORDER BY P.f", nullptr},
        {"ConWindow", "SELECT [k] FROM ", " AS P WHERE k > 0 WINDOW w AS (ORDER BY k) ORDER BY P.f", nullptr},
        {"ConUnion", "SELECT [k] FROM ", " AS P WHERE k > 0 UNION SELECT 1 ORDER BY P.f", nullptr},
    };
    for (const auto& c : casos) {
        const auto p = LeerPaginaConSalto(QString::fromUtf8(c.lista) + medio + QString::fromUtf8(c.despues));
        ASSERT_TRUE(p.has_value()) << c.nombre;
        const auto queda = SinOrdenRepetido(*p);
        EXPECT_EQ(queda.has_value(), c.queda != nullptr) << c.nombre;
        if (queda && c.queda) {
            EXPECT_EQ(*queda, QString::fromUtf8(c.queda)) << c.nombre;
        }
    }
}

// The filter after the derived table is left out too, when asked, only
// where its terms are the page's own condition's (in any order and case).
TEST(PaginaDirecta, SoloSeQuitaElFiltroQueRepiteLaCondicion) {
    const QString medio = QStringLiteral("(SELECT * FROM t WHERE k NOT IN (SELECT k FROM t WHERE a = 1 AND b > 'x' "
                                         "ORDER BY f LIMIT 8) AND a = 1 AND b > 'x' ORDER BY f LIMIT 4)");
    const struct {
        const char* nombre;
        const char* despues;
        const char* queda;
    } casos[] = {
        {"ElMismo", " AS P WHERE a = 1 AND b > 'x' ORDER BY P.f", ") AS P"},
        {"OtroOrdenYCaja", " AS P where (B > 'x') and (a = 1) order by P.f", ") AS P"},
        {"Otro", " AS P WHERE a = 1 ORDER BY P.f", ") AS P WHERE a = 1"},
        {"Mas", " AS P WHERE a = 1 AND b > 'x' AND c = 2 ORDER BY P.f", ") AS P WHERE a = 1 AND b > 'x' AND c = 2"},
        {"Calificado", " AS P WHERE P.a = 1 AND P.b > 'x' ORDER BY P.f", ") AS P WHERE P.a = 1 AND P.b > 'x'"},
        {"OtroLiteral", " AS P WHERE a = 1 AND b > 'y' ORDER BY P.f", ") AS P WHERE a = 1 AND b > 'y'"},
        {"SinFiltro", " AS P ORDER BY P.f", ") AS P"},
    };
    for (const auto& c : casos) {
        const auto p = LeerPaginaConSalto(QStringLiteral("SELECT [k] FROM ") + medio + QString::fromUtf8(c.despues));
        ASSERT_TRUE(p.has_value()) << c.nombre;
        const auto queda = SinOrdenRepetido(*p, true);
        ASSERT_TRUE(queda.has_value()) << c.nombre;
        EXPECT_EQ(*queda, QString::fromUtf8(c.queda)) << c.nombre;
        // Not asked: the filter stays.
        EXPECT_EQ(SinOrdenRepetido(*p)->contains(QStringLiteral("WHERE"), Qt::CaseInsensitive),
                  QByteArray(c.despues).toUpper().contains("WHERE"))
            << c.nombre;
    }
}

// A database of the engine's own with tables of every kind.
class PaginadorSqlite : public ::testing::Test {
protected:
    // Where the database lives; in memory, no other connection reaches it.
    virtual QByteArray Archivo() { return ":memory:"; }
    void SetUp() override {
        ASSERT_EQ(sqlite3_open(Archivo().constData(), &db_), SQLITE_OK);
        RegistrarColaciones(db_);
        ajustes_.Vigilar(db_);
        Correr("CREATE TABLE t_ok (f TEXT, g TEXT, k INT NOT NULL UNIQUE);"
               "CREATE INDEX ix_ok ON t_ok (f);"
               "CREATE TABLE t_ipk (k INTEGER PRIMARY KEY, f TEXT, g TEXT);"
               "CREATE INDEX ix_ipk ON t_ipk (g, f);"
               "CREATE TABLE t_nulos (f TEXT, g TEXT, k INT UNIQUE);"
               "CREATE TABLE t_repetidas (f TEXT, g TEXT, k INT NOT NULL);"
               "CREATE TABLE t_sin_id (k INT NOT NULL PRIMARY KEY, f TEXT, g TEXT) WITHOUT ROWID;"
               "CREATE TABLE t_columna_rowid (rowid INT, f TEXT, g TEXT, k INT NOT NULL UNIQUE);"
               "CREATE TABLE t_otro_cotejo (f TEXT, g TEXT, k TEXT NOT NULL);"
               "CREATE UNIQUE INDEX ux_cotejo ON t_otro_cotejo (k COLLATE NOCASE);"
               "CREATE VIEW v_ok AS SELECT * FROM t_ok;"
               "CREATE VIEW v_columnas AS SELECT [f], k, g FROM t_ok WHERE g <> 'g1' OR k % 3 = 0;"
               "CREATE VIEW v_ipk AS SELECT k, f, g FROM t_ipk WHERE k % 4 <> 1;"
               "CREATE VIEW v_renombra AS SELECT f AS g, g AS f, k FROM t_ok;"
               "CREATE VIEW v_distinta AS SELECT DISTINCT f, g, k FROM t_ok;"
               "CREATE VIEW v_union AS SELECT f, g, k FROM t_ok UNION ALL SELECT f, g, k FROM t_ok;"
               "CREATE VIEW v_nulos AS SELECT f, g, k FROM t_nulos;"
               "CREATE VIEW v_de_vista AS SELECT f, g, k FROM v_ok;"
               "CREATE VIEW v_otro_indice AS SELECT k, f, g FROM t_ipk WHERE g > 'g0';");
        // 103 rows, four values of f and three of g: ties everywhere; the key
        // order differs from the row id order.
        for (const char* tabla : {"t_ok", "t_ipk", "t_sin_id", "t_columna_rowid", "t_otro_cotejo"})
            Correr(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 103) "
                                  "INSERT INTO %1 (k, f, g) SELECT (i * 37) % 1009, 'f' || (i % 4), 'g' || (i % 3) FROM n")
                       .arg(QLatin1String(tabla))
                       .toUtf8());
        Correr("INSERT INTO t_nulos SELECT f, g, CASE WHEN k % 5 = 0 THEN NULL ELSE k END FROM t_ok;"
               "INSERT INTO t_repetidas SELECT f, g, k % 40 FROM t_ok;");
        // Sort columns whose collation orders otherwise than their bytes, and
        // equal values written differently: texts of SQL Server's collation
        // (case and trailing blanks do not count, accents do), dates of one
        // moment in two writings, a blank date (1900) and a text after every
        // date; a sort column with nulls.
        Correr("CREATE TABLE t_cotejos (f TEXT COLLATE SQLSRV, h DATETIME COLLATE SQLFECHA, c TEXT COLLATE NOCASE, "
               "g TEXT, k INT NOT NULL UNIQUE);"
               "CREATE INDEX ix_cot_f ON t_cotejos (f); CREATE INDEX ix_cot_h ON t_cotejos (h);"
               "CREATE INDEX ix_cot_c ON t_cotejos (c);"
               "CREATE VIEW v_cotejos AS SELECT k, f, h, c, g FROM t_cotejos WHERE g <> 'g2';"
               "CREATE VIEW v_cot_distinta AS SELECT DISTINCT k, f, g FROM t_cotejos;"
               "CREATE VIEW v_cot_union AS SELECT k, f, g FROM t_cotejos WHERE g = 'g0' UNION ALL "
               "SELECT k, f, g FROM t_cotejos WHERE g <> 'g0';"
               "CREATE VIEW v_cot_agrupada AS SELECT k, f, max(g) AS g FROM t_cotejos GROUP BY k, f;"
               "CREATE VIEW v_ipk_rowid AS SELECT k, f, rowid, g FROM t_ipk;"
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 103) "
               "INSERT INTO t_cotejos (k, f, h, c, g) SELECT (i * 37) % 1009, "
               "CASE i % 7 WHEN 0 THEN 'abc' WHEN 1 THEN 'ABC' WHEN 2 THEN 'abc  ' WHEN 3 THEN 'Ábc' WHEN 4 THEN 'B' "
               "WHEN 5 THEN 'a' ELSE 'abd' END, "
               "CASE i % 5 WHEN 0 THEN '2024-01-02 10:00:00' WHEN 1 THEN '02/01/2024 10:00:00' "
               "WHEN 2 THEN '2024-01-01 23:00:00' WHEN 3 THEN '' ELSE 'sin fecha' END, "
               "CASE i % 4 WHEN 0 THEN 'b' WHEN 1 THEN 'B' WHEN 2 THEN 'a' ELSE 'C' END, 'g' || (i % 3) FROM n;"
               "CREATE TABLE t_orden_nulo (f TEXT, g TEXT, k INT NOT NULL UNIQUE);"
               "CREATE INDEX ix_orden_nulo ON t_orden_nulo (f);"
               "INSERT INTO t_orden_nulo SELECT CASE WHEN k % 9 = 0 THEN NULL ELSE f END, g, k FROM t_ok;");
    }
    void TearDown() override { sqlite3_close(db_); }

    void Correr(const QByteArray& sql) {
        char* error = nullptr;
        ASSERT_EQ(sqlite3_exec(db_, sql.constData(), nullptr, nullptr, &error), SQLITE_OK) << error;
    }
    // The page with the select list `lista_` instead of the grid's, when set.
    QString ConLista(const QString& sql) const {
        if (lista_.isEmpty()) return sql;
        return QString(sql).replace(QStringLiteral("SELECT  [k], [f] FROM"), QStringLiteral("SELECT ") + lista_ +
                                                                                  QStringLiteral(" FROM"));
    }
    QStringList Filas(const QString& sql, const QVector<QVariant>& valores = {}) {
        sqlite3_stmt* st = nullptr;
        const QByteArray t = sql.toUtf8();
        if (sqlite3_prepare_v2(db_, t.constData(), -1, &st, nullptr) != SQLITE_OK)
            return {QStringLiteral("ERROR ") + QString::fromUtf8(sqlite3_errmsg(db_))};
        for (int i = 0; i < valores.size(); ++i) {
            const QVariant& v = valores[i];
            if (v.typeId() == QMetaType::LongLong) {
                sqlite3_bind_int64(st, i + 1, v.toLongLong());
            } else if (v.typeId() == QMetaType::Double) {
                sqlite3_bind_double(st, i + 1, v.toDouble());
            } else {
                const QByteArray b = v.toString().toUtf8();
                sqlite3_bind_text(st, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            }
        }
        QStringList r;
        while (sqlite3_step(st) == SQLITE_ROW)
            r << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + QLatin1Char('|') +
                     QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        sqlite3_finalize(st);
        return r;
    }

    // The page as the engine runs it: the statement Reescribir gives (or the
    // one as written), with its values bound (in `usados`) and its rows
    // turned round when it hands them over last first; what is read for it
    // and the page itself in one read.
    QStringList FilasReescritas(const QString& sql, QVector<QVariant>* usados = nullptr) {
        QVector<QVariant> valores;
        bool alReves = false;
        LecturaUnica lectura(db_);
        const QString pagina = paginador_.Reescribir(db_, sql, &valores, &alReves, &lectura);
        QStringList r = Filas(pagina.isEmpty() ? sql : pagina, valores);
        if (alReves) std::reverse(r.begin(), r.end());
        if (usados) *usados = valores;
        return r;
    }

    // The grid's count of a table or view under a condition noted, then its
    // middle page in pages of `n` visited until it is a seek (at most ten
    // times); the number of rows. The first visit is a slice.
    qint64 VisitarLaMedia(const QString& tabla, qint64 n, const QString& orden, const QString& cond) {
        const qint64 total = Filas(Pagina(tabla, 0, 1000000, orden, cond)).size();
        paginador_.AnotarCuenta(
            db_,
            QStringLiteral("SELECT COUNT(*) AS Total FROM (select * from %1 %2) Conteo")
                .arg(tabla, cond.isEmpty() ? QString() : QStringLiteral("where ") + cond),
            total);
        const QString media = ConLista(Pagina(tabla, (total / n / 2) * n, n, orden, cond));
        for (int vez = 0; vez < 10; ++vez) {
            QVector<QVariant> valores;
            EXPECT_EQ(FilasReescritas(media, &valores), Filas(media)) << qPrintable(media);
            if (vez == 0) {
                EXPECT_TRUE(valores.isEmpty());
            }
            if (!valores.isEmpty()) break;
        }
        return total;
    }
    // Every page from the first to two past the last, as the engine runs it
    // with values of its own, against the statement as written; whether each
    // page between the first and the last is a seek from its first row.
    void CompararPaginas(const QString& tabla, qint64 n, const QString& orden, const QString& cond, qint64 total,
                         bool buscadas) {
        for (qint64 s = 0; s <= total + n; s += n) {
            const QString sql = ConLista(Pagina(tabla, s, n, orden, cond));
            QVector<QVariant> valores;
            const QStringList escritas = Filas(sql);
            ASSERT_FALSE(escritas.value(0).startsWith(QStringLiteral("ERROR"))) << qPrintable(escritas.value(0));
            EXPECT_EQ(FilasReescritas(sql, &valores), escritas) << qPrintable(sql);
            if (s > 0 && s < total) {
                EXPECT_EQ(!valores.isEmpty(), buscadas) << qPrintable(sql);
            }
        }
    }

    sqlite3* db_ = nullptr;
    QString lista_;
    AjustesConexion ajustes_;
    Paginador paginador_{ajustes_};
};

// Once the slices of a condition's pages have skipped half its rows, where
// each of its pages starts is learnt, and every page is a seek from its first
// row.
TEST_F(PaginadorSqlite, CadaPaginaBuscadaDesdeSuPrimeraFilaEsLaDeLaSentenciaEscrita) {
    const struct {
        const char* tabla;
        const char* orden;
        const char* condicion;
        bool buscadas;   // when the condition has more than two pages
    } casos[] = {
        {"t_ok", "f", "g <> 'g1'", true},
        {"t_ok", "f DESC", "g <> 'g1'", true},
        {"t_ok", "k DESC", "g <> 'g1'", true},
        // Without an index on g its equal rows come in row id order, ascending
        // under either direction: a descending sort is not one way.
        {"t_ok", "g", "f <> 'f1'", true},
        {"t_ok", "g DESC", "f <> 'f1'", false},
        // Equal rows in the order of the index (g, f), then the row id.
        {"t_ipk", "g", "f <> 'f1'", true},
        {"t_ipk", "g DESC", "f <> 'f1'", true},
        {"v_columnas", "f", "", true},
        {"v_columnas", "f DESC", "k % 2 = 0", true},
        {"v_ipk", "f", "", true},
        {"t_cotejos", "f", "g <> 'g1'", true},
        {"t_cotejos", "f DESC", "g <> 'g1'", true},
        {"t_cotejos", "h", "g <> 'g1'", true},
        {"t_cotejos", "h DESC", "g <> 'g1'", true},
        {"t_cotejos", "c", "g <> 'g1'", true},
        {"t_cotejos", "c DESC", "k % 3 <> 0", true},
        {"v_cotejos", "h", "", true},
        {"v_cotejos", "f DESC", "k % 2 = 0", true},
        // A column held to one value, then the sort column, in one index:
        // the rows come in the index's order under it.
        {"t_ipk", "f", "g = 'g1'", true},
        {"t_ipk", "f DESC", "'g2' = g AND (f >= 'f1' AND f <= 'f3')", true},
        // A range of the sort column (a span of dates) beside the seek.
        {"t_ok", "f", "(f >= 'f1' AND f <= 'f3') AND g <> 'g0'", true},
        {"t_cotejos", "h DESC", "(h >= '2024-01-01 00:00:00' AND h <= '2024-12-31') AND g <> 'g1'", true},
        // A null in a sort column: a row value comparison places no row.
        {"t_orden_nulo", "f", "g <> 'g1'", false},
        // No rows at all.
        {"t_ok", "f", "g = 'ninguna'", false},
    };
    for (const auto& c : casos) {
        for (const qint64 n : {1, 7, 40}) {
            SCOPED_TRACE(std::string(c.tabla) + " " + c.orden + " " + c.condicion + " n=" + std::to_string(n));
            const QString orden = QString::fromUtf8(c.orden), cond = QString::fromUtf8(c.condicion);
            const qint64 total = VisitarLaMedia(QString::fromUtf8(c.tabla), n, orden, cond);
            // A condition whose rows fit the first page and the last has no page to seek.
            CompararPaginas(QString::fromUtf8(c.tabla), n, orden, cond, total, c.buscadas && total > 2 * n);
        }
    }
}

// A list that reads each row on its own is read with the page at one level,
// without a slice of ids: a conversion under a sort column's own name (sorted
// by it, the rows would come otherwise), names through the derived table's
// alias, of a table or of a view of all its columns. Every page, from the
// first and from the end, as a slice and as a seek, is the statement's; a
// list that reads rows together is read over the slice.
TEST_F(PaginadorSqlite, UnaListaDeCadaFilaSeLeeEnUnNivelConLasFilasDeLaSentencia) {
    const struct {
        const char* lista;
        bool unNivel;
        bool buscadas;   // a list that reads another table runs as written
    } listas[] = {
        {"[k], CASE f WHEN 'f0' THEN 'z' WHEN 'abc' THEN 'zz' ELSE upper(f) END AS f", true, true},
        {"Paginacion.k, Paginacion.[f] || '-' || g AS [f]", true, true},
        {"count(*), sum(k)", false, true},
        {"[k], (SELECT count(*) FROM t_ok AS o WHERE o.f < Paginacion.f) AS antes", false, false},
        {"[k], row_number() OVER (ORDER BY k DESC)", false, true},
    };
    for (const auto& l : listas) {
        lista_ = QString::fromUtf8(l.lista);
        for (const char* tabla : {"t_ok", "t_cotejos", "v_ok"}) {
            for (const char* orden : {"f", "f DESC"}) {
                for (const qint64 n : {7, 40}) {
                    SCOPED_TRACE(std::string(l.lista) + " " + tabla + " " + orden + " n=" + std::to_string(n));
                    const QString t = QString::fromUtf8(tabla), o = QString::fromUtf8(orden);
                    const QString cond = QStringLiteral("g <> 'g1'");
                    const qint64 total = VisitarLaMedia(t, n, o, cond);
                    CompararPaginas(t, n, o, cond, total, l.buscadas && total > 2 * n);
                    const QString primera = paginador_.Reescribir(db_, ConLista(Pagina(t, 0, n, o, cond)));
                    EXPECT_EQ(!primera.isEmpty() && !primera.contains(QStringLiteral("claves_pagina")), l.unNivel)
                        << qPrintable(primera);
                    // What was learnt of these pages is forgotten for the next list.
                    Correr("UPDATE t_ok SET g = g; UPDATE t_cotejos SET g = g");
                }
            }
        }
    }
}

// Impossible dates in the stored form, both date forms, blanks and non-dates
// under the date collation; case, accents, trailing blanks and bytes that are
// not UTF-8 under the text collation. Each page of one row, as a slice and
// then as a seek from where it starts, is the row the statement as written
// gives: an order that did not hold would repeat some rows and lose others.
TEST_F(PaginadorSqlite, TextosRarosDanEnCadaPaginaLaFilaDeLaSentenciaEscrita) {
    Correr("CREATE TABLE t_raros (h DATETIME COLLATE SQLFECHA, f TEXT COLLATE SQLSRV, g TEXT, k INT NOT NULL UNIQUE);"
           "CREATE INDEX ix_raros_h ON t_raros (h); CREATE INDEX ix_raros_f ON t_raros (f);"
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 90), "
           "h(i, v) AS (VALUES (0, '2024-02-30'), (1, '2025-01-01'), (2, '01/01/2026'), (3, '2024-13-45'), "
           "(4, '2024-01-01 25:00:00'), (5, '2024-01-01 10:00:00'), (6, '01/01/2024 10:00'), (7, ''), (8, '   '), "
           "(9, 'sin fecha'), (10, '2023-02-29'), (11, '2024-02-29'), (12, '30/02/2024'), "
           "(13, '2024-01-01 10:00:00.500'), (14, ' 2024-01-01 '), (15, 'Ma\xc3\xb1" "ana'), (16, '2024-0a-01'), "
           "(17, '0000-01-01'), (18, '2024-12-31 23:59:60'), (19, '9999-12-31 23:59:59.999')), "
           "f(i, v) AS (VALUES (0, 'abc'), (1, 'ABC'), (2, 'abc  '), (3, ' abc'), (4, 'Ãvila'), (5, 'avila'), "
           "(6, CAST(X'C3' AS TEXT)), (7, CAST(X'03' AS TEXT)), (8, CAST(X'FF41' AS TEXT)), (9, 'e'), "
           "(10, 'Ã©'), (11, CAST(X'65CC81' AS TEXT)), (12, '')) "
           "INSERT INTO t_raros (k, h, f, g) SELECT (n.i * 37) % 1009, h.v, f.v, 'g' || (n.i % 3) "
           "FROM n JOIN h ON h.i = n.i % 20 JOIN f ON f.i = n.i % 13");
    const struct {
        const char* orden;
        const char* condicion;
        qint64 n;
        bool buscadas;
    } casos[] = {
        // In memory only the pages of a condition are learnt.
        {"h", "", 1, false},   {"h DESC", "", 1, false},   {"h", "g <> 'g1'", 1, true},
        {"h DESC", "g <> 'g1'", 1, true}, {"h", "g <> 'g1'", 7, true}, {"h DESC", "g <> 'g1'", 7, true},
        {"f", "", 1, false},   {"f DESC", "", 1, false},
        // A page that starts on bytes that are not UTF-8 cannot be sought:
        // the pages stay slices.
        {"f", "g <> 'g1'", 1, false}, {"f DESC", "g <> 'g1'", 1, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.orden) + " " + c.condicion + " n=" + std::to_string(c.n));
        const QString orden = QString::fromUtf8(c.orden), cond = QString::fromUtf8(c.condicion);
        const qint64 total = VisitarLaMedia(QStringLiteral("t_raros"), c.n, orden, cond);
        CompararPaginas(QStringLiteral("t_raros"), c.n, orden, cond, total, c.buscadas);
    }
}

// What was learnt of a condition's pages is forgotten with its count when
// the rows change, and learnt again as the slices after the change add up.
TEST_F(PaginadorSqlite, UnCambioDeFilasHaceAprenderOtraVezDondeEmpiezaCadaPagina) {
    const QString tabla = QStringLiteral("t_ok"), orden = QStringLiteral("f"), cond = QStringLiteral("g <> 'g1'");
    const QString media = Pagina(tabla, 35, 7, orden, cond);
    qint64 total = VisitarLaMedia(tabla, 7, orden, cond);
    QVector<QVariant> valores;
    EXPECT_EQ(FilasReescritas(media, &valores), Filas(media));
    EXPECT_FALSE(valores.isEmpty());
    // Rows that move across the pages' starts, and fewer rows: the middle
    // page is a slice again on its first visit.
    Correr("UPDATE t_ok SET f = 'f0' WHERE k % 3 = 0; DELETE FROM t_ok WHERE k % 5 = 1");
    total = VisitarLaMedia(tabla, 7, orden, cond);
    CompararPaginas(tabla, 7, orden, cond, total, true);
    // Every row of the condition gone.
    Correr("UPDATE t_ok SET g = 'g1'");
    CompararPaginas(tabla, 7, orden, cond, 7 * 12, false);
    EXPECT_TRUE(Filas(media).isEmpty());
}

TEST_F(PaginadorSqlite, SoloUnaTablaConClaveUnicaYNoNulaSeLeePorTramos) {
    const struct {
        const char* tabla;
        bool porTramos;
    } casos[] = {{"t_ok", true},           {"t_ipk", true},        {"t_nulos", false},
                 {"t_repetidas", false},   {"t_sin_id", false},    {"t_columna_rowid", false},
                 {"t_otro_cotejo", false}, {"no_existe", false},
                 // A view that only picks columns and rows of such a table is read on it.
                 {"v_ok", true},           {"v_columnas", true},   {"v_ipk", true},
                 {"v_nulos", false},
                 // The engine reads its rows along another index than the sort's.
                 {"v_otro_indice", false}};
    for (const auto& c : casos) {
        const QString sql = Pagina(QString::fromUtf8(c.tabla), 60, 7, QStringLiteral("f"));
        EXPECT_EQ(!paginador_.Reescribir(db_, sql).isEmpty(), c.porTramos) << c.tabla;
    }
    // Any other view is read as a slice of its own rows, in the page's order.
    for (const char* vista : {"v_renombra", "v_distinta", "v_union", "v_de_vista", "v_ipk_rowid"}) {
        const QString tramo = paginador_.Reescribir(db_, Pagina(QString::fromUtf8(vista), 60, 7, QStringLiteral("f")));
        EXPECT_TRUE(tramo.contains(QStringLiteral("(SELECT * FROM \"%1\" ORDER BY \"f\" ASC LIMIT 7 OFFSET 60)")
                                       .arg(QString::fromUtf8(vista))))
            << qPrintable(tramo);
    }
    // A condition the engine reads along another index than the sort's, on a
    // table too: a range or a list of values on its first column hands its
    // rows over in that column's order.
    for (const char* condicion : {"g > 'g0'", "g IN ('g0', 'g1')", "g = 'g0' OR g = 'g1'"})
        EXPECT_TRUE(paginador_
                        .Reescribir(db_, Pagina(QStringLiteral("t_ipk"), 60, 7, QStringLiteral("f"),
                                                QString::fromUtf8(condicion)))
                        .isEmpty())
            << condicion;
}

TEST_F(PaginadorSqlite, CadaTramoTieneLasFilasDeLaSentenciaEscrita) {
    const char* ordenes[] = {"f", "f DESC", "g", "g DESC", "f DESC, g", "k DESC"};
    const char* condiciones[] = {"", "g <> 'g1'"};
    for (const char* tabla : {"t_ok", "t_ipk", "v_columnas", "v_ipk"}) {
        for (const char* orden : ordenes) {
            // A view has no row id to make a sort of several columns
            // deterministic as written: the tables try those.
            if (tabla[0] == 'v' && std::strchr(orden, ',')) continue;
            for (const char* cond : condiciones) {
                for (const qint64 n : {1, 7, 40}) {
                    for (const qint64 s : std::initializer_list<qint64>{0, n, 3 * n, 49 - n, 50, 51, 103 - n, 102, 103, 200}) {
                        const QString sql = Pagina(QString::fromUtf8(tabla), s, n, QString::fromUtf8(orden),
                                                   QString::fromUtf8(cond));
                        // The first page too: the slice spares the statement's own sort.
                        const QString tramo = paginador_.Reescribir(db_, sql);
                        ASSERT_FALSE(tramo.isEmpty()) << qPrintable(sql);
                        // With several sort columns the engine's plan for the statement as
                        // written (it changes with the page size) decides how equal rows
                        // come: that statement is made deterministic with the terms the
                        // slice uses, the sort column's index order then the row id.
                        const QString orden8 = QString::fromUtf8(orden);
                        const QString desempate = QString::fromUtf8(tabla).endsWith(QLatin1String("_ok")) && orden8.startsWith(u'f')
                                                      ? QStringLiteral(", rowid DESC")
                                                      : QStringLiteral(", rowid ASC");
                        const QStringList escritas =
                            Filas(orden8.contains(u',') ? QString(sql).replace(QStringLiteral("ORDER BY ") + orden8 + QStringLiteral(" LIMIT"),
                                                                               QStringLiteral("ORDER BY ") + orden8 + desempate + QStringLiteral(" LIMIT"))
                                                        : sql);
                        EXPECT_EQ(Filas(tramo), escritas) << qPrintable(sql) << "\n" << qPrintable(tramo);
                        // Read from the end and turned round by its reader.
                        EXPECT_EQ(FilasReescritas(sql), escritas) << qPrintable(sql);
                        EXPECT_FALSE(escritas.value(0).startsWith(QStringLiteral("ERROR"))) << qPrintable(escritas.value(0));
                    }
                }
            }
        }
    }
}

// Views whose columns lose their collation when compared with the skipped
// rows inside IN (DISTINCT, a compound, a grouping), under a condition on a
// column of SQL Server's collation (case and trailing blanks do not count),
// and a view that names its row id "k:1" after the key beside it: pages of
// 2 and 5 rows are the statement's rows at each page, each once, the row id
// column named as the engine names it.
TEST_F(PaginadorSqlite, CadaPaginaDeOtraVistaEsLaDeSusFilas) {
    const struct {
        const char* vista;
        const char* columnas;   // the two the page selects
        const char* orden;
        const char* condicion;
    } casos[] = {
        {"v_cot_distinta", "[k], [f]", "k", "f = 'ABC '"},
        {"v_cot_distinta", "[k], [f]", "f DESC", "f <> 'abd '"},
        {"v_cot_union", "[k], [f]", "k DESC", "(f = 'abc' OR f = 'B')"},
        {"v_cot_union", "[k], [f]", "g", "f = 'A  '"},
        {"v_cot_agrupada", "[k], [f]", "k", "f IN ('ABC ', 'b')"},
        {"v_ipk_rowid", "[k:1], [f]", "k", "g <> 'g1'"},
        {"v_ipk_rowid", "[k:1], [f]", "f", ""},
    };
    for (const auto& c : casos) {
        const QString vista = QString::fromUtf8(c.vista), columnas = QString::fromUtf8(c.columnas),
                      orden = QString::fromUtf8(c.orden), cond = QString::fromUtf8(c.condicion);
        SCOPED_TRACE(std::string(c.vista) + " " + c.orden + " " + c.condicion);
        const QStringList todas = Filas(QStringLiteral("SELECT %1 FROM %2 %3 ORDER BY %4")
                                            .arg(columnas, vista, cond.isEmpty() ? QString() : QStringLiteral("WHERE ") + cond,
                                                 orden));
        ASSERT_GT(todas.size(), 5) << qPrintable(todas.value(0));
        ASSERT_FALSE(todas.first().startsWith(QStringLiteral("ERROR"))) << qPrintable(todas.first());
        for (const qint64 n : {2, 5}) {
            QStringList vistas;
            for (qint64 s = 0; s < todas.size() + n; s += n) {
                const QString sql =
                    Pagina(vista, s, n, orden, cond).replace(QStringLiteral("[k], [f]"), columnas);
                const QStringList pagina = FilasReescritas(sql);
                EXPECT_EQ(pagina.join(u' ').toStdString(), todas.mid(s, n).join(u' ').toStdString()) << qPrintable(sql);
                vistas << pagina;
            }
            EXPECT_EQ(vistas, todas);
        }
    }
}

// The rows counted for a deep page are counted again after a change.
TEST_F(PaginadorSqlite, UnCambioDeFilasSeVeEnElTramoSiguiente) {
    const QString sql = Pagina(QStringLiteral("t_ok"), 98, 7, QStringLiteral("f"));
    EXPECT_EQ(Filas(paginador_.Reescribir(db_, sql)), Filas(sql));
    Correr("DELETE FROM t_ok WHERE k % 2 = 0");
    EXPECT_EQ(Filas(paginador_.Reescribir(db_, sql)), Filas(sql));
    Correr("INSERT INTO t_ok (k, f, g) SELECT k + 2000, f, g FROM t_ok");
    const QStringList escritas = Filas(sql);
    EXPECT_EQ(escritas.size(), 7);
    EXPECT_EQ(Filas(paginador_.Reescribir(db_, sql)), escritas);
}

}  // namespace

namespace {

// Which lists are read with the page at one level, and as what.
TEST(ListaDeUnNivel, SoloUnaListaQueLeeCadaFilaSola) {
    const QString medio = QStringLiteral("(SELECT * FROM t WHERE k NOT IN (SELECT k FROM t ORDER BY f LIMIT 8) "
                                         "ORDER BY f LIMIT 4)");
    const struct {
        const char* nombre;
        const char* antes;
        const char* despues;
        const char* lista;   // nullptr: over the slice
    } casos[] = {
        {"ComoLaGrilla", "SELECT   sqlsrv_convert('nvarchar',[f],103) AS [f], [k]  FROM ", " AS Paginacion",
         "sqlsrv_convert('nvarchar',[f],103) AS [f], [k]  "},
        {"PorElAlias", "SELECT P.k, p . [f], upper(P.g) FROM ", " P", "\"t\".k, \"t\" . [f], upper(\"t\".g) "},
        {"Todo", "SELECT * FROM ", " AS P", "* "},
        {"OtroNombre", "SELECT t.k FROM ", " AS P", nullptr},
        {"RowId", "SELECT rowid, k FROM ", " AS P", nullptr},
        {"RowIdPorElAlias", "SELECT P._rowid_ FROM ", " AS P", nullptr},
        {"Agrupada", "SELECT count(*) FROM ", " AS P", nullptr},
        {"MaximoSinCaja", "SELECT MAX(k) FROM ", " AS P", nullptr},
        {"Ventana", "SELECT lag(k) OVER (ORDER BY f) FROM ", " AS P", nullptr},
        {"Distinct", "SELECT DISTINCT f FROM ", " AS P", nullptr},
        {"Subconsulta", "SELECT (SELECT 1) FROM ", " AS P", nullptr},
        {"Parametro", "SELECT k, ? FROM ", " AS P", nullptr},
        {"ConFiltro", "SELECT k FROM ", " AS P WHERE k > 1", nullptr},
        {"ConOrden", "SELECT k FROM ", " AS P ORDER BY P.f", nullptr},
        {"Con", "WITH w AS (SELECT 1) SELECT k FROM ", " AS P", nullptr},
    };
    for (const auto& c : casos) {
        const auto p = LeerPaginaConSalto(QString::fromUtf8(c.antes) + medio + QString::fromUtf8(c.despues));
        ASSERT_TRUE(p.has_value()) << c.nombre;
        const auto lista = ListaDeUnNivel(*p);
        EXPECT_EQ(lista.has_value(), c.lista != nullptr) << c.nombre << " " << qPrintable(lista.value_or(QString()));
        if (lista && c.lista) {
            EXPECT_EQ(*lista, QString::fromUtf8(c.lista)) << c.nombre;
        }
    }
    // A view's columns are not the table's every column.
    auto p = LeerPaginaConSalto(QStringLiteral("SELECT * FROM ") + medio + QStringLiteral(" AS P"));
    ASSERT_TRUE(p.has_value());
    p->columnas = QStringLiteral("k, f");
    EXPECT_FALSE(ListaDeUnNivel(*p).has_value());
}

// Every function the grid's connection knows that reads several rows (the
// engine's and the layer's own) keeps its list over the slice.
TEST(ListaDeUnNivel, NingunaFuncionDeVariasFilasQueLaConexionConoce) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    const QByteArray usuario("ana");
    RegistrarColaciones(db);
    RegistrarFunciones(db, &usuario, false);
    RegistrarCuentaConInicios(db);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT DISTINCT name FROM pragma_function_list WHERE type IN ('a', 'w')", -1,
                                 &st, nullptr),
              SQLITE_OK);
    QStringList nombres;
    while (sqlite3_step(st) == SQLITE_ROW)
        nombres.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
    sqlite3_finalize(st);
    sqlite3_close(db);
    ASSERT_TRUE(nombres.contains(QStringLiteral("count")) && nombres.contains(QStringLiteral("vq_inicios_de_pagina")))
        << qPrintable(nombres.join(u','));
    for (const QString& nombre : nombres) {
        const auto p = LeerPaginaConSalto(QStringLiteral("SELECT k, ") + nombre.toUpper() +
                                          QStringLiteral(" (f) AS x FROM (SELECT * FROM t WHERE k NOT IN (SELECT k FROM t "
                                                         "ORDER BY f LIMIT 8) ORDER BY f LIMIT 4) AS P"));
        ASSERT_TRUE(p.has_value()) << qPrintable(nombre);
        EXPECT_FALSE(ListaDeUnNivel(*p).has_value()) << qPrintable(nombre);
    }
}

TEST(LecturaDeVista, SoloColumnasYFilasDeUnaTabla) {
    const struct {
        const char* sql;
        const char* tabla;       // nullptr: not a simple view
        const char* columnas;
        const char* condicion;
    } casos[] = {
        {"CREATE VIEW [VTP_a_b] AS \r\nSELECT fechaHora , [Usuario] , menu  from ss_auditoria \r\n where  Accion = 'Alta' OR "
         "Accion = 'Baja'",
         "ss_auditoria", "fechaHora , [Usuario] , menu", "Accion = 'Alta' OR Accion = 'Baja'"},
        {"CREATE VIEW v AS SELECT * FROM [t x]", "t x", "*", ""},
        {"CREATE TEMP VIEW IF NOT EXISTS v AS SELECT a FROM t WHERE b IN (SELECT b FROM u GROUP BY b)", "t", "a",
         "b IN (SELECT b FROM u GROUP BY b)"},
        {"CREATE VIEW v AS SELECT a FROM t WHERE c = ' GROUP BY a' -- ORDER BY a", "t", "a", "c = ' GROUP BY a'"},
        {"CREATE VIEW v (x) AS SELECT a FROM t", nullptr, nullptr, nullptr},
        {"CREATE VIEW v AS SELECT a AS x FROM t", nullptr, nullptr, nullptr},
        {"CREATE VIEW v AS SELECT a x FROM t", nullptr, nullptr, nullptr},
        {"CREATE VIEW v AS SELECT a, A FROM t", nullptr, nullptr, nullptr},
        {"CREATE VIEW v AS SELECT t.a FROM t", nullptr, nullptr, nullptr},
        {"CREATE VIEW v AS SELECT a + 1 FROM t", nullptr, nullptr, nullptr},
        {"CREATE VIEW v AS SELECT count(*) FROM t", nullptr, nullptr, nullptr},
        {"CREATE VIEW v AS SELECT DISTINCT a FROM t", nullptr, nullptr, nullptr},
        {"CREATE VIEW v AS SELECT * FROM t a", nullptr, nullptr, nullptr},
        {"CREATE VIEW v AS SELECT * FROM t, u", nullptr, nullptr, nullptr},
        {"CREATE VIEW v AS SELECT * FROM t JOIN u ON t.a = u.a", nullptr, nullptr, nullptr},
        {"CREATE VIEW v AS SELECT * FROM main.t", nullptr, nullptr, nullptr},
        {"CREATE VIEW v AS SELECT * FROM (SELECT * FROM t)", nullptr, nullptr, nullptr},
        {"CREATE VIEW v AS SELECT * FROM t WHERE a = 1 GROUP BY a", nullptr, nullptr, nullptr},
        {"CREATE VIEW v AS SELECT * FROM t WHERE a = 1 ORDER BY a LIMIT 3", nullptr, nullptr, nullptr},
        {"CREATE VIEW v AS SELECT * FROM t UNION SELECT * FROM u", nullptr, nullptr, nullptr},
        {"CREATE VIEW v AS WITH c AS (SELECT * FROM t) SELECT * FROM c", nullptr, nullptr, nullptr},
        {"CREATE VIEW v AS SELECT a FROM t WHERE window = 1", "t", "a", "window = 1"},
        {"CREATE VIEW v AS SELECT a FROM t WHERE a = 1 HAVING count(*) > 0", nullptr, nullptr, nullptr},
        {"CREATE VIEW v AS SELECT a FROM t WHERE a = 1; SELECT 1", nullptr, nullptr, nullptr},
        {"CREATE TABLE v (a INT)", nullptr, nullptr, nullptr},
    };
    for (const auto& c : casos) {
        const auto v = LeerVistaSimple(QString::fromUtf8(c.sql));
        ASSERT_EQ(v.has_value(), c.tabla != nullptr) << c.sql;
        if (!v) continue;
        EXPECT_EQ(v->tabla, QString::fromUtf8(c.tabla)) << c.sql;
        EXPECT_EQ(v->columnas, QString::fromUtf8(c.columnas)) << c.sql;
        EXPECT_EQ(v->condicion.simplified(), QString::fromUtf8(c.condicion)) << c.sql;
    }
}

TEST(ColumnasFijas, SoloUnaColumnaIgualAUnLiteralEnLosTerminosUnidosPorAnd) {
    const struct {
        const char* condicion;
        QStringList fijas;
    } casos[] = {
        {"Usuario =  'ANA' AND (fechaHora >= '01/12/2026 00:00:00' and fechaHora <= '31/12/2026 23:59:59')",
         {QStringLiteral("usuario")}},
        {"(5 = [Nivel]) AND (\"Tipo\" = 'x' AND g <> 'a')", {QStringLiteral("nivel"), QStringLiteral("tipo")}},
        {"a = 'x' OR b = 'y'", {}},
        {"a = b AND c IN ('x') AND d = -1 AND t.e = 'x' AND f = 'x' COLLATE NOCASE AND 'x' = 'x'", {}},
        {"g BETWEEN 'a' AND 'b' AND h = '-- no es comentario'", {QStringLiteral("h")}},
    };
    for (const auto& c : casos) EXPECT_EQ(ColumnasFijas(QString::fromUtf8(c.condicion)), c.fijas) << c.condicion;
}

TEST(LecturaDeCuenta, SoloLaCuentaDeUnaTablaBajoUnaCondicion) {
    const struct {
        const char* sql;
        const char* tabla;   // nullptr: not a count of that kind
    } casos[] = {
        {"SELECT COUNT(*) AS Total FROM (select * from ss_auditoria  where a = 1 AND b LIKE '%x%') Conteo", "ss_auditoria"},
        {"SELECT COUNT(*) AS Total FROM (select * from ss_auditoria ) Conteo", "ss_auditoria"},
        {"SELECT COUNT(*) AS Total FROM (select a from t) Conteo", nullptr},
        {"SELECT COUNT(*) AS Total FROM (select * from t where a = 1 group by a) Conteo", nullptr},
        {"SELECT COUNT(*) AS Total FROM (select * from t where a = 1 LIMIT 5) Conteo", nullptr},
        // Another statement's rows taken away: not the table's rows under a condition.
        {"SELECT COUNT(*) AS Total FROM (select * from t where a = 1 EXCEPT select * from t where b = 2) Conteo", nullptr},
        {"SELECT COUNT(*) AS Total FROM (select * from t, u) Conteo", nullptr},
        {"SELECT COUNT(*) AS Total FROM (select * from t) Conteo WHERE 1 = 0", nullptr},
        {"SELECT COUNT(a) AS Total FROM (select * from t) Conteo", nullptr},
        // Read by the one statement reader: a column named like a clause
        // is a column, a clause deeper down is its sub-query's.
        {"SELECT COUNT(*) AS Total FROM (select * from t where window = 1 and offset > 2) Conteo", "t"},
        {"SELECT COUNT(*) AS Total FROM (select * from t where a in (select a from u group by a limit 3)) Conteo", "t"},
        {"SELECT COUNT(*) AS Total FROM (select * from t where a = 1 having count(*) > 1) Conteo", nullptr},
        {"SELECT COUNT(*) AS Total FROM (select * from t where a = 1 window w as (order by a)) Conteo", nullptr},
        {"SELECT COUNT(*) AS Total FROM (select * from t where a = 1 order by a) Conteo", nullptr},
    };
    for (const auto& c : casos) {
        const auto cuenta = LeerCuenta(QString::fromUtf8(c.sql));
        ASSERT_EQ(cuenta.has_value(), c.tabla != nullptr) << c.sql;
        if (cuenta) {
            EXPECT_EQ(cuenta->first, QString::fromUtf8(c.tabla));
        }
    }
    // The same condition written in another order and spacing is one condition.
    EXPECT_EQ(LeerCuenta(QStringLiteral("SELECT COUNT(*) AS Total FROM (select * from t where a = 1 AND b like 'X') C"))->second,
              FormaCondicion(QStringLiteral("b LIKE 'X'  and a=1")));
    EXPECT_NE(FormaCondicion(QStringLiteral("b LIKE 'x' and a = 1")), FormaCondicion(QStringLiteral("b LIKE 'X' and a = 1")));
    // A condition and the same in parentheses, or joined in parentheses, are one condition.
    EXPECT_EQ(FormaCondicion(QStringLiteral("(a = 1 or b = 2)")), FormaCondicion(QStringLiteral("a = 1 or b = 2")));
    EXPECT_EQ(FormaCondicion(QStringLiteral("(a = 1 or b = 2) and ((c = 3) AND d = 4)")),
              FormaCondicion(QStringLiteral("d = 4 and c = 3 and (a = 1 or b = 2)")));
    EXPECT_NE(FormaCondicion(QStringLiteral("(a = 1) or (b = 2) and c = 3")),
              FormaCondicion(QStringLiteral("(a = 1 or b = 2) and c = 3")));
}

// The grid's own count of the rows places a deep page: a count noted under
// the same condition is the one the slice uses, until the rows change.
TEST_F(PaginadorSqlite, LaCuentaDeLaGrillaSituaLasPaginasHastaQueCambianLasFilas) {
    const QString pagina = Pagina(QStringLiteral("t_ok"), 63, 7, QStringLiteral("f"), QStringLiteral("g <> 'g1'"));
    const QStringList escritas = Filas(pagina);
    ASSERT_EQ(escritas.size(), 5);   // 68 rows of g0 and g2
    // A count that is not the table's: the slice follows it.
    paginador_.AnotarCuenta(db_, QStringLiteral("SELECT COUNT(*) AS Total FROM (select * from t_ok where g<>'g1') Conteo"), 80);
    EXPECT_NE(Filas(paginador_.Reescribir(db_, pagina)), escritas);
    // Any change of the rows sends it back to counting.
    Correr("UPDATE t_ok SET g = g WHERE k = 37");
    EXPECT_EQ(Filas(paginador_.Reescribir(db_, pagina)), escritas);
    // The page joins the grid's condition in parentheses; its count has it as written.
    const QString entre = Pagina(QStringLiteral("t_ok"), 63, 7, QStringLiteral("f"), QStringLiteral("(g <> 'g1')"));
    paginador_.AnotarCuenta(db_, QStringLiteral("SELECT COUNT(*) AS Total FROM (select * from t_ok where g<>'g1') Conteo"), 80);
    EXPECT_NE(Filas(paginador_.Reescribir(db_, entre)), escritas);
}

// The same database in a file: where each page starts is learnt on a
// connection of its own on another thread, as soon as the grid's count tells
// there are pages to jump to.
class PaginadorEnArchivo : public PaginadorSqlite {
protected:
    QByteArray Archivo() override { return QFile::encodeName(carpeta_.filePath(QStringLiteral("paginas.sqlite"))); }
    // As the engine opens every database: a reader never holds up a writer.
    void SetUp() override {
        PaginadorSqlite::SetUp();
        Correr("PRAGMA journal_mode=WAL");
    }

    // The grid's count noted and the first page read, as the grid loads.
    qint64 Cargar(const QString& tabla, qint64 n, const QString& orden, const QString& cond) {
        const qint64 total = Filas(Pagina(tabla, 0, 1000000, orden, cond)).size();
        paginador_.AnotarCuenta(
            db_,
            QStringLiteral("SELECT COUNT(*) AS Total FROM (select * from %1 %2) Conteo")
                .arg(tabla, cond.isEmpty() ? QString() : QStringLiteral("where ") + cond),
            total);
        const QString primera = Pagina(tabla, 0, n, orden, cond);
        EXPECT_EQ(FilasReescritas(primera), Filas(primera));
        return total;
    }
    // Whether the middle page is a seek; it holds the rows as written either way.
    bool MediaBuscada(const QString& tabla, qint64 n, const QString& orden, const QString& cond, qint64 total) {
        const QString media = Pagina(tabla, (total / n / 2) * n, n, orden, cond);
        QVector<QVariant> valores;
        EXPECT_EQ(FilasReescritas(media, &valores), Filas(media));
        return !valores.isEmpty();
    }

    QTemporaryDir carpeta_;
};

TEST_F(PaginadorEnArchivo, AparteSeAprendeDondeEmpiezaCadaPagina) {
    const struct {
        const char* tabla;
        const char* orden;
        const char* condicion;
    } casos[] = {
        {"t_ok", "f", ""},
        {"t_ok", "k DESC", ""},
        {"t_ok", "f DESC", "g <> 'g1'"},
        {"t_ipk", "g", "f <> 'f1'"},
        {"v_columnas", "f", ""},
        {"t_cotejos", "h", "g <> 'g1'"},
        {"v_cotejos", "f DESC", "k % 2 = 0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tabla) + " " + c.orden + " " + c.condicion);
        const QString tabla = QString::fromUtf8(c.tabla), orden = QString::fromUtf8(c.orden),
                      cond = QString::fromUtf8(c.condicion);
        const qint64 total = Cargar(tabla, 7, orden, cond);
        paginador_.EsperarAparte();
        CompararPaginas(tabla, 7, orden, cond, total, true);
    }
}

// A pass stopped by another order's pass starts again when its order is
// shown again.
TEST_F(PaginadorEnArchivo, UnaPasadaDetenidaVuelveAEmpezar) {
    const QString tabla = QStringLiteral("t_ok"), cond = QStringLiteral("g <> 'g1'");
    const qint64 total = Cargar(tabla, 7, QStringLiteral("f"), cond);
    Cargar(tabla, 7, QStringLiteral("f DESC"), cond);
    paginador_.EsperarAparte();
    EXPECT_TRUE(MediaBuscada(tabla, 7, QStringLiteral("f DESC"), cond, total));
    Cargar(tabla, 7, QStringLiteral("f"), cond);
    paginador_.EsperarAparte();
    EXPECT_TRUE(MediaBuscada(tabla, 7, QStringLiteral("f"), cond, total));
}

// What a pass learnt is taken only when the rows are as they were when it
// started; inside a transaction of this connection nothing is learnt aparte.
TEST_F(PaginadorEnArchivo, LoAprendidoAparteSoloSirveSinCambiosDeFilas) {
    const QString tabla = QStringLiteral("t_ok"), orden = QStringLiteral("f"), cond = QStringLiteral("g <> 'g1'");
    // A change by this connection while the pass runs (or after it ended).
    qint64 total = Cargar(tabla, 7, orden, cond);
    Correr("UPDATE t_ok SET f = 'f0' WHERE k % 3 = 0");
    paginador_.EsperarAparte();
    EXPECT_FALSE(MediaBuscada(tabla, 7, orden, cond, total));
    // That visit counted again and started another pass.
    paginador_.EsperarAparte();
    EXPECT_TRUE(MediaBuscada(tabla, 7, orden, cond, total));

    // A change by another connection after the pass ended.
    Cargar(tabla, 7, QStringLiteral("f DESC"), cond);
    paginador_.EsperarAparte();
    sqlite3* otra = nullptr;
    ASSERT_EQ(sqlite3_open(Archivo().constData(), &otra), SQLITE_OK);
    RegistrarColaciones(otra);
    EXPECT_EQ(sqlite3_exec(otra, "DELETE FROM t_ok WHERE k % 5 = 1", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(otra);
    total = Filas(Pagina(tabla, 0, 1000000, QStringLiteral("f DESC"), cond)).size();
    EXPECT_FALSE(MediaBuscada(tabla, 7, QStringLiteral("f DESC"), cond, total));

    // Rows changed and not committed are seen by this connection only.
    Correr("BEGIN; UPDATE t_ok SET g = 'g0' WHERE k % 4 = 0;");
    total = Cargar(tabla, 7, QStringLiteral("k"), cond);
    paginador_.EsperarAparte();
    EXPECT_FALSE(MediaBuscada(tabla, 7, QStringLiteral("k"), cond, total));
    Correr("ROLLBACK");

    // Where a reader holds up writers, nothing is read aparte.
    Correr("PRAGMA journal_mode=DELETE");
    total = Cargar(tabla, 7, QStringLiteral("k DESC"), cond);
    paginador_.EsperarAparte();
    EXPECT_FALSE(MediaBuscada(tabla, 7, QStringLiteral("k DESC"), cond, total));
}

// What a pass learnt of a table that keeps its mark, once another
// connection rewrote one of its rows since: not used, and a new pass learns
// the pages again, after which they are seeks.
TEST_F(PaginadorEnArchivo, UnaPasadaDesechadaDaLugarAOtra) {
    QString error;
    ASSERT_TRUE(InstalarSeguimiento(db_, QStringLiteral("t_ok"), &error)) << error.toStdString();
    const QString tabla = QStringLiteral("t_ok"), orden = QStringLiteral("f"), cond = QStringLiteral("g <> 'g1'");
    const qint64 total = Cargar(tabla, 7, orden, cond);
    paginador_.EsperarAparte();
    sqlite3* otra = nullptr;
    ASSERT_EQ(sqlite3_open(Archivo().constData(), &otra), SQLITE_OK);
    RegistrarColaciones(otra);
    EXPECT_EQ(sqlite3_exec(otra, "UPDATE t_ok SET g = g WHERE k = 37", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(otra);
    EXPECT_FALSE(MediaBuscada(tabla, 7, orden, cond, total));
    paginador_.EsperarAparte();
    EXPECT_TRUE(MediaBuscada(tabla, 7, orden, cond, total));
}

// Where pages start is not learnt by a sort of long texts, aside or on the
// way (the engine's merge of such a sort holds every sorted text at once):
// every page is its slice, with the rows as written. Of short texts it is.
TEST_F(PaginadorEnArchivo, UnOrdenDeTextosLargosNoSeAprende) {
    Correr("CREATE TABLE t_largos (f TEXT COLLATE SQLSRV, g TEXT, k INT NOT NULL UNIQUE);"
           "CREATE TABLE t_cortos (f TEXT COLLATE SQLSRV, g TEXT, k INT NOT NULL UNIQUE);"
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60) "
           "INSERT INTO t_largos SELECT printf('%05d ', (i * 37) % 101) || printf('%.*c', 8000, 'x'), 'g' || (i % 3), i "
           "FROM n;"
           "INSERT INTO t_cortos SELECT substr(f, 1, 8), g, k FROM t_largos;");
    for (const char* condicion : {"", "g <> 'g1'"})
        for (const char* tabla : {"t_largos", "t_cortos"}) {
            SCOPED_TRACE(std::string(tabla) + " " + condicion);
            const QString t = QString::fromLatin1(tabla), cond = QString::fromLatin1(condicion);
            const qint64 total = Cargar(t, 5, QStringLiteral("f"), cond);
            paginador_.EsperarAparte();
            CompararPaginas(t, 5, QStringLiteral("f"), cond, total, t == QLatin1String("t_cortos"));
            // Visited again, after the slices skipped more than half the rows.
            CompararPaginas(t, 5, QStringLiteral("f"), cond, total, t == QLatin1String("t_cortos"));
        }
}

// A pass starts when its time comes on the layer's clock, not before; one
// stopped before then never starts.
TEST_F(PaginadorEnArchivo, LaPasadaEmpiezaASuHora) {
    ui::AplicacionConReloj reloj;
    prueba::ConRelojCapa capa(reloj.app);
    const QString archivo = QFile::decodeName(Archivo());
    const QString sql = QStringLiteral("SELECT f, rowid FROM t_ok ORDER BY f, rowid");
    IniciosAparte aparte;
    aparte.Empezar(archivo, QByteArray(), sql, 7, 2, 400);
    reloj.app.Avanzar(399);
    EXPECT_TRUE(aparte.Esperando());
    EXPECT_FALSE(aparte.Terminada());
    reloj.app.Avanzar(1);
    EXPECT_FALSE(aparte.Esperando());
    aparte.Esperar();
    ASSERT_TRUE(aparte.Terminada());
    const auto leidos = aparte.Tomar();
    ASSERT_TRUE(leidos && leidos->clase == IniciosLeidos::Clase::Aprendidos);
    EXPECT_EQ(leidos->inicios.size(), (103 + 6) / 7);
    EXPECT_FALSE(aparte.Terminada());

    aparte.Empezar(archivo, QByteArray(), sql, 7, 2, 400);
    aparte.Detener();
    reloj.app.Avanzar(400);
    EXPECT_FALSE(aparte.Esperando());
    EXPECT_FALSE(aparte.Terminada());
}

}  // namespace
