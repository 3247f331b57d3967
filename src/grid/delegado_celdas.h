#pragma once
// Paints the grid's cells as the style's item view delegate does, with a
// plain one-line text laid out once: the style lays each text out three
// times (to find its box, to elide it, to draw it), and shaping the visible
// cells' texts was the larger part of painting a page. A text that does not fit
// its cell, that holds a line break, or a cell with an icon or a check box
// is left to the style; a long one only as far as the cell shows it.
#include <QFont>
#include <QHash>
#include <QMargins>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTextLayout>

#include "grid/recuerdo_acotado.h"

#include <memory>
#include <optional>

namespace grid {

// How far the ink of the printable letters of the first 256 reaches, as a
// font draws them, from a line's start and baseline: left of the start
// (`izquierda`, 0 or less), past the advances' end (`derecha`), above and
// below the baseline (`arriba` 0 or less, `abajo`).
struct TintaLatina {
    qreal izquierda = 0, derecha = 0, arriba = 0, abajo = 0;
};
TintaLatina TintaDe(const QFont& fuente);

class DelegadoCeldas : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The layouts kept for the next paints: how many, and what they weigh
    // (about, in bytes).
    qsizetype Trazados() const { return trazados_.Entradas(); }
    qint64 BytesTrazados() const { return trazados_.Bytes(); }

    // Texts up to this long are laid out whole; a longer one first in
    // prefixes, as far as its cell shows it.
    static constexpr qsizetype kLargoDirecto = 256;

private:
    // CajaTexto of a cell of that size and placement: the style works it out
    // anew for every cell, and a page shows hundreds of cells of a few sizes.
    QRect Caja(const QStyleOptionViewItem& opcion) const;
    struct Forma {
        QSize tamano;
        int rasgos;
        int alineacion;
        int direccion;
        bool operator==(const Forma&) const = default;
    };
    friend size_t qHash(const Forma& f, size_t semilla) {
        return qHashMulti(semilla, f.tamano.width(), f.tamano.height(), f.rasgos, f.alineacion, f.direccion);
    }
    mutable QHash<Forma, QMargins> cajas_;

    // A cell's text laid out in its box, kept for the page shown: a page
    // repeats its users, programs and dates row after row, and a repaint
    // (a scroll, a selection) lays out the same texts again. Only a text
    // drawn here whole is kept, and the layouts kept are bounded by what
    // they weigh as well as by their number.
    struct Trazo {
        std::unique_ptr<QTextLayout> capa;
        bool latino = false;   // printable letters of the first 256 only
    };
    static std::shared_ptr<const Trazo> Trazar(const QStyleOptionViewItem& opcion, int ancho);
    std::shared_ptr<const Trazo> Trazado(const QStyleOptionViewItem& opcion, const QRect& caja) const;
    struct ClaveTrazado {
        QString texto;
        QFont fuente;
        int ancho;
        int alineacion;
        int direccion;
        bool ajuste;
        bool operator==(const ClaveTrazado&) const = default;
    };
    friend size_t qHash(const ClaveTrazado& c, size_t semilla) {
        return qHashMulti(semilla, c.texto, c.fuente, c.ancho, c.alineacion, c.direccion, c.ajuste);
    }
    static constexpr qsizetype kTrazados = 1024;
    static constexpr qint64 kBytesTrazados = qint64(8) << 20;
    mutable RecuerdoAcotado<ClaveTrazado, std::shared_ptr<const Trazo>> trazados_{kTrazados, kBytesTrazados};
    mutable const QStyle* estiloCajas_ = nullptr;
    mutable QFont fuenteCajas_;
    mutable std::optional<QFont> fuenteTinta_;   // the font tinta_ is of
    mutable TintaLatina tinta_;
    bool FondoVacio(const QStyleOptionViewItem& opcion, const QStyle* estilo) const;
    mutable QPointer<const QStyle> estiloFondo_;   // gone with the style
    mutable bool estiloSinFondo_ = false;         // of estiloFondo_
};

// The box a cell's one-line text is laid out in: the style's text box of the
// cell less the margins the style keeps around the text. In a cell without
// icon or check box it does not depend on the text.
QRect CajaTexto(QStyleOptionViewItem opcion);

}  // namespace grid
