/*
 * Reprints one existing voucher. It splits the voucher's id and runs the installed builder of its
 * family to write the work-table rows. It prints only when UltimaConstruccionCompleta reports that
 * the build was complete. The installed set is one function-local static, swapped by
 * InstalarConstructoresReimpresion. Each empty slot falls back to the program's own builder or to
 * ImprimirComprobante. AnotarConstruccion(true) is recorded just before a builder runs, so the
 * builder's own outcome decides whether printing follows.
 */
#include "printdata/reimpresion.h"

#include "printdata/generador_comprobantes.h"
#include "printdata/pasos.h"
#include "printdata/recibo_generador.h"

#include "db/db_dll.h"
#include "platform/kit/texto.h"
#include "startup/configuracion.h"

namespace printdata {

namespace {

// A function-local static, so the set exists on first use even if nothing was ever installed.
ConstructoresReimpresion& instalados() {
    static ConstructoresReimpresion c;
    return c;
}

void Imprimir(const ConstructoresReimpresion& c, printing::ArgumentosImpresion& a) {
    if (c.imprimir)
        c.imprimir(a);
    else
        printing::ImprimirComprobante(a);
}

}  // namespace

ConstructoresReimpresion InstalarConstructoresReimpresion(ConstructoresReimpresion nuevos) {
    // The current set is moved out before the new one goes in, so the caller gets back exactly
    // what was in force and can restore it later.
    ConstructoresReimpresion anteriores = std::move(instalados());
    instalados() = std::move(nuevos);
    return anteriores;
}

void ReimprimirComprobante(QString& TC, const QString& IdComprobante, const QString& Cuenta) {
    // Copies: a builder may run the dispatcher again through its own dialogs.
    const ConstructoresReimpresion c = instalados();
    TC = TC.trimmed();
    // Worked example: "000200001234B" gives branch "0002", number "00001234" and letter "B".
    QString sucursal = IdComprobante.mid(0, 4);
    QString numero = IdComprobante.mid(4, 8);
    QString letra = IdComprobante.mid(12, 1);

    printing::ArgumentosImpresion a;
    a.idComprobante = IdComprobante;
    a.complemento = QStringLiteral("0");

    const bool recibo = printing::EsTipo(TC, {"CB", "CBCT", "CBFP"});
    if (recibo || printing::EsTipo(TC, {"PG", "PGFP", "OPG"})) {
        // The lines the receipt is padded to are part of its build: without
        // them it would print short.
        const qint64 abandonadas = db::gDB().LecturasAbandonadas;
        // LecturasAbandonadas is compared before and after reading the setting. A read given up
        // while fetching it records the build as incomplete and gives the one not-printed notice.
        qint32 items = static_cast<qint32>(kit::Texto().TextoAEntero(startup::Cfg(QStringLiteral("CobranzasItems"))));
        if (db::gDB().LecturasAbandonadas != abandonadas) {
            AnotarConstruccion(false);
            AvisarNoImpreso(QString());
            return;
        }
        qint32 copias = 1;
        // Formulas starts with one entry at position 0, which the builders keep; they fill
        // positions 1 onwards.
        QStringList formulas{QString()};
        QString cuenta = Cuenta;
        AnotarConstruccion(true);
        (c.recibos ? c.recibos : GeneraAuxiliarRecibo_PagoCobranza)(TC, sucursal, numero, letra, cuenta, formulas, copias,
                                                                    items);
        // An incomplete build prints nothing: the builder said why.
        if (!UltimaConstruccionCompleta()) return;
        a.tc = TC;
        // A receipt prints the report named by its trimmed type; every payment-order type uses
        // LiqOPG.
        a.reporteSolicitado = recibo ? TC : QStringLiteral("LiqOPG");
        a.formulas = formulas;
        Imprimir(c, a);
        return;
    }

    // The range and list arguments stay empty and Acumular is false, so the builder takes only the
    // voucher given by branch, number and letter.
    QString complemento = QStringLiteral("0");
    qint16 lineasTitulo = 3;
    QString hastaSucursal, hastaNumero, hastaLetra, hastaComplemento, idTarea;
    QList<qint64> ids;
    QStringList comprobantes;
    QVariant acumular(false);
    AnotarConstruccion(true);
    (c.comprobantes ? c.comprobantes : GeneraAuxiliarComprobantes)(TC, sucursal, numero, letra, complemento,
                                                                   lineasTitulo, hastaSucursal, hastaNumero, hastaLetra,
                                                                   hastaComplemento, ids, comprobantes, idTarea, acumular);
    if (!UltimaConstruccionCompleta()) return;
    a.tc = TC;
    // TC is whatever the voucher builder left in it, trimmed again to give the report name.
    a.reporteSolicitado = TC.trimmed();
    Imprimir(c, a);
}

}  // namespace printdata
