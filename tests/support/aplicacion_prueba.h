#pragma once
// The application seam of the tests: the clock, the folders and the command
// line are plain members; ending the program is recorded.
#include "platform/ui/aplicacion.h"

namespace ui {

// Test double: every answer is a plain member a test sets. Terminar records the
// code and calls `alTerminar` (a test may throw from it to leave the routine).
class AplicacionPrueba : public Aplicacion {
public:
    QString lineaComandos;
    QString nombreEjecutable = QStringLiteral("vqauditoria");
    QString carpetaPrograma;
    QString carpetaDatos;   // empty: same as carpetaPrograma
    QDateTime ahora;        // invalid: the real clock
    int terminaciones = 0;
    int ultimoCodigo = 0;
    int eventosProcesados = 0;
    std::function<void(int)> alTerminar;
    std::function<void()> alProcesarEventos;
    int esperasBloqueo = 0;   // waits begun
    bool esperando = false;
    std::function<void(bool)> alEsperarBloqueo;

    void Terminar(int codigo) override;
    QString LineaComandos() const override { return lineaComandos; }
    QString NombreEjecutable() const override { return nombreEjecutable; }
    QString CarpetaPrograma() const override { return carpetaPrograma; }
    QString CarpetaDatos() const override { return carpetaDatos.isEmpty() ? carpetaPrograma : carpetaDatos; }
    QDateTime Ahora() const override;
    void ProcesarEventos() override;
    void EsperaBloqueo(bool esperando) override;
};

}  // namespace ui
