/*
 * Gets the current date and time as whole seconds. It prefers the server's getDate on the main
 * connection, then the configured operating date, then the workstation's clock.
 */
#include "db/db_dll.h"
#include "platform/ui/aplicacion.h"
#include "startup/configuracion.h"
#include "startup/estado_inicio.h"
#include "startup/formato.h"

namespace startup {

QDateTime FechaServidor() {
    db::DB_Dll& base = db::gDB();
    QDateTime resultado;
    ado::Recordset rs;
    // Without an open main connection the recordset stays closed, and the fallbacks below apply.
    if (base.gOpenFlag)
        base.AbrirRecordset(QStringLiteral("select  getDate() as fecha"), rs, nullptr, ado::adOpenForwardOnly,
                            ado::adLockReadOnly, -1, true);
    if (rs.State() == ado::adStateOpen && !rs.Eof()) {
        const QVariant v = rs.Valor(QStringLiteral("Fecha"));
        // A value that is not a date-time is parsed as text by LeerFecha. A parse failure leaves
        // the result invalid, so the fallbacks take over.
        resultado = v.typeId() == QMetaType::QDateTime ? v.toDateTime() : LeerFecha(v.toString());
        if (resultado.isValid()) {
            const QTime t = resultado.time();
            // Drops the milliseconds so the result holds whole seconds.
            resultado.setTime(QTime(t.hour(), t.minute(), t.second()));
        }
    }
    // Without the server's date: the operating date when the installation
    // works with one, else this workstation's clock (never the zero date).
    if (!resultado.isValid() && gUtilizarFechaDia) resultado = LeerFecha(Cfg(QStringLiteral("FECHAOPERHASTA")));
    if (!resultado.isValid()) {
        resultado = ui::app().Ahora();
        const QTime t = resultado.time();
        resultado.setTime(QTime(t.hour(), t.minute(), t.second()));
    }
    // The recordset is closed only when it opened, after every fallback has run.
    if (rs.State() == ado::adStateOpen) base.CierraRecordset(rs);
    return resultado;
}

}  // namespace startup
