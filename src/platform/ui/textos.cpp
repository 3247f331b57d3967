#include "platform/ui/textos.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace ui {

namespace {
// Latin-1 and Windows-1252 share every code below 0x80 and from 0xA0 on.
bool MismoByte(char16_t u) { return u < 0x80 || (u >= 0xA0 && u <= 0xFF); }
}  // namespace

QString DesdeWindows1252(const QByteArray& bytes) {
    QStringDecoder ansi("windows-1252", QStringDecoder::Flag::Stateless);
    if (!ansi.isValid()) return QString::fromLatin1(bytes);
    return ansi.decode(bytes);
}

QByteArray AWindows1252(QStringView texto) {
    QByteArray b;
    b.reserve(texto.size());
    QStringEncoder ansi("windows-1252", QStringEncoder::Flag::Stateless);
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t u = texto[i].unicode();
        if (MismoByte(u)) {
            b.append(static_cast<char>(u));
            continue;
        }
        // One code point at a time, so that the converter's own substitute
        // byte never stands for a character the file cannot hold.
        // A lone surrogate is one "?" of its own: the character after it stays.
        const qsizetype largo = texto[i].isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate() ? 2 : 1;
        const QByteArray uno = ansi.isValid() ? QByteArray(ansi.encode(texto.mid(i, largo))) : QByteArray();
        i += largo - 1;
        if (uno.size() == 1 && static_cast<unsigned char>(uno[0]) >= 0x80) b.append(uno);
        else b.append('?');
    }
    return b;
}

QString DesdeUtf8OWindows1252(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(bytes);
    if (!utf8.hasError()) return texto;
    return DesdeWindows1252(bytes);
}

bool IgualSinMayusculas(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
bool IgualSinMayusculas(QStringView a, QLatin1String b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
bool IgualRecortado(QStringView a, QStringView b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}
bool IgualRecortado(QStringView a, QLatin1String b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

}  // namespace ui
