#pragma once
// Where the pages of an order start: the values of the order's terms at the
// first row of each page, taken as the rows go by in that order.
#include <QVariant>
#include <QVector>

#include <atomic>
#include <optional>
#include <utility>

struct sqlite3;

namespace ado::sqlite {

using Inicios = QVector<QVector<QVariant>>;

// What the starts weigh in memory, about: each value with what its text or
// bytes hold (the storage, not only the letters used).
qint64 BytesDe(const Inicios& inicios);
// The same of one start's values.
qint64 BytesDeInicio(const QVector<QVariant>& inicio);

// The first row of every `filas`-th one, as the rows of the order come.
// Bounded: past so many pages, or so many bytes of their values, nothing is
// learnt (the pages are read as slices then).
class TomaDeInicios {
public:
    static constexpr qsizetype kMaxInicios = 100000;
    static constexpr qint64 kMaxBytes = qint64(16) << 20;
    // What a text's or bytes' storage holds besides them, about.
    static constexpr qint64 kCabecera = 32;

    explicit TomaDeInicios(qint64 filas) : filas_(filas) {}
    // The next row; `bytes(i)` tells the size of its i-th term's value before
    // `valor(i)` reads it (invalid for a null or a value that would not bind
    // back to itself: ValorQueVuelve). false once nothing can be learnt.
    template <class Bytes, class Valor>
    bool Fila(int terminos, Bytes&& bytes, Valor&& valor) {
        if (!Contar()) return !fallida_;
        return Tomar(terminos, std::forward<Bytes>(bytes), std::forward<Valor>(valor));
    }
    // The same in two steps, for a reader that reads a row's terms only when
    // it starts a page: whether the next row starts one (counted either way).
    bool Contar() {
        ++vistas_;
        if (fallida_) return false;
        // A count down, not a division: the count calls this for every row.
        if (--hasta_ > 0) return false;
        hasta_ = filas_;
        return true;
    }
    // The terms of the row Contar said starts a page.
    template <class Bytes, class Valor>
    bool Tomar(int terminos, Bytes&& bytes, Valor&& valor) {
        if (fallida_) return false;
        if (filas_ <= 0 || inicios_.size() == kMaxInicios) return Fallar();
        // Measured before anything is copied, as a text's UTF-8 bytes become
        // up to twice as many in its string: a value past the bound is never
        // read. Then counted as what it holds.
        qint64 fila = qint64(sizeof(QVector<QVariant>)) + terminos * qint64(sizeof(QVariant));
        for (int i = 0; i < terminos; ++i) fila += 2 * bytes(i) + kCabecera;
        if (bytes_ + fila > kMaxBytes) return Fallar();
        QVector<QVariant> clave;
        clave.reserve(terminos);
        for (int i = 0; i < terminos; ++i) {
            clave.append(valor(i));
            if (!clave.last().isValid()) return Fallar();
        }
        bytes_ += BytesDeInicio(clave);
        if (bytes_ > kMaxBytes) return Fallar();
        inicios_.append(std::move(clave));
        return true;
    }
    bool Fallida() const { return fallida_; }
    qint64 Vistas() const { return vistas_; }   // every row shown, learnt or not
    // Nothing when they cannot place the pages.
    std::optional<Inicios> Aprendidos() { return fallida_ ? std::nullopt : std::optional<Inicios>(std::move(inicios_)); }

private:
    bool Fallar() {
        fallida_ = true;
        inicios_.clear();
        inicios_.squeeze();
        bytes_ = 0;
        return false;
    }
    qint64 filas_;
    qint64 vistas_ = 0;
    qint64 hasta_ = 1;   // rows to the next start
    qint64 bytes_ = 0;
    bool fallida_ = false;
    Inicios inicios_;
};

// What a read of where pages start gave.
struct IniciosLeidos {
    enum class Clase {
        Aprendidos,     // every row read: `inicios` places the pages
        Ninguno,        // every row read: nothing can place them (TomaDeInicios)
        Fallida,        // not every row read (an error, a stop): nothing learnt
        DeLaConexion,   // it read what another connection, or another moment, answers otherwise
    };
    Clase clase = Clase::Fallida;
    Inicios inicios;
};

// The first `terminos` columns of every `filas`-th row `sql` gives, from the
// first. `propia`: read on the connection the pages are read on, where only
// what changes from one moment to the next (the clock, chance, its last
// actions) keeps it from being learnt; on another one, what that connection
// answers otherwise (its user) does too.
IniciosLeidos LeerInicios(sqlite3* db, const QString& sql, qint64 filas, int terminos, bool propia,
                          const std::atomic<bool>* cancelar = nullptr);

}  // namespace ado::sqlite
