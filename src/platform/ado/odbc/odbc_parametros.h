#pragma once
// Values bound to the "?" marks of a prepared ODBC statement.
#include <QVariant>
#include <QVector>

#include <sql.h>
#include <sqlext.h>

#include <memory>

namespace ado::odbc {

// Holds the bound buffers, which must outlive the execution. An invalid or
// null QVariant is an SQL NULL; integers and booleans bind as numbers,
// floating values as doubles, dates and times as timestamps, byte arrays as
// binaries and anything else as its text.
class Parametros {
public:
    Parametros();
    ~Parametros();
    Parametros(const Parametros&) = delete;
    Parametros& operator=(const Parametros&) = delete;

    // Binds `valores` to the prepared statement `st`; false on a driver
    // failure, its diagnostics left on `st`.
    bool Enlazar(SQLHSTMT st, const QVector<QVariant>& valores);

private:
    struct Valor;
    std::unique_ptr<Valor[]> valores_;
};

}  // namespace ado::odbc
