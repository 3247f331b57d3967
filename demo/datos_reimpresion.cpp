// What "Ver  Comprobante" needs of the demo beyond its vouchers: report files
// of the types whose report name does not find a layout by itself (a type
// written right-aligned, "  FC-C", is looked up trimmed in TA_REPORTES; the
// kitchen and bar orders share one layout), and audit rows naming today's
// table order and its kitchen and bar vouchers, so that their tickets can be
// sent from the grid. Runs after the audit rows are written; it changes no
// random draw.
#include "demo/datos_demo.h"
#include "demo/sql_demo.h"

namespace demo {

namespace {

struct ReporteDemo {
    const char* nombre;
    const char* archivo;
};

constexpr ReporteDemo kReportes[] = {
    {"FC-C", "FC-C"},
    {"ND-B", "ND-B"},
    {"FP-X", "FP-X"},
    {"COMANDA_COCINA", "COMANDA"},
    {"COMANDA_BAR", "COMANDA"},
    {"COMANDA_BAR2", "COMANDA"},
};

// The table order and its kitchen and bar vouchers, as the audit shows them.
struct PedidoAuditado {
    const char* tc;
    const char* descripcion;
};

constexpr PedidoAuditado kPedidos[] = {
    {"  PE", "Impresión de Pedido de Mesa X 0005-00000001"},
    {"PECO", "Impresión de Comanda de Cocina X 0005-00000001"},
    {"PEBA", "Impresión de Comanda de Barra X 0005-00000001"},
};

// The newest audit rows that name no voucher come to name the order: the
// table keeps its size, users and times.
bool AuditarPedidos(ContextoDemo& c) {
    for (const PedidoAuditado& p : kPedidos)
        if (!Ejecutar(c.cnn,
                      QStringLiteral("UPDATE ss_auditoria SET Programa = 'PEDIDOS', Ventana = 'Pedidos de mesa', "
                                     "Accion = %1, TC = %2, IdComprobante = '000500000001X', Descripcion = %3 "
                                     "WHERE menu = (SELECT menu FROM ss_auditoria WHERE ifnull(IdComprobante, '') = '' "
                                     "ORDER BY fechaHora DESC, menu DESC LIMIT 1)")
                          .arg(TextoSql(QStringLiteral("Impresión")), TextoSql(QString::fromLatin1(p.tc)),
                               TextoSql(QString::fromUtf8(p.descripcion))),
                      QStringLiteral("No se pudo escribir la auditoría de los pedidos"), &c.error))
            return false;
    return true;
}

}  // namespace

bool CargarReimpresion(ContextoDemo& c) {
    for (const ReporteDemo& r : kReportes) {
        const QString nombre = TextoSql(QString::fromLatin1(r.nombre));
        if (!Ejecutar(c.cnn,
                      QStringLiteral("INSERT INTO TA_REPORTES (NOMBRE, Archivo, Archivo2, Archivo3, Archivo4) "
                                     "SELECT %1, %2, '', '', '' WHERE NOT EXISTS (SELECT 1 FROM TA_REPORTES WHERE "
                                     "NOMBRE = %1)")
                          .arg(nombre, TextoSql(QString::fromLatin1(r.archivo))),
                      QStringLiteral("No se pudieron escribir los reportes de los comprobantes"), &c.error))
            return false;
    }
    return AuditarPedidos(c);
}

}  // namespace demo
