#pragma once
// The start-up parameter string: "name=value;" elements, names found without
// regard to case by their first occurrence (also inside a longer name).
#include <QString>

namespace startup {

enum class LecturaParametro {
    Ausente,            // the name does not occur
    Leida,              // value read
    ArgumentoInvalido,  // no ";" behind the name: an invalid-argument failure
};

// Reads one name by the reading rules; `valor` is empty unless read.
LecturaParametro LeerParametro(const QString& texto, const QString& nombre, QString& valor);

// The text without any entry of `nombre`: from each occurrence of the name
// to, not including, the ";" after it (or the end), as the reading takes it.
QString SinParametro(const QString& texto, const QString& nombre);

// The server name inside a server text: behind the first "/", before the
// first ":" (no trimming).
QString ObtieneNombreServidor(const QString& texto);

// The string the family builds from Kr517tx.INI (workstation section
// "<PC>|<USER>BaseDeDatos"); user and password are stored encoded.
QString ParametrosDesdeIni(const QString& archivoIni);

// A file of the program folder, its name matched without regard to case as
// on Windows; the folder and the name as given when there is no match.
QString ArchivoDeCarpeta(const QString& carpeta, const QString& nombre);

}  // namespace startup
