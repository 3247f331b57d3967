/*
 * Implements the backend over ODBC. Abrir builds the connection text from the parameters and the
 * installation's ODBC settings, then opens an environment and a connection. Each statement gets a
 * handle with the command timeout. Ejecutar collects every result into a Resultado. AbrirLector
 * instead keeps the statement as a Pasada, shared by its reader and held weakly by Datos, so any
 * new statement or transaction end first reads the open passes ahead and Cerrar can cut them off.
 * Transactions switch autocommit off and back on. Catalog calls are reshaped into fixed columns,
 * and object names are compared by a rule read from the connected DBMS.
 */
#include "platform/ado/odbc/odbc_backend.h"

#include "platform/ado/odbc/odbc_diagnostico.h"
#include "platform/ado/odbc/odbc_lectura.h"
#include "platform/ado/odbc/odbc_manejador.h"
#include "platform/ado/odbc/odbc_parametros.h"
#include "platform/ado/odbc/odbc_tipos.h"
#include "platform/ado/lector_filas.h"
#include "platform/ado/sqlite/sqlite_backend.h"
#include "platform/ui/instalacion.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace ado {

using odbc::Exito;
using odbc::Manejador;
using odbc::TextoW;

namespace {

// An attribute value of the ODBC connection text. Braces whenever the value
// holds anything but plain name and path characters, so no value can end
// its attribute or add another; plain values stay bare because some drivers
// (SQLite's among them) take the braces as part of the value.
QString ValorAtributo(const QString& valor) {
    // Besides letters, digits and inner spaces, these are the only characters a value may hold and
    // still be sent bare.
    static const QString kLlanos = QStringLiteral("._-/\\:~");
    // An empty value is bare. A value that starts or ends in whitespace is braced whatever else it
    // holds: "my db" stays bare, " db" and "a;b" do not.
    bool llano = valor.isEmpty() || (!valor.front().isSpace() && !valor.back().isSpace());
    for (const QChar c : valor) {
        if (!llano) break;
        llano = c.isLetterOrNumber() || kLlanos.contains(c) || c == QLatin1Char(' ');
    }
    // The braced form comes from ValorOdbc.
    return llano ? valor : ValorOdbc(valor);
}

// Errors this layer raises itself rather than reads from the driver, all with source "ODBC".
Error ErrorPropio(qint32 numero, const QString& estado, const QString& texto) {
    return {numero, 0, estado, texto, QStringLiteral("ODBC")};
}

// A table name as a catalog search pattern: its "_" and "%" must match only
// themselves.
QString PatronLiteral(const QString& nombre, const QString& escape) {
    // With no escape reported, the name goes as it is, so its "_" and "%" still match other names;
    // Columnas then drops the rows of other tables.
    if (escape.isEmpty()) return nombre;
    QString r;
    for (const QChar c : nombre) {
        // With the escape "\", the name "a_b%" becomes "a\_b\%", and an escape character inside
        // the name is doubled as well.
        if (c == QLatin1Char('_') || c == QLatin1Char('%') || QString(c) == escape) r += escape;
        r += c;
    }
    return r;
}

// The catalog row sets are given fixed column descriptions. Texts get a size of 128.
Columna ColumnaTexto(const QString& nombre) {
    Columna c;
    c.nombre = nombre;
    c.tipo = adVarWChar;
    c.tamano = 128;
    return c;
}

Columna ColumnaEntera(const QString& nombre, int tipo) {
    Columna c;
    c.nombre = nombre;
    c.tipo = tipo;
    // Booleans get a size of 2 and other integers a size of 4.
    c.tamano = tipo == adBoolean ? 2 : 4;
    return c;
}

// A cell past the end of a short row reads as an invalid QVariant, the same as NULL.
QVariant Celda(const QVector<QVariant>& fila, int i) { return i < fila.size() ? fila[i] : QVariant(); }

// The types whose maximum length Columnas reports; every other type gets NULL there.
bool EsTextoOBinario(int tipoAdo) {
    switch (tipoAdo) {
    case adChar: case adWChar: case adVarChar: case adVarWChar: case adLongVarChar:
    case adLongVarWChar: case adBinary: case adVarBinary: case adLongVarBinary:
        return true;
    default:
        return false;
    }
}

}  // namespace

