#pragma once
// Runs the grid's page statement as a slice of the sort's order when the
// table allows it (see pagina.h): a table with row ids, a key column that is
// never null and unique under its own collation; a page of any other view
// as a slice of the view's own rows. Where the pages of a source start and
// how many rows its condition holds are learnt as the grid reads it, kept in
// one registry by source (mapa_paginas.h, which says when they hold), and
// every page that uses them is proved against the read that uses them: else
// the page is the statement's own slice. Of a condition that reads the clock
// or chance (lecturas_volatiles.h) nothing is kept: it is another condition
// at every moment. A load of the grid (its count of the source's rows) starts
// the source afresh.
#include "platform/ado/pasos_lectura.h"
#include "platform/ado/sqlite/inicios_aparte.h"
#include "platform/ado/sqlite/mapa_paginas.h"
#include "platform/ado/sqlite/pagina.h"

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
    // still inside it, reads the same snapshot. The grid's count is a load
    // of its source: nothing learnt of the source before it is kept.
    QString Reescribir(sqlite3* db, const QString& adaptada, QVector<QVariant>* valores = nullptr,
                       bool* alReves = nullptr, LecturaUnica* lectura = nullptr);
    // The statement `adaptada` (a page or the grid's count) read the clock or
    // chance as it ran: what was learnt of its source is forgotten, and its
    // condition is another one at every read.
    void Volatil(const QString& adaptada);
    void Olvidar();
    // For tests: called at each step of a page read (see PasoLectura).
    void Observar(std::function<void(ado::PasoLectura)> observador) { observador_ = std::move(observador); }
    // What system_user() answers on the connections the pages are learnt on.
    void SetUsuario(const QByteArray& usuario) { usuario_ = usuario; }
    // Until the pass that learns where pages start on its own is over.
    void EsperarAparte() { aparte_.Esperar(); }
    // After a statement ran, still inside its read: when it counted the rows
    // of a source under a condition (as the grid counts its rows), the count
    // is kept for the pages that follow. Not for a statement that read the
    // clock or chance (Volatil).
    void AnotarCuenta(sqlite3* db, const QString& adaptada, qint64 filas);

