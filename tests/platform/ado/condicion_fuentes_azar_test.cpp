// A condition joined to a valid source, at random but reproducibly from a
// seed: sources with a WINDOW clause, HAVING with or without GROUP BY,
// VALUES, compounds mixing INTERSECT with UNION and EXCEPT, WITH, names that
// are keywords elsewhere (minus, offset, window, filter) as tables, aliases
// and columns, aliases in every form ("alias = expression", after END, in
// quotes), "+" over a CASE or a sub-query, cuts, subqueries, comments and
// literals. Each result is run on the engine and must give the rows of the
// statement written by hand in SQLite from the shape's parts: the condition
// chooses among the source's rows before its GROUP BY, HAVING, WINDOW, ORDER
// BY and cut; on a compound, a VALUES list or a query in parentheses, among
// the rows of the whole, INTERSECT read before UNION and EXCEPT. Or it is
// refused with a reason, where the source's ORDER BY could not stay in force.
//
// VQ_SEMILLA=n runs that one seed.
#include "motores.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sql/condicion.h"
#include "semillas.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Only the engine's own numbers: the same cases on every machine.
class Azar {
public:
    explicit Azar(unsigned semilla) : g_(semilla) {}
    int Entre(int a, int b) { return a + int(g_() % unsigned(b - a + 1)); }
    bool Si(int porciento) { return Entre(1, 100) <= porciento; }
    QString Uno(const std::vector<const char*>& v) { return QString::fromUtf8(v[size_t(Entre(0, int(v.size()) - 1))]); }

private:
    std::mt19937 g_;
};

// Where the rows come from in a plain source: its FROM text ("{alias}"
// where an alias may go), the columns it offers and an order that tells
// every row apart.
struct Origen {
    const char* with;
    const char* from;
    std::vector<const char*> numericas, textos;
    const char* clave;
};

const std::vector<Origen>& Origenes() {
    static const std::vector<Origen> k = {
        {"", "t{alias}", {"a", "offset", "window", "minus", "filter", "id"}, {"b"}, "id"},
        {"", "minus{alias}", {"a", "offset", "window", "minus", "filter", "id"}, {"b"}, "id"},
        {"", "window{alias}", {"a", "offset", "window", "minus", "filter", "id"}, {"b"}, "id"},
        {"", "offset{alias}", {"a", "offset", "window", "minus", "filter", "id"}, {"b"}, "id"},
        {"", "t{alias} INDEXED BY t_a", {"a", "offset", "filter", "id"}, {"b"}, "id"},
        {"", "t{alias} JOIN u USING (id)", {"a", "d", "window", "id"}, {"b"}, "id, d"},
        {"", "t{alias} NATURAL JOIN u", {"a", "d", "minus", "id"}, {"b"}, "id, d"},
        {"", "t, u", {"a", "d", "offset"}, {"b"}, "t.id, u.id, u.d"},
        {"", "(SELECT * FROM window WHERE a IS NOT NULL OR b = 'x') AS q", {"a", "window", "id"}, {"b"}, "id"},
        {"", "json_each('[1, 2, 2, null, 5, \"x\"]'){alias}", {"value", "key"}, {"type"}, "key"},
        {"WITH q AS (SELECT id, a, b, offset FROM t WHERE id > 1) ", "q{alias}", {"a", "offset", "id"}, {"b"}, "id"},
        {"WITH RECURSIVE n (k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 4) ", "n{alias} JOIN t ON t.id = k",
         {"k", "a", "offset"}, {"b"}, "k"},
    };
    return k;
}

// The conditions joined, "{n}" a numeric column, "{s}" a text one; a
// leading WHERE is no part of one.
const std::vector<const char*> kCondiciones = {
    "{n} > 1",
    "{n} IS NULL OR {s} = 'y'",
    "({n} = 2) OR ({n} = 3)",
    "NOT ({n} = 2)",
    "{n} IN (1, 3, 5)",
    "{s} LIKE '%x%' OR {n} BETWEEN 2 AND 3",
    "{n} = 2 -- o ninguna",
    "{n} /* ) or ( */ > 0 OR {s} IS NULL",
    "where {n} >= 2 or {s} = ') order by 1'",
    "{n} > 1 OR {n} < 1 AND {s} = 'x'",
};

