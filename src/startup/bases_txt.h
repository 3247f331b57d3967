#pragma once
// The registered connections of the workstation: BASES.TXT in the program
// folder, Windows-1252, one entry per line ended by CR LF (a lone CR also ends
// a line), five comma-separated fields: the entry's name ("DB / SERVER"), the
// database, the SQL login, the encoded SQL password and the server. The file
// is only appended to.
#include <QList>
#include <QString>
#include <optional>

namespace startup {

struct EntradaBase {
    QString Nombre;
    QString DbName;
    QString Usuario;
    QString Password;   // as stored: encoded
    QString Servidor;
};

// A failure of the file routines, reported by the caller.
struct FalloBases {
    qint32 Numero = 0;
    QString Descripcion;
};

struct LecturaBases {
    QList<EntradaBase> entradas;
    // Set when the file could not be read, or its last entry has fewer than
    // five fields; `entradas` holds the complete entries before it.
    std::optional<FalloBases> fallo;
};

// The file's path: the program folder's "BASES.TXT", or the file already
// there under that name in any case.
QString ArchivoBases();

// Reads the entries five fields at a time: a comma or a line end ends a
// field, blanks before a field are not part of it, a field in double quotes
// is taken without them. A missing file reads as no entries.
LecturaBases LeerBases(const QString& archivo);

// The name an entry is registered under: the database in capitals, " / ",
// the server in capitals cut before its first ":" (both trimmed).
QString NombreEntradaBase(const QString& dbName, const QString& servidor);

// Why the entry cannot be registered, as a message for the user: the file
// has no quoting for a comma or a line break inside a field, and reads a
// field wholly in double quotes without them. Empty when every field reads
// back as written. Never shows the password.
QString MotivoEntradaNoRegistrable(const QString& nombre, const QString& dbName, const QString& usuario,
                                   const QString& clave, const QString& servidor);

// Appends one entry (refused with number 5 when MotivoEntradaNoRegistrable
// gives a reason): the five fields trimmed and joined by commas, then CR
// LF; a lone CR first when the file's last line (the text after its last
// CR LF) is not blank. `claveCodificada` is written as given.
std::optional<FalloBases> AgregarEntradaBase(const QString& archivo, const QString& nombre,
                                             const QString& dbName, const QString& usuario,
                                             const QString& claveCodificada,
                                             const QString& servidor);

// The module routine: appends to ArchivoBases() with the password in plain,
// encoded here by the suite's codec.
std::optional<FalloBases> RegistrarBaseEnArchivo(const QString& nombre, const QString& dbName,
                                                 const QString& usuario, const QString& password,
                                                 const QString& servidor);

}  // namespace startup
