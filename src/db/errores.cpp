// The database object's error dialog and its log VQERR.LOG.
#include "db/aviso_operador.h"
#include "db/db_dll.h"

#include "platform/ui/aplicacion.h"

namespace db {

ErrorEjecucion ErrorEjecucion::De(const ado::Error& error) {
    ErrorEjecucion e;
    e.Number = error.Number;
    e.Description = error.Description;
    e.Source = error.Source;
    return e;
}

// An empty list still yields an error, the unspecified-failure number with a fixed text, so a
// caller always has something to report; otherwise only the first item is used and the rest are
// dropped.
ErrorEjecucion ErrorEjecucion::De(const ado::Errors& errores) {
    if (errores.Empty()) {
        ErrorEjecucion e;
        e.Number = ado::kErrFallaNoEspecificada;
        e.Description = QStringLiteral("Error no especificado");
        return e;
    }
    return De(errores.Item(0));
}

FalloEjecucion::FalloEjecucion(ErrorEjecucion e)
    : std::runtime_error(e.Description.toStdString()), error_(std::move(e)) {}

// Logs to gLogErr when it is set; otherwise to VQERR.LOG in the program folder, adding a "/" only
// if the folder lacks one. A named routine is appended after " - ", and the dialog's button answer
// is returned to the caller.
int DB_Dll::TratamientoErrores(const ErrorEjecucion& CodErr, int Botones, const QString& Rutina) {
    QString ruta = gLogErr;
    if (ruta.isEmpty()) {
        ruta = ui::app().CarpetaPrograma();
        if (!ruta.endsWith(QLatin1Char('/'))) ruta += QLatin1Char('/');
        ruta += QStringLiteral("VQERR.LOG");
    }
    const QString rutina = Rutina.isNull() ? QString() : QStringLiteral(" - ") + Rutina;
    return AvisoAlOperador(CodErr, Botones, rutina, 5, ruta, false);
}

}  // namespace db
