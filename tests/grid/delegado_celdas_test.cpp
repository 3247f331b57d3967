// The grid's cell painter draws every cell as the style's own delegate does:
// plain, right-aligned, bold, coloured, alternate, selected and current
// cells, texts that fit and texts the style elides, under each style and
// each skin's style sheet.
#include "grid/delegado_celdas.h"
#include "grid/modelo_grilla.h"
#include "imagenes_prueba.h"
#include "startup/skin.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QStyleFactory>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

QImage Pintada(grid::ModeloGrilla& modelo, QStyle* estilo, const QString& hoja, bool propio) {
    QTableView vista;
    vista.setStyle(estilo);
    vista.setStyleSheet(hoja);
    vista.setModel(&modelo);
    if (propio) vista.setItemDelegate(new grid::DelegadoCeldas(&vista));
    vista.resize(520, 260);
    for (int c = 0; c < modelo.Cols(); ++c) vista.setColumnWidth(c, c == 2 ? 40 : 95);
    vista.setCurrentIndex(modelo.index(2, 1));
    vista.show();
    return vista.viewport()->grab().toImage();
}

TEST(DelegadoCeldas, PintaComoElEstilo) {
    grid::ModeloGrilla modelo;
    QVector<QVector<QVariant>> filas;
    const QVariant textos[] = {QStringLiteral("ANA"), QStringLiteral("Facturación"), QStringLiteral("Menú principal"),
                               QStringLiteral("Alta de Factura A 0001-00000001"), QStringLiteral("  FC"), QString()};
    for (int r = 0; r < 8; ++r)
        filas.append({textos[r % 6], QVariant(qint64(1000 * r - 3)), textos[(r + 3) % 6], QVariant(1234.5 * r),
                      QStringLiteral("línea\nsegunda")});
    modelo.Enlazar({QStringLiteral("Usuario"), QStringLiteral("menu"), QStringLiteral("Texto"), QStringLiteral("Importe"),
                    QStringLiteral("Nota")},
                   filas);
    modelo.SetNumeracion(4000, 8);
    modelo.SetColorIntercalado(QColor(230, 230, 230));
    // Coloured and bold cells, with a text that fits and one that does not.
    modelo.SetCellBackColor(2, 3, QColor(255, 255, 0));
    modelo.SetCellBackColor(4, 3, QColor(255, 255, 0));
    modelo.SetCellFontBold(1, 1, true);
    modelo.SetCellFontBold(4, 1, true);
    modelo.SetTextMatrix(5, 3, QStringLiteral("Saldo"));

    // Each style bare, and under every skin's style sheet.
    const struct {
        const char* estilo;
        int skin;   // 0: no sheet
    } casos[] = {{"Fusion", 0}, {"Windows", 0}, {"Fusion", 1}, {"Fusion", 2}, {"Fusion", 3}, {"Fusion", 4}, {"Fusion", 5}};
    for (const auto& caso : casos) {
        std::unique_ptr<QStyle> estilo(QStyleFactory::create(QString::fromLatin1(caso.estilo)));
        ASSERT_TRUE(estilo) << caso.estilo;
        const QString hoja = caso.skin ? startup::HojaEstiloSkin(caso.skin) : QString();
        const std::string nombre = std::string(caso.estilo) + " skin " + std::to_string(caso.skin);
        const QImage esperada = Pintada(modelo, estilo.get(), hoja, false);
        const QImage propia = Pintada(modelo, estilo.get(), hoja, true);
        ASSERT_EQ(esperada.size(), propia.size()) << nombre;
        const prueba::DiferenciaImagenes d = prueba::Diferencia(esperada, propia);
        EXPECT_EQ(d.pixeles, 0) << nombre << ": " << d.Texto();
    }
}

