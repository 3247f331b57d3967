#pragma once
// The program's own records: the voucher action log, the SQL error table and
// the statement list run as one transaction.
#include <QString>
#include <QStringList>

namespace startup {

// One row of V_MV_CPTEACCIONES: "ER" with `esError`, else "A", "M" or "B".
// Failures are skipped silently (the provider's errors stay on the
// connection).
void GrabaAccionCpte(const QString& tc, const QString& idComprobante, const QString& idComplemento, bool esAlta,
                     bool esModificacion, bool esBaja, const QString& descripcion, const QString& cuenta,
                     bool esError);

// One row of AUX_ERR; failures are skipped silently.
void GrabaErrorAux(const QString& sentenciaSQL, qint32 numeroError, const QString& descripcion);

// Runs the non-blank statements as one transaction on the shared connection:
// commits, or rolls back, records the batch in AUX_ERR and (with
// `avisarOperador`) shows the error text. With an empty list nothing is run
// and no output changes.
void GActualizarDatoScript(const QStringList& sentencias, bool& huboError, qint32& errorNativo,
                           bool sinAvisoDuplicado, bool sinAvisoReferencia, QString& sentenciaSQL,
                           QString& mensajeError, bool avisarOperador);

}  // namespace startup
