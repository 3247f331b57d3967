#pragma once
// Where our JSON reader's tree and Qt's differ; numbers are compared as
// decimals. For the differential tests and the JSON benchmark.
#include "util/json.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>
#include <QString>

namespace diferencia_json {

using util::Decimal;
using util::ValorJson;

inline bool MismoNumero(const Decimal& nuestro, const QJsonValue& qt) {
    // Qt keeps a number whose double is whole as an integer.
    const QVariant v = qt.toVariant();
    if (v.typeId() == QMetaType::LongLong && nuestro == Decimal::DesdeEntero(v.toLongLong())) return true;
    const double d = qt.toDouble();
    // Up to 15 significant digits a double's shortest text is the number itself.
    Decimal desdeQt;
    if (Decimal::Leer(QString::number(d, 'g', QLocale::FloatingPointShortest), desdeQt) ==
            Decimal::Lectura::Correcta &&
        desdeQt == nuestro)
        return true;
    // Longer numbers: both must stand for the same double.
    return nuestro.ADouble() == d;
}

// Empty when equal; otherwise where and how they differ.
inline QString Diferencia(const ValorJson& a, const QJsonValue& b, const QString& ruta) {
    const auto distinto = [&](const QString& que) { return ruta + QStringLiteral(": ") + que; };
    switch (a.tipo()) {
    case ValorJson::Tipo::Vacio: return distinto(QStringLiteral("valor vacío"));
    case ValorJson::Tipo::Nulo: return b.isNull() ? QString() : distinto(QStringLiteral("null"));
    case ValorJson::Tipo::Booleano:
        return b.isBool() && b.toBool() == a.ComoBooleano() ? QString() : distinto(QStringLiteral("booleano"));
    case ValorJson::Tipo::Numero:
        return b.isDouble() && MismoNumero(a.ComoNumero(), b)
                   ? QString()
                   : distinto(a.ComoNumero().Texto() + QStringLiteral(" frente a ") +
                              QString::number(b.toDouble(), 'g', 17));
    case ValorJson::Tipo::Texto:
        return b.isString() && b.toString() == a.ComoTexto() ? QString() : distinto(QStringLiteral("texto"));
    case ValorJson::Tipo::Lista: {
        if (!b.isArray()) return distinto(QStringLiteral("lista"));
        const QJsonArray q = b.toArray();
        const auto& l = a.ComoLista()->Elementos();
        if (l.size() != q.size()) return distinto(QStringLiteral("largo de lista"));
        for (qsizetype i = 0; i < l.size(); ++i)
            if (QString d = Diferencia(l[i], q[i], ruta + QStringLiteral("[%1]").arg(i)); !d.isEmpty()) return d;
        return {};
    }
    case ValorJson::Tipo::Diccionario: {
        if (!b.isObject()) return distinto(QStringLiteral("objeto"));
        const QJsonObject q = b.toObject();
        const auto& m = a.ComoDiccionario()->Miembros();
        if (m.size() != q.size()) return distinto(QStringLiteral("número de claves"));
        for (const auto& [k, v] : m) {
            if (!q.contains(k)) return distinto(QStringLiteral("clave ") + k);
            if (QString d = Diferencia(v, q.value(k), ruta + QLatin1Char('.') + k); !d.isEmpty()) return d;
        }
        return {};
    }
    }
    return {};
}

}  // namespace diferencia_json
