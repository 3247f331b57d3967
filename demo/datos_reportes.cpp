// Report files of the demo's voucher types whose report name does not find a
// layout by itself: a type written right-aligned ("  FC-C") is looked up
// trimmed in TA_REPORTES, and the kitchen and bar orders share one layout.
// Rows the fixed script already holds are left as they are.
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

}  // namespace

bool CargarReportes(ContextoDemo& c) {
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
    return true;
}

}  // namespace demo
