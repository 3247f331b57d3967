/*
 * Writes a file under a temporary name in its target's folder and renames it over the target once
 * complete. Crear drops any earlier temporary, refuses a target that is a folder, and opens a new
 * temporary; Ruta then says where to write, and Confirmar gives it the right permissions and
 * renames it into place. A non-empty ruta_ marks a temporary that is still ours to remove, so
 * Descartar and the destructor act only while one exists.
 */
#include "grid/archivo_provisional.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace grid {

// Spanish reasons for the errno values a write or rename commonly gives; any other value falls
// back to the system's own text in the local encoding.
QString MotivoError(int numero) {
    switch (numero) {
    case ENOSPC: return QStringLiteral("no queda espacio en el disco");
    case EDQUOT: return QStringLiteral("se agotó la cuota de disco del usuario");
    case EFBIG: return QStringLiteral("el archivo supera el tamaño que el sistema permite");
    case EACCES: case EPERM: return QStringLiteral("no hay permiso para escribir allí");
    case ENOENT: case ENOTDIR: return QStringLiteral("la carpeta no existe");
    case EROFS: return QStringLiteral("la carpeta es de solo lectura");
    case EISDIR: return QStringLiteral("ese nombre es el de una carpeta");
    case EIO: return QStringLiteral("error de entrada/salida del disco");
    default: return QString::fromLocal8Bit(std::strerror(numero));
    }
}

ArchivoProvisional::ArchivoProvisional(QString destino) : destino_(std::move(destino)) {}

ArchivoProvisional::~ArchivoProvisional() { Descartar(); }

// Clearing ruta_ makes a second call, or the destructor after a successful Confirmar, remove
// nothing.
void ArchivoProvisional::Descartar() {
    if (!ruta_.isEmpty()) QFile::remove(ruta_);
    ruta_.clear();
}

bool ArchivoProvisional::Crear(QString* error) {
    Descartar();
    const QFileInfo destino(destino_);
    if (destino.isDir()) {
        if (error) *error = MotivoError(EISDIR);
        return false;
    }
    // Hidden beside the target, so the rename stays on one file system.
    QTemporaryFile f(destino.dir().filePath(QLatin1Char('.') + destino.fileName() + QStringLiteral(".XXXXXX")));
    // The QTemporaryFile object ends with Crear, but the file must outlive it until Confirmar or
    // Descartar; for a target "libro.xls" it is ".libro.xls." plus six random letters.
    f.setAutoRemove(false);
    // Cleared so that a failure which sets no errno can be told apart; its reason is then QFile's
    // own message.
    errno = 0;
    if (!f.open()) {
        const int numero = errno;
        // A missing folder is reported as such first, whatever errno says.
        if (error)
            *error = !destino.dir().exists() ? MotivoError(ENOENT)
                     : numero != 0            ? MotivoError(numero)
                                              : f.errorString();
        return false;
    }
    ruta_ = f.fileName();
    return true;
}

bool ArchivoProvisional::Confirmar(QString* error) {
    // Without a successful Crear there is nothing to rename, and `error` is left untouched.
    if (ruta_.isEmpty()) return false;
    const QByteArray desde = QFile::encodeName(ruta_), hacia = QFile::encodeName(destino_);
    // The temporary file is private (0600); the workbook takes the old
    // file's permissions, or those a new file gets.
    struct stat previo {};
    mode_t modo;
    if (::stat(hacia.constData(), &previo) == 0) {
        // The mask keeps the permission bits with setuid, setgid and sticky, dropping the file
        // type.
        modo = previo.st_mode & 07777;
    } else {
        // The umask can only be read by setting it, so it is put back at once; a umask of 022
        // gives 0644.
        const mode_t mascara = ::umask(0);
        ::umask(mascara);
        modo = 0666 & ~mascara;
    }
    ::chmod(desde.constData(), modo);
    // On one file system rename replaces the target in a single step; on failure the temporary is
    // removed.
    if (std::rename(desde.constData(), hacia.constData()) != 0) {
        if (error) *error = MotivoError(errno);
        Descartar();
        return false;
    }
    // Cleared so that the destructor does not remove the file now standing at the target's name.
    ruta_.clear();
    return true;
}

}  // namespace grid