// The source's own WHERE.
const std::vector<const char*> kPropias = {
    "{n} > 0 OR {s} = 'y'",
    "{n} IS NOT NULL",
    "{s} <> ' group by x '",
    "{n} IN (SELECT d / 10 FROM u WHERE d > 15)",
    "NOT {n} = 2 -- nota\n",
    "{n} IS DISTINCT FROM 2 AND {s} IS NOT NULL",
};

QString Poner(QString texto, const QString& n, const QString& s) {
    return texto.replace(QLatin1String("{n}"), n).replace(QLatin1String("{s}"), s);
}

// One generated case: the source, the condition, and what the source with
// the condition means, written from the same parts.
struct Caso {
    QString fuente;
    QString condicion;
    QString esperada;          // empty when it must be refused
    bool ordenada = false;     // its order tells every row apart
};

class Generador {
public:
    explicit Generador(unsigned semilla) : azar_(semilla) {}

    Caso Siguiente() {
        const int k = azar_.Entre(1, 100);
        if (k <= 55) return Plana();
        if (k <= 85) return Compuesta();
        return Entera();
    }

private:
    // The condition on the columns `n` (numeric) and `s` (text), and its
    // text inside the expected statement's parentheses: without a leading
    // WHERE, and ended so no line comment takes the ")".
    void Condicion(Caso& c, const QString& n, const QString& s, QString& dentro) {
        c.condicion = Poner(azar_.Uno(kCondiciones), n, s);
        dentro = c.condicion;
        if (dentro.startsWith(QLatin1String("where "))) dentro = dentro.mid(6);
        dentro += QLatin1Char('\n');
    }

