#pragma once
// The grid's scroll bars, drawn once per look and then copied: the view lays
// itself out with every page it shows, and each layout raises both scroll
// bars over its other children, which repaints them although nothing in them
// changed (their styled gradients were a fifth of painting a page). While the
// pointer is over one or a button is down, the style draws it as it goes.
#include <QPixmap>
#include <QScrollBar>

#include <utility>
#include <vector>

namespace grid {

class BarraDesplazamiento : public QScrollBar {
public:
    BarraDesplazamiento(Qt::Orientation orientacion, QWidget* padre);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    struct Aspecto {
        QSize tamano;
        qreal escala = 0;
        int minimo = 0, maximo = 0, posicion = 0, valor = 0, paso = 0, pasoPagina = 0;
        int estado = 0, orientacion = 0, direccion = 0;
        bool invertida = false;
        qint64 paleta = 0;
        const QStyle* estilo = nullptr;
        bool operator==(const Aspecto&) const = default;
    };
    // The last few looks drawn, the latest first: a grid moving between a
    // full page and a short one shows two looks by turns.
    static constexpr int kAspectos = 4;
    std::vector<std::pair<Aspecto, QPixmap>> imagenes_;
};

}  // namespace grid
