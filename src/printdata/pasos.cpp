#include "printdata/pasos.h"

#include "db/db_dll.h"
#include "platform/ui/dialogos.h"
#include "startup/aviso_error.h"

namespace printdata {

bool Pasos::Correr(const std::function<bool(db::ErrorEjecucion&)>& paso) {
    if (abortado_) return false;
    for (;;) {
        db::ErrorEjecucion error;
        if (paso(error)) return true;
        if (porAlto_.contains(error.Number)) return false;
        const int respuesta = startup::AvisoError(error, startup::kBotonesAviso, rutina_);
        if (respuesta == ui::kReintentar) continue;
        if (respuesta != ui::kIgnorar) abortado_ = true;
        return false;
    }
}

bool Pasos::Ejecutar(const QString& sentencia) {
    // The database object runs silently: the failure is told here, so no
    // printable line drops out unseen.
    return Correr([&](db::ErrorEjecucion& error) {
        db::DB_Dll& db = db::gDB();
        db.EjecutaConsultaSQL(sentencia);
        const ado::Errors& errores = db.gCnn->errors();
        if (errores.Empty()) return true;
        error = db::ErrorEjecucion::De(errores);
        return false;
    });
}

bool Pasos::Intentar(const std::function<bool()>& paso) {
    return Correr([&](db::ErrorEjecucion& error) {
        if (paso()) return true;
        error = db::ErrorEjecucion::De(db::gDB().gCnn->errors());
        return false;
    });
}

}  // namespace printdata
