/*
 * Turns a list of report filter rows into one selection formula. Each row is first checked: dates
 * must parse, and the lower bound may not exceed the upper. It is then rendered as range or LIKE
 * conditions, and each non-empty piece is joined to the text built so far with that row's own
 * connector. Number bounds are read by LeerNumero, which throws FalloConversion on a bad or
 * out-of-range value. ArmarFormulaFiltros catches it and returns false, whereas a failed check
 * returns true with only mensajeError set.
 */
#include "startup/formula_filtros.h"

#include "platform/kit/moneda.h"
#include "platform/kit/texto.h"
#include "platform/ui/regional.h"
#include "startup/formato.h"
#include "startup/numeros.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>
#include <optional>

namespace startup {

namespace {

constexpr qint32 kErrTipos = 13;          // type mismatch
constexpr qint32 kErrDesbordamiento = kit::Desbordamiento::kNumero;

// Carries a platform error number from LeerNumero, through the lambdas below, up to the single
// catch in ArmarFormulaFiltros.
struct FalloConversion {
    qint32 numero;
};

// A bound of a number type read as the platform converts a text to that type.
double LeerNumero(const QString& texto, qint16 tipo) {
    QString t = texto.trimmed();
    // Accepts an optional sign, digits with an optional "." or "," fraction or a fraction alone
    // such as ",5", and an optional exponent; anything else, grouping or a blank text included, is
    // a type mismatch.
    static const QRegularExpression forma(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)([eE][+-]?\\d+)?$"));
    // "." or the workstation's decimal sign; no grouping, since the same text
    // goes into the formula bare.
    if (!forma.match(t).hasMatch()) throw FalloConversion{kErrTipos};
    const QChar decimal = ui::regional().separadorDecimal;
    if (t.contains(QLatin1Char(',')) && decimal != QLatin1Char(',')) throw FalloConversion{kErrTipos};
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    // An exponent beyond the double range, such as "1e400", ends here as an overflow.
    if (!ok || !std::isfinite(v)) throw FalloConversion{kErrDesbordamiento};
    double limite = std::numeric_limits<double>::max();
    double entero = v;
    switch (tipo) {
    // Integer types are checked after banker's rounding: "2.5" reads as 2, while "32767.5" rounds
    // to 32768 and overflows.
    case kFiltroEntero: entero = RedondeoBancario(v); limite = 32767; break;
    case kFiltroLargo: entero = RedondeoBancario(v); limite = 2147483647; break;
    case kFiltroSimple: limite = double(std::numeric_limits<float>::max()); break;
    default: break;
    }
    // Integer types allow one more below zero, so -32768 and -2147483648 pass; the other types get
    // a symmetric range.
    const double minimo = (tipo == kFiltroEntero || tipo == kFiltroLargo) ? -limite - 1 : -limite;
    if (entero > limite || entero < minimo) throw FalloConversion{kErrDesbordamiento};
    // Single returns the value rounded to float precision.
    if (tipo == kFiltroSimple) return double(float(v));
    if (tipo == kFiltroMoneda) {
        try {
            return kit::Moneda::De(v).Valor();
        } catch (const kit::Desbordamiento&) {
            throw FalloConversion{kErrDesbordamiento};
        }
    }
    // Integer types return the rounded value; double and the remaining types return the value as
    // read.
    return entero;
}

// Double counts as numeric for the bound checks and for writing bounds bare, though its formula
// piece is built in the date branch.
bool EsNumerico(qint16 tipo) {
    return tipo == kFiltroLargo || tipo == kFiltroEntero || tipo == kFiltroDoble || tipo == kFiltroSimple ||
           tipo == kFiltroMoneda;
}

// The formula language writes an apostrophe inside a text as two.
QString Literal(const QString& v) {
    QString r = v;
    r.replace(QLatin1Char('\''), QStringLiteral("''"));
    return r;
}

// Strips NUL characters and outer spaces from a date bound before it is read.
QString SinNulos(const QString& v) { return kit::Texto().QuitarCaracter(v, QChar(0)).trimmed(); }

}  // namespace

bool ArmarFormulaFiltros(const QList<FiltroReporte>& filas, QString& formula, QString& mensajeError,
                         ErrorRutina* error) {
    try {
        QString armada;
        int contadas = 0;
        for (const FiltroReporte& fila : filas) {
            QString oper = fila.Operador.trimmed();
            // The operator is checked even for a row that ends up adding nothing, and it keeps the
            // case typed, so "or" is written as "or".
            if (oper.isEmpty()) oper = QStringLiteral("AND");
            if (oper.compare(QLatin1String("AND"), Qt::CaseInsensitive) != 0 &&
                oper.compare(QLatin1String("OR"), Qt::CaseInsensitive) != 0) {
                mensajeError = QStringLiteral("Operador logico incorrecto");
                return true;
            }
            const QString conector = QLatin1Char(' ') + oper + QLatin1Char(' ');
            const QString desde = fila.Desde.trimmed();
            const QString hasta = fila.Hasta.trimmed();

            // Checks.
            QDateTime fechaDesde, fechaHasta;
            if (fila.Tipo == kFiltroFecha) {
                const QString d = SinNulos(fila.Desde);
                const QString h = SinNulos(fila.Hasta);
                if (!d.isEmpty()) fechaDesde = LeerFecha(d);
                if (!h.isEmpty()) fechaHasta = LeerFecha(h);
                // An unreadable Hasta gives the same message as an unreadable Desde.
                if ((!d.isEmpty() && !fechaDesde.isValid()) || (!h.isEmpty() && !fechaHasta.isValid())) {
                    mensajeError = QStringLiteral("Fecha Desde Incorrecta , Campo : ") + fila.Campo;
                    return true;
                }
                if (fechaDesde.isValid() && fechaHasta.isValid() && fechaHasta < fechaDesde) {
                    mensajeError = QStringLiteral("Fecha Desde Mayor que Hasta , Campo : ") + fila.Campo;
                    return true;
                }
            } else if (EsNumerico(fila.Tipo)) {
                // Both bounds are converted by type, so "10" above "9" passes here; a conversion
                // failure aborts the whole build through the catch below.
                if (!desde.isEmpty() && !hasta.isEmpty() &&
                    LeerNumero(fila.Desde, fila.Tipo) > LeerNumero(fila.Hasta, fila.Tipo)) {
                    mensajeError = QStringLiteral("Desde Mayor que Hasta, Campo : ") + fila.Campo;
                    return true;
                }
            } else if (!desde.isEmpty() && !hasta.isEmpty() &&
                       desde.compare(hasta, Qt::CaseInsensitive) > 0) {
                mensajeError = QStringLiteral("Desde Mayor que Hasta, Campo : ") + fila.Campo;
                return true;
            }

            // The row's share of the formula.
            QString pieza;
            // Dates and doubles only get ranges; a "*" in their bounds is not treated as a
            // pattern.
            if (fila.Tipo == kFiltroFecha || fila.Tipo == kFiltroDoble) {
                const QString f = fila.Tipo == kFiltroDoble
                                      ? QStringLiteral("tonumber(") + fila.Campo + QLatin1Char(')')
                                      : fila.Campo;
                auto valor = [&](const QString& almacenado, const QDateTime& fecha) {
                    // Only the date part goes into the formula; any time read from the bound is
                    // dropped.
                    if (fila.Tipo == kFiltroFecha) return kit::Texto().FechaParaFormula(fecha.date());
                    LeerNumero(almacenado, fila.Tipo);   // written bare: it must be a number
                    return almacenado;
                };
                QString inferior, superior;
                if (!desde.isEmpty()) inferior = f + QStringLiteral(" >= ") + valor(fila.Desde, fechaDesde) + QLatin1Char(' ');
                if (!hasta.isEmpty()) {
                    superior = f + QStringLiteral(" <= ") + valor(fila.Hasta, fechaHasta) + QLatin1Char(' ');
                    // With both bounds, Campo "x" of type double with "1" and "5" gives
                    // "tonumber(x) >= 1  AND tonumber(x) <= 5 ".
                    if (!inferior.trimmed().isEmpty()) superior = QStringLiteral(" AND ") + superior;
                }
                pieza = inferior + superior;
            } else {
                const bool numerico = EsNumerico(fila.Tipo);
                // Text fields are compared trimmed on both sides unless SinRecorte is set; number
                // fields are used as given.
                const QString f = numerico || fila.SinRecorte
                                      ? fila.Campo
                                      : QStringLiteral("TrimLeft(TrimRight(") + fila.Campo + QStringLiteral("))");
                const QString q = numerico ? QString() : QStringLiteral("'");
                auto valor = [&](const QString& almacenado) {
                    if (numerico) {
                        LeerNumero(almacenado, fila.Tipo);
                        return almacenado;
                    }
                    // An apostrophe is doubled, so "it's" is written as 'it''s'.
                    return Literal(almacenado);
                };
                const bool patronDesde = fila.Desde.contains(QLatin1Char('*'));
                const bool patronHasta = fila.Hasta.contains(QLatin1Char('*'));
                QString inferior, superior;
                // A pattern Desde opens a parenthesis that is closed after the piece; two patterns
                // are joined by OR, so "A*" and "B*" give " (f LIKE 'A*'  OR f LIKE 'B*' )". A
                // plain Desde with a pattern Hasta is joined by AND with no parentheses.
                if (patronDesde)
                    inferior = QStringLiteral(" (") + f + QStringLiteral(" LIKE '") + Literal(fila.Desde) + QStringLiteral("' ");
                else if (!desde.isEmpty())
                    inferior = f + QStringLiteral(" >= ") + q + valor(fila.Desde) + q + QLatin1Char(' ');
                const bool hayInferior = !inferior.trimmed().isEmpty();
                if (patronHasta) {
                    superior = f + QStringLiteral(" LIKE '") + Literal(fila.Hasta) + QStringLiteral("' ");
                    if (hayInferior) superior = (patronDesde ? QStringLiteral(" OR ") : QStringLiteral(" AND ")) + superior;
                } else if (!hasta.isEmpty()) {
                    superior = f + QStringLiteral(" <= ") + q + valor(fila.Hasta) + q + QLatin1Char(' ');
                    if (hayInferior) superior = QStringLiteral(" AND ") + superior;
                }
                pieza = inferior + superior;
                if (patronDesde) pieza += QLatin1Char(')');
            }

            // A row with neither bound adds nothing, and its connector is dropped with it.
            if (!pieza.trimmed().isEmpty()) {
                // The first piece goes in bare and later ones follow their own row's connector; no
                // parentheses group the pieces, so rows A, B (OR) and C (AND) give "A OR B AND C".
                armada = contadas == 0 ? pieza : armada + conector + pieza;
                ++contadas;
            }
        }
        // formula is written only here, after every row has passed.
        formula = armada;
        return true;
    } catch (const FalloConversion& f) {
        // Without an ErrorRutina the caller gets only false.
        if (error) {
            error->Number = f.numero;
            error->Description = f.numero == kErrTipos ? QStringLiteral("No coinciden los tipos")
                                                       : kit::Desbordamiento::Descripcion();
            error->Source = QStringLiteral("ArmarFormulaFiltros");
        }
        return false;
    }
}

}  // namespace startup
