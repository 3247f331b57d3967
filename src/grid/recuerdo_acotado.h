#pragma once
// Answers dear to work out (a text's layout, its width), kept up to a number
// of entries and of bytes, whichever is reached first: an entry weighs what
// it holds, so a few long texts cost no more than many short ones. The
// least recently asked go first.
#include <QHash>

#include <list>
#include <utility>

namespace grid {

template <typename Clave, typename Valor>
class RecuerdoAcotado {
public:
    RecuerdoAcotado(qsizetype entradas, qint64 bytes) : maxEntradas_(entradas), maxBytes_(bytes) {}

    // The value kept under `clave`, now the latest asked; null when none. Valid
    // until the next Guardar or Vaciar.
    const Valor* Buscar(const Clave& clave) {
        const auto hallada = indice_.constFind(clave);
        if (hallada == indice_.constEnd()) return nullptr;
        orden_.splice(orden_.begin(), orden_, *hallada);
        return &orden_.front().valor;
    }

    // Keeps `valor` under `clave` as weighing `bytes`, forgetting the least
    // recently asked as far as the bounds require. An entry heavier than all
    // the bytes allowed is not kept (nor is anything forgotten for it);
    // whether it was kept.
    bool Guardar(const Clave& clave, Valor valor, qint64 bytes) {
        if (bytes > maxBytes_ || maxEntradas_ <= 0) return false;
        if (const auto hallada = indice_.constFind(clave); hallada != indice_.constEnd()) Quitar(*hallada);
        while (!orden_.empty() && (bytes_ + bytes > maxBytes_ || qsizetype(orden_.size()) >= maxEntradas_))
            Quitar(std::prev(orden_.end()));
        orden_.push_front(Entrada{clave, std::move(valor), bytes});
        indice_.insert(clave, orden_.begin());
        bytes_ += bytes;
        return true;
    }

    // Whether `clave` is kept, without making it the latest asked.
    bool Tiene(const Clave& clave) const { return indice_.contains(clave); }

    void Vaciar() {
        indice_.clear();
        orden_.clear();
        bytes_ = 0;
    }

    qsizetype Entradas() const { return qsizetype(orden_.size()); }
    qint64 Bytes() const { return bytes_; }   // of the entries kept, as given to Guardar

private:
    struct Entrada {
        Clave clave;
        Valor valor;
        qint64 bytes;
    };
    using Lugar = typename std::list<Entrada>::iterator;
    void Quitar(Lugar lugar) {
        bytes_ -= lugar->bytes;
        indice_.remove(lugar->clave);
        orden_.erase(lugar);
    }

    qsizetype maxEntradas_;
    qint64 maxBytes_;
    qint64 bytes_ = 0;
    std::list<Entrada> orden_;   // the latest asked first
    QHash<Clave, Lugar> indice_;
};

}  // namespace grid
