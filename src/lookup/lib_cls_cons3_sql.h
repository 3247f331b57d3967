#pragma once
// The query a lookup shows, composed from the mask file, a fixed column list,
// the table's own columns or the caller's statement. Kept apart from the
// dialogs so every route can be checked on the engine alone.
#include "platform/ado/sql/condicion.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class DB_Dll;
}

namespace lookup {

// A filter longer than one character that does not open with "(" gets
// wrapped as " (" + filter + ") ", its line comments as blanks; one whose
// parentheses do not balance, or that leaves a literal or comment open,
// stays as it is.
QString EnvolverWhere(const QString& where);

// TOP of a composed lookup: the number the setting starts with, rounded half
// to even; 1000 when it is 0 or missing.
int LimiteFilas(const QString& topConsArt);

// True for a comma-separated list of plain or bracketed column names (a lone
// "*" too); `unaSola` asks for exactly one name (a table, dotted parts allowed).
bool EsListaIdentificadores(const QString& lista, bool unaSola = false);

// A mask's "|A|B|" as "A,B"; blank gives "*".
QString ColumnasDeMascara(const QString& campos);

// The caller's filter added to a whole statement: before a top-level GROUP BY
// or ORDER BY (or the closing ";"), joined by AND to the statement's own
// condition (each in parentheses), else after " WHERE "; a filter that brings
// its own leading WHERE keyword loses it. Nothing when the filter or the
// statement cannot stand whole in parentheses (`motivo` tells why).
std::optional<QString> AgregarFiltroASentencia(const QString& sentencia, const QString& where,
                                               ado::sql::Encierro* motivo = nullptr);

// True when the statement orders its rows itself (an ORDER BY outside
// literals and comments).
bool TieneOrderBy(const QString& sentencia);

enum class RutaConsulta { Mascara, Sentencia, SentenciaOpcional, Fija, Columnas, Rechazada };

struct PedidoConsulta {
    QString SQL;                 // table or view name, or a whole statement
    QString CampoBusqueda;
    QString Where;               // already wrapped (EnvolverWhere)
    QString SentenciaOpcional;
    bool usarMascaras = false;
    QString rutaMascaras;
    int limite = 1000;
};

struct ConsultaCompuesta {
    RutaConsulta ruta = RutaConsulta::Rechazada;
    QString sql;
    QString campoBusqueda;   // what the lookup writes back into CampoBusqueda
    QString mensaje;         // why it was refused (shown by the caller)
};

// The query of one lookup. The only database read is the column probe of a
// table without mask or fixed list, on `base`.
ConsultaCompuesta ComponerConsulta(const PedidoConsulta& p, db::DB_Dll& base);

// The names of a table's columns in the order of its rows; empty when it
// cannot be read.
QStringList ColumnasDeTabla(const QString& tabla, db::DB_Dll& base);

}  // namespace lookup
