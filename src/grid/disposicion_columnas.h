#pragma once
// The user's column choice kept in TA_CONFIG_FORM: one row per program
// launch (its start-up values but the password) and SQL login. The row
// holds column names only; on reading they are checked against the
// columns the query has and the select list is built here again.
#include "db/transaccion.h"
#include "grid/lista_campos.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace grid {

// FORMULARIO: the executable's name and the start-up values its command line
// holds as the start-up reads them, "@Name=value; " in a fixed order, cut to
// 100 characters. They are read with the password's entry left out, and
// nothing else: launches that differ only in the password share the key, and
// the password is never in it.
QString ClaveFormulario(const QString& ejecutable, const QString& lineaComandos);

// The bracketed column names of a select list or of a saved value, in
// order, each once (a name in a date conversion counts once).
QStringList NombresColumnas(const QString& lista);

// VALOR of the row: "[a]|[b]|..." without the key column.
QString ValorDisposicion(const QStringList& nombres, const QString& primaryKey);

// The select list of the chosen columns that the query has: "[a]", date
// columns as their conversion, the key column last; empty when none of
// them is known.
QString ArmarCamposSel(const QStringList& nombres, const QList<CampoSonda>& columnas, qint16 formatDate,
                       const QString& primaryKey);

// The saved value, or nothing when there is no row (or it cannot be read).
std::optional<QString> LeerDisposicion(const QString& formulario, const QString& usuario);

// How a save of the row ended.
struct GrabacionDisposicion {
    db::Confirmacion resultado = db::Confirmacion::NoHecha;   // Hecha: the row holds the value
    bool releida = false;   // the link was lost at the commit: the row was read back to tell
    QString motivo;         // why it was not saved
    explicit operator bool() const { return resultado == db::Confirmacion::Hecha; }
};
// Replaces the row in one transaction.
GrabacionDisposicion GrabarDisposicion(const QString& formulario, const QString& usuario, const QString& valor);

// The columns of a table as a one-row probe gives them.
QList<CampoSonda> ColumnasTabla(const QString& tabla);

}  // namespace grid
