#pragma once
// The embedded engine: database D is the file <data folder>/D.sqlite. Every
// text runs through the SQL Server adapter; the collations SQLSRV and
// SQLFECHA and the SQL Server built-ins are registered on each open.
#include "platform/ado/backend.h"
#include "platform/ado/sqlite/adaptador.h"
#include "platform/ado/sqlite/lectura_unica.h"

#include <memory>

namespace ado {

class SqliteBackend : public Backend {
public:
    SqliteBackend();
    ~SqliteBackend() override;

    // The file of database `base`; empty when the name is not allowed (empty,
    // or holding "/", "\" or "..").
    static QString ArchivoBase(const QString& base);

    QString Motor() const override { return QStringLiteral("SQLite"); }
    // Fails when the file is missing, unless the connection string holds
    // CREAR=SI.
    bool Abrir(const ParametrosConexion& p, Errors& errores) override;
    void Cerrar() override;
    bool Ejecutar(const QString& sql, Resultado& r, Errors& errores) override;
    bool EjecutarLectura(const QString& sql, Resultado& r, Errors& errores) override;
    bool Iniciar(Errors& errores) override;
    bool Confirmar(Errors& errores) override;
    bool Deshacer(Errors& errores) override;
    bool TransaccionActiva() const override;
    bool Tablas(Resultado& r, Errors& errores) override;
    bool Columnas(const QString& tabla, Resultado& r, Errors& errores) override;
    QStringList ClavePrimaria(const QString& tabla) override;
    // The engine's own comparison of names: ASCII letters without regard to
    // case, every other character as it is.
    bool MismoNombreObjeto(const QString& a, const QString& b) override;
    static bool MismoNombreSqlite(const QString& a, const QString& b);
    void TiempoEspera(int segundos) override;
    bool EjecutarParametros(const QString& sql, const QVector<QVariant>& valores, Resultado& r,
                            Errors& errores) override;
    // One statement that only reads is stepped as its rows are asked for.
    std::unique_ptr<LectorFilas> AbrirLector(const QString& sql, Errors& errores) override;
    // The same pass with the "?" marks bound; the text (adapted as any) must
    // be one statement that only reads.
    std::unique_ptr<LectorFilas> AbrirLectorParametros(const QString& sql, const QVector<QVariant>& valores,
                                                       Errors& errores) override;
    // The grid's page statement otherwise runs as a slice of the sort's
    // order, its cost the same at any depth.
    void PaginasComoEscritas(bool comoEscritas) override;
    void EsperarPaginas() override;
    void Vigilar(std::function<bool()> vigilante) override;
    bool Ocupado() const override;
    void ObservarLecturas(std::function<void(PasoLectura)> observador) override;

    // Runs an adapted text: each statement in order, a guarded one only when
    // its condition holds. The result is the last statement that produced
    // columns; the rows affected those of the last write.
    bool EjecutarAdaptacion(const sqlite::Adaptacion& a, Resultado& r, Errors& errores);
    // What the adapter is told of the database; rebuilt after DDL.
    const sqlite::ContextoAdaptacion& Contexto();

private:
    std::unique_ptr<LectorFilas> Lector(const QString& sql, const QVector<QVariant>* valores, Errors& errores);
    // The adapter's statements, the grid's page among them run as a slice.
    // `filasAlReves`: a page may come last row first (Sentencia::alReves).
    // `lectura`: begun when what is learnt for a page (or the grid's count)
    // is read, to run the statement inside. `escrita`: the one statement as
    // adapted, before it is run as a slice; empty when there are several or
    // pages run as written.
    sqlite::Adaptacion Adaptar(const QString& sql, bool filasAlReves = true, sqlite::LecturaUnica* lectura = nullptr,
                               QString* escrita = nullptr);

    struct Datos;
    std::unique_ptr<Datos> d_;
};

}  // namespace ado
