/*
 * Builds the tax authority's QR code for a voucher: FormatearNumero turns amounts into padded
 * digit strings, CodigoTipoComprobante and CodigoTipoDocumento map stored types to the authority's
 * codes, TextoQR turns those strings back into JSON numbers through DecimalJson and wraps the base
 * 64 JSON in the authority's address, and ImagenQR draws that text as a PNG. The functions share
 * no state; only SeparadorDecimal and FechaInicioQR read settings directly.
 */
#include "printdata/qr_comprobante.h"

#include "platform/ui/regional.h"
#include "startup/configuracion.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>
#include <memory>
#include <qrencode.h>

namespace printdata {

namespace {

// A leading number as the suite reads one: blanks skipped, "." as decimal
// point, reading stops at the first character that cannot continue it.
double NumeroInicial(const QString& texto) {
    int i = 0;
    while (i < texto.size() && texto.at(i) == QLatin1Char(' ')) ++i;
    const int inicio = i;
    if (i < texto.size() && (texto.at(i) == QLatin1Char('-') || texto.at(i) == QLatin1Char('+'))) ++i;
    bool punto = false;
    for (; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        // A second point ends the number like any other non-digit; the ASCII check keeps digits of
        // other scripts out.
        if (c == QLatin1Char('.') && !punto)
            punto = true;
        else if (!c.isDigit() || c.unicode() > 127)
            break;
    }
    bool ok = false;
    const double v = texto.mid(inicio, i - inicio).toDouble(&ok);
    return ok ? v : 0;
}

// The value rounded to a whole number and zero-padded to `enteros` digits.
QString Enteros(double valor, int enteros) {
    // std::round sends halves away from zero: 2.5 gives 3 and -7.6 gives -8, which with 4 digits
    // becomes "-0008", the sign outside the padding.
    const double redondo = std::round(valor);
    if (enteros <= 0) return QString::number(redondo, 'g', 15);
    const QString digitos = QString::number(std::fabs(redondo), 'f', 0).rightJustified(enteros, QLatin1Char('0'));
    return redondo < 0 ? QLatin1Char('-') + digitos : digitos;
}

bool SoloDigitos(const QString& t) {
    if (t.isEmpty()) return false;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// A JSON text value with its escapes.
QString TextoJson(const QString& t) {
    // Qt escapes the string as the single element of a compact array; cutting the first and last
    // byte drops the brackets and leaves the quoted, escaped value.
    const QByteArray json = QJsonDocument(QJsonArray{t}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

// The digits as a bare JSON number, or as a text when they are not all digits.
QString EnteroJson(const QString& t) { return SoloDigitos(t) ? t : TextoJson(t); }

// Padded digits with `decimales` implied decimals as a JSON number
// ("000000000123450", 2 -> 1234.50); a text when they are not digits.
QString DecimalJson(const QString& t, int decimales) {
    const bool negativo = t.startsWith(QLatin1Char('-'));
    const QString digitos = negativo ? t.mid(1) : t;
    // Too few digits to leave an integer part, such as "5" with 2 decimals, falls back to a quoted
    // text.
    if (!SoloDigitos(digitos) || digitos.size() <= decimales) return TextoJson(t);
    QString entero = digitos.left(digitos.size() - decimales);
    while (entero.size() > 1 && entero.startsWith(QLatin1Char('0'))) entero.remove(0, 1);
    return (negativo ? QStringLiteral("-") : QString()) + entero + QLatin1Char('.') + digitos.right(decimales);
}

constexpr int kModulo = 4;         // pixels per module
constexpr int kMargen = 4;         // modules of quiet zone

}  // namespace

QString SeparadorDecimal() {
    return ui::regional().separadorDecimal == QLatin1Char(',') ? QStringLiteral(",") : QStringLiteral(".");
}

QString FormatearNumero(const QString& numero, int enteros, int decimales) {
    const int p = numero.indexOf(SeparadorDecimal());
    QString entero, decimal;
    if (p >= 0) {
        entero = Enteros(NumeroInicial(numero.left(p)), enteros);
        decimal = numero.mid(p + 1);
        // Short decimals are padded by their trimmed length and long ones cut, never rounded:
        // "1234,567" with 2 keeps "56".
        const int largo = static_cast<int>(decimal.trimmed().size());
        if (largo < decimales)
            decimal += QString(decimales - largo, QLatin1Char('0'));
        else
            decimal = decimal.left(decimales);
    } else {
        entero = Enteros(NumeroInicial(numero), enteros);
        decimal = QString(std::max(decimales, 0), QLatin1Char('0'));
    }
    return entero + decimal.trimmed();
}

int CodigoTipoComprobante(const QString& tc, const QString& letra, bool facturaCredito) {
    const QString tipo = tc.trimmed().toUpper();
    int clase = 0;   // 1 invoice, 2 debit note, 3 credit note
    if (tipo.startsWith(QLatin1String("FC")))
        clase = 1;
    else if (tipo.startsWith(QLatin1String("ND")))
        clase = 2;
    else if (tipo.startsWith(QLatin1String("NC")))
        clase = 3;
    if (clase == 0) return 0;
    const QString l = letra.trimmed().toUpper();
    // Example: "  NC" with letter "b" and no credit flag is class 3 and letter B, giving 8; with
    // the flag it gives 208, while M and E have no credit-invoice code and give 0.
    if (facturaCredito) {
        if (l == QLatin1String("A")) return 200 + clase;
        if (l == QLatin1String("B")) return 205 + clase;
        if (l == QLatin1String("C")) return 210 + clase;
        return 0;
    }
    if (l == QLatin1String("A")) return clase;
    if (l == QLatin1String("B")) return 5 + clase;
    if (l == QLatin1String("C")) return 10 + clase;
    if (l == QLatin1String("M")) return 50 + clase;
    if (l == QLatin1String("E")) return 18 + clase;
    return 0;
}

int CodigoTipoDocumento(const QString& documentoTipo) {
    static const struct {
        const char* nombre;
        int codigo;
    } kTipos[] = {{"CUIT", 80}, {"CUIL", 86}, {"CDI", 87}, {"PASAPORTE", 94}, {"DNI", 96}, {"CONSUMIDOR FINAL", 99}};
    const QString t = documentoTipo.trimmed();
    bool numero = false;
    // A numeric text is returned only when it is one of the table's codes: "96" gives 96, while
    // "5" falls through to 99.
    const int codigo = t.toInt(&numero);
    for (const auto& tipo : kTipos) {
        if (numero && codigo == tipo.codigo) return codigo;
        if (!numero && t.compare(QLatin1String(tipo.nombre), Qt::CaseInsensitive) == 0) return tipo.codigo;
    }
    return 99;
}

QString TextoQR(const DatosQR& d) {
    // A rate of exactly "1" stays a bare number; any other goes through DecimalJson with six
    // implied decimals.
    const QString cotizacion = d.cotizacion == QLatin1String("1") ? d.cotizacion : DecimalJson(d.cotizacion, 6);
    // Each arg call fills the lowest remaining placeholders in order; the second literal is filled
    // on its own before the two are joined, so its placeholders start again at %1.
    const QString json =
        QStringLiteral("{\"ver\":%1,\"fecha\":%2,\"cuit\":%3,\"ptoVta\":%4,\"tipoCmp\":%5,\"nroCmp\":%6,"
                       "\"importe\":%7,\"moneda\":%8,\"ctz\":%9,")
            .arg(d.version)
            .arg(TextoJson(d.fecha), EnteroJson(d.cuit))
            .arg(d.puntoVenta)
            .arg(d.tipoComprobante)
            .arg(d.numero)
            .arg(DecimalJson(d.importe, 2), TextoJson(d.moneda), cotizacion) +
        QStringLiteral("\"tipoDocRec\":%1,\"nroDocRec\":%2,\"tipoCodAut\":%3,\"codAut\":%4}")
            .arg(d.tipoDocumento)
            .arg(EnteroJson(d.documento), TextoJson(d.tipoAutorizacion), EnteroJson(d.autorizacion));
    return QStringLiteral("https://www.afip.gob.ar/fe/qr/?p=") + QString::fromLatin1(json.toUtf8().toBase64());
}

QByteArray ImagenQR(const QString& texto) {
    const QByteArray datos = texto.toUtf8();
    // Version 0 lets the library choose the smallest symbol that holds the data at medium error
    // correction; the unique_ptr frees the code through QRcode_free on every return.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> qr(
        QRcode_encodeData(static_cast<int>(datos.size()), reinterpret_cast<const unsigned char*>(datos.constData()), 0,
                          QR_ECLEVEL_M),
        &QRcode_free);
    if (!qr) return {};
    // Side in pixels: the modules plus a margin on each side, times pixels per module; a 25-module
    // code gives (25 + 8) * 4 = 132.
    const int lado = (qr->width + 2 * kMargen) * kModulo;
    QImage imagen(lado, lado, QImage::Format_Grayscale8);
    imagen.fill(255);
    for (int y = 0; y < qr->width; ++y)
        for (int x = 0; x < qr->width; ++x) {
            // Bit 0 of each module byte marks a dark module; each one is painted as a kModulo by
            // kModulo black square, offset by the margin.
            if (!(qr->data[y * qr->width + x] & 1)) continue;
            for (int dy = 0; dy < kModulo; ++dy) {
                uchar* linea = imagen.scanLine((y + kMargen) * kModulo + dy);
                std::fill_n(linea + (x + kMargen) * kModulo, kModulo, uchar(0));
            }
        }
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !imagen.save(&buffer, "PNG")) return {};
    return png;
}

QDate FechaInicioQR() {
    QString texto = startup::Cfg(QStringLiteral("FechaInicioeFacQR")).trimmed();
    if (texto.isEmpty()) texto = QStringLiteral("01/03/2021");
    return QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
}

}  // namespace printdata
