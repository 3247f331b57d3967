#pragma once
// Image files stored with a voucher: the tax authority's logo of the program
// folder and the company logo of the images folder the settings name. Names
// come from the database in Windows form ("imagenes\logo.jpg"); they are read
// only inside the program folder.
#include <QString>

namespace ado {
class Field;
}

namespace printdata {

// The path made absolute against the program folder, in the database's form:
// a text of two characters or fewer gives the empty text; a drive ("C:") or
// network ("\\") path is absolute. A name whose first "." stands after its
// first character is a file, kept as it is (absolute) or put in the program
// folder (relative); anything else is a folder and gets a trailing separator.
QString RutaAbsoluta(const QString& ruta);

// The file a path from the database means on this system: "\" read as "/",
// letter case matched as on Windows, a relative path taken in the program
// folder. Empty when the path is a drive or network path or leads out of the
// program folder (through "..", or a link); `motivo` then says why in Spanish.
// An empty path gives the empty text and no reason.
QString RutaPermitida(const QString& ruta, QString* motivo = nullptr);

// True when the file (a path from the database) is allowed and opens for reading.
bool PuedeLeerArchivo(const QString& ruta);

// The whole file as the value of a binary field. False, the field unchanged,
// when the path is refused (reason in `motivo`) or the file cannot be read.
bool CargarArchivoEnCampo(ado::Field& campo, const QString& ruta, QString* motivo = nullptr);

// The file appended to a binary field: first its length modulo 1024 bytes,
// then its 1024-byte pieces, so the field ends up with the file's bytes in
// their order (an empty file gives an empty value, not Null). False, nothing
// appended, when the path is refused or the file cannot be read.
bool CargarArchivoEnCampoPorPartes(ado::Field& campo, const QString& ruta, QString* motivo = nullptr);

}  // namespace printdata
