#include "grid/ajuste_texto.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace grid {

namespace {
constexpr double kPuntosMinimos = 6;
constexpr const char* kPuntosDiseno = "vqPuntosDiseno";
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
    while (fuente.pointSizeF() > kPuntosMinimos && QFontMetrics(fuente).horizontalAdvance(texto) > ancho)
        fuente.setPointSizeF(fuente.pointSizeF() - 0.5);
    if (fuente != w->font()) w->setFont(fuente);
}

void EscribirAjustado(QLabel* etiqueta, const QString& texto) {
    const int ancho = etiqueta->width() - 2 * etiqueta->frameWidth() - 2;
    AjustarFuente(etiqueta, texto, ancho);
    // Runs of blanks only pad the caption: they give way before the words do.
    const QString cabe = QFontMetrics(etiqueta->font()).horizontalAdvance(texto) > ancho ? texto.simplified() : texto;
    if (cabe != texto) AjustarFuente(etiqueta, cabe, ancho);
    etiqueta->setText(cabe);
}

void AjustarAlEditar(QComboBox* lista) {
    QObject::connect(lista, &QComboBox::editTextChanged, lista, [lista](const QString& t) {
        // The edit field's room as the style lays it out, shown or not yet.
        QStyleOptionComboBox opcion;
        opcion.initFrom(lista);
        opcion.editable = true;
        const QRect campo =
            lista->style()->subControlRect(QStyle::CC_ComboBox, &opcion, QStyle::SC_ComboBoxEditField, lista);
        AjustarFuente(lista, t, campo.width() - 2);
    });
}

}  // namespace grid
