#include "platform/ui/archivo_provisional.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <csignal>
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
// beside the target, and private folders ".vqtmp<pid>-<6>". The pid tells
// whether the writer still runs.
const char kMarca[] = ".vqtmp";

QString Azar() {
    static const char letras[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString r;
    for (int i = 0; i < 6; ++i) r += QLatin1Char(letras[QRandomGenerator::global()->bounded(int(sizeof letras) - 1)]);
    return r;
}

QString NombreProvisional(const QFileInfo& destino) {
    // Short enough beside any target name the folder allows.
    return destino.absoluteDir().filePath(QLatin1Char('.') + destino.fileName().left(64) + QLatin1String(kMarca) +
                                          QString::number(::getpid()) + QLatin1Char('-') + Azar());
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

// Empties and removes a private folder (a library's files only, no folders).
void QuitarCarpeta(const QString& ruta) {
    const QDir dir(ruta);
    for (const QString& nombre : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        ::unlink(QFile::encodeName(dir.filePath(nombre)).constData());
    ::rmdir(QFile::encodeName(ruta).constData());
}

bool ProcesoVivo(qint64 pid) {
    if (pid <= 0 || pid > 0x3fffffff) return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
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
    for (int intento = 0; intento < 100; ++intento) {
        const QString nombre = NombreProvisional(destino);
        const int fd = ::open(QFile::encodeName(nombre).constData(),
                              O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return Fallar(errno, error);
        }
        // Held while the file is ours: the clean-up of another run leaves it.
        ::flock(fd, LOCK_EX);
        fd_ = fd;
        ruta_ = nombre;
        AnunciarEtapa(EtapaArchivo::Creado, destino_);
        return true;
    }
    return Fallar(EEXIST, error);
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
        // for that moment.
        const QByteArray fuente = ProcFd(fd_);
        for (int intento = 0; ruta_.isEmpty(); ++intento) {
            const QString nombre = NombreProvisional(QFileInfo(destino_));
            if (::linkat(AT_FDCWD, fuente.constData(), AT_FDCWD, QFile::encodeName(nombre).constData(),
                         AT_SYMLINK_FOLLOW) == 0)
                ruta_ = nombre;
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

CarpetaProvisional::CarpetaProvisional(const QString& dentroDe) {
    for (int intento = 0; intento < 100; ++intento) {
        const QString nombre = QDir(dentroDe).filePath(QLatin1String(kMarca) + QString::number(::getpid()) +
                                                       QLatin1Char('-') + Azar());
        const QByteArray ruta = QFile::encodeName(nombre);
        if (::mkdir(ruta.constData(), 0700) != 0) {
            if (errno == EEXIST) continue;
            return;
        }
        fd_ = ::open(ruta.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd_ >= 0) ::flock(fd_, LOCK_EX);
        ruta_ = nombre;
        return;
    }
}

CarpetaProvisional::~CarpetaProvisional() {
    if (!ruta_.isEmpty()) QuitarCarpeta(ruta_);
    if (fd_ >= 0) ::close(fd_);
}

int LimpiarProvisionales(const QString& carpeta) {
    static const QRegularExpression patron(QStringLiteral("^\\.(?:.+\\.)?vqtmp(\\d+)-[A-Za-z0-9]{6}$"));
    int quitados = 0;
    const QDir dir(carpeta);
    for (const QString& nombre :
         dir.entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoSymLinks | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch m = patron.match(nombre);
        if (!m.hasMatch()) continue;
        const qint64 pid = m.captured(1).toLongLong();
        if (pid == ::getpid() || ProcesoVivo(pid)) continue;
        const QByteArray ruta = QFile::encodeName(dir.filePath(nombre));
        const int fd = ::open(ruta.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat abierto {}, enCarpeta {};
        // Still locked: a writer of ours holds it. Otherwise it is removed
        // only if the name still is that very file or folder.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &abierto) == 0 &&
            ::lstat(ruta.constData(), &enCarpeta) == 0 && abierto.st_dev == enCarpeta.st_dev &&
            abierto.st_ino == enCarpeta.st_ino) {
            if (S_ISREG(abierto.st_mode) && ::unlink(ruta.constData()) == 0) ++quitados;
            if (S_ISDIR(abierto.st_mode) && m.captured(0).startsWith(QLatin1String(kMarca))) {
                QuitarCarpeta(dir.filePath(nombre));
                if (!QFileInfo::exists(dir.filePath(nombre))) ++quitados;
            }
        }
        ::close(fd);
    }
    return quitados;
}

}  // namespace ui
