/*
 * Keeps, for each temporary a writer makes, a small record in a private per-user folder, so that a
 * later start can remove temporaries an interrupted write left behind. Abrir creates a randomly
 * named record and holds an exclusive flock on it while it is open. Anotar rewrites it with the
 * folder's device, inode and hex path and the temporary's hex name, AnotarArchivo appends the
 * file's own identity, and Quitar deletes it. LimpiarRegistros takes only records no program still
 * locks, removes the temporary each one names when folder and file still match, then removes the
 * record. LimpiarCarpetasAuxiliares empties and removes unlocked auxiliary folders the same way.
 */
#include "platform/ui/registro_provisional.h"

#include "platform/ui/archivo_provisional.h"
#include "platform/ui/dialogos.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QSet>
#include <QThread>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRandomGenerator>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

namespace ui {

namespace {

// Cleanup lists only names with these prefixes: kRegistro marks record files and kAuxiliar marks
// auxiliary folders.
const char kRegistro[] = "registro-";
const char kAuxiliar[] = "carpeta-";

// The effective uid in the name keeps users who share one temporary folder apart.
QString CarpetaDelUsuarioEnTemporal() {
    return QDir::tempPath() + QStringLiteral("/vqauditoria-") + QString::number(::geteuid());
}

// Loops until every byte is written, since write may take fewer. EINTR retries, and a write of
// zero bytes is reported as ENOSPC so the caller has an errno to show.
bool EscribirTodo(int fd, const QByteArray& datos) {
    qsizetype escrito = 0;
    while (escrito < datos.size()) {
        const ssize_t n = ::write(fd, datos.constData() + escrito, size_t(datos.size() - escrito));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        escrito += n;
    }
    return true;
}

// Device and inode as decimal text separated by a space, for example "2049 131074", the form Leer
// parses back.
QByteArray Identidad(const struct stat& datos) {
    return QByteArray::number(quint64(datos.st_dev)) + ' ' + QByteArray::number(quint64(datos.st_ino));
}

// What Leer parsed from a record; archivo stays empty until the temporary's own identity was
// appended.
struct Anotado {
    dev_t carpetaDev = 0;
    ino_t carpetaIno = 0;
    QByteArray carpeta;
    QByteArray nombre;
    std::optional<std::pair<dev_t, ino_t>> archivo;
};

// Only whole lines count: a record cut by a kill reads as what it held before.
std::optional<Anotado> Leer(int fd) {
    // pread reads from offset 0 whatever the descriptor's position, and stops once at least 64 KiB
    // are read or the file ends.
    QByteArray texto;
    char bloque[4096];
    for (off_t donde = 0; texto.size() < 65536;) {
        const ssize_t n = ::pread(fd, bloque, sizeof bloque, donde);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        texto.append(bloque, n);
        donde += n;
    }
    QList<QByteArray> lineas = texto.split('\n');
    // The piece after the last newline is dropped, whether it is empty or a line cut short by a
    // kill.
    lineas.removeLast();
    Anotado a;
    bool carpeta = false;
    for (const QByteArray& linea : lineas) {
        const QList<QByteArray> c = linea.split(' ');
        bool ok1 = false, ok2 = false;
        // A later line of the same kind replaces an earlier one. The folder line counts only when
        // both numbers parse and the path decodes non-empty.
        if (c.size() == 4 && c[0] == "carpeta") {
            a.carpetaDev = dev_t(c[1].toULongLong(&ok1));
            a.carpetaIno = ino_t(c[2].toULongLong(&ok2));
            a.carpeta = QByteArray::fromHex(c[3]);
            carpeta = ok1 && ok2 && !a.carpeta.isEmpty();
        } else if (c.size() == 2 && c[0] == "nombre") {
            a.nombre = QByteArray::fromHex(c[1]);
        } else if (c.size() == 3 && c[0] == "archivo") {
            const dev_t dev = dev_t(c[1].toULongLong(&ok1));
            const ino_t ino = ino_t(c[2].toULongLong(&ok2));
            if (ok1 && ok2) a.archivo = std::pair{dev, ino};
        }
    }
    // A name with "/" is refused because it is later used relative to the recorded folder's
    // descriptor.
    if (!carpeta || a.nombre.isEmpty() || a.nombre.contains('/')) return std::nullopt;
    return a;
}

// Ours: the very file recorded; or, when the program was killed before it
// could record the file, the mark it is made with (empty, no permissions,
// one name), which it loses as soon as it is recorded.
bool EsElAnotado(const struct stat& datos, const Anotado& a) {
    if (!S_ISREG(datos.st_mode) || datos.st_uid != ::geteuid()) return false;
    if (a.archivo) return datos.st_dev == a.archivo->first && datos.st_ino == a.archivo->second;
    // No record of the file yet: the mark is a mode of all zeros, size 0 and a single link.
    return (datos.st_mode & 07777) == 0 && datos.st_size == 0 && datos.st_nlink == 1;
}

// Locks a record or private folder of a program that is gone; -1 when its
// program still holds it or it was removed meanwhile.
int AbrirAbandonado(int carpeta, const char* nombre, int modo) {
    // O_NOFOLLOW refuses a symbolic link as the last component, and O_NONBLOCK keeps the open from
    // waiting on a special file.
    const int fd = ::openat(carpeta, nombre, modo | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat datos {};
    // LOCK_NB fails at once on a record a live program holds. st_nlink 0 means another cleanup
    // unlinked the entry after this open. A file of another user is never taken.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &datos) != 0 || datos.st_nlink == 0 ||
        datos.st_uid != ::geteuid()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The names in a folder that begin with `prefijo`.
QList<QByteArray> Nombres(int carpeta, const char* prefijo) {
    QList<QByteArray> nombres;
    // fdopendir takes over the descriptor it gets, so a duplicate is passed and closedir closes
    // only that, leaving the caller's descriptor open.
    const int copia = ::dup(carpeta);
    if (copia < 0) return nombres;
    DIR* d = ::fdopendir(copia);
    if (!d) {
        ::close(copia);
        return nombres;
    }
    while (const dirent* e = ::readdir(d))
        if (QByteArray(e->d_name).startsWith(prefijo)) nombres << QByteArray(e->d_name);
    ::closedir(d);
    return nombres;
}

// Whether the record's folder still holds its temporary: open the folder,
// see that it is the one recorded, and remove the entry through it.
// Returns 1 when removed; nullopt when the record must stay for a later start.
std::optional<int> QuitarAnotado(const Anotado& a) {
    // ENOENT or ENOTDIR means the folder is gone, so nothing is left to remove and the record may
    // go (0). Other errors keep the record for a later try.
    const int carpeta = ::open(a.carpeta.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (carpeta < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return 0;
        return std::nullopt;
    }
    int quitado = 0;
    struct stat datos {};
    // A folder at the same path with another device or inode is not the recorded one. Nothing is
    // removed, yet 0 is returned, so the record is dropped.
    if (::fstat(carpeta, &datos) == 0 && datos.st_dev == a.carpetaDev && datos.st_ino == a.carpetaIno) {
        // Working through the open folder's descriptor keeps the stat and the unlink on the folder
        // just checked, even if its path now leads elsewhere.
        if (::fstatat(carpeta, a.nombre.constData(), &datos, AT_SYMLINK_NOFOLLOW) == 0) {
            if (EsElAnotado(datos, a) && ::unlinkat(carpeta, a.nombre.constData(), 0) == 0) quitado = 1;
        } else if (errno != ENOENT) {
            ::close(carpeta);
            return std::nullopt;
        }
    }
    ::close(carpeta);
    return quitado;
}

}  // namespace

// Six characters from 62 letters and digits; sizeof also counts the terminating NUL, hence the -1.
QString TextoAzar() {
    static const char letras[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString r;
    for (int i = 0; i < 6; ++i) r += QLatin1Char(letras[QRandomGenerator::global()->bounded(int(sizeof letras) - 1)]);
    return r;
}

QString CarpetaRegistros() {
    // XDG_RUNTIME_DIR is used only when it is absolute, an existing directory owned by this user,
    // and not writable by group or others. Otherwise the per-user folder in the temporary
    // directory is used.
    const QByteArray sesion = qgetenv("XDG_RUNTIME_DIR");
    struct stat datos {};
    if (sesion.startsWith('/') && ::stat(sesion.constData(), &datos) == 0 && S_ISDIR(datos.st_mode) &&
        datos.st_uid == ::geteuid() && (datos.st_mode & 022) == 0)
        return QFile::decodeName(sesion) + QStringLiteral("/vqauditoria");
    return CarpetaDelUsuarioEnTemporal();
}

QString CarpetaAuxiliares() { return CarpetaDelUsuarioEnTemporal(); }

int AbrirCarpetaDeUsuario(const QString& ruta, bool crear) {
    const QByteArray r = QFile::encodeName(ruta);
    int fd = -1;
    // Another program may remove it, emptied, between the two.
    for (int intento = 0; fd < 0 && intento < 100; ++intento) {
        // EEXIST is accepted, because an existing folder is what is wanted.
        if (crear && ::mkdir(r.constData(), 0700) != 0 && errno != EEXIST) return -1;
        fd = ::open(r.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // Without crear, any open failure ends here with errno from open.
        if (fd < 0 && (!crear || errno != ENOENT)) return -1;
    }
    if (fd < 0) return -1;
    struct stat datos {};
    // A folder owned by someone else is refused and reported as EACCES.
    if (::fstat(fd, &datos) != 0 || datos.st_uid != ::geteuid()) {
        ::close(fd);
        errno = EACCES;
        return -1;
    }
    // A folder of ours with any group or other permission bit is narrowed to 0700.
    if ((datos.st_mode & 077) != 0) ::fchmod(fd, 0700);
    return fd;
}

QString MotivoCarpetaInservible(const QString& ruta, int numero) {
    const QString nombre = QDir::toNativeSeparators(ruta);
    struct stat datos {};
    QString defecto;
    // What to ask the administrator, in words an operator can pass on.
    QString pedido;
    // When lstat finds nothing, the message speaks of creating the folder in its parent.
    if (::lstat(QFile::encodeName(ruta).constData(), &datos) != 0) {
        defecto = QStringLiteral("no se puede crear: ") + MotivoError(numero);
        pedido = QStringLiteral("que le permita crear carpetas en %1, donde el programa hace la suya")
                     .arg(QDir::toNativeSeparators(QFileInfo(ruta).path()));
    } else if (S_ISLNK(datos.st_mode) || !S_ISDIR(datos.st_mode) || datos.st_uid != ::geteuid()) {
        if (S_ISLNK(datos.st_mode)) {
            defecto = QStringLiteral("es un enlace simbólico y no una carpeta");
        } else if (!S_ISDIR(datos.st_mode)) {
            defecto = QStringLiteral("no es una carpeta");
        } else {
            QString dueno = QStringLiteral("de número %1").arg(datos.st_uid);
            struct passwd pw {}, *hallado = nullptr;
            char buffer[4096];
            // getpwuid_r writes the user's name into buffer; an unknown user is shown by number
            // alone.
            if (::getpwuid_r(datos.st_uid, &pw, buffer, sizeof buffer, &hallado) == 0 && hallado)
                dueno = QStringLiteral("\"%1\" (número %2)").arg(QFile::decodeName(hallado->pw_name)).arg(datos.st_uid);
            defecto = QStringLiteral("pertenece a otro usuario, %1").arg(dueno);
        }
        pedido = QStringLiteral("que borre %1: el programa la vuelve a crear, a su nombre").arg(nombre);
    } else {
        defecto = QStringLiteral("no se puede usar: ") + MotivoError(numero);
        pedido = QStringLiteral("que revise los permisos de %1").arg(nombre);
    }
    return QStringLiteral("La carpeta privada del programa %1 %2. El programa no la toca ni la usa: los archivos se "
                          "graban igual, pero los provisionales que deje una grabación interrumpida no se podrán "
                          "quitar solos.\n\nPida al administrador del equipo %3.\n\nUn técnico también puede darle "
                          "al programa otra carpeta privada, una carpeta propia del usuario, con la variable de "
                          "entorno XDG_RUNTIME_DIR.")
        .arg(nombre, defecto, pedido);
}

void AvisarCarpetaInservible(const QString& ruta, int numero) {
    const QString texto = MotivoCarpetaInservible(ruta, numero);
    {
        static QMutex mutex;
        static QSet<QString> dichos;
        const QMutexLocker cierre(&mutex);
        // Each distinct text is shown once per process. The mutex guards dichos because writers on
        // several threads may call this.
        if (dichos.contains(texto)) return;
        dichos.insert(texto);
    }
    const auto mostrar = [texto] {
        dialogos().Mensaje(texto, kSoloAceptar + kIconoExclamacion, QStringLiteral("Aviso al operador"));
    };
    // A writer on another thread leaves the box to the window's thread.
    QCoreApplication* app = QCoreApplication::instance();
    // With no application, or already on its thread, the box is shown at once.
    if (app && QThread::currentThread() != app->thread())
        QMetaObject::invokeMethod(app, mostrar, Qt::QueuedConnection);
    else
        mostrar();
}

// Depth-first: non-folders are unlinked, and folders are emptied and then removed. Entries that
// cannot be stat'ed or opened are skipped, and subfolders 16 levels down are not entered.
void VaciarCarpeta(int carpeta) {
    // Each pass lists what is there; a folder too deep to empty is left.
    const std::function<void(int, int)> vaciar = [&vaciar](int fd, int profundidad) {
        for (const QByteArray& nombre : Nombres(fd, "")) {
            if (nombre == "." || nombre == "..") continue;
            struct stat datos {};
            if (::fstatat(fd, nombre.constData(), &datos, AT_SYMLINK_NOFOLLOW) != 0) continue;
            if (!S_ISDIR(datos.st_mode)) {
                ::unlinkat(fd, nombre.constData(), 0);
                continue;
            }
            if (profundidad >= 16) continue;
            const int hija = ::openat(fd, nombre.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (hija < 0) continue;
            vaciar(hija, profundidad + 1);
            ::close(hija);
            ::unlinkat(fd, nombre.constData(), AT_REMOVEDIR);
        }
    };
    vaciar(carpeta, 0);
}

// rmdir fails while the folder holds anything, and that error is ignored.
void QuitarSiVacia(const QString& ruta) { ::rmdir(QFile::encodeName(ruta).constData()); }

bool RegistroProvisional::Abrir() {
    sinCarpeta_ = false;
    // Each round tries a new random name under a freshly opened folder, up to 100 rounds.
    for (int intento = 0; intento < 100; ++intento) {
        const QString base = CarpetaRegistros();
        const int carpeta = AbrirCarpetaDeUsuario(base, true);
        if (carpeta < 0) {
            // errno is kept across AvisarCarpetaInservible so the caller sees the error from
            // opening the folder.
            const int numero = errno;
            sinCarpeta_ = true;
            AvisarCarpetaInservible(base, numero);
            errno = numero;
            return false;
        }
        const QByteArray nombre = kRegistro + TextoAzar().toLatin1();
        // O_EXCL makes a name that is already taken fail with EEXIST, and the loop then tries
        // another name.
        const int fd = ::openat(carpeta, nombre.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        const int numero = errno;
        ::close(carpeta);
        if (fd < 0) {
            // ENOENT: another program removed the emptied folder meanwhile.
            if (numero == EEXIST || numero == ENOENT) continue;
            errno = numero;
            return false;
        }
        // A clean-up may have taken the record before the lock: a new one.
        struct stat datos {};
        // Between the create and the flock, another program's cleanup could lock and unlink this
        // still-empty record. st_nlink 0 shows that, and a fresh record is made.
        if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &datos) != 0 || datos.st_nlink == 0) {
            ::close(fd);
            continue;
        }
        fd_ = fd;
        ruta_ = base + QLatin1Char('/') + QLatin1String(nombre);
        return true;
    }
    // All 100 rounds collided or lost their record; this is reported as EEXIST.
    errno = EEXIST;
    return false;
}

// Opens the record on first use. Each call truncates it and writes from offset 0, so the record
// describes one temporary at a time. A kill in the middle leaves a prefix, whose whole lines Leer
// still reads.
bool RegistroProvisional::Anotar(const QByteArray& rutaCarpeta, const struct stat& carpeta, const QByteArray& nombre,
                                 const struct stat* archivo) {
    if (fd_ < 0 && !Abrir()) return false;
    QByteArray texto = "carpeta " + Identidad(carpeta) + ' ' + rutaCarpeta.toHex() + "\nnombre " + nombre.toHex() + '\n';
    if (archivo) texto += "archivo " + Identidad(*archivo) + '\n';
    if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0) return false;
    return EscribirTodo(fd_, texto);
}

bool RegistroProvisional::AnotarArchivo(const struct stat& archivo) {
    // Appends the file line after the folder and name lines; false when no record is open.
    return fd_ >= 0 && EscribirTodo(fd_, "archivo " + Identidad(archivo) + '\n');
}

// The entry is unlinked before the descriptor closes, so the lock is held until the name is gone.
// The folder is then removed if it is empty.
void RegistroProvisional::Quitar() {
    if (fd_ < 0) return;
    ::unlink(QFile::encodeName(ruta_).constData());
    ::close(fd_);
    fd_ = -1;
    QuitarSiVacia(QFileInfo(ruta_).path());
    ruta_.clear();
}

// A non-null filtro limits cleanup to records whose folder has that device and inode; null takes
// every record.
int LimpiarRegistros(const struct stat* filtro) {
    const QString base = CarpetaRegistros();
    const int carpeta = AbrirCarpetaDeUsuario(base, false);
    // No folder means no record was ever made, so 0.
    if (carpeta < 0) return 0;
    int quitados = 0;
    for (const QByteArray& nombre : Nombres(carpeta, kRegistro)) {
        const int fd = AbrirAbandonado(carpeta, nombre.constData(), O_RDONLY);
        if (fd < 0) continue;
        // A record cut before its folder and name were whole: the file was
        // not made yet.
        std::optional<int> quitado = 0;
        if (const std::optional<Anotado> a = Leer(fd)) {
            if (filtro && (a->carpetaDev != filtro->st_dev || a->carpetaIno != filtro->st_ino)) {
                ::close(fd);
                continue;
            }
            quitado = QuitarAnotado(*a);
        }
        // A nullopt keeps the record for a later cleanup. Otherwise the record is deleted and a
        // removed temporary is counted.
        if (quitado) {
            quitados += *quitado;
            ::unlinkat(carpeta, nombre.constData(), 0);
        }
        ::close(fd);
    }
    ::close(carpeta);
    QuitarSiVacia(base);
    return quitados;
}

int LimpiarCarpetasAuxiliares() {
    const QString base = CarpetaAuxiliares();
    const int carpeta = AbrirCarpetaDeUsuario(base, false);
    if (carpeta < 0) return 0;
    int quitadas = 0;
    for (const QByteArray& nombre : Nombres(carpeta, kAuxiliar)) {
        // Folders that a live program still locks are skipped.
        const int fd = AbrirAbandonado(carpeta, nombre.constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) continue;
        VaciarCarpeta(fd);
        struct stat abierta {}, enCarpeta {};
        // The entry is removed only when its name still leads to the folder that was locked and
        // emptied. AT_REMOVEDIR fails if anything was put in it since.
        if (::fstat(fd, &abierta) == 0 && ::fstatat(carpeta, nombre.constData(), &enCarpeta, AT_SYMLINK_NOFOLLOW) == 0 &&
            abierta.st_dev == enCarpeta.st_dev && abierta.st_ino == enCarpeta.st_ino &&
            ::unlinkat(carpeta, nombre.constData(), AT_REMOVEDIR) == 0)
            ++quitadas;
        ::close(fd);
    }
    ::close(carpeta);
    // Leaves the base folder when other entries remain, and removes it once empty.
    QuitarSiVacia(base);
    return quitadas;
}

}  // namespace ui
