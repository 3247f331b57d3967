#pragma once
// A report engine that records every print and end of run instead of
// rendering. Each print takes the next answer of `errores` (number 0:
// success); with none left, `fallar` makes it fail with the error given.
#include "platform/kit/dll_print.h"

#include <QList>
#include <QPair>

namespace prueba {

class MotorGrabador : public kit::MotorReportes {
public:
    QList<kit::SolicitudReporte> pedidos;
    QList<qint16> finales;
    bool fallar = false;
    qint32 numeroError = 0;   // 0: the report-printing object's own number
    QString descripcionError = QStringLiteral("No se encontró el reporte");
    QList<QPair<qint32, QString>> errores;

    bool Imprimir(const kit::SolicitudReporte& s, qint32& numero, QString& descripcion) override {
        pedidos.append(s);
        if (!errores.isEmpty()) {
            const auto e = errores.takeFirst();
            numero = e.first;
            descripcion = e.second;
            return e.first == 0;
        }
        if (fallar) {
            numero = numeroError;
            descripcion = descripcionError;
        }
        return !fallar;
    }
    void Terminar(qint16 codigo) override { finales.append(codigo); }
};

}  // namespace prueba
