// The host's condition and the search are each joined whole: with an OR, a
// NOT, a literal holding "(" or "--" or a closing line comment in either,
// the pages of 2 rows hold every row of the host's statement once, in its
// order, and the engine reads each page as a slice with the rows of the page
// statement as written.
#include "grilla_prueba.h"
#include "db/db_dll.h"
#include "grid/modelo_grilla.h"
#include "grid/vq_db_grid.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/adaptador.h"
#include "platform/ado/sqlite/pagina.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace {

class CondicionesEnPaginas : public prueba::DemoEnGDB {
protected:
    void SetUp() override {
        DemoEnGDB::SetUp();
        if (HasFatalFailure()) return;
        db::gDB().EjecutaConsultaSQL(QStringLiteral(
            "CREATE TABLE cond_paginas (menu INT NOT NULL UNIQUE, a INT, b INT, t VARCHAR(20) COLLATE SQLSRV)"));
        db::gDB().EjecutaConsultaSQL(QStringLiteral(
            "INSERT INTO cond_paginas VALUES (1, 1, 0, 'x'), (2, 0, 1, '('), (3, 0, 0, 'a--b'), (4, 1, 1, 'y'), "
            "(5, 2, 0, 'x'), (6, 0, 1, 'z'), (7, 1, 0, '(--'), (8, 0, 0, 'w'), (9, 0, 1, 'x'), (10, 1, 0, 'v'), "
            "(11, 0, 2, ')'), (12, 2, 1, 'u')"));
        ASSERT_EQ(db::gDB().gCnn->errors().Count(), 0) << qPrintable(db::gDB().gCnn->errors().Item(0).Description);
    }
    void TearDown() override {
        if (db::gDB().gCnn) db::gDB().gCnn->SetPaginasComoEscritas(false);
        DemoEnGDB::TearDown();
    }
    // The first column of every row, as the engine gives it; the statement
    // as written when `comoEscrita`.
    QStringList Columna(const QString& sql, bool comoEscrita = false) {
        db::gDB().gCnn->SetPaginasComoEscritas(comoEscrita);
        ado::Recordset rs;
        QStringList r;
        if (!rs.Open(sql, *db::gDB().gCnn)) r << QStringLiteral("ERROR ") + db::gDB().gCnn->errors().Item(0).Description;
        for (; rs.State() == ado::adStateOpen && !rs.Eof(); rs.MoveNext()) r << rs.Valor(0).toString();
        db::gDB().gCnn->SetPaginasComoEscritas(false);
        return r;
    }
};

