// Fixed receipts and payment orders of branch 0007 whose printed lines the
// receipt print-data tests know by heart: every means of payment (cash in
// pesos and in dollars, third-party, own and bank cheques, DB, DC, card),
// retentions of every kind, a discount, applied vouchers (sales and
// purchases), other credits, and a payment order with no journal lines whose
// header holds its retentions. Written without the random generator.
#include "demo/datos_demo.h"
#include "demo/sql_demo.h"

#include "platform/ado/connection.h"

#include <QDate>

namespace demo {

namespace {

// Every fixed voucher, application and balance below is written against this one customer or this
// one supplier.
const QString kCliente = QStringLiteral("000002");
const QString kClienteNombre = QStringLiteral("Supermercados del Litoral S.A.");
const QString kProveedor = QStringLiteral("P00001");
const QString kProveedorNombre = QStringLiteral("Molinos Santa Fe S.A.");

// The year is fixed at 2025 and the time at midnight, so the printed dates do not move with the
// demo's today.
QString Dia(int mes, int dia) { return FechaSql(QDateTime(QDate(2025, mes, dia), QTime(0, 0))); }
// Every amount column is written with four decimals.
QString Importe(double v) { return DecimalSql(v, 4); }
// A null pointer becomes SQL NULL, so unset optional fields are written as NULL.
QString TextoONulo(const char* t) { return t ? TextoSql(QString::fromUtf8(t)) : NuloSql(); }

// One journal line: account, detail, side, amount; currency and rate; the
// instrument columns where the line has them.
struct Linea {
    const char* cuenta;
    const char* detalle;
    // "D" or "H", written to the [DEBE-HABER] column.
    const char* lado;
    double importe;
    // Currency "1" at rate 1 unless set; the dollar lines pass "2" with 1000 (the CBCT transfer)
    // or 350 (the CBFP cash).
    const char* moneda = "1";
    double cotizacion = 1;
    // Written to ChPropio; only the PG cheque sets 1.
    int propio = 0;
    const char* numero = nullptr;
    const char* observaciones = nullptr;
    const char* banco = nullptr;
    const char* vencimiento = nullptr;   // ISO date
    const char* cupon = nullptr;
    const char* socio = nullptr;
    // Zero writes NULL to TJ_cuotas; only the card line in CBCT sets it (3).
    int cuotas = 0;
};

// One applied voucher: its type and id, the amount settled.
struct Aplicada {
    // Type and 13-character id of the settled voucher, split into branch, number and letter like
    // every other id.
    const char* tc;
    const char* id;
    double importe;
    const char* tcAplica = nullptr;   // applying voucher when not the receipt itself
    const char* idAplica = nullptr;
};

// The retention and discount amounts of a voucher header.
struct Retenciones {
    // Feed RetGan_Importe, RetIVA_importe, RETIBR_Importe, ImpDescuento1 and retsuss_importe; all
    // zero unless set, as for PGFP.
    double ganancias = 0, iva = 0, ib = 0, descuento = 0, suss = 0;
};

// Queues rows through six Lote objects, one per table; each column list fixes the value order
// every Agregar call must follow, and Ejecutar calls Terminar on all of them at its end.
class Recibos {
public:
    // Each list must match, position by position, the values the helpers below pass to Agregar.
    explicit Recibos(ado::Connection& cnn)
        : cnn_(cnn),
          cpte_(cnn, QStringLiteral("V_MV_CPTE"),
                {"TC", "IdComprobante", "IdComplemento", "Fecha", "CUENTA", "Nombre", "Importe", "Importe_S_IVA",
                 "Moneda", "Cotizacion", "UNegocio", "RetGan_Importe", "RetIVA_importe", "RETIBR_Importe",
                 "ImpDescuento1", "retsuss_importe"}),
          compras_(cnn, QStringLiteral("C_MV_CPTE"), {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "FECHA", "IMPORTE", "CUENTA", "Nombre"}),
          asientos_(cnn, QStringLiteral("MV_ASIENTOS"),
                    {"TC", "SUCURSAL", "NUMERO", "LETRA", "FECHA", "FECHASUBDIARIO", "CUENTA", "Detalle",
                     "[DEBE-HABER]", "IMPORTE", "CABIMPORTE", "Moneda", "Cotizacion", "ChPropio",
                     "NROCOMPROBANTEBANCARIO", "tj_observaciones", "IdBanco", "vencimiento", "TJ_NroCupon",
                     "TJ_NroSocio", "TJ_cuotas"}),
          aplicacion_(cnn, QStringLiteral("MV_APLICACION"),
                      {"TC", "IdComprobante", "Sucursal", "Numero", "Letra", "CUENTA", "TCO_ORIGEN",
                       "IDCOMPROBANTE_ORIGEN", "SUCURSAL_ORIGEN", "NUMERO_ORIGEN", "LETRA_ORIGEN", "IMPORTE",
                       "TC_PRINT", "IDCOMPROBANTE_PRINT", "Fecha"}),
          insumos_(cnn, QStringLiteral("V_MV_CpteInsumos"),
                   {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "IDARTICULO", "DESCRIPCION", "IdUnidad", "CANTIDAD",
                    "IMPORTE", "IMPORTE_S_IVA", "Total", "alicIva"}),
          saldos_(cnn, QStringLiteral("VE_SALDOAPLICACION"),
                  {"TCO_ORIGEN", "SUCURSAL_ORIGEN", "NUMERO_ORIGEN", "LETRA_ORIGEN", "CUENTA", "SALDO"}) {}