namespace odbc {

// The statement of an open row pass. SQL Server answers one statement at a
// time on a connection: before the connection runs anything else, the rest
// of the pass is read ahead so its statement lets go of the connection.
struct Pasada {
    std::unique_ptr<Parametros> parametros;   // bound values; freed after the statement
    Manejador st;
    odbc::FormaFilas forma;
    QList<QVector<QVariant>> adelantadas;   // rows read ahead, handed over in turn
    Errors fallo;                           // how the read-ahead ended early
    bool cerrada = false;                   // its connection was closed under it

    // The next row of the statement: false at its end or on a failure
    // (diagnostics in `e`); the statement is freed then.
    bool Leer(QVector<QVariant>& fila, Errors& e) {
        // A fetch that succeeds but whose row LeerFila cannot read also counts as a failure, and
        // so does any return but SQL_NO_DATA.
        const SQLRETURN rc = SQLFetch(st.get());
        if (Exito(rc) && odbc::LeerFila(st.get(), forma, fila)) return true;
        if (rc != SQL_NO_DATA)
            odbc::LeerDiagnosticos(SQL_HANDLE_STMT, st.get(), kErrTextoRechazado, QString(), e);
        // The statement is freed both at the end and on a failure; Adelantar and the reader test
        // `st` before stepping again.
        st.Liberar();
        return false;
    }

    // Every remaining row goes into `adelantadas`. A failure lands in `fallo`, which the reader
    // reports after the rows read before it. `fila` can be reused after each move.
    void Adelantar() {
        QVector<QVariant> fila;
        while (st && Leer(fila, fallo)) adelantadas.append(std::move(fila));
    }
};

}  // namespace odbc

using odbc::Pasada;

// How the connected DBMS compares object names: as SQLite does, regardless of case, or regardless
// of accents.
struct OdbcBackend::ReglaNombres {
    bool comoSqlite = false;
    bool sinMayusculas = false;
    bool sinAcentos = false;
};

struct OdbcBackend::Datos {
    Manejador env{SQL_HANDLE_ENV};
    Manejador dbc{SQL_HANDLE_DBC};
    // In seconds. It is used for the login in Abrir and for the query timeout of each statement. A
    // negative value is sent as 0.
    int tiempoEspera = 30;
    std::optional<ReglaNombres> reglaNombres;   // of the open connection
    // The open row passes: read ahead before another statement runs, freed
    // before their connection.
    std::vector<std::weak_ptr<Pasada>> pasadas;

    // Passes whose reader is gone are skipped. A pass already at its end has no statement left and
    // reads nothing.
    void AdelantarPasadas() const {
        for (const auto& pasada : pasadas)
            if (const auto p = pasada.lock()) p->Adelantar();
    }

    bool Abierta() const { return dbc.Conectado(); }

    // Returns false so that callers can end with `return FalloConexion(e)`.
    bool FalloConexion(Errors& e) const {
        odbc::LeerDiagnosticos(SQL_HANDLE_DBC, dbc.get(), kErrFallaNoEspecificada, QString(), e);
        return false;
    }
    static bool FalloSentencia(const Manejador& st, Errors& e) {
        odbc::LeerDiagnosticos(SQL_HANDLE_STMT, st.get(), kErrTextoRechazado, QString(), e);
        return false;
    }

    // A statement handle with the command timeout applied.
    bool NuevaSentencia(Manejador& st, Errors& e) const {
        // Open passes are read ahead before the new handle exists, so the connection is free when
        // it runs.
        AdelantarPasadas();
        if (!Abierta()) {
            e.Add(ErrorPropio(kErrConexionCerrada, QStringLiteral("08003"),
                              QStringLiteral("La conexión ODBC no está abierta.")));
            return false;
        }
        st = Manejador(SQL_HANDLE_STMT);
        if (!Exito(st.Reservar(dbc.get()))) return FalloConexion(e);
        // Not every driver honours a timeout; running without one is fine.
        SQLSetStmtAttrW(st.get(), SQL_ATTR_QUERY_TIMEOUT,
                        reinterpret_cast<SQLPOINTER>(static_cast<uintptr_t>(std::max(0, tiempoEspera))),
                        SQL_IS_UINTEGER);
        return true;
    }

