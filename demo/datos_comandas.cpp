// Restaurant orders: the order vouchers "PE" with kitchen and bar items, the
// kitchen and bar vouchers that print them, and where each type prints.
#include "demo/comandas_demo.h"
#include "demo/datos_demo.h"
#include "demo/sql_demo.h"

#include "platform/ado/connection.h"

#include <algorithm>

namespace demo {

namespace {

// One line of an order: article code and text, the quantity ordered, how much of it is already
// prepared and invoiced (written to Cantidadpreparada and CANTIDADAFACTURAR), and the unit price,
// which CargarComandas multiplies by the quantity.
struct ItemComanda {
    const char* articulo;
    const char* descripcion;
    double cantidad, preparada, facturada, precio;
};

// One table's order: its fixed id, the table number (stored in the transporte column), the waiter
// (stored as IdVendedor), the name on the header and the item lines.
struct Comanda {
    const char* id;
    const char* mesa;
    const char* mozo;
    const char* nombre;
    int minutosAntes;   // before the demo's "now"
    std::initializer_list<ItemComanda> items;
};

// Two tables of today: dishes for the kitchen (C), drinks for the bar (B),
// coffee for both; some already prepared or invoiced.
const Comanda kComandas[] = {
    {"000500000001X", "12", "   2", "Familia Pereyra", 95,
     {{"0010", "Milanesa napolitana", 2, 1, 0, 9800},
      {"0011", "Bife de chorizo", 1, 0, 0, 14500},
      {"0012", "Ensalada mixta para compartir con tomate, lechuga y cebolla", 1, 0, 0, 4200},
      {"0007", "Gaseosa cola 2,25 l", 1, 0, 1, 2950},
      {"0009", "Vino tinto malbec 750 ml", 1, 0, 0, 6200},
      {"0013", "Café con leche", 3, 0, 0, 2300}}},
    {"000500000002X", "4", "   3", "Barra", 40,
     {{"0008", "Cerveza rubia lata 473 ml", 4, 0, 2, 1650},
      {"0006", "Agua mineral 500 ml", 2, 0, 0, 700},
      {"0010", "Milanesa napolitana", 1, 0, 0, 9800}}},
};

// Type, description, letters, printer and destination.
struct TipoComanda {
    // Each row is registered as a voucher type with letter X and its own print setup.
    // CargarComandas then writes every order once per row, so each order exists as "  PE", "PECO"
    // and "PEBA" under one number.
    const char* tc;
    const char* descripcion;
    const char* impresora;
    const char* destino;
};
const TipoComanda kTipos[] = {
    {"  PE", "Pedido de Mesa", "Comandera", "Comandera :"},
    {"PECO", "Comanda de Cocina", "Comandera cocina", "Comandera : COCINA"},
    {"PEBA", "Comanda de Barra", "Comandera barra", "Comandera : BARRA"},
};

}  // namespace

// Inserts the types and print setups directly and stops at the first failed statement. It then
// queues the headers and items in two batches, which their Terminar calls write. On any failure
// c.error holds the message and false is returned.
bool CargarComandas(ContextoDemo& c) {
    QString error;
    for (const TipoComanda& t : kTipos) {
        const QString tc = TextoSql(QString::fromLatin1(t.tc));
        // The || short-circuits: when the type insert fails, the print setup is not attempted, and
        // error holds the failing statement's message.
        if (!Ejecutar(c.cnn,
                      QStringLiteral("INSERT INTO TA_COMPROBANTES (CODIGO, DESCRIPCION, SISTEMA, LETRAS) VALUES (%1, %2, "
                                     "'RESTAURANTE', 'X')")
                          .arg(tc, TextoSql(QString::fromUtf8(t.descripcion))),
                      QStringLiteral("los tipos de pedido"), &error) ||
            !Ejecutar(c.cnn,
                      QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, Impresora, CantCopias, "
                                     "CantLineas, DestinoDefault) VALUES (%1, 'X', NULL, %2, 1, 0, %3)")
                          .arg(tc, TextoSql(QString::fromLatin1(t.impresora)), TextoSql(QString::fromLatin1(t.destino))),
                      QStringLiteral("la impresión de los pedidos"), &error)) {
            c.error = error;
            return false;
        }
    }

