#pragma once
// The tree the JSON parser builds: dictionaries (keys compared exactly, in
// the order added, each once), lists addressed from 1, texts, exact decimal
// numbers, truth values, null, and the empty value the parser gives where a
// number runs into the end of the text or a null is misspelt. Containers are
// shared, as the script interpreter hands them around without copying.
#include "util/decimal.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <utility>
#include <variant>

namespace util {

class DiccionarioJson;
class ListaJson;

class ValorJson {
public:
    enum class Tipo { Vacio, Nulo, Booleano, Numero, Texto, Diccionario, Lista };

    ValorJson() = default;  // the empty value
    static ValorJson Nulo();
    static ValorJson Booleano(bool b);
    static ValorJson Numero(const Decimal& d);
    static ValorJson Texto(QString t);
    static ValorJson Diccionario(std::shared_ptr<DiccionarioJson> d);
    static ValorJson Lista(std::shared_ptr<ListaJson> l);

    Tipo tipo() const { return Tipo(datos_.index()); }
    bool EsObjeto() const { return tipo() == Tipo::Diccionario || tipo() == Tipo::Lista; }

    bool ComoBooleano() const { return std::get<bool>(datos_); }
    const Decimal& ComoNumero() const { return std::get<Decimal>(datos_); }
    const QString& ComoTexto() const { return std::get<QString>(datos_); }
    const std::shared_ptr<DiccionarioJson>& ComoDiccionario() const {
        return std::get<std::shared_ptr<DiccionarioJson>>(datos_);
    }
    const std::shared_ptr<ListaJson>& ComoLista() const {
        return std::get<std::shared_ptr<ListaJson>>(datos_);
    }

    // Deep comparison: same kinds, equal scalars, containers equal member by
    // member in the same order.
    friend bool operator==(const ValorJson& a, const ValorJson& b);

private:
    struct NuloJson {
        bool operator==(const NuloJson&) const = default;
    };
    std::variant<std::monostate, NuloJson, bool, Decimal, QString,
                 std::shared_ptr<DiccionarioJson>, std::shared_ptr<ListaJson>>
        datos_;
};

class DiccionarioJson {
public:
    using Miembro = std::pair<QString, ValorJson>;

    int Cantidad() const { return int(miembros_.size()); }
    bool Existe(const QString& clave) const { return Posicion(clave) >= 0; }
    // Nullptr when the key is absent.
    const ValorJson* Buscar(const QString& clave) const;
    // Error 457 when the key is already present; the dictionary is then unchanged.
    void Agregar(const QString& clave, ValorJson valor);
    const QList<Miembro>& Miembros() const { return miembros_; }

private:
    // Small dictionaries, the usual ones, are searched member by member; an
    // index by key is built only once one grows past this size.
    static constexpr int kSinIndice = 16;
    QList<Miembro> miembros_;
    QHash<QString, int> indice_;

    int Posicion(const QString& clave) const;
};

class ListaJson {
public:
    int Cantidad() const { return int(elementos_.size()); }
    // 1-based; error 9 outside 1..Cantidad().
    const ValorJson& Elemento(int posicion) const;
    void Agregar(ValorJson valor) { elementos_.append(std::move(valor)); }
    const QList<ValorJson>& Elementos() const { return elementos_; }

private:
    QList<ValorJson> elementos_;
};

}  // namespace util
