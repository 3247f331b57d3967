/*
 * Builds the date-range control, a preset combo, a Hasta label and two date boxes laid out from
 * twip measures, and keeps Fh_Desde and Fh_Hasta in step with the boxes. A preset the user picks
 * fills both fields from today's date and shows them. Typed dates reach the fields when a box
 * loses focus, when a calendar date is chosen, or after Enter passes validation. An event filter
 * on both boxes handles Enter, F3 and per-key filtering through a kit::AyudaFormulario created on
 * first need.
 */
#include "audit/fh_ocx.h"

#include "audit/periodos.h"
#include "audit/twips.h"
#include "platform/kit/ayuda_formulario.h"
#include "platform/kit/entrada_fecha.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/dialogos.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace audit {

namespace {
const QString kTituloAviso = QStringLiteral("Aviso al Operador");

QFont Calibri() {
    QFont f(QStringLiteral("Calibri"));
    f.setPointSizeF(8.25);
    return f;
}
}  // namespace

FhOcx::FhOcx(QWidget* parent) : QWidget(parent) {
    setProperty("tag", QStringLiteral("FECHA"));
    // Sizes are designed in twips and converted with Px; the background widget, created first, is
    // larger than the control and lies beneath every child.
    resize(Px(4695), Px(345));
    fondo_ = new QWidget(this);
    fondo_->setGeometry(0, 0, Px(11535), Px(4095));
    fondo_->setAutoFillBackground(true);

    combo_ = new QComboBox(this);
    combo_->setObjectName(QStringLiteral("CmbComboFH"));
    combo_->setEditable(false);
    combo_->setFont(Calibri());
    combo_->setGeometry(0, 0, Px(1935), Px(345));

    hasta_ = new QLabel(QStringLiteral("Hasta"), this);
    hasta_->setFont(Calibri());
    hasta_->move(Px(3045), Px(70));
    hasta_->adjustSize();

    const int izquierdas[2] = {1920, 3240};
    const char* campos[2] = {"FECHA_DESDE", "FECHA_HASTA"};
    for (int i = 0; i < 2; ++i) {
        auto* caja = new QLineEdit(this);
        caja->setObjectName(QStringLiteral("txtFechas%1").arg(i));
        caja->setMaxLength(10);
        caja->setProperty("tag", QStringLiteral("FECHA"));
        caja->setProperty("campo", QString::fromLatin1(campos[i]));
        caja->setFont(Calibri());
        kit::EntradaFecha* entrada = kit::EntradaFecha::Instalar(caja);
        // A whole date beside the calendar button, whatever the font.
        caja->setGeometry(Px(izquierdas[i]), 0, qMax(Px(1095), entrada->AnchoNecesario()), Px(330));
        // A date chosen in the calendar is read as one typed and left.
        connect(entrada, &kit::EntradaFecha::FechaElegida, this, [this, i] { txtFechas_LostFocus(i); });
        entradas_[static_cast<size_t>(i)] = entrada;
        caja->installEventFilter(this);
        cajas_[static_cast<size_t>(i)] = caja;
    }
    // Wider boxes or fonts than the designed ones push "Hasta" and the to box
    // to the right: nothing hides under another.
    hasta_->move(qMax(hasta_->x(), cajas_[0]->geometry().right() + 3), hasta_->y());
    cajas_[1]->move(qMax(cajas_[1]->x(), hasta_->geometry().right() + 3), 0);
    resize(qMax(width(), cajas_[1]->geometry().right() + 1), height());
    // A zero colour takes the palette's button colour.
    quint32 color = 0;
    DefineColorFondo(color);

    // Initialisation: the presets, "Fecha" selected, no dates yet.
    combo_->clear();
    combo_->addItems(PresetsPeriodo());
    combo_->setCurrentIndex(0);
    for (auto* caja : cajas_)
        caja->clear();
    Fh_Desde = cajas_[0]->text();
    Fh_Hasta = cajas_[1]->text();
    // activated fires only on a user's choice, so setComboText and CargarPeriodo change the preset
    // without recalculating the dates.
    connect(combo_, &QComboBox::activated, this, [this](int) { CmbComboFH_Click(); });
}

FhOcx::~FhOcx() = default;

void FhOcx::setComboText(const QString& texto) {
    // MatchFixedString compares ignoring case; a trimmed text with no matching entry leaves the
    // selection as it was.
    const int i = combo_->findText(texto.trimmed(), Qt::MatchFixedString);
    if (i >= 0)
        combo_->setCurrentIndex(i);
}

void FhOcx::MostrarFechas() {
    cajas_[0]->setText(Fh_Desde);
    cajas_[1]->setText(Fh_Hasta);
}

void FhOcx::CmbComboFH_Click() {
    const QString periodo = combo_->currentText().trimmed();
    // The dates are computed from the application's current date, and they replace whatever the
    // user had typed in either field.
    CalcularPeriodo(periodo, ui::app().Ahora().date(), Fh_Desde, Fh_Hasta);
    MostrarFechas();
    PeriodoSeleccionado = periodo;
}

