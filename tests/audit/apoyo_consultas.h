#pragma once
// Reading the demo database back through the database object.
#include "db/db_dll.h"
#include "platform/ado/recordset.h"

#include <QStringList>

namespace prueba {

// The first column of every row of a query.
inline QStringList ColumnaDeConsulta(const QString& sql) {
    ado::Recordset rs;
    db::gDB().AbrirRecordset(sql, rs);
    QStringList r;
    for (; rs.State() == ado::adStateOpen && !rs.Eof(); rs.MoveNext())
        r << rs.Valor(0).toString();
    return r;
}

// A table or view of that name exists in the embedded database.
inline bool ExisteObjetoEnBase(const QString& nombre) {
    return !ColumnaDeConsulta(QStringLiteral("SELECT name FROM sqlite_master WHERE name = '") + nombre +
                              QStringLiteral("'"))
                .isEmpty();
}

}  // namespace prueba