// Rows as tall as a line and columns as wide as their text: the ink of
// accents, descenders and overhanging letters reaches the cell's edges, and
// every cell is drawn as the style's delegate draws it, clipped to its cell.
TEST(DelegadoCeldas, LaTintaNoSaleDeSuCelda) {
    const QString textos[] = {QStringLiteral("ÁÉÍÓÚÑ"), QStringLiteral("jgpqy"), QStringLiteral("ffff"),
                              QStringLiteral("ÿ_|¸"), QStringLiteral("Wj"), QStringLiteral("ÅÇ@")};
    grid::ModeloGrilla modelo;
    QVector<QVector<QVariant>> filas;
    for (int r = 0; r < 6; ++r) filas.append({textos[r], textos[(r + 1) % 6], textos[(r + 2) % 6]});
    modelo.Enlazar({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, filas);
    std::unique_ptr<QStyle> estilo(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_TRUE(estilo);
    QFont fuente = QApplication::font();
    fuente.setItalic(true);
    const auto pintada = [&](bool propio, int alto, int holgura) {
        QTableView vista;
        vista.setStyle(estilo.get());
        vista.setFont(fuente);
        vista.setModel(&modelo);
        if (propio) vista.setItemDelegate(new grid::DelegadoCeldas(&vista));
        vista.verticalHeader()->setMinimumSectionSize(1);
        vista.verticalHeader()->setDefaultSectionSize(alto);
        vista.resize(420, 260);
        const QFontMetrics medidas(fuente);
        for (int c = 1; c < modelo.Cols(); ++c) {
            int ancho = 0;
            for (int r = 1; r < modelo.Rows(); ++r) ancho = qMax(ancho, medidas.horizontalAdvance(modelo.TextMatrix(r, c)));
            vista.setColumnWidth(c, ancho + holgura);
        }
        vista.show();
        return vista.viewport()->grab().toImage();
    };
    const int linea = QFontMetrics(fuente).height();
    for (const int alto : {linea + 1, linea + 2, linea + 4})
        for (const int holgura : {7, 8, 10}) {
            const QImage esperada = pintada(false, alto, holgura), propia = pintada(true, alto, holgura);
            ASSERT_EQ(esperada.size(), propia.size());
            const prueba::DiferenciaImagenes d = prueba::Diferencia(esperada, propia);
            EXPECT_EQ(d.pixeles, 0) << "row height " << alto << ", room " << holgura << ": " << d.Texto();
        }
}

// A text far longer than its cell, in any script or direction, is drawn on
// its one line (the grid does not wrap) as the style draws it whole: cut
// where the cell ends, with its ellipsis; a long one that fits is drawn
// whole. None of them is kept for the next paints: only short texts that
// fit are.
TEST(DelegadoCeldas, UnTextoLargoSePintaComoElEstiloSinGuardarse) {
    constexpr qsizetype kLargo = 20000;
    const auto largo = [](const QString& t) { return t.repeated(int(kLargo / t.size()) + 1).left(kLargo); };
    const QString textos[] = {
        largo(QStringLiteral("Alta de factura A 0001 en Facturación. ")),
        largo(QString::fromUtf8("漢字のテキスト、")),
        largo(QString::fromUtf8("שלום עולם ")),
        // Read right to left only from a letter far past the part shown.
        QStringLiteral("0123456789 ").repeated(100) + largo(QString::fromUtf8("שלום ")),
        // A letter with its accent apart, cut where one ends.
        QLatin1Char('x') + largo(QString::fromUtf8("e\u0301")),
        // Long, and as narrow as "Hola".
        QString(QChar(0x200B)).repeated(1000) + QStringLiteral("Hola"),
    };
    grid::ModeloGrilla modelo;
    QVector<QVector<QVariant>> filas;
    const int n = int(std::size(textos));
    // Short texts beside them, one that fits its cell and one that does not.
    for (int r = 0; r < n; ++r)
        filas.append({textos[r], r % 2 ? QStringLiteral("ANA") : QStringLiteral("Facturación"), textos[(r + 1) % n]});
    modelo.Enlazar({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, filas);
    for (const char* nombre : {"Fusion", "Windows"}) {
        std::unique_ptr<QStyle> estilo(QStyleFactory::create(QString::fromLatin1(nombre)));
        ASSERT_TRUE(estilo) << nombre;
        grid::DelegadoCeldas* delegado = nullptr;
        const auto pintada = [&](bool propio) {
            QTableView vista;
            vista.setStyle(estilo.get());
            vista.setWordWrap(false);
            vista.setModel(&modelo);
            delegado = propio ? new grid::DelegadoCeldas(&vista) : nullptr;
            if (propio) vista.setItemDelegate(delegado);
            vista.resize(520, 260);
            for (int c = 0; c < modelo.Cols(); ++c) vista.setColumnWidth(c, c == 2 ? 40 : 95);
            vista.setCurrentIndex(modelo.index(2, 1));
            vista.show();
            const QImage imagen = vista.viewport()->grab().toImage();
            if (propio) {
                EXPECT_EQ(delegado->Trazados(), 1) << nombre;
                EXPECT_LT(delegado->BytesTrazados(), kLargo) << nombre;
            }
            return imagen;
        };
        const QImage esperada = pintada(false), propia = pintada(true);
        ASSERT_EQ(esperada.size(), propia.size()) << nombre;
        const prueba::DiferenciaImagenes d = prueba::Diferencia(esperada, propia);
        EXPECT_EQ(d.pixeles, 0) << nombre << ": " << d.Texto();
    }
}

}  // namespace
