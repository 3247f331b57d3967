#pragma once
// What a database engine gives the connection. Internal to the layer.
#include "platform/ado/errors.h"
#include "platform/ado/filas_crudas.h"
#include "platform/ado/pasos_lectura.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

namespace ado {

class LectorFilas;

struct Columna {
    QString nombre;
    int tipo = 0;          // TipoDato
    qint64 tamano = 0;     // DefinedSize
    int precision = 0;
    int escala = 0;
    QString tablaBase;     // source table when known (for Update)
    QString columnaBase;
};

struct Resultado {
    QVector<Columna> columnas;
    QVector<QVector<QVariant>> filas;
    // Asked before the read: the rows come in `crudas`, `filas` stays empty
    // (an engine that cannot read them so fills `filas` all the same).
    bool enCrudo = false;
    // Read raw, with these: the texts of each column weighed as read
    // (FilasCrudas::Medir).
    std::shared_ptr<const PesosLetras> pesos;
    FilasCrudas crudas;
    bool conFilas = false;        // a statement returned a row set (maybe empty)
    qint64 filasAfectadas = -1;
    QVariant idInsertado;         // the row id an INSERT gave, when the engine tells it
    // The statement read the clock or chance: its rows are of this moment
    // only, another run may give others with nothing written meanwhile.
    bool delMomento = false;
};

// The parsed connection string.
struct ParametrosConexion {
    QMap<QString, QString> valores;   // keys upper-cased and trimmed
    QString proveedor;                // PROVIDER
    QString servidor;                 // SERVER / DATA SOURCE
    QString base;                     // DATABASE / INITIAL CATALOG
    QString usuario;                  // UID / USER ID
    QString clave;                    // PWD / PASSWORD
    QString Valor(const QString& clave) const { return valores.value(clave.trimmed().toUpper()); }
};

// "KEY=value;KEY = value;..." without regard to case; blanks around keys and
// values trimmed; a value may be brace-quoted ({...}, "}}" for "}").
ParametrosConexion LeerCadenaConexion(const QString& cadena);
// An ODBC attribute value in braces, "}" doubled.
QString ValorOdbc(const QString& valor);

// False, with an error in `errores`, when `sql` holds a NUL character: the
// engines stop reading the text there, so the statement would not be the one
// written (the embedded one would never finish it).
bool TextoEjecutable(const QString& sql, const QString& motor, Errors& errores);

class Backend {
public:
    virtual ~Backend() = default;
    virtual QString Motor() const = 0;
    virtual bool Abrir(const ParametrosConexion& p, Errors& errores) = 0;
    virtual void Cerrar() = 0;
    virtual bool Ejecutar(const QString& sql, Resultado& r, Errors& errores) = 0;
    // A statement opened for reading: where the engine can tell, one and no more.
    virtual bool EjecutarLectura(const QString& sql, Resultado& r, Errors& errores) { return Ejecutar(sql, r, errores); }
    virtual bool Iniciar(Errors& errores) = 0;
    virtual bool Confirmar(Errors& errores) = 0;
    virtual bool Deshacer(Errors& errores) = 0;
    // False when the engine has undone the transaction it was running
    // (engines that cannot tell say true).
    virtual bool TransaccionActiva() const { return true; }
    virtual bool Tablas(Resultado& r, Errors& errores) = 0;
    virtual bool Columnas(const QString& tabla, Resultado& r, Errors& errores) = 0;
    virtual QStringList ClavePrimaria(const QString& tabla) = 0;
    // Whether the engine takes the two names as one object (a table or a
    // view it looks up by name), by its own rule. Engines that cannot tell
    // take only equal names as one.
    virtual bool MismoNombreObjeto(const QString& a, const QString& b) { return a == b; }
    virtual void TiempoEspera(int segundos) = 0;
    // Runs one statement of the layer's own (Recordset::Update), not adapted,
    // with its "?" marks bound to `valores` in order. Engines that cannot
    // fail with 3251.
    virtual bool EjecutarParametros(const QString& sql, const QVector<QVariant>& valores, Resultado& r,
                                    Errors& errores);
    // A forward-only pass over the rows of `sql`; null on failure (`errores`
    // filled) and for a statement without a row set (`errores` empty: it ran).
    // Engines that cannot step run it whole and hand the rows over.
    virtual std::unique_ptr<LectorFilas> AbrirLector(const QString& sql, Errors& errores);
    // The same pass over one SELECT of the layer's own with its "?" marks
    // bound to `valores` in order. Engines that cannot fail with 3251.
    virtual std::unique_ptr<LectorFilas> AbrirLectorParametros(const QString& sql, const QVector<QVariant>& valores,
                                                               Errors& errores);
    // The grid's page statement run as written (skipping rows by reading
    // them) instead of the engine's own way to the same rows; for comparing
    // the two. Engines that run every text as written ignore it.
    virtual void PaginasComoEscritas(bool) {}
    // Until what the engine learns of the pages on its own (another thread)
    // is learnt; for tests and benchmarks. Engines that learn nothing return.
    virtual void EsperarPaginas() {}
    // Called now and then while a statement runs (null: none); when it
    // answers true the statement stops and fails with kErrOperacionCancelada.
    // Engines that cannot stop a statement ignore it.
    virtual void Vigilar(std::function<bool()>) {}
    // Events are being pumped in the middle of one of its statements (a wait
    // for another connection's lock, the watcher): nothing else may run on
    // it until that statement goes on. Engines that pump none say false.
    virtual bool Ocupado() const { return false; }
    // For tests: called at each step of a read made of several statements
    // (null: none). Engines that read a page in one statement ignore it.
    virtual void ObservarLecturas(std::function<void(PasoLectura)>) {}
};

// The engine a parsed connection string selects: "SQLite" for a server named
// "sqlite" (any case), "ODBC" for the SQLOLEDB and OraOLEDB providers, empty
// for anything else.
QString MotorElegido(const ParametrosConexion& p);
// A new, closed engine of that choice; null when there is none.
std::unique_ptr<Backend> CrearBackend(const ParametrosConexion& p);

}  // namespace ado