    bool Ejecutar(QString* error);

private:
    // One V_MV_CPTE header: complement 0, the same amount with and without IVA, currency "1" at
    // rate 1, business unit "   1", then the five retention and discount amounts from r.
    void Cabecera(const QString& tc, const QString& id, const QString& fecha, const QString& cuenta,
                  const QString& nombre, double importe, const Retenciones& r = Retenciones()) {
        cpte_.Agregar({TextoSql(tc), TextoSql(id), EnteroSql(0), fecha, TextoSql(cuenta), TextoSql(nombre),
                       Importe(importe), Importe(importe), TextoSql(QStringLiteral("1")), DecimalSql(1, 4),
                       TextoSql(QStringLiteral("   1")), Importe(r.ganancias), Importe(r.iva), Importe(r.ib),
                       Importe(r.descuento), Importe(r.suss)});
    }
    // One MV_ASIENTOS row per line; the id splits into its first 4, next 8 and last character,
    // e.g. 000700000001X gives 0007, 00000001, X. IMPORTE and CABIMPORTE both take the line
    // amount; subdiario stays NULL except for the purchase entry found by OPG.
    void Asiento(const QString& tc, const QString& id, const QString& fecha, std::initializer_list<Linea> lineas,
                 const QString& subdiario = NuloSql()) {
        // Null pointers and zero cuotas become NULL; vencimiento is parsed as ISO text, e.g.
        // "2025-04-02" becomes that day at midnight.
        for (const Linea& l : lineas)
            asientos_.Agregar({TextoSql(tc), TextoSql(id.left(4)), TextoSql(id.mid(4, 8)), TextoSql(id.right(1)),
                               fecha, subdiario, TextoSql(QString::fromLatin1(l.cuenta)), TextoONulo(l.detalle),
                               TextoSql(QString::fromLatin1(l.lado)), Importe(l.importe), Importe(l.importe),
                               TextoSql(QString::fromLatin1(l.moneda)), DecimalSql(l.cotizacion, 4),
                               EnteroSql(l.propio), TextoONulo(l.numero), TextoONulo(l.observaciones),
                               TextoONulo(l.banco),
                               l.vencimiento ? FechaSql(QDateTime(QDate::fromString(QString::fromLatin1(l.vencimiento),
                                                                                    Qt::ISODate),
                                                                  QTime(0, 0)))
                                             : NuloSql(),
                               TextoONulo(l.cupon), TextoONulo(l.socio), l.cuotas ? EnteroSql(l.cuotas) : NuloSql()});
    }
    // One MV_APLICACION row per applied voucher. The applying columns default to this receipt, but
    // tcAplica and idAplica let another voucher apply (the NC in CBCT, the CJA in PGFP) while
    // TC_PRINT and IDCOMPROBANTE_PRINT still carry this receipt's tc and id.
    void Aplicar(const QString& tc, const QString& id, const QString& cuenta, const QString& fecha,
                 std::initializer_list<Aplicada> aplicadas) {
        for (const Aplicada& a : aplicadas) {
            const QString tca = a.tcAplica ? QString::fromLatin1(a.tcAplica) : tc;
            const QString ida = a.idAplica ? QString::fromLatin1(a.idAplica) : id;
            const QString origen = QString::fromLatin1(a.id);
            aplicacion_.Agregar({TextoSql(tca), TextoSql(ida), TextoSql(ida.left(4)), TextoSql(ida.mid(4, 8)),
                                 TextoSql(ida.right(1)), TextoSql(cuenta), TextoSql(QString::fromLatin1(a.tc)),
                                 TextoSql(origen), TextoSql(origen.left(4)), TextoSql(origen.mid(4, 8)),
                                 TextoSql(origen.right(1)), Importe(a.importe), TextoSql(tc), TextoSql(id), fecha});
        }
    }
    // One VE_SALDOAPLICACION row: the balance left on an origin voucher, its id split into branch,
    // number and letter.
    void Saldo(const char* tc, const char* id, const QString& cuenta, double saldo) {
        const QString i = QString::fromLatin1(id);
        saldos_.Agregar({TextoSql(QString::fromLatin1(tc)), TextoSql(i.left(4)), TextoSql(i.mid(4, 8)),
                         TextoSql(i.right(1)), TextoSql(cuenta), Importe(saldo)});
    }

