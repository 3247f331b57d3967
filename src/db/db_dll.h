#pragma once
// The database object: the one gateway of the program to its database. It
// opens the shared connection, opens recordsets and runs statements on it,
// reopens it when it breaks, rewrites statements for Oracle and for users who
// are not administrators, writes SQL literals, and shows and logs its own
// errors.
//
// The connection dialog is the start-up's, above this library: whoever opens
// the connection hands it in, and it is shown through the dialogs as
//   ui::dialogos().Ventana("frmAcceso", {
//       "TxtDbName": database, "TxtServidor": server,
//       "TxtUserId": logged application user, "TxtUserPassword": that user's
//       password, "CboPlataformaDB": 0, "Descargar": true }, ventanaAcceso)
// and the window answers a QVariantMap {"Aceptar": bool, "TxtDbName": text,
// "TxtServidor": text, "CboPlataformaDB": int (0 SQL Server, 1 Oracle)}. Any
// other answer counts as cancelled.
//
// The SQL login and password come from the installation file: section "SQL",
// keys "Usuario" and "Clave" (main database), "UsuarioEstadisticas" and
// "ClaveEstadisticas" (statistics database).
#include "platform/ado/connection.h"
#include "platform/ado/cursor.h"
#include "platform/ado/recordset.h"
#include "platform/ui/dialogos.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <stdexcept>

namespace kit {
class DialogoComun;
class Texto;
}

namespace db {

// A trapped run-time error: what the error dialogs show and log.
struct ErrorEjecucion {
    qint32 Number = 0;
    QString Description;
    QString Source;

    // The first error of a failed record-access operation.
    static ErrorEjecucion De(const ado::Errors& errores);
    static ErrorEjecucion De(const ado::Error& error);
};

// Raised by the text rewrites on input they cannot handle (number 5, invalid
// procedure call or argument); the database operations trap it like any
// other error.
class FalloEjecucion : public std::runtime_error {
public:
    explicit FalloEjecucion(ErrorEjecucion e);
    const ErrorEjecucion& error() const { return error_; }
private:
    ErrorEjecucion error_;
};

// A message box style: buttons + icon + default button.
constexpr int EstiloMensaje(int botones, int icono, int defecto = 0) { return botones + icono + defecto; }

// The number and text of the invalid-argument error.
constexpr qint32 kErrArgumentoInvalido = 5;
ErrorEjecucion ErrorArgumentoInvalido();

class DB_Dll {
public:
    DB_Dll();
    ~DB_Dll();
    DB_Dll(const DB_Dll&) = delete;
    DB_Dll& operator=(const DB_Dll&) = delete;

    // ---- public state -------------------------------------------------------
    std::unique_ptr<kit::DialogoComun> CmdDlg;   // Access file dialog (unused here)
    bool gOpenFlag = false;                      // the connection is usable
    QVariant gIgnoraPassWord;                    // Access only
    std::unique_ptr<ado::Connection> gCnn;       // never null
    ado::Recordset glrcs;                        // kept for the interface
    QVariant gCursorLocation;                    // kept for the interface
    QString gProveedor;
    QString gDsn;                                // kept for the interface
    QString gServidor;                           // a "#" marks an Oracle data source
    QString gDBName;
    QString gUsuario;                            // SQL login
    bool gEsAdmin = false;
    QString gUserPassWord;                       // SQL password (never logged)
    QString gConnString;
    QString gExtended;                           // appended to the built string
    QString gLogErr;                             // error log file (ArchivoErrores)
    bool ParametrosSQL = false;                  // kept for the interface
    qint16 gVQTimeOut = 0;                       // kept for the interface
    // Reads that did not in the end succeed: their error dialog answered
    // anything but Retry (Ignore too), or left without a question because
    // the link was lost inside a transaction. Whoever needs all of them read
    // (a voucher's build) compares this count before and after.
    qint64 LecturasAbandonadas = 0;
    // Of those, the ones the operator answered "Ignorar": the caller that
    // takes such a read as having found no row knows them apart.
    qint64 LecturasIgnoradas = 0;

    // ---- extreme values, next code ------------------------------------------
    // Empty (invalid QVariant) when no row; otherwise a double, or with Tipo 7
    // the date value (empty text for Null). These three throw FalloEjecucion
    // when the query fails.
    QVariant BuscaMaximo(const QString& QueTabla, const QString& QueCampo,
                         const QVariant& Tipo = QVariant());
    // `Condicion` may be extended with the article filter (written back).
    QVariant BuscaMaximo(const QString& QueTabla, const QString& QueCampo, const QVariant& Tipo,
                         QString& Condicion);
    QVariant BuscaMinimo(const QString& QueTabla, const QString& QueCampo,
                         const QVariant& Tipo = QVariant(), const QString& Condicion = QString());

