#pragma once
// Where each page of an order starts, read on a connection of its own on
// another thread while the user looks at the first page: a later jump to any
// page is then a seek from its first row, not a walk over every row before
// it. Reading them costs a walk of the sort's index (a scan and a sort of
// the rows that meet a condition), more than a page is worth waiting for.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVector>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

struct sqlite3;

namespace ado::sqlite {

// The values of the order's terms at the first row of each page.
using Inicios = QVector<QVector<QVariant>>;

// The first `terminos` columns of every `filas`-th row `sql` gives, from the
// first: where each page of that order starts. Inside, nothing when they
// cannot place the pages (a null in a sort column, a value that would not
// bind back to itself, too many pages); no value at all when the pass did not
// read every row (an error, `cancelar`): nothing is learnt.
std::optional<std::optional<Inicios>> LeerInicios(sqlite3* db, const QString& sql, qint64 filas, int terminos,
                                                   const std::atomic<bool>* cancelar = nullptr);

// One pass at a time, on a read-only connection to the same file.
class IniciosAparte {
public:
    IniciosAparte() = default;
    ~IniciosAparte();
    IniciosAparte(const IniciosAparte&) = delete;
    IniciosAparte& operator=(const IniciosAparte&) = delete;

    // Starts reading LeerInicios(sql, filas, terminos) from the database file
    // `archivo`; a pass still running is stopped first. `llave` names what is
    // learnt; `usuario`: what system_user() answers there.
    void Empezar(const QString& archivo, const QByteArray& usuario, const QString& llave, const QString& sql,
                 qint64 filas, int terminos);
    // The llave of the pass started last and not taken; empty when none.
    const QString& Llave() const { return llave_; }
    bool Terminada() const;
    // The pass's result once it is over (the pass is forgotten); no value
    // while it runs, when there is none, or when it failed.
    std::optional<std::optional<Inicios>> Tomar();
    // Until the pass is over (tests and benchmarks).
    void Esperar();
    // Stops the pass, if any, and forgets it.
    void Detener();

private:
    struct Pasada;
    std::shared_ptr<Pasada> pasada_;
    std::thread hilo_;
    QString llave_;
};

}  // namespace ado::sqlite
