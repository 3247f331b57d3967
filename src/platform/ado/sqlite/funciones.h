#pragma once
// The SQL Server built-ins the program's statements call, as SQLite
// functions under the names the statement adapter writes: getdate, len,
// charindex, sqlsrv_convert, sqlsrv_texto (the conversion of a text column,
// which never reads its value as a date), sqlsrv_numero (of a numeric column,
// whose stored text a conversion leaves as stored), system_user, fn_solo_fecha, and like (Unicode
// case folding, trailing blanks of the text ignored); and SQLite's random,
// randomblob, last_insert_rowid, changes and total_changes, which tell that
// they were read (lecturas_volatiles.h), as getdate and system_user do. Also
// the program's own vq_texto_celda: the text a grid cell shows of a value
// (platform/ado/texto_celda.h).
#include <QByteArray>
#include <QString>

struct sqlite3;

namespace ado::sqlite {

// `usuario` is the login system_user() answers; it must outlive `db`.
// `relojDelPrograma`: getdate() reads the application's clock; false for a
// connection on another thread, where it fails.
void RegistrarFunciones(sqlite3* db, const QByteArray* usuario, bool relojDelPrograma = true);

// LIKE with % and _ over case-folded characters; `escape` 0 for none.
bool CoincideLike(const QByteArray& patron, const QByteArray& texto, char32_t escape = 0);

}  // namespace ado::sqlite