    // Every result of an executed statement: the rows of the last row set,
    // the rows touched by the last statement without one.
    static bool Recoger(const Manejador& st, SQLRETURN rc, Resultado& r, Errors& e) {
        // SQL_NO_DATA from the execution counts as success with 0 rows touched, and the loop skips
        // reading that result.
        if (rc == SQL_NO_DATA) r.filasAfectadas = 0;   // a search that touched nothing
        else if (!Exito(rc)) return FalloSentencia(st, e);
        for (;;) {
            if (rc != SQL_NO_DATA) {
                SQLSMALLINT columnas = 0;
                if (!Exito(SQLNumResultCols(st.get(), &columnas))) return FalloSentencia(st, e);
                // For a batch of INSERT, SELECT and UPDATE, this loop ends with the SELECT's rows,
                // conFilas true, and filasAfectadas taken from the UPDATE, the last count seen.
                if (columnas > 0) {
                    // The last row set wins; earlier ones are read to reach it.
                    Resultado filas;
                    if (!odbc::Materializar(st.get(), columnas, filas)) return FalloSentencia(st, e);
                    r.columnas = std::move(filas.columnas);
                    r.filas = std::move(filas.filas);
                    r.conFilas = true;
                } else {
                    SQLLEN n = -1;
                    // A count the driver cannot give (-1) leaves the earlier one in place.
                    if (Exito(SQLRowCount(st.get(), &n)) && n >= 0) r.filasAfectadas = n;
                }
            }
            // Moves to the next result; SQL_NO_DATA means none is left.
            rc = SQLMoreResults(st.get());
            if (rc == SQL_NO_DATA) break;
            if (!Exito(rc)) return FalloSentencia(st, e);
        }
        return true;
    }

    // Iniciar turns autocommit off, and Terminar turns it back on.
    bool Autoconfirmar(bool si, Errors& e) const {
        const SQLULEN valor = si ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF;
        if (Exito(SQLSetConnectAttrW(dbc.get(), SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(valor),
                                     SQL_IS_UINTEGER)))
            return true;
        return FalloConexion(e);
    }

    bool Terminar(SQLSMALLINT como, Errors& e) const {
        AdelantarPasadas();
        if (!Abierta()) {
            e.Add(ErrorPropio(kErrConexionCerrada, QStringLiteral("08003"),
                              QStringLiteral("La conexión ODBC no está abierta.")));
            return false;
        }
        // A failed commit or rollback still records its diagnostics, and FalloConexion then makes
        // `bien` false.
        const bool bien = Exito(SQLEndTran(SQL_HANDLE_DBC, dbc.get(), como)) || FalloConexion(e);
        // Back to one transaction per statement even when the end failed.
        Errors aparte;
        // When the end has already failed, a failure to restore autocommit goes to a list that is
        // thrown away, so `e` keeps only the first cause.
        const bool auto_ = Autoconfirmar(true, bien ? e : aparte);
        return bien && auto_;
    }

    QString EscapeBusqueda() const {
        SQLWCHAR buf[8] = {};
        SQLSMALLINT largo = 0;
        if (!Exito(SQLGetInfoW(dbc.get(), SQL_SEARCH_PATTERN_ESCAPE, buf, sizeof(buf), &largo)))
            return {};
        // `largo` is in bytes. It is turned into characters and kept to 7, which leaves room for
        // the terminator in the 8-character buffer. With a 2-byte SQLWCHAR, a `largo` of 2 gives 1
        // character. An empty result means the driver has no escape.
        return odbc::DesdeW(buf, std::clamp<qsizetype>(largo / qsizetype(sizeof(SQLWCHAR)), 0, 7));
    }
};

OdbcBackend::OdbcBackend() : d_(std::make_unique<Datos>()) {}
OdbcBackend::~OdbcBackend() = default;

