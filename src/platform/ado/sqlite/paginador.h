#pragma once
// Runs the grid's page statement as a slice of the sort's order when the
// table allows it (see pagina.h): a table with row ids, a key column that is
// never null and unique under its own collation; a page of any other view
// as a slice of the view's own rows. What it learns of a table,
// the row count of a condition and where the pages of a condition start are
// kept until the schema or the data change; of a condition that reads the
// clock or chance (lecturas_volatiles.h) nothing is kept: it is another
// condition at every moment. Of a table that keeps its mark (seguimiento.h)
// and a condition that reads only the row it tests, they are kept while
// other connections only append rows: the rows added are counted under the
// condition and the order when a figure is needed.
#include "platform/ado/pasos_lectura.h"
#include "platform/ado/sqlite/inicios_aparte.h"
#include "platform/ado/sqlite/pagina.h"
#include "platform/ado/sqlite/seguimiento.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>

struct sqlite3;

namespace ado::sqlite {

class LecturaUnica;

class Paginador {
public:
    // The statement to run instead of `adaptada`; empty to run it as it is.
    // With `valores`, it may be one to run with those values bound to its
    // parameters (a page of a condition read as a seek from where it starts).
    // With `alReves`, it may hand its rows over last first, and *alReves
    // tells so: the reader turns them round.
    // With `lectura`, what it reads for a page (and the grid's count, which
    // pages rely on) begins that read, so that the statement run after it,
    // still inside it, reads the same snapshot.
    QString Reescribir(sqlite3* db, const QString& adaptada, QVector<QVariant>* valores = nullptr,
                       bool* alReves = nullptr, LecturaUnica* lectura = nullptr);
    // The statement `adaptada` (a page or the grid's count) read the clock or
    // chance as it ran: what was learnt of its rows is forgotten, and nothing
    // more is learnt of them until the schema changes.
    void Volatil(const QString& adaptada);
    void Olvidar();
    // For tests: called at each step of a page read (see PasoLectura).
    void Observar(std::function<void(ado::PasoLectura)> observador) { observador_ = std::move(observador); }
    // What system_user() answers on the connections the pages are learnt on.
    void SetUsuario(const QByteArray& usuario) { usuario_ = usuario; }
    // Until the pass that learns where pages start on its own is over.
    void EsperarAparte() { aparte_.Esperar(); }
    // After a statement ran, still inside its read: when it counted the rows
    // of a table under a condition (as the grid counts its rows), the count
    // is kept for the pages that follow. Not for a statement that read the
    // clock or chance (Volatil).
    void AnotarCuenta(sqlite3* db, const QString& adaptada, qint64 filas);

private:
    struct Tabla {
        bool apta = false;             // row ids, and the key checked
        QString clave;                 // the key column it was checked for
        // The key columns of each index that holds them in ascending order
        // under their own collations (lower case).
        QList<QStringList> indices;
        QStringList nombresIndices;    // the name of each, in the same order
    };
    const Tabla& Describir(sqlite3* db, const QString& tabla, const QString& clave);
    // The one view of that name in the main schema, and its definition when
    // it is a simple view of one table (see pagina.h) whose columns the
    // engine names as its list does.
    struct Vista {
        bool existe = false;
        std::optional<VistaSimple> simple;
    };
    const Vista& LeerVista(sqlite3* db, const QString& nombre);
    // Where the rows of page `p` (of the statement `adaptada`) are read: the
    // table, or the table under a simple view, whose page is the table's page
    // under both conditions; and the order in which the engine, running the
    // statement as written, hands over rows equal in the sort columns.
    // Nothing when the page runs as written; then, for a view read as a slice
    // of its own rows, that slice in *propia.
    struct Lugar {
        PaginaConSalto fuente;
        QVector<TerminoOrden> desempate;
        int parametros = 0;      // of the statement
        bool sinNulos = false;   // no term of the order is ever null
    };
    std::optional<Lugar> Ubicar(sqlite3* db, const QString& adaptada, const PaginaConSalto& p,
                                const std::optional<QString>& sinOrden, QString* propia);
    // The grid's count `adaptada`, as a statement that gives the count read
    // with where the pages start in the order the grid paged the same source
    // last (cuenta_con_inicios.h); empty to run it as written (no such order,
    // or the count does not read the rows in it).
    QString ContarAprendiendo(sqlite3* db, const QString& adaptada);
    // Rows of the table that meet the condition; -1 when it cannot be counted.
    // Kept under `llave` (LlaveCuenta of `p`). A count that read the clock or
    // chance is not kept, and marks the condition as such. `fuente`: the
    // same rows on their table (a simple view's).
    qint64 Contar(sqlite3* db, const PaginaConSalto& p, const PaginaConSalto& fuente, const QString& llave);
    bool Vigente(sqlite3* db);

