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

// The first row of every `filas`-th one, as the rows of the order come.
class TomaDeInicios {
public:
    explicit TomaDeInicios(qint64 filas) : filas_(filas) {}
    // The next row; `valor(i)` reads its i-th term (invalid for a null or a
    // value that would not bind back to itself: ValorQueVuelve). false once
    // nothing can be learnt: a start that cannot place a page, too many pages.
    template <class Valor>
    bool Fila(int terminos, Valor&& valor) {
        if (!Contar()) return !fallida_;
        return Tomar(terminos, std::forward<Valor>(valor));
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
    template <class Valor>
    bool Tomar(int terminos, Valor&& valor) {
        if (fallida_) return false;
        if (filas_ <= 0 || inicios_.size() == kMaxInicios) return Fallar();
        QVector<QVariant> clave;
        clave.reserve(terminos);
        for (int i = 0; i < terminos; ++i) {
            clave.append(valor(i));
            if (!clave.last().isValid()) return Fallar();
        }
        inicios_.append(std::move(clave));
        return true;
    }
    bool Fallida() const { return fallida_; }
    qint64 Vistas() const { return vistas_; }   // every row shown, learnt or not
    // Nothing when they cannot place the pages.
    std::optional<Inicios> Aprendidos() { return fallida_ ? std::nullopt : std::optional<Inicios>(std::move(inicios_)); }

private:
    // More pages than this are not learnt: their keys would weigh more than
    // the slices they spare.
    static constexpr qsizetype kMaxInicios = 100000;
    bool Fallar() {
        fallida_ = true;
        inicios_.clear();
        return false;
    }
    qint64 filas_;
    qint64 vistas_ = 0;
    qint64 hasta_ = 1;   // rows to the next start
    bool fallida_ = false;
    Inicios inicios_;
};

// The first `terminos` columns of every `filas`-th row `sql` gives, from the
// first. Inside, nothing when they cannot place the pages (TomaDeInicios); no
// value at all when the statement did not read every row (an error,
// `cancelar`) or read the clock or chance (lecturas_volatiles.h): nothing is
// learnt.
std::optional<std::optional<Inicios>> LeerInicios(sqlite3* db, const QString& sql, qint64 filas, int terminos,
                                                   const std::atomic<bool>* cancelar = nullptr);

}  // namespace ado::sqlite