QString OdbcBackend::CadenaOdbc(const ParametrosConexion& p) {
    const ui::Instalacion instalacion;
    // Installation settings from the "ODBC" section. An empty value falls back to the default
    // given.
    auto valor = [&](const QString& clave, const QString& defecto) {
        const QString v = instalacion.Valor(QStringLiteral("ODBC"), clave);
        return v.isEmpty() ? defecto : v;
    };
    QString s;
    // A provider that contains "OraOLEDB", in any case, gets the Oracle driver with DBQ. Any other
    // provider is treated as SQL Server.
    if (p.proveedor.contains(QLatin1String("OraOLEDB"), Qt::CaseInsensitive)) {
        s = QStringLiteral("DRIVER=") + ValorOdbc(valor(QStringLiteral("OracleDriver"), QStringLiteral("Oracle"))) +
            QStringLiteral(";DBQ=") + ValorAtributo(p.servidor);
    } else {
        // SQLOLEDB and its successors all reach SQL Server.
        s = QStringLiteral("DRIVER=") +
            ValorOdbc(valor(QStringLiteral("SqlServerDriver"), QStringLiteral("FreeTDS"))) +
            QStringLiteral(";SERVER=") + ValorAtributo(p.servidor) + QStringLiteral(";DATABASE=") +
            ValorAtributo(p.base);
    }
    s += QStringLiteral(";UID=") + ValorAtributo(p.usuario) + QStringLiteral(";PWD=") + ValorAtributo(p.clave) +
         QLatin1Char(';');
    // The installation's Extra text is appended as it stands, after the closing ';', so it can add
    // attributes of its own.
    s += instalacion.Valor(QStringLiteral("ODBC"), QStringLiteral("Extra"));
    return s;
}

bool OdbcBackend::Abrir(const ParametrosConexion& p, Errors& e) {
    // Any earlier connection and its open passes are closed first, so a failed Abrir leaves
    // nothing open.
    Cerrar();
    Datos& d = *d_;
    if (!Exito(d.env.Reservar(SQL_NULL_HANDLE))) {
        d.env.Liberar();
        e.Add(ErrorPropio(kErrFallaNoEspecificada, QStringLiteral("HY001"),
                          QStringLiteral("No se pudo iniciar el acceso ODBC.")));
        return false;
    }
    // ODBC 3 behaviour has to be set on the environment before a connection handle is allocated
    // from it.
    SQLSetEnvAttr(d.env.get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!Exito(d.dbc.Reservar(d.env.get()))) {
        odbc::LeerDiagnosticos(SQL_HANDLE_ENV, d.env.get(), kErrFallaNoEspecificada, QString(), e);
        Cerrar();
        return false;
    }
    // The login timeout has to be set before connecting for it to apply.
    SQLSetConnectAttrW(d.dbc.get(), SQL_ATTR_LOGIN_TIMEOUT,
                       reinterpret_cast<SQLPOINTER>(static_cast<uintptr_t>(std::max(0, d.tiempoEspera))),
                       SQL_IS_UINTEGER);
    TextoW cadena(CadenaOdbc(p));
    SQLSMALLINT largoSalida = 0;
    // With SQL_DRIVER_NOPROMPT, no dialog is shown; a text that lacks something makes the call
    // fail instead.
    const SQLRETURN rc = SQLDriverConnectW(d.dbc.get(), nullptr, cadena.ptr(), SQL_NTS, nullptr, 0,
                                           &largoSalida, SQL_DRIVER_NOPROMPT);
    // The wide copy that holds the password is cleared as soon as the call returns, whether or not
    // it succeeded.
    cadena.Borrar();
    if (!Exito(rc)) {
        // A driver may echo the connection text; the password never leaves.
        Errors propios;
        odbc::LeerDiagnosticos(SQL_HANDLE_DBC, d.dbc.get(), kErrFallaNoEspecificada, QString(), propios);
        for (Error err : propios.Lista()) {
            if (!p.clave.isEmpty()) {
                // The password is masked in both forms it may take in the connection text: braced,
                // and bare as ValorAtributo may leave it.
                err.Description.replace(ValorOdbc(p.clave), QStringLiteral("****"));
                err.Description.replace(p.clave, QStringLiteral("****"));
            }
            e.Add(err);
        }
        Cerrar();
        return false;
    }
    // Abierta reads this mark; until it is set, every statement is refused with 08003.
    d.dbc.MarcarConectado();
    return true;
}

