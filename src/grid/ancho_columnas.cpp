#include "grid/ancho_columnas.h"

#include "grid/corte_texto.h"
#include "grid/delegado_celdas.h"
#include "grid/recuerdo_acotado.h"
#include "platform/ui/regional.h"

#include <QHash>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTextLayout>
#include <QtMath>

#include <cmath>
#include <cstring>
#include <limits>

namespace grid {

std::shared_ptr<const ado::PesosLetras> AnchosMaximos::PesosDe(const QFont& fuente) {
    // Every page asks the same font about the same letters: the answers are
    // kept for the last few fonts.
    thread_local QHash<QFont, std::shared_ptr<const ado::PesosLetras>> conocidos;
    const auto hallado = conocidos.constFind(fuente);
    if (hallado != conocidos.constEnd()) return *hallado;
    if (conocidos.size() >= 8) conocidos.clear();
    const QFontMetricsF medidas(fuente);
    auto pesos = std::make_shared<ado::PesosLetras>();
    for (int i = 0; i < int(pesos->peso.size()); ++i) {
        // In whole 64ths, as the font engine gives them.
        pesos->peso[size_t(i)] = qint32(std::round(medidas.horizontalAdvance(QChar(i)) * 64));
        // Of every letter, printable or not: no text of them is then wider
        // than its length in the widest.
        pesos->maximo = qMax(pesos->maximo, pesos->peso[size_t(i)]);
    }
    return *conocidos.insert(fuente, std::move(pesos));
}

AnchosMaximos::AnchosMaximos(const QFont& fuente, int columnas, int tope)
    : fuente_(fuente), tope_(qMax(0, tope)), medidas_(fuente), pesos_(PesosDe(fuente)), mejor_(qMax(0, columnas), 0),
      textoMejor_(qMax(0, columnas)), querido_(qMax(0, columnas), 0), ultimo_(qMax(0, columnas)) {
    avanceMaximo_ = qreal(pesos_->maximo) / 64;
    querido_.fill(avanceMaximo_ > 0 ? 1 : 0);
    // A number is written with digits, a sign and the workstation's decimal
    // separator; its width is their advances added up as any text's, unless
    // the separator is a letter the font is asked about whole.
    const char16_t separador = ui::regional().separadorDecimal.unicode();
    const auto& peso = pesos_->peso;
    if (separador < peso.size()) {
        qint32 cifras = qMax(peso[u'-'], peso[separador]);
        for (char16_t c = u'0'; c <= u'9'; ++c) cifras = qMax(cifras, peso[c]);
        avanceCifras_ = qreal(cifras) / 64;
    } else {
        avanceCifras_ = -1;
    }
}

bool AnchosMaximos::QuiereCifras(int col, qsizetype largo) const {
    if (avanceCifras_ < 0) return Quiere(col, largo);
    return col >= 0 && col < mejor_.size() && qreal(largo) * avanceCifras_ > mejor_[col];
}

bool AnchosMaximos::Quiere(int col, qsizetype largo) const {
    return col >= 0 && col < mejor_.size() && qreal(largo) * avanceMaximo_ > mejor_[col];
}

qsizetype AnchosMaximos::LargoQuerido(int col) const {
    if (col < 0 || col >= mejor_.size()) return std::numeric_limits<qsizetype>::max();
    return querido_[col];
}

template <typename Texto>
void AnchosMaximos::Mejor(int col, qreal suma, Texto&& texto) {
    if (Llena(suma)) {
        // No text is wider than that.
        mejor_[col] = std::numeric_limits<qreal>::infinity();
        textoMejor_[col].clear();
        querido_[col] = std::numeric_limits<qsizetype>::max();
        return;
    }
    mejor_[col] = suma;
    textoMejor_[col] = texto();
    // The least n with n * avanceMaximo_ > mejor_[col], as Quiere decides it:
    // asked after every cell, it changes only here.
    qsizetype n = 0;
    if (avanceMaximo_ > 0) {
        n = qsizetype(std::floor(suma / avanceMaximo_));
        while (n > 0 && Quiere(col, n - 1)) --n;
        while (!Quiere(col, n)) ++n;
    }
    querido_[col] = n;
}

qreal AnchosMaximos::Suma(QStringView texto) const {
    qint64 suma = 0;
    for (const QChar letra : texto) {
        // Other letters may come from another font: the text is laid out,
        // only as far as a width still matters.
        if (letra.unicode() >= pesos_->peso.size()) {
            const auto ancho = [this](QStringView t) { return medidas_.horizontalAdvance(t.toString()); };
            const qsizetype corte =
                tope_ > 0 ? LargoQueDesborda(texto, tope_, 256, ancho) : texto.size();
            return ancho(texto.left(corte));
        }
        suma += pesos_->peso[letra.unicode()];
    }
    return qreal(suma) / 64;
}

void AnchosMaximos::Ver(int col, QStringView texto) {
    if (col < 0 || col >= mejor_.size()) return;
    const qreal suma = Suma(texto);
    if (suma <= mejor_[col]) return;
    Mejor(col, suma, [&] { return texto.toString(); });
}

bool AnchosMaximos::Repetido(int col, QByteArrayView texto) {
    QByteArrayView& ultimo = ultimo_[col];
    const bool igual = ultimo.size() == texto.size() &&
                       (texto.isEmpty() || ultimo.data() == texto.data() ||
                        std::memcmp(ultimo.data(), texto.data(), size_t(texto.size())) == 0);
    ultimo = texto;
    return igual;
}

qsizetype AnchosMaximos::VerAscii(int col, QLatin1StringView texto) {
    if (col < 0 || col >= mejor_.size()) return LargoQuerido(col);
    const qreal suma = qreal(ado::PesoAscii(*pesos_, QByteArrayView(texto.data(), texto.size()))) / 64;
    if (suma > mejor_[col]) Mejor(col, suma, [&] { return QString(texto); });
    return querido_[col];
}

qsizetype AnchosMaximos::VerUtf8(int col, QByteArrayView texto) {
    if (col < 0 || col >= mejor_.size()) return LargoQuerido(col);
    if (Repetido(col, texto)) return querido_[col];
    // Letters of the first 256 are added up from the bytes (in whole 64ths,
    // as the advances are); a text with any other is decoded and seen as such.
    const qint64 peso = ado::PesoUtf8(*pesos_, texto);
    if (peso < 0) {
        Ver(col, QString::fromUtf8(texto));
        return querido_[col];
    }
    const qreal suma = qreal(peso) / 64;
    if (suma > mejor_[col]) Mejor(col, suma, [&] { return QString::fromUtf8(texto); });
    return querido_[col];
}

int AnchosMaximos::Ancho(int col) const {
    if (col < 0 || col >= mejor_.size()) return 0;
    if (std::isinf(mejor_[col])) return tope_;
    if (textoMejor_[col].isEmpty()) return 0;
    // Page after page a column's widest text is often the same (a user, a
    // program): its width, a function of the text and the font, is kept,
    // for as many texts as fit in a bound of bytes.
    struct Conocidos {
        QFont fuente;
        RecuerdoAcotado<QString, int> anchos{512, 256 * 1024};
    };
    thread_local Conocidos conocidos;
    if (conocidos.fuente != fuente_) {
        conocidos.fuente = fuente_;
        conocidos.anchos.Vaciar();
    }
    const auto acotado = [this](int ancho) { return tope_ > 0 ? qMin(ancho, tope_) : ancho; };
    if (const int* hallado = conocidos.anchos.Buscar(textoMejor_[col])) return acotado(*hallado);
    // Kerning, and the positions the cell's painter gives the letters, may
    // make the text drawn a little wider than its letters added up.
    QTextLayout capa(textoMejor_[col], fuente_);
    QTextOption forma;
    forma.setWrapMode(QTextOption::ManualWrap);
    capa.setTextOption(forma);
    capa.beginLayout();
    QTextLine linea = capa.createLine();
    linea.setLineWidth(1e6);
    capa.endLayout();
    const int ancho =
        qCeil(qMax(qMax(mejor_[col], medidas_.horizontalAdvance(textoMejor_[col])), linea.naturalTextWidth()));
    conocidos.anchos.Guardar(textoMejor_[col], ancho, 64 + 2 * qint64(textoMejor_[col].size()));
    return acotado(ancho);
}

int HolguraCelda(const QTableView& vista) {
    QStyleOptionViewItem opcion;
    opcion.initFrom(&vista);
    opcion.widget = &vista;
    opcion.font = vista.font();
    opcion.features = QStyleOptionViewItem::HasDisplay;
    opcion.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    // As the view sets it: else the style's box is only as wide as the text.
    opcion.showDecorationSelected = vista.style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, nullptr, &vista);
    // A cell's rect leaves out the grid line at its right and bottom.
    constexpr int kAncho = 1000;
    const int linea = vista.showGrid() ? 1 : 0;
    opcion.rect = QRect(0, 0, kAncho - linea, vista.verticalHeader()->defaultSectionSize() - linea);
    return kAncho - CajaTexto(opcion).width();
}

int AnchoVisible(const QTableView& vista) {
    int ancho = vista.maximumViewportSize().width();
    if (vista.verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded) ancho -= vista.verticalScrollBar()->sizeHint().width();
    return qMax(0, ancho);
}

}  // namespace grid
