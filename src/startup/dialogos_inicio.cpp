/*
 * Drives the start-up banner and the connection dialog as calls to the dialogs' Ventana, passing
 * each request as a keyed map and reading the answer back. A local flag records that CartelInicio
 * has opened the banner, so CartelCerrar sends its close request once per opening. MostrarAcceso
 * turns the dialog's answer into a RespuestaAcceso and copies an accepted login into the session.
 */
#include "startup/dialogos_inicio.h"

#include "db/sesion.h"
#include "platform/ui/dialogos.h"
#include "startup/dll_display.h"
#include "startup/frm_acceso.h"

#include <QVariantMap>

namespace startup {

namespace {
// Function-local static, false until CartelInicio sets it. CartelCerrar clears it before sending
// the close request.
bool& bannerAbierto() {
    static bool abierto = false;
    return abierto;
}
QVariant Cartel(const QVariantMap& datos) {
    return ui::dialogos().Ventana(QStringLiteral("Dll_Display"), datos, VentanaDisplay);
}
}  // namespace

void CartelInicio(const QString& titulo, bool permiteCancelar) {
    Cartel({{QStringLiteral("Operacion"), QStringLiteral("CartelInicio")},
            {QStringLiteral("Titulo"), titulo},
            {QStringLiteral("PermiteCancelar"), permiteCancelar}});
    bannerAbierto() = true;
}

bool CartelMostrar(const QString& linea1, const QString& linea2, const QString& linea3) {
    const QVariant r = Cartel({{QStringLiteral("Operacion"), QStringLiteral("CartelMostrar")},
                               {QStringLiteral("Linea1"), linea1},
                               {QStringLiteral("Linea2"), linea2},
                               {QStringLiteral("Linea3"), linea3}});
    // Any answer that is not a bool counts as not cancelled.
    return r.typeId() == QMetaType::Bool && r.toBool();
}

void CartelCerrar() {
    if (!bannerAbierto()) return;
    bannerAbierto() = false;
    Cartel({{QStringLiteral("Operacion"), QStringLiteral("CartelCerrar")}});
}

bool CartelAbierto() { return bannerAbierto(); }

RespuestaAcceso MostrarAcceso(const QString& dbName, const QString& servidor, const QString& usuario,
                              const QString& clave) {
    const QVariant r = ui::dialogos().Ventana(QStringLiteral("frmAcceso"),
                                              {{QStringLiteral("TxtDbName"), dbName},
                                               {QStringLiteral("TxtServidor"), servidor},
                                               {QStringLiteral("TxtUserId"), usuario},
                                               {QStringLiteral("TxtUserPassword"), clave},
                                               {QStringLiteral("CboPlataformaDB"), 0}},
                                              VentanaAcceso);
    RespuestaAcceso a;
    // A non-map answer gives the default: not accepted, empty texts, platform 0.
    if (r.typeId() != QMetaType::QVariantMap) return a;
    const QVariantMap m = r.toMap();
    a.Aceptar = m.value(QStringLiteral("Aceptar")).toBool();
    // Keys missing from the answer keep the texts passed in, and platform 0.
    a.TxtDbName = m.value(QStringLiteral("TxtDbName"), dbName).toString();
    a.TxtServidor = m.value(QStringLiteral("TxtServidor"), servidor).toString();
    a.TxtUserId = m.value(QStringLiteral("TxtUserId"), usuario).toString();
    a.TxtUserPassword = m.value(QStringLiteral("TxtUserPassword"), clave).toString();
    a.CboPlataformaDB = m.value(QStringLiteral("CboPlataformaDB"), 0).toInt();
    // Only an accepted dialog overwrites the session, so a cancel leaves the previous login in
    // place.
    if (a.Aceptar) {
        db::sesion().gUsuarioLogeado = a.TxtUserId;
        db::sesion().gClaveUsuario = a.TxtUserPassword;
    }
    return a;
}

}  // namespace startup
