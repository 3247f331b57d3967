#pragma once
// Qt's own windows and menus (print dialog, preview toolbar, a text box's
// context menu, the standard buttons) speak Spanish like the rest of the
// program: Qt's Spanish catalogue is loaded into the application, with the
// texts of the print dialogs that catalogue lacks, and the print dialogs show
// their Spanish printer names whole.
#include <QString>

class QTranslator;

namespace ui {

// Needs a QCoreApplication, which owns the installed catalogue. Returns null,
// leaving Qt's texts in English, when the catalogue is not installed;
// `carpeta` replaces Qt's own translations folder. Deleting the returned
// catalogue takes out all of it again.
QTranslator* CargarTraduccionesQt(const QString& carpeta = QString());

}  // namespace ui
