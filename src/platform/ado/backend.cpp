/*
 * Holds the engine-independent parts of the database layer. The default parameterised run and the
 * default parameterised reader only add a not-supported error and fail. A check refuses statement
 * text that holds a NUL character, and the engine is chosen from a parsed connection string.
 */
#include "platform/ado/backend.h"

#include "platform/ado/lector_filas.h"

#include "platform/ado/odbc/odbc_backend.h"
#include "platform/ado/sqlite/sqlite_backend.h"
#include "platform/ado/tipos.h"

namespace ado {

bool Backend::EjecutarParametros(const QString&, const QVector<QVariant>&, Resultado&, Errors& errores) {
    errores.Add({kErrNoSoportado, 0, QString(),
                 QStringLiteral("El proveedor no admite la operación solicitada."), Motor()});
    return false;
}

std::unique_ptr<LectorFilas> Backend::AbrirLectorParametros(const QString&, const QVector<QVariant>&,
                                                            Errors& errores) {
    errores.Add({kErrNoSoportado, 0, QString(),
                 QStringLiteral("El proveedor no admite la operación solicitada."), Motor()});
    return nullptr;
}

bool TextoEjecutable(const QString& sql, const QString& motor, Errors& errores) {
    if (!sql.contains(QChar(0))) return true;
    errores.Add({kErrTextoRechazado, 0, QStringLiteral("42000"),
                 QStringLiteral("La sentencia contiene un carácter nulo (código 0) y no se ejecuta."), motor});
    return false;
}

QString MotorElegido(const ParametrosConexion& p) {
    // The server is checked first, so SERVER=sqlite picks SQLite whatever the provider says.
    if (p.servidor.trimmed().compare(QLatin1String("sqlite"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("SQLite");
    const QString proveedor = p.proveedor.trimmed();
    // This is a prefix match, so "SQLOLEDB.1" also selects ODBC; any other provider gives an empty
    // name, and CrearBackend then returns null.
    if (proveedor.startsWith(QLatin1String("SQLOLEDB"), Qt::CaseInsensitive) ||
        proveedor.startsWith(QLatin1String("OraOLEDB"), Qt::CaseInsensitive))
        return QStringLiteral("ODBC");
    return {};
}

std::unique_ptr<Backend> CrearBackend(const ParametrosConexion& p) {
    const QString motor = MotorElegido(p);
    if (motor == QLatin1String("SQLite")) return std::make_unique<SqliteBackend>();
    if (motor == QLatin1String("ODBC")) return std::make_unique<OdbcBackend>();
    return nullptr;
}

}  // namespace ado