// Only valid dates reach the boxes, and only the boxes: Fh_Desde and Fh_Hasta take them at the
// next txtFechas_LostFocus, and PeriodoSeleccionado is left unchanged.
void FhOcx::CargarPeriodo(const QString& Periodo, const QString& FechaD, const QString& FechaH) {
    if (!Periodo.isEmpty())
        setComboText(Periodo);
    if (LeerFecha(FechaD).isValid())
        cajas_[0]->setText(FechaD);
    if (LeerFecha(FechaH).isValid())
        cajas_[1]->setText(FechaH);
}

void FhOcx::DefineColorFondo(quint32& Color) {
    if (Color == 0)
        Color = QApplication::palette().color(QPalette::Button).rgb() & 0xFFFFFFu;
    QPalette p = fondo_->palette();
    p.setColor(QPalette::Window, QColor::fromRgb(Color));
    fondo_->setPalette(p);
}

// Both boxes are finished and read, whichever box lost focus; the index is not used.
void FhOcx::txtFechas_LostFocus(int) {
    // A date left half typed (a day of one digit, a year of two) is read whole.
    for (QLineEdit* caja : cajas_)
        kit::EntradaFecha::Terminar(caja);
    Fh_Desde = cajas_[0]->text();
    Fh_Hasta = cajas_[1]->text();
}

// Checks run in order: empty, unreadable, then, for the to box only, a missing or later from date.
// A to date one day before the from date is refused; the same date passes.
bool FhOcx::AceptarEnter(int indice, int tecla) {
    QLineEdit* caja = cajas_[static_cast<size_t>(indice)];
    kit::EntradaFecha::Terminar(caja);
    QString mensaje;
    if (caja->text().trimmed().isEmpty()) {
        mensaje = QStringLiteral("Debe ingresar una fecha!!!");
    } else if (!LeerFecha(caja->text()).isValid()) {
        mensaje = QString::fromUtf8("Debe ingresar un formato de fecha válido!!!");
    } else if (indice == 1) {
        const QDate desde = LeerFecha(cajas_[0]->text());
        // Without a valid from date there is nothing to compare against: the
        // to box refuses until the from box holds a date.
        if (!desde.isValid())
            mensaje = QString::fromUtf8("Debe ingresar un formato de fecha válido!!!");
        else if (desde > LeerFecha(caja->text()))
            mensaje = QStringLiteral("La fecha hasta no puede ser menor a la fecha desde");
    }
    if (!mensaje.isEmpty()) {
        ui::dialogos().Mensaje(mensaje, ui::kSoloAceptar + ui::kIconoCritico, kTituloAviso);
        return false;
    }
    // After a refusal the key goes nowhere; an accepted date is passed on through the form helper
    // and then updates both fields.
    if (!ayuda_)
        ayuda_ = std::make_unique<kit::AyudaFormulario>();
    ayuda_->PasarAlSiguiente(tecla, caja);
    txtFechas_LostFocus(indice);
    return true;
}

bool FhOcx::eventFilter(QObject* objeto, QEvent* evento) {
    int indice = -1;
    for (int i = 0; i < 2; ++i)
        if (objeto == cajas_[static_cast<size_t>(i)])
            indice = i;
    if (indice < 0)
        return QWidget::eventFilter(objeto, evento);
    QLineEdit* caja = cajas_[static_cast<size_t>(indice)];
    switch (evento->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter is consumed whatever AceptarEnter decides, so a refused date never reaches the
            // box's default handling.
            AceptarEnter(indice, k->key());
            return true;
        }
        // F3, the suite's lookup key, is this box's calendar.
        if (k->key() == Qt::Key_F3 && k->modifiers() == Qt::NoModifier) {
            entradas_[static_cast<size_t>(indice)]->ElegirEnCalendario();
            return true;
        }
        if (!ayuda_)
            ayuda_ = std::make_unique<kit::AyudaFormulario>();
        // CaracterTecleado returns 0 for keys that are not characters, which reach the box
        // untouched. FiltrarTecla may set the character to 0 to swallow it or replace it, and a
        // replacement is typed through the EntradaFecha instead of the key.
        int caracter = ayuda_->CaracterTecleado(k);
        if (caracter == 0)
            return false;
        const int original = caracter;
        ayuda_->FiltrarTecla(caja, caracter);
        if (caracter == 0)
            return true;
        if (caracter != original) {
            entradas_[static_cast<size_t>(indice)]->Teclear(QChar(caracter));
            return true;
        }
        return false;
    }
    case QEvent::FocusIn:
        // Back from the box's own menu, the selection it was opened on stays.
        if (static_cast<QFocusEvent*>(evento)->reason() != Qt::PopupFocusReason)
            caja->selectAll();
        return false;
    case QEvent::FocusOut:
        txtFechas_LostFocus(indice);
        return false;
    default:
        return false;
    }
}

}  // namespace audit