    Caso Plana() {
        Caso c;
        const Origen& o = Origenes()[size_t(azar_.Entre(0, int(Origenes().size()) - 1))];
        const QString n = azar_.Uno(o.numericas);
        const QString n2 = azar_.Uno(o.numericas);
        const QString s = azar_.Uno(o.textos);
        QString alias;
        if (QString::fromUtf8(o.from).contains(QLatin1String("{alias}")) && azar_.Si(50))
            alias = azar_.Uno({" x", " AS minus", " minus", " window", " offset", " AS filter", " AS [order]"});
        const QString from = QString::fromUtf8(o.from).replace(QLatin1String("{alias}"), alias);

        // What the source does with its rows.
        const int forma = azar_.Entre(1, 4);   // 1 rows, 2 window functions, 3 groups, 4 HAVING alone
        QStringList lista, listaSqlite;   // the select list as written, and in SQLite's words
        QString grupo, having, ventana, orden, corte, top;
        bool distinct = false, total = false;
        const char* nombres[] = {"AS offset", "window", "AS minus", "filter", "AS v1", "AS [order by]"};
        if (forma <= 2) {
            if (azar_.Si(20) && forma == 1) {
                lista << QStringLiteral("*");
            } else {
                QStringList columnas;
                for (const char* x : o.numericas) columnas << QString::fromUtf8(x);
                for (const char* x : o.textos) columnas << QString::fromUtf8(x);
                const int cuantas = azar_.Entre(1, 3);
                int alias = azar_.Entre(0, 5);
                for (int i = 0; i < cuantas; ++i) {
                    const QString columna = columnas.at(azar_.Entre(0, int(columnas.size()) - 1));
                    const int k = azar_.Entre(1, 10);
                    if (k <= 6) {
                        QString item = columna;
                        if (azar_.Si(40)) item += QLatin1Char(' ') + QString::fromUtf8(nombres[alias++ % 6]);
                        lista << item;
                        listaSqlite << item;
                    } else if (k <= 8) {
                        // SQL Server's "alias = expression", the alias any name or a text.
                        const QString nombre = azar_.Uno({"kk", "offset", "minus", "[v x]", "'texto'"});
                        lista << nombre + QStringLiteral(" = ") + columna;
                        listaSqlite << columna + QStringLiteral(" AS ") +
                                           (nombre.startsWith(u'\'') ? QStringLiteral("[texto]") : nombre);
                    } else {
                        lista << columna + QStringLiteral(" 'entre comillas'");
                        listaSqlite << columna + QStringLiteral(" AS [entre comillas]");
                    }
                }
                if (azar_.Si(20)) lista << QStringLiteral("'order by x union select' AS lit");
                if (azar_.Si(15)) lista << QStringLiteral("%1 IS NOT DISTINCT FROM %2 AS igual").arg(n, n2);
                while (listaSqlite.size() < lista.size()) listaSqlite << lista.at(listaSqlite.size());
                // A CASE with its alias after END; "+" joining texts a CASE
                // or a sub-query gives.
                const QString caso =
                    QStringLiteral("CASE WHEN %1 > 2 THEN 'alto' WHEN %1 IS NULL THEN NULL ELSE 'bajo' END").arg(n);
                const int k = azar_.Entre(1, 6);
                if (k == 1) {
                    lista << caso + QStringLiteral(" nivel");
                    listaSqlite << caso + QStringLiteral(" AS nivel");
                } else if (k == 2) {
                    lista << caso + QStringLiteral(" + '!' marca");
                    listaSqlite << caso + QStringLiteral(" || '!' AS marca");
                } else if (k == 3) {
                    lista << QStringLiteral("(SELECT min(b) FROM t) + '-' + %1 junto").arg(s);
                    listaSqlite << QStringLiteral("(SELECT min(b) FROM t) || '-' || %1 AS junto").arg(s);
                }
            }
            while (listaSqlite.size() < lista.size()) listaSqlite << lista.at(listaSqlite.size());
            if (forma == 2) {
                const int v = azar_.Entre(1, 3);
                if (v == 1) {
                    lista << QStringLiteral("sum(%1) OVER w AS acum").arg(n);
                    ventana = QStringLiteral("WINDOW w AS (ORDER BY %1)").arg(n2);
                } else if (v == 2) {
                    lista << QStringLiteral("rank() OVER (ORDER BY %1) AS r").arg(n);
                } else {
                    lista << QStringLiteral("count(*) OVER (PARTITION BY %1) AS c").arg(s);
                    if (azar_.Si(50)) ventana = QStringLiteral("WINDOW window AS (ORDER BY %1)").arg(n);
                }
            }
            distinct = forma == 1 && azar_.Si(15);
            const int o2 = azar_.Entre(1, 4);
            if (o2 == 2) {
                orden = QStringLiteral("ORDER BY ") + QString::fromUtf8(o.clave);
                total = true;
            } else if (o2 == 3) {
                orden = QStringLiteral("ORDER BY %1 DESC, %2").arg(n, QString::fromUtf8(o.clave));
                total = true;
            } else if (o2 == 4) {
                orden = QStringLiteral("ORDER BY ") + n;
            }
        } else if (forma == 3) {
            lista << n << QStringLiteral("count(*) AS n");
            if (azar_.Si(50)) lista << QStringLiteral("sum(%1) AS s").arg(n2);
            grupo = QStringLiteral("GROUP BY ") + n;
            if (azar_.Si(50))
                having = Poner(azar_.Uno({"HAVING count(*) > 1", "HAVING count(*) = 1 OR max({n}) > 3"}), n2, s);
            if (azar_.Si(30)) {
                lista << QStringLiteral("sum(count(*)) OVER w AS acum");
                ventana = QStringLiteral("WINDOW w AS (ORDER BY %1)").arg(n);
            }
            if (azar_.Si(60)) {
                orden = QStringLiteral("ORDER BY ") + n;
                total = true;
            }
        } else {
            lista << QStringLiteral("count(*) AS n") << QStringLiteral("max(%1) AS m").arg(n);
            having = QStringLiteral("HAVING ") + azar_.Uno({"count(*) > 0", "count(*) > 3", "max({n}) >= 3"});
            having = Poner(having, n, s);
            if (azar_.Si(30)) {
                lista << QStringLiteral("sum(count(*)) OVER w AS acum");
                ventana = QStringLiteral("WINDOW w AS (ORDER BY 1)");
            }
        }
        if (total && !distinct && azar_.Si(60)) {
            const int k = azar_.Entre(1, 6);
            if (k == 1) corte = QStringLiteral("LIMIT 3");
            else if (k == 2) corte = QStringLiteral("LIMIT 2 OFFSET 1");
            else if (k == 3) corte = QStringLiteral("LIMIT 1, 3");
            else if (k == 4) corte = QStringLiteral("OFFSET 1 ROWS FETCH NEXT 2 ROWS ONLY");
            else if (k == 5) corte = QStringLiteral("OFFSET 2 ROWS");
            else top = QStringLiteral("TOP 3 ");
        }
        const QString propia = azar_.Si(45) ? Poner(azar_.Uno(kPropias), n, s) : QString();

        QString dentro;
        Condicion(c, n, s, dentro);
        const QString trasSelect = azar_.Si(20) ? QStringLiteral(" /* from x where */") : QString();
        const QString trasLista = azar_.Si(20) ? QStringLiteral(" -- lista\n") : QStringLiteral(" ");
        const QString fin = azar_.Si(20) ? QStringLiteral(" -- fin") : QString();
        while (listaSqlite.size() < lista.size()) listaSqlite << lista.at(listaSqlite.size());
        auto cabezaCon = [&](const QStringList& l) {
            return QString::fromUtf8(o.with) + QStringLiteral("SELECT") + trasSelect + QLatin1Char(' ') +
                   (distinct ? QStringLiteral("DISTINCT ") : QString()) + top + l.join(QStringLiteral(", ")) + trasLista +
                   QStringLiteral("FROM ") + from;
        };
        const QString cabeza = cabezaCon(lista);
        QString cola;
        for (const QString& parte : {grupo, having, ventana, orden, corte})
            if (!parte.isEmpty()) cola += QLatin1Char(' ') + parte;
        cola += fin;
        c.fuente = cabeza + (propia.isEmpty() ? QString() : QStringLiteral(" WHERE ") + propia) + cola;
        c.esperada = cabezaCon(listaSqlite) + QStringLiteral(" WHERE ") +
                     (propia.isEmpty() ? QString() : QStringLiteral("(") + propia + QStringLiteral("\n) AND ")) +
                     QLatin1Char('(') + dentro + QLatin1Char(')') + cola;
        c.ordenada = total && !distinct;
        return c;
    }

