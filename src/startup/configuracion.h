#pragma once
// Keyed settings of TA_CONFIGURACION: one query per call, nothing cached. A
// missing key reads as one blank; the empty text means the read failed (or,
// for Cfg, the main connection is not open).
#include <QString>
#include <QVariant>

namespace startup {

QString Cfg(const QString& clave, QString& valorAux);
QString Cfg(const QString& clave);
// VALORAUX of the key (and of the row whose VALOR is `valor`, when given).
QString CfgAux(const QString& clave, const QString& valor = QString());
// The same table in the statistics database.
QString CfgVQ(const QString& clave, QString& valorAux);
QString CfgVQ(const QString& clave);
// Inserts or updates one row of the statistics database; failures are
// skipped silently.
void GrabaCfgVQ(const QString& clave, const QVariant& valor, const QString& valorAux, bool politicaNegocio,
                const QString& grupo, bool recortar);

}  // namespace startup