private:
    // What the schema says, read once per schema version.
    struct Tabla {
        bool apta = false;             // row ids, and the key checked
        QString clave;                 // the key column it was checked for
        // The key columns of each index that holds them in ascending order
        // under their own collations (lower case).
        QList<QStringList> indices;
        QStringList nombresIndices;    // the name of each, in the same order
    };
    // The one view of that name in the main schema, and its definition when
    // it is a simple view of one table (see pagina.h) whose columns the
    // engine names as its list does.
    struct Vista {
        bool existe = false;
        std::optional<VistaSimple> simple;
    };
    struct Esquema {
        qint64 version = -1;
        QHash<QString, Tabla> tablas;   // by table and key column
        QHash<QString, Vista> vistas;
        QHash<QString, bool> seguidas;  // the table keeps its mark
    };
    const Tabla& Describir(sqlite3* db, const QString& tabla, const QString& clave);
    const Vista& LeerVista(sqlite3* db, const QString& nombre);

    // The read under way: its moment and the marks read in it.
    struct Instante {
        Momento momento;
        QHash<QString, std::optional<Marca>> marcas;
    };
    // Reads the moment of the read that begins; false when it cannot be
    // told. What the schema says, and everything learnt, is forgotten when
    // the schema changed; everything learnt when this connection changed
    // rows (they may yet be rolled back).
    bool Vigente(sqlite3* db);
    std::optional<Marca> MarcaActual(sqlite3* db, const QString& tabla);
    // The moment of the read, with the mark of `tabla` when what is learnt
    // of its rows under `condicion` can follow the rows appended to it.
    Momento MomentoActual(sqlite3* db, const QString& tabla, const QString& condicion);
    Vigencia VigenciaAhora(sqlite3* db, const Momento& antes, const QString& tabla);

    // Where the rows of a page (of the statement `adaptada`) are read: the
    // table, or the table under a simple view, whose page is the table's page
    // under both conditions; and the order in which the engine, running the
    // statement as written, hands over rows equal in the sort columns.
    // Nothing when the page runs as written; then, for a view read as a slice
    // of its own rows, that slice in *propia.
    struct Lugar {
        PaginaConSalto fuente;
        QVector<TerminoOrden> desempate;
        int parametros = 0;          // of the statement
        QVector<bool> nulables;      // each term of the whole order may be null
    };
    std::optional<Lugar> Ubicar(sqlite3* db, const QString& adaptada, const PaginaConSalto& p,
                                const std::optional<QString>& sinOrden, QString* propia);

    // The grid's count `adaptada`: a load of its source. As a statement that
    // gives the count read with where the pages start in the order the grid
    // paged the source last (cuenta_con_inicios.h); empty to run it as
    // written (no such order, or the count does not read the rows in it).
    QString Recargar(sqlite3* db, const QString& adaptada);
    // Rows of the source that meet the page's condition; -1 when they cannot
    // be counted. A count that read the clock or chance is not kept, and
    // marks the condition as such.
    qint64 Contar(sqlite3* db, const PaginaConSalto& p, const Lugar& lugar, LoAprendido& de, const QString& forma);
    // The rows appended to `tabla` above `maximo` that meet `condicion`; with
    // `orden` and `antes`, only those placed before those values in that
    // order. -1 on failure.
    qint64 Agregadas(sqlite3* db, const QString& tabla, const QString& condicion, qint64 maximo,
                     const QVector<TerminoOrden>* orden = nullptr, const QVector<bool>* nulables = nullptr,
                     const QVector<QVariant>* antes = nullptr);
    // The page of `p` from the starts of `m`, proved for this read: a seek
    // from the page's first row in the rows of `fuente` (the place's, maybe
    // without the filter the page repeats), with its values in *valores.
    // Empty when the starts cannot place it (they are forgotten then). With
    // `vuelta`, a page read the other way round is left last row first for
    // its reader to turn, and *vuelta tells so.
    QString Buscar(sqlite3* db, const PaginaConSalto& p, const PaginaConSalto& fuente, const Lugar& lugar,
                   MapaPaginas& m, Vigencia vigencia, qint64 total, QVector<QVariant>* valores, bool* vuelta);
    void Avisar(ado::PasoLectura paso) const {
        if (observador_) observador_(paso);
    }

    // The pass on another thread (one at a time) and what it learns for.
    struct Pasada {
        QString fuente, llave;   // the registry's source and map
        quint64 recarga = 0;
        Momento momento;         // of the read that started it; the mark is the pass's own
        bool conMarca = false;
    };
    // Starts learning the map `llave` of `de` on another thread; false when it
    // cannot be done there (no file, not in WAL mode, a transaction open on
    // this connection other than `lectura`, the page's own read).
    bool EmpezarAparte(sqlite3* db, const QString& fuente, LoAprendido& de, const QString& llave, const Lugar& lugar,
                       const LecturaUnica* lectura);
    // Before a read begins: what a pass that is over learnt goes to its map.
    void TomarAparte();
    void DetenerAparte();

    Esquema esquema_;
    Instante instante_;
    Momento visto_;   // of the read before: what moves between reads
    // What was learnt of each source (lower case), and which load it is.
    QHash<QString, LoAprendido> fuentes_;
    quint64 recargas_ = 0;
    // The order and page size the grid paged each source in last: its next
    // count learns where those pages start. Kept past the connection's
    // closing: the grid pages a table in the same order after a reconnection.
    struct Pista {
        QString clave;
        QVector<TerminoOrden> orden;
        qint64 filas = 0;
    };
    QHash<QString, Pista> pistas_;
    IniciosAparte aparte_;
    std::optional<Pasada> pasada_;
    std::function<void(ado::PasoLectura)> observador_;
    QByteArray usuario_;
};

}  // namespace ado::sqlite
