/*
 * Form-facing helpers of kit::Texto. PrepararFormulario sets a fixed font size, installs one
 * shared Enter filter on the form's free text boxes and can centre the window. ElegirFecha and
 * MostrarError go through the ui dialog seam. The filter is a child of the form and is found again
 * by its object name, so preparing the same form twice reuses it.
 */
#include "platform/kit/texto.h"

#include "platform/kit/foco.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/regional.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace kit {

namespace {

constexpr qreal kPuntosFuente = 9.0;
const char kNombreFiltro[] = "kitEnterPasaAlSiguiente";

// Enter in a text box moves on to the next control, as in the suite's forms.
// Handlers connected to returnPressed still run first; when one of them
// moved the focus itself, it is not moved again.
class EnterPasaAlSiguiente : public QObject {
public:
    // The object name lets PrepararFormulario find an existing filter instead of creating a second
    // one.
    explicit EnterPasaAlSiguiente(QObject* dueno) : QObject(dueno) {
        setObjectName(QLatin1String(kNombreFiltro));
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() != QEvent::KeyPress) return false;
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter) return false;
        // Enter with Ctrl, Alt or Shift passes through untouched, and keypad Enter counts the same
        // as Return.
        if (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) return false;
        auto* caja = qobject_cast<QLineEdit*>(objeto);
        if (!caja || !caja->isEnabled()) return false;
        // A returnPressed handler may delete the box. The QPointer then becomes null, so the focus
        // step is skipped.
        QPointer<QLineEdit> guarda(caja);
        // returnPressed is emitted only when the box accepts its text. The key is consumed either
        // way, so the box never handles Enter itself.
        if (caja->hasAcceptableInput()) emit caja->returnPressed();
        if (guarda && guarda->hasFocus()) EnfocarSiguiente(guarda);
        return true;
    }
};

bool EsCajaLibre(const QLineEdit* caja) {
    const QObject* padre = caja->parent();
    // Line edits inside combo boxes and spin boxes are left out, so Enter keeps its own behaviour
    // there.
    return !qobject_cast<const QComboBox*>(padre) && !qobject_cast<const QAbstractSpinBox*>(padre);
}

void Centrar(QWidget* formulario) {
    QRect area;
    // A form with a parent is centred over its parent window's frame, otherwise over its screen's
    // available area. With neither, the form does not move.
    if (QWidget* padre = formulario->parentWidget())
        area = padre->window()->frameGeometry();
    else if (QScreen* pantalla = formulario->screen())
        area = pantalla->availableGeometry();
    if (!area.isValid()) return;
    QRect marco = formulario->frameGeometry();
    marco.moveCenter(area.center());
    formulario->move(marco.topLeft());
}

}  // namespace

void Texto::PrepararFormulario(QWidget* formulario, bool centrar) const {
    if (!formulario) return;
    QFont fuente = QApplication::font();
    // Keeps the application font's family but fixes the size at 9 points.
    fuente.setPointSizeF(kPuntosFuente);
    formulario->setFont(fuente);

    auto* filtro = formulario->findChild<EnterPasaAlSiguiente*>(QLatin1String(kNombreFiltro),
                                                                Qt::FindDirectChildrenOnly);
    // The new filter is owned by the form, so it is destroyed along with it.
    if (!filtro) filtro = new EnterPasaAlSiguiente(formulario);
    // Only the boxes that exist now are reached; calling again reaches boxes added since.
    for (QLineEdit* caja : formulario->findChildren<QLineEdit*>())
        if (EsCajaLibre(caja)) caja->installEventFilter(filtro);

    if (centrar && formulario->isWindow()) Centrar(formulario);
}

bool Texto::ElegirFecha(QString& fecha) const {
    const QString formato = ui::regional().fechaCorta;
    // Tried first in the regional short format, then as "d/M/yyyy", then as today by the app
    // clock, so the chooser always opens on a valid date.
    QDate inicial = QDate::fromString(fecha.trimmed(), formato);
    if (!inicial.isValid()) inicial = QDate::fromString(fecha.trimmed(), QStringLiteral("d/M/yyyy"));
    if (!inicial.isValid()) inicial = ui::app().Ahora().date();
    const std::optional<QDate> elegida = ui::dialogos().Fecha(inicial, QStringLiteral("Fecha"));
    // A cancelled or invalid choice leaves `fecha` untouched. A chosen date is written back in the
    // regional short format.
    if (!elegida || !elegida->isValid()) return false;
    fecha = elegida->toString(formato);
    return true;
}

int Texto::MostrarError(qint32 numero, const QString& descripcion, int botones, const QString& rutina) const {
    if (numero == 0) return 0;
    QString titulo = QStringLiteral("Error");
    if (!rutina.trimmed().isEmpty()) titulo += QStringLiteral(" - ") + rutina.trimmed();
    const QString texto =
        QStringLiteral("Ha ocurrido el Siguiente Error (") + QString::number(numero) + QStringLiteral(") ") + descripcion;
    // The 0x70 bits of `botones` are cleared and the critical icon is set, so the dialog always
    // shows that icon whatever the caller passed.
    const int estilo = (botones & ~0x70) | ui::kIconoCritico;
    return ui::dialogos().Mensaje(texto, estilo, titulo);
}

}  // namespace kit
