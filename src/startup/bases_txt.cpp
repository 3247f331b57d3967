#include "startup/bases_txt.h"

#include "platform/kit/texto.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/textos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

    QFile f(archivo);
    const bool nuevo = !f.exists();
    // Unbuffered: nothing of a failed line is left to be written later.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return FalloBases{75, QStringLiteral("Error de acceso a la ruta o el archivo: ") + archivo};
    // The file carries encoded passwords: only its owner reads a new one.
    if (nuevo) f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Appended in one write, so the suite's other programs keep theirs; a
    // line only partly written (a full disk) is taken back.
    const qint64 antes = f.size();
    if (f.write(linea) != linea.size() || !f.flush()) {
        f.resize(antes);
        f.close();
        if (nuevo) f.remove();
        return FalloBases{61, QStringLiteral("No se pudo escribir el archivo: ") + archivo};
    }
    return std::nullopt;
}

std::optional<FalloBases> RegistrarBaseEnArchivo(const QString& nombre, const QString& dbName,
                                                 const QString& usuario, const QString& password,
                                                 const QString& servidor) {
    return AgregarEntradaBase(ArchivoBases(), nombre, dbName, usuario, kit::Texto().CodificarClave(password),
                              servidor);
}

}  // namespace startup
