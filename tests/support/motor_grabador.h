#pragma once
// A report engine that records every print and end of run instead of
// rendering; `fallar` makes each print fail with the error given.
#include "platform/kit/dll_print.h"

#include <QList>

namespace prueba {

class MotorGrabador : public kit::MotorReportes {
public:
    QList<kit::SolicitudReporte> pedidos;
    QList<qint16> finales;
    bool fallar = false;
    qint32 numeroError = 0;   // 0: the report-printing object's own number
    QString descripcionError = QStringLiteral("No se encontró el reporte");

    bool Imprimir(const kit::SolicitudReporte& s, qint32& numero, QString& descripcion) override {
        pedidos.append(s);
        if (fallar) {
            numero = numeroError;
            descripcion = descripcionError;
        }
        return !fallar;
    }
    void Terminar(qint16 codigo) override { finales.append(codigo); }
};

}  // namespace prueba
