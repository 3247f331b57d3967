#include "platform/ui/archivo_provisional.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace ui {

namespace {

ObservadorEtapas& Observador() {
    static ObservadorEtapas o;
    return o;
}

bool& Anonimos() {
    static bool permitidos = true;
    return permitidos;
}

// Our temporaries: ".<target>.vqtmp<pid>-<6 letters or digits>", hidden
// beside the target. The name only helps a person; the record tells ours.
QByteArray NombreProvisional(const QFileInfo& destino) {
    // Short enough beside any target name the folder allows.
    return QFile::encodeName(QLatin1Char('.') + destino.fileName().left(64) + QStringLiteral(".vqtmp") +
                             QString::number(::getpid()) + QLatin1Char('-') + TextoAzar());
}

QByteArray ProcFd(int fd) { return "/proc/self/fd/" + QByteArray::number(fd); }

// The permissions a new file gets: 0666 less the process's mask, read
// without changing it (changing it would race with other threads' files).
unsigned ModoNuevo() {
    QFile estado(QStringLiteral("/proc/self/status"));
    if (estado.open(QIODevice::ReadOnly)) {
        for (const QByteArray& linea : estado.readAll().split('\n'))
            if (linea.startsWith("Umask:")) {
                bool ok = false;
                const unsigned mascara = linea.mid(6).trimmed().toUInt(&ok, 8);
                if (ok) return 0666u & ~mascara;
            }
    }
    const mode_t mascara = ::umask(022);
    ::umask(mascara);
    return 0666u & ~unsigned(mascara);
}

// A rename or link reaches the disk with its folder.
void SincronizarCarpeta(const QString& archivo) {
    const int fd = ::open(QFile::encodeName(QFileInfo(archivo).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The first link on the way to `ruta` that the kernel's rule for shared
// folders would not follow for this user: a link in a folder everybody may
// write and only owners may delete from (sticky), owned neither by the user
// nor by the folder's owner. Such a link may have been planted by another
// user to have the user's own write replace a file of the user's. Empty when
// there is none; a user's own links are followed.
QString EnlaceAjeno(const QString& ruta) {
    QString actual = QFileInfo(ruta).absoluteFilePath();
    // As many links as the kernel follows in one name.
    for (int saltos = 0; saltos < 40; ++saltos) {
        const QByteArray nombre = QFile::encodeName(actual);
        struct stat enlace {};
        if (::lstat(nombre.constData(), &enlace) != 0 || !S_ISLNK(enlace.st_mode)) return {};
        const QString carpeta = QFileInfo(actual).absolutePath();
        struct stat datosCarpeta {};
        if (::stat(QFile::encodeName(carpeta).constData(), &datosCarpeta) == 0 && (datosCarpeta.st_mode & S_ISVTX) &&
            (datosCarpeta.st_mode & S_IWOTH) && enlace.st_uid != ::geteuid() && enlace.st_uid != datosCarpeta.st_uid)
            return actual;
        const QString siguiente = QFileInfo(actual).symLinkTarget();
        if (siguiente.isEmpty()) return {};
        actual = siguiente;
    }
    return {};
}

}  // namespace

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
    case EEXIST: return QStringLiteral("ya existen todos los nombres posibles para el archivo");
    default: return QString::fromLocal8Bit(std::strerror(numero));
    }
}

const char* NombreEtapa(EtapaArchivo etapa) {
    switch (etapa) {
    case EtapaArchivo::Creado: return "Creado";
    case EtapaArchivo::Cerrando: return "Cerrando";
    case EtapaArchivo::Cerrado: return "Cerrado";
    case EtapaArchivo::Escrito: return "Escrito";
    case EtapaArchivo::Enlazado: return "Enlazado";
    case EtapaArchivo::Publicado: return "Publicado";
    }
    return "";
}

ObservadorEtapas ObservarEtapas(ObservadorEtapas observador) {
    return std::exchange(Observador(), std::move(observador));
}

void AnunciarEtapa(EtapaArchivo etapa, const QString& destino) {
    if (const ObservadorEtapas& o = Observador()) o(etapa, destino);
}

bool PermitirArchivosAnonimos(bool permitir) { return std::exchange(Anonimos(), permitir); }

ArchivoProvisional::ArchivoProvisional(QString destino) : destino_(std::move(destino)) {}

ArchivoProvisional::~ArchivoProvisional() { Descartar(); }

void ArchivoProvisional::Descartar() {
    if (!ruta_.isEmpty()) ::unlink(QFile::encodeName(ruta_).constData());
    ruta_.clear();
    registro_.Quitar();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    anonimo_ = false;
}

bool GrabarArchivo(const QString& ruta, const QByteArray& contenido, QString* error, std::optional<unsigned> modo) {
    ArchivoProvisional f(ruta);
    if (modo) f.FijarModo(*modo);
    return f.Crear(error) && f.Escribir(contenido, error) && f.Confirmar(error);
}

bool ArchivoProvisional::Fallar(int numero, QString* error) {
    if (error) *error = MotivoError(numero);
    Descartar();
    return false;
}

bool ArchivoProvisional::Crear(QString* error) {
    Descartar();
    if (const QString ajeno = EnlaceAjeno(destino_); !ajeno.isEmpty()) {
        if (error)
            *error = QStringLiteral("%1 es un enlace de otro usuario en una carpeta compartida: no se escribe a "
                                    "través de él, y el archivo al que apunta queda como estaba")
                         .arg(QDir::toNativeSeparators(ajeno));
        return false;
    }
    // A link to the file: the file it names is replaced, the link stays.
    if (const QFileInfo enlace(destino_); enlace.isSymLink() && !enlace.canonicalFilePath().isEmpty())
        destino_ = enlace.canonicalFilePath();
    const QFileInfo destino(destino_);
    if (destino.isDir()) return Fallar(EISDIR, error);
    const QByteArray carpeta = QFile::encodeName(destino.absolutePath());
    if (Anonimos()) {
        // An unnamed file: a killed program leaves nothing of it. It is given
        // a name through /proc, so that must be at hand too.
        const int fd = ::open(carpeta.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd >= 0 && ::access(ProcFd(fd).constData(), F_OK) == 0) {
            fd_ = fd;
            anonimo_ = true;
            ::flock(fd_, LOCK_EX);
            AnunciarEtapa(EtapaArchivo::Creado, destino_);
            return true;
        }
        const int numero = errno;
        if (fd >= 0) ::close(fd);
        else if (numero != EOPNOTSUPP && numero != EISDIR && numero != EINVAL && numero != ENOSYS)
            return Fallar(numero, error);
    }
    const int dir = ::open(carpeta.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat datosCarpeta {};
    if (dir < 0 || ::fstat(dir, &datosCarpeta) != 0) {
        const int numero = errno;
        if (dir >= 0) ::close(dir);
        return Fallar(numero, error);
    }
    for (int intento = 0; intento < 100; ++intento) {
        const QByteArray nombre = NombreProvisional(destino);
        // Recorded before it exists, made with no permissions at all, and
        // recorded by its inode once it does: a kill at any point leaves a
        // record the clean-up can tell it by. Without a folder for records
        // (the user was told) it is made unrecorded.
        if (!registro_.Anotar(carpeta, datosCarpeta, nombre) && !registro_.SinCarpeta()) break;
        const int fd = ::openat(dir, nombre.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            break;
        }
        fd_ = fd;
        ruta_ = QFile::decodeName(carpeta + '/' + nombre);
        struct stat datos {};
        if (::fstat(fd, &datos) != 0 || (registro_.Abierto() && !registro_.AnotarArchivo(datos)) ||
            ::fchmod(fd, 0600) != 0)
            break;
        ::close(dir);
        // Held while the file is ours: the clean-up of another run leaves it.
        ::flock(fd, LOCK_EX);
        AnunciarEtapa(EtapaArchivo::Creado, destino_);
        return true;
    }
    const int numero = errno;
    ::close(dir);
    return Fallar(numero ? numero : EEXIST, error);
}

QString ArchivoProvisional::Ruta() const {
    if (anonimo_) return QString::fromLatin1(ProcFd(fd_));
    return ruta_;
}

bool ArchivoProvisional::Escribir(const QByteArray& datos, QString* error) {
    if (fd_ < 0) return Fallar(EBADF, error);
    qsizetype escrito = 0;
    while (escrito < datos.size()) {
        const ssize_t n = ::write(fd_, datos.constData() + escrito, size_t(datos.size() - escrito));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Fallar(n < 0 ? errno : ENOSPC, error);
        escrito += n;
    }
    return true;
}

QString ArchivoProvisional::Sincronizar() const {
    if (fd_ < 0) return MotivoError(EBADF);
    return ::fdatasync(fd_) == 0 ? QString() : MotivoError(errno);
}

bool ArchivoProvisional::Desistido(const Desistir& desistir, QString* error) {
    if (!desistir || !desistir()) return false;
    if (error) error->clear();
    Descartar();
    return true;
}

// The file gets its final permissions and reaches the disk before any name.
bool ArchivoProvisional::Preparar(unsigned modo, QString* error) {
    if (fd_ < 0) return Fallar(EBADF, error);
    AnunciarEtapa(EtapaArchivo::Escrito, destino_);
    ::fchmod(fd_, mode_t(modo));
    if (::fsync(fd_) != 0) return Fallar(errno, error);
    return true;
}

bool ArchivoProvisional::Confirmar(QString* error, const Desistir& desistir) {
    const QByteArray hacia = QFile::encodeName(destino_);
    struct stat previo {};
    const unsigned modo = modo_                                          ? *modo_
                          : ::stat(hacia.constData(), &previo) == 0 ? unsigned(previo.st_mode & 07777)
                                                                    : ModoNuevo();
    if (!Preparar(modo, error)) return false;
    if (anonimo_) {
        // A rename needs a name to move: the file gets a hidden one of ours
        // for that moment, recorded before it is given. for that moment, recorded before it is given.
        const QByteArray fuente = ProcFd(fd_);
        const QByteArray carpeta = QFile::encodeName(QFileInfo(destino_).absolutePath());
        struct stat datosCarpeta {}, datos {};
        if (::stat(carpeta.constData(), &datosCarpeta) != 0 || ::fstat(fd_, &datos) != 0) return Fallar(errno, error);
        for (int intento = 0; ruta_.isEmpty(); ++intento) {
            const QByteArray nombre = NombreProvisional(QFileInfo(destino_));
            const QByteArray ruta = carpeta + '/' + nombre;
            if (!registro_.Anotar(carpeta, datosCarpeta, nombre, &datos) && !registro_.SinCarpeta())
                return Fallar(errno, error);
            if (::linkat(AT_FDCWD, fuente.constData(), AT_FDCWD, ruta.constData(), AT_SYMLINK_FOLLOW) == 0)
                ruta_ = QFile::decodeName(ruta);
            else if (errno != EEXIST || intento >= 100)
                return Fallar(errno, error);
        }
        AnunciarEtapa(EtapaArchivo::Enlazado, destino_);
    }
    if (Desistido(desistir, error)) return false;
    if (std::rename(QFile::encodeName(ruta_).constData(), hacia.constData()) != 0) return Fallar(errno, error);
    ruta_.clear();
    AnunciarEtapa(EtapaArchivo::Publicado, destino_);
    SincronizarCarpeta(destino_);
    Descartar();
    return true;
}

bool ArchivoProvisional::ConfirmarNuevo(const std::function<QString(int)>& nombre, QString* publicado,
                                        QString* error, const Desistir& desistir) {
    if (!Preparar(modo_.value_or(ModoNuevo()), error)) return false;
    if (Desistido(desistir, error)) return false;
    const QByteArray fuente = anonimo_ ? ProcFd(fd_) : QFile::encodeName(ruta_);
    for (int i = 1;; ++i) {
        const QString candidato = nombre(i);
        if (candidato.isEmpty()) return Fallar(EEXIST, error);
        const QByteArray hacia = QFile::encodeName(candidato);
        // A link never replaces a file: a taken name answers EEXIST and the
        // next one is tried.
        int r = ::linkat(AT_FDCWD, fuente.constData(), AT_FDCWD, hacia.constData(), anonimo_ ? AT_SYMLINK_FOLLOW : 0);
        bool movido = false;
        if (r != 0 && !anonimo_ && (errno == EPERM || errno == EOPNOTSUPP)) {
            // A file system without hard links may still move without replacing.
            r = ::renameat2(AT_FDCWD, fuente.constData(), AT_FDCWD, hacia.constData(), RENAME_NOREPLACE);
            movido = r == 0;
        }
        if (r != 0 && errno == EEXIST) continue;
        if (r != 0) return Fallar(errno, error);
        if (movido) {
            ruta_.clear();
        } else if (!anonimo_) {
            // Between the link and this the file has both names; a kill here
            // leaves the whole file published and the hidden one to the clean-up.
            ::unlink(fuente.constData());
            ruta_.clear();
        }
        AnunciarEtapa(EtapaArchivo::Publicado, candidato);
        SincronizarCarpeta(candidato);
        if (publicado) *publicado = candidato;
        Descartar();
        return true;
    }
}

CarpetaProvisional::CarpetaProvisional() {
    for (int intento = 0; intento < 100; ++intento) {
        const QString base = CarpetaAuxiliares();
        const int padre = AbrirCarpetaDeUsuario(base, true);
        // The library then makes its files in the temporary folder itself.
        if (padre < 0) {
            AvisarCarpetaInservible(base, errno);
            return;
        }
        const QByteArray nombre = "carpeta-" + TextoAzar().toLatin1();
        if (::mkdirat(padre, nombre.constData(), 0700) != 0) {
            const int numero = errno;
            ::close(padre);
            // ENOENT: another program removed the emptied folder meanwhile.
            if (numero == EEXIST || numero == ENOENT) continue;
            return;
        }
        // Locked while in use; a clean-up that took it before the lock
        // removed it, and another is made.
        const int fd = ::openat(padre, nombre.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat datos {};
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &datos) != 0 || datos.st_nlink == 0) {
            if (fd >= 0) ::close(fd);
            ::close(padre);
            continue;
        }
        fd_ = fd;
        padre_ = padre;
        nombre_ = nombre;
        ruta_ = base + QLatin1Char('/') + QLatin1String(nombre);
        return;
    }
}

CarpetaProvisional::~CarpetaProvisional() {
    if (fd_ < 0) return;
    VaciarCarpeta(fd_);
    ::unlinkat(padre_, nombre_.constData(), AT_REMOVEDIR);
    ::close(fd_);
    ::close(padre_);
    QuitarSiVacia(QFileInfo(ruta_).path());
}

int LimpiarProvisionales() { return LimpiarRegistros(nullptr) + LimpiarCarpetasAuxiliares(); }

int LimpiarProvisionales(const QString& carpeta) {
    struct stat datos {};
    if (::stat(QFile::encodeName(carpeta).constData(), &datos) != 0 || !S_ISDIR(datos.st_mode)) return 0;
    return LimpiarRegistros(&datos);
}

}  // namespace ui
