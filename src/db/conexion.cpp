// Opening the shared connection.
#include "db/db_dll.h"
#include "db/sesion.h"
#include "db/texto_sql.h"

#include "platform/ado/cadena_conexion.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/instalacion.h"

#include <QVariantMap>

namespace db {

namespace {

using ado::ValorCadenaConexion;

// The connection error message ends its detail lines with a bare CR and its advice lines with
// CRLF.
const QString kCR = QStringLiteral("\r");
const QString kCRLF = QStringLiteral("\r\n");

}  // namespace

// A "#" anywhere in gServidor selects Oracle, and the server itself is then left out of the
// string: gDBName is the data source. Otherwise the string always names pSQLOLEDB() rather than
// gProveedor, and gExtended is appended after the closing ";" of the password. For example, server
// "srv" and database "ventas" give "PROVIDER=SQLOLEDB;Server=srv;Database =ventas;UId=…;Pwd=…;"
// followed by gExtended. Every field value passes through ValorCadenaConexion.
QString DB_Dll::ConstruyeCadena() const {
    if (gServidor.contains(QLatin1Char('#')))
        return QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=") + ValorCadenaConexion(gDBName) +
               QStringLiteral(";User Id=") + ValorCadenaConexion(gUsuario) + QStringLiteral(";Password=") +
               ValorCadenaConexion(gUserPassWord) + QStringLiteral(";");
    return QStringLiteral("PROVIDER=") + pSQLOLEDB() + QStringLiteral(";") + QStringLiteral("Server=") +
           ValorCadenaConexion(gServidor) + QStringLiteral(";") + QStringLiteral("Database =") +
           ValorCadenaConexion(gDBName) + QStringLiteral(";") + QStringLiteral("UId=") + ValorCadenaConexion(gUsuario) +
           QStringLiteral(";") +
           QStringLiteral("Pwd=") + ValorCadenaConexion(gUserPassWord) + QStringLiteral(";") + gExtended;
}

// The platform choice always starts at SQL Server (0). Any answer whose "Aceptar" is not true,
// including one that is not a map, counts as cancelled and clears gOpenFlag.
bool DB_Dll::PasoDialogo(const ui::ManejadorVentana& ventanaAcceso) {
    const QVariantMap datos{
        {QStringLiteral("TxtDbName"), gDBName},
        {QStringLiteral("TxtServidor"), gServidor},
        {QStringLiteral("TxtUserId"), sesion().gUsuarioLogeado},
        {QStringLiteral("TxtUserPassword"), sesion().gClaveUsuario},
        {QStringLiteral("CboPlataformaDB"), 0},
        // Unloaded after this showing: the next one reads BASES.TXT again.
        {QStringLiteral("Descargar"), true},
    };
    const QVariantMap r = ui::dialogos().Ventana(QStringLiteral("frmAcceso"), datos, ventanaAcceso).toMap();
    if (!r.value(QStringLiteral("Aceptar")).toBool()) {
        gOpenFlag = false;
        return false;
    }
    gOpenFlag = true;
    gDBName = r.value(QStringLiteral("TxtDbName")).toString();
    gServidor = r.value(QStringLiteral("TxtServidor")).toString();
    // The SQL login and password always come from the installation file. The user and password
    // shown in the dialog are never read back.
    const ui::Instalacion instalacion;
    gUsuario = instalacion.Valor(QStringLiteral("SQL"), QStringLiteral("Usuario"));
    gUserPassWord = instalacion.Valor(QStringLiteral("SQL"), QStringLiteral("Clave"));
    // Choosing Oracle puts "#" before the server so that ConstruyeCadena takes the Oracle branch.
    // The contains check keeps a retry from doubling the mark: "srv" becomes "#srv", and "#srv"
    // stays as it is.
    if (r.value(QStringLiteral("CboPlataformaDB")).toInt() > 0) {
        gProveedor = QStringLiteral("OraOLEDB.Oracle.1");
        if (!gServidor.contains(QLatin1Char('#'))) gServidor = QLatin1Char('#') + gServidor;
    } else {
        gProveedor = pSQLOLEDB();
    }
    return true;
}

// This expects at least one provider error on gCnn, which the caller checks first. The server and
// login suggested in the text are read from the gDB() instance, whatever instance shows the
// message. The Yes/No answer is handed back through `respuesta`.
void DB_Dll::MensajeErrorConexion(int& respuesta) {
    const ado::Error& e = gCnn->errors().Item(0);
    DB_Dll& principal = gDB();
    const QString texto =
        QStringLiteral(" Estado de Sql: ") + e.SQLState + kCR + QStringLiteral("Numero de Error: ") +
        QString::number(e.Number) + kCR + QStringLiteral("Descripcion: ") + e.Description + kCR +
        QStringLiteral("Codigo Nativo: ") + QString::number(e.NativeError) + kCR + kCRLF +
        QStringLiteral("Nombre de Proceso: ") + ui::app().NombreEjecutable() + kCR + kCRLF + kCRLF +
        QStringLiteral("1. Verifique el Usuario, contraseña y base de datos") + kCRLF +
        QStringLiteral("2. Verifique el nombre del servidor, quizas necesite agregarle el nombre de la "
                       "instancia, por ejemplo : ") +
        principal.gServidor + QStringLiteral("\\ZOVIKIT") + kCRLF +
        QStringLiteral("3. Verifique si el inicio de sesion para el usuario ") + principal.gUsuario +
        QStringLiteral(" existe") + kCRLF + kCRLF + kCRLF + QStringLiteral(" - Desea Intentarlo Nuevamente??? ");
    respuesta = ui::dialogos().Mensaje(texto, EstiloMensaje(ui::kSiNo, ui::kIconoCritico, ui::kDefecto1),
                                       QStringLiteral(" Error de Conexion a Base de Datos"));
}

void DB_Dll::OpenServerADODB(bool PideParametrosSQL, int lCursor, const QString& ConnString, bool ValidaAdmin,
                             bool MuestraError, const ui::ManejadorVentana& ventanaAcceso) {
    bool cerradaUnaVez = false;
    gOpenFlag = true;
    if (gProveedor.isEmpty()) gProveedor = pSQLOLEDB();
    // A blank or whitespace-only ConnString means the string is built from the fields. When the
    // dialog is asked for, its answer rebuilds the string and replaces any string passed in.
    if (ConnString.trimmed().isEmpty()) gConnString = ConstruyeCadena();
    else gConnString = ConnString;
    if (PideParametrosSQL) {
        // On cancel, PasoDialogo has already cleared gOpenFlag, and the final check against the
        // connection state is skipped.
        if (!PasoDialogo(ventanaAcceso)) return;
        gConnString = ConstruyeCadena();
    }

    // Abrir tries to open the connection. On success, Administrador sets gEsAdmin and ends the
    // loop. On failure, the code below either retries with paso still at Abrir or leaves the loop.
    enum class Paso { Abrir, Administrador, Fin };
    Paso paso = Paso::Abrir;
    while (paso != Paso::Fin) {
        ErrorEjecucion error;
        if (paso == Paso::Abrir) {
            gCnn->SetCursorLocation(lCursor);
            if (gCnn->Open(gConnString, QString(), QString(), -1)) {
                paso = Paso::Administrador;
                continue;
            }
            error = ErrorEjecucion::De(gCnn->errors());
        } else {
            // Without ValidaAdmin, every user counts as an administrator.
            if (!ValidaAdmin) {
                gEsAdmin = true;
            } else {
                if (!gDBName.trimmed().isEmpty()) gCnn->SetDefaultDatabase(gDBName);
                if (MuestraError) {
                    // Decided for the user whose login check passed, never
                    // before it.
                    gEsAdmin = false;
                    if (!sesion().gUsuarioValidado.isEmpty()) DecideAdministrador(sesion().gUsuarioValidado);
                } else if (!gDBName.trimmed().isEmpty() && gDB().ExisteTablaDB(QStringLiteral("TA_USUARIOS"))) {
                    gEsAdmin = true;
                }
            }
            paso = Paso::Fin;
            continue;
        }

        // An "already open" error closes the connection once and retries. A second such error goes
        // through the normal handling below.
        if (error.Number == ado::kErrObjetoAbierto && !cerradaUnaVez) {
            cerradaUnaVez = true;
            gCnn->Close();
            continue;
        }
        if (!MuestraError) {
            gOpenFlag = false;
            break;
        }
        // Answering Yes clears the errors, asks for the data again and loops back to Abrir with
        // the rebuilt string. Cancelling that dialog ends the attempt.
        if (!gCnn->errors().Empty()) {
            int respuesta = 0;
            MensajeErrorConexion(respuesta);
            if (respuesta == ui::kSi) {
                gCnn->errors().Clear();
                if (!PasoDialogo(ventanaAcceso)) break;
                gConnString = ConstruyeCadena();
                continue;
            }
            gOpenFlag = false;
            break;
        }
        // Without provider errors, only the trapped description is shown with an OK button, and
        // the loop ends.
        ui::dialogos().Mensaje(error.Description, ui::kSoloAceptar, QString());
        break;
    }
    // The flag tells the connection's real state.
    gOpenFlag = gOpenFlag && gCnn->State() == ado::adStateOpen;
}

// gEsAdmin stays false unless a database is named and TA_USUARIOS exists. The Administrador column
// of the row whose nombre equals `usuario` is read trimmed and with errors ignored. Only a numeric
// value of exactly 1 grants administrator, so "2" does not.
void DB_Dll::DecideAdministrador(const QString& usuario) {
    gEsAdmin = false;
    if (gDBName.trimmed().isEmpty() || !gDB().ExisteTablaDB(QStringLiteral("TA_USUARIOS"))) return;
    QVariant tipo = 8;
    const QString valor = DatosTabla(QStringLiteral("ta_usuarios"), usuario, QStringLiteral("Administrador"),
                                     QStringLiteral("nombre"), tipo, QString(), true, false);
    gEsAdmin = ValorNumerico(valor) == 1.0;
}

void DB_Dll::ValidaAdministrador(const QString& usuario) {
    // The user is stored first so that a later reopen with MuestraError (see OpenServerADODB)
    // decides for this same user.
    sesion().gUsuarioValidado = usuario;
    DecideAdministrador(usuario);
}

void DB_Dll::OpenLocalADODB(const QString& ConnString, const QString& CadenaID, const QString& CadenaPWD) {
    // None of the arguments is read. Each call reports "not supported" through TratamientoErrores
    // with an OK button and a critical icon, opens nothing and leaves gOpenFlag as it was.
    Q_UNUSED(ConnString);
    Q_UNUSED(CadenaID);
    Q_UNUSED(CadenaPWD);
    ErrorEjecucion e;
    e.Number = ado::kErrNoSoportado;
    e.Description = QStringLiteral("Las bases de datos de Access (") + pJETOLEDB40() +
                    QStringLiteral(") no están soportadas en esta plataforma");
    e.Source = ui::app().NombreEjecutable();
    TratamientoErrores(e, EstiloMensaje(ui::kSoloAceptar, ui::kIconoCritico), QStringLiteral("OpenLocalADODB"));
}

}  // namespace db