    // A branch of a compound over the columns (x, y), as written and in
    // SQLite's words (`sqlite`); `tabla` gets the table a plain SELECT
    // branch reads, empty for any other (a TOP's branch is read from a table
    // of its own).
    QString Rama(bool primera, const QString& x, const QString& y, bool ultima, bool& valuesAlFinal, QString& tabla,
                 QString& sqlite) {
        tabla = azar_.Uno({"t", "minus", "window", "offset", "q"});
        const QString n = azar_.Uno({"a", "offset", "window", "minus", "filter"});
        const QString col = tabla == QLatin1String("q") ? QStringLiteral("a") : n;
        const int k = azar_.Entre(1, 10);
        valuesAlFinal = false;
        const QString values = QStringLiteral("VALUES (2, 'x'), (NULL, 'Y'), (7, 'q')");
        if (primera && x == QLatin1String("column1")) {
            tabla.clear();
            sqlite = values;
            return values;
        }
        // The first branch names the columns: AS, "alias = expression", a
        // bare name and a quoted one.
        QString lista = col + QStringLiteral(", b");
        const QString listaSqlite = primera ? QStringLiteral("%1 AS %2, b AS %3").arg(col, x, y) : lista;
        if (primera) {
            const int forma = azar_.Entre(1, 3);
            if (forma == 1) lista = listaSqlite;
            else if (forma == 2) lista = QStringLiteral("%2 = %1, %3 = b").arg(col, x, y);
            else lista = QStringLiteral("%1 %2, b '%3'").arg(col, x, y);
        }
        if (k <= 5) {
            const QString donde = azar_.Si(40) ? QStringLiteral(" WHERE ") + col + QStringLiteral(" > 1 OR b = 'x'") : QString();
            sqlite = QStringLiteral("SELECT ") + listaSqlite + QStringLiteral(" FROM ") + tabla + donde;
            return QStringLiteral("SELECT ") + lista + QStringLiteral(" FROM ") + tabla + donde;
        }
        const QString desde = tabla;
        tabla.clear();
        if (k <= 7) {
            const QString resto = QStringLiteral(" FROM ") + desde + QStringLiteral(" WHERE ") + col + QStringLiteral(" = 2");
            sqlite = QStringLiteral("SELECT * FROM (SELECT ") + listaSqlite + resto + QStringLiteral(" LIMIT 2)");
            return QStringLiteral("SELECT TOP 2 ") + lista + resto;
        }
        if (k <= 8 && !primera) {
            valuesAlFinal = ultima;
            sqlite = values;
            return values;
        }
        sqlite = QStringLiteral("SELECT * FROM (SELECT ") + listaSqlite + QStringLiteral(" FROM ") + desde + QLatin1Char(')');
        return QStringLiteral("(SELECT ") + lista + QStringLiteral(" FROM ") + desde + QLatin1Char(')');
    }

