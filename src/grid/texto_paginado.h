#pragma once
// The texts of the paged grid's statements: where text, paged FROM clause,
// probe, counting statement, page statement and page label. Pure functions
// over the grid's state, so each can be checked to the character.
#include "platform/ado/sql/condicion.h"
#include "platform/ado/sql/consulta.h"
#include "platform/kit/desbordamiento.h"

#include <QString>
#include <QStringList>

namespace grid {

// Searches that ignore letter case, as the grid's texts are matched. A match
// never begins or ends inside a word, a literal, a quoted name or a comment.
int Buscar(const QString& texto, const QString& que, int desde = 0);
bool Contiene(const QString& texto, const QString& que);
QString ReemplazarTodo(QString texto, const QString& que, const QString& por);

// The skip count of a page beyond the 32-bit range.
using Desbordamiento = kit::Desbordamiento;

// A condition of the host or of the search that cannot stand whole in
// parentheses (a parenthesis without its pair, a literal left open): it is
// refused rather than joined to another.
class CondicionRechazada : public std::runtime_error {
public:
    // `que` names what is refused ("La condición de la consulta" when not given).
    explicit CondicionRechazada(ado::sql::Encierro motivo, const QString& que = QString());
    const QString& Descripcion() const { return descripcion_; }

private:
    QString descripcion_;
};

// The host's own condition: the SQL from its WHERE up to its ORDER BY (to the
// end of the statement without one); empty when the SQL has no WHERE. Only the
// outer statement's keywords count, never a word inside a literal or comment.
QString CondicionPropia(const QString& sql);

// The where text of the page statement: " where ", the host's condition and
// the search filter, each in parentheses. Throws CondicionRechazada.
QString ArmarWhere(const QString& sql, const QString& filtro);

struct EntradaPaginado {
    QString sql;           // as stored, with its appended blank
    QString primaryKey;    // replaced by "ID" when empty
    qint32 pageSize = 0;
    QString pagina;        // the page list's current entry text
    qint16 find = 2;
    QString orderBy;
    QString filtro;        // the search filter
    QString where;         // what ArmarWhere gave
    bool oracle = false;
};

// The rows the pages before page `pagina` (the page list's entry text, read
// by its leading digits) hold. Throws Desbordamiento beyond the 32-bit range.
qint32 FilasSaltadas(qint32 pageSize, const QString& pagina);

// The paged FROM clause of a host paged as written (consulta_derivada.h);
// empty for any other.
// Writes "ID" back into `e.primaryKey` when it was empty. Throws
// Desbordamiento when the skip count leaves the 32-bit range, and
// CondicionRechazada.
QString ArmarFromPaginado(EntradaPaginado& e);

// The one-row probe of the column discovery.
QString TextoSonda(const QString& sql);

// The counting statement the page list is built from (and the export
// exports) of a host paged as written: with a search filter, the filter
// joined to the host's condition, each in parentheses. `listaSelect` is the select list already expanded by
// ArmarListaCampos, in its working form with "|". Throws CondicionRechazada.
QString SentenciaConteo(const QString& sql, const QString& filtro, const QString& listaSelect);

// A statement that counts the rows of `sentencia` without fetching them
// (a WITH clause of its own before it); empty when the statement cannot be
// wrapped (a procedure call).
QString ConsultaCuenta(const QString& sentencia);

// The statement text up to its ORDER BY at the outer level (outside
// parentheses and quotes); the text unchanged when it has none, or when
// the order decides the rows a TOP, LIMIT or OFFSET keeps.
QString SinOrdenExterior(const QString& sentencia);

// A list's separating commas as "|" and back; commas and "|" inside a literal,
// a quoted name or a comment stay.
QString ComasEnBarras(const QString& lista);
QString BarrasEnComas(const QString& lista);

// The items of a list split at its commas outside parentheses and literals.
QStringList PartesDeLista(const QString& lista);

// The select list in the page loader's working form: "Decimal(10,2)" as
// "Decimal(14â2)", every "," as "|", every "â" back as ",".
QString FormaTrabajoCampos(QString campos);

// The sort of the outer page statement with each plain column name qualified
// by the derived table "Paginacion": the select list converts dates to text
// under the column's own name, and an unqualified name sorts by that text.
QString OrdenPaginacion(const QString& orderBy);

// The page statement: "SELECT ", a blank, the list (its "|" back to ","),
// then the FROM clause, the where text and the sort, each after a blank. With a
// paged FROM clause the sort names the derived table's columns.
QString SentenciaPagina(const QString& lista, const QString& from, const QString& where,
                        const QString& orderBy);

// A JOIN, a GROUP BY, a HAVING or WINDOW clause: the grid hides its column
// and sort controls.
bool ConJoinOAgrupada(const QString& sql);
bool ConJoinOAgrupada(const ado::sql::Consulta& c);

// ORDER BY of the natural order: the SQL's tail from its ORDER BY with the
// blank before it; `anterior` when no blank stands before it.
QString OrdenNatural(const QString& sql, const QString& anterior);

// "        Página        3 de 12".
QString TextoPagina(qint32 actual, qint32 ultima);

// Pages for a row count (0 rows, 0 pages).
qint32 NumeroPaginas(qint64 filas, qint32 pageSize);

// The table named after the outer FROM.
QString TablaOrigen(const QString& sql);

}  // namespace grid
