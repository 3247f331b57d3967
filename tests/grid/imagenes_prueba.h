#pragma once
// Two pictures of one size compared pixel by pixel.
#include <QImage>
#include <QPoint>

#include <string>

namespace prueba {

struct DiferenciaImagenes {
    int pixeles = 0;        // how many differ
    QPoint primero{-1, -1}; // the first that does, row by row
    std::string Texto() const {
        return std::to_string(pixeles) + " different pixels, the first at " + std::to_string(primero.x()) + "," +
               std::to_string(primero.y());
    }
};

inline DiferenciaImagenes Diferencia(const QImage& a, const QImage& b) {
    DiferenciaImagenes d;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && d.pixeles++ == 0) d.primero = QPoint(x, y);
    return d;
}

}  // namespace prueba
