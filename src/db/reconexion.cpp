// Reopening a broken connection and asking the operator while it stays down.
#include "db/db_dll.h"

#include "platform/ui/aplicacion.h"
#include "platform/ui/dialogos.h"

namespace db {

namespace {
constexpr int kLimiteIntentos = 3;
constexpr int kTiempoEsperaReconexion = 90;
}  // namespace

void DB_Dll::ReintentaConectar() {
    gOpenFlag = false;
    gCnn->SetCommandTimeout(kTiempoEsperaReconexion);
    gCnn->Close();
    DB_Dll& principal = gDB();
    for (;;) {
        if (gCnn->Open(gCnn->ConnectionString(), principal.gUsuario, principal.gUserPassWord, -1)) {
            gOpenFlag = true;
            return;
        }
        const ErrorEjecucion error = ErrorEjecucion::De(gCnn->errors());
        if (error.Number == ado::kErrFallaNoEspecificada) return;   // server unreachable: no message
        const int respuesta = TratamientoErrores(error, 18, QStringLiteral("AbrirRecordset"));
        if (respuesta == ui::kReintentar) continue;
        // An ignored failure goes on, but the flag keeps telling the truth.
        if (respuesta == ui::kIgnorar) gOpenFlag = gCnn->State() == ado::adStateOpen;
        return;
    }
}

bool DB_Dll::PerdidaEnPrincipal() const {
    const ado::Errors& errores = gDB().gCnn->errors();
    return !errores.Empty() && errores.Item(0).NativeError == ado::kNativoRed;
}

DB_Dll::Salida DB_Dll::ProcedimientoPerdida(int& contador, Grupo grupo) {
    // A reopened connection has no transaction: repeating the step there
    // would write it on its own. The operation fails and its caller undoes
    // the rest (TerminaTransaccion). With the link still up the failure was
    // no lost link (a locked database): the caller's own dialog tells it.
    if (gCnn->EnTransaccion()) return gCnn->EnlacePerdido() ? Salida::Terminar : Salida::Seguir;
    ReintentaConectar();
    if (gOpenFlag) {
        ++contador;
        return contador < kLimiteIntentos ? Salida::Repetir : Salida::Seguir;
    }
    for (;;) {
        ReintentaConectar();
        if (gOpenFlag) {
            if (grupo == Grupo::Consulta) return Salida::Repetir;
            ++contador;
            return contador < kLimiteIntentos ? Salida::Repetir : Salida::Seguir;
        }
        if (grupo == Grupo::Consulta) {
            ++contador;
            if (contador < kLimiteIntentos) continue;
        }
        DB_Dll& principal = gDB();
        const QString crlf = QStringLiteral("\r\n");
        const QString texto = crlf + crlf + crlf + QStringLiteral("Se perdio la conexion con la base de datos ") +
                              principal.gDBName + crlf + QStringLiteral(" Servidor ") + principal.gServidor + crlf +
                              crlf + QStringLiteral("Elija SI para reintentar conectarse") + crlf +
                              QStringLiteral("Elija NO para cerrar la aplicacion") + crlf + crlf + crlf;
        const int respuesta = ui::dialogos().Mensaje(texto, EstiloMensaje(ui::kSiNo, ui::kIconoCritico, ui::kDefecto1),
                                                     QStringLiteral("AVISO AL OPERADOR"));
        if (respuesta == ui::kSi) continue;
        ui::app().Terminar(0);
        return Salida::Terminar;   // only reached when the application seam lets us go on
    }
}

}  // namespace db
