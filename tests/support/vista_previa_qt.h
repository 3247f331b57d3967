#pragma once
// Driving Qt's print preview and print dialogs as a user does: the preview's
// own buttons by their text, the dialogs they open answered from inside their
// loops, the printer properties of a print dialog, and the page a page-setup
// form (Qt's page setup, the printer properties) shows read from its boxes or
// chosen in them.
#include "platform/ui/modal.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>

namespace prueba {

// "Print", "Page setup", "Portrait", "Landscape"...: null when it has none.
inline QAction* BotonDeVistaPrevia(const QPrintPreviewDialog& d, const char* texto) {
    const QString buscado = QCoreApplication::translate("QPrintPreviewDialog", texto);
    for (QAction* a : d.findChildren<QAction*>())
        if (a->text() == buscado) return a;
    return nullptr;
}

// Triggers `boton`; `responder` runs on the dialog of type T it opens, which
// is then accepted unless the responder closed it. False when none opened in
// time.
template <class T>
bool PulsarYResponder(QAction* boton, const std::function<void(T*)>& responder, int limiteMs = 20000) {
    if (!boton) return false;
    AlAparecer<T> dialogo(
        [&](T* d) {
            responder(d);
            if (d->isVisible()) d->accept();
        },
        limiteMs);
    boton->trigger();
    return dialogo.visto && !dialogo.cerradoPorVigia;
}

// Opens the printer properties of a print dialog, runs `responder` on them
// and accepts them; false when they did not open.
inline bool EnPropiedades(QPrintDialog* dialogo, const std::function<void(QDialog*)>& responder) {
    auto* boton = dialogo->findChild<QPushButton*>(QStringLiteral("properties"));
    if (!boton || !boton->isEnabled()) return false;
    bool vistas = false;
    QTimer::singleShot(0, dialogo, [&] {
        auto* propiedades = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!propiedades || propiedades == dialogo) return;
        vistas = true;
        responder(propiedades);
        propiedades->accept();
    });
    boton->click();
    return vistas;
}

// Chooses "print to file" in a print dialog, to `ruta`; false when it has no such entry.
inline bool ImprimirEnArchivo(QPrintDialog* dialogo, const QString& ruta) {
    auto* impresoras = dialogo->findChild<QComboBox*>(QStringLiteral("printers"));
    auto* archivo = dialogo->findChild<QLineEdit*>(QStringLiteral("filename"));
    if (!impresoras || !archivo || impresoras->count() == 0) return false;
    // The entry for a file is the list's last.
    impresoras->setCurrentIndex(impresoras->count() - 1);
    if (!archivo->isEnabled()) return false;
    archivo->setText(ruta);
    return true;
}

// The page a page-setup form shows: paper, orientation, margins in mm.
inline QPageLayout PaginaMostrada(const QWidget* formulario) {
    const auto* papel = formulario->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
    const auto* apaisada = formulario->findChild<QRadioButton*>(QStringLiteral("landscape"));
    const auto margen = [&](const char* nombre) {
        const auto* caja = formulario->findChild<QDoubleSpinBox*>(QLatin1String(nombre));
        return caja ? caja->value() : -1;
    };
    const QVariant dato = papel ? papel->currentData() : QVariant();
    const QPageSize tamano = dato.canConvert<QPageSize>() ? dato.value<QPageSize>() : QPageSize();
    return QPageLayout(tamano, apaisada && apaisada->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(margen("leftMargin"), margen("topMargin"), margen("rightMargin"),
                                 margen("bottomMargin")),
                       QPageLayout::Millimeter);
}

// Chooses paper `id` in a page-setup form; false when it does not offer it.
inline bool ElegirPapel(QWidget* formulario, QPageSize::PageSizeId id) {
    auto* papel = formulario->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
    for (int i = 0; papel && i < papel->count(); ++i) {
        const QVariant dato = papel->itemData(i);
        if (dato.canConvert<QPageSize>() && dato.value<QPageSize>().id() == id) {
            papel->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

// Chooses the orientation in a page-setup form, as a click does.
inline void ElegirOrientacion(QWidget* formulario, QPageLayout::Orientation o) {
    const QString nombre = o == QPageLayout::Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait");
    if (auto* boton = formulario->findChild<QRadioButton*>(nombre)) boton->click();
}

}  // namespace prueba
