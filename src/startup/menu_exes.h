#pragma once
// Starting other programs: a sibling program of the family, handed the
// current login through the start-up parameter string, and a file or address
// opened with the desktop's associated program. Never through a shell.
#include <QString>
#include <QVariant>
#include <optional>

namespace startup {

// What the start-up string hands to a sibling.
struct DatosHermano {
    QString Servidor;
    QString DbName;
    QString UsuarioLogeado;
    QString ClaveUsuario;
    QString Caja;
    QString Marca;   // the family's fixed marker
};

// The start-up parameter string, written as the family reads it (values as
// they are, without quoting). It begins with the blank that separated it
// from the program path.
QString CadenaInicioHermano(const DatosHermano& datos, const QString& parametro);

// The extra parameter as handed over: the text behind its first blank when it
// holds one.
QString ParametroHermano(const QString& parametro);

// The program a key names, inside the program folder only: a key holding "\"
// names a path and is refused; "SHELL" (any case) drops the key's first six
// characters; otherwise the key is the name. A name holding "/", "\", ".."
// or a control character (NUL among them) is refused (nullopt); MenuExes then
// tells the operator the option is not available. The file is found without
// regard to case, also without a trailing ".exe"; a missing one gives its
// path all the same.
std::optional<QString> ProgramaHermano(const QString& programa, const QString& carpetaPrograma);

// Starts a sibling program with the current login. `parametro` becomes the
// handed-over text; `idProceso` the started process number, kept when
// nothing started. A start that fails goes to the error dialog (routine
// "MenuExes"): retry, go on, or leave; with no process the operator is told
// "Opcion no Implementada!". The start-up string is never logged.
void MenuExes(const QString& programa, QString& parametro, qint32& idProceso);

// The text AbrirConShell hands on: put in double quotes when it holds a blank
// and no double quote.
QString ArchivoParaShell(const QString& archivo);
// Opens a file or address with the workstation's associated program; window
// style 6 when `ventana` reads true, else 0.
void AbrirConShell(const QString& archivo, const QVariant& ventana);

}  // namespace startup