    ado::Connection& cnn_;
    // Finished in this declaration order at the end of Ejecutar.
    Lote cpte_, compras_, asientos_, aplicacion_, insumos_, saldos_;
};

// Builds the fixtures in a fixed order: masters, the sales and purchases to settle, then CB, CBCT,
// CBFP, PG, PGFP and OPG. Only the masters are executed at once; everything else is queued in the
// batches and finished at the end.
bool Recibos::Ejecutar(QString* error) {
    // Accounts and voucher types the fixtures use: a dollar till, a deferred-cheque account, other
    // retentions, and the PGFP and CJA types.
    const QStringList maestros = {
        QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, CodigoOpcional, DESCRIPCION, MedioDePago, TipoVista, ACTIVA, "
                       "Imputable) VALUES ('1.1.01.07', '110107', 'Caja dólares', 'EF', NULL, 1, 1), "
                       "('1.1.02.03', '110203', 'Cheques diferidos Banco Nación', 'CH', 'BC', 1, 1), "
                       "('1.1.04.05', '110405', 'Otras retenciones sufridas', 'RO', NULL, 1, 1)"),
        QStringLiteral("INSERT INTO TA_COMPROBANTES (CODIGO, DESCRIPCION, SISTEMA, LETRAS) VALUES "
                       "('PGFP', 'Pago de Proforma', 'CAJA', 'X'), (' CJA', 'Movimiento de Caja', 'CAJA', 'X')"),
    };
    // The demo:: prefix is needed because the member Ejecutar hides the free function of the same
    // name; the first failure stops the load.
    for (const QString& sql : maestros)
        if (!demo::Ejecutar(cnn_, sql, QStringLiteral("las cuentas y los tipos de los recibos"), error)) return false;

