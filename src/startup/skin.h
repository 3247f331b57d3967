#pragma once
// Window skins: the workstation user's skin number for the database, read
// from Kr517tx.INI, chooses a Qt style sheet for a form and its children.
#include <QString>
#include <QtGlobal>
#include <optional>

class QWidget;

namespace startup {

// The skin number last read (the grid's own skin loader writes it too).
extern qint16 gSkin;

struct Skin {
    QString Ruta;      // under the program folder, as the suite names it
    QString Ajustes;   // the skin's settings file, empty for most
    QString Hoja;      // the style-sheet file looked for under "Styles/"
};

// The skin of a number: 1 Vista, 2 WinXP.Luna, 3 WinXP.Royale, 4 iTunes
// (the default), any other Office2007.
Skin SkinDeNumero(int numero);
// The skin number of an INI text: its leading number rounded half to even
// ("2.7abc" -> 3, "2.5" -> 2; none -> 0); nullopt beyond 16 bits.
std::optional<qint16> NumeroSkin(const QString& texto);
// The INI section of the skin: workstation user and database in capitals,
// "_" between them, then "Styles".
QString SeccionSkin(const QString& usuarioEquipo, const QString& dbName);
// The style sheet of a skin number: the installation's "Styles/<Hoja>" in the
// program folder when present and readable, else the built-in one.
QString HojaEstiloSkin(int numero);

// Reads the skin number into gSkin and applies its style sheet to the form.
// Every step ignores its own failure.
void CargarSkin(QWidget* formulario);

}  // namespace startup
