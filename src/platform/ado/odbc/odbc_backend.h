#pragma once
// The ODBC engine (unixODBC): SQL Server through FreeTDS, Oracle through its
// driver, any other driver named by the installation file.
#include "platform/ado/backend.h"
#include "platform/ado/tipos.h"

#include <memory>
#include <optional>

namespace ado {

namespace odbc {
struct Pasada;
}

class OdbcBackend : public Backend {
public:
    OdbcBackend();
    ~OdbcBackend() override;

    // The ODBC connection text for the parsed ADO connection string:
    // SQLOLEDB -> "DRIVER={<[ODBC] SqlServerDriver, default FreeTDS>};SERVER=..;
    // DATABASE=..;UID=..;PWD=..;", OraOLEDB -> "DRIVER={<[ODBC] OracleDriver,
    // default Oracle>};DBQ=..;UID=..;PWD=..;", then [ODBC] Extra verbatim. A
    // value is brace-quoted ("}" doubled) unless it is made of letters,
    // digits, blanks inside and "._-/\:~" only: some drivers keep the braces
    // of a quoted value.
    static QString CadenaOdbc(const ParametrosConexion& p);

    QString Motor() const override { return QStringLiteral("ODBC"); }
    bool Abrir(const ParametrosConexion& p, Errors& errores) override;
    void Cerrar() override;
    bool Ejecutar(const QString& sql, Resultado& r, Errors& errores) override;
    bool Iniciar(Errors& errores) override;
    bool Confirmar(Errors& errores) override;
    bool Deshacer(Errors& errores) override;
    bool Tablas(Resultado& r, Errors& errores) override;
    bool Columnas(const QString& tabla, Resultado& r, Errors& errores) override;
    QStringList ClavePrimaria(const QString& tabla) override;
    // By the rule the engine behind the driver gives its object names:
    // SQLite's own, SQL Server's database collation (asked once per open),
    // else the driver's word on quoted names.
    bool MismoNombreObjeto(const QString& a, const QString& b) override;
    void TiempoEspera(int segundos) override;
    // One statement with its "?" marks bound to `valores` in order.
    bool EjecutarParametros(const QString& sql, const QVector<QVariant>& valores, Resultado& r,
                            Errors& errores) override;
    // The first row set of `sql`, fetched as its rows are asked for.
    std::unique_ptr<LectorFilas> AbrirLector(const QString& sql, Errors& errores) override;
    // The same, prepared with its "?" marks bound through SQLBindParameter.
    std::unique_ptr<LectorFilas> AbrirLectorParametros(const QString& sql, const QVector<QVariant>& valores,
                                                       Errors& errores) override;

private:
    struct ReglaNombres;
    // The rule, read from the engine; none when it cannot be read now.
    std::optional<ReglaNombres> LeerReglaNombres();
    // The pass over an executed statement (`rc` its SQLRETURN).
    std::unique_ptr<LectorFilas> Pasar(std::shared_ptr<odbc::Pasada> p, short rc, Errors& e);
    struct Datos;
    std::unique_ptr<Datos> d_;
};

}  // namespace ado
