#include "platform/ui/archivo_ini.h"

#include <QFile>
#include <QStringDecoder>

namespace ui {

namespace {
QString Decodificar(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(bytes);
    if (!utf8.hasError()) return texto;
    QStringDecoder ansi("windows-1252");
    if (ansi.isValid()) return ansi.decode(bytes);
    return QString::fromLatin1(bytes);
}
}  // namespace

QString LeerValorIni(const QString& archivo, const QString& seccion, const QString& clave,
                     const QString& defecto) {
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) return defecto;
    const QString texto = Decodificar(f.readAll());
    const QString buscada = seccion.trimmed();
    const QString llave = clave.trimmed();
    bool enSeccion = false;
    for (QString linea : texto.split(QLatin1Char('\n'))) {
        linea = linea.trimmed();
        if (linea.isEmpty() || linea.startsWith(QLatin1Char(';'))) continue;
        if (linea.startsWith(QLatin1Char('[')) && linea.endsWith(QLatin1Char(']'))) {
            enSeccion = linea.mid(1, linea.size() - 2).trimmed().compare(buscada, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!enSeccion) continue;
        const qsizetype igual = linea.indexOf(QLatin1Char('='));
        if (igual < 0) continue;
        if (linea.left(igual).trimmed().compare(llave, Qt::CaseInsensitive) == 0)
            return linea.mid(igual + 1).trimmed();
    }
    return defecto;
}

}  // namespace ui
