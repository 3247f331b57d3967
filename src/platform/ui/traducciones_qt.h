#pragma once
// Qt's own windows and menus (print dialog, preview toolbar, a text box's
// context menu, the standard buttons) speak Spanish like the rest of the
// program: Qt's Spanish catalogue is loaded into the application.
#include <QString>

class QTranslator;

namespace ui {

// Needs a QCoreApplication, which owns the installed catalogue. Returns null,
// leaving Qt's texts in English, when the catalogue is not installed;
// `carpeta` replaces Qt's own translations folder.
QTranslator* CargarTraduccionesQt(const QString& carpeta = QString());

}  // namespace ui
