/*
 * Writes audit and error records through the shared database connection. GrabaAccionCpte fills the
 * shared field list with one voucher action and inserts it into V_MV_CPTEACCIONES. GrabaErrorAux
 * appends one row to AUX_ERR through an updatable recordset. GActualizarDatoScript joins a list of
 * statements into one batch that opens a transaction and runs it. It then reads the connection's
 * error collection. On errors it rolls back, writes an AUX_ERR record and may notify the operator;
 * otherwise it commits.
 */
#include "startup/registros.h"

#include "db/db_dll.h"
#include "db/sesion.h"
#include "platform/kit/sistema.h"
#include "platform/kit/texto.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/dialogos.h"
#include "startup/estado_inicio.h"
#include "startup/formato.h"
#include "startup/sentencias.h"

namespace startup {

void GrabaAccionCpte(const QString& tc, const QString& idComprobante, const QString& idComplemento, bool esAlta,
                     bool esModificacion, bool /*esBaja*/, const QString& descripcion, const QString& cuenta,
                     bool esError) {
    db::DB_Dll& base = db::gDB();
    const kit::Texto texto;
    // The same quote argument is passed for every text column. IdComplemento alone gets "@"
    // instead.
    const QString texto1 = QStringLiteral("'");
    const QString complemento = idComplemento.isEmpty() ? QStringLiteral("0") : idComplemento;
    // An error outranks the flags, then insertion, then modification. With none set, the action is
    // "B".
    const QString accion = esError ? QStringLiteral("ER")
                         : esAlta ? QStringLiteral("A")
                         : esModificacion ? QStringLiteral("M")
                                          : QStringLiteral("B");
    // The process text is the executable name, a blank and the shared extra parameter, cut to 255
    // characters.
    const QString proceso =
        texto.Cortar(ui::app().NombreEjecutable().trimmed() + QLatin1Char(' ') + gParametroAdicional, 255);
    // This is the shared field list, so its previous contents are overwritten and the pairs remain
    // there after the call.
    QList<CampoValor>& pares = gCampos();
    pares = {
        {QStringLiteral("TC"), base.SQLValue(texto.FormatoCodigo(tc.trimmed(), 4), texto1)},
        {QStringLiteral("IdComprobante"), base.SQLValue(idComprobante, texto1)},
        {QStringLiteral("IdComplemento"), base.SQLValue(complemento, QStringLiteral("@"))},
        {QStringLiteral("Tipo_accion"), QLatin1Char('\'') + accion + QLatin1Char('\'')},
        {QStringLiteral("FECHAHORA"), base.SQLValue(TextoFechaRegional(FechaServidor()), texto1)},
        {QStringLiteral("Usuario"), base.SQLValue(db::sesion().gUsuarioLogeado, texto1)},
        {QStringLiteral("PC"), base.SQLValue(kit::Sistema().NombreEquipo(), texto1)},
        {QStringLiteral("SYSTEMUSER"), base.SQLValue(texto.Cortar(descripcion, 255).trimmed(), texto1)},
        {QStringLiteral("Proceso"), base.SQLValue(proceso, texto1)},
        {QStringLiteral("ProcesoLote"), base.SQLValue(QString(), texto1)},
        {QStringLiteral("Cuenta"), base.SQLValue(texto.Cortar(cuenta.trimmed(), 15).trimmed(), texto1)},
    };
    QString sentencia = QStringLiteral(" INSERT INTO V_MV_CPTEACCIONES ");
    ArmarListaValores(sentencia, pares, true);
    base.EjecutaConsultaSQL(sentencia);
}

void GrabaErrorAux(const QString& sentenciaSQL, qint32 numeroError, const QString& descripcion) {
    db::DB_Dll& base = db::gDB();
    ado::Recordset rs;
    // The top-1 dynamic, optimistic recordset serves as the insertion point for AddNew. The
    // selected row is never read.
    base.AbrirRecordset(QStringLiteral("select  top 1 * from AUX_ERR  with(nolock) "), rs, nullptr,
                        ado::adOpenDynamic, ado::adLockOptimistic, -1, true);
    // When the table cannot be opened, the error record is dropped without notice.
    if (rs.State() != ado::adStateOpen) return;
    rs.AddNew();
    auto poner = [&rs](const char* campo, const QVariant& v) {
        // A column missing from AUX_ERR is skipped, and the rest of the row is still written.
        if (ado::Field* f = rs.Fields(QString::fromLatin1(campo))) f->SetValue(v);
    };
    poner("Proceso", ui::app().NombreEjecutable());
    poner("Fecha", FormatearFecha(ui::app().Ahora(), FormatoFechaHora()));
    poner("Error", numeroError);
    poner("Descripcion", kit::Texto().Cortar(descripcion, 250));
    poner("SQL", sentenciaSQL);
    poner("PC", kit::Sistema().NombreEquipo());
    poner("Usuario", db::sesion().gUsuarioLogeado);
    // A failed Update is cancelled so the recordset closes without a pending new row.
    if (!rs.Update()) rs.CancelUpdate();
    base.CierraRecordset(rs);
}

void GActualizarDatoScript(const QStringList& sentencias, bool& huboError, qint32& errorNativo,
                           bool sinAvisoDuplicado, bool sinAvisoReferencia, QString& sentenciaSQL,
                           QString& mensajeError, bool avisarOperador) {
    huboError = false;
    // Statements are joined with carriage returns and blank ones are left out. An all-blank list
    // runs nothing and leaves errorNativo and the output texts unchanged.
    const QChar cr(13);
    QString unidas;
    for (const QString& s : sentencias)
        if (!s.trimmed().isEmpty()) unidas += cr + s;
    if (unidas.isEmpty()) return;

    db::DB_Dll& base = db::gDB();
    // Example: statements "A" and "B" give "BEGIN TRANSACTION \r\r\rA\rB\r".
    const QString lote = QStringLiteral("BEGIN TRANSACTION ") + cr + cr + unidas + cr;
    sentenciaSQL = lote;
    QString ejecutada = lote;
    base.EjecutaConsultaSQL(ejecutada);

    qint32 numero = 0;
    QString textoError;
    ado::Errors& errores = base.gCnn->errors();
    // Success is judged only by the connection's error collection after the batch runs.
    if (errores.Count() > 0) {
        numero = errores.Item(0).NativeError;
        huboError = true;
        const int cuantos = errores.Count() == 1 ? 1 : errores.Count() - 1;
        for (int i = 0; i < cuantos; ++i)
            textoError += QString::number(errores.Item(i).NativeError) + QStringLiteral(" : ") +
                          errores.Item(i).Description + QStringLiteral("\r\n");
        mensajeError = textoError;
        // For a duplicate key or constraint failure the caller chose to keep quiet about, only the
        // first description is returned. The log and notice text is emptied, so no dialog appears.
        if ((sinAvisoDuplicado && numero == ado::kNativoClaveDuplicada) ||
            (sinAvisoReferencia && numero == ado::kNativoRestriccion)) {
            mensajeError = errores.Item(0).Description;
            textoError.clear();
        }
        // The collection is cleared here and again after the rollback, so no error from the batch
        // or the rollback carries over to the next statement.
        errores.Clear();
    }

    if (huboError) {
        base.EjecutaConsultaSQL(QStringLiteral("ROLLBACK TRANSACTION"));
        base.gCnn->errors().Clear();
        // The record is written after the rollback, so the rollback does not undo it. It holds the
        // whole batch, the first native number and the joined descriptions.
        GrabaErrorAux(lote, numero, textoError);
        if (!textoError.trimmed().isEmpty() && avisarOperador)
            ui::dialogos().Mensaje(textoError, ui::kSoloAceptar + ui::kIconoCritico,
                                   QStringLiteral("Aviso al Operador!"));
    } else {
        base.EjecutaConsultaSQL(QStringLiteral("COMMIT TRANSACTION"));
    }
    // errorNativo is 0 after a commit and the first error's native number otherwise.
    errorNativo = numero;
}

}  // namespace startup