    // ---- connection -------------------------------------------------------------
    // `ventanaAcceso` asks for the connection's data (PideParametrosSQL, or a
    // retry after a shown error).
    void OpenServerADODB(bool PideParametrosSQL, int lCursor, const QString& ConnString,
                         bool ValidaAdmin, bool MuestraError, const ui::ManejadorVentana& ventanaAcceso);
    // The administrator check of the users table for `usuario`; the start-up
    // calls it once the login check has passed (until then gEsAdmin is false).
    void ValidaAdministrador(const QString& usuario);
    void ReintentaConectar();
    // Access has no engine on this platform: reports "not supported".
    void OpenLocalADODB(const QString& ConnString = QString(), const QString& CadenaID = QString(),
                        const QString& CadenaPWD = QString());

    // ---- row lookups -------------------------------------------------------------
    bool ExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                         ado::Recordset* LRCS = nullptr, const QVariant& Tipodato = QVariant(),
                         const QString& Condicion = QString(), bool SoloLectura = true);
    bool ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                       ado::Recordset* LRCS = nullptr, const QVariant& Tipodato = QVariant(),
                       const QString& Condicion = QString(), bool SoloLectura = true);
    // `Tipodato` "'" comes back as 8.
    QString DatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& CampoDevuelto,
                       const QString& Campo, QVariant& Tipodato, const QString& Condicion = QString(),
                       bool UsaTrim = false, bool IgnoraError = false);
    QString DatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& CampoDevuelto,
                       const QString& Campo, const QVariant& Tipodato = QVariant(),
                       const QString& Condicion = QString(), bool UsaTrim = false,
                       bool IgnoraError = false);

    // ---- column-type tests ------------------------------------------------------
    bool adodate(const QVariant& Qtype) const;
    QString ADOComilla(const QVariant& Qtype) const;
    bool ADOText(const QVariant& Qtype) const;
    bool ADONumeric(const QVariant& Qtype) const;
    bool ADOCurrency(const QVariant& Qtype) const;
    bool ADOBoolean(const QVariant& Qtype) const;

    // ---- recordsets ----------------------------------------------------------------
    void CierraRecordset(ado::Recordset& LrcsTemp);
    void QConsulta(const QString& TB, const QVariant& Rsp, const QString& Cl1, const QString& Cl2,
                   const QString& CmpDisplay, const QString& SQLWHERE);
    void QGridConsulta(const QString& Sentencia, const QString& CampoDevuelto1, const QString& gCnnString,
                       const QString& CampoDevuelto2, const QString& CampoDevuelto3);

    // ---- name helpers ----------------------------------------------------------------
    QString stSTF(QString& rsName, bool rnPart);
    QString AddBrackets(const QString& rObjName) const;
    QString StripConnect(const QString& rsTblName) const;
    QString StripBrackets(const QString& rsObjName) const;
    QString StripOwner(QString& rsTblName);
    QString StripFileName(const QString& rsFileName) const;

    // ---- statements ------------------------------------------------------------------
    // The statement actually run is written back into `SentenciaSQL`. Failures
    // are silent: the caller reads gCnn->errors().
    void EjecutaConsultaSQL(QString& SentenciaSQL, qint64* RecordsAffected = nullptr,
                            ado::Recordset* LRCS = nullptr);
    void EjecutaConsultaSQL(const QString& SentenciaSQL, qint64* RecordsAffected = nullptr,
                            ado::Recordset* LRCS = nullptr);
    void EjecutaConsultaRSQL(QString& SentenciaSQL, qint64* RecordsAffected = nullptr,
                             ado::Recordset* LRCS = nullptr);
    // Opens `LRCS` on `Conexionactiva` (default gCnn). The security-view form
    // of the query is written back into `SentenciaSQL`.
    void AbrirRecordset(QString& SentenciaSQL, ado::Recordset& LRCS, ado::Connection* Conexionactiva = nullptr,
                        int CursorType = ado::adOpenForwardOnly, int LockType = ado::adLockReadOnly,
                        int Options = -1, bool ConvOracle = true);
    void AbrirRecordset(const QString& SentenciaSQL, ado::Recordset& LRCS,
                        ado::Connection* Conexionactiva = nullptr, int CursorType = ado::adOpenForwardOnly,
                        int LockType = ado::adLockReadOnly, int Options = -1, bool ConvOracle = true);
    // Opens a forward-only cursor that reads its rows as it moves, with the
    // same rewriting and error handling as AbrirRecordset.
    void AbrirCursor(const QString& SentenciaSQL, ado::Cursor& cursor, ado::Connection* Conexionactiva = nullptr,
                     bool ConvOracle = true);

    // ---- Oracle ---------------------------------------------------------------------------
    // Unchanged unless gConnString names Oracle. Throws FalloEjecucion.
    QString ORACLE_Dicc(const QString& Valor);

    QVariant BuscaUltimoCodigo(const QString& QueTabla, const QString& QueCampo, int Tipo,
                               const QString& Condicion);

    // ---- provider names ------------------------------------------------------------------
    QString pJETOLEDB40() const { return QStringLiteral("Microsoft.Jet.OLEDB.4.0"); }
    QString pJETOLEDB35() const { return QStringLiteral("Microsoft.Jet.OLEDB.3.51"); }
    QString pSQLOLEDB() const { return QStringLiteral("SQLOLEDB"); }

    // ---- literals ---------------------------------------------------------------------------
    QString SQLValue2(const QVariant& Valor, const QString& Tipo);
    QString SQLValue(const QVariant& Valor, const QString& Tipo);

    // ---- schema helpers ----------------------------------------------------------------------
    void AddField(const QString& Tabla, const QString& Campo, const QString& Tipo, bool PermiteNulos,
                  const QVariant& ValorDefault = QVariant());
    bool ExisteTablaDB(const QString& Tabla);
    bool ExisteCampoDB(const QString& Tabla, const QString& Campo);
    bool VerCampoDB(const QString& Tabla, const QString& Campo, bool Agregar, const QString& Tipo,
                    bool PermiteNulos, const QVariant& ValorDefault = QVariant());

    // ---- security views -----------------------------------------------------------------------
    QString SS_TSinonimos(const QString& sql) const;

    // ---- error dialog ---------------------------------------------------------------------------
    QVariant ArchivoErrores() const { return gLogErr; }
    void ArchivoErrores(const QVariant& vNewValue) { gLogErr = vNewValue.toString(); }
    // Shows the error, appends the answered line to the log and returns the
    // answer (0 without a box for error number 0). `Rutina` null = omitted.
    int TratamientoErrores(const ErrorEjecucion& CodErr, int Botones = 18, const QString& Rutina = QString());

