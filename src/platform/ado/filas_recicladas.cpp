#include "platform/ado/filas_recicladas.h"

namespace ado {

namespace {
// About two pages of the grid: a page read while the one shown is still held.
constexpr qsizetype kFilasGuardadas = 10000;

// Rows are read and released on the thread that owns the connection.
QVector<QVector<QVariant>>& Guardadas() {
    thread_local QVector<QVector<QVariant>> filas;
    return filas;
}
}  // namespace

void DevolverFilas(QVector<QVector<QVariant>>&& filas) {
    QVector<QVector<QVariant>> devueltas = std::move(filas);
    QVector<QVector<QVariant>>& guardadas = Guardadas();
    for (QVector<QVariant>& fila : devueltas) {
        // A row shared with another holder would be copied to be emptied.
        if (guardadas.size() >= kFilasGuardadas || !fila.isDetached() || fila.capacity() == 0) continue;
        fila.clear();
        guardadas.append(std::move(fila));
    }
}

QVector<QVariant> FilaVacia(qsizetype columnas) {
    QVector<QVector<QVariant>>& guardadas = Guardadas();
    while (!guardadas.isEmpty()) {
        QVector<QVariant> fila = guardadas.takeLast();
        if (fila.capacity() >= columnas) return fila;
    }
    QVector<QVariant> fila;
    fila.reserve(columnas);
    return fila;
}

}  // namespace ado
