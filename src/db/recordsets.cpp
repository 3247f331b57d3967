// Opening queries and running statements on the connection.
#include "db/db_dll.h"
#include "db/texto_sql.h"

#include "platform/ui/aplicacion.h"
#include "platform/ui/dialogos.h"

#include <optional>

namespace db {

// The list holds what the provider reported, not the layer's own refusal of
// a connection that was never opened or was closed on purpose.
bool DB_Dll::ErroresDeProveedor() const {
    const ado::Errors& errores = gCnn->errors();
    if (errores.Empty()) return false;
    // The list counts as the layer's own refusal only when its first error is the
    // closed-connection number and the connection really is closed.
    return !(errores.Item(0).Number == ado::kErrConexionCerrada && gCnn->State() == ado::adStateClosed);
}

// Decided by this instance's connection string, whereas ORACLE_Dicc checks gConnString.
bool DB_Dll::EsOracle() const {
    return gCnn->ConnectionString().contains(QLatin1String("ORACLE"), Qt::CaseInsensitive);
}

void DB_Dll::AbrirRecordset(const QString& SentenciaSQL, ado::Recordset& LRCS, ado::Connection* Conexionactiva,
                            int CursorType, int LockType, int Options, bool ConvOracle) {
    // Copies the text, so the caller's statement is left unchanged while the rewriting overload is
    // reused.
    QString copia = SentenciaSQL;
    AbrirRecordset(copia, LRCS, Conexionactiva, CursorType, LockType, Options, ConvOracle);
}

// The caller's SentenciaSQL receives the synonym-rewritten text.
void DB_Dll::AbrirRecordset(QString& SentenciaSQL, ado::Recordset& LRCS, ado::Connection* Conexionactiva,
                            int CursorType, int LockType, int Options, bool ConvOracle) {
    AbrirConsulta(
        SentenciaSQL, Conexionactiva, ConvOracle, [&] { CierraRecordset(LRCS); },
        [&](const QString& consulta, ado::Connection& conexion) {
            return LRCS.Open(consulta, conexion, CursorType, LockType, Options);
        });
}

// Cursors take the same steps through AbrirConsulta and are closed with cursor.Close.
void DB_Dll::AbrirCursor(const QString& SentenciaSQL, ado::Cursor& cursor, ado::Connection* Conexionactiva,
                         bool ConvOracle) {
    QString copia = SentenciaSQL;
    AbrirConsulta(
        copia, Conexionactiva, ConvOracle, [&] { cursor.Close(); },
        [&](const QString& consulta, ado::Connection& conexion) { return cursor.Open(consulta, conexion); });
}

void DB_Dll::AbrirConsulta(QString& SentenciaSQL, ado::Connection* Conexionactiva, bool ConvOracle,
                           const std::function<void()>& cerrar,
                           const std::function<bool(const QString&, ado::Connection&)>& abrir) {
    // Starts at 2, so in ProcedimientoPerdida a connection reopened on its first attempt raises it
    // to the limit of 3 and returns Seguir, which leads to the error dialog. The counter is never
    // reset between retries.
    int contador = 2;
    // Steps run in this order. A retry repeats only the step that failed, because paso stays where
    // it was.
    enum class Paso { Cerrar, Vistas, Oracle, Abrir, Eventos, Fin };
    Paso paso = Paso::Cerrar;
    QString consulta;
    auto siguiente = [](Paso p) { return static_cast<Paso>(static_cast<int>(p) + 1); };
    while (paso != Paso::Fin) {
        std::optional<ErrorEjecucion> error;
        try {
            switch (paso) {
            case Paso::Cerrar:
                cerrar();
                break;
            case Paso::Vistas:
                // The rewrite is stored in SentenciaSQL even if opening later fails.
                SentenciaSQL = SS_TSinonimos(SentenciaSQL);
                break;
            case Paso::Oracle:
                // Oracle translation needs both an Oracle connection string and ConvOracle.
                consulta = (EsOracle() && ConvOracle) ? ORACLE_Dicc(SentenciaSQL) : SentenciaSQL;
                break;
            case Paso::Abrir: {
                // A null Conexionactiva means this instance's gCnn is used.
                ado::Connection& conexion = Conexionactiva ? *Conexionactiva : *gCnn;
                if (!abrir(consulta, conexion)) error = ErrorEjecucion::De(conexion.errors());
                break;
            }
            case Paso::Eventos:
                ui::app().ProcesarEventos();
                break;
            case Paso::Fin:
                break;
            }
        } catch (const FalloEjecucion& f) {
            // A rewrite that refuses the text takes the same error path as a failed open.
            error = f.error();
        }
        if (!error) {
            paso = siguiente(paso);
            continue;
        }
        // Stopped because the operator asked ("Cancelar carga...", or the wait
        // for another connection's lock cancelled): nothing to report, the
        // caller reads the error list; the query did not read what it should.
        if (error->Number == ado::kErrOperacionCancelada) {
            ++LecturasAbandonadas;
            return;
        }
        // Only unspecified-failure or closed-connection errors that the provider reported go to
        // the lost-link procedure. Repetir retries the same step, Terminar abandons the read, and
        // Seguir falls through to the dialog.
        if ((error->Number == ado::kErrFallaNoEspecificada || error->Number == ado::kErrConexionCerrada) &&
            ErroresDeProveedor()) {
            const Salida s = ProcedimientoPerdida(contador, Grupo::Consulta);
            if (s == Salida::Repetir) continue;
            if (s == Salida::Terminar) {
                ++LecturasAbandonadas;
                return;
            }
        }
        const int respuesta = TratamientoErrores(*error, 18, QStringLiteral("AbrirRecordset"));
        if (respuesta == ui::kReintentar) continue;
        // An ignored step goes on, but the query did not read what it should.
        ++LecturasAbandonadas;
        // Ignore raises both counters and moves on to the next step, so events are still processed
        // after an ignored open. Any other answer returns with only LecturasAbandonadas raised.
        if (respuesta == ui::kIgnorar) {
            ++LecturasIgnoradas;
            paso = siguiente(paso);
            continue;
        }
        return;
    }
}

void DB_Dll::CierraRecordset(ado::Recordset& LrcsTemp) {
    // Closing in the middle of an edit would fail: the edit is dropped first.
    if (LrcsTemp.State() != ado::adStateClosed && LrcsTemp.EditMode() != ado::adEditNone) LrcsTemp.CancelUpdate();
    if (LrcsTemp.State() != ado::adStateClosed) LrcsTemp.Close();
}

void DB_Dll::QConsulta(const QString& TB, const QVariant& Rsp, const QString& Cl1, const QString& Cl2,
                       const QString& CmpDisplay, const QString& SQLWHERE) {
    Q_UNUSED(TB);
    Q_UNUSED(Rsp);
    Q_UNUSED(Cl1);
    Q_UNUSED(Cl2);
    Q_UNUSED(CmpDisplay);
    Q_UNUSED(SQLWHERE);
}

void DB_Dll::QGridConsulta(const QString& Sentencia, const QString& CampoDevuelto1, const QString& gCnnString,
                           const QString& CampoDevuelto2, const QString& CampoDevuelto3) {
    Q_UNUSED(Sentencia);
    Q_UNUSED(CampoDevuelto1);
    Q_UNUSED(gCnnString);
    Q_UNUSED(CampoDevuelto2);
    Q_UNUSED(CampoDevuelto3);
}

// A statement without both CREATE and DROP, or one carrying the @ADMIN_ mark, goes through
// QuitarMarcaAdmin. One with CREATE, DROP and DELETE passes unchanged. Any other CREATE and DROP
// statement goes through SS_TSinonimos.
QString DB_Dll::TratamientoAdmin(const QString& sentencia) const {
    const bool creaYBorra = ContieneEnEstructura(sentencia, QStringLiteral("CREATE")) &&
                            ContieneEnEstructura(sentencia, QStringLiteral("DROP"));
    if (!creaYBorra) return QuitarMarcaAdmin(sentencia);
    const bool marca = ContieneEnEstructura(sentencia, QStringLiteral("@ADMIN_"));
    if (marca) return QuitarMarcaAdmin(sentencia);
    if (ContieneEnEstructura(sentencia, QStringLiteral("DELETE"))) return sentencia;
    return SS_TSinonimos(sentencia);
}

// Oracle runs the text as a script; elsewhere the connection executes it.
bool DB_Dll::EjecutaSentencia(QString& SentenciaSQL, qint64* RecordsAffected, ado::Recordset* LRCS) {
    if (EsOracle()) {
        // The Oracle path passes the caller's prior count in and copies the script's count back;
        // LRCS is not used there.
        qint64 registros = RecordsAffected ? *RecordsAffected : 0;
        const bool ok = EjecutaScriptOracle(SentenciaSQL, registros);
        if (RecordsAffected) *RecordsAffected = registros;
        return ok;
    }
    qint64 filas = 0;
    // An open recordset is closed before Execute fills it again.
    if (LRCS) CierraRecordset(*LRCS);
    const bool ok = gCnn->Execute(SentenciaSQL, &filas, LRCS, -1);
    // RecordsAffected is written only on success.
    if (ok && RecordsAffected) *RecordsAffected = filas;
    return ok;
}

void DB_Dll::EjecutaConsultaSQL(const QString& SentenciaSQL, qint64* RecordsAffected, ado::Recordset* LRCS) {
    QString copia = SentenciaSQL;
    EjecutaConsultaSQL(copia, RecordsAffected, LRCS);
}

void DB_Dll::EjecutaConsultaSQL(QString& SentenciaSQL, qint64* RecordsAffected, ado::Recordset* LRCS) {
    // Starts at 0, unlike AbrirConsulta's 2: a connection reopened on the first attempt raises it
    // to 1, which is below the limit of 3, so the lost-link procedure returns Repetir.
    int contador = 0;
    SentenciaSQL = TratamientoAdmin(SentenciaSQL);
    // Inside a transaction a failed statement is never repeated on a
    // reopened connection, and every error stays for the caller.
    bool trans = gCnn->EnTransaccion();
    for (;;) {
        bool ok = false;
        // Reset before each attempt; an attempt that sets it is treated as inside a transaction
        // from then on.
        transaccionDeScript_ = false;
        try {
            ok = EjecutaSentencia(SentenciaSQL, RecordsAffected, LRCS);
        } catch (const FalloEjecucion&) {
            ok = false;   // a rewrite refused the text: ends silently like any failure
        }
        if (ok) break;
        trans = trans || transaccionDeScript_;
        // Reads the error list of the main instance's connection, gDB(), not this instance's gCnn.
        ado::Errors& errores = gDB().gCnn->errors();
        if (!errores.Empty() && !trans) {
            if (errores.Item(0).NativeError == ado::kNativoRed) {
                const ado::Error perdida = errores.Item(0);
                // Only statements that SoloLee accepts are repeated after a reopen.
                const bool leer = SoloLee(SentenciaSQL);
                if (ProcedimientoPerdida(contador, Grupo::Consulta) == Salida::Repetir && leer) continue;
                // The reopened connection starts with no error, yet the
                // statement did not surely run; a write whose answer was lost
                // may have been done, so it is never run again blindly.
                if (gCnn->errors().Empty()) {
                    ado::Error e = perdida;
                    if (!leer)
                        e.Description = QStringLiteral("Se perdió la conexión con la base de datos mientras se "
                                                       "ejecutaba la sentencia: no se sabe si llegó a hacerse, y no "
                                                       "se repitió.");
                    // The lost error is put back, reworded for writes, so the caller finds it in
                    // the list.
                    gCnn->errors().Add(e);
                }
                return;
            }
            // A truncation error outside a transaction is cleared, and the failure ends silently;
            // any other error stays in the list.
            if (errores.Item(0).NativeError == ado::kNativoTruncado) errores.Clear();
        }
        return;
    }
    ado::Errors& errores = gDB().gCnn->errors();
    // After success, a list of one or two errors headed by a truncation is cleared, but only
    // outside a transaction.
    if ((errores.Count() == 1 || errores.Count() == 2) && !trans &&
        errores.Item(0).NativeError == ado::kNativoTruncado)
        errores.Clear();
}

// A single attempt with no reconnection. The list that gets cleared belongs to the gDBR instance,
// while the reported error comes from this instance's connection.
void DB_Dll::EjecutaConsultaRSQL(QString& SentenciaSQL, qint64* RecordsAffected, ado::Recordset* LRCS) {
    SentenciaSQL = TratamientoAdmin(SentenciaSQL);
    const bool trans = gCnn->EnTransaccion();
    bool ok = false;
    std::optional<ErrorEjecucion> error;
    try {
        ok = EjecutaSentencia(SentenciaSQL, RecordsAffected, LRCS);
        if (!ok) error = ErrorEjecucion::De(gCnn->errors());
    } catch (const FalloEjecucion& f) {
        error = f.error();
    }
    ado::Errors& errores = gDBR().gCnn->errors();
    if (error) {
        // A truncation outside a transaction clears the gDBR list and returns without a message.
        if (!errores.Empty() && !trans && errores.Item(0).NativeError == ado::kNativoTruncado) {
            errores.Clear();
            return;
        }
        const qint32 n = error->Number;
        // The listed numbers, and any failure inside a transaction, end silently; any other error
        // shows its description in a dialog.
        const bool callado = n == ado::kErrFallaNoEspecificada || n == ado::kErrTextoRechazado ||
                             n == qint32(0x80040E37) || n == ado::kErrIntegridad || trans;
        if (!callado)
            ui::dialogos().Mensaje(error->Description, EstiloMensaje(ui::kSoloAceptar, ui::kIconoCritico),
                                   QStringLiteral("Aviso al operador!!!"));
        return;
    }
    if ((errores.Count() == 1 || errores.Count() == 2) && !trans &&
        errores.Item(0).NativeError == ado::kNativoTruncado)
        errores.Clear();
}

}  // namespace db
