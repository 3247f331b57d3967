#pragma once
// A voucher reprinted as "Ver  Comprobante" does, over the demo database, with
// the printer and copies its type is configured for; and the access report
// to the printer destination.
#include "platform/report/apoyo_comprobantes.h"
#include "printdata/reimpresion.h"
#include "printing/impresion_comprobante.h"

namespace prueba {

class ReimpresionConDemo : public ComprobantesConDemo {
protected:
    // The access report to the printer destination.
    bool ImprimirInforme() {
        return Imprimir(QStringLiteral("rp_cn069"), QString(), QStringLiteral("ACME"), QString(),
                        kit::DLL_Print::DestinoImpresora);
    }
    // The first invoice A of the demo.
    QString FacturaA() {
        return Columna(QStringLiteral("SELECT IdComprobante FROM V_MV_CPTE WHERE TC = '  FC' AND IdComprobante LIKE "
                                      "'%A' ORDER BY ID LIMIT 1"))
            .value(0)
            .trimmed();
    }
    // Reprints the first invoice A configured for `impresora` ("name|detail")
    // with `copias`: the dispatcher builds the voucher and the print takes
    // the configured destination, as the suite's own printing of a new
    // voucher does. False when the demo has no such invoice.
    bool ReimprimirFacturaA(const QString& impresora, int copias) {
        const QString id = FacturaA();
        return !id.isEmpty() && Reimprimir(QStringLiteral("  FC"), id, impresora, copias);
    }
    // Reprints voucher `id` of type `tc` configured for `impresora`.
    bool Reimprimir(QString tc, const QString& id, const QString& impresora, int copias) {
        Ejecutar(QStringLiteral("UPDATE TA_CONFIG_IMP_CPTE SET Impresora = '%1', CantCopias = %2, "
                                "DestinoDefault = 'Impresora' WHERE TC = '%3' AND LETRA = '%4'")
                     .arg(impresora)
                     .arg(copias)
                     .arg(tc, id.right(1)));
        printdata::ConstructoresReimpresion hacia;
        hacia.imprimir = [](printing::ArgumentosImpresion& a) {
            a.destino = -1;
            printing::ImprimirComprobante(a);
        };
        const printdata::ConstructoresReimpresion antes = printdata::InstalarConstructoresReimpresion(std::move(hacia));
        printdata::ReimprimirComprobante(tc, id, QString());
        printdata::InstalarConstructoresReimpresion(antes);
        return true;
    }
};

}  // namespace prueba
