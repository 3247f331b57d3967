#pragma once
// Every file the program writes for the user is written here: under no name
// at all (or a hidden one of ours) beside its target, flushed to the disk, and
// only then given its name. Until then the previous file stays as it was; a
// write that fails, or a program killed halfway, leaves nothing under the
// target's name, and nothing of ours that outlives the program: an unnamed
// temporary goes with the process, a named one (where the file system has no
// unnamed files) is recorded as it is made and removed at the next start by
// LimpiarProvisionales, wherever it was.
#include "platform/ui/registro_provisional.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace ui {

// Why a file operation failed, in Spanish, from its errno.
QString MotivoError(int numero);

class ArchivoProvisional {
public:
    explicit ArchivoProvisional(QString destino);
    // Removes the temporary file unless it was published.
    ~ArchivoProvisional();
    ArchivoProvisional(const ArchivoProvisional&) = delete;
    ArchivoProvisional& operator=(const ArchivoProvisional&) = delete;

    // Creates the temporary file in the target's folder; false with the
    // reason in Spanish in `error`.
    bool Crear(QString* error);
    // The open temporary file (read and write), -1 before Crear.
    int Descriptor() const { return fd_; }
    // A path that opens the temporary file, for writers that take a name.
    QString Ruta() const;
    // Appends `datos` to what the descriptor wrote.
    bool Escribir(const QByteArray& datos, QString* error);
    // The permissions the file takes before it gets its name (an executable
    // launcher must never be seen without them); by default the target's
    // when it exists, else the process's usual ones.
    void FijarModo(unsigned modo) { modo_ = modo; }
    // Flushes what was written to the disk; empty, or the reason. Touches
    // nothing else, so a writer may run it on another thread while the file
    // is not otherwise used.
    QString Sincronizar() const;

    // Asked last, the file one rename from its place: true gives the write
    // up (the temporary goes, the target stays as it was).
    using Desistir = std::function<bool()>;
    // Puts the written file in the target's place (with the target's
    // permissions when it existed); false with the reason, the target
    // untouched (false with no reason: given up).
    bool Confirmar(QString* error, const Desistir& desistir = {});
    // Publishes the file under the first of `nombre(1)`, `nombre(2)`, ... (paths
    // in the target's folder) that is free, never over an existing file; an
    // empty name ends the search. `publicado` gets the name taken.
    bool ConfirmarNuevo(const std::function<QString(int)>& nombre, QString* publicado, QString* error,
                        const Desistir& desistir = {});
    // Removes the temporary file now.
    void Descartar();

private:
    bool Preparar(unsigned modo, QString* error);
    bool Desistido(const Desistir& desistir, QString* error);
    bool Fallar(int numero, QString* error);

    QString destino_;
    QString ruta_;   // the temporary's name while it has one
    RegistroProvisional registro_;   // while it has one
    int fd_ = -1;
    bool anonimo_ = false;
    std::optional<unsigned> modo_;
};

// Writes `contenido` as the whole of `ruta` through an ArchivoProvisional, in
// `modo` when given; false with the reason in Spanish in `error`.
bool GrabarArchivo(const QString& ruta, const QByteArray& contenido, QString* error,
                   std::optional<unsigned> modo = std::nullopt);

// A private folder for the temporary files a library makes by itself (the
// spreadsheet library's), in the user's own folder of the temporary folder;
// removed with what it holds when released, and by LimpiarProvisionales when
// its program was killed.
class CarpetaProvisional {
public:
    CarpetaProvisional();
    ~CarpetaProvisional();
    CarpetaProvisional(const CarpetaProvisional&) = delete;
    CarpetaProvisional& operator=(const CarpetaProvisional&) = delete;
    // Empty when it could not be made.
    const QString& Ruta() const { return ruta_; }

private:
    QString ruta_;
    QByteArray nombre_;
    int fd_ = -1;
    int padre_ = -1;
};

// Removes the temporaries of ours (files and private folders) that runs no
// longer running left, wherever they were made: only what a run recorded as
// made by it and still is that file; a file of the user's that looks alike, or
// one still being written, is left. Returns how many were removed.
int LimpiarProvisionales();
// The same for the files a run left in `carpeta` only.
int LimpiarProvisionales(const QString& carpeta);

// The steps of a write, announced to an observer the tests install to stop
// (and kill) a writer at each one. A writer whose library finishes the file
// in one long step (the spreadsheet's packing) announces it, Cerrando before
// and Cerrado after, between Creado and Escrito.
enum class EtapaArchivo { Creado, Cerrando, Cerrado, Escrito, Enlazado, Publicado };
using ObservadorEtapas = std::function<void(EtapaArchivo, const QString& destino)>;
// Installs `observador` (empty: none); returns the previous one.
ObservadorEtapas ObservarEtapas(ObservadorEtapas observador);
void AnunciarEtapa(EtapaArchivo etapa, const QString& destino);
const char* NombreEtapa(EtapaArchivo etapa);

// Whether unnamed temporaries are used where the file system has them (the
// default); tests turn it off to run the named road. Returns the previous value.
bool PermitirArchivosAnonimos(bool permitir);

}  // namespace ui
