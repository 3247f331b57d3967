// Other concepts, observations and comments of a voucher: one "OC" row each.
#include "printdata/contexto.h"
#include "printdata/lecturas.h"
#include "printdata/secciones.h"

#include "platform/kit/texto.h"
#include "startup/configuracion.h"
#include "startup/formato.h"
#include "platform/ui/textos.h"

namespace printdata {

namespace {

// An amount column: empty for a zero amount when zeros are not printed.
QString ImporteConcepto(const ado::Recordset& rs, const QString& campo, bool ignoraCero) {
    // Only when the setting asks for it does a zero amount print blank; otherwise every amount,
    // zero included, is formatted as currency with the configured decimals.
    if (ignoraCero && ImporteCampo(rs, campo) == 0) return QStringLiteral("");
    return startup::FmtMoneda(TextoCampo(rs, campo), startup::kDecimalesConfigurados, false);
}

}  // namespace

void SeccionOtrosConceptos(Contexto& c) {
    if (!c.idTarea.isEmpty()) return;
    // The setting matches "SI" in any letter case; any other value, blank included, keeps zeros
    // printed.
    const bool ignoraCero = ui::IgualSinMayusculas(startup::Cfg(QStringLiteral("IgnoraImportesCeroEnOC")), QStringLiteral("SI"));
    ado::Recordset rs;
    // Rows come by ascending ID; a failed read adds nothing, not even the title block.
    if (!AbrirLectura(QStringLiteral("SELECT * FROM V_MV_CPTE_Observ ") + c.cpte.filtro +
                          QStringLiteral(" AND Tipo_Obs = 'OC' ") + QStringLiteral(" ORDER BY ID"),
                      rs))
        return;
    BloqueTitulo(c, QStringLiteral("Otros Conceptos - Observaciones - Comentarios"));
    kit::Texto texto;
    const QString cero = QStringLiteral("0");
    // The loop also stops once the build is aborted, so a failed insert ends the section without
    // further rows.
    for (; !rs.Eof() && !c.Abortado(); rs.MoveNext()) {
        // A voucher whose id ends in letter A shows its amount without tax in Columna6 as well as
        // in Columna7; any other letter shows the full amount there.
        const bool letraA = TextoCampo(rs, QStringLiteral("IdComprobante")).trimmed().right(1).compare(
                                QStringLiteral("A"), Qt::CaseInsensitive) == 0;
        FilaTrabajo fila = c.Fila();
        // Columns 3, 4, 5 and 8 always carry the text "0" and Columna1 stays empty; only the
        // observation, the two amounts and the trip's date and number vary by row.
        fila.Texto(QStringLiteral("Tipo"), QStringLiteral("OC"))
            .Texto(QStringLiteral("Columna1"), QStringLiteral(""))
            .Texto(QStringLiteral("Columna2"),
                   texto.QuitarCaracter(TextoCampo(rs, QStringLiteral("Observacion")).trimmed(), QLatin1Char('\'')))
            .Texto(QStringLiteral("Columna3"), cero)
            .Texto(QStringLiteral("Columna4"), cero)
            .Texto(QStringLiteral("Columna5"), cero)
            .Texto(QStringLiteral("Columna6"),
                   ImporteConcepto(rs, letraA ? QStringLiteral("Importe_S_IVA") : QStringLiteral("Importe"),
                                   ignoraCero))
            .Texto(QStringLiteral("Columna7"), ImporteConcepto(rs, QStringLiteral("Importe_S_IVA"), ignoraCero))
            .Texto(QStringLiteral("Columna8"), cero)
            .Texto(QStringLiteral("Columna12"), rs.Valor(QStringLiteral("fechavj")))
            .Texto(QStringLiteral("Columna13"), rs.Valor(QStringLiteral("NroViaje")));
        c.Insertar(fila);
    }
}

}  // namespace printdata