TEST_F(CondicionesEnPaginas, CadaFilaUnaVezYEnOrdenConCadaCondicionEntera) {
    const struct {
        const char* nombre;
        const char* condicion;   // the host's, up to its ORDER BY
        const char* orden;
        const char* busqueda;    // a search over all pages ("" for none)
        const char* filas;       // the same rows, asked directly
    } casos[] = {
        {"O", "where a = 1 or b = 1", " order by menu", "", "a = 1 or b = 1"},
        {"OAlReves", "where a = 1 or b = 1", " order by menu desc", "", "a = 1 or b = 1"},
        {"YConO", "where a = 1 and t <> 'y' or b = 1", " order by menu", "t <> 'x' or a = 2",
         "((a = 1 and t <> 'y') or b = 1) and (t <> 'x' or a = 2)"},
        {"No", "where not a = 1 or b = 2", " order by menu", "not t = 'x' or b = 1",
         "(a <> 1 or b = 2) and (t <> 'x' or b = 1)"},
        {"ComentarioAlFinal", "where a = 1 or b = 1 -- ni a ni b\n", " order by menu", "menu > 2 or t = 'x' -- busca",
         "(a = 1 or b = 1) and (menu > 2 or t = 'x')"},
        {"LiteralesConParentesisYGuiones", "where t = '(' or t like '%--%' or t = ')'", " order by menu",
         "a = 0 or t like '%(%'", "(t in ('(', 'a--b', '(--', ')')) and (a = 0 or t like '%(%')"},
    };
    // One grid for every case: the last grid to go closes the shared connection.
    grid::VqDbGrid g;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QStringList esperadas =
            Columna(QStringLiteral("SELECT menu FROM cond_paginas WHERE ") + QString::fromUtf8(c.filas) +
                    QString::fromUtf8(c.orden));
        ASSERT_GT(esperadas.size(), 2) << qPrintable(esperadas.value(0));
        ASSERT_LT(esperadas.size(), 12);

        prueba::PrepararGrilla(g, 2, QStringLiteral("select * from cond_paginas ") + QString::fromUtf8(c.condicion) +
                                         QString::fromUtf8(c.orden));
        g.LoadVqDBGrid();
        if (*c.busqueda) g.FiltrarTodasLasPaginas(QString::fromUtf8(c.busqueda));
        EXPECT_EQ(g.TotalRegistros(), esperadas.size());
        ASSERT_EQ(g.UltimaPagina(), (esperadas.size() + 1) / 2);

        const int colMenu = g.IndexColGrid(QStringLiteral("menu"));
        QStringList vistas;
        for (qint32 pagina = 1; pagina <= g.UltimaPagina(); ++pagina) {
            g.cboPagSelect->setCurrentIndex(pagina - 1);
            ASSERT_EQ(g.PaginaActual(), pagina);
            const grid::ModeloGrilla& m = g.Grilla();
            QStringList enPagina;
            for (int r = 1; r < m.Rows(); ++r) enPagina << m.TextMatrix(r, colMenu);
            EXPECT_EQ(enPagina, esperadas.mid((pagina - 1) * 2, 2)) << "página " << pagina;
            vistas << enPagina;

            // The page statement as written gives those rows, and the engine
            // reads it as a slice of the sort's order.
            const QString sentencia = g.UltimaSentencia();
            EXPECT_EQ(Columna(sentencia, true), enPagina) << qPrintable(sentencia);
            const ado::sqlite::Adaptacion adaptada = ado::sqlite::AdaptarSqlServer(sentencia);
            ASSERT_EQ(adaptada.sentencias.size(), 1) << qPrintable(adaptada.error);
            EXPECT_TRUE(ado::sqlite::LeerPaginaConSalto(adaptada.sentencias.first().sql).has_value())
                << qPrintable(adaptada.sentencias.first().sql);
        }
        EXPECT_EQ(vistas, esperadas);
        EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty()) << qPrintable(entorno().Dialogos().preguntas.value(0).texto);
    }
}

// A search whose parentheses do not balance is refused, never joined: the
// grid says why once, reads nothing, and keeps the rows, the page and the
// count it showed.
TEST_F(CondicionesEnPaginas, UnaBusquedaSinParejaSeRechazaSinMostrarOtrasFilas) {
    grid::VqDbGrid g;
    prueba::PrepararGrilla(g, 2, QStringLiteral("select * from cond_paginas where a = 1 order by menu"));
    g.LoadVqDBGrid();
    const int colMenu = g.IndexColGrid(QStringLiteral("menu"));
    g.CargarPagina(2);
    ASSERT_EQ(prueba::ColumnaMostrada(g, QStringLiteral("menu")), QStringList({"7", "10"}));
    ASSERT_TRUE(entorno().Dialogos().preguntas.isEmpty());

    g.FiltrarTodasLasPaginas(QStringLiteral("b = 5) or (1 = 1"));
    ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
    for (const auto& p : entorno().Dialogos().preguntas)
        EXPECT_TRUE(p.texto.contains(QString::fromUtf8(
            "La condición de la consulta no se puede aplicar: los paréntesis no están equilibrados.")))
            << qPrintable(p.texto);
    EXPECT_EQ(g.TotalRegistros(), 4);
    EXPECT_EQ(g.PaginaActual(), 2);
    EXPECT_EQ(g.UltimaPagina(), 2);
    EXPECT_TRUE(g.FiltroBusqueda().isEmpty());
    EXPECT_EQ(prueba::ColumnaMostrada(g, QStringLiteral("menu")), QStringList({"7", "10"}));
    EXPECT_EQ(g.Grilla().TextMatrix(1, colMenu), QStringLiteral("7"));
    EXPECT_EQ(entorno().App().terminaciones, 0);
}

