/*
 * Builds the work-table rows and report formulas for printing one receipt or payment order.
 * GeneraAuxiliarRecibo_PagoCobranza fixes the build's key and filters in a Recibo. Its Pasos runs
 * every statement and stops the build on the first error it does not pass over. Construir clears
 * the workstation's rows and pairs the voucher's applications with its journal lines, one work row
 * per pair. It then adds the other credits, pads, copies, reads the header's retentions and
 * derives the formulas from the totals the rows accumulated. The formulas reach the caller only
 * when the whole build completed.
 */
#include "printdata/recibo_generador.h"

#include "printdata/aviso_letras.h"
#include "printdata/contexto.h"
#include "printdata/lecturas.h"
#include "printdata/pasos.h"
#include "printdata/recibo_cierre.h"
#include "printdata/recibo_formulas.h"
#include "printdata/recibo_lineas.h"
#include "printdata/tabla_trabajo.h"

#include "db/db_dll.h"
#include "platform/kit/texto.h"
#include "startup/configuracion.h"
#include "startup/estado_inicio.h"
#include "startup/formato.h"
#include "startup/sentencias.h"
#include "platform/ui/textos.h"

namespace printdata {

namespace {

// kRutina names this routine to Pasos, and kModulo is the module reported with this file's own
// errors.
const QString kRutina = QStringLiteral("GeneraAuxiliarRecibo_PagoCobranza");
const QString kModulo = QStringLiteral("IMP_Recibos");
constexpr qint32 kErrVentanaModal = 401;
constexpr qint32 kErrUsoNulo = 94;
constexpr int kAnchoUsuario = 50;

// Holds the state shared by every step of one build: totals in e, the row key in clave, and the
// column widths read once at the start and used by every FilaTrabajo.
struct Recibo {
    EstadoRecibo e;
    ClaveRecibo clave;
    QString filtroCuenta;     // " AND CUENTA = .." or nothing
    AnchosColumnas anchos;
    Pasos pasos{kRutina};