void OdbcBackend::Cerrar() {
    // The naming rule belongs to this connection and is read again when it is next needed.
    d_->reglaNombres.reset();
    // Passes still held by a reader lose their statement before the connection is freed. `cerrada`
    // makes their next Siguiente report the closure, after any rows read ahead.
    for (const auto& pasada : d_->pasadas)
        if (const auto p = pasada.lock()) {
            p->st.Liberar();
            p->cerrada = true;
        }
    d_->pasadas.clear();
    // Handles are freed in order: statements, then the connection, then the environment.
    d_->dbc.Liberar();
    d_->env.Liberar();
}

bool OdbcBackend::Ejecutar(const QString& sql, Resultado& r, Errors& e) {
    // Reset first, so a failure leaves an empty result rather than an earlier one.
    r = Resultado{};
    if (!TextoEjecutable(sql, Motor(), e)) return false;
    Manejador st;
    if (!d_->NuevaSentencia(st, e)) return false;
    TextoW texto(sql);
    return Datos::Recoger(st, SQLExecDirectW(st.get(), texto.ptr(), texto.largo()), r, e);
}

namespace {

// Fetches a row when it is asked for. The pass reads the first row set;
// the driver drops whatever follows it when the statement is freed.
class Lector : public LectorFilas {
public:
    explicit Lector(std::shared_ptr<Pasada> p) : p_(std::move(p)) {}
    const QVector<Columna>& Columnas() const override { return p_->forma.columnas; }
    // The order is: rows read ahead, then the read-ahead failure, reported once and cleared, then
    // the closure, then a live fetch.
    bool Siguiente(QVector<QVariant>& fila, Errors& e) override {
        if (!p_->adelantadas.isEmpty()) {
            fila = p_->adelantadas.takeFirst();
            return true;
        }
        if (!p_->fallo.Empty()) {
            for (const Error& error : p_->fallo.Lista()) e.Add(error);
            p_->fallo.Clear();
            return false;
        }
        if (p_->cerrada) {
            // Its connection was closed; the one open now is not at fault.
            p_->cerrada = false;
            e.Add(ErrorPropio(kErrConexionCerrada, QString(),
                              QStringLiteral("La conexión ODBC de esta lectura se cerró.")));
            return false;
        }
        // Once the statement is freed at its end or on a failure, every later call returns false
        // and adds no error.
        return p_->st && p_->Leer(fila, e);
    }

private:
    std::shared_ptr<Pasada> p_;
};

}  // namespace

std::unique_ptr<LectorFilas> OdbcBackend::AbrirLector(const QString& sql, Errors& e) {
    if (!TextoEjecutable(sql, Motor(), e)) return nullptr;
    // The pass is shared. The reader holds it, and Datos keeps only a weak reference, so the pass
    // ends when the reader is dropped.
    auto p = std::make_shared<Pasada>();
    if (!d_->NuevaSentencia(p->st, e)) return nullptr;
    TextoW texto(sql);
    const SQLRETURN rc = SQLExecDirectW(p->st.get(), texto.ptr(), texto.largo());
    return Pasar(std::move(p), rc, e);
}

std::unique_ptr<LectorFilas> OdbcBackend::AbrirLectorParametros(const QString& sql, const QVector<QVariant>& valores,
                                                               Errors& e) {
    if (!TextoEjecutable(sql, Motor(), e)) return nullptr;
    auto p = std::make_shared<Pasada>();
    if (!d_->NuevaSentencia(p->st, e)) return nullptr;
    TextoW texto(sql);
    if (!Exito(SQLPrepareW(p->st.get(), texto.ptr(), texto.largo()))) {
        Datos::FalloSentencia(p->st, e);
        return nullptr;
    }
    // The bound values go in the pass itself, not in a local as in EjecutarParametros, so they
    // live as long as the statement that uses them.
    p->parametros = std::make_unique<odbc::Parametros>();
    if (!p->parametros->Enlazar(p->st.get(), valores)) {
        Datos::FalloSentencia(p->st, e);
        return nullptr;
    }
    const SQLRETURN rc = SQLExecute(p->st.get());
    return Pasar(std::move(p), rc, e);
}

