// Printer configuration of the demo's voucher types: copies and default
// destination for every type and letter the demo prints, added only where the
// configuration script left no default row.
#include "demo/datos_demo.h"
#include "demo/sql_demo.h"

namespace demo {

namespace {

// One default print setting: voucher type already padded to four characters, letter, printer text
// (a tray may follow a bar), copies, line count and default destination.
struct ConfigImpresion {
    const char* tc;
    const char* letra;
    const char* impresora;
    int copias;
    int lineas;
    const char* destino;
};

constexpr ConfigImpresion kConfiguraciones[] = {
    {"  NC", "B", "Facturas|Bandeja 1", 1, 40, "IMPRESORA"},
    {"  ND", "A", "Facturas|Bandeja 1", 2, 40, "IMPRESORA"},
    {"  ND", "B", "Facturas|Bandeja 1", 1, 40, "IMPRESORA"},
    {"  FP", "X", "Facturas", 1, 40, "PANTALLA"},
    {"  OT", "X", "Taller|Bandeja 2", 2, 30, "PANTALLA"},
    {"  CB", "X", "Recibos", 2, 20, "PANTALLA"},
    {"CBFP", "X", "Recibos", 1, 20, "PANTALLA"},
    {" OPG", "X", "Pagos|Bandeja 1", 2, 30, "PANTALLA"},
    {"  PG", "X", "Pagos|Bandeja 1", 2, 30, "PANTALLA"},
    {"  AS", "X", "Contabilidad", 1, 0, "PANTALLA"},
    {"  RN", "X", "Contabilidad", 1, 0, "PANTALLA"},
};

}  // namespace

// Writes the entries in table order and returns false at the first failing statement, whose
// message goes to c.error through Ejecutar.
bool CargarImpresion(ContextoDemo& c) {
    for (const ConfigImpresion& k : kConfiguraciones) {
        // The quoted type and letter serve as %1 and %2 in both the values and the NOT EXISTS
        // check, so the same text is inserted and tested.
        const QString tc = TextoSql(QString::fromLatin1(k.tc));
        const QString letra = TextoSql(QString::fromLatin1(k.letra));
        // The WHERE NOT EXISTS guard skips any type and letter that already has a row with a null
        // user, so running the load twice adds no duplicates.
        if (!Ejecutar(c.cnn,
                      QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, Impresora, CantCopias, "
                                     "CantLineas, DestinoDefault) SELECT %1, %2, NULL, %3, %4, %5, %6 WHERE NOT EXISTS "
                                     "(SELECT 1 FROM TA_CONFIG_IMP_CPTE WHERE TC = %1 AND LETRA = %2 AND USUARIO IS NULL)")
                          .arg(tc, letra, TextoSql(QString::fromLatin1(k.impresora)))
                          .arg(k.copias)
                          .arg(k.lineas)
                          .arg(TextoSql(QString::fromLatin1(k.destino))),
                      QStringLiteral("No se pudo escribir la impresora de los comprobantes"), &c.error))
            return false;
    }
    return true;
}

}  // namespace demo
