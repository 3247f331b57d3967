#include "printdata/pasos.h"

#include "db/db_dll.h"
#include "platform/ui/dialogos.h"
#include "startup/aviso_error.h"

namespace printdata {

bool Pasos::Ejecutar(const QString& sentencia) {
    if (abortado_) return false;
    db::DB_Dll& db = db::gDB();
    for (;;) {
        db.EjecutaConsultaSQL(sentencia);
        const ado::Errors& errores = db.gCnn->errors();
        if (errores.Empty()) return true;
        // The database object runs silently: the failure is told here, so no
        // printable line drops out unseen.
        const int respuesta =
            startup::AvisoError(db::ErrorEjecucion::De(errores), startup::kBotonesAviso, rutina_);
        if (respuesta == ui::kReintentar) continue;
        if (respuesta != ui::kIgnorar) abortado_ = true;
        return false;
    }
}

}  // namespace printdata