std::unique_ptr<LectorFilas> OdbcBackend::Pasar(std::shared_ptr<odbc::Pasada> p, short rc, Errors& e) {
    // Results without columns, such as counts, are skipped until a row set. For "UPDATE ...;
    // SELECT ...", the UPDATE's count is passed over and the SELECT is read. SQL_NO_DATA from the
    // execution or from SQLMoreResults means there is no row set: it returns null with no error.
    for (;;) {
        if (rc == SQL_NO_DATA) return nullptr;   // no row set: it ran
        if (!Exito(rc)) {
            Datos::FalloSentencia(p->st, e);
            return nullptr;
        }
        SQLSMALLINT columnas = 0;
        if (!Exito(SQLNumResultCols(p->st.get(), &columnas))) {
            Datos::FalloSentencia(p->st, e);
            return nullptr;
        }
        if (columnas > 0) break;
        rc = SQLMoreResults(p->st.get());
    }
    // The column shapes are read once here and used by every fetch.
    if (!odbc::DescribirFilas(p->st.get(), 0, p->forma)) {
        Datos::FalloSentencia(p->st, e);
        return nullptr;
    }
    // References to readers that are gone are pruned, so the list does not grow with each reader
    // opened.
    std::erase_if(d_->pasadas, [](const std::weak_ptr<Pasada>& w) { return w.expired(); });
    // A pass is registered only once it succeeds, so failed passes are never read ahead or cut
    // off.
    d_->pasadas.push_back(p);
    return std::make_unique<Lector>(std::move(p));
}

bool OdbcBackend::EjecutarParametros(const QString& sql, const QVector<QVariant>& valores, Resultado& r,
                                     Errors& e) {
    r = Resultado{};
    if (!TextoEjecutable(sql, Motor(), e)) return false;
    Manejador st;
    if (!d_->NuevaSentencia(st, e)) return false;
    TextoW texto(sql);
    if (!Exito(SQLPrepareW(st.get(), texto.ptr(), texto.largo()))) return Datos::FalloSentencia(st, e);
    // A local is enough here: Recoger has read every result before `parametros` goes out of scope.
    odbc::Parametros parametros;
    if (!parametros.Enlazar(st.get(), valores)) return Datos::FalloSentencia(st, e);
    return Datos::Recoger(st, SQLExecute(st.get()), r, e);
}

std::optional<OdbcBackend::ReglaNombres> OdbcBackend::LeerReglaNombres() {
    // Any failure gives nullopt, and MismoNombreObjeto then tries again on its next call.
    if (!d_->Abierta()) return std::nullopt;
    SQLWCHAR buf[128] = {};
    SQLSMALLINT largo = 0;
    if (!Exito(SQLGetInfoW(d_->dbc.get(), SQL_DBMS_NAME, buf, sizeof(buf), &largo))) return std::nullopt;
    // `largo` is in bytes; it is kept to 127 characters, the most the buffer holds before its
    // terminator.
    const QString motor = odbc::DesdeW(buf, std::clamp<qsizetype>(largo / qsizetype(sizeof(SQLWCHAR)), 0, 127));
    ReglaNombres regla;
    if (motor.contains(QLatin1String("SQLite"), Qt::CaseInsensitive)) {
        regla.comoSqlite = true;
        return regla;
    }
    if (motor.contains(QLatin1String("SQL Server"), Qt::CaseInsensitive)) {
        // Its object names compare by the database's collation.
        Resultado r;
        Errors e;
        // 'a' against 'A' tests case, and 'e' against 'é' tests accents, both under the database's
        // collation. Ejecutar also reads open passes ahead.
        if (!Ejecutar(QStringLiteral("SELECT CASE WHEN N'a' = N'A' COLLATE DATABASE_DEFAULT THEN 1 ELSE 0 END, "
                                     "CASE WHEN N'e' = N'\u00e9' COLLATE DATABASE_DEFAULT THEN 1 ELSE 0 END"),
                      r, e) ||
            r.filas.isEmpty() || r.filas[0].size() < 2)
            return std::nullopt;
        regla.sinMayusculas = r.filas[0][0].toInt() == 1;
        regla.sinAcentos = r.filas[0][1].toInt() == 1;
        return regla;
    }
    SQLUSMALLINT caso = 0;
    if (!Exito(SQLGetInfoW(d_->dbc.get(), SQL_QUOTED_IDENTIFIER_CASE, &caso, sizeof(caso), nullptr)))
        return std::nullopt;
    // Any answer but SQL_IC_SENSITIVE (upper, lower or mixed) counts as case-insensitive. Accents
    // are never folded on this path.
    regla.sinMayusculas = caso != SQL_IC_SENSITIVE;
    return regla;
}

