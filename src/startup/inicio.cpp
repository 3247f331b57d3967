/*
 * Runs the program's start-up in a fixed order: the banner, the start-up parameters, the main
 * connection opened with the installation file's SQL login, the statistics connection that
 * supplies the command time-out, the query masks and settings, and then the user's login check.
 * Every step shares the main database object db::gDB() and the session state db::sesion(): the
 * parameters fill the session, the dialog refills it and ValidaUsuario checks it. If the user
 * passes but picks another database or server, the loop closes the connection, reconnects there
 * and repeats the preparation and the check. Any step that cannot go on calls Terminar and
 * returns, so nothing after it runs.
 */
#include "startup/inicio.h"

#include "db/db_dll.h"
#include "db/sesion.h"
#include "platform/ado/cadena_conexion.h"
#include "platform/kit/sistema.h"
#include "platform/kit/texto.h"
#include "platform/report/motor_reportes.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/dialogos.h"
#include "startup/acceso.h"
#include "startup/ajustes_inicio.h"
#include "startup/aviso_error.h"
#include "startup/configuracion.h"
#include "startup/dialogos_inicio.h"
#include "startup/estado_inicio.h"
#include "startup/frm_acceso.h"
#include "startup/instalacion_inicio.h"
#include "startup/mascaras_consultas.h"
#include "startup/numeros.h"
#include "startup/parametros_inicio.h"
#include "startup/registros.h"

#include <QFileInfo>
#include <exception>

