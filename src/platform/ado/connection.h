#pragma once
// The connection of the record-access layer. The backend is chosen from the
// connection string: a server named "sqlite" (any case) opens the embedded
// engine on <data folder>/<database>.sqlite; provider SQLOLEDB goes to ODBC
// (driver from the installation file, default FreeTDS); OraOLEDB to the
// Oracle ODBC driver.
#include "platform/ado/errors.h"
#include "platform/ado/pasos_lectura.h"
#include "platform/ado/tipos.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

namespace ado {

class Recordset;
class Backend;
class LectorFilas;
struct Resultado;

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens with `cadena`, or with ConnectionString() when `cadena` is empty.
    // false on failure with Errors() filled.
    bool Open(const QString& cadena = QString(), const QString& usuario = QString(),
              const QString& clave = QString(), int opciones = -1);
    // Every operation (this one too) started from events pumped while another
    // of the connection is under way (a wait for another connection's lock)
    // is refused with kErrConexionOcupada and changes nothing.
    void Close();
    int State() const;

    // Runs one text (it may hold several statements). `filasAfectadas` gets the
    // rows the statement touched; `resultado`, when given, receives the rows
    // of the last statement that returned any.
    bool Execute(const QString& sql, qint64* filasAfectadas = nullptr,
                 Recordset* resultado = nullptr, int opciones = -1);

    bool BeginTrans();
    // A commit that fails rolls the transaction back: the connection is left
    // without a transaction and the failure stays in Errors().
    bool CommitTrans();
    // The transaction ends even when the engine or the link fails.
    bool RollbackTrans();
    int NivelTransaccion() const;
    // A transaction opened with BeginTrans is running (also after its link
    // was lost, until it is rolled back or the connection closed).
    bool EnTransaccion() const { return nivelTransaccion_ > 0; }
    // The link failed; every operation fails with 3709 until the connection
    // is closed and opened again.
    bool EnlacePerdido() const { return rota_; }
    // The engine undid the running transaction after a failure (a full disk,
    // for one): every operation but RollbackTrans fails until it is rolled
    // back, so nothing runs outside it.
    bool TransaccionDeshecha() const { return deshecha_; }

    // adSchemaTables: columns TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME,
    // TABLE_TYPE ("TABLE" / "VIEW"). adSchemaColumns with restrictions
    // {catalog, schema, table, column} (empty = any): TABLE_NAME, COLUMN_NAME,
    // ORDINAL_POSITION, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH, IS_NULLABLE.
    // A table name restriction keeps the objects the engine takes for that
    // name (MismoNombreObjeto).
    bool OpenSchema(int tipo, const QStringList& restricciones, Recordset& resultado);

    // Whether the engine takes the two names as one table or view, by its
    // own rule for the names of its objects (SQLite: ASCII letters without
    // regard to case; SQL Server: the database's collation). Not an operation:
    // the errors stay as they are. Closed: only equal names.
    bool MismoNombreObjeto(const QString& a, const QString& b) const;

    QString ConnectionString() const;
    void SetConnectionString(const QString& cadena);
    int CommandTimeout() const;
    void SetCommandTimeout(int segundos);
    int IsolationLevel() const;
    void SetIsolationLevel(int nivel);
    int CursorLocation() const;
    void SetCursorLocation(int ubicacion);
    QString DefaultDatabase() const;
    void SetDefaultDatabase(const QString& base);
    // "SQLite", "ODBC"; empty when closed.
    QString Motor() const;

    Errors& errors() { return errores_; }
    const Errors& errors() const { return errores_; }

