/*
 * Drives ArmarFormulaFiltros with one-field filter rows and checks what comes back: the selection
 * formula it writes, the message for a rejected row, or the conversion error it reports. Every row
 * filters the field {T.C}. Text rows compare that field wrapped in TrimLeft(TrimRight(...)) unless
 * the row asks for no trimming. The formula argument starts as a sentinel, so each case shows
 * whether it was overwritten.
 */
#include "entorno_prueba.h"
#include "platform/kit/texto.h"
#include "startup/formula_filtros.h"

using namespace startup;

namespace {

class Formula : public pruebas::EntornoInicio {};

const QString kF = QStringLiteral("{T.C}");
const QString kFR = QStringLiteral("TrimLeft(TrimRight({T.C}))");

// Builds a row with the field fixed to {T.C}; by default it is a trimmed text row with no
// connector. In the connector case the joining word written is the later row's, kept in its own
// case.
FiltroReporte Fila(const QString& desde, const QString& hasta, qint16 tipo = kFiltroTexto,
                   const QString& oper = QString(), bool sinRecorte = false) {
    return FiltroReporte{desde, hasta, kF, tipo, sinRecorte, oper};
}

struct CasoFormula {
    const char* nombre;
    QList<FiltroReporte> filas;
    QString formula;   // expected when `mensaje` is null
    QString mensaje;
};

TEST_F(Formula, FormasYMensajes) {
    // Dates reach the formula in kit::Texto's formula form, so the expected text is built with it.
    // A Hasta with a leading space and a Desde ending in a NUL character still parse.
    const QString fechaA = kit::Texto().FechaParaFormula(QDate(2024, 1, 1));
    const QString fechaB = kit::Texto().FechaParaFormula(QDate(2024, 1, 31));
    // A lone pattern in Desde is wrapped in parentheses while one in Hasta is not. Mixed rows join
    // with AND and two patterns join with OR. A quote in a value is doubled, so O'Brien becomes
    // 'O''Brien'. Text compares as text, so 'b' over 'A' counts as inverted. Numeric types compare
    // as numbers, so 9 to 10 is accepted. Double fields are wrapped in tonumber(). An unknown
    // connector is rejected even on an otherwise empty row.
    const CasoFormula casos[] = {
        {"vacia", {}, QString(), QString()},
        {"en blanco", {Fila(QStringLiteral(" "), QString())}, QString(), QString()},
        {"rango de texto igual", {Fila(QStringLiteral("A"), QStringLiteral("A"))},
         kFR + " >= 'A' " + " AND " + kFR + " <= 'A' ", QString()},
        {"sin recorte", {Fila(QStringLiteral("A"), QString(), kFiltroTexto, QString(), true)},
         kF + " >= 'A' ", QString()},
        {"dos patrones", {Fila(QStringLiteral("A*"), QStringLiteral("C*"))},
         " (" + kFR + " LIKE 'A*' " + " OR " + kFR + " LIKE 'C*' " + ")", QString()},
        {"patron desde", {Fila(QStringLiteral("A*"), QString())}, " (" + kFR + " LIKE 'A*' " + ")", QString()},
        {"patron hasta", {Fila(QString(), QStringLiteral("C*"))}, kFR + " LIKE 'C*' ", QString()},
        {"valor y patron", {Fila(QStringLiteral("A"), QStringLiteral("C*"))},
         kFR + " >= 'A' " + " AND " + kFR + " LIKE 'C*' ", QString()},
        {"patron y valor", {Fila(QStringLiteral("A*"), QStringLiteral("C"))},
         " (" + kFR + " LIKE 'A*' " + " AND " + kFR + " <= 'C' " + ")", QString()},
        {"apostrofos", {Fila(QStringLiteral("O'Brien"), QStringLiteral("O'Z*"))},
         kFR + " >= 'O''Brien' " + " AND " + kFR + " LIKE 'O''Z*' ", QString()},
        {"conectores", {Fila(QStringLiteral("A"), QString(), kFiltroTexto, QStringLiteral("OR")),
                        Fila(QString(), QStringLiteral("B"), kFiltroTexto, QStringLiteral("or"))},
         kFR + " >= 'A' " + " or " + kFR + " <= 'B' ", QString()},
        {"operador malo en fila vacia", {Fila(QStringLiteral("A"), QString()), Fila(QString(), QString(), kFiltroTexto, QStringLiteral("XOR"))},
         QString(), QStringLiteral("Operador logico incorrecto")},
        {"texto invertido", {Fila(QStringLiteral("b"), QStringLiteral("A"))}, QString(),
         QStringLiteral("Desde Mayor que Hasta, Campo : {T.C}")},
        {"fechas", {Fila(QStringLiteral("01/01/2024"), QStringLiteral(" 31/01/2024"), kFiltroFecha)},
         kF + " >= " + fechaA + " " + " AND " + kF + " <= " + fechaB + " ", QString()},
        {"fechas iguales", {Fila(QStringLiteral("01/01/2024"), QStringLiteral("01/01/2024"), kFiltroFecha)},
         kF + " >= " + fechaA + " " + " AND " + kF + " <= " + fechaA + " ", QString()},
        {"fecha con nulo", {Fila(QStringLiteral("01/01/2024") + QChar(0), QString(), kFiltroFecha)},
         kF + " >= " + fechaA + " ", QString()},
        {"fechas invertidas", {Fila(QStringLiteral("02/01/2024"), QStringLiteral("01/01/2024"), kFiltroFecha)},
         QString(), QStringLiteral("Fecha Desde Mayor que Hasta , Campo : {T.C}")},
        {"fecha hasta mala", {Fila(QString(), QStringLiteral("32/01/2024"), kFiltroFecha)}, QString(),
         QStringLiteral("Fecha Desde Incorrecta , Campo : {T.C}")},
        {"fecha desde mala", {Fila(QStringLiteral("ayer"), QString(), kFiltroFecha)}, QString(),
         QStringLiteral("Fecha Desde Incorrecta , Campo : {T.C}")},
        {"doble solo desde", {Fila(QStringLiteral("10"), QString(), kFiltroDoble)},
         "tonumber({T.C}) >= 10 ", QString()},
        {"entero solo hasta", {Fila(QString(), QStringLiteral("7"), kFiltroLargo)}, kF + " <= 7 ", QString()},
        {"moneda", {Fila(QStringLiteral("40000"), QStringLiteral("50000"), kFiltroMoneda)},
         kF + " >= 40000 " + " AND " + kF + " <= 50000 ", QString()},
        {"moneda invertida", {Fila(QStringLiteral("50000"), QStringLiteral("40000"), kFiltroMoneda)}, QString(),
         QStringLiteral("Desde Mayor que Hasta, Campo : {T.C}")},
        {"numeros comparados como numeros", {Fila(QStringLiteral("9"), QStringLiteral("10"), kFiltroEntero)},
         kF + " >= 9 " + " AND " + kF + " <= 10 ", QString()},
    };
    for (const CasoFormula& c : casos) {
        QString formula = QStringLiteral("previa");
        QString mensaje;
        // A rejected row is not a failure: the call still returns true, and the rejection arrives
        // through mensaje.
        ASSERT_TRUE(ArmarFormulaFiltros(c.filas, formula, mensaje)) << c.nombre;
        EXPECT_EQ(mensaje, c.mensaje) << c.nombre;
        // When there is no message the sentinel is always replaced, even by an empty formula for
        // empty or blank rows. When there is a message, formula is left untouched.
        EXPECT_EQ(formula, c.mensaje.isEmpty() ? c.formula : QStringLiteral("previa")) << c.nombre;
    }
}

TEST_F(Formula, UnNumeroQueNoEsNumeroEsUnErrorDeConversion) {
    // Text that does not convert to the row's number type, or 40000 in an entero row, makes the
    // call return false. It then sets a nonzero error number, gives no message and leaves formula
    // untouched.
    const QList<QList<FiltroReporte>> casos = {
        {Fila(QStringLiteral("10 or 1=1"), QString(), kFiltroLargo)},
        {Fila(QStringLiteral("1"), QStringLiteral("x"), kFiltroDoble)},
        {Fila(QStringLiteral("40000"), QString(), kFiltroEntero)},
    };
    for (const auto& filas : casos) {
        QString formula = QStringLiteral("previa");
        QString mensaje;
        // The conversion failure is reported through this ErrorRutina, not through mensaje.
        ErrorRutina e;
        EXPECT_FALSE(ArmarFormulaFiltros(filas, formula, mensaje, &e));
        EXPECT_NE(e.Number, 0);
        EXPECT_EQ(formula, QStringLiteral("previa"));
        EXPECT_TRUE(mensaje.isEmpty());
    }
}

}  // namespace
