#pragma once
// The grid's page statement as the adapter writes it for SQLite,
//   SELECT list FROM (SELECT * FROM t WHERE k NOT IN (SELECT k FROM t [WHERE c]
//   ORDER BY o LIMIT s) [AND c] ORDER BY o LIMIT n) [AS] alias ...
// skips s rows by reading and comparing them, so a deep page costs as much as
// every page before it. Read on tokens, the derived table can be written
// again as a slice of the rows in the sort's order: LIMIT n OFFSET s, or, for
// a page past the middle, the same slice counted from the other end.
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>
#include <utility>

namespace ado::sqlite {

struct TerminoOrden {
    QString columna;   // the name it stands for
    bool descendente = false;
    friend bool operator==(const TerminoOrden&, const TerminoOrden&) = default;
};

struct PaginaConSalto {
    QString tabla;        // the name it stands for
    QString clave;        // the key column
    QVector<TerminoOrden> orden;
    QString condicion;    // the rows' condition as written in the page; empty for all rows
    qint64 salto = 0;     // s
    qint64 filas = 0;     // n
    QString antes;        // the statement up to the derived table's "("
    QString despues;      // from its ")" to the end
    QString columnas = QStringLiteral("*");   // what the slice's derived table selects
    // The statement around the page is one SELECT with nothing after its
    // WHERE but its ORDER BY (no grouping, window, cut or compound).
    bool fueraSoloCondicion = false;
};

// A view that only picks plain columns of one table's rows:
//   CREATE VIEW v AS SELECT c1, c2 ... | * FROM t [WHERE c]
// (no renamed or repeated column, no alias, join, grouping, DISTINCT, order,
// limit or compound). Its rows are the table's rows that meet c, each with
// the same values; nothing for any other definition.
struct VistaSimple {
    QString tabla;
    QString columnas;    // the select list as written
    QStringList nombres; // the name each column of the list stands for; empty for "*"
    QString condicion;   // empty for every row
};
std::optional<VistaSimple> LeerVistaSimple(const QString& crearVista);

// The parts of the page statement; nothing for any other text, and for a page
// whose skipped rows are chosen under another condition than the page's own
// (each condition's terms joined by AND are compared in any order).
std::optional<PaginaConSalto> LeerPaginaConSalto(const QString& sqlite);

// The text from the derived table's ")" on without the statement's own sort,
// when that sort only repeats the page's first sort columns, each named
// through the derived table's alias, in the same directions: the rows come
// in that order already, and the engine's sort keeps the order of equal
// rows, so it changes nothing. Nothing when it could: another column or
// direction, a bare name, a collation, DISTINCT, a window, a grouping.
// With `sinFiltroRepetido`, also without a WHERE whose terms are the page's
// own condition's (each row of the page meets it already): only for a
// condition that gives a row the same answer every time it is asked.
std::optional<QString> SinOrdenRepetido(const PaginaConSalto& p, bool sinFiltroRepetido = false);

// The statement's select list, when the page can be read with it at one
// level, `SELECT list FROM t WHERE ... ORDER BY ... LIMIT n`: the statement
// is `SELECT list FROM (page) [AS] alias` and nothing more, the page takes
// every column of the table, and the list reads each row on its own (no
// DISTINCT, grouping, window, subquery or parameter) and names the row id
// nowhere. A name through the alias is then the table's.
std::optional<QString> ListaDeUnNivel(const PaginaConSalto& p);

// A condition in a form that two writings of it share: its terms joined by
// AND, in any order and spacing, words in any case, give one text.
QString FormaCondicion(const QString& condicion);

// The columns a condition holds to one value under their own collations:
// its terms joined by AND that compare a bare column with a literal by "="
// (names in lower case).
QStringList ColumnasFijas(const QString& condicion);

// A count of the rows of one table under a condition, as the grid counts
// its rows: "SELECT COUNT(*) AS x FROM (SELECT * FROM t [WHERE c]) y". The
// table and FormaCondicion of its condition (in *condicion, as written; in
// *alias, the count's name); nothing for any other text.
std::optional<std::pair<QString, QString>> LeerCuenta(const QString& sqlite, QString* condicion = nullptr,
                                                      QString* alias = nullptr);

// " WHERE (condition)" of the page's rows; empty for every row.
QString Donde(const PaginaConSalto& p);

// Whether a condition reads nothing but the row it tests (no subquery, no
// parameter): it holds for a row whatever rows are added beside it, and
// runs as it is in a statement of other parameters.
bool SoloDeSuFila(const QString& condicion);

// The same page as a slice. `desempate`: the terms that order the rows equal
// in the sort columns, as the engine's way to the rows as written orders
// them; the last is the row id, so the order is total. `total`: the rows that
// meet the condition, -1 when not known (the slice then reads from the
// start). Holds the same rows in the same order as the statement as written
// when the key column is unique and never null.
// With `alReves`, a page read from the end is left last row first, and
// *alReves tells so: whoever reads it turns its rows round (no sort does).
QString PaginaDirecta(const PaginaConSalto& p, const QVector<TerminoOrden>& desempate, qint64 total,
                      bool* alReves = nullptr);

// The same page as a slice of the source's own rows in the page's order,
// LIMIT n OFFSET s: no row is compared with the skipped ones. For a view that
// is not read through one table's row ids. The rows the statement as written
// holds under a unique key; each row once also when the key repeats.
QString PaginaPropia(const PaginaConSalto& p);

// A page of a total order read as a seek from its first row: of all the
// terms of the order (the sort columns, then `desempate`, the last one the
// row id), the first `p.filas` rows at or after the values bound as ?1, ?2 ...
// (one per term, in order), after the first `desplazamiento` of them: the
// same rows as PaginaDirecta when those are the values of the row that many
// rows before the page's first. Only for terms that go one way (UnSentido)
// and values that are never null; `nulables` tells, term by term, whether
// the rows may hold a null there (Posicion).
QString PaginaDesde(const PaginaConSalto& p, const QVector<TerminoOrden>& desempate, const QVector<bool>& nulables,
                    qint64 desplazamiento = 0);
// The rows before (`antes`), or at and after, the values bound as ?primero,
// ?primero+1 ... in `orden` (terms that go one way), placed as ORDER BY
// places them: each column compared under its collation, a null before every
// value going up and after every value going down. A row value comparison
// places a null nowhere: where `nulables` says a term may hold one, the rows
// with a null there after equal terms are added on the side they belong to.
QString Posicion(const QVector<TerminoOrden>& orden, const QVector<bool>& nulables, bool antes, int primero = 1);
bool UnSentido(const QVector<TerminoOrden>& orden);
// The values of every term of that order for each row under the condition,
// in that order: where each page starts. With `porIndice`, the engine
// chooses its way to the rows, else a condition is read on the table.
QString InicioDePaginas(const PaginaConSalto& p, const QVector<TerminoOrden>& desempate, bool porIndice = false);

// The order the other way round, term by term.
QVector<TerminoOrden> Invertido(const QVector<TerminoOrden>& orden);
// The page of `p`, whose order goes down, read in the order the other way
// round (`desempate` is the page's): `filas` rows from the row `desplazamiento`
// rows after the values bound as ?1, ?2 ... of that reversed order, handed
// over in the page's order; with `alReves`, last row first, and *alReves
// tells so (as PaginaDirecta).
QString PaginaDesdeAlReves(const PaginaConSalto& p, const QVector<TerminoOrden>& desempate,
                           const QVector<bool>& nulables, qint64 desplazamiento, qint64 filas,
                           bool* alReves = nullptr);
// The grid's page statement of `p` as the adapter writes it for this engine
// (the first page after `p.salto` rows of `p.tabla` under `p.condicion`).
QString PaginaEscrita(const PaginaConSalto& p);

}  // namespace ado::sqlite
