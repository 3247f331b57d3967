/*
 * Builds the tagged JSON values and compares them deeply. Dictionaries keep each key once, with a
 * lookup that moves from a linear scan to a hash index as they grow. Lists are read from position
 * 1.
 */
#include "util/valor_json.h"

#include "util/error_util.h"

namespace util {

ValorJson ValorJson::Nulo() {
    ValorJson v;
    v.datos_ = NuloJson{};
    return v;
}

ValorJson ValorJson::Booleano(bool b) {
    ValorJson v;
    v.datos_ = b;
    return v;
}

ValorJson ValorJson::Numero(const Decimal& d) {
    ValorJson v;
    v.datos_ = d;
    return v;
}

ValorJson ValorJson::Texto(QString t) {
    ValorJson v;
    v.datos_ = std::move(t);
    return v;
}

ValorJson ValorJson::Diccionario(std::shared_ptr<DiccionarioJson> d) {
    ValorJson v;
    v.datos_ = std::move(d);
    return v;
}

ValorJson ValorJson::Lista(std::shared_ptr<ListaJson> l) {
    ValorJson v;
    v.datos_ = std::move(l);
    return v;
}

// Containers first compare by pointer, so a shared container equals itself without a walk.
// Otherwise their member lists are compared element by element, which calls this operator again
// for nested values.
bool operator==(const ValorJson& a, const ValorJson& b) {
    if (a.tipo() != b.tipo()) return false;
    switch (a.tipo()) {
    case ValorJson::Tipo::Diccionario: {
        const auto& x = a.ComoDiccionario();
        const auto& y = b.ComoDiccionario();
        if (x == y) return true;
        if (!x || !y) return false;
        return x->Miembros() == y->Miembros();
    }
    case ValorJson::Tipo::Lista: {
        const auto& x = a.ComoLista();
        const auto& y = b.ComoLista();
        if (x == y) return true;
        if (!x || !y) return false;
        return x->Elementos() == y->Elementos();
    }
    default:
        return a.datos_ == b.datos_;
    }
}

// With up to 16 members the index stays empty and a scan is used. From 17 members on, the index
// holds every key's position.
int DiccionarioJson::Posicion(const QString& clave) const {
    if (miembros_.size() <= kSinIndice) {
        for (qsizetype i = 0; i < miembros_.size(); ++i)
            if (miembros_[i].first == clave) return int(i);
        return -1;
    }
    return indice_.value(clave, -1);
}

const ValorJson* DiccionarioJson::Buscar(const QString& clave) const {
    const int i = Posicion(clave);
    return i < 0 ? nullptr : &miembros_[i].second;
}

void DiccionarioJson::Agregar(const QString& clave, ValorJson valor) {
    // The duplicate check comes before the append, so a repeated key leaves both the members and
    // the index untouched.
    if (Posicion(clave) >= 0) throw ErrorUtil(kErrClaveRepetida);
    miembros_.append({clave, std::move(valor)});
    // When the 17th member arrives, all 17 positions are indexed at once. Each later member is
    // then added alone.
    if (miembros_.size() == kSinIndice + 1) {
        for (qsizetype i = 0; i < miembros_.size(); ++i) indice_.insert(miembros_[i].first, int(i));
    } else if (miembros_.size() > kSinIndice + 1) {
        indice_.insert(clave, int(miembros_.size() - 1));
    }
}

const ValorJson& ListaJson::Elemento(int posicion) const {
    // Position 1 is the first element. Both 0 and Cantidad()+1 raise error 9.
    if (posicion < 1 || posicion > elementos_.size()) throw ErrorUtil(kErrSubindice);
    return elementos_[posicion - 1];
}

}  // namespace util