    // Sales vouchers the receipts settle (one service item and a balanced
    // journal entry each), with their balances.
    const struct {
        const char* tc;
        const char* id;
        int dia;
        double importe;
    } ventas[] = {{"  FC", "000700000001A", 1, 500},  {"  FC", "000700000002A", 2, 400},
                  {"  FC", "000700000003A", 3, 1000}, {"  FC", "000700000004A", 4, 2000},
                  {"  FC", "000700000005A", 5, 500},  {"  ND", "000700000001A", 6, 200},
                  {"  FP", "000700000001X", 7, 5030}};
    // Each sale gets a header dated in March on its dia, one service item and a debit and credit
    // of the same amount.
    for (const auto& v : ventas) {
        const QString tc = QString::fromLatin1(v.tc), id = QString::fromLatin1(v.id);
        Cabecera(tc, id, Dia(3, v.dia), kCliente, kClienteNombre, v.importe);
        insumos_.Agregar({TextoSql(tc), TextoSql(id), EnteroSql(0), TextoSql(QStringLiteral("0020")),
                          TextoSql(QStringLiteral("Servicio de logística")), TextoSql(QStringLiteral("  UN")),
                          DecimalSql(1, 3), Importe(v.importe), Importe(v.importe), Importe(v.importe),
                          DecimalSql(0)});
        Asiento(tc, id, Dia(3, v.dia),
                {{"1.1.03.01", "Venta", "D", v.importe}, {"4.1.01.01", "Venta", "H", v.importe}});
    }
    // Balances after the receipts below: FC 2 for 400 less 321 applied by CB leaves 79, FC 4 for
    // 2000 less 1500 applied by CBCT leaves 500; FC 5 (300 plus 200 through the NC) and the rest
    // are fully settled.
    Saldo("  FC", "000700000001A", kCliente, 0);
    Saldo("  FC", "000700000002A", kCliente, 79);
    Saldo("  FC", "000700000003A", kCliente, 0);
    Saldo("  FC", "000700000004A", kCliente, 500);
    Saldo("  FC", "000700000005A", kCliente, 0);
    Saldo("  ND", "000700000001A", kCliente, 0);
    Saldo("  FP", "000700000001X", kCliente, 0);
    // Purchase vouchers the payment orders settle.
    for (const auto& [id, importe] : std::initializer_list<std::pair<const char*, double>>{
             {"000700000001A", 1000}, {"000700000002A", 600}, {"000700000003A", 400}, {"000700000004A", 800},
             {"000700000005A", 1000}})
        compras_.Agregar({TextoSql(QStringLiteral("  FK")), TextoSql(QString::fromLatin1(id)), EnteroSql(0), Dia(2, 20),
                          Importe(importe), TextoSql(kProveedor), TextoSql(kProveedorNombre)});

    // Every receipt and payment order is dated 10 March.
    const QString hoy = Dia(3, 10);

    // CB: four journal lines against two invoices, the journal leads.
    const QString cb = QStringLiteral("  CB"), cbId = QStringLiteral("000700000001X");
    // 821 equals the credit line, the three debits (500 + 21 + 300) and the two applications (500
    // + 321).
    Cabecera(cb, cbId, hoy, kCliente, kClienteNombre, 821);
    Asiento(cb, cbId, hoy,
            {{"1.1.03.01", "Cobranza X 0007-00000001", "H", 821},
             {"1.1.01.01", "Efectivo", "D", 500},
             {"1.1.04.01", "Retención de IVA", "D", 21},
             {"1.1.01.02", "Cheque", "D", 300, "1", 1, 0, "a-0012", " 12-345/6 ", "   7", "2025-04-02"}});
    Aplicar(cb, cbId, kCliente, hoy, {{"  FC", "000700000001A", 500}, {"  FC", "000700000002A", 321}});

    // CBCT: as many applications as journal lines, the applications lead; a
    // card, a DB and a dollar DC line; a credit note applied as other credit.
    const QString ct = QStringLiteral("CBCT"), ctId = QStringLiteral("000700000002X");
    // 3000 equals the credit line, the three debits (1800 + 700 + 500) and the five applications
    // (1000 + 1500 + 200 + 300 + 200).
    Cabecera(ct, ctId, hoy, kCliente, kClienteNombre, 3000);
    // The card fields follow the instrument columns in Linea, so the line is built apart and only
    // coupon, member number and instalments are set.
    Linea tarjeta{"1.1.01.05", "Tarjeta de crédito", "D", 1800};
    tarjeta.cupon = "c-778";
    tarjeta.socio = "4509********1234";
    tarjeta.cuotas = 3;
    Asiento(ct, ctId, hoy,
            {{"1.1.03.01", "Recibo de Cobranza X 0007-00000002", "H", 3000},
             tarjeta,
             {"1.1.01.06", "Mercado Pago", "D", 700},
             {"1.1.02.01", "Transferencia en dólares", "D", 500, "2", 1000}});
    Aplicar(ct, ctId, kCliente, hoy,
            {{"  FC", "000700000003A", 1000},
             {"  FC", "000700000004A", 1500},
             {"  ND", "000700000001A", 200},
             {"  FC", "000700000005A", 300},
             {"  FC", "000700000005A", 200, "  NC", "000700000001A"}});

