/*
 * Finishes the work-table rows of one receipt build. It pads the voucher's rows with blank lines
 * up to the requested item count, duplicates the original rows once for each extra copy, and fills
 * the header's retention totals when the journal lines supplied none. Every row belongs to the key
 * in ClaveRecibo, and its Condicion selects those rows. Inserts go through Pasos, so each loop
 * stops once the build is aborted. RellenarFilas must run before CopiarFilas, or the copies would
 * lack the blank rows.
 */
#include "printdata/recibo_cierre.h"

#include "printdata/contexto.h"
#include "printdata/lecturas.h"
#include "printdata/pasos.h"
#include "printdata/tabla_trabajo.h"

namespace printdata {

namespace {

// The columns a copy takes from its original; Tipo receives the copy number.
const QString kColumnasCopia = QStringLiteral(
    "TC, Usuario, Seccion, IdComprobante, IdComplemento, Columna1, Columna2, Columna3, Columna4, Columna5, "
    "Columna6, Columna7, Columna8, Columna9, Columna10, Columna11, Columna12, Columna13, Encabezado, PieDePagina");

}  // namespace

// The text starts with a space so it can follow a table name directly, and each value goes through
// LiteralTexto.
QString ClaveRecibo::Condicion() const {
    return QStringLiteral(" WHERE TC = ") + LiteralTexto(tcAncho) + QStringLiteral(" AND IDCOMPROBANTE = ") +
           LiteralTexto(id) + QStringLiteral(" AND USUARIO = ") + LiteralTexto(usuario);
}

void RellenarFilas(Pasos& pasos, const ClaveRecibo& clave, qint32 items) {
    // An items value of -1 asks for no padding. Example: items 10 with 7 rows counted inserts rows
    // for i = 7, 8 and 9, three in all. A count of 0 rows, or of 10 or more, inserts none.
    if (items == -1) return;
    ado::Recordset rs;
    if (!AbrirLectura(QStringLiteral("SELECT COUNT(*) FROM ") + TablaTrabajo() + clave.Condicion(), rs)) return;
    const QVariant v = rs.Valor(0);
    if (!v.isValid() || v.isNull()) return;
    const qint64 filas = v.toLongLong();
    if (filas == 0 || filas >= items) return;
    const QString sentencia =
        QStringLiteral(" INSERT INTO AUX_MV_CPTE (TC,IDCOMPROBANTE,IDCOMPLEMENTO, USUARIO,COLUMNA4,TIPO) VALUES (") +
        LiteralTexto(clave.tcAncho) + QLatin1Char(',') + LiteralTexto(clave.id) + QStringLiteral(",0,") +
        LiteralTexto(clave.usuario) + QStringLiteral(",'  ','1')");
    for (qint64 i = filas; i < items && !pasos.Abortado(); ++i) pasos.Ejecutar(sentencia);
}

void CopiarFilas(Pasos& pasos, const ClaveRecibo& clave, qint32 copias) {
    // Only Tipo '1' rows are selected, so copy 3 is made from the originals and not from copy 2. A
    // copias value below 2 inserts nothing.
    for (qint32 k = 2; k <= copias && !pasos.Abortado(); ++k)
        pasos.Ejecutar(QStringLiteral("INSERT INTO AUX_MV_CPTE (") + kColumnasCopia + QStringLiteral(", Tipo) SELECT ") +
                       kColumnasCopia + QStringLiteral(", '") + QString::number(k) +
                       QStringLiteral("' FROM AUX_MV_CPTE") + clave.Condicion() + QStringLiteral(" AND Tipo = '1'"));
}

void RetencionesCabecera(EstadoRecibo& e, const ClaveRecibo& clave, qint64 lineasAsiento) {
    TotalesRecibo& t = e.totales;
    const QString sql = QStringLiteral("SELECT * From V_MV_CPTE  WHERE TC = ") + LiteralTexto(clave.tcAncho) +
                        QStringLiteral(" AND IDCOMPROBANTE = ") + LiteralTexto(clave.id);
    auto importe = [](const ado::Recordset& rs, const char* campo) {
        return Importe::De(ImporteCampo(rs, QLatin1String(campo)));
    };
    // The header is read only when the four totals taken from the lines add to zero and the
    // voucher had no journal lines at all.
    if ((t.retGanancias + t.retIVA + t.retIBrtos + t.descuentos).EsCero() && lineasAsiento == 0) {
        ado::Recordset rs;
        if (AbrirLectura(sql, rs)) {
            t.retGanancias = importe(rs, "RetGan_Importe");
            t.retIVA = importe(rs, "RetIVA_importe");
            t.retIBrtos = importe(rs, "RETIBR_Importe");
            t.descuentos = importe(rs, "ImpDescuento1");
            t.retSUSS = importe(rs, "retsuss_importe");
        }
    }
    // SUSS is read again whenever it is still zero, whether or not there were journal lines.
    if (t.retSUSS.EsCero()) {
        ado::Recordset rs;
        if (AbrirLectura(sql, rs)) t.retSUSS = importe(rs, "retsuss_importe");
    }
}

}  // namespace printdata
