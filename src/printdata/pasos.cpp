#include "printdata/pasos.h"

#include "db/db_dll.h"
#include "db/transaccion.h"
#include "platform/ui/dialogos.h"
#include "startup/aviso_error.h"

namespace printdata {

namespace {

bool& Completa() {
    static bool completa = true;
    return completa;
}

}  // namespace

void AnotarConstruccion(bool completa) { Completa() = completa; }
bool UltimaConstruccionCompleta() { return Completa(); }

Pasos::Pasos(QString rutina) : rutina_(std::move(rutina)) {}

Pasos::~Pasos() = default;

bool Pasos::Iniciar() {
    abandonosIniciales_ = db::gDB().LecturasAbandonadas;
    t_ = std::make_unique<db::TransaccionDB>(db::gDB());
    if (t_->Iniciada()) return true;
    abortado_ = true;
    Terminar();
    return false;
}

bool Pasos::Abortado() const {
    // The database object's dialog already told why the read was left.
    return abortado_ || (t_ && db::gDB().LecturasAbandonadas != abandonosIniciales_);
}

bool Pasos::Terminar() {
    if (!t_) return !abortado_;
    if (Abortado() && !abortado_) {
        abortado_ = true;
        avisado_ = true;
    }
    const bool confirmada = t_->Terminar(!abortado_);
    AnotarConstruccion(confirmada);
    if (!confirmada && !avisado_)
        ui::dialogos().Mensaje(QStringLiteral("No se pudo preparar el comprobante para imprimir: ") + t_->Motivo() +
                                   QStringLiteral(". No se imprime."),
                               ui::kSoloAceptar + ui::kIconoExclamacion, QStringLiteral("Aviso al operador"));
    avisado_ = true;
    return confirmada;
}

bool Pasos::TransaccionPerdida() const {
    const ado::Connection& cnn = *db::gDB().gCnn;
    return t_ && (!cnn.EnTransaccion() || cnn.EnlacePerdido() || cnn.TransaccionDeshecha());
}

bool Pasos::Correr(const std::function<bool(db::ErrorEjecucion&)>& paso) {
    if (Abortado()) return false;
    for (;;) {
        db::ErrorEjecucion error;
        if (paso(error)) return true;
        if (TransaccionPerdida()) {
            // Neither a retry nor going on can save it: the build ends and
            // says why once.
            if (t_) t_->Paso(false);
            abortado_ = true;
            return false;
        }
        if (porAlto_.contains(error.Number)) return false;
        const int respuesta = startup::AvisoError(error, startup::kBotonesAviso, rutina_);
        if (respuesta == ui::kReintentar) continue;
        if (respuesta != ui::kIgnorar) {
            abortado_ = true;
            avisado_ = true;
        }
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
