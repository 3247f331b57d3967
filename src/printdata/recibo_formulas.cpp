/*
 * Turns a build's totals into the report's formula strings: amounts formatted to two decimals, the
 * paid amount in words, the cleaned concept, and a final balance shown as TOTAL for CB types or as
 * Anticipo otherwise. FormulasRecibo produces positions 1 to 12 in order, and PonerFormulas places
 * them after the caller's position 0.
 */
#include "printdata/recibo_formulas.h"

#include "platform/kit/texto.h"
#include "printing/importe_letras.h"
#include "startup/formato.h"

namespace printdata {

namespace {

// Apostrophes are doubled so the value cannot close the quoted formula; D'Angelo becomes
// D''Angelo.
QString Escapar(QString valor) { return valor.replace(QLatin1Char('\''), QLatin1String("''")); }

QString Formula(const QString& nombre, const QString& valor) {
    return nombre + QStringLiteral(" = '") + Escapar(valor) + QLatin1Char('\'');
}

QString TipoPropio(const QString& texto) {
    QString r;
    r.reserve(texto.size());
    bool inicio = true;
    for (const QChar c : texto) {
        if (c.isLetter()) r += inicio ? c.toUpper() : c.toLower();
        else r += c;
        // A letter is upper-cased only at the start or right after a space, so "CIEN PESOS"
        // becomes "Cien Pesos" and "o'brien" becomes "O'brien".
        inicio = c.isSpace();
    }
    return r;
}

}  // namespace

QString MonedaFormula(Importe importe) { return startup::FmtMoneda(importe.Texto(), 2, true); }

QString ImporteEnLetrasRecibo(Importe importe) {
    // The words say the amount its figures print (MonedaFormula's cents); an
    // amount too large to spell leaves them empty.
    return TipoPropio(printing::ImporteALetras(importe.Redondeada(2).Texto(), 0, QStringLiteral(" Pesos ")));
}

QStringList FormulasRecibo(const QString& tc, const TotalesRecibo& t, const QString& concepto) {
    QStringList f = {
        Formula(QStringLiteral("Prm_ImporteCpte"), MonedaFormula(t.importeCpte)),
        Formula(QStringLiteral("Prm_ImporteAplicado"), MonedaFormula(t.importeAplicado)),
        Formula(QStringLiteral("Prm_ImporteSaldo"), MonedaFormula(t.importeSaldo)),
        Formula(QStringLiteral("Prm_ImporteEnLetras"), ImporteEnLetrasRecibo(t.importeMP)),
        Formula(QStringLiteral("Prm_ImporteMP"), MonedaFormula(t.importeMP)),
        Formula(QStringLiteral("Prm_RetGanancias"), MonedaFormula(t.retGanancias)),
        Formula(QStringLiteral("Prm_RetIVA"), MonedaFormula(t.retOtras + t.retIVA)),
        Formula(QStringLiteral("Prm_RetIBrtos"), MonedaFormula(t.retIBrtos)),
        Formula(QStringLiteral("Prm_RetSUSS"), MonedaFormula(t.retSUSS)),
        Formula(QStringLiteral("Prm_DescuentosOtorgados"), MonedaFormula(t.descuentos)),
        Formula(QStringLiteral("Prm_Concepto"), kit::Texto().TextoLimpio(concepto)),
    };
    // The balance is the means of payment plus discounts and retentions, less the applied amount.
    // Example: 1000 paid, 50 discount, 20 Ganancias and 900 applied give 170.
    const Importe saldo = t.importeMP + t.descuentos + t.retGanancias + t.retIBrtos + t.retIVA + t.retOtras +
                          t.retSUSS - t.importeAplicado;
    // Types starting with CB print the balance as TOTAL whatever its sign. Others print it as
    // Anticipo only when it is positive, and otherwise as a literal 0.
    if (tc.trimmed().left(2).compare(QLatin1String("CB"), Qt::CaseInsensitive) == 0)
        f << QStringLiteral("TOTAL =  '") + Escapar(MonedaFormula(saldo)) + QLatin1Char('\'');
    else if (saldo.Positivo())
        f << QStringLiteral("Anticipo =  '") + Escapar(MonedaFormula(saldo)) + QLatin1Char('\'');
    else
        f << QStringLiteral("Anticipo =  '0'");
    return f;
}

void PonerFormulas(QStringList& formulas, const QStringList& doce) {
    // Position 0 survives, and anything past position 12 in the old list is dropped.
    const QString cero = formulas.isEmpty() ? QString() : formulas.front();
    formulas = QStringList{cero} + doce;
}

}  // namespace printdata