    Caso Compuesta() {
        Caso c;
        static const std::vector<std::pair<const char*, const char*>> kNombres = {
            {"v", "w"}, {"offset", "window"}, {"minus", "filter"}, {"column1", "column2"}};
        const auto& par = kNombres[size_t(azar_.Entre(0, int(kNombres.size()) - 1))];
        const QString x = QString::fromUtf8(par.first), y = QString::fromUtf8(par.second);
        const QString with = QStringLiteral("WITH q AS (SELECT a, b FROM minus WHERE id > 2) ");
        const int cuantas = azar_.Entre(2, 4);
        QStringList ramas, ramasSqlite, operadores;
        QString primeraTabla, tabla;
        bool valuesAlFinal = false;
        for (int i = 0; i < cuantas; ++i) {
            if (i > 0)
                operadores << azar_.Uno({"UNION", "UNION ALL", "EXCEPT", "INTERSECT", "INTERSECT", "union /* all */"});
            QString sqlite;
            ramas << Rama(i == 0, x, y, i == cuantas - 1, valuesAlFinal, tabla, sqlite);
            ramasSqlite << sqlite;
            if (i == 0) primeraTabla = tabla;
        }
        QString cuerpo = ramas.first(), cuerpoSqlite = ramasSqlite.first();
        for (int i = 1; i < cuantas; ++i) cuerpo += QLatin1Char(' ') + operadores.at(i - 1) + QLatin1Char(' ') + ramas.at(i);
        // Written by hand: branches joined by INTERSECT after the first are
        // one table, as SQL Server reads them.
        for (int i = 1; i < cuantas;) {
            int j = i;
            while (j < cuantas - 1 && operadores.at(j).startsWith(QLatin1String("INTERSECT"))) ++j;
            QString grupo = ramasSqlite.at(i);
            for (int k = i + 1; k <= j; ++k) grupo += QStringLiteral(" INTERSECT ") + ramasSqlite.at(k);
            if (j > i) grupo = QStringLiteral("SELECT * FROM (") + grupo + QLatin1Char(')');
            if (operadores.at(i - 1).startsWith(QLatin1String("INTERSECT")) && i == 1) {
                // A run from the first branch reads the same left to right.
                cuerpoSqlite += QStringLiteral(" INTERSECT ") + ramasSqlite.at(i);
                ++i;
                continue;
            }
            cuerpoSqlite += QLatin1Char(' ') + operadores.at(i - 1) + QLatin1Char(' ') + grupo;
            i = j + 1;
        }
        QString orden, corte, ordenFuera;
        bool rechazo = false;
        // A VALUES list last takes no ORDER BY; one first names no column.
        if (!valuesAlFinal && azar_.Si(60)) {
            const bool nombres = x != QLatin1String("column1");
            const int k = nombres ? azar_.Entre(1, 6) : azar_.Entre(1, 2);
            if (k == 1) orden = QStringLiteral("ORDER BY 1, 2");
            else if (k == 2) orden = QStringLiteral("ORDER BY 2 COLLATE NOCASE, 1");
            else if (k == 3) orden = QStringLiteral("ORDER BY %1 DESC, %2").arg(x, y);
            else if (k == 4) orden = QStringLiteral("ORDER BY [%1] NULLS LAST, 2").arg(x);
            // The first branch's column, not the result's name: its position outside.
            else if (k == 5) {
                orden = QStringLiteral("ORDER BY b DESC, 1");
                ordenFuera = QStringLiteral("ORDER BY 2 DESC, 1");
            }
            else if (!primeraTabla.isEmpty()) {
                // A dotted name the engine matches on the first branch: no column outside.
                orden = QStringLiteral("ORDER BY %1.b, 1").arg(primeraTabla);
                rechazo = true;
            } else {
                orden = QStringLiteral("ORDER BY 1, 2");
            }
            if (azar_.Si(50))
                corte = azar_.Uno({"LIMIT 2", "LIMIT 2 OFFSET 1", "OFFSET 1 ROWS", "OFFSET 1 ROWS FETCH FIRST 2 ROWS ONLY"});
        }
        QString dentro;
        Condicion(c, x, y, dentro);
        const QString fin = azar_.Si(20) ? QStringLiteral(" -- fin") : QString();
        auto cola = [&](const QString& o) {
            QString r;
            for (const QString& parte : {o, corte})
                if (!parte.isEmpty()) r += QLatin1Char(' ') + parte;
            return r + fin;
        };
        c.fuente = with + cuerpo + cola(orden);
        if (!rechazo)
            c.esperada = with + QStringLiteral("SELECT * FROM (") + cuerpoSqlite + QStringLiteral(") WHERE (") + dentro +
                         QLatin1Char(')') + cola(ordenFuera.isEmpty() ? orden : ordenFuera);
        return c;
    }

