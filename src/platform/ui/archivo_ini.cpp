/*
 * Scans the file line by line, tracking whether the current line lies inside the requested
 * section, and returns the first matching key's value.
 */
#include "platform/ui/archivo_ini.h"

#include "platform/ui/textos.h"

#include <QFile>

namespace ui {

QString LeerValorIni(const QString& archivo, const QString& seccion, const QString& clave,
                     const QString& defecto) {
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) return defecto;
    // The decoding is chosen by textos.h.
    const QString texto = DesdeUtf8OWindows1252(f.readAll());
    const QString buscada = seccion.trimmed();
    const QString llave = clave.trimmed();
    bool enSeccion = false;
    // Splitting on LF alone is enough: trimmed() removes the CR of CR LF endings.
    for (QString linea : texto.split(QLatin1Char('\n'))) {
        linea = linea.trimmed();
        if (linea.isEmpty() || linea.startsWith(QLatin1Char(';'))) continue;
        if (linea.startsWith(QLatin1Char('[')) && linea.endsWith(QLatin1Char(']'))) {
            // Each header switches the state, so a repeated section is searched again. Example: "[
            // Base ]" matches seccion "base".
            enSeccion = linea.mid(1, linea.size() - 2).trimmed().compare(buscada, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!enSeccion) continue;
        // Only the first "=" splits, so "Url=a=b" yields "a=b".
        const qsizetype igual = linea.indexOf(QLatin1Char('='));
        if (igual < 0) continue;
        if (linea.left(igual).trimmed().compare(llave, Qt::CaseInsensitive) == 0)
            return linea.mid(igual + 1).trimmed();
    }
    return defecto;
}

}  // namespace ui
