#include "startup/bases_txt.h"

#include "platform/kit/texto.h"
#include "platform/ui/archivo_provisional.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/textos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace startup {

namespace {

const QString kNombreArchivo = QStringLiteral("BASES.TXT");

bool EsBlanco(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
bool EsFinLinea(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

// Reads fields as the suite's readers do: a field ends at a comma or a line
// end (CR LF, CR or LF), which is consumed with it.
class Lector {
public:
    explicit Lector(const QString& t) : t_(t) {}

    // Only blanks and line ends are left.
    bool Fin() const {
        for (qsizetype i = p_; i < t_.size(); ++i)
            if (!EsBlanco(t_[i]) && !EsFinLinea(t_[i])) return false;
        return true;
    }
    bool AlFinal() const { return p_ >= t_.size(); }

    QString Campo() {
        while (p_ < t_.size() && EsBlanco(t_[p_])) ++p_;
        QString valor;
        if (const qsizetype cierre = CierreComillas(); cierre >= 0) {
            valor = t_.mid(p_ + 1, cierre - p_ - 1);
            p_ = cierre + 1;
            while (p_ < t_.size() && EsBlanco(t_[p_])) ++p_;
        } else {
            const qsizetype inicio = p_;
            while (p_ < t_.size() && t_[p_] != QLatin1Char(',') && !EsFinLinea(t_[p_])) ++p_;
            valor = t_.mid(inicio, p_ - inicio);
        }
        if (p_ < t_.size()) {
            if (t_[p_] == QLatin1Char('\r') && p_ + 1 < t_.size() && t_[p_ + 1] == QLatin1Char('\n'))
                p_ += 2;
            else
                ++p_;
        }
        return valor;
    }

private:
    // The closing quote of a field wholly in quotes on its line (only blanks
    // between it and the field's end); -1 otherwise, and the field is read as
    // it stands, so a quote typed into a name never swallows later entries.
    qsizetype CierreComillas() const {
        if (p_ >= t_.size() || t_[p_] != QLatin1Char('"')) return -1;
        qsizetype cierre = p_ + 1;
        while (cierre < t_.size() && t_[cierre] != QLatin1Char('"') && !EsFinLinea(t_[cierre])) ++cierre;
        if (cierre >= t_.size() || t_[cierre] != QLatin1Char('"')) return -1;
        qsizetype despues = cierre + 1;
        while (despues < t_.size() && EsBlanco(t_[despues])) ++despues;
        if (despues < t_.size() && t_[despues] != QLatin1Char(',') && !EsFinLinea(t_[despues])) return -1;
        return cierre;
    }

    const QString& t_;
    qsizetype p_ = 0;
};

// Appends `linea` in one write on an append descriptor, so the lines the
// suite's other programs append meanwhile stay whole before or after it. A
// line the disk took only in part (a full disk, a size limit) is taken back,
// and only while nothing was appended after it: another's bytes are never cut.
// Our own programs hold the file's lock around it.
bool AnexarLinea(int fd, const QByteArray& linea) {
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    // A line that the process's size limit would cut is not begun: taking a
    // part back races the programs that append without the lock.
    rlimit limite {};
    struct stat antes {};
    if (::getrlimit(RLIMIT_FSIZE, &limite) == 0 && limite.rlim_cur != RLIM_INFINITY && ::fstat(fd, &antes) == 0 &&
        rlim_t(antes.st_size) + rlim_t(linea.size()) > limite.rlim_cur) {
        errno = EFBIG;
        return false;
    }
    ssize_t n;
    do n = ::write(fd, linea.constData(), size_t(linea.size()));
    while (n < 0 && errno == EINTR);
    if (n == linea.size()) return true;
    if (n > 0) {
        const off_t fin = ::lseek(fd, 0, SEEK_CUR);
        struct stat datos {};
        if (fin >= n && ::fstat(fd, &datos) == 0 && datos.st_size == fin) {
            while (::ftruncate(fd, fin - n) != 0 && errno == EINTR) {
            }
        }
    }
    return false;
}

}  // namespace

QString ArchivoBases() {
    const QDir carpeta(ui::app().CarpetaPrograma());
    // Names match without regard to case, as on the suite's own systems.
    for (const QString& n : carpeta.entryList(QDir::Files | QDir::Hidden))
        if (n.compare(kNombreArchivo, Qt::CaseInsensitive) == 0) return carpeta.filePath(n);
    return carpeta.filePath(kNombreArchivo);
}

LecturaBases LeerBases(const QString& archivo) {
    LecturaBases r;
    QFile f(archivo);
    if (!f.exists()) return r;
    if (!f.open(QIODevice::ReadOnly)) {
        r.fallo = FalloBases{75, QStringLiteral("Error de acceso a la ruta o el archivo: ") + archivo};
        return r;
    }
    const QString texto = ui::DesdeWindows1252(f.readAll());
    Lector lector(texto);
    while (!lector.Fin()) {
        QString campos[5];
        for (int i = 0; i < 5; ++i) {
            if (lector.AlFinal()) {
                r.fallo = FalloBases{62, QStringLiteral("La entrada ha sobrepasado el final del archivo")};
                return r;
            }
            campos[i] = lector.Campo();
        }
        r.entradas.append({campos[0], campos[1], campos[2], campos[3], campos[4]});
    }
    return r;
}

QString NombreEntradaBase(const QString& dbName, const QString& servidor) {
    QString srv = servidor.toUpper().trimmed();
    const qsizetype dos = srv.indexOf(QLatin1Char(':'));
    if (dos >= 0) srv = srv.left(dos);
    return dbName.toUpper().trimmed() + QStringLiteral(" / ") + srv;
}

QString MotivoEntradaNoRegistrable(const QString& nombre, const QString& dbName, const QString& usuario,
                                   const QString& clave, const QString& servidor) {
    const std::pair<const QString*, const char*> campos[] = {
        {&dbName, "el nombre de la base de datos"}, {&servidor, "el servidor"}, {&usuario, "el usuario"},
        {&clave, "la clave"}, {&nombre, "el nombre de la conexión"}};
    for (const auto& [valor, etiqueta] : campos) {
        const QString v = valor->trimmed();
        QString causa;
        if (v.contains(QLatin1Char(',')))
            causa = QStringLiteral("una coma");
        else if (v.contains(QLatin1Char('\r')) || v.contains(QLatin1Char('\n')))
            causa = QStringLiteral("un salto de línea");
        else if (v.size() > 1 && v.startsWith(QLatin1Char('"')) && v.indexOf(QLatin1Char('"'), 1) == v.size() - 1)
            causa = QStringLiteral("comillas dobles alrededor");
        if (!causa.isEmpty())
            return QStringLiteral("No se puede registrar la conexión: ") + QString::fromUtf8(etiqueta) +
                   QStringLiteral(" contiene ") + causa +
                   QStringLiteral(", que el archivo de conexiones BASES.TXT no puede guardar. Corrija el dato e "
                                  "intente de nuevo.");
    }
    return QString();
}

std::optional<FalloBases> AgregarEntradaBase(const QString& archivo, const QString& nombre,
                                             const QString& dbName, const QString& usuario,
                                             const QString& claveCodificada,
                                             const QString& servidor) {
    if (const QString motivo = MotivoEntradaNoRegistrable(nombre, dbName, usuario, claveCodificada, servidor);
        !motivo.isEmpty())
        return FalloBases{5, motivo};
    QByteArray anterior;
    {
        QFile f(archivo);
        if (f.exists()) {
            if (!f.open(QIODevice::ReadOnly))
                return FalloBases{75, QStringLiteral("Error de acceso a la ruta o el archivo: ") + archivo};
            anterior = f.readAll();
        }
    }
    const qsizetype corte = anterior.lastIndexOf("\r\n");
    const QByteArray ultima = corte < 0 ? anterior : anterior.mid(corte + 2);

    QByteArray linea;
    if (!ultima.trimmed().isEmpty()) linea.append('\r');
    const QStringList campos = {nombre.trimmed(), dbName.trimmed(), usuario.trimmed(),
                                claveCodificada.trimmed(), servidor.trimmed()};
    linea.append(ui::AWindows1252(campos.join(QLatin1Char(','))));
    linea.append("\r\n");

    const FalloBases noEscrito{61, QStringLiteral("No se pudo escribir el archivo: ") + archivo};
    const QByteArray ruta = QFile::encodeName(archivo);
    for (int intento = 0; intento < 3; ++intento) {
        const int fd = ::open(ruta.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd < 0 && errno != ENOENT)
            return FalloBases{75, QStringLiteral("Error de acceso a la ruta o el archivo: ") + archivo};
        if (fd < 0) {
            // A new file appears whole or not at all, so a failure never has
            // a file to remove; only its owner reads it (encoded passwords).
            ui::ArchivoProvisional nuevo(archivo);
            nuevo.FijarModo(0600);
            QString error;
            if (nuevo.Crear(&error) && nuevo.Escribir(linea, &error) &&
                nuevo.ConfirmarNuevo([&archivo](int i) { return i == 1 ? archivo : QString(); }, nullptr, &error))
                return std::nullopt;
            // Another program created it meanwhile: ours goes after its lines.
            if (QFileInfo::exists(archivo)) continue;
            return noEscrito;
        }
        const bool bien = AnexarLinea(fd, linea);
        ::close(fd);
        return bien ? std::nullopt : std::optional<FalloBases>(noEscrito);
    }
    return noEscrito;
}

std::optional<FalloBases> RegistrarBaseEnArchivo(const QString& nombre, const QString& dbName,
                                                 const QString& usuario, const QString& password,
                                                 const QString& servidor) {
    return AgregarEntradaBase(ArchivoBases(), nombre, dbName, usuario, kit::Texto().CodificarClave(password),
                              servidor);
}

}  // namespace startup
