#include "platform/kit/ruta.h"

#include <QDir>
#include <QFileInfo>

namespace kit {

QString RutaReal(const QString& ruta) {
    QString limpia = ruta;
    limpia.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (limpia.isEmpty() || QFileInfo::exists(limpia)) return limpia;

    const bool absoluta = limpia.startsWith(QLatin1Char('/'));
    const QStringList partes = limpia.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString actual = absoluta ? QStringLiteral("/") : QString();
    bool perdida = false;   // once a part is missing, the rest cannot be looked up
    for (const QString& parte : partes) {
        QString elegida = parte;
        if (!perdida && parte != QLatin1String(".") && parte != QLatin1String("..")) {
            const QDir carpeta(actual.isEmpty() ? QStringLiteral(".") : actual);
            if (!QFileInfo::exists(carpeta.filePath(parte))) {
                elegida.clear();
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
        if (!actual.isEmpty() && !actual.endsWith(QLatin1Char('/'))) actual += QLatin1Char('/');
        actual += elegida;
    }
    return actual;
}

}  // namespace kit
