// The grid's scroll bars look as the style draws a scroll bar, under each
// style and skin, and follow every change of their range, value and size,
// back to looks shown before too.
#include "grid/barra_desplazamiento.h"
#include "startup/skin.h"

#include <QImage>
#include <QStyle>
#include <QStyleFactory>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// The first pixel where two images differ, or an empty text.
std::string Diferencia(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return "sizes differ";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(a.pixel(x, y)) + " " + std::to_string(b.pixel(x, y));
    return {};
}

TEST(BarraDesplazamiento, SeVeComoLaDelEstiloEnCadaCambio) {
    const struct {
        const char* estilo;
        int skin;   // 0: no sheet
    } casos[] = {{"Fusion", 0}, {"Windows", 0}, {"Fusion", 1}, {"Fusion", 4}, {"Fusion", 5}};
    // Each step changes what the bar shows; the copy must follow.
    const std::function<void(QScrollBar&)> pasos[] = {
        [](QScrollBar&) {},
        [](QScrollBar& b) { b.setValue(1800); },
        // Back to looks shown before, by turns, as a grid moving between its
        // first page and another.
        [](QScrollBar& b) { b.setValue(0); },
        [](QScrollBar& b) { b.setValue(1800); },
        [](QScrollBar& b) { b.setRange(0, 120); },
        [](QScrollBar& b) { b.setPageStep(60); },
        [](QScrollBar& b) { b.resize(b.width(), 150); },
        [](QScrollBar& b) { b.setEnabled(false); },
    };
    for (const auto& caso : casos) {
        std::unique_ptr<QStyle> estilo(QStyleFactory::create(QString::fromLatin1(caso.estilo)));
        ASSERT_TRUE(estilo) << caso.estilo;
        const QString hoja = caso.skin ? startup::HojaEstiloSkin(caso.skin) : QString();
        for (const Qt::Orientation o : {Qt::Vertical, Qt::Horizontal}) {
            QScrollBar delEstilo(o);
            grid::BarraDesplazamiento propia(o, nullptr);
            for (QScrollBar* b : {&delEstilo, static_cast<QScrollBar*>(&propia)}) {
                b->setStyle(estilo.get());
                b->setStyleSheet(hoja);
                b->setRange(0, 3975);
                b->setPageStep(25);
                b->resize(o == Qt::Vertical ? QSize(16, 300) : QSize(300, 16));
                b->show();
            }
            for (size_t i = 0; i < std::size(pasos); ++i) {
                pasos[i](delEstilo);
                pasos[i](propia);
                EXPECT_EQ(Diferencia(delEstilo.grab().toImage(), propia.grab().toImage()), "")
                    << caso.estilo << " skin " << caso.skin << (o == Qt::Vertical ? " vertical" : " horizontal")
                    << ", step " << i;
            }
        }
    }
}

}  // namespace