private:
    enum class Grupo { Consulta, Existencia };   // how the lost-connection loop counts
    enum class Salida { Repetir, Seguir, Terminar };
    Salida ProcedimientoPerdida(int& contador, Grupo grupo);
    // The steps of opening a query, whatever object opens it.
    void AbrirConsulta(QString& SentenciaSQL, ado::Connection* Conexionactiva, bool ConvOracle,
                       const std::function<void()>& cerrar,
                       const std::function<bool(const QString&, ado::Connection&)>& abrir);
    bool PerdidaEnPrincipal() const;              // main connection's first error is native 11
    // A failed step of a row search: Repetir it, Seguir with the next, or Terminar.
    Salida TrasErrorDeBusqueda(const ErrorEjecucion& error, int& contador, Grupo grupo);

    void DecideAdministrador(const QString& usuario);
    QString ConstruyeCadena() const;
    bool PasoDialogo(const ui::ManejadorVentana& ventanaAcceso);   // false: cancelled
    void MensajeErrorConexion(int& respuesta);
    bool EjecutaScriptOracle(QString& script, qint64& registros);
    bool EjecutaSentencia(QString& SentenciaSQL, qint64* RecordsAffected, ado::Recordset* LRCS);
    QString FiltraSentenciaOracle(const QString& sentencia) const;
    QString TratamientoAdmin(const QString& sentencia) const;
    bool EsOracle() const;
    bool ErroresDeProveedor() const;                        // gCnn's connection string names Oracle
    kit::Texto& Texto();
    bool ExisteEnTablaComun(bool st, const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                            ado::Recordset* LRCS, const QVariant& Tipodato, const QString& Condicion,
                            bool SoloLectura);
    QVariant BuscaMaximoComun(const QString& QueTabla, const QString& QueCampo, const QVariant& Tipo,
                              QString* Condicion);
    QString LeeSiguiente(ado::Recordset& rs, const QString& campo);

    std::unique_ptr<kit::Texto> texto_;
    // The last failed Oracle script had opened a transaction of its own (now
    // undone): what it ran is gone, so it is not repeated in part.
    bool transaccionDeScript_ = false;
};

// ---- the four module instances, each created on first use ---------------------------
DB_Dll& gDB();              // the shared connection of the program
DB_Dll& gDBEstadisticas();  // the statistics database
DB_Dll& gUDBC();            // the lookup list dialog's alternative
DB_Dll& gDBR();             // read by EjecutaConsultaRSQL only
// Releases the main instance (the grid does so when it is released); the next
// gDB() creates a fresh one whose connection is not open.
void LiberarGDB();
// Tests: releases all four.
void ReiniciarInstanciasDB();

// ---- pure text operations (also used by the members above) -------------------------
// Security views for a caller who is not an administrator, with the
// confidentiality flag and the running executable's name.
QString SustituirVistasSeguridad(const QString& sql, bool esAdmin, bool confidencialidad,
                                 const QString& ejecutable);
// Every "@Admin_" outside literals removed.
QString QuitarMarcaAdmin(const QString& sql);
// The Oracle rules, applied without looking at any connection. Throws
// FalloEjecucion on an unterminated literal or a TOP without a query after it.
QString TraducirOracle(const QString& valor);
// The Oracle script runner's text steps: the normalised script, then the next
// statement (false when no keyword is left). `resto` is what follows it.
QString NormalizarScriptOracle(const QString& script);
bool SiguienteSentenciaOracle(const QString& script, QString& sentencia, QString& resto);
// The SQL literal of a value by type marker ("@" number, "'" text).
QString LiteralSql(const QVariant& valor, const QString& tipo);

}  // namespace db
