#include "platform/ui/pagina_en_dialogos.h"

#include "platform/ui/opciones_cups.h"
#include "platform/ui/pagina_impresora.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QRadioButton>
#include <functional>

namespace ui {

namespace {

void PonerEnLista(QComboBox* caja, const std::function<bool(const QVariant&)>& es) {
    if (!caja) return;
    for (int i = 0; i < caja->count(); ++i)
        if (es(caja->itemData(i))) {
            caja->setCurrentIndex(i);
            return;
        }
}

// The page on the printer and in the CUPS options its job carries.
void PonerEnImpresora(QPrinter& impresora, const QPageLayout& pagina) {
    PonerPagina(impresora, pagina);
    QPrintEngine* motor = impresora.printEngine();
    if (!motor) return;
    QStringList opciones = motor->property(kOpcionesCups).toStringList();
    bool cambiada = false;
    for (qsizetype i = 0; i + 1 < opciones.size(); i += 2)
        if (opciones.at(i) == QLatin1String("PageSize")) {
            opciones[i + 1] = impresora.pageLayout().pageSize().key();
            cambiada = true;
        }
    if (cambiada) motor->setProperty(kOpcionesCups, opciones);
}

// The printer properties of a print dialog: its child dialog that holds a
// page-setup form. Qt opens others over the print dialog too (the message
// box "Páginas mal indicadas" of a wrong page list), and accepting them
// chooses no page.
bool SonPropiedades(const QDialog* dialogo, const QPrintDialog& impresion) {
    return dialogo && dialogo != &impresion && dialogo->parentWidget() == &impresion &&
           dialogo->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
}

// While a print dialog runs: its printer properties, each time one opens for
// the first time, show `pagina`; `elegida` tells whether the ones it will
// apply were accepted.
class VigiaPropiedades : public QObject {
public:
    VigiaPropiedades(QPrintDialog& dialogo, const QPageLayout& pagina) : dialogo_(dialogo), pagina_(pagina) {
        qApp->installEventFilter(this);
    }
    ~VigiaPropiedades() override { qApp->removeEventFilter(this); }
    bool Elegida() const { return elegida_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() != QEvent::Show) return false;
        auto* propiedades = qobject_cast<QDialog*>(objeto);
        if (!SonPropiedades(propiedades, dialogo_)) return false;
        if (propiedades->property(kPuesta).toBool()) return false;
        propiedades->setProperty(kPuesta, true);
        // Another printer's properties start from the page again.
        elegida_ = false;
        MostrarPagina(propiedades, pagina_);
        connect(propiedades, &QDialog::accepted, this, [this] { elegida_ = true; });
        return false;
    }

private:
    static constexpr const char* kPuesta = "vqPaginaPuesta";
    QPrintDialog& dialogo_;
    const QPageLayout pagina_;
    bool elegida_ = false;
};

}  // namespace

void MostrarPagina(QWidget* formulario, const QPageLayout& pagina) {
    if (!formulario || !pagina.isValid()) return;
    // Millimetres first: the margins below are in them.
    PonerEnLista(formulario->findChild<QComboBox*>(QStringLiteral("unitCombo")), [](const QVariant& v) {
        return v.typeId() == QMetaType::fromType<QPageLayout::Unit>().id() &&
               v.value<QPageLayout::Unit>() == QPageLayout::Millimeter;
    });
    PonerEnLista(formulario->findChild<QComboBox*>(QStringLiteral("pageSizeCombo")), [&](const QVariant& v) {
        if (v.typeId() == QMetaType::fromType<QPageSize>().id())
            return v.value<QPageSize>().isEquivalentTo(pagina.pageSize());
        return v.typeId() == QMetaType::Int && v.toInt() == int(pagina.pageSize().id()) &&
               pagina.pageSize().id() != QPageSize::Custom;
    });
    const bool apaisada = pagina.orientation() == QPageLayout::Landscape;
    if (auto* boton = formulario->findChild<QRadioButton*>(apaisada ? QStringLiteral("landscape")
                                                                    : QStringLiteral("portrait")))
        boton->click();
    const QMarginsF m = pagina.margins(QPageLayout::Millimeter);
    const std::pair<const char*, double> margenes[] = {
        {"topMargin", m.top()}, {"leftMargin", m.left()}, {"rightMargin", m.right()}, {"bottomMargin", m.bottom()}};
    for (const auto& [nombre, mm] : margenes)
        if (auto* caja = formulario->findChild<QDoubleSpinBox*>(QLatin1String(nombre))) caja->setValue(mm);
}

bool ElegirPagina(QPageSetupDialog& dialogo) {
    MostrarPagina(&dialogo, dialogo.printer()->pageLayout());
    return dialogo.exec() == QDialog::Accepted;
}

int PedirImpresion(QPrintDialog& dialogo) {
    QPrinter* impresora = dialogo.printer();
    const QPageLayout pagina = impresora->pageLayout();
    const VigiaPropiedades vigia(dialogo, pagina);
    const int respuesta = dialogo.exec();
    if (respuesta == QDialog::Accepted && !vigia.Elegida()) PonerEnImpresora(*impresora, pagina);
    return respuesta;
}

}  // namespace ui
