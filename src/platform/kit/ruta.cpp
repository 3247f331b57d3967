/*
 * Finds, on a case-sensitive file system, the file a Windows-style name means, and keeps image
 * paths inside permitted folders. RutaReal walks a path part by part: it first tests whether the
 * part exists as written, then looks for a match ignoring case in the folder's listing.
 * RutaImagenPermitida passes both roots and the image path through RutaReal and Canonica before a
 * prefix check, so only resolved forms are compared.
 */
#include "platform/kit/ruta.h"

#include "platform/ui/aplicacion.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace kit {

QString RutaReal(const QString& ruta) {
    QString limpia = ruta;
    limpia.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // An empty or existing path gets only the separator change, with no per-part lookup.
    if (limpia.isEmpty() || QFileInfo::exists(limpia)) return limpia;

    const bool absoluta = limpia.startsWith(QLatin1Char('/'));
    // Empty parts are skipped, so doubled and trailing slashes vanish from the result.
    const QStringList partes = limpia.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString actual = absoluta ? QStringLiteral("/") : QString();
    bool perdida = false;   // once a part is missing, the rest cannot be looked up
    for (const QString& parte : partes) {
        QString elegida = parte;
        // "." and ".." are copied as written; later lookups take place in `actual` with them
        // included.
        if (!perdida && parte != QLatin1String(".") && parte != QLatin1String("..")) {
            const QDir carpeta(actual.isEmpty() ? QStringLiteral(".") : actual);
            if (!QFileInfo::exists(carpeta.filePath(parte))) {
                elegida.clear();
                // The first entry equal to the part, ignoring case, is taken, so the listing's
                // order decides between names that differ only in case.
                const QStringList nombres =
                    carpeta.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
                for (const QString& n : nombres)
                    if (n.compare(parte, Qt::CaseInsensitive) == 0) {
                        elegida = n;
                        break;
                    }
                if (elegida.isEmpty()) {
                    elegida = parte;
                    perdida = true;
                }
            }
        }
        // No separator is added at the start or after the root "/".
        if (!actual.isEmpty() && !actual.endsWith(QLatin1Char('/'))) actual += QLatin1Char('/');
        actual += elegida;
    }
    return actual;
}

bool EsControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }

bool TieneControl(const QString& texto) { return std::any_of(texto.begin(), texto.end(), EsControl); }

namespace {

bool EsAbsolutaWindows(const QString& ruta) {
    return ruta.startsWith(QLatin1String("\\\\")) || ruta.startsWith(QLatin1String("//")) ||
           (ruta.size() >= 2 && ruta.at(1) == QLatin1Char(':'));
}

// The real form of a path: links followed when it exists, "." and ".." folded.
QString Canonica(const QString& ruta) {
    // canonicalFilePath is empty for a missing file; cleanPath then folds the path by text alone,
    // following no links.
    const QString real = QFileInfo(ruta).canonicalFilePath();
    return real.isEmpty() ? QDir::cleanPath(ruta) : real;
}

}  // namespace

QString RutaImagenPermitida(const QString& ruta, const QString& relativaA, const QString& carpetaReportes,
                            QString* motivo) {
    if (motivo) motivo->clear();
    if (ruta.trimmed().isEmpty()) return QString();
    const QString programa = Canonica(RutaReal(ui::app().CarpetaPrograma()));
    QStringList raices{programa};
    if (!carpetaReportes.trimmed().isEmpty()) {
        const QString reportes = Canonica(RutaReal(carpetaReportes.trimmed()));
        // The report folder is a second root only when it resolves to somewhere other than the
        // program folder.
        if (reportes != programa) raices << reportes;
    }
    const QString lugares = raices.size() > 1 ? QStringLiteral("la carpeta del programa y de la carpeta de reportes")
                                              : QStringLiteral("la carpeta del programa");
    const auto rechazar = [&](const QString& texto) {
        if (motivo) *motivo = texto;
        return QString();
    };
    if (TieneControl(ruta)) {
        QString visible = ruta;
        std::replace_if(visible.begin(), visible.end(), EsControl, QLatin1Char('?'));
        return rechazar(QStringLiteral("La ruta de imagen \"%1\" tiene caracteres de control; no se lee.").arg(visible));
    }
    // Checked on the raw text, before backslashes become slashes.
    if (EsAbsolutaWindows(ruta))
        return rechazar(QStringLiteral("La ruta de imagen \"%1\" nombra una unidad o un equipo de la red; las imágenes "
                                       "se leen solo de %2.")
                            .arg(ruta, lugares));
    QString real = RutaReal(ruta);
    // A relative path is joined to the resolved `relativaA`, then resolved again for letter case.
    if (QFileInfo(real).isRelative()) real = RutaReal(QDir(Canonica(RutaReal(relativaA))).filePath(real));
    real = Canonica(real);
    for (const QString& raiz : raices)
        if (real.startsWith(raiz.endsWith(QLatin1Char('/')) ? raiz : raiz + QLatin1Char('/'))) return real;
    return rechazar(QStringLiteral("La ruta de imagen \"%1\" queda fuera de %2; no se lee.").arg(ruta, lugares));
}

}  // namespace kit
