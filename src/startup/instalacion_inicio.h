#pragma once
// The values the start-up takes from the installation file vqauditoria.ini.
// Secrets are read when needed and never kept beyond their use.
#include <QString>
#include <QStringList>

namespace startup {

// [SQL] Usuario / Clave: SQL login and password of the main connection.
QString UsuarioSQL();
QString ClaveSQL();
// [SQL] UsuarioEstadisticas / ClaveEstadisticas: the statistics database.
QString UsuarioSQLEstadisticas();
QString ClaveSQLEstadisticas();
// [Inicio] UsuarioIni / ClaveIni: the defaults of the Kr517tx.INI form.
QString UsuarioIniPorDefecto();
QString ClaveIniPorDefecto();
// [Inicio] Marca: the family's fixed marker (five characters, the last "@").
QString MarcaFamilia();
// [Inicio] UsuarioSoporte: the support user, "SUPERVISOR QUORVEX JQ".
QString UsuarioSoporte();
// [Inicio] ProgramasVentas: the sales, order and invoicing programs
// (comma-separated executable names).
QStringList ProgramasVentas();
// [Inicio] AliasProcesos ("PROCESO=ALIAS,..."), ProcesosSinTarea and
// ProcesosSinRegistro (comma-separated): the process-name lists of the
// log-in record.
QList<QPair<QString, QString>> AliasProcesos();
QStringList ProcesosSinTarea();
QStringList ProcesosSinRegistro();

}  // namespace startup
