#include "grid/ajuste_texto.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <functional>
#include <vector>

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

// A caption's width in a font: the grid writes its labels again with every
// page, mostly the same texts, and each width asked of the font shapes the
// text anew.
int Ancho(const QFont& fuente, const QString& texto) {
    struct Medido {
        QFont fuente;
        QString texto;
        int ancho;
    };
    thread_local std::vector<Medido> medidos;
    for (const Medido& m : medidos)
        if (m.texto == texto && m.fuente == fuente) return m.ancho;
    if (medidos.size() >= 32) medidos.erase(medidos.begin());
    medidos.push_back({fuente, texto, QFontMetrics(fuente).horizontalAdvance(texto)});
    return medidos.back().ancho;
}

void AjustarFuente(QWidget* w, const QString& texto, int ancho) {
    // Always from the design size: a shorter text gets its full font back.
    QVariant puntos = w->property(kPuntosDiseno);
    if (!puntos.isValid()) {
        puntos = w->font().pointSizeF();
        w->setProperty(kPuntosDiseno, puntos);
    }
    QFont fuente = w->font();
    fuente.setPointSizeF(puntos.toDouble());
    while (fuente.pointSizeF() > kPuntosMinimos && Ancho(fuente, texto) > ancho)
        fuente.setPointSizeF(fuente.pointSizeF() - 0.5);
    if (fuente != w->font()) w->setFont(fuente);
}

void EscribirAjustado(QLabel* etiqueta, const QString& texto) {
    const int ancho = etiqueta->width() - 2 * etiqueta->frameWidth() - 2;
    AjustarFuente(etiqueta, texto, ancho);
    // Runs of blanks only pad the caption: they give way before the words do.
    const QString cabe = Ancho(etiqueta->font(), texto) > ancho ? texto.simplified() : texto;
    if (cabe != texto) AjustarFuente(etiqueta, cabe, ancho);
    etiqueta->setText(cabe);
}

void EscribirConFuenteDe(QLabel* etiqueta, const QString& texto, const QString& modelo) {
    const int ancho = etiqueta->width() - 2 * etiqueta->frameWidth() - 2;
    AjustarFuente(etiqueta, modelo.simplified(), ancho);
    const QString cabe = Ancho(etiqueta->font(), texto) > ancho ? texto.simplified() : texto;
    if (Ancho(etiqueta->font(), cabe) > ancho) AjustarFuente(etiqueta, cabe, ancho);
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