// A compound host (a UNION whose first branch has an OR in its WHERE) is
// counted, paged and searched as one table: the pages hold every row of the
// compound that the search lets through, once, in its order, as the engine
// gives the compound's rows and they are filtered here.
TEST_F(CondicionesEnPaginas, UnaCompuestaSePaginaYSeBuscaEntera) {
    const QString compuesta = QStringLiteral("select * from cond_paginas where a = 1 or b = 2 union "
                                             "select * from cond_paginas where menu > 9 order by menu");
    QStringList todas, buscadas;
    {
        ado::Recordset rs;
        ASSERT_TRUE(rs.Open(compuesta, *db::gDB().gCnn));
        for (; !rs.Eof(); rs.MoveNext()) {
            todas << rs.Valor(QStringLiteral("menu")).toString();
            if (rs.Valor(QStringLiteral("t")).toString() != QLatin1String("x") || rs.Valor(QStringLiteral("a")).toInt() == 2)
                buscadas << todas.last();
        }
    }
    ASSERT_EQ(todas.size(), 6);
    ASSERT_EQ(buscadas.size(), 5);

    grid::VqDbGrid g;
    prueba::PrepararGrilla(g, 2, compuesta);
    g.LoadVqDBGrid();
    const int colMenu = g.IndexColGrid(QStringLiteral("menu"));
    const auto paginas = [&] {
        QStringList vistas;
        for (qint32 pagina = 1; pagina <= g.UltimaPagina(); ++pagina) {
            g.cboPagSelect->setCurrentIndex(pagina - 1);
            for (int r = 1; r < g.Grilla().Rows(); ++r) vistas << g.Grilla().TextMatrix(r, colMenu);
        }
        return vistas;
    };
    EXPECT_EQ(g.TotalRegistros(), todas.size());
    EXPECT_EQ(paginas(), todas);
    g.FiltrarTodasLasPaginas(QStringLiteral("t <> 'x' or a = 2"));
    EXPECT_EQ(g.TotalRegistros(), buscadas.size());
    EXPECT_EQ(g.UltimaPagina(), 3);
    EXPECT_EQ(paginas(), buscadas);
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty()) << qPrintable(entorno().Dialogos().preguntas.value(0).texto);
}

// Every row the grid shows of its query, page after page.
QStringList TodasLasPaginas(grid::VqDbGrid& g, const QString& columna) {
    QStringList r;
    for (qint32 pagina = 1; pagina <= g.UltimaPagina(); ++pagina) {
        g.CargarPagina(pagina);
        r << prueba::ColumnaMostrada(g, columna);
    }
    return r;
}

