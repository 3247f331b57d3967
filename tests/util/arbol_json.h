/*
 * Builds expected ValorJson trees with one- or two-letter helpers, and turns any tree into compact
 * JSON-like text for failure messages. The leaf builders each wrap a single value. L and D create
 * a shared list or dictionary and add each child in the order given, so nested calls such as
 * D({{"a", L({N("1.5"), B(true)})}}) read like the literal JSON they stand for. Describir walks
 * lists and dictionaries recursively, in their stored order.
 */
#pragma once
// Short builders for expected JSON trees, and a readable form of a tree for
// failure messages.
#include "util/valor_json.h"

#include <QStringList>
#include <initializer_list>
#include <utility>

namespace prueba_json {

using util::ValorJson;

inline ValorJson T(const char* s) { return ValorJson::Texto(QString::fromUtf8(s)); }
inline ValorJson T(const QString& s) { return ValorJson::Texto(s); }
inline ValorJson B(bool b) { return ValorJson::Booleano(b); }
inline ValorJson Nul() { return ValorJson::Nulo(); }
inline ValorJson V() { return ValorJson(); }
// The number is written as Latin-1 text and read by Decimal::Leer, so a test spells it as it would
// appear in JSON, e.g. N("1.5").
inline ValorJson N(const char* s) {
    util::Decimal d;
    util::Decimal::Leer(QString::fromLatin1(s), d);
    return ValorJson::Numero(d);
}
inline ValorJson L(std::initializer_list<ValorJson> elementos) {
    auto l = std::make_shared<util::ListaJson>();
    for (const ValorJson& v : elementos) l->Agregar(v);
    return ValorJson::Lista(l);
}
inline ValorJson D(std::initializer_list<std::pair<const char*, ValorJson>> miembros) {
    auto d = std::make_shared<util::DiccionarioJson>();
    for (const auto& [k, v] : miembros) d->Agregar(QString::fromUtf8(k), v);
    return ValorJson::Diccionario(d);
}

// Texts are wrapped in double quotes without escaping, so the result is meant for reading, not for
// parsing back. Vacio prints as <vacío> so that an absent value can be told apart from null.
inline QString Describir(const ValorJson& v) {
    switch (v.tipo()) {
    case ValorJson::Tipo::Vacio: return QStringLiteral("<vacío>");
    case ValorJson::Tipo::Nulo: return QStringLiteral("null");
    case ValorJson::Tipo::Booleano: return v.ComoBooleano() ? QStringLiteral("true") : QStringLiteral("false");
    case ValorJson::Tipo::Numero: return v.ComoNumero().Texto();
    case ValorJson::Tipo::Texto: return QLatin1Char('"') + v.ComoTexto() + QLatin1Char('"');
    case ValorJson::Tipo::Lista: {
        QStringList partes;
        for (const ValorJson& e : v.ComoLista()->Elementos()) partes << Describir(e);
        return QLatin1Char('[') + partes.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    case ValorJson::Tipo::Diccionario: {
        QStringList partes;
        for (const auto& [k, e] : v.ComoDiccionario()->Miembros())
            partes << QLatin1Char('"') + k + QStringLiteral("\":") + Describir(e);
        return QLatin1Char('{') + partes.join(QLatin1Char(',')) + QLatin1Char('}');
    }
    }
    // Reached only when tipo() falls outside the listed cases; it gives the empty text.
    return {};
}

}  // namespace prueba_json
