#pragma once
// What tells the start-up clean-up which temporaries are ours: a folder only
// the user reaches, holding a record for every named temporary the program
// makes (the folder it is in, its name and, once it exists, the file's device
// and inode) and the private folders of the libraries that make files by
// themselves. A record is locked while its program lives; a name alone is never
// taken as proof that a file is ours.
#include <QByteArray>
#include <QString>
#include <sys/stat.h>

namespace ui {

// Six letters or digits, for names no one else picks.
QString TextoAzar();

// The user's folder of records, and the one of private folders, made when
// missing: the runtime folder when the session has a private one, else the
// temporary folder (the private folders always there: they may grow large).
QString CarpetaRegistros();
QString CarpetaAuxiliares();

// Opens `ruta` as a folder of the user's that no one else can write (making it
// when `crear`); -1 with errno when it is not.
int AbrirCarpetaDeUsuario(const QString& ruta, bool crear);

// Tells the user, once for each folder and fault, that the folder of the
// user's `ruta` could not be used (AbrirCarpetaDeUsuario failed with
// `numero`): what is wrong with it (another user's, with its owner; a link),
// what that costs and what to do. Files are written all the same.
void AvisarCarpetaInservible(const QString& ruta, int numero);
// The sentence of that notice.
QString MotivoCarpetaInservible(const QString& ruta, int numero);

// Removes what a folder holds, through its descriptor and never by a path, so
// a folder swapped for a link meanwhile leads nowhere else.
void VaciarCarpeta(int carpeta);

// Removes the folder `ruta` if it is empty (a folder of the user's, left once
// nothing is in it).
void QuitarSiVacia(const QString& ruta);

class RegistroProvisional {
public:
    RegistroProvisional() = default;
    ~RegistroProvisional() { Quitar(); }
    RegistroProvisional(const RegistroProvisional&) = delete;
    RegistroProvisional& operator=(const RegistroProvisional&) = delete;

    // Writes where the temporary goes (its folder, as `carpeta` describes it,
    // and its name there) before it is made, and with `archivo` when the file
    // already exists; false with errno.
    bool Anotar(const QByteArray& rutaCarpeta, const struct stat& carpeta, const QByteArray& nombre,
                const struct stat* archivo = nullptr);
    // Adds the made file's identity.
    bool AnotarArchivo(const struct stat& archivo);
    // The temporary is gone or published: the record goes.
    void Quitar();
    // Anotar failed because the folder of records cannot be used; the
    // notice was given. The temporary is then made unrecorded.
    bool SinCarpeta() const { return sinCarpeta_; }
    bool Abierto() const { return fd_ >= 0; }

private:
    bool Abrir();

    int fd_ = -1;
    QString ruta_;
    bool sinCarpeta_ = false;
};

// Removes the temporaries the records of programs no longer running name,
// each through its folder's descriptor and only while it still is the file
// recorded; `carpeta`, when given, limits it to the records of that folder.
// Returns how many were removed.
int LimpiarRegistros(const struct stat* carpeta);

// Removes the private folders of programs no longer running, with what they
// hold. Returns how many.
int LimpiarCarpetasAuxiliares();

}  // namespace ui