    // A VALUES list, or a query written whole in parentheses.
    Caso Entera() {
        Caso c;
        QString dentro;
        if (azar_.Si(50)) {
            const QString with = azar_.Si(50) ? QStringLiteral("WITH q AS (SELECT 1 AS z) ") : QString();
            const QString cuerpo = QStringLiteral("VALUES (1, 'y'), (2, 'x'), (NULL, 'Y'), (2, 'x'), (3, NULL)");
            Condicion(c, QStringLiteral("column1"), QStringLiteral("column2"), dentro);
            c.fuente = with + cuerpo;
            c.esperada = with + QStringLiteral("SELECT * FROM (") + cuerpo + QStringLiteral(") WHERE (") + dentro + QLatin1Char(')');
            return c;
        }
        const QString tabla = azar_.Uno({"t", "minus", "window", "offset"});
        const QString cuerpo = QStringLiteral("(SELECT a, b, window FROM ") + tabla + QStringLiteral(" WHERE a > 0 OR b = 'y')");
        const QString orden = azar_.Si(50) ? QStringLiteral(" ORDER BY window, a, b") : QString();
        Condicion(c, azar_.Uno({"a", "window"}), QStringLiteral("b"), dentro);
        c.fuente = cuerpo + orden;
        c.esperada = QStringLiteral("SELECT * FROM (") + cuerpo + QStringLiteral(") WHERE (") + dentro + QLatin1Char(')') + orden;
        return c;
    }

    Azar azar_;
};