namespace startup {

// A single printing object for the whole run, created on first use.
kit::DLL_Print& gDLLPrint() {
    static kit::DLL_Print p;
    return p;
}

void ConectarEstadisticas() {
    // 90 seconds stays the time-out whenever the statistics database cannot be opened or gives no
    // usable value.
    gTimeOut = 90;
    db::DB_Dll& principal = db::gDB();
    db::DB_Dll& est = db::gDBEstadisticas();
    // An open statistics connection is closed first, so this can run again after the main
    // connection is replaced.
    if (est.gOpenFlag) est.gCnn->Close();
    // It uses the main connection's server with the SQL Server provider, but its own fixed
    // database and the statistics login from the installation file.
    est.gProveedor = principal.pSQLOLEDB();
    est.gServidor = principal.gServidor;
    est.gDBName = QStringLiteral("VQ_ESTADISTICAS");
    est.gUsuario = UsuarioSQLEstadisticas();
    est.gUserPassWord = ClaveSQLEstadisticas();
    est.OpenServerADODB(false, 3, QString(), true, false, startup::VentanaAcceso);
    if (est.gOpenFlag && est.gCnn->State() == ado::adStateOpen) {
        est.gCnn->SetDefaultDatabase(QStringLiteral("VQ_ESTADISTICAS"));
        // A number beyond the 16-bit range leaves the 90 seconds.
        if (const auto v = Entero16(CfgVQ(QStringLiteral("TimeOut")))) gTimeOut = *v;
        // A stored 0 is written back through GrabaCfgVQ, and the line below then replaces it with
        // 90 for this run.
        if (gTimeOut == 0)
            GrabaCfgVQ(QStringLiteral("TimeOut"), 0, QString(), false, QStringLiteral("BaseDeDatos"), true);
    }
    if (gTimeOut == 0) gTimeOut = 90;
}

namespace {

// Ending the program "at once": the seam's Terminar; a test's double returns
// and the routine leaves.
void Terminar() { ui::app().Terminar(0); }

struct Parametros {
    QString servidor;
    QString base;
    QString usuario;
    QString clave;
    bool conClave = false;
};

// Reads the string in the family's order. A name without its ";" is an
// invalid-argument failure: the banner closes and the start-up goes on with
// the next name.
Parametros LeerParametros(const QString& texto) {
    Parametros p;
    db::EstadoSesion& sesion = db::sesion();
    auto leer = [&texto](const char* nombre, QString& valor) {
        const LecturaParametro r = LeerParametro(texto, QString::fromLatin1(nombre), valor);
        if (r == LecturaParametro::ArgumentoInvalido) CartelCerrar();
        return r;
    };
    QString menu, usuarioLogeado, caja;
    leer("@ParametroAdicional", gParametroAdicional);
    leer("@Menu", menu);
    leer("@Server", p.servidor);
    leer("@DbName", p.base);
    leer("@Usuario", p.usuario);
    leer("@UsuarioLogeado", usuarioLogeado);
    // A failed read skips the assignment: the password held so far stays.
    p.conClave = leer("@Password", p.clave) == LecturaParametro::Leida;
    // Only an absent @Caja gives "1"; any other result of the read keeps whatever it left in caja.
    gCaja = leer("@Caja", caja) == LecturaParametro::Ausente ? QStringLiteral("1") : caja;
    // A blank @UsuarioLogeado falls back to @Usuario, so the login check runs on the parameter
    // user.
    sesion.gUsuarioLogeado = usuarioLogeado.trimmed().isEmpty() ? p.usuario : usuarioLogeado;
    if (p.conClave) sesion.gClaveUsuario = p.clave;
    return p;
}

// Steps from the connection on; false when the program was ended.
enum class Conexion { Abierta, Terminada };

Conexion Conectar(const QString& servidorTexto, const QString& base, bool pideParametros, int cursor,
                  const QString& cadena) {
    db::DB_Dll& d = db::gDB();
    d.gDBName = base;
    // The main connection logs into SQL with the installation file's credentials; the user and
    // password from the parameters are checked later by ValidaUsuario.
    d.gUsuario = UsuarioSQL();
    d.gUserPassWord = ClaveSQL();
    d.gServidor = ObtieneNombreServidor(servidorTexto);
    d.OpenServerADODB(pideParametros, cursor, cadena, true, true, startup::VentanaAcceso);
    if (!d.gOpenFlag) {
        // When the connection did not open the program ends, and the caller must stop on
        // Terminada.
        Terminar();
        return Conexion::Terminada;
    }
    ConectarEstadisticas();
    d.gCnn->SetCommandTimeout(gTimeOut);
    // Every command on the main connection gets the time-out that ConectarEstadisticas settled,
    // and reads uncommitted rows.
    d.gCnn->SetIsolationLevel(ado::adXactReadUncommitted);
    return Conexion::Abierta;
}

void PrepararConsultasYAjustes() {
    db::DB_Dll& d = db::gDB();
    // Without a database name, no DSN, masks or settings are prepared, and the login check runs
    // straight away.
    if (d.gDBName.isEmpty()) return;
    gCadenaDSN = QStringLiteral("DSN=") + d.gDBName + QStringLiteral("; UID=") + d.gUsuario + QStringLiteral("; PWD=") +
                 d.gUserPassWord;
    gDLLPrint().pPathSistema = gCarpetaPrograma;
    // Reports read the program's open connection (never the connect text).
    report::InstalarProveedorConexion([] { return db::gDB().gCnn.get(); });
    d.gCnn->SetDefaultDatabase(d.gDBName);

    ConfiguracionConsultas& c = gConsultas();
    c.gConnString = d.gConnString;
    c.gUsarMascarasConsultas = true;
    c.gRutaMascaraConsultas = ArchivoDeCarpeta(gCarpetaPrograma, QStringLiteral("consultas.qxv"));
    // The mask file is built only when it is absent; an existing file is used as it stands.
    if (!QFileInfo(c.gRutaMascaraConsultas).isFile()) {
        ErrorRutina error;
        if (!CrearMascaraConsultas(c.gRutaMascaraConsultas, &error)) {
            // The program goes on without masks.
            AvisoError(error, ui::kSoloAceptar + ui::kIconoCritico, QStringLiteral("IniciarAplicacion"));
            c.gUsarMascarasConsultas = false;
        }
    }

    gCFondo = kColorBlanco;
    gCLetra = 0;
    CargarConfiguracion(gCarpetaPrograma);
}

enum class Ingreso { Admitido, Terminado, OtraBase };

// The login check with up to three more tries through the connection dialog.
Ingreso ComprobarIngreso(RespuestaAcceso& ultima) {
    db::DB_Dll& d = db::gDB();
    db::EstadoSesion& sesion = db::sesion();
    // A user who passes at once never sees the dialog.
    if (ValidaUsuario(sesion.gUsuarioLogeado, sesion.gClaveUsuario)) return Ingreso::Admitido;
    ui::dialogos().Mensaje(QStringLiteral("El usuario o clave en la base de datos es incorrecto!\r\nIntentelo nuevamente"),
                           ui::kSoloAceptar + ui::kIconoCritico, QStringLiteral("Atencion!"));
    for (int intento = 1; intento <= 3; ++intento) {
        // The dialog opens on the current database, server and session user; its Conectar stores
        // the typed user and password in the session, and ValidaUsuario reads them next.
        ultima = MostrarAcceso(d.gDBName, d.gServidor, sesion.gUsuarioLogeado, sesion.gClaveUsuario);
        if (!ultima.Aceptar) {
            Terminar();
            return Ingreso::Terminado;
        }
        if (ValidaUsuario(sesion.gUsuarioLogeado, sesion.gClaveUsuario)) {
            // The names are compared without case, so "Ventas" on "srv1" matches "VENTAS" on
            // "SRV1", and the open connection is kept.
            if (ultima.TxtDbName.compare(d.gDBName, Qt::CaseInsensitive) == 0 &&
                ultima.TxtServidor.compare(d.gServidor, Qt::CaseInsensitive) == 0)
                return Ingreso::Admitido;
            return Ingreso::OtraBase;
        }
        ui::dialogos().Mensaje(QStringLiteral("Usuario o Clave incorrecta"), ui::kSoloAceptar + ui::kIconoInformacion,
                               QStringLiteral("Atencion"));
        // Each failed try is recorded through GrabaAccionCpte before the next dialog appears.
        GrabaAccionCpte(QString(), QString(), QStringLiteral("0"), true, false, false,
                        QStringLiteral("Intento de inicio de sesion fallido"), QString(), false);
    }
    // Reached after the third retry fails, which makes four failed checks counting the first.
    ui::dialogos().Mensaje(
        QStringLiteral("Demasiados intentos para iniciar sesión!\r\nComuniquese con el administrador de sistemas"),
        ui::kSoloAceptar + ui::kIconoCritico, QStringLiteral("Atencion!"));
    Terminar();
    return Ingreso::Terminado;
}

void Iniciar(bool usaIni, const QString& parametrosArg, QString& cadenaConexion, int cursor) {
    const kit::Texto texto;
    const kit::Sistema sistema;
    db::DB_Dll& d = db::gDB();

    CartelInicio(QStringLiteral("Conectando Base de Datos"), false);
    CartelMostrar(QStringLiteral("Iniciando Aplicacion"), ui::app().NombreEjecutable(), QStringLiteral("Espere por favor"));

    gCarpetaPrograma = texto.CarpetaConBarra(ui::app().CarpetaPrograma());
    gArchivoAyuda = gCarpetaPrograma + QStringLiteral("htmlhelp/zovikitplus.chm");

    // The parameter string comes from the argument, or else from the command line; the INI file is
    // read only when both are blank and usaIni is set.
    QString parametros = parametrosArg.isEmpty() ? ui::app().LineaComandos() : parametrosArg;
    if (parametros.trimmed().isEmpty() && usaIni)
        parametros = ParametrosDesdeIni(ArchivoDeCarpeta(gCarpetaPrograma, QStringLiteral("Kr517tx.INI")));

    gSeccionPC = sistema.NombreEquipo().toUpper() + QLatin1Char('|') + sistema.UsuarioEquipo().toUpper();
    // The test uses the trimmed length but the cut keeps the first 50 characters as they stand, so
    // "PC|USER" stays whole while a 60-character pair keeps 50.
    if (gSeccionPC.trimmed().size() > 50) gSeccionPC = gSeccionPC.left(50);

    // If the main connection is already open, the parameters are not read and the login check runs
    // on that connection.
    if (!d.gOpenFlag) {
        Parametros p = LeerParametros(parametros);
        // A server written with a leading "#" marks an Oracle connection: the mark is dropped and,
        // unless the caller supplied a connection text, one is built with the @DbName value as its
        // data source and each value passed through ValorCadenaConexion.
        if (!p.servidor.trimmed().isEmpty() && p.servidor.startsWith(QLatin1Char('#'))) {
            p.servidor.remove(0, 1);
            if (cadenaConexion.isEmpty())
                cadenaConexion = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=") +
                                 ado::ValorCadenaConexion(p.base) + QStringLiteral(";User Id=") +
                                 ado::ValorCadenaConexion(p.usuario) + QStringLiteral(";Password=") +
                                 ado::ValorCadenaConexion(p.clave) + QLatin1Char(';');
        }
        // A blank server or a blank user makes the connection ask for its data.
        const bool pide = p.servidor.trimmed().isEmpty() || p.usuario.trimmed().isEmpty();
        if (Conectar(p.servidor, p.base, pide, cursor, cadenaConexion) == Conexion::Terminada) return;
    }

    for (;;) {
        PrepararConsultasYAjustes();
        RespuestaAcceso ultima;
        const Ingreso r = ComprobarIngreso(ultima);
        if (r == Ingreso::Terminado) return;
        if (r == Ingreso::Admitido) break;
        // The user passed on this connection but asked for another database
        // or server: connect there and run the checks again.
        d.gCnn->Close();
        d.gOpenFlag = false;
        // Platform index 1 (Oracle) gets the "#" mark back, the same mark the first connection's
        // parameters carry; the connection text below is empty, so the database object builds its
        // own.
        if (ultima.CboPlataformaDB > 0 && !ultima.TxtServidor.contains(QLatin1Char('#')))
            ultima.TxtServidor.prepend(QLatin1Char('#'));
        if (Conectar(ultima.TxtServidor, ultima.TxtDbName, false, cursor, QString()) == Conexion::Terminada) return;
    }

    // The administrator flag belongs to the user who passed the check.
    d.ValidaAdministrador(db::sesion().gUsuarioLogeado);
    RegistrarIngreso(QString());
    CartelCerrar();
}

}  // namespace

void IniciarAplicacion(bool& usaIni, QString& parametros, QString& cadenaConexion, int& cursor) {
    try {
        Iniciar(usaIni, parametros, cadenaConexion, cursor);
    } catch (const std::exception&) {
        // Any other failure: the banner closes and the program ends without
        // a message.
        CartelCerrar();
        Terminar();
    }
}

void IniciarAplicacion() {
    bool usaIni = false;
    QString parametros;
    QString cadena;
    int cursor = 3;
    IniciarAplicacion(usaIni, parametros, cadena, cursor);
}

}  // namespace startup
