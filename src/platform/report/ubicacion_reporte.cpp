/*
 * Turns a report name given by the user into the canonical path of an existing report file, or
 * refuses it with a Spanish message written to `error`. Names that are empty, hold control
 * characters or have a ".." component are refused before any file is looked at. The name is joined
 * to the report folder (or the program folder when none is given), resolved, and accepted only
 * when it lies under one of those two folders. NombreSalida separately turns such a path into a
 * stem for output file names.
 */
#include "platform/report/ubicacion_reporte.h"

#include "platform/kit/ruta.h"
#include "platform/ui/aplicacion.h"

#include <QDir>
#include <QFileInfo>

namespace report {

namespace {

// The folder's real path with a trailing "/" (empty when it does not exist).
QString Raiz(const QString& carpeta) {
    const QString real = QFileInfo(kit::RutaReal(carpeta)).canonicalFilePath();
    if (real.isEmpty()) return {};
    // The trailing "/" makes the prefix test in UbicarReporte match whole folders only:
    // "/srv/rep/" is no prefix of "/srv/reportes/x.rpt".
    return real.endsWith(QLatin1Char('/')) ? real : real + QLatin1Char('/');
}

}  // namespace

std::optional<QString> UbicarReporte(const QString& nombre, const QString& carpeta, QString& error) {
    const QString n = nombre.trimmed();
    // Each refusal names the trimmed name, which is captured by reference, and leaves `error` set.
    const auto rechazar = [&](const QString& porque) -> std::optional<QString> {
        error = QStringLiteral("No se puede abrir el reporte \"%1\": %2").arg(n, porque);
        return std::nullopt;
    };
    if (n.isEmpty()) return rechazar(QStringLiteral("no se indicó el nombre del reporte."));
    if (kit::TieneControl(n)) return rechazar(QStringLiteral("el nombre tiene caracteres de control."));
    // Both separators split the name, so "..\x" and "../x" are refused alike; ".." is refused only
    // as a whole component, and "a..b" passes.
    const QStringList partes = QString(n).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    if (partes.contains(QStringLiteral("..")))
        return rechazar(QStringLiteral("el nombre no puede salir de la carpeta de reportes (\"..\")."));

    const QString programa = ui::app().CarpetaPrograma();
    const QString base = carpeta.trimmed().isEmpty() ? programa : carpeta.trimmed();
    // A name with a folder is taken as written; a bare name gets ".rpt" unless it already ends in
    // it in any case, so "Ventas.RPT" keeps its own extension.
    const bool conCarpeta = n.contains(QLatin1Char('\\')) || n.contains(QLatin1Char('/'));
    QString ruta = conCarpeta ? n : n + (n.endsWith(QLatin1String(".rpt"), Qt::CaseInsensitive) ? QString()
                                                                                                  : QStringLiteral(".rpt"));
    ruta.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A Windows drive ("C:/...") has no meaning here: the name is looked up
    // in the report folder.
    if (ruta.size() > 1 && ruta.at(1) == QLatin1Char(':')) ruta = QFileInfo(ruta).fileName();
    // A relative path hangs under the base with a single "/": "ventas" and base "/srv/rep" give
    // "/srv/rep/ventas.rpt".
    if (QDir::isRelativePath(ruta)) {
        QString b = base;
        b.replace(QLatin1Char('\\'), QLatin1Char('/'));
        ruta = b + (b.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + ruta;
    }
    // canonicalFilePath resolves links and is empty for a missing file, so a link inside the
    // folder is judged by where it points.
    const QString real = QFileInfo(kit::RutaReal(ruta)).canonicalFilePath();
    if (real.isEmpty() || !QFileInfo(real).isFile())
        return rechazar(QStringLiteral("no se encuentra el archivo %1.").arg(QDir::toNativeSeparators(ruta)));

    // The report folder is tried first, then the program folder; a root that does not exist comes
    // back empty and is skipped.
    for (const QString& raiz : {Raiz(base), Raiz(programa)})
        if (!raiz.isEmpty() && real.startsWith(raiz)) return real;
    return rechazar(QStringLiteral("el archivo está fuera de la carpeta de reportes y de la carpeta del programa."));
}

QString NombreSalida(const QString& ruta) {
    QString nombre = QFileInfo(ruta).fileName();
    if (nombre.endsWith(QLatin1String(".rpt"), Qt::CaseInsensitive)) nombre.chop(4);
    QString r;
    // Every other character becomes "_": "Mi reporte.v2.rpt" gives "Mi_reporte_v2".
    // isLetterOrNumber also keeps non-ASCII letters such as "ñ".
    for (const QChar c : nombre) r += (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_')) ? c : QLatin1Char('_');
    // A name that is only ".rpt" chops to nothing and falls back to "reporte".
    return r.isEmpty() ? QStringLiteral("reporte") : r;
}

}  // namespace report