bool OdbcBackend::MismoNombreObjeto(const QString& a, const QString& b) {
    if (a == b) return true;
    // The rule is read on first need and kept until Cerrar; a failed read is tried again on the
    // next call.
    if (!d_->reglaNombres) d_->reglaNombres = LeerReglaNombres();
    // Unknown: only equal names are surely one object.
    if (!d_->reglaNombres) return false;
    const ReglaNombres& regla = *d_->reglaNombres;
    if (regla.comoSqlite) return SqliteBackend::MismoNombreSqlite(a, b);
    auto plegado = [&](QString s) {
        if (regla.sinAcentos) {
            // With sinAcentos, "Año" decomposes into "An", a combining tilde and "o". The tilde is
            // dropped, giving "Ano", and with sinMayusculas this then equals "ano".
            s = s.normalized(QString::NormalizationForm_D);
            s.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
        }
        return regla.sinMayusculas ? s.toCaseFolded() : s;
    };
    return plegado(a) == plegado(b);
}

bool OdbcBackend::Iniciar(Errors& e) {
    if (!d_->Abierta()) {
        e.Add(ErrorPropio(kErrConexionCerrada, QStringLiteral("08003"),
                          QStringLiteral("La conexión ODBC no está abierta.")));
        return false;
    }
    // A transaction starts by turning autocommit off. Confirmar and Deshacer end it and turn
    // autocommit back on.
    return d_->Autoconfirmar(false, e);
}

bool OdbcBackend::Confirmar(Errors& e) { return d_->Terminar(SQL_COMMIT, e); }
bool OdbcBackend::Deshacer(Errors& e) { return d_->Terminar(SQL_ROLLBACK, e); }

bool OdbcBackend::Tablas(Resultado& r, Errors& e) {
    r = Resultado{};
    Manejador st;
    if (!d_->NuevaSentencia(st, e)) return false;
    TextoW tipos(QStringLiteral("TABLE,VIEW"));
    // Only tables and views are listed.
    if (!Exito(SQLTablesW(st.get(), nullptr, 0, nullptr, 0, nullptr, 0, tipos.ptr(), SQL_NTS)))
        return Datos::FalloSentencia(st, e);
    Resultado crudo;
    if (!odbc::Materializar(st.get(), 0, crudo)) return Datos::FalloSentencia(st, e);
    // The first four columns of SQLTables (catalog, schema, name and type) are copied under fixed
    // names and types.
    r.columnas = {ColumnaTexto(QStringLiteral("TABLE_CATALOG")), ColumnaTexto(QStringLiteral("TABLE_SCHEMA")),
                  ColumnaTexto(QStringLiteral("TABLE_NAME")), ColumnaTexto(QStringLiteral("TABLE_TYPE"))};
    for (const auto& fila : std::as_const(crudo.filas))
        r.filas.append({Celda(fila, 0), Celda(fila, 1), Celda(fila, 2), Celda(fila, 3)});
    r.conFilas = true;
    return true;
}