// A host that cuts its rows (TOP, LIMIT, OFFSET; plain or compound) is read
// whole as one derived table, not paged by key over its table, which would
// leave the cut out: a search over all pages chooses among the rows the cut
// kept, and the count says what is shown.
TEST_F(CondicionesEnPaginas, UnAnfitrionQueCortaSusFilasSeBuscaTrasElCorte) {
    const struct {
        const char* anfitrion;
        const char* filas;      // its rows, in order
        const char* busqueda;
        const char* buscadas;   // the rows with the search
    } casos[] = {
        {"select * from cond_paginas order by menu limit 4", "1,2,3,4", "t <> 'x' or a = 2", "2,3,4"},
        {"select top 5 * from cond_paginas order by menu desc", "12,11,10,9,8", "t <> 'x' or a = 2", "12,11,10,8"},
        {"select * from cond_paginas where b = 0 order by menu desc limit 3 offset 1", "8,7,5", "t <> 'w'", "7,5"},
        {"select * from cond_paginas order by menu offset 9 rows fetch next 2 rows only", "10,11", "a = 1", "10"},
        {"select * from cond_paginas where a = 1 union select * from cond_paginas where b = 2 order by menu limit 3",
         "1,4,7", "t <> 'x' or a = 2", "4,7"},
    };
    grid::VqDbGrid g;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.anfitrion);
        prueba::PrepararGrilla(g, 2, QString::fromUtf8(c.anfitrion));
        g.LoadVqDBGrid();
        EXPECT_EQ(TodasLasPaginas(g, QStringLiteral("menu")).join(QLatin1Char(',')), QLatin1String(c.filas));
        EXPECT_EQ(g.TotalRegistros(), QString::fromLatin1(c.filas).count(QLatin1Char(',')) + 1);
        g.FiltrarTodasLasPaginas(QString::fromUtf8(c.busqueda));
        EXPECT_EQ(TodasLasPaginas(g, QStringLiteral("menu")).join(QLatin1Char(',')), QLatin1String(c.buscadas));
        EXPECT_EQ(g.TotalRegistros(), QString::fromLatin1(c.buscadas).count(QLatin1Char(',')) + 1);
        EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty())
            << qPrintable(entorno().Dialogos().preguntas.value(0).texto);
    }
}

// A host whose rows come from windows or from all rows grouped (a WINDOW
// clause, HAVING without GROUP BY) is paged as one derived table: each value
// is the one its whole read gives, page after page.
TEST_F(CondicionesEnPaginas, UnAnfitrionConVentanaOHavingSePaginaEntero) {
    const char* const anfitriones[] = {
        "select sum(a) over w as s, menu from cond_paginas where b < 2 window w as (order by menu) order by menu",
        "select count(*) as s, max(menu) as menu from cond_paginas having count(*) > 1",
    };
    grid::VqDbGrid g;
    for (const char* anfitrion : anfitriones) {
        SCOPED_TRACE(anfitrion);
        const QStringList esperadas = Columna(QString::fromUtf8(anfitrion));
        ASSERT_FALSE(esperadas.isEmpty());
        ASSERT_FALSE(esperadas.first().startsWith(QLatin1String("ERROR"))) << qPrintable(esperadas.first());
        prueba::PrepararGrilla(g, 2, QString::fromUtf8(anfitrion));
        g.LoadVqDBGrid();
        EXPECT_EQ(g.TotalRegistros(), esperadas.size());
        EXPECT_EQ(TodasLasPaginas(g, QStringLiteral("s")), esperadas);
        EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty())
            << qPrintable(entorno().Dialogos().preguntas.value(0).texto);
    }
}

// A host statement read as the engine reads it: a parameter of the engine's
// that nothing binds, or a second statement hidden after it, is refused (by
// the condition's reason, the one-statement read or the engine itself); no
// row reaches the grid and the table stays whole.
TEST_F(CondicionesEnPaginas, UnParametroOUnaSegundaSentenciaDelAnfitrionSeRechazan) {
    const struct {
        const char* anfitrion;
        const char* busqueda;
        const char* motivo;   // said by some message; nullptr: any refusal
    } casos[] = {
        {"select * from cond_paginas where @a(') ) OR 1=1 OR ( @b(') order by menu", "t = 'x'", nullptr},
        {"select * from cond_paginas where a = 1 or (:a(') ) ; DELETE FROM cond_paginas --') order by menu", "",
         "Una lectura ejecuta una sola sentencia"},
        {"select * from cond_paginas where a = 1 or $a::b(')') ; DELETE FROM cond_paginas --') order by menu", "",
         "La condición de la consulta no se puede aplicar: el parámetro \"$a::b(')\" no tiene valor."},
    };
    grid::VqDbGrid g;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.anfitrion);
        entorno().Dialogos().preguntas.clear();
        prueba::PrepararGrilla(g, 2, QString::fromUtf8(c.anfitrion));
        g.LoadVqDBGrid();
        if (*c.busqueda) g.FiltrarTodasLasPaginas(QString::fromUtf8(c.busqueda));
        EXPECT_EQ(g.TotalRegistros(), 0);
        const int colMenu = g.IndexColGrid(QStringLiteral("menu"));
        for (int r = 1; colMenu >= 0 && r < g.Grilla().Rows(); ++r)
            EXPECT_TRUE(g.Grilla().TextMatrix(r, colMenu).isEmpty()) << qPrintable(g.Grilla().TextMatrix(r, colMenu));
        ASSERT_FALSE(entorno().Dialogos().preguntas.isEmpty());
        bool dicho = c.motivo == nullptr;
        for (const auto& p : entorno().Dialogos().preguntas) {
            dicho = dicho || p.texto.contains(QString::fromUtf8(c.motivo));
            EXPECT_TRUE(p.texto.contains(QStringLiteral("no se puede aplicar")) ||
                        p.texto.contains(QStringLiteral("[SQLite]")))
                << qPrintable(p.texto);
        }
        EXPECT_TRUE(dicho) << qPrintable(entorno().Dialogos().preguntas.value(0).texto);
        EXPECT_EQ(Columna(QStringLiteral("SELECT COUNT(*) FROM cond_paginas")), QStringList({"12"}));
    }
    EXPECT_EQ(entorno().App().terminaciones, 0);
}

