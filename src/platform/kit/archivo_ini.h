#pragma once
#include <QString>

namespace kit {

// INI reader of the suite's library (only reads).
class ArchivoIni {
public:
    // The value, or `defecto` when the file, section or key is missing. A
    // relative name is taken in the program folder.
    // Section and key names match without regard to case.
    QString LeerValor(const QString& archivo, const QString& seccion, const QString& clave,
                      const QString& defecto = QString()) const;
};

}  // namespace kit
