/*
 * Checks a login against TA_USUARIOS and writes a Control_Acceso row when a process is entered.
 * ValidaUsuario sets the session's logged user when the name is found. RegistrarIngreso reads that
 * user, falling back to the database user, to find the task tied to the process. It then builds
 * the row through the shared field list and runs it as a script. Both work on the global database
 * object and session.
 */
#include "startup/acceso.h"

#include "db/db_dll.h"
#include "db/sesion.h"
#include "platform/kit/sistema.h"
#include "platform/kit/texto.h"
#include "platform/ui/aplicacion.h"
#include "startup/formato.h"
#include "startup/instalacion_inicio.h"
#include "startup/registros.h"
#include "startup/sentencias.h"
#include "platform/ui/textos.h"

namespace startup {

namespace {
// Case-insensitive membership test over a list of process names.
bool EnLista(const QString& nombre, const QStringList& lista) {
    for (const QString& s : lista)
        if (ui::IgualSinMayusculas(nombre, s)) return true;
    return false;
}
}  // namespace

bool ValidaUsuario(const QString& usuario, const QString& clave) {
    db::DB_Dll& base = db::gDB();
    // The SISTEMA values accepted depend on the executable: PALVEN accepts only its own rows, and
    // every other executable accepts the other two values.
    const QString sistemas = ui::IgualSinMayusculas(ui::app().NombreEjecutable(), QStringLiteral("PALVEN"))
                                 ? QStringLiteral("('PALVEN')")
                                 : QStringLiteral("('kr517tx','ZOVI')");
    const QString sql = QStringLiteral("SELECT * FROM TA_USUARIOS WHERE NOMBRE = ") +
                        base.SQLValue(usuario.trimmed(), QStringLiteral("'")) + QStringLiteral(" AND SISTEMA IN ") +
                        sistemas;
    ado::Recordset rs;
    // A forward-only, read-only cursor on the global connection is enough to read the first row.
    base.AbrirRecordset(sql, rs, base.gCnn.get(), ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    // Nothing is trapped here: reading a recordset that did not open is the
    // start-up's failure (the database object has shown why).
    if (rs.State() != ado::adStateOpen)
        throw db::FalloEjecucion({ado::kErrObjetoCerrado,
                                  QStringLiteral("No se permite la operación si el objeto está cerrado."),
                                  QStringLiteral("ADODB.Recordset")});
    bool valido = false;
    if (!rs.Eof()) {
        // Set as soon as the name is found, even when the password then does not match.
        db::sesion().gUsuarioLogeado = usuario;
        const kit::Texto texto;
        const QString guardada = texto.DecodificarClave(texto.ValorCampo(rs.Valor(QStringLiteral("Password"))));
        // Only the first row found is checked; the stored password is decoded before the
        // comparison.
        valido = clave.compare(guardada, Qt::CaseInsensitive) == 0;
    }
    base.CierraRecordset(rs);
    return valido;
}

void RegistrarIngreso(const QString& formulario) {
    db::DB_Dll& base = db::gDB();
    db::EstadoSesion& sesion = db::sesion();
    const kit::Texto texto;
    const QString ejecutable = ui::app().NombreEjecutable();
    // An empty formulario logs the executable's name.
    QString proceso = formulario.isEmpty() ? ejecutable : formulario;
    // With nobody logged in, the database login user stands in.
    if (sesion.gUsuarioLogeado.isEmpty()) sesion.gUsuarioLogeado = base.gUsuario;

    // One look-up only: an alias is not looked up again.
    bool buscarTarea = true;
    bool conAlias = false;
    // The first alias matching the process replaces it; an aliased process skips both exclusion
    // lists.
    for (const auto& [nombre, alias] : AliasProcesos()) {
        if (ui::IgualSinMayusculas(proceso, nombre)) {
            proceso = alias;
            conAlias = true;
            break;
        }
    }
    if (!conAlias) {
        // Listed processes write no row at all.
        if (EnLista(proceso, ProcesosSinRegistro())) return;
        // The LIKE finds the process name anywhere in TA_MENU.Proceso, and the first row's menu
        // name becomes the task.
        if (EnLista(proceso, ProcesosSinTarea())) buscarTarea = false;
    }

    QString tarea;
    if (buscarTarea) {
        const QString sql =
            QStringLiteral("SELECT TA_TAREAS.USUARIO, TA_MENU.Proceso, TA_MENU.Clave, TA_MENU.Nombre FROM TA_TAREAS "
                           "with(nolock) INNER JOIN TA_MENU ON TA_TAREAS.TAREA = TA_MENU.Clave WHERE "
                           "TA_TAREAS.USUARIO = ") +
            base.SQLValue(sesion.gUsuarioLogeado, QStringLiteral("'")) +
            QStringLiteral(" AND TA_MENU.Proceso LIKE ") +
            base.SQLValue(QLatin1Char('%') + proceso + QLatin1Char('%'), QStringLiteral("'"));
        ado::Recordset rs;
        base.AbrirRecordset(sql, rs);
        // A statement that fails to open leaves the task empty; the row is still written.
        if (rs.State() == ado::adStateOpen) {
            if (!rs.Eof()) {
                tarea = texto.ValorCampo(rs.Valor(QStringLiteral("Nombre")));
            } else if (ui::IgualSinMayusculas(base.gUsuario, base.gDBName) || ui::IgualSinMayusculas(base.gUsuario, UsuarioSoporte())) {
                tarea = ejecutable;
            }
            base.CierraRecordset(rs);
        }
    }

    // KR517TX writes no row, although the task lookup above has already run.
    if (ui::IgualSinMayusculas(ejecutable, QStringLiteral("KR517TX"))) return;

    const QString t = QStringLiteral("'");
    AgregarCampoValor(QStringLiteral("Maquina"), kit::Sistema().NombreEquipo().trimmed().toUpper(), t, true);
    AgregarCampoValor(QStringLiteral("Usuario"), sesion.gUsuarioLogeado.trimmed().toUpper(), t, false);
    AgregarCampoValor(QStringLiteral("Formulario"), proceso.trimmed().toUpper(), t, false);
    AgregarCampoValor(QStringLiteral("Tarea"), tarea.trimmed().toUpper(), t, false);
    // The login time uses the configured date and time formats, joined by a blank.
    AgregarCampoValor(QStringLiteral("Ingreso"),
                      FormatearFecha(ui::app().Ahora(), FormatoFecha() + QLatin1Char(' ') + FormatoHora()), t, false);
    // Kept as given, untrimmed and in its own case, unlike Usuario above.
    AgregarCampoValor(QStringLiteral("NombreUsuario"), sesion.gUsuarioLogeado, t, false);

    // One empty statement for ArmarSentenciaSQL to fill from the fields gathered above.
    QStringList sentencias{QString()};
    QString condicion;
    ArmarSentenciaSQL(gCampos(), sentencias, QStringLiteral("Control_Acceso"), false, condicion, false);
    bool hubo = false;
    qint32 nativo = 0;
    QString lote, mensaje;
    // Its outputs are not inspected; the function returns nothing either way.
    GActualizarDatoScript(sentencias, hubo, nativo, false, false, lote, mensaje, true);
}

}  // namespace startup
