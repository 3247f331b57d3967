#include "support/aplicacion_prueba.h"

namespace ui {

void AplicacionPrueba::Terminar(int codigo) {
    ++terminaciones;
    ultimoCodigo = codigo;
    if (alTerminar) alTerminar(codigo);
}

QDateTime AplicacionPrueba::Ahora() const {
    return ahora.isValid() ? ahora : QDateTime::currentDateTime();
}

void AplicacionPrueba::EsperaBloqueo(bool espera) {
    if (espera) ++esperasBloqueo;
    esperando = espera;
    if (alEsperarBloqueo) alEsperarBloqueo(espera);
}

void AplicacionPrueba::ProcesarEventos() {
    ++eventosProcesados;
    if (alProcesarEventos) alProcesarEventos();
}

}  // namespace ui