    // Fault injection for tests: the next `operaciones` operations (open,
    // execute, transactions, schema, recordset open or update) fail as a lost
    // link does: number 0x80004005, native 11, SQL state "08S01". After the
    // first such failure the connection reports 3709 on every operation
    // until it is closed and opened again.
    void SimularPerdidaConexion(int operaciones = 1);
    // Fault injection for tests: `exitosas` more operations run, then the next
    // one fails with `tipo` as the engine reports it (a lost link as above; a
    // write refused, a full disk and a locked database leave the link usable).
    // PerdidaTrasEjecutar runs the operation on the engine and then loses the
    // link before its answer arrives (a commit done, a row written), as an
    // ODBC link to a server can.
    // A rollback is never the failing operation unless the link is lost.
    // A negative `exitosas` removes a pending fault.
    // TextoRechazado is a statement the server refuses as text (0x80040E14).
    enum class Falla { Perdida, Rechazo, DiscoLleno, Bloqueo, PerdidaTrasEjecutar, TextoRechazado };
    void SimularFalla(int exitosas, Falla tipo);
    // The injected fault has not happened yet.
    bool FallaPendiente() const { return fallaEn_ >= 0; }

    // For tests and benchmarks: the grid's page statement runs as written
    // (see Backend::PaginasComoEscritas); kept across reopening.
    void SetPaginasComoEscritas(bool comoEscritas);
    // For tests and benchmarks: see Backend::EsperarPaginas.
    void EsperarPaginas();
    // A long operation's way out: `vigilante` is called now and then while a
    // statement runs (it may pump events); when it answers true the statement
    // stops and the operation fails with kErrOperacionCancelada. Empty: none.
    // Kept across reopening.
    void SetVigilante(std::function<bool()> vigilante);
    // For tests: `observador` is called at each step of a page read on the
    // embedded engine (see PasoLectura), where a test may commit through
    // another connection. Empty: none. Kept across reopening.
    void SetObservadorLecturas(std::function<void(PasoLectura)> observador);

    // For Recordset: run one statement and materialise.
    bool Ejecutar(const QString& sql, Resultado& resultado);
    // For Recordset::Update: the key columns of a table (empty when unknown).
    QStringList ClavePrimaria(const QString& tabla);
    // For Recordset::Update: one statement of the layer's own with its "?"
    // marks bound to `valores` (never adapted, never spliced into the text).
    bool EjecutarParametros(const QString& sql, const QVector<QVariant>& valores, Resultado& resultado);
    // For Cursor: a forward-only pass over the rows of `sql`, each row read
    // an operation of its own (a lost link ends the pass as it ends any
    // operation). Null on failure (Errors() filled) and for a statement
    // without a row set.
    std::unique_ptr<LectorFilas> AbrirLector(const QString& sql);
    // The same over one SELECT whose "?" marks are bound to `valores` in
    // order (the values never enter the text).
    std::unique_ptr<LectorFilas> AbrirLector(const QString& sql, const QVector<QVariant>& valores);

private:
    // An operation started while another of this connection is under way
    // (from events it pumps): refused with kErrConexionOcupada, true.
    bool Reentrada();
    // Clears the errors; false when the operation cannot run. A rollback
    // (`deshacer`) only takes an injected lost link.
    bool Preparar(bool deshacer = false);
    void FallaPerdida();
    void FallaSimulada();
    // After an operation ran on the engine: false (the link lost) when the
    // injected fault takes its answer.
    bool Hecho();
    bool CommitFallido();   // always false
    void Error(qint32 numero, const QString& descripcion);
    // After a failed operation: an engine's link failure (SQL state 08...)
    // leaves the connection unusable until it is reopened.
    bool Fallo();
    // A backend's pass with every row read through the connection's checks.
    std::unique_ptr<LectorFilas> Envolver(std::unique_ptr<LectorFilas> motor);

    Errors errores_;
    std::unique_ptr<Backend> backend_;
    QString cadena_;
    QString baseDefecto_;
    int tiempoEspera_ = 30;
    bool paginasComoEscritas_ = false;
    std::function<bool()> vigilante_;
    std::function<void(PasoLectura)> observador_;
    int aislamiento_ = adXactReadCommitted;
    int ubicacionCursor_ = adUseServer;
    int nivelTransaccion_ = 0;
    int fallasPendientes_ = 0;
    int fallaEn_ = -1;   // operations left before the injected fault
    Falla falla_ = Falla::Perdida;
    bool rota_ = false;
    bool deshecha_ = false;
    bool perderTras_ = false;
};

}  // namespace ado
