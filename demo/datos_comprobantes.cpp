// Vouchers of every family the printing code handles, with their items, journal
// entries, applications, notes, tasks and electronic data.
#include "demo/datos_demo.h"
#include "demo/sql_demo.h"

#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"

#include <QMap>
#include <algorithm>
#include <cmath>
#include <memory>

namespace demo {

namespace {

// A client or a supplier: code, business name, tax number and tax condition. Suppliers get
// condition "1" in LeerMaestros because their query does not read one.
struct Cliente {
    QString codigo, nombre, cuit, condicionIva;
};
// An article from the master table. precio includes the tax at rate iva, which Items and Factura
// take off by dividing by 1 + iva/100. pesable makes Lineas draw a fractional quantity.
struct Articulo {
    QString codigo, descripcion, unidad;
    double precio = 0, iva = 21;
    bool pesable = false;
};
// articulo points into articulos_, which is filled only in LeerMaestros before any line is made.
// Lines copied into pedidos_ can therefore still be read by later delivery notes.
struct Linea {
    const Articulo* articulo = nullptr;
    double cantidad = 0;
};

// Rounds to cents, with halves going away from zero: 14.996 gives 15 and -3.456 gives -3.46.
double Redondo(double v) { return std::round(v * 100.0) / 100.0; }

// One kind of voucher: how many, who writes it, how it is called.
struct Tipo {
    // cantidad is how many vouchers of the type Ejecutar schedules, 244 in all. usuarios lists who
    // may write one, and one of them is drawn per voucher. tc chooses the generating method in
    // Ejecutar; "  FC", "  NC", "  ND" and "  FP" all fall through to Factura.
    const char* tc;
    const char* nombre;
    const char* programa;
    const char* ventana;
    int cantidad;
    const char* usuarios;  // comma-separated
};

constexpr Tipo kTipos[] = {
    {"  FC", "Factura", "FACTURACION", "Facturación", 90, "ANA,MARTA"},
    {"  NC", "Nota de Crédito", "FACTURACION", "Facturación", 10, "ANA,MARTA"},
    {"  ND", "Nota de Débito", "FACTURACION", "Facturación", 6, "MARTA"},
    {"  FP", "Factura Proforma", "FACTURACION", "Facturas proforma", 6, "ANA"},
    {"  NP", "Nota de Pedido", "PEDIDOS", "Notas de pedido", 30, "ANA,MARTA"},
    {"  RM", "Remito", "STOCK", "Remitos", 15, "CARLOS"},
    {"  OT", "Orden de Trabajo", "SERVICIOS", "Órdenes de trabajo", 8, "ADMINISTRADOR"},
    {"CBCT", "Recibo de Cobranza", "RECIBOS", "Cobranzas", 40, "O'BRIEN"},
    {"  CB", "Cobranza", "RECIBOS", "Cobranzas", 8, "O'BRIEN"},
    {" OPG", "Orden de Pago", "PAGOS", "Órdenes de pago", 15, "O'BRIEN"},
    {"  AS", "Asiento Contable", "CONTABILIDAD", "Asientos contables", 12, "ADMINISTRADOR,MARTA"},
    {"  RN", "Reintegro", "CONTABILIDAD", "Asientos contables", 4, "ADMINISTRADOR"},
};

// The header columns only some families fill; literals, NULL when not set.
struct Extra {
    // Each field already holds an SQL literal and goes into the header row as it stands. The
    // defaults leave the fiscal and origin columns NULL, the currency "1" and the rate 1.
    QString codCpteAfip = NuloSql(), documentoTipo = NuloSql(), documento = NuloSql(), condicionIva = NuloSql();
    QString tcOrigen = NuloSql(), origen = NuloSql();
    QString moneda = TextoSql(QStringLiteral("1"));
    double cotizacion = 1;
};

// A scheduled voucher: its type, pointing into the static kTipos, and the moment it is dated.
struct Pendiente {
    const Tipo* tipo;
    QDateTime fecha;
};

// Builds the random vouchers. Ejecutar reads the masters, opens one batch per table, generates
// each voucher in date order and flushes the batches in Terminar. The methods share state:
// numeros_ numbers every series, asiento_ numbers journal entries, facturas_ holds invoices that
// credit notes and receipts refer to, and pedidos_ holds orders for delivery notes. Every draw on
// c_.azar, Cabecera's seller included, is part of the sequence that later vouchers receive.
class Generador {
public:
    explicit Generador(ContextoDemo& c) : c_(c) {}
    bool Ejecutar();

private:
    bool LeerMaestros();
    QString NuevoId(const QString& tc, const QString& sucursal, const QString& letra);
    QVector<Linea> Lineas(int desde, int hasta, bool soloCocina = false);
    void Cabecera(const QString& tc, const QString& id, const QDateTime& fecha, const QString& cuenta,
                  const QString& nombre, double importe, double neto, const QString& unegocio, const Extra& extra = {});
    void CabeceraVendedor(const QString& tc, const QString& id, const QDateTime& fecha, const QString& cuenta,
                          const QString& nombre, double importe, double neto, const QString& unegocio,
                          const Extra& extra, const QString& vendedor);
    void Items(const QString& tc, const QString& id, const QVector<Linea>& lineas, bool conPreparado);
    void Asiento(const QString& tc, const QString& id, const QDateTime& fecha, const QList<QStringList>& lineas);
    void Registrar(const Tipo& t, const QString& id, const QDateTime& fecha, const QString& usuario,
                   const QString& cuenta, double importe);

    void Factura(const Tipo& t, const QDateTime& fecha, const QString& usuario);
    void Pedido(const Tipo& t, const QDateTime& fecha, const QString& usuario);
    void Remito(const Tipo& t, const QDateTime& fecha, const QString& usuario);
    void OrdenTrabajo(const Tipo& t, const QDateTime& fecha, const QString& usuario);
    void Recibo(const Tipo& t, const QDateTime& fecha, const QString& usuario);
    void OrdenPago(const Tipo& t, const QDateTime& fecha, const QString& usuario);
    void AsientoManual(const Tipo& t, const QDateTime& fecha, const QString& usuario);
    void Cotizaciones();
    void ComprobantesImpresion();
    bool Terminar();

    ContextoDemo& c_;
    QVector<Cliente> clientes_;
    QVector<Cliente> proveedores_;
    QVector<Articulo> articulos_;
    // Last number used per series, keyed by tc, branch and letter together. operator[] starts a
    // new series at 0, so its first id ends in 00000001.
    QMap<QString, int> numeros_;
    // Journal entry number, raised once per Asiento call so that every line of one entry shares
    // it.
    int asiento_ = 0;
    // An "  FC" invoice still open for receipts. importe is its total and aplicado is what
    // receipts have paid so far. Ejecutar writes importe - aplicado as its balance.
    struct Abierta {
        QString tc, id, cuenta;
        double importe = 0, aplicado = 0;
        QDateTime fecha;
    };
    QVector<Abierta> facturas_;
    // Order id and its lines, kept so that a later delivery note can deliver part of them.
    QVector<QPair<QString, QVector<Linea>>> pedidos_;

