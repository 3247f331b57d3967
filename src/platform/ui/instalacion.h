#pragma once
// The installation file "vqauditoria.ini" in the program folder: every value
// the program leaves to the installation (logins, passwords, driver names,
// keys). Read on each call, so a test may rewrite it.
#include <QString>

namespace ui {

class Instalacion {
public:
    // Reads <program folder>/vqauditoria.ini.
    Instalacion();
    explicit Instalacion(const QString& archivo);

    // The value of `clave` in `[seccion]` (both without regard to case), or
    // `defecto` when the file, section or key is missing.
    QString Valor(const QString& seccion, const QString& clave, const QString& defecto = QString()) const;
    QString Archivo() const { return archivo_; }

private:
    QString archivo_;
};

}  // namespace ui
