#pragma once
// Runs the grid's page statement as a slice of the sort's order when the
// table allows it (lugar_pagina.h): a table with row ids, a key column that
// is never null and unique under its own collation; a page of any other view
// as a slice of the view's own rows. Where the pages of a source start and
// how many rows its condition holds are learnt as the grid reads it (by the
// grid's count, by a pass on another thread, or by the read of a page), kept
// in one registry (registro_aprendido.h), and every page that uses them is
// proved against the read that uses them by the one rule of momento.h: else
// the page is the statement's own slice. Of a condition that reads the clock,
// chance or the connection's last actions nothing is kept: it is another
// condition at every moment. A load of the grid (its count of the source's
// rows) starts the source afresh. While a setting of the connection changes
// the order of rows equal in a sort, every statement runs as written.
#include "platform/ado/pasos_lectura.h"
#include "platform/ado/sqlite/ajustes_conexion.h"
#include "platform/ado/sqlite/esquema_fuentes.h"
#include "platform/ado/sqlite/lugar_pagina.h"
#include "platform/ado/sqlite/momento.h"
#include "platform/ado/sqlite/recuerdo_textos.h"
#include "platform/ado/sqlite/registro_aprendido.h"

#include <QHash>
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
    // `ajustes`: the settings of the connection the pages are read on; it must outlive this.
    explicit Paginador(AjustesConexion& ajustes) : ajustes_(ajustes) {}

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
    // The statement `adaptada` (a page or the grid's count) read the clock,
    // chance or the connection's last actions as it ran: what was learnt of
    // its source is forgotten, and its condition is another one at every read.
    void Volatil(const QString& adaptada);
    // After a statement ran, still inside its read: when it counted the rows
    // of a source under a condition (as the grid counts its rows), the count
    // is kept for the pages that follow. Not for a statement that read the
    // clock or chance (Volatil).
    void AnotarCuenta(sqlite3* db, const QString& adaptada, qint64 filas);
    void Olvidar();
    // For tests: called at each step of a page read (see PasoLectura).
    void Observar(std::function<void(ado::PasoLectura)> observador) { observador_ = std::move(observador); }
    // What system_user() answers on the connections the pages are learnt on.
    void SetUsuario(const QByteArray& usuario) { usuario_ = usuario; }
    // Until the pass that learns where pages start on its own is over.
    void EsperarAparte() { registro_.EsperarPasada(); }

private:
    // What a statement's text tells of its page, by the text.
    struct PaginaLeida {
        std::optional<PaginaConSalto> pagina;
        std::optional<QString> sinOrden, sinFiltro;   // SinOrdenRepetido without and with the filter
    };
    // The steps of Reescribir for a page, in the order it takes them; each
    // says what it needs and when the page stops there (paginador.cpp).
    struct PaginaSituada;
    struct MapaDeLaPagina;
    PaginaLeida Leida(const QString& adaptada);
    static bool ComoEscrita(const PaginaLeida& leida);
    bool EmpezarLectura(sqlite3* db, LecturaUnica* lectura);
    std::optional<PaginaSituada> Situar(sqlite3* db, const QString& adaptada, const PaginaLeida& leida,
                                        QString* propia);
    bool ContarFilas(sqlite3* db, PaginaSituada& s);
    void SinFiltroRepetido(const PaginaLeida& leida, PaginaSituada& s) const;
    bool Buscable(const PaginaSituada& s, const QVector<QVariant>* valores) const;
    void AnotarPista(const QString& nombre, const PaginaConSalto& p);
    MapaDeLaPagina MapaProbado(sqlite3* db, const PaginaSituada& s);
    void AprenderInicios(sqlite3* db, const PaginaSituada& s, MapaDeLaPagina& mapa, const LecturaUnica* lectura);
    QString Elegir(sqlite3* db, const PaginaSituada& s, const MapaDeLaPagina& mapa, bool* vuelta,
                   QVector<QVariant>* valores);

    // Begins a read: reads its moment; what moved other than the data since
    // the read before forgets everything learnt. false when the statements
    // must run as written (the moment cannot be told, or a setting changes
    // the order of equal rows).
    bool Empezar(sqlite3* db);
    // The moment of this read, with the mark of `tabla` when what is learnt
    // of its rows under `condicion` can follow the rows appended to it.
    Momento MomentoDe(sqlite3* db, const QString& tabla, const QString& condicion);
    // Something learnt in this read may be kept past it: not at a provisional
    // moment, whose learning the one rule never takes (VigenciaDe).
    bool Aprende() const { return !instante_.Ahora().provisional; }

    // The grid's count `adaptada`: a load of its source. As a statement that
    // gives the count read with where the pages start in the order the grid
    // paged the source last (cuenta_con_inicios.h); empty to run it as
    // written (no such order, or the count does not read the rows in it).
    QString Recargar(sqlite3* db, const QString& adaptada);
    // Rows of the source that meet the page's condition; -1 when they cannot
    // be counted. A count that read the clock or chance is not kept, and
    // marks the condition as such.
    qint64 Contar(sqlite3* db, const QString& fuente, const QString& forma, const PaginaConSalto& p,
                  const LugarPagina& lugar);
    // Whether the map `m` can be learnt on another thread: not with no file,
    // not in WAL mode, with a transaction open on this connection other than
    // `lectura`, a condition another connection answers otherwise, a LIKE of
    // this connection's own, or a pass that failed since the load.
    bool AparteAlAlcance(sqlite3* db, const QString& fuente, const QString& forma, const MapaPaginas& m,
                         const LecturaUnica* lectura);
    // Starts learning the map `llave` there (AparteAlAlcance said it can)
    // with `inicios`, the statement that reads where its pages start
    // (LecturaDeInicios of lugar.fuente).
    void EmpezarAparte(sqlite3* db, const QString& fuente, const QString& forma, const QString& llave,
                       const LugarPagina& lugar, const QString& inicios);
    void Avisar(ado::PasoLectura paso) const {
        if (observador_) observador_(paso);
    }

    AjustesConexion& ajustes_;
    EsquemaFuentes esquema_;
    Instante instante_;
    Momento visto_;   // of the read before: what moves between reads
    RegistroAprendido registro_;
    // The order and page size the grid paged each source in last: its next
    // count learns where those pages start. Kept past the connection's
    // closing: the grid pages a table in the same order after a reconnection.
    struct Pista {
        QString clave;
        QVector<TerminoOrden> orden;
        qint64 filas = 0;
    };
    static constexpr int kMaxPistas = 64;
    QHash<QString, Pista> pistas_;
    std::function<void(ado::PasoLectura)> observador_;
    QByteArray usuario_;
    RecuerdoDeTextos<PaginaLeida> paginasLeidas_{8};
};

}  // namespace ado::sqlite
