#include "printdata/pasos.h"

#include "db/db_dll.h"
#include "db/transaccion.h"
#include "platform/kit/desbordamiento.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/dialogos.h"
#include "startup/aviso_error.h"

#include <exception>

namespace printdata {

namespace {

bool& Completa() {
    static bool completa = true;
    return completa;
}

// Runs `cuerpo`; an amount beyond the currency's range (kit::Desbordamiento)
// ends it and fails a step with the overflow (6), asked about in the build's
// error dialog as any failed step: the voucher never prints another number.
// Retry asks again, since the same amounts overflow again.
void ConImportesEnRango(Pasos& pasos, const std::function<void()>& cuerpo) {
    try {
        cuerpo();
    } catch (const kit::Desbordamiento&) {
        pasos.Correr([](db::ErrorEjecucion& error) {
            error = {kit::Desbordamiento::kNumero, kit::Desbordamiento::Descripcion(), ui::app().NombreEjecutable()};
            return false;
        });
    }
}

}  // namespace

void AnotarConstruccion(bool completa) { Completa() = completa; }
bool UltimaConstruccionCompleta() { return Completa(); }

Pasos::Pasos(QString rutina) : rutina_(std::move(rutina)) {}

Pasos::~Pasos() = default;

bool Pasos::Construir(const std::function<void()>& cuerpo) {
    fallida_ = avisado_ = false;
    abandonosIniciales_ = db::gDB().LecturasAbandonadas;
    t_ = std::make_unique<db::TransaccionDB>(db::gDB());
    if (!t_->Iniciada()) {
        Fallar(false);
        return Terminar();
    }
    // Whatever breaks the build, the transaction ends here and the operator
    // hears of it; nothing escapes into the event loop.
    try {
        ConImportesEnRango(*this, cuerpo);
    } catch (const db::FalloEjecucion& f) {
        t_->Falla(f.error().Description.trimmed());
        Fallar(false);
    } catch (const std::exception& e) {
        t_->Falla(QStringLiteral("error inesperado (") + QString::fromLocal8Bit(e.what()) + QLatin1Char(')'));
        Fallar(false);
    } catch (...) {
        t_->Falla(QStringLiteral("error inesperado"));
        Fallar(false);
    }
    return Terminar();
}

bool Pasos::LecturaAbandonada() const {
    return t_ && db::gDB().LecturasAbandonadas != abandonosIniciales_;
}

bool Pasos::Abortado() const { return fallida_ || LecturaAbandonada(); }

void Pasos::Fallar(bool avisado) {
    if (!fallida_) avisado_ = avisado;
    fallida_ = true;
}

bool Pasos::Terminar() {
    const ado::Connection& cnn = *db::gDB().gCnn;
    // The database object's dialog told why, unless the link went without one.
    if (LecturaAbandonada()) Fallar(!cnn.EnlacePerdido());
    // Untold, the connection's error is the reason (unless one is known).
    if (fallida_ && !avisado_) t_->Paso(false);
    const bool confirmada = t_->Terminar(!fallida_);
    AnotarConstruccion(confirmada);
    if (!confirmada) AvisarNoImpreso(fallida_ && avisado_ ? QString() : t_->Motivo());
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
            // Neither a retry nor going on can save it.
            if (t_) t_->Paso(false);
            Fallar(false);
            return false;
        }
        // A read inside the step was given up: its dialog already asked.
        if (LecturaAbandonada()) {
            Fallar(true);
            return false;
        }
        if (porAlto_.contains(error.Number)) return false;
        if (startup::AvisoError(error, startup::kBotonesAviso, rutina_) == ui::kReintentar) continue;
        Fallar(true);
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
