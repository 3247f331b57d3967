/*
 * Turns a connection error into the operator's reason and runs one transaction on a database
 * object's shared connection. The constructor begins it, each Paso keeps the first failure's
 * reason, and Terminar, called once directly or by the destructor, commits or rolls back and
 * reconnects after a lost link; Confirmar then reads back a commit lost with the link.
 */
#include "db/transaccion.h"

#include "db/db_dll.h"
#include "platform/ado/connection.h"

namespace db {

// Checked in order, so a lost link outranks every other code; SQLSTATE class 08 is a connection
// exception.
QString MotivoFallo(const ado::Error& e) {
    if (e.NativeError == ado::kNativoRed || e.Number == ado::kErrConexionCerrada ||
        e.SQLState.startsWith(QLatin1String("08")))
        return QStringLiteral("se perdió la conexión con la base de datos");
    if (e.Number == ado::kErrOperacionCancelada)
        return e.NativeError == ado::kNativoBloqueo
                   ? QStringLiteral("se canceló la espera mientras otra conexión tenía bloqueada la base de datos")
                   : QStringLiteral("se canceló la operación");
    if (e.NativeError == ado::kNativoTruncado)
        return QStringLiteral("un valor es más largo de lo que admite su columna en la base de datos");
    if (e.NativeError == ado::kNativoBloqueo)
        return QStringLiteral("otra conexión tiene bloqueada la base de datos; vuelva a intentarlo");
    QString texto = e.Description.trimmed();
    // The caller's sentence goes on after it.
    while (texto.endsWith(QLatin1Char('.'))) texto.chop(1);
    if (texto.isEmpty()) return QStringLiteral("la base de datos rechazó la operación");
    return texto;
}

TransaccionDB::TransaccionDB(DB_Dll& base) : base_(base) {
    iniciada_ = base_.gCnn->BeginTrans();
    // The begin's failure is recorded now, so Terminar reports it instead of the generic reason.
    if (!iniciada_) Paso(false);
}

TransaccionDB::~TransaccionDB() {
    // Leaving scope unfinished rolls back.
    if (!terminada_) Terminar(false);
}

bool TransaccionDB::Paso(bool ok) {
    if (!ok && !motivo_) {
        const ado::Errors& errores = base_.gCnn->errors();
        motivo_ = errores.Empty() ? QStringLiteral("la base de datos rechazó la operación")
                                  : MotivoFallo(errores.Item(0));
    }
    return ok;
}

bool TransaccionDB::Falla(const QString& motivo) {
    if (!motivo_) motivo_ = motivo;
    return false;
}

bool TransaccionDB::Terminar(bool bien) {
    // A later call does no work and answers from the recorded reason.
    if (terminada_) return bien && !motivo_;
    terminada_ = true;
    ado::Connection& cnn = *base_.gCnn;
    if (iniciada_ && bien && !motivo_) {
        if (Paso(cnn.CommitTrans())) return true;
        // The commit failed with the link lost, so it may have been applied; only then is the
        // outcome unknown.
        incierta_ = cnn.EnlacePerdido();
    }
    // Rolls back only while the connection still holds an open transaction.
    if (iniciada_ && cnn.EnTransaccion()) cnn.RollbackTrans();
    if (cnn.EnlacePerdido()) base_.ReintentaConectar();
    if (!motivo_) motivo_ = QStringLiteral("la base de datos rechazó la operación");
    return false;
}

Confirmacion TransaccionDB::Confirmar(const std::function<std::optional<bool>(ado::Connection&)>& leer) const {
    if (!incierta_) return Confirmacion::NoHecha;
    ado::Connection& cnn = *base_.gCnn;
    if (!base_.gOpenFlag || cnn.State() != ado::adStateOpen) return Confirmacion::Desconocida;
    const std::optional<bool> hecha = leer(cnn);
    if (!hecha) return Confirmacion::Desconocida;
    return *hecha ? Confirmacion::Hecha : Confirmacion::NoHecha;
}

}  // namespace db
