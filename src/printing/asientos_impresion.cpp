/*
 * Prints a voucher's journal entries. ImprimirAsientosComprobante reads the voucher's distinct
 * entries from the base entries table and builds each entry's selection formula with
 * FormulaAsiento. Each distinct formula goes to ImprimirAsiento, which sets up the shared
 * report-printing object and runs the report. Values enter the SQL and the formulas as
 * single-quoted literals made by the database object's SQLValue; only whole numbers go in bare. A
 * recordset or report-engine error comes back as an ErrorRutina and ends the run; a voucher
 * without entries only shows a message.
 */
#include "printing/asientos_impresion.h"

#include "db/db_dll.h"
#include "platform/ado/recordset.h"
#include "platform/ado/tipos.h"
#include "platform/kit/dll_print.h"
#include "platform/kit/texto.h"
#include "platform/ui/dialogos.h"
#include "startup/configuracion.h"
#include "startup/estado_inicio.h"
#include "startup/inicio.h"
#include "startup/numeros.h"

#include <QRegularExpression>
#include <QSet>

namespace printing {

namespace {

const QString kComilla = QStringLiteral("'");

QString Literal(const QVariant& valor) { return db::gDB().SQLValue(valor, kComilla); }

// A value the formula compares as a number goes in bare only when it is a
// whole number; anything else becomes a literal, so it cannot add a condition.
QString Numero(const QString& valor) {
    // Compiled once and shared by every call. "-7" passes bare; "07a" or "1.5" fails the test and
    // is quoted.
    static const QRegularExpression entero(QStringLiteral("^-?[0-9]+$"));
    return entero.match(valor).hasMatch() ? valor : Literal(valor);
}

bool PeriodoCero(const QVariant& periodo) {
    // A blank period counts as zero, as does any text whose NumeroInicial reads as 0, such as "0".
    const QString texto = kit::Texto().ValorCampo(periodo).trimmed();
    return texto.isEmpty() || startup::NumeroInicial(texto) == 0.0;
}

}  // namespace

QString MensajeSinAsientos(const QString& TC, const QString& IdComprobante) {
    return QStringLiteral("No se encontraron asientos contables del comprobante ") + TC.trimmed() +
           QLatin1Char(' ') + IdComprobante.trimmed();
}

QString FormulaAsiento(const QString& TC, const QString& Sucursal, const QString& Numero_, const QString& Letra,
                       const QString& MesOperativo, const QString& NumeroAsiento, const QVariant& Periodo) {
    const QString comprobante = QStringLiteral("Trim({MV_ASIENTOS.TC}) = ") + Literal(TC.trimmed()) +
                                QStringLiteral(" AND {MV_ASIENTOS.SUCURSAL} = ") + Literal(Sucursal.trimmed()) +
                                QStringLiteral(" AND {MV_ASIENTOS.NUMERO} = ") + Literal(Numero_.trimmed()) +
                                QStringLiteral(" AND {MV_ASIENTOS.LETRA} = ") + Literal(Letra.trimmed());
    // With period zero the formula names only the voucher, so one report takes in every entry of
    // that voucher.
    if (PeriodoCero(Periodo)) return comprobante;
    return QStringLiteral("{MV_ASIENTOS.PERIODO} = ") + Literal(kit::Texto().ValorCampo(Periodo)) +
           QStringLiteral(" AND ") + comprobante + QStringLiteral(" AND {MV_ASIENTOS.MES_OPERATIVO} = ") +
           Numero(MesOperativo) + QStringLiteral(" AND {MV_ASIENTOS.NUMERO ASIENTO} = ") +
           Numero(NumeroAsiento.trimmed());
}

std::optional<startup::ErrorRutina> ImprimirAsiento(const QString& TC, const QString& Sucursal, const QString& Numero_,
                                                    const QString& Letra, const QString& MesOperativo,
                                                    const QString& NumeroAsiento, const QVariant& Periodo,
                                                    bool CentroCosto, bool EnPantalla, bool Formato80mm) {
    const QString formula = FormulaAsiento(TC, Sucursal, Numero_, Letra, MesOperativo, NumeroAsiento, Periodo);
    kit::DLL_Print& impresion = startup::gDLLPrint();
    // The printing object is global, so destination and printer prompt are set again on every
    // call.
    impresion.Destino = EnPantalla ? kit::DLL_Print::DestinoPantalla : kit::DLL_Print::DestinoImpresora;
    impresion.PedirImpresora = true;
    // CentroCosto takes precedence: with both flags set, "AsientoCCosto" prints and Formato80mm is
    // ignored.
    const QString reporte = CentroCosto  ? QStringLiteral("AsientoCCosto")
                            : Formato80mm ? QStringLiteral("Asientos_80mm")
                                          : QStringLiteral("Asientos");
    const QString subreporte = CentroCosto ? QStringLiteral("AsientoSueldosCC") : QString();
    const QString empresa = QStringLiteral("EMPRESA = ") + Literal(startup::Cfg(QStringLiteral("NOMBRE")));
    // On failure the number and description come from the printing object itself, and
    // TerminarImpresion is not reached.
    if (!impresion.ImprimirReporte(reporte, QStringList(), formula, startup::gCadenaDSN, empresa,
                                   QStringLiteral("ENQUEMONEDA = '1'"), QString(), QString(), QString(), subreporte,
                                   QString(), QString()))
        return startup::ErrorRutina{impresion.ErrorNumero, impresion.ErrorDescripcion, QStringLiteral("DLL_Print")};
    impresion.TerminarImpresion(10);
    return std::nullopt;
}

std::optional<startup::ErrorRutina> ImprimirAsientosComprobante(const QString& TC, const QString& IdComprobante,
                                                                const QString& Fecha, bool CentroCosto) {
    // Fixed layout, for example "000100001234A" gives branch "0001", number "00001234" and letter
    // "A"; a shorter id yields shorter or empty parts.
    const QString sucursal = IdComprobante.left(4);
    const QString numero = IdComprobante.mid(4, 8);
    const QString letra = IdComprobante.mid(12, 1);
    // Base table on purpose: the security view may hide lines of the entry.
    QString sql = QStringLiteral(
                      "SELECT TC, SUCURSAL, NUMERO, LETRA, [NUMERO ASIENTO], MES_OPERATIVO, PERIODO FROM "
                      "@ADMIN_MV_ASIENTOS with(nolock) WHERE LTRIM(RTRIM(TC)) = ") +
                  Literal(TC.trimmed()) + QStringLiteral(" AND SUCURSAL = ") + Literal(sucursal) +
                  QStringLiteral(" AND NUMERO = ") + Literal(numero) + QStringLiteral(" AND LETRA = ") + Literal(letra);
    // Fecha goes in as a quoted literal, exactly as given.
    if (!Fecha.trimmed().isEmpty()) sql += QStringLiteral(" AND FECHA = ") + Literal(Fecha);
    // The grouping reduces the entry's many lines to one row per entry; the ordering prints
    // entries by period, month and entry number.
    sql += QStringLiteral(
        " GROUP BY TC, SUCURSAL, NUMERO, LETRA, [NUMERO ASIENTO], MES_OPERATIVO, PERIODO"
        " ORDER BY PERIODO, MES_OPERATIVO, [NUMERO ASIENTO]");
    db::DB_Dll& base = db::gDB();
    ado::Recordset rs;
    base.AbrirRecordset(sql, rs);
    // A recordset that did not open is reported as error 3704, the recordset's own closed-object
    // error.
    if (rs.State() != ado::adStateOpen)
        return startup::ErrorRutina{3704, QStringLiteral("La operación no está permitida si el objeto está cerrado."),
                                    QStringLiteral("ADODB.Recordset")};
    // Having no rows is not an error: the operator is told, and the caller gets no ErrorRutina.
    if (rs.Eof()) {
        base.CierraRecordset(rs);
        ui::dialogos().Mensaje(MensajeSinAsientos(TC, IdComprobante), ui::kSoloAceptar + ui::kIconoInformacion,
                               QStringLiteral("Aviso al Operador"));
        return std::nullopt;
    }
    const kit::Texto texto;
    // Entries of period 0 all select the whole voucher: one report serves them.
    QSet<QString> impresas;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString mes = texto.ValorCampo(rs.Valor(QStringLiteral("MES_OPERATIVO")));
        const QString asiento = texto.ValorCampo(rs.Valor(QStringLiteral("NUMERO ASIENTO")));
        const QVariant periodo = rs.Valor(QStringLiteral("PERIODO"));
        // The formula doubles as the dedup key. Two period-0 rows produce the same voucher-only
        // formula, so the second one is skipped.
        const QString formula = FormulaAsiento(TC, sucursal, numero, letra, mes, asiento, periodo);
        if (impresas.contains(formula)) continue;
        impresas.insert(formula);
        // The voucher path always prints to the screen in the standard format. The first error
        // returns at once and stops the remaining entries.
        if (std::optional<startup::ErrorRutina> error =
                ImprimirAsiento(TC, sucursal, numero, letra, mes, asiento, periodo, CentroCosto, true, false))
            return error;
    }
    base.CierraRecordset(rs);
    return std::nullopt;
}

}  // namespace printing
