#pragma once
// A file written under a temporary name beside its target and put in the
// target's place only once complete: until then the previous file stays as it
// was, and a write that fails or is abandoned leaves nothing behind.
#include <QString>

namespace grid {

class ArchivoProvisional {
public:
    explicit ArchivoProvisional(QString destino);
    // Removes the temporary file unless it was confirmed.
    ~ArchivoProvisional();
    ArchivoProvisional(const ArchivoProvisional&) = delete;
    ArchivoProvisional& operator=(const ArchivoProvisional&) = delete;

    // Creates the temporary file (exclusively, in the target's folder); false
    // with the reason in Spanish in `error`.
    bool Crear(QString* error);
    // Where to write.
    const QString& Ruta() const { return ruta_; }
    // Puts the written file in the target's place (the target's permissions
    // kept when it existed); false with the reason, the temporary removed.
    bool Confirmar(QString* error);
    // Removes the temporary file now.
    void Descartar();

private:
    QString destino_;
    QString ruta_;
};

// Why a file operation failed, in Spanish, from its errno.
QString MotivoError(int numero);

}  // namespace grid