    // Every row starts with the build's key, IdComplemento 0 and Tipo 1; CopiarFilas copies
    // exactly the Tipo 1 rows.
    FilaTrabajo Fila() const {
        FilaTrabajo f(anchos);
        f.Texto(QStringLiteral("Usuario"), clave.usuario)
            .Texto(QStringLiteral("TC"), clave.tcAncho)
            .Texto(QStringLiteral("IdComprobante"), clave.id)
            .Entero(QStringLiteral("IdComplemento"), 0)
            .Texto(QStringLiteral("Tipo"), QStringLiteral("1"));
        return f;
    }
};

// A list read whole, with its row count (0 when it did not open).
qint64 AbrirLista(const QString& sql, ado::Recordset& rs) {
    if (!AbrirLectura(sql, rs)) return 0;
    // A negative record count counts as no rows.
    return qMax<qint64>(0, rs.RecordCount());
}

// Formats with the configured decimals and no grouping. MontoColumna reads such text back, so the
// totals add up the amounts as printed.
QString Monto(const QVariant& v) { return startup::FmtMoneda(kit::Texto().ValorCampo(v), startup::kDecimalesConfigurados, false); }

Importe MontoColumna(const QVariant& texto) { return Importe::DeTexto(kit::Texto().ValorCampo(texto)); }

// An invalid QVariant is treated like a database Null.
bool Nulo(const QVariant& v) { return !v.isValid() || v.isNull(); }

// The settled voucher's date and amount: from its voucher table, else from
// its journal entry. False when neither holds it.
bool BuscarOrigen(const Recibo& r, const ado::Recordset& ap, bool aplicacionesGuian, QVariant& fecha,
                  QVariant& importe) {
    kit::Texto t;
    const QString tipo = t.FormatoCodigo(TextoCampo(ap, QStringLiteral("TCO_ORIGEN")), 4);
    const QString suc = TextoCampo(ap, QStringLiteral("SUCURSAL_ORIGEN"));
    const QString num = TextoCampo(ap, QStringLiteral("NUMERO_ORIGEN"));
    const QString letra = TextoCampo(ap, QStringLiteral("LETRA_ORIGEN"));
    QString tabla = QStringLiteral("V_MV_CPTE");
    // The type's SISTEMA is consulted only when applications guide. COMPRAS types are read from
    // C_MV_CPTE, and all others from V_MV_CPTE.
    if (aplicacionesGuian) {
        const QString sistema = db::gDB().DatosTabla(QStringLiteral("V_TA_CPTE"), tipo.trimmed(),
                                                     QStringLiteral("SISTEMA"), QStringLiteral("Codigo"), QVariant(8),
                                                     QString(), true, false);
        if (ui::IgualSinMayusculas(sistema.trimmed(), QStringLiteral("COMPRAS"))) tabla = QStringLiteral("C_MV_CPTE");
    }
    ado::Recordset rs;
    if (AbrirLectura(QStringLiteral("SELECT FECHA,IMPORTE FROM ") + tabla + QStringLiteral(" WHERE TC = ") +
                         LiteralTexto(tipo) + QStringLiteral(" AND IDCOMPROBANTE = ") +
                         LiteralTexto(suc + num + letra) + r.filtroCuenta,
                     rs)) {
        fecha = rs.Valor(QStringLiteral("FECHA"));
        importe = rs.Valor(QStringLiteral("IMPORTE"));
        return true;
    }
    // In the journal fallback with applications guiding, the entry is matched on the concatenated
    // SUCURSAL + NUMERO + LETRA, and its IMPORTE is used.
    if (aplicacionesGuian) {
        if (!AbrirLectura(QStringLiteral("SELECT FECHA,IMPORTE FROM MV_ASIENTOS WHERE TC = ") + LiteralTexto(tipo) +
                              QStringLiteral(" AND SUCURSAL + NUMERO + LETRA = ") + LiteralTexto(suc + num + letra) +
                              r.filtroCuenta,
                          rs))
            return false;
        fecha = rs.Valor(QStringLiteral("FECHA"));
        importe = rs.Valor(QStringLiteral("IMPORTE"));
        return true;
    }
    if (!AbrirLectura(QStringLiteral("SELECT FECHA,CABIMPORTE, FECHASUBDIARIO FROM MV_ASIENTOS WHERE TC = ") +
                          LiteralTexto(tipo) + QStringLiteral(" AND SUCURSAL = ") + LiteralTexto(suc) +
                          QStringLiteral(" AND NUMERO = ") + LiteralTexto(num) + QStringLiteral(" AND LETRA = ") +
                          LiteralTexto(letra) + r.filtroCuenta,
                      rs))
        return false;
    // Otherwise the columns are matched one by one. FECHASUBDIARIO wins over FECHA when it is not
    // Null, and the amount is CABIMPORTE.
    const QVariant subdiario = rs.Valor(QStringLiteral("FECHASUBDIARIO"));
    fecha = Nulo(subdiario) ? rs.Valor(QStringLiteral("FECHA")) : subdiario;
    importe = rs.Valor(QStringLiteral("CABIMPORTE"));
    return true;
}

QString Saldo(const Recibo& r, const ado::Recordset& ap) {
    kit::Texto t;
    ado::Recordset rs;
    // A failed read yields the plain text 0, not a formatted amount.
    if (!AbrirLectura(QStringLiteral("SELECT SALDO FROM VE_SALDOAPLICACION WHERE TCO_ORIGEN = ") +
                          LiteralTexto(t.FormatoCodigo(TextoCampo(ap, QStringLiteral("TCO_ORIGEN")), 4)) +
                          QStringLiteral(" AND SUCURSAL_ORIGEN = ") +
                          LiteralTexto(TextoCampo(ap, QStringLiteral("SUCURSAL_ORIGEN"))) +
                          QStringLiteral(" AND NUMERO_ORIGEN = ") +
                          LiteralTexto(TextoCampo(ap, QStringLiteral("NUMERO_ORIGEN"))) +
                          QStringLiteral(" AND LETRA_ORIGEN = ") +
                          LiteralTexto(TextoCampo(ap, QStringLiteral("LETRA_ORIGEN"))) + r.filtroCuenta,
                      rs))
        return QStringLiteral("0");
    // A Null balance prints as a zero amount.
    return Monto(rs.Valor(QStringLiteral("SALDO")));
}

// The applications half: COLUMNA1, 2, 3, 9 and 11, and the three totals.
void MitadAplicacion(Recibo& r, const ado::Recordset& ap, bool aplicacionesGuian, FilaTrabajo& fila) {
    const QVariant tipo = ap.Valor(QStringLiteral("TCO_ORIGEN"));
    const QVariant suc = ap.Valor(QStringLiteral("SUCURSAL_ORIGEN"));
    const QVariant num = ap.Valor(QStringLiteral("NUMERO_ORIGEN"));
    const QVariant letra = ap.Valor(QStringLiteral("LETRA_ORIGEN"));
    // The origin is complete only when all four parts are non-Null. For example, FC, 0001,
    // 00000012 and A give FC-000100000012A.
    const bool completo = !Nulo(tipo) && !Nulo(suc) && !Nulo(num) && !Nulo(letra);
    const QString origen = completo ? tipo.toString() + QLatin1Char('-') + suc.toString() + num.toString() +
                                          letra.toString()
                                    : QString();
    // An incomplete origin leaves COLUMNA2 Null.
    fila.Texto(QStringLiteral("COLUMNA2"), completo ? QVariant(origen) : QVariant());

    QVariant fecha, importe;
    bool hallado = false;
    // The lookup runs as a step, so a missing part (kErrUsoNulo) or a voucher not found
    // (kErrBofEof) is reported through Pasos with the origin in the message.
    r.pasos.Correr([&](db::ErrorEjecucion& error) {
        if (!completo) {
            error = {kErrUsoNulo,
                     QStringLiteral("Uso no válido de Null: al comprobante aplicado le falta el tipo, la sucursal, "
                                    "el número o la letra"),
                     kModulo};
            return false;
        }
        hallado = BuscarOrigen(r, ap, aplicacionesGuian, fecha, importe);
        if (hallado) return true;
        error = {ado::kErrBofEof, QStringLiteral("No se encontró el comprobante aplicado ") + origen, kModulo};
        return false;
    });
    // After an abort the half-filled row is never inserted, because Emparejar returns before its
    // Insert.
    if (r.pasos.Abortado()) return;
    QString saldo;
    if (completo) saldo = Saldo(r, ap);
    if (hallado) {
        fila.Texto(QStringLiteral("COLUMNA1"), kit::Texto().ValorCampo(fecha))
            .Texto(QStringLiteral("COLUMNA9"), Monto(importe));
        // importeCpte adds the origin amount as printed, so the total matches the sum of COLUMNA9.
        r.e.totales.importeCpte += MontoColumna(Monto(importe));
    }
    // The applied amount and its total are written even for an incomplete origin; COLUMNA11 and
    // the balance total need a complete one.
    const QString aplicado = Monto(ap.Valor(QStringLiteral("IMPORTE")));
    fila.Texto(QStringLiteral("COLUMNA3"), aplicado);
    r.e.totales.importeAplicado += MontoColumna(aplicado);
    if (completo) {
        fila.Texto(QStringLiteral("COLUMNA11"), saldo);
        r.e.totales.importeSaldo += MontoColumna(saldo);
    }
}

void Emparejar(Recibo& r, ado::Recordset& aplicaciones, qint64 nAplicaciones, ado::Recordset& asientos,
               qint64 nAsientos) {
    // The longer list guides, with applications guiding on a tie, and each guide row yields
    // exactly one work row.
    const bool aplicacionesGuian = nAplicaciones >= nAsientos;
    ado::Recordset& guia = aplicacionesGuian ? aplicaciones : asientos;
    ado::Recordset& pareja = aplicacionesGuian ? asientos : aplicaciones;
    auto actual = [](const ado::Recordset& rs, qint64 n) { return n > 0 && !rs.Eof(); };
    const qint64 nGuia = aplicacionesGuian ? nAplicaciones : nAsientos;
    const qint64 nPareja = aplicacionesGuian ? nAsientos : nAplicaciones;
    while (actual(guia, nGuia) && !r.pasos.Abortado()) {
        FilaTrabajo fila = r.Fila();
        const bool hayAplicacion = actual(aplicaciones, nAplicaciones);
        if (hayAplicacion) MitadAplicacion(r, aplicaciones, aplicacionesGuian, fila);
        if (r.pasos.Abortado()) return;
        if (actual(asientos, nAsientos))
            LineaAsiento(r.e, asientos, hayAplicacion ? &aplicaciones : nullptr, aplicacionesGuian, fila);
        r.pasos.Ejecutar(fila.Insert(TablaTrabajo()));
        if (r.pasos.Abortado()) return;
        if (!guia.Eof()) guia.MoveNext();
        // The partner advances only while both lists still have rows. Example: 3 applications and
        // 2 lines pair a1 with s1 and a2 with s2, then leave a3 alone, because the MoveNext after
        // a2 takes the lines to Eof.
        if (actual(guia, nGuia) && actual(pareja, nPareja)) pareja.MoveNext();
    }
}

void OtrosCreditos(Recibo& r) {
    const bool cobranza = EsFamiliaCobranza(r.e.tc);
    // Stored types are width-4: the family's codes are compared trimmed.
    const char* const cb[] = {"NC", "CB", "CBCT", "CBFP"};
    const char* const pg[] = {"NCC", "NCCP", "ND", "FC", "PG", "OPG", "CJA", "CC", "RC"};
    // Collections accept the first list of types and payments the second. The voucher itself is
    // excluded by its trimmed type plus id, which r.e.tc already holds trimmed.
    QStringList condiciones;
    if (cobranza)
        for (const char* c : cb) condiciones << QStringLiteral("LTRIM(RTRIM(TC)) = '") + QLatin1String(c) + QLatin1Char('\'');
    else
        for (const char* c : pg) condiciones << QStringLiteral("LTRIM(RTRIM(TC)) = '") + QLatin1String(c) + QLatin1Char('\'');
    ado::Recordset rs;
    if (!AbrirLectura(QStringLiteral("SELECT * FROM MV_APLICACION WHERE TC_PRINT = ") + LiteralTexto(r.clave.tcAncho) +
                          QStringLiteral(" AND IDCOMPROBANTE_PRINT = ") + LiteralTexto(r.clave.id) +
                          QStringLiteral(" AND (") + condiciones.join(QStringLiteral(" OR ")) + QLatin1Char(')') +
                          r.filtroCuenta + QStringLiteral(" AND (LTRIM(RTRIM(TC)) + IDCOMPROBANTE <> ") +
                          LiteralTexto(r.e.tc + r.clave.id) + QStringLiteral(") ORDER BY IDCOMPROBANTE_PRINT"),
                      rs))
        return;
    // Each credit adds one row with its type, reference and amount, and raises importeMP by the
    // amount as read, not as printed.
    for (; !rs.Eof() && !r.pasos.Abortado(); rs.MoveNext()) {
        const QString tc = TextoCampo(rs, QStringLiteral("TC"));
        // A Null amount prints and adds as zero.
        const double importe = ImporteCampo(rs, QStringLiteral("IMPORTE"));
        FilaTrabajo fila = r.Fila();
        fila.Texto(QStringLiteral("COLUMNA4"), tc)
            .Texto(QStringLiteral("COLUMNA6"), tc + QLatin1Char(' ') + TextoCampo(rs, QStringLiteral("IdComprobante")))
            .Texto(QStringLiteral("COLUMNA8"), Monto(QVariant(importe)))
            .Texto(QStringLiteral("COLUMNA10"), QStringLiteral("   1"));
        r.e.totales.importeMP += Importe::De(importe);
        r.pasos.Ejecutar(fila.Insert(TablaTrabajo()));
    }
}

}  // namespace

// These are the same two codes that PasarPorAlto receives at the start of each build.
bool ErrorPasadoPorAlto(qint32 numero) { return numero == kErrVentanaModal || numero == ado::kErrTextoRechazado; }

namespace {

void Construir(Recibo& r, QString& Sucursal, QString& Numero, QString& Letra, QStringList& Formulas, qint32& Copias,
               qint32& Items) {
    // All rows of this workstation are deleted, whatever voucher they belonged to. The widths must
    // be read before any FilaTrabajo is built.
    r.pasos.Ejecutar(QStringLiteral("DELETE AUX_MV_CPTE WHERE USUARIO = ") + LiteralTexto(r.clave.usuario));
    if (r.pasos.Abortado()) return;
    r.anchos.Leer(TablaTrabajo(), r.pasos);

    ado::Recordset aplicaciones, asientos;
    // Applications are summed for each origin voucher and account and ordered by origin; journal
    // lines are matched on the voucher's separate parts.
    const qint64 nAplicaciones = AbrirLista(
        QStringLiteral("SELECT CUENTA,TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, SUM(IMPORTE) AS IMPORTE, TC_PRINT, "
                       "IDCOMPROBANTE_PRINT, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN From MV_APLICACION ") +
            QStringLiteral(" WHERE TC_PRINT = ") + LiteralTexto(r.e.tcAncho) + QStringLiteral(" AND IDCOMPROBANTE_PRINT = ") +
            LiteralTexto(r.clave.id) +
            QStringLiteral(" GROUP BY CUENTA, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, TC_PRINT, IDCOMPROBANTE_PRINT, "
                           "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN ORDER BY TCO_ORIGEN, IDCOMPROBANTE_ORIGEN"),
        aplicaciones);
    const qint64 nAsientos = AbrirLista(
        QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE TC = ") + LiteralTexto(r.e.tcAncho) +
            QStringLiteral(" AND SUCURSAL = ") + LiteralTexto(Sucursal) + QStringLiteral(" AND NUMERO = ") +
            LiteralTexto(Numero) + QStringLiteral(" AND LETRA = ") + LiteralTexto(Letra),
        asientos);
    // With neither list, the build ends here with no rows, and the formulas stay as they were
    // passed in.
    if (r.pasos.Abortado() || (nAplicaciones == 0 && nAsientos == 0)) return;

    Emparejar(r, aplicaciones, nAplicaciones, asientos, nAsientos);
    if (!r.pasos.Abortado()) OtrosCreditos(r);
    // Padding comes before copying so that each copy includes the blank rows. The header
    // retentions come after, using the journal line count.
    if (!r.pasos.Abortado()) RellenarFilas(r.pasos, r.clave, Items);
    if (!r.pasos.Abortado()) CopiarFilas(r.pasos, r.clave, Copias);
    if (r.pasos.Abortado()) return;
    RetencionesCabecera(r.e, r.clave, nAsientos);
    if (r.pasos.Abortado()) return;
    // An amount too large to spell prints without words, and the operator hears why.
    if (ImporteEnLetrasRecibo(r.e.totales.importeMP).isEmpty())
        AvisarImporteSinLetras(r.e.tcAncho, r.clave.id, MonedaFormula(r.e.totales.importeMP));
    // The formulas come last, once every total is final.
    PonerFormulas(Formulas, FormulasRecibo(r.e.tc, r.e.totales, r.e.concepto));
}

}  // namespace

void GeneraAuxiliarRecibo_PagoCobranza(QString& TC, QString& Sucursal, QString& Numero, QString& Letra,
                                       QString& Cuenta, QStringList& Formulas, qint32& Copias, qint32& Items) {
    Recibo r;
    // Errors 401 and kErrTextoRechazado do not stop the build.
    r.pasos.PasarPorAlto({kErrVentanaModal, ado::kErrTextoRechazado});
    r.e.tc = TC.trimmed();
    r.e.tcAncho = kit::Texto().FormatoCodigo(r.e.tc, 4);
    r.e.cuenta = Cuenta;
    // The workstation key is cut to its first 50 characters.
    r.clave.usuario = startup::gSeccionPC.left(kAnchoUsuario);
    r.clave.tcAncho = r.e.tcAncho;
    // The voucher id is the plain concatenation of branch, number and letter, untrimmed.
    r.clave.id = Sucursal + Numero + Letra;
    // A blank account adds no filter; otherwise the account is trimmed before it is compared.
    if (!Cuenta.trimmed().isEmpty()) r.filtroCuenta = QStringLiteral(" AND CUENTA = ") + LiteralTexto(Cuenta.trimmed());

    // From the first setting read to the last row, one build: a build that
    // fails or is left keeps the previous rows and prints nothing.
    QStringList formulas = Formulas;
    const bool entera = r.pasos.Construir([&] {
        r.e.incluirCuitLibrador =
            ui::IgualSinMayusculas(startup::Cfg(QStringLiteral("IncluirCuitLibrador")), QStringLiteral("SI"));
        r.e.cuentas = CuentaIVADF(EsFamiliaCobranza(r.e.tc));
        if (!r.pasos.Abortado()) Construir(r, Sucursal, Numero, Letra, formulas, Copias, Items);
    });
    // startup::gCampos() is cleared after every build, whether it completed or not.
    startup::gCampos().clear();
    // The formulas go back only with the rows they total.
    if (entera) Formulas = formulas;
}

}  // namespace printdata