bool OdbcBackend::Columnas(const QString& tabla, Resultado& r, Errors& e) {
    r = Resultado{};
    Manejador st;
    if (!d_->NuevaSentencia(st, e)) return false;
    TextoW patron(PatronLiteral(tabla, d_->EscapeBusqueda()));
    if (!Exito(SQLColumnsW(st.get(), nullptr, 0, nullptr, 0, patron.ptr(), SQL_NTS, nullptr, 0)))
        return Datos::FalloSentencia(st, e);
    Resultado crudo;
    if (!odbc::Materializar(st.get(), 0, crudo)) return Datos::FalloSentencia(st, e);
    r.columnas = {ColumnaTexto(QStringLiteral("TABLE_NAME")), ColumnaTexto(QStringLiteral("COLUMN_NAME")),
                  ColumnaEntera(QStringLiteral("ORDINAL_POSITION"), adInteger),
                  ColumnaEntera(QStringLiteral("DATA_TYPE"), adUnsignedTinyInt),
                  ColumnaEntera(QStringLiteral("CHARACTER_MAXIMUM_LENGTH"), adInteger),
                  ColumnaEntera(QStringLiteral("IS_NULLABLE"), adBoolean)};
    // SQLColumns: 3 TABLE_NAME, 4 COLUMN_NAME, 5 DATA_TYPE, 6 TYPE_NAME,
    // 7 COLUMN_SIZE, 11 NULLABLE, 17 ORDINAL_POSITION (1-based).
    qint64 orden = 0;
    for (const auto& fila : std::as_const(crudo.filas)) {
        const QString nombreTabla = Celda(fila, 2).toString();
        // A driver may read the name as a pattern all the same.
        if (nombreTabla.compare(tabla, Qt::CaseInsensitive) != 0) continue;
        // Counts the rows kept. The count serves as the position when the driver gives
        // ORDINAL_POSITION as NULL.
        ++orden;
        // The ADO type is taken from the ODBC DATA_TYPE together with the driver's TYPE_NAME.
        const int tipo = odbc::TipoAdo(Celda(fila, 4).toInt(), Celda(fila, 5).toString());
        const QVariant posicion = Celda(fila, 16);
        const QVariant tamano = Celda(fila, 6);
        // A length is given only for text and binary types. Any NULLABLE but SQL_NO_NULLS,
        // including unknown, counts as nullable.
        r.filas.append({nombreTabla, Celda(fila, 3),
                        posicion.isValid() ? QVariant(posicion.toLongLong()) : QVariant(orden),
                        QVariant(qint64(tipo)),
                        EsTextoOBinario(tipo) && tamano.isValid() ? QVariant(tamano.toLongLong()) : QVariant(),
                        QVariant(Celda(fila, 10).toInt() != SQL_NO_NULLS)});
    }
    r.conFilas = true;
    return true;
}

QStringList OdbcBackend::ClavePrimaria(const QString& tabla) {
    // Errors are thrown away. A failure gives an empty list, just as a table with no key does.
    Errors ignorados;
    Manejador st;
    if (!d_->NuevaSentencia(st, ignorados)) return {};
    TextoW nombre(tabla);
    if (!Exito(SQLPrimaryKeysW(st.get(), nullptr, 0, nullptr, 0, nombre.ptr(), SQL_NTS))) return {};
    Resultado crudo;
    if (!odbc::Materializar(st.get(), 0, crudo)) return {};
    // 4 COLUMN_NAME, 5 KEY_SEQ (1-based).
    std::stable_sort(crudo.filas.begin(), crudo.filas.end(), [](const auto& a, const auto& b) {
        return Celda(a, 4).toLongLong() < Celda(b, 4).toLongLong();
    });
    QStringList r;
    for (const auto& fila : std::as_const(crudo.filas)) r << Celda(fila, 3).toString();
    return r;
}

// Applies to statements created afterwards and to the login of the next Abrir; statements already
// open keep the timeout they were given.
void OdbcBackend::TiempoEspera(int segundos) { d_->tiempoEspera = segundos; }

}  // namespace ado
