#include "platform/kit/texto.h"

#include "platform/ui/instalacion.h"

#include <QCryptographicHash>
#include <QStringDecoder>

// Reversible password codec: UTF-8 bytes XORed with a SHA-256 counter stream
// of the installation's key, followed by a 4-byte keyed seal, written as hex
// after the marker "ZK". Only [0-9A-Z] come out, so a code sits safely in a
// comma-separated file or an INI line; the seal tells a code from a plain
// password, which decodes to itself.

namespace kit {

namespace {

constexpr char kMarca[] = "ZK";
constexpr qsizetype kLargoSello = 4;

QByteArray ClaveCodec() {
    // No key is compiled in: the installation file holds it.
    return ui::Instalacion().Valor(QStringLiteral("Seguridad"), QStringLiteral("ClaveCodec")).toUtf8();
}

QByteArray Flujo(const QByteArray& clave, qsizetype largo) {
    QByteArray flujo;
    for (quint32 bloque = 0; flujo.size() < largo; ++bloque) {
        QCryptographicHash h(QCryptographicHash::Sha256);
        h.addData(clave);
        const char contador[4] = {char(bloque >> 24), char(bloque >> 16), char(bloque >> 8), char(bloque)};
        h.addData(QByteArrayView(contador, 4));
        flujo += h.result();
    }
    flujo.truncate(largo);
    return flujo;
}

QByteArray Sello(const QByteArray& clave, const QByteArray& datos) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData("sello|");
    h.addData(clave);
    h.addData("|");
    h.addData(datos);
    return h.result().left(kLargoSello);
}

QByteArray Mezclar(QByteArray datos, const QByteArray& clave) {
    const QByteArray flujo = Flujo(clave, datos.size());
    for (qsizetype i = 0; i < datos.size(); ++i) datos[i] = char(datos[i] ^ flujo[i]);
    return datos;
}

bool EsHex(QStringView t) {
    for (const QChar c : t) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'A' && u <= 'F') || (u >= 'a' && u <= 'f'))) return false;
    }
    return true;
}

}  // namespace

QString Texto::CodificarClave(const QString& texto) const {
    const QByteArray clave = ClaveCodec();
    const QByteArray datos = texto.toUtf8();
    const QByteArray cuerpo = Mezclar(datos, clave) + Sello(clave, datos);
    return QLatin1String(kMarca) + QString::fromLatin1(cuerpo.toHex().toUpper());
}

QString Texto::DecodificarClave(const QString& texto) const {
    const QString t = texto.trimmed();
    const qsizetype marca = qsizetype(sizeof(kMarca) - 1);
    if (!t.startsWith(QLatin1String(kMarca), Qt::CaseInsensitive)) return texto;
    const QStringView hex = QStringView(t).mid(marca);
    if (hex.size() < 2 * kLargoSello || hex.size() % 2 != 0 || !EsHex(hex)) return texto;

    const QByteArray cuerpo = QByteArray::fromHex(hex.toLatin1());
    const QByteArray clave = ClaveCodec();
    const QByteArray datos = Mezclar(cuerpo.left(cuerpo.size() - kLargoSello), clave);
    if (Sello(clave, datos) != cuerpo.right(kLargoSello)) return texto;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString claro = utf8.decode(datos);
    if (utf8.hasError()) return texto;
    return claro;
}

}  // namespace kit
