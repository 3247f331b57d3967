/*
 * Chooses and applies a window look. CargarSkin builds the INI section from the workstation user
 * and the database name, reads the skin number into gSkin, and gives the form the sheet from
 * HojaEstiloSkin. HojaEstiloSkin maps the number through SkinDeNumero to a sheet file name and
 * looks for that file in the program folder's Styles directory, ignoring case. If no file is found
 * and readable, it uses a sheet built in here. Each built-in sheet is one look constant followed
 * by the disabled-state rules from Inactivos, filled with colours matching that look.
 */
#include "startup/skin.h"

#include "db/db_dll.h"
#include "platform/kit/archivo_ini.h"
#include "platform/kit/sistema.h"
#include "platform/ui/aplicacion.h"
#include "startup/numeros.h"

#include <QDir>
#include <QFile>
#include <QWidget>

namespace startup {

// gSkin stays 0 until a number is read. Both SkinDeNumero and Incorporada treat 0 like any
// unlisted number, so it gives the Office2007 look.
qint16 gSkin = 0;

namespace {

// Built-in looks, after the skins the suite ships: a light glass, the blue
// and the silver-blue of the classic desktop, a grey media-player look and
// the office blue.
const char* const kVista = R"(
QWidget { background-color: #eef3fa; color: #1e395b; }
QPushButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f2f2f2, stop:0.5 #ebebeb, stop:0.51 #dddddd, stop:1 #cfcfcf);
  border: 1px solid #707070; border-radius: 3px; padding: 3px 10px; }
QPushButton:hover { border-color: #3c7fb1; background: #e5f4fc; }
QLineEdit, QComboBox, QListWidget, QTableView, QPlainTextEdit, QTextEdit, QAbstractSpinBox { background-color: white; border: 1px solid #abadb3; }
QStatusBar { background-color: #dbe6f4; }
QMenu { background-color: white; border: 1px solid #979797; }
QMenu::item { padding: 3px 20px 3px 10px; }
QMenu::item:selected { background-color: #cce8ff; color: #1e395b; }
)";
// Each constant is raw Qt style-sheet text. Luna, iTunes and Office2007 also style table headers,
// while Vista and Royale leave headers to the base QWidget rule.
const char* const kLuna = R"(
QWidget { background-color: #ece9d8; color: black; }
QPushButton { background-color: #f4f3ee; border: 1px solid #003c74; border-radius: 3px; padding: 3px 10px; }
QPushButton:hover { border-color: #e6a01a; }
QLineEdit, QComboBox, QListWidget, QTableView, QPlainTextEdit, QTextEdit, QAbstractSpinBox { background-color: white; border: 1px solid #7f9db9; }
QStatusBar { background-color: #ece9d8; }
QHeaderView::section { background-color: #ebeadb; border: 1px solid #c0bfb3; }
QMenu { background-color: white; border: 1px solid #7f9db9; }
QMenu::item { padding: 3px 20px 3px 10px; }
QMenu::item:selected { background-color: #316ac5; color: white; }
)";
const char* const kRoyale = R"(
QWidget { background-color: #ebe9ed; color: black; }
QPushButton { background-color: #f7f7f9; border: 1px solid #335ea8; border-radius: 3px; padding: 3px 10px; }
QPushButton:hover { border-color: #f8b330; }
QLineEdit, QComboBox, QListWidget, QTableView, QPlainTextEdit, QTextEdit, QAbstractSpinBox { background-color: white; border: 1px solid #85a2c8; }
QStatusBar { background-color: #e3e1e6; }
QMenu { background-color: white; border: 1px solid #85a2c8; }
QMenu::item { padding: 3px 20px 3px 10px; }
QMenu::item:selected { background-color: #335ea8; color: white; }
)";
const char* const kITunes = R"(
QWidget { background-color: #d6d6d6; color: #1a1a1a; }
QPushButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fbfbfb, stop:1 #c8c8c8);
  border: 1px solid #8a8a8a; border-radius: 9px; padding: 3px 12px; }
QPushButton:pressed { background: #b4b4b4; }
QLineEdit, QComboBox, QListWidget, QTableView, QPlainTextEdit, QTextEdit, QAbstractSpinBox { background-color: white; border: 1px solid #9c9c9c; border-radius: 2px; }
QStatusBar { background-color: #c4c4c4; }
QHeaderView::section { background-color: #e6e6e6; border: 1px solid #b0b0b0; }
QMenu { background-color: white; border: 1px solid #8a8a8a; }
QMenu::item { padding: 3px 20px 3px 10px; }
QMenu::item:selected { background-color: #a8c4e8; color: #1a1a1a; }
)";
const char* const kOffice2007 = R"(
QWidget { background-color: #d5e4f2; color: #15428b; }
QPushButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #e4eefa, stop:1 #c3d9f2);
  border: 1px solid #8db2e3; border-radius: 3px; padding: 3px 10px; }
QPushButton:hover { background: #ffe28a; border-color: #ffbd69; }
QLineEdit, QComboBox, QListWidget, QTableView, QPlainTextEdit, QTextEdit, QAbstractSpinBox { background-color: white; border: 1px solid #a5bfe1; }
QStatusBar { background-color: #c9dbf2; }
QHeaderView::section { background-color: #e4ecf7; border: 1px solid #9ebbdd; }
QMenu { background-color: white; border: 1px solid #9ebbdd; }
QMenu::item { padding: 3px 20px 3px 10px; }
QMenu::item:selected { background-color: #ffe28a; color: #15428b; }
)";

// A disabled control looks disabled in every look: greyed text, a flat face,
// and its field in the window's colour instead of white.
QString Inactivos(const char* fondo, const char* borde, const char* tinta) {
    // A single multi-argument arg call fills %1 with the face and field colour, %2 with the border
    // and %3 with the text.
    return QStringLiteral(
               "QWidget:disabled { color: %3; }\n"
               "QPushButton:disabled { background: %1; border-color: %2; color: %3; }\n"
               "QLineEdit:disabled, QComboBox:disabled, QListWidget:disabled, QTableView:disabled, "
               "QPlainTextEdit:disabled, QTextEdit:disabled, QAbstractSpinBox:disabled "
               "{ background-color: %1; border-color: %2; color: %3; }\n")
        .arg(QLatin1String(fondo), QLatin1String(borde), QLatin1String(tinta));
}

// Uses the same numbering as SkinDeNumero. Each look passes its own window background as the
// disabled face, so disabled fields blend into the window.
QString Incorporada(int numero) {
    switch (numero) {
    case 1: return QString::fromUtf8(kVista) + Inactivos("#eef3fa", "#c4ccd6", "#8d97a3");
    case 2: return QString::fromUtf8(kLuna) + Inactivos("#ece9d8", "#c9c7ba", "#aca899");
    case 3: return QString::fromUtf8(kRoyale) + Inactivos("#ebe9ed", "#c6c4ca", "#a19fa6");
    case 4: return QString::fromUtf8(kITunes) + Inactivos("#d6d6d6", "#b4b4b4", "#8a8a8a");
    default: return QString::fromUtf8(kOffice2007) + Inactivos("#d5e4f2", "#aec3da", "#8497ae");
    }
}

}  // namespace

// Ruta and Ajustes are not read in this file. HojaEstiloSkin uses only Hoja.
Skin SkinDeNumero(int numero) {
    switch (numero) {
    case 1: return {QStringLiteral("Styles\\Vista.cjstyles"), QString(), QStringLiteral("Vista.qss")};
    case 2: return {QStringLiteral("Styles\\WinXP.Luna.cjstyles"), QString(), QStringLiteral("WinXP.Luna.qss")};
    case 3: return {QStringLiteral("Styles\\WinXP.Royale.cjstyles"), QString(), QStringLiteral("WinXP.Royale.qss")};
    case 4: return {QStringLiteral("Styles\\iTunes"), QStringLiteral("Normalitunes.ini"), QStringLiteral("iTunes.qss")};
    default: return {QStringLiteral("Styles\\Office2007.cjstyles"), QString(), QStringLiteral("Office2007.qss")};
    }
}

std::optional<qint16> NumeroSkin(const QString& texto) { return Entero16(texto); }

QString SeccionSkin(const QString& usuarioEquipo, const QString& dbName) {
    // For example, user "pc1" on database "ventas" gives "PC1_VENTASStyles".
    return usuarioEquipo.toUpper() + QLatin1Char('_') + dbName.toUpper() + QStringLiteral("Styles");
}

QString HojaEstiloSkin(int numero) {
    const Skin skin = SkinDeNumero(numero);
    // entryList returns bare names, so the comparisons below match folder and file names without
    // their paths.
    const QDir programa(ui::app().CarpetaPrograma());
    // The folder and file of the installation, found without regard to case.
    for (const QString& carpeta : programa.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Matching ignores case, so on a case-sensitive file system several folders can qualify.
        // They are tried in listing order.
        if (carpeta.compare(QStringLiteral("Styles"), Qt::CaseInsensitive) != 0) continue;
        const QDir estilos(programa.filePath(carpeta));
        for (const QString& n : estilos.entryList(QDir::Files)) {
            if (n.compare(skin.Hoja, Qt::CaseInsensitive) != 0) continue;
            QFile f(estilos.filePath(n));
            // The first match that opens wins and is read as UTF-8. A match that cannot be opened
            // is skipped and the search goes on.
            if (f.open(QIODevice::ReadOnly)) return QString::fromUtf8(f.readAll());
        }
    }
    // Reached only when no matching file could be opened.
    return Incorporada(numero);
}

// Even with a null form, the number is still read into gSkin.
void CargarSkin(QWidget* formulario) {
    // The section depends on both the user and the open database, so each user keeps one choice
    // per database. A missing key reads as "4".
    const QString seccion = SeccionSkin(kit::Sistema().UsuarioEquipo(), db::gDB().gDBName);
    // A number beyond 16 bits leaves the skin read before.
    if (const auto n = NumeroSkin(kit::ArchivoIni().LeerValor(QStringLiteral("kr517tx.ini"), seccion,
                                                              QStringLiteral("Styles"), QStringLiteral("4"))))
        gSkin = *n;
    // The sheet covers the form and every window it owns.
    if (formulario) formulario->setStyleSheet(HojaEstiloSkin(gSkin));
}

}  // namespace startup