    // CBFP: the journal leads; dollars in cash, change given back, every
    // retention kind and a discount; the first detail is blank.
    const QString cf = QStringLiteral("CBFP"), cfId = QStringLiteral("000700000003X");
    // The debits 3500 + 1080 + 150 + 200 + 50 + 30 + 120 = 5130, less the 100 change on the credit
    // side, equal the 5030 credit and the single application.
    Cabecera(cf, cfId, hoy, kCliente, kClienteNombre, 5030);
    Asiento(cf, cfId, hoy,
            {{"1.1.03.01", "   ", "H", 5030},
             {"1.1.01.07", "  Pago factura  ", "D", 3500, "2", 350},
             {"1.1.01.01", "Otro", "D", 1080},
             {"1.1.01.01", "Vuelto", "H", 100},
             {"1.1.04.03", "Retención de Ganancias", "D", 150},
             {"1.1.04.02", "Retención de Ingresos Brutos", "D", 200},
             {"1.1.04.04", "Retención SUSS", "D", 50},
             {"1.1.04.05", "Otra retención", "D", 30},
             {"5.1.01.01", "Descuento otorgado", "D", 120}});
    Aplicar(cf, cfId, kCliente, hoy, {{"  FP", "000700000001X", 5030}});

    // PG: three purchases against three journal lines, the applications lead;
    // an own bank cheque and cash.
    const QString pg = QStringLiteral("  PG"), pgId = QStringLiteral("000700000001X");
    // 2000 equals the own cheque (propio 1, bank "  11", due 10 April) plus 500 cash, and the
    // three purchases 1000 + 600 + 400.
    Cabecera(pg, pgId, hoy, kProveedor, kProveedorNombre, 2000);
    Asiento(pg, pgId, hoy,
            {{"2.1.01.01", "Pago a Molinos Santa Fe S.A.", "D", 2000},
             {"1.1.02.03", "Cheque propio", "H", 1500, "1", 1, 1, "00123456", nullptr, "  11", "2025-04-10"},
             {"1.1.01.01", "Efectivo", "H", 500}});
    Aplicar(pg, pgId, kProveedor, hoy,
            {{"  FK", "000700000001A", 1000}, {"  FK", "000700000002A", 600}, {"  FK", "000700000003A", 400}});

    // PGFP: no journal lines; its header holds the retentions; a till
    // movement applied as other credit.
    const QString pf = QStringLiteral("PGFP"), pfId = QStringLiteral("000700000001X");
    // No Asiento call for PGFP; its header carries ganancias 150 and suss 25, and its two
    // applications total 800 (150 + 650).
    Retenciones r;
    r.ganancias = 150;
    r.suss = 25;
    Cabecera(pf, pfId, hoy, kProveedor, kProveedorNombre, 800, r);
    Aplicar(pf, pfId, kProveedor, hoy,
            {{"  FK", "000700000004A", 150}, {"  FK", "000700000004A", 650, " CJA", "000700000001X"}});

    // OPG: the journal leads; a DB payment and an IVA retention. Its purchase
    // is found through the purchase's journal entry (posted a day later).
    Asiento(QStringLiteral("  FK"), QStringLiteral("000700000005A"), Dia(2, 20),
            {{"5.2.01.01", "Compra de insumos", "D", 1000}, {"2.1.01.01", "Compra de insumos", "H", 1000}},
            Dia(2, 21));
    const QString op = QStringLiteral(" OPG"), opId = QStringLiteral("000700000001X");
    // 1000 debit against 979 + 21 credits, settling the single purchase FK 5 of 1000.
    Cabecera(op, opId, hoy, kProveedor, kProveedorNombre, 1000);
    Asiento(op, opId, hoy,
            {{"2.1.01.01", "Pago a Molinos Santa Fe S.A.", "D", 1000},
             {"1.1.01.06", "Mercado Pago", "H", 979},
             {"1.1.04.01", "Retención de IVA", "H", 21}});
    Aplicar(op, opId, kProveedor, hoy, {{"  FK", "000700000005A", 1000}});

    // Finishes the batches in declaration order; the first failure copies its message into error,
    // when one is given, and returns, leaving later batches unfinished.
    for (Lote* l : {&cpte_, &compras_, &asientos_, &aplicacion_, &insumos_, &saldos_})
        if (!l->Terminar()) {
            if (error) *error = l->Error();
            return false;
        }
    return true;
}

}  // namespace

// Runs the fixture on the context's connection, with any error message going to c.error.
bool CargarRecibos(ContextoDemo& c) {
    Recibos r(c.cnn);
    return r.Ejecutar(&c.error);
}

}  // namespace demo
