/*
 * Spells a whole number of up to twelve digits in Spanish words from five fixed word tables, built
 * once and shared, and wraps those words into an amount text with a currency word and the cents as
 * a fraction of 100. NumeroEnLetras pads the whole part to twelve digits and cuts it into four
 * groups of three. It spells each group with GrupoEnLetras, working from the units leftwards, and
 * puts "mil", "millones" or "un millón" between the groups. ImporteALetras splits the text at the
 * regional decimal separator, spells the whole part through NumeroEnLetras and adds the cents.
 */
#include "printing/importe_letras.h"

#include "platform/kit/texto.h"
#include "platform/ui/numero_regional.h"
#include "platform/ui/regional.h"

#include <cmath>

namespace printing {

namespace {

QStringList Tabla(std::initializer_list<const char*> palabras) {
    QStringList t;
    for (const char* p : palabras) t.append(QString::fromUtf8(p));
    return t;
}

QString SinBlancosFinales(QString t) {
    while (t.endsWith(QLatin1Char(' '))) t.chop(1);
    return t;
}

// One group of three digits in words, with the blanks the groups are joined by.
QString GrupoEnLetras(const TablasNumeros& t, const QString& grupo) {
    // Traced: "215" has v = 15 and gives "doscientos quince "; "120" has d3 = 0 and gives "ciento
    // veinte "; "021" joins "veinti" and "un" into " veintiun "; "000" gives two blanks, which the
    // caller collapses later.
    const int d1 = grupo[0].digitValue();
    const int d2 = grupo[1].digitValue();
    const int d3 = grupo[2].digitValue();
    const int v = d2 * 10 + d3;
    QString unidad, decena;
    if (d3 == 0) {
        decena = t.decenas[d2];
    } else if (v >= 11 && v <= 15) {
        decena = t.onceQuince[v];
    } else {
        unidad = t.unidades[d3];
        decena = t.decenasUnidad[d2];
    }
    // Only the exact group "100" reads "cien"; "101" takes "ciento" from index 1.
    const QString centena = grupo == QLatin1String("100") ? t.centenas[10] : t.centenas[d1];
    return centena + QLatin1Char(' ') + decena + unidad + QLatin1Char(' ');
}

}  // namespace

const TablasNumeros& CargarTablasNumeros() {
    // A function-local static, so the tables are built on the first call only; the order of the
    // five lists follows the field order of TablasNumeros.
    static const TablasNumeros tablas{
        Tabla({"", "un", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve"}),
        Tabla({"", "diez", "veinte", "treinta", "cuarenta", "cincuenta", "sesenta", "setenta", "ochenta", "noventa"}),
        Tabla({"", "ciento", "doscientos", "trescientos", "cuatrocientos", "quinientos", "seiscientos", "setecientos",
               "ochocientos", "novecientos", "cien"}),
        Tabla({"", "dieci", "veinti", "treinta y ", "cuarenta y ", "cincuenta y ", "sesenta y ", "setenta y ",
               "ochenta y ", "noventa y "}),
        Tabla({"", "", "", "", "", "", "", "", "", "", "", "once", "doce", "trece", "catorce", "quince"}),
    };
    return tablas;
}

QString NumeroEnLetras(const QString& TextoNumero, bool* ok) {
    if (ok) *ok = true;
    const kit::Texto herramientas;
    const double numero = herramientas.TextoAMoneda(TextoNumero);
    const bool negativo = numero < 0;
    // The decimals are dropped here, and the sign is kept apart in `negativo`.
    const double x = std::trunc(std::fabs(numero));
    // Spelling only the last twelve digits would print a wrong amount; a whole
    // part too long for a double reads as infinity, never as "cero".
    const std::optional<double> leido = herramientas.Numero(TextoNumero);
    if (x > kMayorImporteEnLetras || (leido && !std::isfinite(*leido))) {
        if (ok) *ok = false;
        return QString();
    }
    // A negative value above -1 also ends here, so it returns "cero" without "menos".
    if (x < 1) return QStringLiteral("cero");
    const TablasNumeros& t = CargarTablasNumeros();
    const QString cifras = QStringLiteral("%1").arg(static_cast<qint64>(x), 12, 10, QLatin1Char('0'));
    // Group i (1 units .. 4 thousands of millions), counted from the right.
    auto grupo = [&](int i) { return cifras.mid(12 - 3 * i, 3); };
    // `n` becomes the leftmost group that is not "000". For 5000 the digits are "000000005000",
    // groups 4 and 3 are "000", and so n = 2.
    int n = 4;
    while (n > 1 && grupo(n) == QLatin1String("000")) --n;

    QString texto;
    // For 1,000,000 to 1,999,999 the millions group is "001". It is skipped, and "un millón " is
    // put in at group 2 instead. Traced with 1500000: "  ", then " mil ", then "quinientos  ",
    // then "un millón ", which collapses to "un millón quinientos mil".
    const bool unMillon = x >= 1000000 && x <= 1999999;
    for (int i = 1; i <= n; ++i) {
        if (i == 3 && unMillon) continue;
        texto.prepend(GrupoEnLetras(t, grupo(i)));
        // The " mil " before group i stands between group i+1 and group i. It covers both
        // thousands and thousands of millions: 2000000000 reads "dos mil millones".
        if ((i == 1 || i == 3) && i < 4 && grupo(i + 1) != QLatin1String("000"))
            texto.prepend(QStringLiteral(" mil "));
        if (i == 2 && x > 999999)
            texto.prepend(x > 1999999 ? QStringLiteral(" millones ") : QStringLiteral("un millón "));
    }
    texto = texto.trimmed();
    while (texto.contains(QStringLiteral("  "))) texto.replace(QStringLiteral("  "), QStringLiteral(" "));
    if (negativo) texto.prepend(QStringLiteral("menos "));
    return texto.trimmed();
}

QString ImporteALetras(const QString& TextoImporte, int Ancho, const std::optional<QString>& TextoMoneda,
                       const std::optional<QString>& Centavos, bool* ok) {
    Q_UNUSED(Centavos);
    if (ok) *ok = true;
    if (Ancho < 0) {
        if (ok) *ok = false;
        return QString();
    }
    const QString moneda =
        TextoMoneda ? QLatin1Char(' ') + TextoMoneda->trimmed() + QLatin1Char(' ') : QStringLiteral(" ");
    // Any regional separator other than a comma is taken as a point.
    const QChar separador =
        ui::regional().separadorDecimal == QLatin1Char(',') ? QLatin1Char(',') : QLatin1Char('.');
    QString importe = TextoImporte;
    importe.remove(QLatin1Char(' '));

    bool valido = true;
    QString palabras;
    const qsizetype pos = importe.indexOf(separador);
    const bool sinDecimales = pos < 0;
    if (!sinDecimales) {
        // The decimals are padded with zeros and cut to two: "12,5" gives "50" and "12,567" gives
        // "56". No rounding takes place here.
        const QString centavos = (importe.mid(pos + 1) + QStringLiteral("000")).left(2);
        palabras = NumeroEnLetras(importe.left(pos), &valido) + moneda;
        bool esNumero = false;
        if (centavos.toInt(&esNumero) >= 1 && esNumero) {
            palabras += QStringLiteral("con ") + centavos + QStringLiteral("/100");
            // Above -1 the whole part reads "cero", and a debt is no credit.
            if (importe.startsWith(QLatin1Char('-')) && !palabras.startsWith(QLatin1String("menos ")))
                palabras.prepend(QStringLiteral("menos "));
        }
    } else {
        palabras = NumeroEnLetras(importe, &valido) + moneda;
    }
    if (!valido) {
        if (ok) *ok = false;
        return QString();
    }
    // The trailing blanks left by the currency part are removed before fitting, so the width
    // counts only words.
    QString resultado = SinBlancosFinales(palabras);
    // With truncation on, the words are padded or cut to exactly `Ancho` characters.
    if (Ancho > 0) resultado = resultado.leftJustified(Ancho, QLatin1Char(' '), true);
    if (sinDecimales) resultado += QStringLiteral(" con 00/100");
    return resultado;
}

QString ImporteEnCentavos(double importe) { return ui::NumeroRegional(importe, 2, {.sinCerosFinales = true}); }

QString MensajeImporteSinLetras(const QString& comprobante, const QString& importe) {
    return comprobante + QStringLiteral(": el importe ") + importe +
           QStringLiteral(" tiene más de doce cifras enteras y no se puede escribir en letras. El comprobante se "
                          "imprime sin el importe en letras.");
}

}  // namespace printing
