#include "grid/ajuste_texto.h"

#include "grid/corte_texto.h"
#include "grid/recuerdo_acotado.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <functional>

namespace grid {

namespace {
constexpr double kPuntosMinimos = 6;
constexpr const char* kPuntosDiseno = "vqPuntosDiseno";

// Runs its action again whenever the watched widget is polished or its font changes.
class RepasoAlPulir : public QObject {
public:
    RepasoAlPulir(QObject* padre, std::function<void()> accion) : QObject(padre), accion_(std::move(accion)) {}
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        const auto tipo = evento->type();
        if (tipo == QEvent::Polish || tipo == QEvent::FontChange || tipo == QEvent::StyleChange) accion_();
        return QObject::eventFilter(objeto, evento);
    }

private:
    std::function<void()> accion_;
};
}  // namespace

namespace {
// Whether a caption is wider than `ancho` pixels in a font. The grid writes
// its labels again with every page, mostly the same texts, and each width
// asked of the font shapes the text anew: the widths of the last few are
// kept, up to a bound of bytes. A long text (one typed or pasted into the
// page-size box) is measured only as far as it passes `ancho`.
constexpr qsizetype kLargoMedido = 256;

struct Medido {
    QFont fuente;
    QString texto;
    bool operator==(const Medido&) const = default;
    friend size_t qHash(const Medido& m, size_t semilla) { return qHashMulti(semilla, m.fuente, m.texto); }
};

bool MasAncho(const QFont& fuente, const QString& texto, int ancho) {
    const QFontMetrics medidas(fuente);
    if (texto.size() > kLargoMedido) {
        const auto medir = [&](QStringView t) { return qreal(medidas.horizontalAdvance(t.toString())); };
        return LargoQueDesborda(texto, ancho, kLargoMedido, medir) < texto.size() || medir(texto) > ancho;
    }
    thread_local RecuerdoAcotado<Medido, int> medidos(32, 32 * 1024);
    const Medido clave{fuente, texto};
    if (const int* hallado = medidos.Buscar(clave)) return *hallado > ancho;
    const int medido = medidas.horizontalAdvance(texto);
    medidos.Guardar(clave, medido, 128 + 2 * qint64(texto.size()));
    return medido > ancho;
}
}  // namespace

void AjustarFuente(QWidget* w, const QString& texto, int ancho) {
    // Always from the design size: a shorter text gets its full font back.
    QVariant puntos = w->property(kPuntosDiseno);
    if (!puntos.isValid()) {
        puntos = w->font().pointSizeF();
        w->setProperty(kPuntosDiseno, puntos);
    }
    QFont fuente = w->font();
    fuente.setPointSizeF(puntos.toDouble());
    while (fuente.pointSizeF() > kPuntosMinimos && MasAncho(fuente, texto, ancho))
        fuente.setPointSizeF(fuente.pointSizeF() - 0.5);
    if (fuente != w->font()) w->setFont(fuente);
}

void EscribirAjustado(QLabel* etiqueta, const QString& texto) {
    const int ancho = etiqueta->width() - 2 * etiqueta->frameWidth() - 2;
    AjustarFuente(etiqueta, texto, ancho);
    // Runs of blanks only pad the caption: they give way before the words do.
    const QString cabe = MasAncho(etiqueta->font(), texto, ancho) ? texto.simplified() : texto;
    if (cabe != texto) AjustarFuente(etiqueta, cabe, ancho);
    etiqueta->setText(cabe);
}

void EscribirConFuenteDe(QLabel* etiqueta, const QString& texto, const QString& modelo) {
    const int ancho = etiqueta->width() - 2 * etiqueta->frameWidth() - 2;
    AjustarFuente(etiqueta, modelo.simplified(), ancho);
    const QString cabe = MasAncho(etiqueta->font(), texto, ancho) ? texto.simplified() : texto;
    if (MasAncho(etiqueta->font(), cabe, ancho)) AjustarFuente(etiqueta, cabe, ancho);
    etiqueta->setText(cabe);
}

void AjustarAlEditar(QComboBox* lista) {
    auto ajustar = [lista](const QString& t) {
        // The edit field's room as the style lays it out, shown or not yet.
        QStyleOptionComboBox opcion;
        opcion.initFrom(lista);
        opcion.editable = true;
        const QRect campo =
            lista->style()->subControlRect(QStyle::CC_ComboBox, &opcion, QStyle::SC_ComboBoxEditField, lista);
        // The line edit keeps 2 pixels each side and one more for the cursor past the text.
        AjustarFuente(lista, t, campo.width() - 6);
        // A skin's style sheet polishes the line edit back to the form's font when shown.
        if (QLineEdit* edicion = lista->lineEdit(); edicion && edicion->font() != lista->font())
            edicion->setFont(lista->font());
    };
    QObject::connect(lista, &QComboBox::editTextChanged, lista, ajustar);
    if (QLineEdit* edicion = lista->lineEdit())
        edicion->installEventFilter(new RepasoAlPulir(edicion, [lista, ajustar] { ajustar(lista->currentText()); }));
}

void AlPulir(QWidget* w, std::function<void()> accion) {
    accion();
    w->installEventFilter(new RepasoAlPulir(w, std::move(accion)));
}

void CrecerHastaSugerido(QWidget* w) {
    const QRect diseno = w->geometry();
    AlPulir(w, [w, diseno] {
        const QSize sugerido = w->sizeHint();
        const int alto = qMax(diseno.height(), sugerido.height());
        const QRect nuevo(w->x(), diseno.center().y() - (alto - 1) / 2, qMax(diseno.width(), sugerido.width()), alto);
        if (nuevo != w->geometry()) w->setGeometry(nuevo);
    });
}

}  // namespace grid
