/*
 * Loads Qt's Spanish catalogue "qtbase_es", from Qt's translations folder or the one given, and
 * installs it. It then installs a second translator that answers from a table of print-dialog and
 * file-chooser texts and returns nothing for any other text, so the catalogue answers those. The
 * second translator is a child of the catalogue, and the catalogue becomes a child of the
 * application, so deleting the returned catalogue removes both. The print dialogs are then watched
 * with the catalogue.
 */
#include "platform/ui/traducciones_qt.h"

#include "platform/ui/dialogo_impresion.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace ui {

namespace {

// One text the catalogue lacks: the Qt context and English source it answers, and its Spanish text
// as UTF-8 (translate reads it with fromUtf8).
struct TextoFaltante {
    const char* contexto;
    const char* ingles;
    const char* espanol;
};

// What Qt's print dialogs, their properties and the file chooser they open
// show that Qt's Spanish catalogue has no text for.
constexpr TextoFaltante kFaltantes[] = {
    {"QPrintSettingsOutput", "Pages", "Páginas"},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a hyphen. "
     "E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     "Indique páginas o intervalos separados por comas. Un intervalo son dos números separados por un guion. "
     "Ej.: 3,5-7,9 imprime las páginas 3, 5, 6, 7 y 9."},
    {"QPrintSettingsOutput", "Double Sided Printing", "Impresión a doble cara"},
    {"QPrintSettingsOutput", "Off", "Desactivada"},
    {"QPrintSettingsOutput", "Long side binding", "Encuadernación por el lado largo"},
    {"QPrintSettingsOutput", "Short side binding", "Encuadernación por el lado corto"},
    {"QPrintPropertiesWidget", "Advanced", "Avanzadas"},
    {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
     "Hay opciones en conflicto. Corríjalas."},
    {"QPrintDialog", "Invalid Pages Definition", "Páginas mal indicadas"},
    {"QPrintDialog",
     "%1 does not follow the correct syntax. Please use ',' to separate ranges and pages, '-' to define ranges "
     "and make sure ranges do not intersect with each other.",
     "%1 no está bien escrito. Separe las páginas y los intervalos con «,», indique cada intervalo con «-» y "
     "cuide que los intervalos no se superpongan."},
    {"QPrintDialog", "Duplex Settings Conflicts", "Conflicto en la impresión a doble cara"},
    {"QPrintDialog", "There are conflicts in duplex settings. Do you want to fix them?",
     "La impresión a doble cara tiene opciones en conflicto. ¿Desea corregirlas?"},
    {"QPrintPropertiesDialog", "Page Setup Conflicts", "Conflicto en la configuración de página"},
    {"QPrintPropertiesDialog", "There are conflicts in page setup options. Do you want to fix them?",
     "La configuración de página tiene opciones en conflicto. ¿Desea corregirlas?"},
    {"QPrintPropertiesDialog", "Advanced Option Conflicts", "Conflicto en las opciones avanzadas"},
    {"QPrintPropertiesDialog", "There are conflicts in some advanced options. Do you want to fix them?",
     "Hay opciones avanzadas en conflicto. ¿Desea corregirlas?"},
    {"QAbstractFileIconProvider", "Folder", "Carpeta"},
    {"QAbstractFileIconProvider", "Drive", "Unidad"},
};

// Installed after Qt's catalogue, so asked before it; it answers only its own
// texts and leaves every other to the catalogue.
class TextosFaltantes : public QTranslator {
public:
    using QTranslator::QTranslator;

    // Matches context and source text only: disambiguation and plural count are ignored, so a "%1"
    // text comes back with its placeholder for Qt to fill. The table is searched in order and the
    // first match wins.
    QString translate(const char* contexto, const char* texto, const char*, int) const override {
        // A null context or text finds no entry and returns empty.
        if (!contexto || !texto) return {};
        for (const TextoFaltante& t : kFaltantes)
            if (qstrcmp(t.contexto, contexto) == 0 && qstrcmp(t.ingles, texto) == 0)
                return QString::fromUtf8(t.espanol);
        // Empty means no answer here, so the catalogue installed before this translator is asked
        // next.
        return {};
    }
    // It loads no file, so the base class would report it empty although its table answers.
    bool isEmpty() const override { return false; }
};

}  // namespace

QTranslator* CargarTraduccionesQt(const QString& carpeta) {
    QCoreApplication* aplicacion = QCoreApplication::instance();
    // Without an application there is nothing to install into: null, and nothing is loaded.
    if (!aplicacion) return nullptr;
    const QString donde = carpeta.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : carpeta;
    // Held in a unique_ptr, so a failed load or install deletes it before null is returned.
    auto catalogo = std::make_unique<QTranslator>();
    if (!catalogo->load(QStringLiteral("qtbase_es"), donde) || !QCoreApplication::installTranslator(catalogo.get()))
        return nullptr;
    // Owned by the catalogue: a translator takes itself out when it goes.
    QCoreApplication::installTranslator(new TextosFaltantes(catalogo.get()));
    // Runs only once the catalogue loaded and installed; the print-dialog watch is handed the
    // catalogue itself.
    VigilarDialogosImpresion(catalogo.get());
    // The application takes ownership only after every step has succeeded. The caller gets a raw
    // pointer and may still delete it to take both translators out.
    catalogo->setParent(aplicacion);
    return catalogo.release();
}

}  // namespace ui
