#pragma once
// SQLite's failures as the errors of the record-access layer, with the SQL
// Server native numbers the program branches on.
#include "platform/ado/errors.h"

namespace ado::sqlite {

// A failure with SQLite's extended result code and message.
Error ErrorSqlite(int codigoExtendido, const QString& mensaje);
// A statement stopped by the command time-out.
Error ErrorTiempoAgotado();
// The statement was stopped by the connection's watcher (its caller asked).
Error ErrorCancelada();
// The operator cancelled the wait for another connection's lock: a cancelled
// statement that names the lock (native 1205), so its caller can say why.
Error ErrorEsperaCancelada();
// Any other failure of the engine layer with its own (Spanish) text.
Error ErrorMotor(qint32 numero, qint32 nativo, const QString& estado, const QString& texto);

constexpr qint32 kErrTiempoAgotado = qint32(0x80040E31);

}  // namespace ado::sqlite