    // One batch per table. Ejecutar creates all of them before the first voucher, and Terminar
    // flushes them in this order.
    std::unique_ptr<Lote> cpte_, insumos_, asientos_, aplicacion_, electronicos_, observ_, stock_, compras_, tareas_,
        diarios_, saldos_, cotizacion_, despachos_;
};

// SkipEmptyParts means an empty list or a trailing comma adds no empty column name.
QStringList Columnas(const char* lista) {
    return QString::fromLatin1(lista).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// Reads active clients, all suppliers and unsuspended articles, each ordered by code, through one
// Recordset that is closed between queries. A failed query sets c_.error together with the
// connection's message.
bool Generador::LeerMaestros() {
    ado::Recordset rs;
    if (!rs.Open(
            QStringLiteral("SELECT CODIGO, RAZON_SOCIAL, CUIT, CondicionIva FROM MA_CLIENTES WHERE Dada_De_Baja = 0 "
                           "ORDER BY CODIGO"),
            c_.cnn, ado::adOpenStatic)) {
        c_.error = QStringLiteral("No se pudieron leer los clientes: ") + ErrorConexion(c_.cnn);
        return false;
    }
    for (; !rs.Eof(); rs.MoveNext())
        clientes_.append(
            {rs.Valor(0).toString(), rs.Valor(1).toString(), rs.Valor(2).toString(), rs.Valor(3).toString()});
    rs.Close();
    if (!rs.Open(QStringLiteral("SELECT CODIGO, RAZON_SOCIAL, CUIT FROM MA_PROVEEDORES ORDER BY CODIGO"), c_.cnn,
                 ado::adOpenStatic)) {
        c_.error = QStringLiteral("No se pudieron leer los proveedores: ") + ErrorConexion(c_.cnn);
        return false;
    }
    for (; !rs.Eof(); rs.MoveNext())
        proveedores_.append(
            {rs.Valor(0).toString(), rs.Valor(1).toString(), rs.Valor(2).toString(), QStringLiteral("1")});
    rs.Close();
    if (!rs.Open(QStringLiteral("SELECT IDARTICULO, DESCRIPCION, IdUnidad, PRECIO1, alicIva, Pesable FROM MA_ARTICULOS "
                                "WHERE SUSPENDIDO = 0 ORDER BY IDARTICULO"),
                 c_.cnn, ado::adOpenStatic)) {
        c_.error = QStringLiteral("No se pudieron leer los artículos: ") + ErrorConexion(c_.cnn);
        return false;
    }
    for (; !rs.Eof(); rs.MoveNext()) {
        Articulo a;
        a.codigo = rs.Valor(0).toString();
        a.descripcion = rs.Valor(1).toString();
        a.unidad = rs.Valor(2).toString();
        a.precio = rs.Valor(3).toDouble();
        a.iva = rs.Valor(4).toDouble();
        a.pesable = rs.Valor(5).toInt() != 0;
        articulos_.append(a);
    }
    // Lineas with soloCocina draws article indices from 3 upwards, so at least four articles are
    // needed for that range to exist.
    if (clientes_.isEmpty() || proveedores_.isEmpty() || articulos_.size() < 4) {
        c_.error = QStringLiteral("Faltan clientes, proveedores o artículos en los datos fijos de la demo");
        return false;
    }
    return true;
}

// The third call for "  FC", "0001", "A" returns "000100000003A": eight zero-padded digits between
// branch and letter. Letters count separately, so A and B invoices of one branch each start at 1.
QString Generador::NuevoId(const QString& tc, const QString& sucursal, const QString& letra) {
    const int n = ++numeros_[tc + sucursal + letra];
    return sucursal + QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')) + letra;
}

// Formats an id for display without its letter: "000100000003A" becomes "0001-00000003".
QString Mostrar(const QString& id) { return id.left(4) + QLatin1Char('-') + id.mid(4, 8); }

// Draws how many lines to make, then an article and a quantity for each line; articles may repeat.
// With soloCocina the index runs from 3 to the smaller of 12 and the last index, so with 20
// articles it is 3 to 12. Weighable articles get 0.25 to 3.5 rounded to cents, and the others get
// 1 to 12 units.
QVector<Linea> Generador::Lineas(int desde, int hasta, bool soloCocina) {
    QVector<Linea> lineas;
    const int n = static_cast<int>(c_.azar.Entero(desde, hasta));
    for (int i = 0; i < n; ++i) {
        // The first nine articles sell in shops, the next four are kitchen and bar items.
        const int limite = static_cast<int>(articulos_.size()) - 1;
        const Articulo& a = articulos_[static_cast<int>(soloCocina ? c_.azar.Entero(3, std::min(12, limite))
                                                                   : c_.azar.Entero(0, limite))];
        const double cantidad =
            a.pesable ? Redondo(c_.azar.Real(0.25, 3.5)) : static_cast<double>(c_.azar.Entero(1, 12));
        lineas.append({&a, cantidad});
    }
    return lineas;
}

// Draws a seller "   1", "   2" or "   3" and passes everything to CabeceraVendedor.
// ComprobantesImpresion calls CabeceraVendedor directly, so it makes no draw.
void Generador::Cabecera(const QString& tc, const QString& id, const QDateTime& fecha, const QString& cuenta,
                         const QString& nombre, double importe, double neto, const QString& unegocio, const Extra& e) {
    CabeceraVendedor(tc, id, fecha, cuenta, nombre, importe, neto, unegocio, e,
                     QStringLiteral("   %1").arg(c_.azar.Entero(1, 3)));
}

// Values follow the column order given to cpte_ in Ejecutar. The five retention and discount
// amounts are zero, transporte and Observaciones are NULL, and the currency, fiscal and origin
// columns come from Extra unchanged.
void Generador::CabeceraVendedor(const QString& tc, const QString& id, const QDateTime& fecha, const QString& cuenta,
                                 const QString& nombre, double importe, double neto, const QString& unegocio,
                                 const Extra& e, const QString& vendedor) {
    cpte_->Agregar({TextoSql(tc),
                    TextoSql(id),
                    EnteroSql(0),
                    FechaSql(fecha),
                    TextoSql(cuenta),
                    TextoSql(nombre),
                    DecimalSql(importe, 4),
                    DecimalSql(neto, 4),
                    e.moneda,
                    DecimalSql(e.cotizacion, 4),
                    TextoSql(unegocio),
                    e.codCpteAfip,
                    e.documentoTipo,
                    e.documento,
                    e.condicionIva,
                    e.tcOrigen,
                    e.origen,
                    DecimalSql(0, 4),
                    DecimalSql(0, 4),
                    DecimalSql(0, 4),
                    DecimalSql(0, 4),
                    DecimalSql(0, 4),
                    TextoSql(vendedor),
                    NuloSql(),
                    NuloSql()});
}

// Writes one item row per line. The net price takes off the article's rate, so 2850 at 21% gives
// 2355.37. With conPreparado, a line has a 40% chance of being half prepared, rounded down: 5
// gives 2 and 0.75 gives 0, leaving the line pending. That chance is drawn only when conPreparado
// is true. Only article "0001" carries a batch, which also sets ControladoPor to "1".
void Generador::Items(const QString& tc, const QString& id, const QVector<Linea>& lineas, bool conPreparado) {
    for (const Linea& l : lineas) {
        const Articulo& a = *l.articulo;
        const double sinIva = Redondo(a.precio / (1.0 + a.iva / 100.0));
        const double preparada = conPreparado && c_.azar.Probabilidad(0.4) ? std::floor(l.cantidad / 2.0) : l.cantidad;
        const QString lote = a.codigo == QLatin1String("0001") ? QStringLiteral("L2024-001|L2024-002") : QString();
        insumos_->Agregar({TextoSql(tc),
                           TextoSql(id),
                           EnteroSql(0),
                           TextoSql(a.codigo),
                           TextoSql(a.descripcion),
                           TextoSql(a.unidad),
                           DecimalSql(l.cantidad, 3),
                           DecimalSql(preparada, 3),
                           DecimalSql(l.cantidad, 3),
                           DecimalSql(a.precio, 4),
                           DecimalSql(sinIva, 4),
                           DecimalSql(Redondo(a.precio * l.cantidad), 4),
                           DecimalSql(a.iva),
                           lote.isEmpty() ? NuloSql() : TextoSql(lote),
                           NuloSql(),
                           DecimalSql(0),
                           DecimalSql(0, 4),
                           TextoSql(lote.isEmpty() ? QStringLiteral("0") : QStringLiteral("1")),
                           DecimalSql(l.cantidad, 3),
                           TextoSql(a.unidad),
                           DecimalSql(1, 3),
                           DecimalSql(l.cantidad, 3),
                           TextoSql(a.unidad),
                           DecimalSql(a.precio, 4)});
    }
}

// Writes one row per line under a new entry number. Each row is dated at midnight of the voucher's
// day, with the id split into branch, number and letter. Each line's fourth element is already an
// SQL literal and fills both IMPORTE and CABIMPORTE.
void Generador::Asiento(const QString& tc, const QString& id, const QDateTime& fecha,
                        const QList<QStringList>& lineas) {
    ++asiento_;
    const QDateTime dia(fecha.date(), QTime(0, 0));
    for (const QStringList& l : lineas) {
        // l: account, detail, "D"/"H", amount, then optional instrument columns
        QStringList v = {TextoSql(tc),
                         TextoSql(id.left(4)),
                         TextoSql(id.mid(4, 8)),
                         TextoSql(id.right(1)),
                         FechaSql(dia),
                         NuloSql(),
                         EnteroSql(asiento_),
                         EnteroSql(fecha.date().month()),
                         EnteroSql(fecha.date().year()),
                         TextoSql(l[0]),
                         TextoSql(l[1]),
                         TextoSql(l[2]),
                         l[3],
                         l[3],
                         TextoSql(QStringLiteral("1")),
                         DecimalSql(1, 4),
                         EnteroSql(0)};
        // Elements 4 to 10 fill the seven columns from NROCOMPROBANTEBANCARIO to TJ_cuotas. A
        // shorter line leaves the rest NULL, so a four-element cash line ends with seven NULLs.
        for (int i = 4; i < 11; ++i) v.append(i < l.size() ? l[i] : NuloSql());
        asientos_->Agregar(v);
    }
}

// Adds the voucher to c_.comprobantes, which Terminar sorts by date. The description is name,
// letter and displayed number, as in "Factura A 0001-00000003".
void Generador::Registrar(const Tipo& t, const QString& id, const QDateTime& fecha, const QString& usuario,
                          const QString& cuenta, double importe) {
    ComprobanteDemo d;
    d.tc = QString::fromLatin1(t.tc);
    d.id = id;
    d.descripcion = QString::fromUtf8(t.nombre) + QLatin1Char(' ') + id.right(1) + QLatin1Char(' ') + Mostrar(id);
    d.programa = QString::fromUtf8(t.programa);
    d.ventana = QString::fromUtf8(t.ventana);
    d.usuario = usuario;
    d.cuenta = cuenta;
    d.fecha = fecha;
    d.importe = importe;
    c_.comprobantes.append(d);
}

// Makes an invoice, credit note, debit note or proforma. 80% go to unit "   1" and branch "0001",
// the rest to "   2" and "0002". Proformas use letter X; otherwise a client with condition "1"
// gets A and any other gets B. Proformas get no fiscal code, electronic data or journal entry, and
// only "  FC" stays open for receipts.
void Generador::Factura(const Tipo& t, const QDateTime& fecha, const QString& usuario) {
    const QString tc = QString::fromLatin1(t.tc);
    const Cliente& cli = c_.azar.Elegir(clientes_);
    const bool central = c_.azar.Probabilidad(0.8);
    const QString unegocio = central ? QStringLiteral("   1") : QStringLiteral("   2");
    const QString sucursal = central ? QStringLiteral("0001") : QStringLiteral("0002");
    const bool proforma = tc == QLatin1String("  FP");
    const QString letra = proforma
                              ? QStringLiteral("X")
                              : (cli.condicionIva == QLatin1String("1") ? QStringLiteral("A") : QStringLiteral("B"));
    const QString id = NuevoId(tc, sucursal, letra);
    const bool notaDebito = tc == QLatin1String("  ND");
    const bool notaCredito = tc == QLatin1String("  NC");

    QVector<Linea> lineas = notaDebito ? QVector<Linea>() : Lineas(1, notaCredito ? 2 : 4);
    double total = 0, neto = 0;
    for (const Linea& l : lineas) {
        total += Redondo(l.articulo->precio * l.cantidad);
        neto += Redondo(l.articulo->precio / (1.0 + l.articulo->iva / 100.0) * l.cantidad);
    }
    if (notaDebito) {
        // A debit note has no lines. Its amount is drawn between 1500 and 25000 and recorded as an
        // "OC" note, with the net taken at 21%: 12100 gives 10000.
        total = Redondo(c_.azar.Real(1500, 25000));
        neto = Redondo(total / 1.21);
        observ_->Agregar({TextoSql(tc), TextoSql(id), EnteroSql(0), TextoSql(QStringLiteral("OC")),
                          TextoSql(QStringLiteral("Intereses por pago fuera de término")), DecimalSql(total, 4),
                          DecimalSql(neto, 4), NuloSql(), NuloSql()});
    }
    total = Redondo(total);
    neto = Redondo(neto);

    // Codes depend on letter and kind: A gives 1, 2 or 3 for invoice, debit note and credit note,
    // and any other letter gives 6, 7 or 8. Proformas never store one.
    const int afip = letra == QLatin1String("A") ? (notaCredito  ? 3
                                                    : notaDebito ? 2
                                                                 : 1)
                                                 : (notaCredito  ? 8
                                                    : notaDebito ? 7
                                                                 : 6);
    // A tax number of exactly 11 characters is sent with document type 80. Anything else sends
    // type 99 and document "0".
    const bool conCuit = cli.cuit.size() == 11;
    Extra extra;
    if (!proforma) extra.codCpteAfip = EnteroSql(afip);
    extra.documentoTipo = EnteroSql(conCuit ? 80 : 99);
    extra.documento = TextoSql(conCuit ? cli.cuit : QStringLiteral("0"));
    extra.condicionIva = TextoSql(cli.condicionIva);
    // The credit note's origin is any earlier "  FC", paid or not. Before the first invoice
    // exists, the origin stays NULL.
    if (notaCredito && !facturas_.isEmpty()) {
        const Abierta& f = facturas_[static_cast<int>(c_.azar.Entero(0, facturas_.size() - 1))];
        extra.tcOrigen = TextoSql(f.tc);
        extra.origen = TextoSql(f.id);
    }
    // About one in twenty non-proforma vouchers is in currency "2" at rate 1150. The amounts
    // themselves are not converted.
    if (!proforma && c_.azar.Probabilidad(0.05)) {
        extra.moneda = TextoSql(QStringLiteral("2"));
        extra.cotizacion = 1150;
    }
    Cabecera(tc, id, fecha, cli.codigo, cli.nombre, total, neto, unegocio, extra);
    Items(tc, id, lineas, false);

    // A delivery note dated two days later, with a trip "V-100" to "V-999", for 30% of vouchers,
    // and a thank-you note for 20%.
    if (c_.azar.Probabilidad(0.3))
        observ_->Agregar({TextoSql(tc), TextoSql(id), EnteroSql(0), TextoSql(QStringLiteral("EN")),
                          TextoSql(QStringLiteral("Entregar por la mañana en el depósito del cliente")), NuloSql(),
                          NuloSql(), FechaSql(fecha.addDays(2)),
                          TextoSql(QStringLiteral("V-%1").arg(c_.azar.Entero(100, 999)))});
    if (c_.azar.Probabilidad(0.2))
        observ_->Agregar({TextoSql(tc), TextoSql(id), EnteroSql(0), TextoSql(QStringLiteral("PP")),
                          TextoSql(QStringLiteral("Gracias por su compra")), NuloSql(), NuloSql(), NuloSql(),
                          NuloSql()});

    if (!proforma) {
        // Every invoice and note is electronic: an authorisation code and its
        // expiry. The branch's code follows from its number, so the other
        // random data of the demo stays as it was.
        const QString cae = central ? QStringLiteral("7%1").arg(c_.azar.Entero(1000000000000ll, 9999999999999ll))
                                    : QStringLiteral("74") + id.left(12);
        // Branch "0001" draws a 13-digit number after "7". Branch "0002" uses "74" and the first
        // 12 characters of the id, so "000200000005B" gives "74000200000005". The voucher date is
        // set at midnight, with expiry ten days later.
        electronicos_->Agregar({TextoSql(tc), TextoSql(id), FechaSql(QDateTime(fecha.date(), QTime(0, 0))),
                                TextoSql(cae), FechaSql(QDateTime(fecha.date().addDays(10), QTime(0, 0)))});
        const QString detalle = QString::fromUtf8(t.nombre) + QLatin1Char(' ') + letra + QLatin1Char(' ') + Mostrar(id);
        const QString d = notaCredito ? QStringLiteral("H") : QStringLiteral("D");
        const QString h = notaCredito ? QStringLiteral("D") : QStringLiteral("H");
        // Debits receivables with the total, and credits sales with the net and tax with the
        // difference; a credit note swaps sides. A total of 18035 with net 15765.04 leaves 2269.96
        // of tax, so the entry balances.
        Asiento(tc, id, fecha,
                {{QStringLiteral("1.1.03.01"), detalle, d, DecimalSql(total, 4)},
                 {QStringLiteral("4.1.01.01"), detalle, h, DecimalSql(neto, 4)},
                 {QStringLiteral("2.1.03.01"), detalle, h, DecimalSql(Redondo(total - neto), 4)}});
        if (tc == QLatin1String("  FC")) facturas_.append({tc, id, cli.codigo, total, 0, fecha});
    }
    Registrar(t, id, fecha, usuario, cli.codigo, total);
}

// An order uses branch "0001" and letter X and takes 2 to 5 lines from the kitchen range with
// partial preparation. It nets the total at 10.5% whatever the articles' rates, gets a "Mesa n"
// note with a table from 1 to 24, and is kept in pedidos_.
void Generador::Pedido(const Tipo& t, const QDateTime& fecha, const QString& usuario) {
    const QString tc = QString::fromLatin1(t.tc);
    const Cliente& cli = c_.azar.Elegir(clientes_);
    const QString id = NuevoId(tc, QStringLiteral("0001"), QStringLiteral("X"));
    const QVector<Linea> lineas = Lineas(2, 5, true);
    double total = 0;
    for (const Linea& l : lineas) total += Redondo(l.articulo->precio * l.cantidad);
    total = Redondo(total);
    Cabecera(tc, id, fecha, cli.codigo, cli.nombre, total, Redondo(total / 1.105), QStringLiteral("   1"));
    Items(tc, id, lineas, true);
    observ_->Agregar({TextoSql(tc), TextoSql(id), EnteroSql(0), TextoSql(QStringLiteral("EN")),
                      TextoSql(QStringLiteral("Mesa %1").arg(c_.azar.Entero(1, 24))), NuloSql(), NuloSql(), NuloSql(),
                      NuloSql()});
    pedidos_.append({id, lineas});
    Registrar(t, id, fecha, usuario, cli.codigo, total);
}

// A delivery note draws one earlier order, possibly one already delivered, and takes its lines at
// even positions: five lines give the first, third and fifth. With no orders yet, it draws 1 to 3
// lines of its own. The net takes off 21%, items are written fully prepared, and a stock movement
// in deposit "   1" is added.
void Generador::Remito(const Tipo& t, const QDateTime& fecha, const QString& usuario) {
    const QString tc = QString::fromLatin1(t.tc);
    const Cliente& cli = c_.azar.Elegir(clientes_);
    const QString id = NuevoId(tc, QStringLiteral("0001"), QStringLiteral("R"));
    QVector<Linea> lineas;
    Extra extra;
    extra.condicionIva = TextoSql(cli.condicionIva);
    if (!pedidos_.isEmpty()) {
        const auto& p = pedidos_[static_cast<int>(c_.azar.Entero(0, pedidos_.size() - 1))];
        extra.tcOrigen = TextoSql(QStringLiteral("  NP"));
        extra.origen = TextoSql(p.first);
        // Part of the order is delivered now, the rest stays pending.
        for (int i = 0; i < p.second.size(); i += 2) lineas.append(p.second[i]);
    } else {
        lineas = Lineas(1, 3);
    }
    double total = 0;
    for (const Linea& l : lineas) total += Redondo(l.articulo->precio * l.cantidad);
    Cabecera(tc, id, fecha, cli.codigo, cli.nombre, Redondo(total), Redondo(total / 1.21), QStringLiteral("   1"),
             extra);
    Items(tc, id, lineas, false);
    stock_->Agregar({TextoSql(tc), TextoSql(id), EnteroSql(0), FechaSql(fecha), TextoSql(QStringLiteral("   1"))});
    Registrar(t, id, fecha, usuario, cli.codigo, Redondo(total));
}

// Draws 1 to 3 tasks, possibly repeated, of 30 to 240 minutes in 15-minute steps; 90 minutes at
// 18000 an hour costs 27000. Minutes go into the Horas column, and each task also gets a diary
// row. The header is written last because only then is the total known; no item rows are made.
void Generador::OrdenTrabajo(const Tipo& t, const QDateTime& fecha, const QString& usuario) {
    const QString tc = QString::fromLatin1(t.tc);
    const Cliente& cli = c_.azar.Elegir(clientes_);
    const QString id = NuevoId(tc, QStringLiteral("0001"), QStringLiteral("X"));
    static const char* const kTareas[][2] = {
        {"T01", "Instalación"}, {"T02", "Reparación"}, {"T03", "Visita técnica"}, {"T04", "Capacitación"}};
    const double valorHora = 18000;
    double total = 0;
    const int n = static_cast<int>(c_.azar.Entero(1, 3));
    for (int i = 0; i < n; ++i) {
        const auto& tarea = kTareas[c_.azar.Entero(0, 3)];
        const int minutos = static_cast<int>(c_.azar.Entero(2, 16)) * 15;
        const double importe = Redondo(valorHora * minutos / 60.0);
        total += importe;
        tareas_->Agregar(
            {TextoSql(tc), TextoSql(id), EnteroSql(0), TextoSql(QString::fromLatin1(tarea[0])),
             TextoSql(QString::fromUtf8(tarea[1])), EnteroSql(minutos), DecimalSql(valorHora, 4),
             DecimalSql(importe, 4), DecimalSql(Redondo(valorHora / 1.21), 4),
             TextoSql(QStringLiteral("Trabajo realizado en el local del cliente.\nSe dejó el equipo funcionando."))});
        diarios_->Agregar({TextoSql(tc), TextoSql(id), EnteroSql(0), TextoSql(QString::fromLatin1(tarea[0])),
                           TextoSql(QString::fromUtf8(tarea[1])), TextoSql(QStringLiteral("Registro del técnico")),
                           EnteroSql(minutos), FechaSql(fecha)});
    }
    Cabecera(tc, id, fecha, cli.codigo, cli.nombre, Redondo(total), Redondo(total / 1.21), QStringLiteral("   1"));
    Registrar(t, id, fecha, usuario, cli.codigo, Redondo(total));
}

void Generador::Recibo(const Tipo& t, const QDateTime& fecha, const QString& usuario) {
    const QString tc = QString::fromLatin1(t.tc);
    const QString id = NuevoId(tc, QStringLiteral("0001"), QStringLiteral("X"));
    // The receipt settles an open invoice when there is one, else it is paid on account.
    int elegida = -1;
    // Makes up to eight draws among the last 25 invoices, or among all of them when there are
    // fewer, looking for one with a balance. If all eight land on paid ones, the receipt goes on
    // account for a random 5000 to 90000.
    for (int intento = 0; intento < 8 && !facturas_.isEmpty(); ++intento) {
        const int i =
            static_cast<int>(c_.azar.Entero(std::max<qsizetype>(0, facturas_.size() - 25), facturas_.size() - 1));
        if (facturas_[i].aplicado < facturas_[i].importe) {
            elegida = i;
            break;
        }
    }
    // The client is the one whose code matches the chosen invoice's account, since every invoice
    // in facturas_ was made for a client drawn from clientes_.
    const Cliente& cli = elegida >= 0
                             ? *std::find_if(clientes_.cbegin(), clientes_.cend(),
                                             [&](const Cliente& x) { return x.codigo == facturas_[elegida].cuenta; })
                             : c_.azar.Elegir(clientes_);
    double total =
        elegida >= 0 ? facturas_[elegida].importe - facturas_[elegida].aplicado : Redondo(c_.azar.Real(5000, 90000));
    // A 30% chance of paying only half the balance: 12100.50 gives 6050.25 and leaves the rest
    // open.
    if (elegida >= 0 && c_.azar.Probabilidad(0.3)) total = Redondo(total / 2);
    total = Redondo(total);

    const QString detalle = QString::fromUtf8(t.nombre) + QStringLiteral(" X ") + Mostrar(id);
    QList<QStringList> lineas;
    double resto = total;
    // One receipt in ten carries a 3% tax retention, debited to its own account and taken out of
    // what the payment means must cover. On 10000, 300 is retained and 9700 is left.
    if (c_.azar.Probabilidad(0.1)) {
        const double ret = Redondo(total * 0.03);
        lineas.append(
            {QStringLiteral("1.1.04.01"), QStringLiteral("Retención de IVA"), QStringLiteral("D"), DecimalSql(ret, 4)});
        resto -= ret;
    }
    // Each means except the last takes half of what is left, and the last takes the rest, so the
    // debits add up to the total. 9700 over three means gives 4850, 2425 and 2425.
    const int medios = static_cast<int>(c_.azar.Entero(1, 3));
    for (int m = 0; m < medios; ++m) {
        const double parte = m + 1 == medios ? Redondo(resto) : Redondo(resto / 2);
        resto -= parte;
        // Cash fills only the four basic columns. A card line fills tj_observaciones with the
        // brand, TJ_NroCupon, TJ_NroSocio with a masked number, and TJ_cuotas with 1 to 6. A
        // cheque fills NROCOMPROBANTEBANCARIO, IdBanco "   1" or "   7", and vencimiento 30 days
        // later.
        switch (c_.azar.Entero(0, 2)) {
            case 0:
                lineas.append({QStringLiteral("1.1.01.01"), QStringLiteral("Efectivo"), QStringLiteral("D"),
                               DecimalSql(parte, 4)});
                break;
            case 1:
                lineas.append({QStringLiteral("1.1.01.05"), QStringLiteral("Tarjeta de crédito"), QStringLiteral("D"),
                               DecimalSql(parte, 4), NuloSql(), TextoSql(QStringLiteral("Visa")), NuloSql(), NuloSql(),
                               TextoSql(QStringLiteral("%1").arg(c_.azar.Entero(10000, 99999))),
                               TextoSql(QStringLiteral("4509********%1").arg(c_.azar.Entero(1000, 9999))),
                               EnteroSql(c_.azar.Entero(1, 6))});
                break;
            default:
                lineas.append({QStringLiteral("1.1.01.02"), QStringLiteral("Cheque"), QStringLiteral("D"),
                               DecimalSql(parte, 4),
                               TextoSql(QStringLiteral("%1").arg(c_.azar.Entero(10000000, 99999999))), NuloSql(),
                               TextoSql(QStringLiteral("   %1").arg(c_.azar.Elegir(QVector<int>{1, 7}))),
                               FechaSql(QDateTime(fecha.date().addDays(30), QTime(0, 0)))});
                break;
        }
    }
    // The balancing credit to receivables carries the whole total, and the header shows the total
    // as both amount and net.
    lineas.append({QStringLiteral("1.1.03.01"), detalle, QStringLiteral("H"), DecimalSql(total, 4)});
    Extra extra;
    extra.condicionIva = TextoSql(cli.condicionIva);
    Cabecera(tc, id, fecha, cli.codigo, cli.nombre, total, total, QStringLiteral("   1"), extra);
    Asiento(tc, id, fecha, lineas);
    // Applying the receipt raises the invoice's paid amount, which later receipts and the final
    // balance read. It also writes an application row naming the receipt both as itself and as the
    // voucher to print.
    if (elegida >= 0) {
        Abierta& f = facturas_[elegida];
        f.aplicado += total;
        aplicacion_->Agregar({TextoSql(tc), TextoSql(id), TextoSql(id.left(4)), TextoSql(id.mid(4, 8)),
                              TextoSql(id.right(1)), TextoSql(cli.codigo), TextoSql(f.tc), TextoSql(f.id),
                              TextoSql(f.id.left(4)), TextoSql(f.id.mid(4, 8)), TextoSql(f.id.right(1)),
                              DecimalSql(total, 4), TextoSql(tc), TextoSql(id), FechaSql(fecha)});
    }
    Registrar(t, id, fecha, usuario, cli.codigo, total);
}

// Each payment order first makes a supplier invoice "  FK" in branch "0003", letter A, dated ten
// days earlier, with its own journal entry. It then writes the order's header, its payment entry
// and an application of the full amount to that invoice. The invoice goes to the purchases table
// only and is not registered.
void Generador::OrdenPago(const Tipo& t, const QDateTime& fecha, const QString& usuario) {
    const QString tc = QString::fromLatin1(t.tc);
    const Cliente& prov = c_.azar.Elegir(proveedores_);
    const QString id = NuevoId(tc, QStringLiteral("0001"), QStringLiteral("X"));
    const QString compra = NuevoId(QStringLiteral("  FK"), QStringLiteral("0003"), QStringLiteral("A"));
    const double total = Redondo(c_.azar.Real(50000, 900000));
    compras_->Agregar({TextoSql(QStringLiteral("  FK")), TextoSql(compra), EnteroSql(0), FechaSql(fecha.addDays(-10)),
                       DecimalSql(total, 4), TextoSql(prov.codigo), TextoSql(prov.nombre)});
    // The purchase's own journal entry: the order's print finds the date and
    // amount of what it pays there.
    Asiento(QStringLiteral("  FK"), compra, fecha.addDays(-10),
            {{QStringLiteral("5.2.01.01"), QStringLiteral("Compra a ") + prov.nombre, QStringLiteral("D"),
              DecimalSql(total, 4)},
             {QStringLiteral("2.1.01.01"), QStringLiteral("Compra a ") + prov.nombre, QStringLiteral("H"),
              DecimalSql(total, 4)}});
    Cabecera(tc, id, fecha, prov.codigo, prov.nombre, total, total, QStringLiteral("   1"));
    // Amounts over 200000 are paid by transfer from the bank account, the rest in cash: 250000
    // goes by transfer and 150000 in cash.
    const bool banco = total > 200000;
    Asiento(tc, id, fecha,
            {{QStringLiteral("2.1.01.01"), QStringLiteral("Pago a ") + prov.nombre, QStringLiteral("D"),
              DecimalSql(total, 4)},
             {banco ? QStringLiteral("1.1.02.01") : QStringLiteral("1.1.01.01"),
              banco ? QStringLiteral("Transferencia") : QStringLiteral("Efectivo"), QStringLiteral("H"),
              DecimalSql(total, 4)}});
    aplicacion_->Agregar({TextoSql(tc), TextoSql(id), TextoSql(id.left(4)), TextoSql(id.mid(4, 8)),
                          TextoSql(id.right(1)), TextoSql(prov.codigo), TextoSql(QStringLiteral("  FK")),
                          TextoSql(compra), TextoSql(compra.left(4)), TextoSql(compra.mid(4, 8)),
                          TextoSql(compra.right(1)), DecimalSql(total, 4), TextoSql(tc), TextoSql(id),
                          FechaSql(fecha)});
    Registrar(t, id, fecha, usuario, prov.codigo, total);
}

// Half the manual entries are salaries of 800000 to 1500000, the rest bank charges of 2000 to
// 30000. Each is debited to its expense account and credited to the bank, and the header and
// registration carry no account.
void Generador::AsientoManual(const Tipo& t, const QDateTime& fecha, const QString& usuario) {
    const QString tc = QString::fromLatin1(t.tc);
    const QString id = NuevoId(tc, QStringLiteral("0001"), QStringLiteral("X"));
    const bool sueldos = c_.azar.Probabilidad(0.5);
    const double total = Redondo(sueldos ? c_.azar.Real(800000, 1500000) : c_.azar.Real(2000, 30000));
    const QString cuenta = sueldos ? QStringLiteral("5.2.01.02") : QStringLiteral("5.2.01.01");
    const QString detalle =
        sueldos ? QStringLiteral("Liquidación de sueldos") : QStringLiteral("Gastos bancarios del mes");
    Cabecera(tc, id, fecha, QString(), detalle, total, total, QStringLiteral("   1"));
    Asiento(tc, id, fecha,
            {{cuenta, detalle, QStringLiteral("D"), DecimalSql(total, 4)},
             {QStringLiteral("1.1.02.01"), detalle, QStringLiteral("H"), DecimalSql(total, 4)}});
    Registrar(t, id, fecha, usuario, QString(), total);
}

// Writes one rate row a week from Inicio to ahora, at 10:00. The base is 900 + 350 × days/548, so
// 1075 at 274 days, plus noise of up to 10 either way. The second value is the first times 1.08.
void Generador::Cotizaciones() {
    for (QDateTime d = c_.Inicio(); d <= c_.ahora; d = d.addDays(7)) {
        const double avance = static_cast<double>(c_.Inicio().daysTo(d)) / 548.0;
        const double dolar = Redondo(900 + 350 * avance + c_.azar.Real(-10, 10));
        cotizacion_->Agregar(
            {FechaSql(QDateTime(d.date(), QTime(10, 0))), DecimalSql(dolar, 4), DecimalSql(Redondo(dolar * 1.08), 4)});
    }
}

// Steps run in this order: masters, batches, one fixed early invoice, the scheduled vouchers, the
// balances of open invoices, three purchase orders, weekly rates, the fixed print vouchers, and
// finally Terminar. Moving a step changes which draws each voucher gets.
bool Generador::Ejecutar() {
    if (!LeerMaestros()) return false;
    ado::Connection& k = c_.cnn;
    cpte_ = std::make_unique<Lote>(
        k, QStringLiteral("V_MV_CPTE"),
        Columnas("TC,IdComprobante,IdComplemento,Fecha,CUENTA,Nombre,Importe,Importe_S_IVA,Moneda,"
                 "Cotizacion,UNegocio,CodCpteAfip,documentotipo,DOCUMENTONUMERO,CondicionIva,TcOrigen,"
                 "ComprobanteOrigen,RetGan_Importe,RetIVA_importe,RETIBR_Importe,ImpDescuento1,"
                 "retsuss_importe,IdVendedor,transporte,Observaciones"));
    insumos_ = std::make_unique<Lote>(
        k, QStringLiteral("V_MV_CpteInsumos"),
        Columnas("TC,IDCOMPROBANTE,IDCOMPLEMENTO,IDARTICULO,DESCRIPCION,IdUnidad,CANTIDAD,"
                 "Cantidadpreparada,CANTIDADAFACTURAR,IMPORTE,IMPORTE_S_IVA,Total,alicIva,Nro_Lote,"
                 "Nro_Serie,PorcDto,Impuestos,ControladoPor,CantidadUD,IdUnidadBase,Equiv_UDBase,"
                 "CANTIDAD_ORIGEN,Ud_Pr,Importe_Ud"));
    asientos_ = std::make_unique<Lote>(
        k, QStringLiteral("MV_ASIENTOS"),
        Columnas("TC,SUCURSAL,NUMERO,LETRA,FECHA,FECHASUBDIARIO,[NUMERO ASIENTO],MES_OPERATIVO,"
                 "PERIODO,CUENTA,Detalle,[DEBE-HABER],IMPORTE,CABIMPORTE,Moneda,Cotizacion,ChPropio,"
                 "NROCOMPROBANTEBANCARIO,tj_observaciones,IdBanco,vencimiento,TJ_NroCupon,"
                 "TJ_NroSocio,TJ_cuotas"));
    aplicacion_ =
        std::make_unique<Lote>(k, QStringLiteral("MV_APLICACION"),
                               Columnas("TC,IdComprobante,Sucursal,Numero,Letra,CUENTA,TCO_ORIGEN,IDCOMPROBANTE_ORIGEN,"
                                        "SUCURSAL_ORIGEN,NUMERO_ORIGEN,LETRA_ORIGEN,IMPORTE,TC_PRINT,"
                                        "IDCOMPROBANTE_PRINT,Fecha"));
    electronicos_ = std::make_unique<Lote>(k, QStringLiteral("V_MV_CPTE_ELECTRONICOS"),
                                           Columnas("TC,IDCOMPROBANTE,Fecha_CPTE,CAE,VtoCAE"));
    observ_ =
        std::make_unique<Lote>(k, QStringLiteral("V_MV_CPTE_Observ"),
                               Columnas("TC,IDCOMPROBANTE,IDCOMPLEMENTO,Tipo_Obs,Observacion,Importe,Importe_S_IVA,"
                                        "fechavj,NroViaje"));
    stock_ = std::make_unique<Lote>(k, QStringLiteral("V_MV_STOCK"),
                                    Columnas("TC,IDCOMPROBANTE,IDCOMPLEMENTO,FECHA,IdDeposito"));
    compras_ = std::make_unique<Lote>(k, QStringLiteral("C_MV_CPTE"),
                                      Columnas("TC,IDCOMPROBANTE,IDCOMPLEMENTO,FECHA,IMPORTE,CUENTA,Nombre"));
    tareas_ =
        std::make_unique<Lote>(k, QStringLiteral("V_MV_CPTETAREAS"),
                               Columnas("TC,IDCOMPROBANTE,IDCOMPLEMENTO,IDTAREA,Descripcion,Horas,ValorHora,Total,"
                                        "ValorHora_s_iva,descripcionadicional"));
    diarios_ = std::make_unique<Lote>(
        k, QStringLiteral("V_MV_DIARIOS"),
        Columnas("TC,IDCOMPROBANTE,IDCOMPLEMENTO,IDTAREA,Descripcion,Observaciones,Minutos,Fecha"));
    saldos_ = std::make_unique<Lote>(k, QStringLiteral("VE_SALDOAPLICACION"),
                                     Columnas("TCO_ORIGEN,SUCURSAL_ORIGEN,NUMERO_ORIGEN,LETRA_ORIGEN,CUENTA,SALDO"));
    cotizacion_ = std::make_unique<Lote>(k, QStringLiteral("TA_COTIZACION"), Columnas("FECHA_HORA,MONEDA2,MONEDA3"));
    despachos_ =
        std::make_unique<Lote>(k, QStringLiteral("stk_despachos"), Columnas("NroLote,ControladoPor,Descripcion"));

    // One invoice from before the tax authority's QR start date.
    Factura(kTipos[0], QDateTime(QDate(2020, 11, 16), QTime(11, 20, 5)), QStringLiteral("ANA"));

    // All dates are drawn first and then sorted, so each voucher finds in facturas_ and pedidos_
    // only vouchers not dated after it. The stable sort keeps kTipos order on equal dates.
    QVector<Pendiente> pendientes;
    for (const Tipo& t : kTipos)
        for (int i = 0; i < t.cantidad; ++i)
            pendientes.append({&t, c_.MomentoHabil(c_.Inicio(), c_.ahora.addDays(-1))});
    std::stable_sort(pendientes.begin(), pendientes.end(),
                     [](const Pendiente& a, const Pendiente& b) { return a.fecha < b.fecha; });
    for (const Pendiente& p : pendientes) {
        const QStringList usuarios = QString::fromUtf8(p.tipo->usuarios).split(QLatin1Char(','));
        // One of the type's users is drawn at random for each voucher.
        const QString usuario = c_.azar.Elegir(QVector<QString>(usuarios.cbegin(), usuarios.cend()));
        const QString tc = QString::fromLatin1(p.tipo->tc);
        // Any type not named here, that is "  FC", "  NC", "  ND" and "  FP", goes to Factura.
        if (tc == QLatin1String("  NP"))
            Pedido(*p.tipo, p.fecha, usuario);
        else if (tc == QLatin1String("  RM"))
            Remito(*p.tipo, p.fecha, usuario);
        else if (tc == QLatin1String("  OT"))
            OrdenTrabajo(*p.tipo, p.fecha, usuario);
        else if (tc == QLatin1String("CBCT") || tc == QLatin1String("  CB"))
            Recibo(*p.tipo, p.fecha, usuario);
        else if (tc == QLatin1String(" OPG"))
            OrdenPago(*p.tipo, p.fecha, usuario);
        else if (tc == QLatin1String("  AS") || tc == QLatin1String("  RN"))
            AsientoManual(*p.tipo, p.fecha, usuario);
        else
            Factura(*p.tipo, p.fecha, usuario);
    }
    // One balance row per "  FC", paid ones included with 0: 18035 with 6000 applied leaves 12035.
    for (const Abierta& f : facturas_)
        saldos_->Agregar({TextoSql(f.tc), TextoSql(f.id.left(4)), TextoSql(f.id.mid(4, 8)), TextoSql(f.id.right(1)),
                          TextoSql(f.cuenta), DecimalSql(Redondo(f.importe - f.aplicado), 4)});
    // Three purchase orders to the first suppliers in turn; i % size repeats suppliers when there
    // are fewer than three. They are written to the purchases table only.
    for (int i = 0; i < 3; ++i) {
        const Cliente& prov = proveedores_[i % proveedores_.size()];
        compras_->Agregar({TextoSql(QStringLiteral("  OC")),
                           TextoSql(NuevoId(QStringLiteral("  OC"), QStringLiteral("0001"), QStringLiteral("X"))),
                           EnteroSql(0), FechaSql(c_.MomentoHabil(c_.Inicio(), c_.ahora)),
                           DecimalSql(Redondo(c_.azar.Real(10000, 90000)), 4), TextoSql(prov.codigo),
                           TextoSql(prov.nombre)});
    }
    Cotizaciones();
    // Runs after every random voucher and draws nothing itself.
    ComprobantesImpresion();
    return Terminar();
}

// Fixed vouchers of branch 0005 whose printed lines the print-data tests know
// by heart: invoices A, B and C, a credit note, foreign-currency invoices and
// the rates of their day; notes (one with an apostrophe), other concepts, a
// weighable and a zero-rate item, batches, serial numbers and dispatch
// records; a work order with tasks and diaries; orders and the delivery notes
// made from them. Written without the random generator,
// so the rest of the demo is the same with or without them.
void Generador::ComprobantesImpresion() {
    // Every fixed voucher shares this date, which the rate rows below also use.
    const QDateTime fecha(QDate(2025, 3, 3), QTime(10, 30));
    // One fixed item row. A null lote or serie writes NULL, and preparada left at -1 writes the
    // full quantity as prepared.
    struct Item {
        const char* articulo;
        const char* descripcion;
        const char* unidad;
        double cantidad, importe, sinIva, alicuota;
        const char* lote;
        const char* serie;
        double preparada = -1;   // below the quantity: the line is still pending
    };
    // Writes rows in the same column order as Items; a batch sets ControladoPor to "1".
    auto items = [&](const QString& tc, const QString& id, std::initializer_list<Item> lista) {
        for (const Item& i : lista) {
            const auto textoONulo = [](const char* t) { return t ? TextoSql(QString::fromUtf8(t)) : NuloSql(); };
            insumos_->Agregar({TextoSql(tc), TextoSql(id), EnteroSql(0), TextoSql(QString::fromLatin1(i.articulo)),
                               TextoSql(QString::fromUtf8(i.descripcion)), TextoSql(QString::fromLatin1(i.unidad)),
                               DecimalSql(i.cantidad, 3), DecimalSql(i.preparada < 0 ? i.cantidad : i.preparada, 3),
                               DecimalSql(i.cantidad, 3), DecimalSql(i.importe, 4), DecimalSql(i.sinIva, 4),
                               DecimalSql(Redondo(i.importe * i.cantidad), 4), DecimalSql(i.alicuota),
                               textoONulo(i.lote), textoONulo(i.serie), DecimalSql(0), DecimalSql(0, 4),
                               TextoSql(i.lote ? QStringLiteral("1") : QStringLiteral("0")), DecimalSql(i.cantidad, 3),
                               TextoSql(QString::fromLatin1(i.unidad)), DecimalSql(1, 3), DecimalSql(i.cantidad, 3),
                               TextoSql(QString::fromLatin1(i.unidad)), DecimalSql(i.importe, 4)});
        }
    };
    // Amount, net, trip date and trip number are passed as ready SQL literals, NULL where unused.
    auto nota = [&](const QString& tc, const QString& id, const char* tipo, const QString& texto, const QString& importe,
                    const QString& sinIva, const QString& fechaViaje, const QString& viaje) {
        observ_->Agregar({TextoSql(tc), TextoSql(id), EnteroSql(0), TextoSql(QString::fromLatin1(tipo)), TextoSql(texto),
                          importe, sinIva, fechaViaje, viaje});
    };
    const QString fc = QStringLiteral("  FC");
    // Fiscal data of a fixed voucher; currency and rate stay at their defaults, "1" and 1.
    auto fiscal = [](int afip, int tipoDocumento, const char* documento, const char* condicionIva) {
        Extra e;
        e.codCpteAfip = EnteroSql(afip);
        e.documentoTipo = EnteroSql(tipoDocumento);
        e.documento = TextoSql(QString::fromLatin1(documento));
        e.condicionIva = TextoSql(QString::fromLatin1(condicionIva));
        return e;
    };

    // Invoice A: a batch with its dispatch record, a weighable item, notes and other concepts.
    const QString a = QStringLiteral("000500000001A");
    const Extra extraA = fiscal(1, 80, "30701234561", "1");
    // The total is the items, 2×2850 + 1.25×8900 = 16825, plus the 1210 freight note below.
    CabeceraVendedor(fc, a, fecha, QStringLiteral("000002"), QStringLiteral("Supermercados del Litoral S.A."), 18035,
                     15765.04, QStringLiteral("   1"), extraA, QStringLiteral("   1"));
    items(fc, a,
          {{"0001", "Aceite de girasol 1,5 l", "  UN", 2, 2850, 2355.37, 21, "L2024-001|L2024-002", "2|0"},
           {"0004", "Queso cremoso por kg", "  KG", 1.25, 8900, 8054.3, 10.5, nullptr, nullptr}});
    electronicos_->Agregar({TextoSql(fc), TextoSql(a), FechaSql(QDateTime(fecha.date(), QTime(0, 0))),
                            TextoSql(QStringLiteral("75091234567890")),
                            FechaSql(QDateTime(fecha.date().addDays(10), QTime(0, 0)))});
    // Two header notes, two other concepts (the second at zero) and a closing note.
    nota(fc, a, "EN", QStringLiteral("Entregar en O'Higgins 1230, portón 2"), NuloSql(), NuloSql(), NuloSql(),
         NuloSql());
    nota(fc, a, "EN", QStringLiteral("Segunda nota de encabezado"), NuloSql(), NuloSql(), NuloSql(), NuloSql());
    nota(fc, a, "OC", QStringLiteral("Flete a cargo del cliente"), DecimalSql(1210, 4), DecimalSql(1000, 4),
         FechaSql(QDateTime(QDate(2025, 3, 5), QTime(0, 0))), TextoSql(QStringLiteral("V-120")));
    nota(fc, a, "OC", QStringLiteral("Seguro de la carga 'sin cargo'"), DecimalSql(0, 4), DecimalSql(0, 4), NuloSql(),
         NuloSql());
    nota(fc, a, "PP", QStringLiteral("Gracias por su compra"), NuloSql(), NuloSql(), NuloSql(), NuloSql());

    // Invoice B: prices shown with the tax, serial numbers, a zero-rate item,
    // a batch whose dispatch record gets a row of its own; no notes.
    const QString b = QStringLiteral("000500000001B");
    // Fiscal code 6, document type 99 with document "0" and condition "6". No electronic-data row
    // is written for it.
    const Extra extraB = fiscal(6, 99, "0", "6");
    CabeceraVendedor(fc, b, fecha, QStringLiteral("000001"), QStringLiteral("Almacén Don José"), 7150.5, 6276.5,
                     QStringLiteral("   2"), extraB, QStringLiteral("   1"));
    items(fc, b,
          {{"0006", "Agua mineral 500 ml", "  UN", 3, 700, 700, 21, "L2025-010", nullptr},
           {"0007", "Gaseosa cola 2,25 l", "  UN", 1, 2950, 2438.02, 21, "SN-001|SN-002|SN-003", "1|0|1"},
           {"0020", "Dulce de leche 400 g 'clásico'", "  UN", 1, 2100, 2100, 0, nullptr, nullptr}});

    // Invoice A in dollars; a dispatch description longer than the work table's title column.
    const QString d = QStringLiteral("000500000002A");
    // Same fiscal data as invoice A, but in currency "2" at 1150.
    Extra extraD = extraA;
    extraD.moneda = TextoSql(QStringLiteral("2"));
    extraD.cotizacion = 1150;
    CabeceraVendedor(fc, d, fecha, QStringLiteral("000002"), QStringLiteral("Supermercados del Litoral S.A."), 1500.75,
                     1240.29, QStringLiteral("   1"), extraD, QStringLiteral("   1"));
    items(fc, d, {{"0009", "Vino tinto malbec 750 ml", "  UN", 1, 1500.75, 1240.29, 21, "D-LARGO", nullptr}});
    nota(fc, d, "EN", QStringLiteral("Precios en dólares estadounidenses"), NuloSql(), NuloSql(), NuloSql(),
         NuloSql());
    // The dispatch record for batch "D-LARGO": a fixed text followed by 229 'x' characters.
    despachos_->Agregar({TextoSql(QStringLiteral("D-LARGO")), TextoSql(QStringLiteral("3")),
                         TextoSql(QStringLiteral("Despacho 25001IC04000999D ") + QString(229, QLatin1Char('x')))});
    // Rates of the vouchers' day: the later row is the one that counts.
    cotizacion_->Agregar({FechaSql(QDateTime(fecha.date(), QTime(9, 0))), DecimalSql(340.25, 4), DecimalSql(370, 4)});
    // The 16:00 row's second value, 380.125, equals the rate given to invoice C below.
    cotizacion_->Agregar(
        {FechaSql(QDateTime(fecha.date(), QTime(16, 0))), DecimalSql(350.5, 4), DecimalSql(380.125, 4)});

    // Invoice C in euros to a DNI holder, with one task line.
    const QString c = QStringLiteral("000500000003C");
    // Document type 96 with a hyphenated number, in currency "3" at 380.125.
    Extra extraC = fiscal(11, 96, "28-123-456", "5");
    extraC.moneda = TextoSql(QStringLiteral("3"));
    extraC.cotizacion = 380.125;
    CabeceraVendedor(fc, c, fecha, QStringLiteral("000003"), QStringLiteral("Lucía Fernández"), 12345.67, 12345.67,
                     QStringLiteral("   1"), extraC, QStringLiteral("   1"));
    electronicos_->Agregar({TextoSql(fc), TextoSql(c), FechaSql(QDateTime(fecha.date(), QTime(0, 0))),
                            TextoSql(QStringLiteral("75091234567892")),
                            FechaSql(QDateTime(fecha.date().addDays(10), QTime(0, 0)))});
    // A null adicional writes NULL; minutes are written as a decimal.
    auto tarea = [&](const QString& tc, const QString& id, const char* codigo, const QString& descripcion,
                     double minutos, double valorHora, double total, double sinIva, const QString& adicional) {
        tareas_->Agregar({TextoSql(tc), TextoSql(id), EnteroSql(0), TextoSql(QString::fromLatin1(codigo)),
                          TextoSql(descripcion), DecimalSql(minutos), DecimalSql(valorHora, 4), DecimalSql(total, 4),
                          DecimalSql(sinIva, 4), adicional.isNull() ? NuloSql() : TextoSql(adicional)});
    };
    tarea(fc, c, "T05", QStringLiteral("Capacitación de uso"), 60, 18000, 18000, 14876.03, QString());
    items(fc, c, {{"0010", "Manual de uso", "  UN", 1, 12345.67, 12345.67, 0, nullptr, nullptr}});

    // Credit note A.
    const QString nc = QStringLiteral("  NC");
    const QString n = QStringLiteral("000500000003A");
    // Credit note with fiscal code 3 and a hyphenated tax number. It has an electronic row but no
    // items and no origin.
    CabeceraVendedor(nc, n, fecha, QStringLiteral("000002"), QStringLiteral("Supermercados del Litoral S.A."), 1210,
                     1000, QStringLiteral("   1"), fiscal(3, 80, "30-70123456-1", "1"), QStringLiteral("   1"));
    electronicos_->Agregar({TextoSql(nc), TextoSql(n), FechaSql(QDateTime(fecha.date(), QTime(0, 0))),
                            TextoSql(QStringLiteral("75091234567891")),
                            FechaSql(QDateTime(fecha.date().addDays(10), QTime(0, 0)))});

    // A work order (with the id of an order below): tasks with and without
    // rich additional text, and the diary of a task that has no line of its own.
    const QString ot = QStringLiteral("  OT");
    const QString x = QStringLiteral("000500000001X");
    // Its total is the three tasks below: 37500 + 27000 + 9000 = 73500, where 125 minutes at 18000
    // an hour gives 37500.
    CabeceraVendedor(ot, x, fecha, QStringLiteral("000002"), QStringLiteral("Supermercados del Litoral S.A."), 73500,
                     60743.8, QStringLiteral("   1"), Extra(), QStringLiteral("   1"));
    tarea(ot, x, "T01", QStringLiteral("Instalación de equipo"), 125, 18000, 37500, 14876.03,
          QStringLiteral("Se dejó funcionando."));
    // The additional texts begin with rich-text control words, one in upper case with leading
    // spaces and one in lower case.
    tarea(ot, x, "T02", QStringLiteral("Reparación 'urgente'"), 90, 18000, 27000, 14876.03,
          QStringLiteral("  {\\RTF1\\ANSI Se cambi\\f3 la placa del equipo. \\E9xito \\fa Ú}"));
    tarea(ot, x, "T02", QStringLiteral("Reparación 'urgente'"), 30, 18000, 9000, 14876.03,
          QStringLiteral("{\\rtf1\\ansi Segunda visita al dep\\f3sito}"));
    // Every diary row belongs to this work order, and T03 has no task row of its own.
    auto diario = [&](const char* codigo, const QString& descripcion, const QString& observaciones, int minutos) {
        diarios_->Agregar({TextoSql(ot), TextoSql(x), EnteroSql(0), TextoSql(QString::fromLatin1(codigo)),
                           TextoSql(descripcion), observaciones.isNull() ? NuloSql() : TextoSql(observaciones),
                           EnteroSql(minutos), FechaSql(fecha)});
    };
    // Texts with surrounding spaces and apostrophes, and one of spaces only.
    diario("T03", QStringLiteral(" Visita técnica "), QStringLiteral("El cliente no estaba; se dejó aviso en O'Brien"),
           45);
    diario("T03", QStringLiteral("Segunda visita"), QStringLiteral(" Revisado con el encargado 'Pepe' "), 60);
    diario("T03", QStringLiteral("Cierre"), QStringLiteral("   "), 15);

    // Orders and the delivery notes made from them: pending lines, none
    // pending, and an order without lines.
    const QString np = QStringLiteral("  NP");
    const QString rm = QStringLiteral("  RM");
    const QString pedido = QStringLiteral("000500000001X");
    const QString servido = QStringLiteral("000500000002X");
    CabeceraVendedor(np, pedido, fecha, QStringLiteral("000002"), QStringLiteral("Supermercados del Litoral S.A."),
                     31375, 25929.75, QStringLiteral("   1"), Extra(), QStringLiteral("   1"));
    // 4 of 10 prepared and 0 of 2.5 prepared leave those two lines pending, while the yerba line
    // is fully prepared.
    items(np, pedido,
          {{"0002", "Harina 000 'La Molinera' 1 kg", "  UN", 10, 1200, 991.74, 21, "L-01|L-02", " S-1|S-2 ", 4},
           {"0005", "Yerba mate 1 kg", "  UN", 6, 3500, 2892.56, 21, nullptr, nullptr},
           {"0008", "Arroz largo fino", "  KG", 2.5, 950.5, 785.54, 21, nullptr, nullptr, 0}});
    // The served order: one line, fully prepared.
    CabeceraVendedor(np, servido, fecha, QStringLiteral("000001"), QStringLiteral("Almacén Don José"), 3500, 2892.56,
                     QStringLiteral("   1"), Extra(), QStringLiteral("   1"));
    items(np, servido, {{"0005", "Yerba mate 1 kg", "  UN", 1, 3500, 2892.56, 21, nullptr, nullptr}});
    // The net takes off 21%: 21000 gives 17355.37. Each delivery note also gets a stock movement.
    auto remito = [&](const QString& id, const QString& origen, double importe) {
        Extra e;
        e.tcOrigen = TextoSql(np);
        e.origen = TextoSql(origen);
        CabeceraVendedor(rm, id, fecha, QStringLiteral("000002"), QStringLiteral("Supermercados del Litoral S.A."),
                         importe, Redondo(importe / 1.21), QStringLiteral("   1"), e, QStringLiteral("   1"));
        // A delivery note is a stock voucher: its print finds it by its stock movement too.
        stock_->Agregar({TextoSql(rm), TextoSql(id), EnteroSql(0), FechaSql(fecha), TextoSql(QStringLiteral("   1"))});
    };
    // Delivers the first order's six units of yerba, 6 × 3500 = 21000, leaving its other lines
    // pending.
    remito(QStringLiteral("000500000001R"), pedido, 21000);
    items(rm, QStringLiteral("000500000001R"),
          {{"0005", "Yerba mate 1 kg", "  UN", 6, 3500, 2892.56, 21, nullptr, nullptr}});
    // A delivery note for the served order, with no items.
    remito(QStringLiteral("000500000002R"), servido, 3500);
    // Points to an order id this generator never writes, with amount 0 and no items.
    remito(QStringLiteral("000500000003R"), QStringLiteral("000500000009X"), 0);
}

// Flushes each batch in turn and stops at the first failure, keeping its message; later batches
// are then not flushed. The stable sort keeps registration order for vouchers of the same date.
bool Generador::Terminar() {
    for (Lote* l : {cpte_.get(), insumos_.get(), asientos_.get(), aplicacion_.get(), electronicos_.get(), observ_.get(),
                    stock_.get(), compras_.get(), tareas_.get(), diarios_.get(), saldos_.get(), cotizacion_.get(),
                    despachos_.get()}) {
        if (!l->Terminar()) {
            c_.error = l->Error();
            return false;
        }
    }
    std::stable_sort(c_.comprobantes.begin(), c_.comprobantes.end(),
                     [](const ComprobanteDemo& a, const ComprobanteDemo& b) { return a.fecha < b.fecha; });
    return true;
}

}  // namespace

// Each call builds a fresh Generador, so series numbers, open invoices and orders start empty.
bool CargarComprobantes(ContextoDemo& c) {
    Generador g(c);
    return g.Ejecutar();
}

}  // namespace demo
