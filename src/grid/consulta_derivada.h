#pragma once
// How the grid reads its host's rows. A host paged as written is one SELECT
// of one table or view by name whose rows stand each on its own; any other
// (TOP, DISTINCT, a cut, a join, a grouping, a window, a WITH clause, a
// compound, a sub-query in FROM...) would change if its table were paged, so
// it is read whole as one derived table: its count, its pages and its
// searches are the host's own rows, each page a slice of them in their order.
#include "grid/busqueda.h"
#include "platform/ado/sql/condicion.h"
#include "platform/ado/sql/consulta.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace grid {

enum class LecturaHost {
    ComoEscrita,   // the page statement pages its table by key
    Derivada,      // one derived table, paged by position
    SinPaginar,    // a procedure call: run as written
};
LecturaHost ComoLeerHost(const QString& sql);
LecturaHost ComoLeerHost(const ado::sql::Consulta& c);

// The derived table's name in every statement read over it.
inline const QString kAliasDerivada = QStringLiteral("Paginacion");
// The column a host whose order names what it does not show carries its
// rows' places in: pages are read in its order, and no page shows it.
inline const QString kColumnaOrdenDerivada = QStringLiteral("Orden_Paginacion");

struct HostDerivado {
    QString prefijo;         // its WITH clause and a blank, written before the whole statement
    QString cuerpo;          // the query the derived table holds; its ORDER BY only with its cut
    QString cuerpoPaginas;   // the same, carrying kColumnaOrdenDerivada where its order needs it
    QString natural;         // its own order over the derived table's columns; empty without one
    // Its order names what its rows do not give (a DISTINCT's or a
    // compound's): it cannot be kept over the derived table.
    std::optional<ado::sql::Encierro> ordenRechazado;
};

// The host read as one derived table; nothing for a host read otherwise.
// Its order is read by OrdenarHostDerivado.
std::optional<HostDerivado> LeerHostDerivado(const QString& sql);
std::optional<HostDerivado> LeerHostDerivado(const ado::sql::Consulta& c);

// The host's own order, once the derived table's columns are known
// (`columnas`: each of them in order, as the engine names them): each term
// named by the column it stands for, or, where one does not stand for a
// column, every term in a column of its own (kColumnaOrdenDerivada).
void OrdenarHostDerivado(HostDerivado& d, const QString& sql, const QStringList& columnas);

// "(cuerpo) Paginacion".
QString TablaDeHost(const HostDerivado& d);

// The one-row probe of the derived table's columns.
QString SondaDerivada(const HostDerivado& d);

// What the grid counts (and exports): the host itself without a search,
// else `listaSelect` (the working form, with "|") of the derived table's
// rows under the search. Throws CondicionRechazada.
QString ConteoDerivado(const QString& sql, const HostDerivado& d, const QString& filtro,
                       const QString& listaSelect);

struct EntradaPaginaDerivada {
    QString lista;        // the select list, working form
    QString where;        // ArmarWhere of no host: the search filter alone
    QString orderBy;      // the grid's ORDER BY (the natural order, or the user's sort); may be empty
    qint32 pageSize = 0;
    QString pagina;       // the page list's current entry text
    Dialecto dialecto = Dialecto::SqlServer;
};

// The page: the slice of the derived table's rows under the search, in the
// grid's order, `pageSize` rows after those of the pages before. Throws
// Desbordamiento when the rows skipped leave the 32-bit range.
QString SentenciaPaginaDerivada(const HostDerivado& d, const EntradaPaginaDerivada& e);

}  // namespace grid