    // The values given to Agregar below follow this column order one by one, so adding a column
    // means adding its value in the same place.
    Lote cabeceras(c.cnn, QStringLiteral("V_MV_CPTE"),
                   QString::fromLatin1("TC,IdComprobante,IdComplemento,Fecha,CUENTA,Nombre,Importe,Importe_S_IVA,"
                                       "Moneda,Cotizacion,UNegocio,IdVendedor,transporte")
                       .split(QLatin1Char(',')));
    Lote items(c.cnn, QStringLiteral("V_MV_CpteInsumos"),
               QString::fromLatin1("TC,IDCOMPROBANTE,IDCOMPLEMENTO,IDARTICULO,DESCRIPCION,IdUnidad,CANTIDAD,"
                                   "Cantidadpreparada,CANTIDADAFACTURAR,IMPORTE,IMPORTE_S_IVA,Total,alicIva")
                   .split(QLatin1Char(',')));
    for (const Comanda& k : kComandas) {
        const QString id = QString::fromLatin1(k.id);
        // minutosAntes is in minutes: 95 gives addSecs(-5700), one hour and 35 minutes before
        // c.ahora.
        const QDateTime fecha = c.ahora.addSecs(-60 * k.minutosAntes);
        double total = 0;
        for (const ItemComanda& i : k.items) {
            // For the first order: 2×9800 + 14500 + 4200 + 2950 + 6200 + 3×2300 = 54350, the total
            // given to all three of its headers. The second order comes to 17800.
            const double importe = i.precio * i.cantidad;
            total += importe;
            // Items are written only under "  PE". The kitchen and bar headers share its id but
            // have no item rows of their own. The net price takes off the 10.5% rate written last,
            // so 9800 / 1.105 ≈ 8868.78.
            items.Agregar({TextoSql(QStringLiteral("  PE")), TextoSql(id), EnteroSql(0),
                           TextoSql(QString::fromLatin1(i.articulo)), TextoSql(QString::fromUtf8(i.descripcion)),
                           TextoSql(QStringLiteral("  UN")), DecimalSql(i.cantidad, 3), DecimalSql(i.preparada, 3),
                           DecimalSql(i.facturada, 3), DecimalSql(i.precio, 4), DecimalSql(i.precio / 1.105, 4),
                           DecimalSql(importe, 4), DecimalSql(10.5)});
        }
        // The order and the kitchen and bar vouchers that print it share its number.
        for (const TipoComanda& t : kTipos) {
            const QString tc = QString::fromLatin1(t.tc);
            cabeceras.Agregar({TextoSql(tc), TextoSql(id), EnteroSql(0), FechaSql(fecha),
                               TextoSql(QStringLiteral("000005")), TextoSql(QString::fromUtf8(k.nombre)),
                               DecimalSql(total, 4), DecimalSql(total / 1.105, 4), TextoSql(QStringLiteral("1")),
                               DecimalSql(1, 4), TextoSql(QStringLiteral("   1")),
                               TextoSql(QString::fromLatin1(k.mozo)), TextoSql(QString::fromLatin1(k.mesa))});
            ComprobanteDemo d;
            d.tc = tc;
            d.id = id;
            // For "000500000001X" this gives "Pedido de Mesa X 0005-00000001": the first four
            // characters, a dash, then the next eight.
            d.descripcion = QString::fromUtf8(t.descripcion) + QStringLiteral(" X ") + id.left(4) + QLatin1Char('-') +
                            id.mid(4, 8);
            d.programa = QStringLiteral("TPV");
            d.ventana = QStringLiteral("Pedidos de mesa");
            d.usuario = QStringLiteral("ANA");
            d.cuenta = QStringLiteral("000005");
            d.fecha = fecha;
            d.importe = total;
            c.comprobantes.append(d);
        }
    }
    // If the header batch fails, the item batch is never finished. The message is the header
    // batch's unless that one is empty.
    if (!cabeceras.Terminar() || !items.Terminar()) {
        c.error = cabeceras.Error().isEmpty() ? items.Error() : cabeceras.Error();
        return false;
    }
    // Sorting keeps the kTipos order among vouchers with the same date. It also reorders
    // everything in c.comprobantes, including entries appended before this call.
    std::stable_sort(c.comprobantes.begin(), c.comprobantes.end(),
                     [](const ComprobanteDemo& a, const ComprobanteDemo& b) { return a.fecha < b.fecha; });
    return true;
}

}  // namespace demo
