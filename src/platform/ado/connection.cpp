/*
 * Opens and runs a database connection. Open parses the connection string, asks CrearBackend for
 * an engine and passes it the settings stored here. These settings are timeout, page mode, watcher
 * and read observer. Each later setter also passes its value to an open engine, so the settings
 * survive reopening. Every operation first goes through Preparar, then calls the backend, and ends
 * in Fallo when the backend fails or in Hecho when it succeeds. Four pieces of state are shared
 * along that path: errores_ (cleared at the start of each operation), rota_ (lost link), deshecha_
 * (transaction undone by the engine) and nivelTransaccion_ (0 or 1). The test fault counters
 * fallasPendientes_ and fallaEn_ are used up inside Preparar; perderTras_ carries a loss that
 * Hecho reports after the engine has run.
 */
#include "platform/ado/connection.h"

#include "platform/ado/backend.h"
#include "platform/ado/recordset.h"
#include "platform/ado/zona_local.h"

namespace ado {

namespace {

const QString kFuenteAdo = QStringLiteral("ADODB.Connection");
// Reported by Open when CrearBackend returns no backend for the parsed parameters.
constexpr qint32 kErrProveedorNoEncontrado = 3706;
constexpr qint32 kErrTransaccionActiva = qint32(0x8004D013);

// Keeps the rows whose column `columna` equals `valor` (by `igual`, else
// without regard to case); an empty `valor` keeps them all.
void Filtrar(Resultado& r, const QString& columna, const QString& valor,
             const std::function<bool(const QString&, const QString&)>& igual = {}) {
    // An empty restriction means "any", so the rows are left untouched.
    if (valor.isEmpty()) return;
    int indice = -1;
    // When several columns match without regard to case, the last one wins, because indice is
    // overwritten on each match.
    for (int i = 0; i < r.columnas.size(); ++i)
        if (r.columnas.at(i).nombre.compare(columna, Qt::CaseInsensitive) == 0) indice = i;
    // A result without the column is not filtered at all, so every row stays.
    if (indice < 0) return;
    QVector<QVector<QVariant>> quedan;
    for (auto& fila : r.filas)
        if (igual ? igual(fila.value(indice).toString(), valor)
                  : fila.value(indice).toString().compare(valor, Qt::CaseInsensitive) == 0)
            quedan.append(std::move(fila));
    r.filas = std::move(quedan);
}

}  // namespace

Connection::Connection() = default;

Connection::~Connection() {
    // Closes the engine explicitly before the unique_ptr destroys it.
    if (backend_) backend_->Cerrar();
}

void Connection::Error(qint32 numero, const QString& descripcion) {
    errores_.Add({numero, 0, QString(), descripcion, kFuenteAdo});
}

void Connection::FallaPerdida() {
    errores_.Add({kErrFallaNoEspecificada, kNativoRed, QStringLiteral("08S01"),
                  QStringLiteral("[DBNETLIB][ConnectionWrite (send()).]Error general de red. "
                                 "Compruebe la documentación de la red."),
                  QStringLiteral("Microsoft OLE DB Provider for SQL Server")});
    // From here Preparar refuses every operation with kErrConexionCerrada, until Open or Close
    // clears rota_.
    rota_ = true;
}

bool Connection::Reentrada() {
    if (!backend_ || !backend_->Ocupado()) return false;
    // The refusal replaces the whole error list with the single busy error.
    errores_.Clear();
    Error(kErrConexionOcupada,
          QStringLiteral("No se puede usar la conexión mientras otra de sus operaciones está en curso."));
    return true;
}

bool Connection::Preparar(bool deshacer) {
    if (Reentrada()) return false;
    errores_.Clear();
    // Pending lost links are used up one per operation, even on a closed connection. Example:
    // SimularPerdidaConexion(2) makes the next two operations fail this way, and the first one
    // already sets rota_.
    if (fallasPendientes_ > 0) {
        --fallasPendientes_;
        FallaPerdida();
        return false;
    }
    // The countdown only moves on an open, unbroken connection, and a rollback only counts when
    // the fault is Perdida. Example: SimularFalla(1, Rechazo). The first call compares 1 with 0
    // and leaves 0, so the operation runs. The second compares 0 with 0, leaves -1 and fails.
    if (fallaEn_ >= 0 && backend_ && !rota_ && (!deshacer || falla_ == Falla::Perdida)) {
        if (fallaEn_-- == 0) {
            // This one runs on the engine; its answer never arrives.
            if (falla_ == Falla::PerdidaTrasEjecutar) {
                // The operation still runs on the engine; Hecho reports the loss once it returns.
                perderTras_ = true;
            } else {
                FallaSimulada();
                return false;
            }
        }
    }
    if (rota_ || !backend_) {
        Error(kErrConexionCerrada, QStringLiteral("La conexión está cerrada o no es válida para esta operación."));
        return false;
    }
    // Only RollbackTrans (deshacer) gets past a transaction the engine undid.
    if (deshecha_ && !deshacer) {
        errores_.Add({kErrTransaccionDeshecha, 0, QStringLiteral("25000"),
                      QStringLiteral("La base de datos deshizo la transacción por un error anterior; nada de ella "
                                     "quedó grabado."),
                      kFuenteAdo});
        return false;
    }
    return true;
}

bool Connection::Hecho() {
    // The transaction may also end behind the connection's back (a ROLLBACK
    // run as a statement): the statements after it must not run on their own.
    if (nivelTransaccion_ > 0 && !rota_ && backend_ && !backend_->TransaccionActiva()) deshecha_ = true;
    // perderTras_ is consumed here, so the injected loss hits exactly one operation.
    if (!perderTras_) return true;
    perderTras_ = false;
    FallaPerdida();
    return false;
}

void Connection::FallaSimulada() {
    switch (falla_) {
    case Falla::Perdida:
    case Falla::PerdidaTrasEjecutar:
        FallaPerdida();
        break;
    case Falla::Rechazo:
        errores_.Add({kErrEscrituraDenegada, kNativoPermisoDenegado, QStringLiteral("42000"),
                      QStringLiteral("Se denegó el permiso de escritura en la base de datos."), kFuenteAdo});
        break;
    case Falla::DiscoLleno:
        errores_.Add({kErrDiscoLleno, kNativoDiscoLleno, QStringLiteral("HY000"),
                      QStringLiteral("No queda espacio en el disco para la base de datos."), kFuenteAdo});
        break;
    case Falla::TextoRechazado:
        errores_.Add({kErrTextoRechazado, 102, QStringLiteral("42000"),
                      QStringLiteral("Sintaxis incorrecta cerca de la palabra clave."), kFuenteAdo});
        break;
    case Falla::Bloqueo:
        errores_.Add({kErrFallaNoEspecificada, kNativoBloqueo, QStringLiteral("40001"),
                      QStringLiteral("Otra conexión tiene bloqueada la base de datos; vuelva a ejecutar la "
                                     "transacción."),
                      kFuenteAdo});
        break;
    }
}

// Only the first error's SQL state decides whether the link is lost. The function always returns
// false so callers can write "return Fallo();".
bool Connection::Fallo() {
    if (!errores_.Empty() && errores_.Item(0).SQLState.startsWith(QLatin1String("08"))) rota_ = true;
    // Some failures make the engine undo the whole transaction (a full disk
    // among them): what follows must not run outside it, each statement on
    // its own.
    if (nivelTransaccion_ > 0 && backend_ && !rota_ && !backend_->TransaccionActiva()) deshecha_ = true;
    return false;
}

bool Connection::Open(const QString& cadena, const QString& usuario, const QString& clave, int) {
    errores_.Clear();
    // Open never reopens: the caller must Close first.
    if (backend_) {
        Error(kErrObjetoAbierto, QStringLiteral("No se permite realizar esta operación si el objeto está abierto."));
        return false;
    }
    // A non-empty string replaces the stored one even if opening then fails.
    if (!cadena.isEmpty()) cadena_ = cadena;
    // Open uses up pending lost links, but not the SimularFalla countdown; only Preparar moves
    // that countdown.
    if (fallasPendientes_ > 0) {
        --fallasPendientes_;
        FallaPerdida();
        return false;
    }
    ParametrosConexion p = LeerCadenaConexion(cadena_);
    // Explicit arguments override the credentials taken from the string.
    if (!usuario.isEmpty()) p.usuario = usuario;
    if (!clave.isEmpty()) p.clave = clave;
    FijarZonaLocal();
    std::unique_ptr<Backend> motor = CrearBackend(p);
    if (!motor) {
        Error(kErrProveedorNoEncontrado,
              QStringLiteral("No se encuentra el proveedor especificado. Es posible que no esté instalado "
                             "correctamente."));
        return false;
    }
    // On failure the engine is dropped and backend_ stays null. Abrir's errors remain in errores_.
    if (!motor->Abrir(p, errores_)) return false;
    motor->TiempoEspera(tiempoEspera_);
    motor->PaginasComoEscritas(paginasComoEscritas_);
    motor->Vigilar(vigilante_);
    motor->ObservarLecturas(observador_);
    backend_ = std::move(motor);
    // A fresh engine starts with no transaction, no lost link and no pending loss.
    nivelTransaccion_ = 0;
    rota_ = false;
    deshecha_ = false;
    perderTras_ = false;
    return true;
}

void Connection::Close() {
    if (Reentrada()) return;
    errores_.Clear();
    if (backend_) backend_->Cerrar();
    // Close on a closed connection only clears the errors and the flags.
    backend_.reset();
    nivelTransaccion_ = 0;
    rota_ = false;
    deshecha_ = false;
    perderTras_ = false;
}

int Connection::State() const { return backend_ ? adStateOpen : adStateClosed; }

bool Connection::Execute(const QString& sql, qint64* filasAfectadas, Recordset* resultado, int) {
    // The recordset is closed before anything else, so it ends up closed even when the operation
    // fails.
    if (resultado) resultado->Close();
    Resultado r;
    if (!Preparar()) return false;
    if (!backend_->Ejecutar(sql, r, errores_)) return Fallo();
    if (!Hecho()) return false;
    if (filasAfectadas) *filasAfectadas = r.filasAfectadas;
    // A statement without rows leaves the recordset closed.
    if (resultado && r.conFilas) resultado->Cargar(std::move(r), this, sql);
    return true;
}

bool Connection::Ejecutar(const QString& sql, Resultado& resultado) {
    if (!Preparar()) return false;
    if (!backend_->EjecutarLectura(sql, resultado, errores_)) return Fallo();
    return Hecho();
}

bool Connection::EjecutarParametros(const QString& sql, const QVector<QVariant>& valores, Resultado& resultado) {
    if (!Preparar()) return false;
    if (!backend_->EjecutarParametros(sql, valores, resultado, errores_)) return Fallo();
    return Hecho();
}

bool Connection::BeginTrans() {
    if (!Preparar()) return false;
    // Transactions never nest: the level is only ever 0 or 1.
    if (nivelTransaccion_ > 0) {
        errores_.Add({kErrTransaccionActiva, 0, QString(),
                      QStringLiteral("Sólo puede haber una transacción activa en esta sesión."), kFuenteAdo});
        return false;
    }
    if (!backend_->Iniciar(errores_)) return Fallo();
    // Begun on the engine, then the link went: the server undoes it.
    if (!Hecho()) return false;
    nivelTransaccion_ = 1;
    deshecha_ = false;
    return true;
}

bool Connection::CommitTrans() {
    // A refusal while a transaction is open still ends it through CommitFallido. With a lost link
    // (rota_), no rollback is sent to the engine.
    if (!Preparar()) return CommitFallido();
    if (nivelTransaccion_ == 0) {
        errores_.Add({kErrTransaccionDeshecha, 0, QString(), QStringLiteral("No hay ninguna transacción activa."),
                      kFuenteAdo});
        return false;
    }
    if (!backend_->Confirmar(errores_)) {
        // Fallo runs first so that rota_ is set before CommitFallido decides whether to send the
        // rollback.
        Fallo();
        return CommitFallido();
    }
    // Cleared before Hecho, so a commit whose answer is lost still leaves no transaction behind.
    nivelTransaccion_ = 0;
    // Committed on the engine, but the answer was lost with the link.
    return Hecho();
}

// What was not confirmed is undone, so the next BeginTrans starts afresh; the
// commit's own failure is what the caller reads.
bool Connection::CommitFallido() {
    deshecha_ = false;
    if (nivelTransaccion_ == 0) return false;
    nivelTransaccion_ = 0;
    if (backend_ && !rota_) {
        // The rollback's own errors go into a discarded list, so errores_ keeps the commit's
        // failure.
        Errors ignorados;
        backend_->Deshacer(ignorados);
    }
    return false;
}

bool Connection::RollbackTrans() {
    // Not the transaction of the operation under way.
    if (Reentrada()) return false;
    const bool habia = nivelTransaccion_ > 0;
    // The transaction ends even when the engine or the link reports a failure.
    nivelTransaccion_ = 0;
    deshecha_ = false;
    // deshecha_ is already false here, so the undone-transaction check cannot block the rollback.
    if (!Preparar(true)) return false;
    if (!habia) {
        errores_.Add({kErrTransaccionDeshecha, 0, QString(), QStringLiteral("No hay ninguna transacción activa."),
                      kFuenteAdo});
        return false;
    }
    if (!backend_->Deshacer(errores_)) return Fallo();
    return true;
}

int Connection::NivelTransaccion() const { return nivelTransaccion_; }

bool Connection::OpenSchema(int tipo, const QStringList& restricciones, Recordset& resultado) {
    resultado.Close();
    if (!Preparar()) return false;
    Resultado r;
    // Only tables and columns are supported; any other type fails with kErrNoSoportado.
    if (tipo == adSchemaTables) {
        if (!backend_->Tablas(r, errores_)) return Fallo();
        if (!Hecho()) return false;
        // Table names follow the engine's naming rule; table types are compared without regard to
        // case.
        Filtrar(r, QStringLiteral("TABLE_NAME"), restricciones.value(2),
                [this](const QString& a, const QString& b) { return MismoNombreObjeto(a, b); });
        Filtrar(r, QStringLiteral("TABLE_TYPE"), restricciones.value(3));
    } else if (tipo == adSchemaColumns) {
        // The table restriction goes to the backend; the column restriction is applied here.
        if (!backend_->Columnas(restricciones.value(2), r, errores_)) return Fallo();
        if (!Hecho()) return false;
        Filtrar(r, QStringLiteral("COLUMN_NAME"), restricciones.value(3));
    } else {
        Error(kErrNoSoportado, QStringLiteral("El proveedor no admite el tipo de esquema solicitado."));
        return false;
    }
    resultado.Cargar(std::move(r), this, QString());
    return true;
}

bool Connection::MismoNombreObjeto(const QString& a, const QString& b) const {
    // Without an engine only exactly equal names match.
    return backend_ ? backend_->MismoNombreObjeto(a, b) : a == b;
}

QString Connection::ConnectionString() const { return cadena_; }
void Connection::SetConnectionString(const QString& cadena) { cadena_ = cadena; }

int Connection::CommandTimeout() const { return tiempoEspera_; }
void Connection::SetCommandTimeout(int segundos) {
    // A negative timeout is stored as 0.
    tiempoEspera_ = segundos < 0 ? 0 : segundos;
    if (backend_) backend_->TiempoEspera(tiempoEspera_);
}

void Connection::SetPaginasComoEscritas(bool comoEscritas) {
    paginasComoEscritas_ = comoEscritas;
    if (backend_) backend_->PaginasComoEscritas(comoEscritas);
}

void Connection::EsperarPaginas() {
    if (backend_) backend_->EsperarPaginas();
}

void Connection::SetVigilante(std::function<bool()> vigilante) {
    vigilante_ = std::move(vigilante);
    if (backend_) backend_->Vigilar(vigilante_);
}

void Connection::SetObservadorLecturas(std::function<void(PasoLectura)> observador) {
    observador_ = std::move(observador);
    if (backend_) backend_->ObservarLecturas(observador_);
}

int Connection::IsolationLevel() const { return aislamiento_; }
void Connection::SetIsolationLevel(int nivel) { aislamiento_ = nivel; }
int Connection::CursorLocation() const { return ubicacionCursor_; }
void Connection::SetCursorLocation(int ubicacion) { ubicacionCursor_ = ubicacion; }
QString Connection::DefaultDatabase() const { return baseDefecto_; }
void Connection::SetDefaultDatabase(const QString& base) { baseDefecto_ = base; }

QString Connection::Motor() const { return backend_ ? backend_->Motor() : QString(); }

void Connection::SimularPerdidaConexion(int operaciones) { fallasPendientes_ = qMax(0, operaciones); }

void Connection::SimularFalla(int exitosas, Falla tipo) {
    // Any negative value becomes -1, which means no fault is pending.
    fallaEn_ = exitosas < 0 ? -1 : exitosas;
    falla_ = tipo;
}

QStringList Connection::ClavePrimaria(const QString& tabla) {
    // Returns empty on a closed or broken connection and leaves the errors as they are.
    return backend_ && !rota_ ? backend_->ClavePrimaria(tabla) : QStringList();
}

}  // namespace ado
