/*
 * Builds random inputs for the JSON reader and the script interpreter from one seeded mt19937_64,
 * so the same seed gives the same texts. Valor and Contenedor call each other to make standard
 * JSON, and a depth that counts down ends in empty containers. ValorGuion and Comando recurse the
 * same way to build command scripts from fixed name tables. Mutar then damages either kind of text
 * with a few random edits. Every choice goes through Entre, so adding or reordering calls changes
 * the sequence of draws and thus the output for a given seed.
 */
#pragma once
// Random inputs for the JSON reader and the script interpreter: standard JSON
// (the form every JSON writer produces, with the keys this reader takes as
// they are), random command scripts, and mutations of either. Seeded, so a
// failing input can be made again; bounded in depth and width.
#include <QChar>
#include <QString>
#include <QStringList>
#include <random>

namespace generador_json {

using Azar = std::mt19937_64;

// uniform_int_distribution takes closed bounds, so Entre(r, 0, 3) yields 0, 1, 2 or 3. desde must
// not exceed hasta.
inline int Entre(Azar& r, int desde, int hasta) {  // both included
    return std::uniform_int_distribution<int>(desde, hasta)(r);
}
// A draw of 1 to 100 at or below porCiento gives true with that percent chance: Moneda(r, 25) is
// true for draws 1 to 25.
inline bool Moneda(Azar& r, int porCiento) { return Entre(r, 1, 100) <= porCiento; }

// Blanks that standard JSON allows between tokens.
inline QString Blancos(Azar& r) {
    static const char16_t kBlancos[] = {u' ', u'\t', u'\n', u'\r'};
    // Each further blank has a 25% chance, so the run is usually empty and longer runs grow rarer.
    QString s;
    while (Moneda(r, 25)) s += QChar(kBlancos[Entre(r, 0, 3)]);
    return s;
}

// A character for a text or a key: ASCII mostly, some accented letters,
// some outside the basic plane (a surrogate pair).
inline QString Caracter(Azar& r, bool paraClave) {
    // Draws 0 to 5 (six in ten) give ASCII, 6 and 7 an accented letter, and 8 and 9 a character
    // beyond the basic plane.
    const int clase = Entre(r, 0, 9);
    if (clase <= 5) {
        for (;;) {
            // Keys start at 0x21, so they hold no control characters and no spaces, which the
            // reader drops inside keys. The loop redraws quote and backslash so that a key can sit
            // between double quotes with no escapes. Texts take anything from 0x00 to 0x7e.
            const char16_t c = char16_t(Entre(r, paraClave ? 0x21 : 0x00, 0x7e));
            if (paraClave && (c == u'"' || c == u'\'' || c == u'\\')) continue;
            return QString(QChar(c));
        }
    }
    if (clase <= 7) {
        static const char16_t kLetras[] = {u'á', u'é', u'ñ', u'Ñ', u'ü', u'€', u'ç', u'ß', u'ø', u'Ж'};
        return QString(QChar(kLetras[Entre(r, 0, 9)]));
    }
    // fromUcs4 writes a code point above 0xFFFF as a surrogate pair, so the result has size 2,
    // which Cadena tests for.
    const char32_t fuera = char32_t(Entre(r, 0x10000, 0x10FFFF));
    return QString::fromUcs4(&fuera, 1);
}

// Gives four lowercase hex digits with leading zeros: a newline gives 000a.
inline QString Hex4(char16_t c) { return QStringLiteral("%1").arg(int(c), 4, 16, QLatin1Char('0')); }

// A standard JSON string literal of random content and escapes.
inline QString Cadena(Azar& r, int largoMaximo) {
    QString s = QStringLiteral("\"");
    const int largo = Entre(r, 0, largoMaximo);
    for (int i = 0; i < largo; ++i) {
        const QString c = Caracter(r, false);
        const char16_t u = c.at(0).unicode();
        if (c.size() == 2 && Moneda(r, 30)) {
            s += QStringLiteral("\\u") + Hex4(u) + QStringLiteral("\\u") + Hex4(c.at(1).unicode());
        } else if (u == u'"' || u == u'\\') {
            // A quote or backslash must be escaped or it would end the literal or start an escape.
            s += QLatin1Char('\\') + c;
        } else if (u == u'/' && Moneda(r, 50)) {
            s += QStringLiteral("\\/");
        } else if (u < 0x20) {
            switch (u) {
            case u'\b': s += QStringLiteral("\\b"); break;
            case u'\f': s += QStringLiteral("\\f"); break;
            case u'\n': s += QStringLiteral("\\n"); break;
            case u'\r': s += QStringLiteral("\\r"); break;
            case u'\t': s += QStringLiteral("\\t"); break;
            default: s += QStringLiteral("\\u") + (Moneda(r, 50) ? Hex4(u) : Hex4(u).toUpper());
            }
        } else if (c.size() == 1 && Moneda(r, 5)) {
            s += QStringLiteral("\\u") + Hex4(u);
        } else {
            s += c;
        }
    }
    return s + QLatin1Char('"');
}

// A number of at most 15 significant digits within the decimal type's range.
inline QString Numero(Azar& r) {
    QString digitos;
    const int n = Entre(r, 1, 15);
    // The first digit is nonzero when there are several, because standard JSON forbids leading
    // zeros. A lone digit may be 0.
    for (int i = 0; i < n; ++i) digitos += QChar(u'0' + Entre(r, i == 0 && n > 1 ? 1 : 0, 9));
    QString s = Moneda(r, 30) ? QStringLiteral("-") : QString();
    // punto counts digits before the point. With digits 123, punto 0 gives 0.123, punto 3 gives
    // 123 and punto 1 gives 1.23.
    const int punto = Entre(r, 0, n);  // digits before the point
    if (punto == n || punto == 0) {
        s += punto == 0 ? QStringLiteral("0.") + digitos : digitos;
    } else {
        s += digitos.left(punto) + QLatin1Char('.') + digitos.mid(punto);
    }
    if (Moneda(r, 25)) {
        s += Moneda(r, 50) ? QLatin1Char('e') : QLatin1Char('E');
        // Exponents stay within -10 to 10, and a non-negative one sometimes carries a +, as in
        // e+7. With at most 15 digits this keeps values below 10^25 and above 10^-25, inside the
        // decimal type's range.
        const int e = Entre(r, -10, 10);
        s += e >= 0 && Moneda(r, 50) ? QStringLiteral("+%1").arg(e) : QString::number(e);
    }
    return s;
}

// Declared ahead because Contenedor and Valor call each other.
inline QString Valor(Azar& r, int profundidad);

inline QString Contenedor(Azar& r, int profundidad) {
    const bool objeto = Moneda(r, 50);
    // At zero depth a container is empty, which ends the recursion. Otherwise it has up to six
    // members.
    const int n = profundidad <= 0 ? 0 : Entre(r, 0, 6);
    QString s = objeto ? QStringLiteral("{") : QStringLiteral("[");
    QStringList claves;
    for (int i = 0; i < n; ++i) {
        if (i > 0) s += QLatin1Char(',');
        s += Blancos(r);
        if (objeto) {
            QString clave;
            // Keys are redrawn until unseen. This reader keeps the first of repeated keys and
            // reports an error, so a repeat would break the differential comparison. The empty key
            // can appear once per object.
            do {
                clave.clear();
                const int largo = Entre(r, 0, 8);
                for (int k = 0; k < largo; ++k) clave += Caracter(r, true);
            } while (claves.contains(clave));
            claves << clave;
            s += QLatin1Char('"') + clave + QLatin1Char('"') + Blancos(r) + QLatin1Char(':') + Blancos(r);
        }
        // Values go one level shallower, and blanks may follow a value before the comma or the
        // closing bracket.
        s += Valor(r, profundidad - 1) + Blancos(r);
    }
    return s + (objeto ? QLatin1Char('}') : QLatin1Char(']'));
}

inline QString Valor(Azar& r, int profundidad) {
    // Valor lowers no depth itself, so at depth 0 a container choice still happens and yields an
    // empty container.
    switch (Entre(r, 0, 9)) {
    case 0: case 1: case 2: return Contenedor(r, profundidad);
    case 3: case 4: return Cadena(r, 20);
    case 5: case 6: return Numero(r);
    case 7: return QStringLiteral("true");
    case 8: return QStringLiteral("false");
    default: return QStringLiteral("null");
    }
}

// A standard JSON document: a container at the top.
inline QString Documento(Azar& r, int profundidad = 5) {
    // The top is a container because the reader rejects a bare value with "Invalid JSON".
    return Blancos(r) + Contenedor(r, profundidad) + Blancos(r);
}

// A command script: texts and commands, their parameters commands in turn.
inline QString Comando(Azar& r, int profundidad);

inline QString ValorGuion(Azar& r, int profundidad) {
    // At depth zero, or half the time, a script value is a scalar, most often (seven in ten) a
    // short string.
    if (profundidad <= 0 || Moneda(r, 50)) {
        switch (Entre(r, 0, 9)) {
        case 0: return Numero(r);
        case 1: return QStringLiteral("null");
        case 2: return Moneda(r, 50) ? QStringLiteral("true") : QStringLiteral("false");
        default: return Cadena(r, 6);
        }
    }
    if (Moneda(r, 30)) {
        QString s = QStringLiteral("[");
        const int n = Entre(r, 0, 3);
        for (int i = 0; i < n; ++i) s += (i ? QStringLiteral(",") : QString()) + ValorGuion(r, profundidad - 1);
        return s + QLatin1Char(']');
    }
    // Comando receives one level less, and its parameter values go down once more, so a script's
    // depth falls by two per command.
    return Comando(r, profundidad - 1);
}

inline QString Comando(Azar& r, int profundidad) {
    static const char* kNombres[] = {"alert", "input", "set", "get", "if", "switch", "return",
                                     "fecha", "ALERT", "Get"};
    static const char* kParametros[] = {"message", "title", "prompt", "default", "name", "value",
                                        "value1", "value2", "type", "true", "false", "case", "items"};
    static const char* kNombresVar[] = {"'a'", "'b'", "'A'", "1"};
    static const char* kTipos[] = {"'eq'", "'gt'", "'lt'", "'gte'", "'lte'", "'ne'", "'EQ'"};
    // The names mix upper and lower case spellings of the same words, so case handling in the
    // interpreter is exercised.
    const QString nombre = QString::fromLatin1(kNombres[Entre(r, 0, 9)]);
    // About 15% of commands take a single value instead of a parameter object, as in {'alert':
    // 'x'}.
    if (Moneda(r, 15)) return QStringLiteral("{'%1': %2}").arg(nombre, ValorGuion(r, profundidad));
    QStringList miembros, usados;
    const int n = Entre(r, 0, 5);
    for (int i = 0; i < n; ++i) {
        const QString p = QString::fromLatin1(kParametros[Entre(r, 0, 12)]);
        // A parameter drawn twice is skipped, so a command has at most n distinct parameters and
        // may have fewer.
        if (usados.contains(p)) continue;
        usados << p;
        QString v;
        if (p == u"name") v = QString::fromLatin1(kNombresVar[Entre(r, 0, 3)]);
        else if (p == u"type") v = QString::fromLatin1(kTipos[Entre(r, 0, 6)]);
        else if (p == u"items") {
            QStringList items;
            const int m = Entre(r, 0, 3);
            for (int k = 0; k < m; ++k)
                items << QStringLiteral("{'case': %1, 'return': %2}")
                             .arg(ValorGuion(r, 0), ValorGuion(r, profundidad - 1));
            v = QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
        } else {
            v = ValorGuion(r, profundidad - 1);
        }
        miembros << QStringLiteral("'%1': %2").arg(p, v);
    }
    // The result looks like {'set': {'name': 'a', 'value': 5}}, with single quotes that standard
    // JSON would not accept.
    return QStringLiteral("{'%1': {%2}}").arg(nombre, miembros.join(QStringLiteral(", ")));
}

// A script is a list of up to six values, read twice by the fuzz round.
inline QString Guion(Azar& r, int profundidad = 4) {
    QString s = QStringLiteral("[");
    const int n = Entre(r, 0, 6);
    for (int i = 0; i < n; ++i) s += (i ? QStringLiteral(", ") : QString()) + ValorGuion(r, profundidad);
    return s + QLatin1Char(']');
}

// A few random edits: cuts, insertions of the characters that steer the
// reader, copies of slices, swaps, an early end.
inline QString Mutar(Azar& r, QString s) {
    static const QString kPiezas = QStringLiteral("{}[]\"':,/*()\\ntfu0123456789eE.-+ \n\r\tx");
    const int cambios = Entre(r, 1, 6);
    for (int c = 0; c < cambios; ++c) {
        const int n = int(s.size());
        // On an empty text pos is 0. Removal, copy, swap and overwrite then do nothing, and
        // insertion still works.
        const int pos = n ? Entre(r, 0, n - 1) : 0;
        switch (Entre(r, 0, 5)) {
        case 0:
            s.remove(pos, Entre(r, 1, 8));
            break;
        case 1: {
            QString trozo;
            const int m = Entre(r, 1, 4);
            for (int i = 0; i < m; ++i) trozo += kPiezas.at(Entre(r, 0, int(kPiezas.size()) - 1));
            s.insert(pos, trozo);
            break;
        }
        case 2:
            // Copies up to 40 characters starting at pos to a random place, which may be the very
            // end (index n).
            if (n) s.insert(Entre(r, 0, n), s.mid(pos, Entre(r, 1, 40)));
            break;
        case 3:
            if (n > 1) {
                const int otro = Entre(r, 0, n - 1);
                const QChar t = s[pos];
                s[pos] = s[otro];
                s[otro] = t;
            }
            break;
        case 4:
            // Cutting at pos leaves containers and strings open, which exercises the reader's
            // Missing lines.
            s.truncate(pos);
            break;
        default:
            if (n) s[pos] = QChar(char16_t(Entre(r, 0, 0xFFFF)));  // lone surrogates too
        }
    }
    return s;
}

}  // namespace generador_json
