#pragma once
// Where each page of an order starts, read on a connection of its own on
// another thread while the user looks at the first page: a later jump to any
// page is then a seek from its first row, not a walk over every row before
// it. Reading them costs a walk of the sort's index (a scan and a sort of
// the rows that meet a condition), more than a page is worth waiting for.
#include "platform/ado/sqlite/inicios.h"
#include "platform/ado/sqlite/seguimiento.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVector>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

struct sqlite3;

namespace ado::sqlite {

// One pass at a time, on a read-only connection to the same file.
class IniciosAparte {
public:
    IniciosAparte() = default;
    ~IniciosAparte();
    IniciosAparte(const IniciosAparte&) = delete;
    IniciosAparte& operator=(const IniciosAparte&) = delete;

    // Reads LeerInicios(sql, filas, terminos) from the database file
    // `archivo`, starting `demoraMs` from now on the layer's clock (the
    // page just shown is read first, and a pass beside it would slow it); a
    // pass still running or waiting is stopped first. `usuario`: what
    // system_user() answers there. With `tablaMarca`, the mark of that table
    // (seguimiento.h) is read at the same moment.
    void Empezar(const QString& archivo, const QByteArray& usuario, const QString& sql, qint64 filas, int terminos,
                 int demoraMs = 0, const QString& tablaMarca = {});
    // The pass waits for its time to start.
    bool Esperando() const { return pedido_.has_value(); }
    bool Terminada() const;
    // The pass's result once it is over (the pass is forgotten); no value
    // while it runs or when there is none. In *marca, the mark of the table
    // read at the moment the pass read, when asked for and the table keeps one.
    std::optional<IniciosLeidos> Tomar(std::optional<Marca>* marca = nullptr);
    // Until the pass is over, starting it now if it waits (tests and benchmarks).
    void Esperar();
    // Stops the pass, if any, and forgets it.
    void Detener();

private:
    struct Pedido {
        QByteArray archivo, usuario;
        QString sql, tablaMarca;
        qint64 filas = 0;
        int terminos = 0;
    };
    void Arrancar();

    struct Pasada;
    std::shared_ptr<Pasada> pasada_;
    std::thread hilo_;
    std::optional<Pedido> pedido_;   // waiting for its time
    quint64 ronda_ = 0;              // a start programmed before the last Empezar or Detener does nothing
    QObject guardia_;                // no programmed start outlives this object
};

}  // namespace ado::sqlite