    // What a figure is of, to count the rows added after it under the same
    // condition: a table that keeps its mark, its mark when the figure was
    // read, and a condition that reads nothing but the row.
    struct Seguible {
        QString tabla, condicion;
        Marca marca;
    };
    // The table's rows under the condition, now; nothing when they cannot be followed.
    std::optional<Seguible> Seguir(sqlite3* db, const QString& tabla, const QString& condicion);
    // The same through a simple view.
    std::optional<Seguible> SeguirFuente(sqlite3* db, const QString& tabla, const QString& condicion);
    std::optional<Marca> MarcaActual(sqlite3* db, const QString& tabla);
    // Only rows were added to its table since it was read.
    bool Intacta(sqlite3* db, const Seguible& s);
    // The rows added since `s` that meet its condition; with `orden` and
    // `antes`, only those before those values in that order. -1 on failure.
    qint64 Agregadas(sqlite3* db, const Seguible& s, const QVector<TerminoOrden>* orden = nullptr,
                     const QVector<QVariant>* antes = nullptr);
    void Avisar(ado::PasoLectura paso) const {
        if (observador_) observador_(paso);
    }

    // Where the pages of a condition in one order and size start.
    struct Comienzos {
        qint64 saltadas = 0;       // rows the slices of its pages skipped, before it was learnt
        bool aprendidos = false;
        bool aparte = false;       // a pass on another thread was started for them
        // The values of the order's terms at the first row of each page;
        // nothing when they cannot place its pages (a null in a sort column,
        // too many pages).
        std::optional<QVector<QVector<QVariant>>> claves;
        // What claves are of, when rows added after them can be placed.
        std::optional<Seguible> seguible;
        // claves are of the order the other way round (a descending order
        // learnt as its count read the rows going up): a page is read as
        // the slice of that order that holds it, turned round.
        bool alReves = false;
    };
    struct Cuenta {
        qint64 filas = 0;
        std::optional<Seguible> seguible;
    };

    QHash<QString, Tabla> tablas_;
    QHash<QString, Vista> vistas_;
    QHash<QString, Cuenta> cuentas_;
    // Whether each table (lower case) keeps its mark, under this schema; its
    // mark at the moment read last.
    QHash<QString, bool> seguidas_;
    QHash<QString, std::optional<Marca>> marcas_;
    QHash<QString, Comienzos> inicios_;
    // The counts' keys of the statements that read the clock or chance;
    // kept until the schema changes (a view's body may change).
    QSet<QString> volatiles_;
    qint64 versionEsquema_ = -1, versionDatos_ = -1, cambios_ = -1;
    std::function<void(ado::PasoLectura)> observador_;

    // Starts learning where the pages start on another thread; false when it
    // cannot be done there (no file, not in WAL mode, a transaction open on
    // this connection other than `lectura`, the page's own read).
    bool EmpezarAparte(sqlite3* db, const QString& llave, const PaginaConSalto& fuente,
                       const QVector<TerminoOrden>& desempate, const LecturaUnica* lectura);
    // Takes what the pass for `llave` learnt, once it is over, when the
    // database is as it was when the pass started, or rows were only added
    // to the table of `fuente` since.
    void TomarAparte(sqlite3* db, const QString& llave, const PaginaConSalto& fuente, Comienzos& c);
    IniciosAparte aparte_;
    qint64 aparteEsquema_ = -1, aparteDatos_ = -1, aparteCambios_ = -1;
    bool aparteSeguida_ = false;   // the pass reads its table's mark
    QByteArray usuario_;
};

}  // namespace ado::sqlite