class CondicionEnFuentes : public prueba_ado::PruebaSqlite {
protected:
    void SetUp() override {
        PruebaSqlite::SetUp();
        if (HasFatalFailure()) return;
        // Nulls, duplicates and texts equal only to the database in every column.
        const char* const filas[] = {
            "1, NULL, 'x', 1, NULL, 2, 0",  "2, 1, 'y', NULL, 1, 2, 1",  "3, 2, 'X', 2, 2, NULL, 1",
            "4, 2, NULL, 2, 3, 1, 0",       "5, 3, 'z', 3, 3, 1, NULL",  "6, NULL, 'y', 4, 1, 3, 1",
            "7, 5, 'Y', NULL, NULL, 0, 0",  "8, 2, 'x', 1, 2, 2, 1",     "9, 4, 'w', 5, 4, 4, 0",
            "10, 1, 'Y', 0, NULL, 1, 1",    "11, NULL, NULL, NULL, 5, 5, NULL"};
        const struct {
            const char* tabla;
            std::vector<int> ids;
        } tablas[] = {{"t", {1, 2, 3, 4, 5, 6, 7, 8}}, {"minus", {2, 4, 6, 8, 9}}, {"window", {1, 2, 3, 10}},
                      {"offset", {3, 5, 7, 8, 11}}};
        QStringList sentencias;
        for (const auto& t : tablas) {
            sentencias << QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY, a INTEGER, b VARCHAR(10) COLLATE "
                                         "SQLSRV, offset INTEGER, window INTEGER, minus INTEGER, filter INTEGER)")
                              .arg(QString::fromUtf8(t.tabla));
            for (const int id : t.ids)
                sentencias << QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(QString::fromUtf8(t.tabla), QString::fromUtf8(filas[id - 1]));
        }
        sentencias << QStringLiteral("CREATE INDEX t_a ON t (a)")
                   << QStringLiteral("CREATE TABLE u (id INTEGER, d INTEGER)")
                   << QStringLiteral("INSERT INTO u VALUES (1, 10), (2, 20), (2, 21), (4, NULL), (5, 50), (12, 60)");
        Ejecutar(sentencias);
    }

    // The rows of `sql`, each as its values joined by "|"; false when the
    // engine does not run it.
    bool Filas(const QString& sql, QStringList& filas, QString& error) {
        ado::Recordset rs;
        filas.clear();
        if (!rs.Open(sql, cnn) || rs.State() != ado::adStateOpen) {
            error = cnn.errors().Count() ? cnn.errors().Item(0).Description : QStringLiteral("sin filas");
            return false;
        }
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList valores;
            for (int i = 0; i < rs.FieldCount(); ++i) {
                const QVariant v = rs.Valor(i);
                valores << (v.isNull() ? QStringLiteral("NULL") : v.toString());
            }
            filas << valores.join(u'|');
        }
        return true;
    }
};

TEST_F(CondicionEnFuentes, FiltraLasFilasDeLaFuenteOSeRechazaConSuMotivo) {
    int comparadas = 0, rechazadas = 0;
    for (const unsigned semilla : Semillas(8)) {
        Generador g(semilla);
        for (int paso = 0; paso < 800; ++paso) {
            const Caso c = g.Siguiente();
            SCOPED_TRACE("VQ_SEMILLA=" + std::to_string(semilla) + ", paso " + std::to_string(paso) + "\nfuente: " +
                         c.fuente.toStdString() + "\ncondicion: " + c.condicion.toStdString());
            QStringList propias, obtenidas, esperadas;
            QString error;
            // The generator writes only sources the engine reads.
            ASSERT_TRUE(Filas(c.fuente, propias, error)) << error.toStdString();
            ado::sql::Encierro motivo;
            const std::optional<QString> unida = ado::sql::AgregarCondicion(c.fuente, c.condicion, &motivo);
            if (c.esperada.isEmpty()) {
                EXPECT_FALSE(unida.has_value()) << unida.value_or(QString()).toStdString();
                EXPECT_EQ(motivo, ado::sql::Encierro::OrdenCompuesta);
                ++rechazadas;
                continue;
            }
            ASSERT_TRUE(unida.has_value()) << ado::sql::MotivoEncierro(motivo).toStdString();
            ASSERT_TRUE(Filas(c.esperada, esperadas, error)) << "esperada: " << c.esperada.toStdString() << "\n"
                                                              << error.toStdString();
            ASSERT_TRUE(Filas(*unida, obtenidas, error)) << "unida: " << unida->toStdString() << "\n"
                                                         << error.toStdString();
            if (!c.ordenada) {
                obtenidas.sort();
                esperadas.sort();
            }
            ASSERT_EQ(obtenidas, esperadas) << "unida: " << unida->toStdString() << "\nesperada: "
                                            << c.esperada.toStdString();
            ++comparadas;
        }
    }
    // Every seed meets both outcomes.
    EXPECT_GT(comparadas, 0);
    EXPECT_GT(rechazadas, 0);
}

}  // namespace