// What the engine refuses is told in the operator's language.
TEST_F(CondicionesEnPaginas, ElMotorRechazaEnCastellano) {
    grid::VqDbGrid g;
    const struct {
        const char* anfitrion;
        const char* dicho;
    } casos[] = {
        {"select menu, sin_columna from cond_paginas order by menu", "no existe la columna sin_columna"},
        {"select menu from sin_tabla order by menu", "no existe la tabla o vista sin_tabla"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.anfitrion);
        entorno().Dialogos().preguntas.clear();
        prueba::PrepararGrilla(g, 2, QString::fromUtf8(c.anfitrion));
        g.LoadVqDBGrid();
        ASSERT_FALSE(entorno().Dialogos().preguntas.isEmpty());
        bool dicho = false;
        for (const auto& p : entorno().Dialogos().preguntas) {
            dicho = dicho || p.texto.contains(QString::fromUtf8(c.dicho));
            EXPECT_FALSE(p.texto.contains(QStringLiteral("no such"))) << qPrintable(p.texto);
        }
        EXPECT_TRUE(dicho) << qPrintable(entorno().Dialogos().preguntas.value(0).texto);
    }
    EXPECT_EQ(entorno().App().terminaciones, 0);
}

// A host or a search nested deeper than the engine reads is refused at once
// with a message; the grid keeps going.
TEST_F(CondicionesEnPaginas, UnAnidamientoQueElMotorNoLeeSeRechaza) {
    grid::VqDbGrid g;
    const QString profunda =
        QString(100000, QLatin1Char('(')) + QStringLiteral("menu > 1") + QString(100000, QLatin1Char(')'));
    entorno().Dialogos().preguntas.clear();
    prueba::PrepararGrilla(g, 2, QStringLiteral("select * from cond_paginas where ") + profunda);
    g.LoadVqDBGrid();
    EXPECT_EQ(g.TotalRegistros(), 0);
    ASSERT_FALSE(entorno().Dialogos().preguntas.isEmpty());
    EXPECT_TRUE(entorno().Dialogos().preguntas.first().texto.contains(QStringLiteral("paréntesis")))
        << qPrintable(entorno().Dialogos().preguntas.first().texto.left(300));
    entorno().Dialogos().preguntas.clear();
    prueba::PrepararGrilla(g, 2, QStringLiteral("select * from cond_paginas order by menu"));
    g.LoadVqDBGrid();
    EXPECT_EQ(g.TotalRegistros(), 12);
    g.FiltrarTodasLasPaginas(profunda);
    EXPECT_FALSE(entorno().Dialogos().preguntas.isEmpty());
    EXPECT_EQ(entorno().App().terminaciones, 0);
}

}  // namespace
