// Connection strings of the OLE DB form: "KEY=value;KEY = value;...".
#include "platform/ado/cadena_conexion.h"

#include "platform/ado/backend.h"

namespace ado {

namespace {

// A value that opens with "{", '"' or "'" runs to the matching closer; the
// closer doubled stands for itself. Leaves `i` after the closer.
QString ValorCitado(const QString& s, qsizetype& i) {
    // "{" closes with "}", and a quote closes with the same quote. Example: for {a}}b}, the
    // doubled "}" adds one "}", then "b", then the lone "}" ends the value: a}b.
    const QChar apertura = s.at(i);
    const QChar cierre = apertura == QLatin1Char('{') ? QLatin1Char('}') : apertura;
    QString valor;
    for (++i; i < s.size(); ++i) {
        if (s.at(i) == cierre) {
            if (i + 1 < s.size() && s.at(i + 1) == cierre) {
                valor += cierre;
                ++i;
                continue;
            }
            ++i;
            return valor;
        }
        valor += s.at(i);
    }
    // An unclosed quote takes everything to the end, including any ";".
    return valor;   // no closer: the rest of the text
}

}  // namespace

ParametrosConexion LeerCadenaConexion(const QString& cadena) {
    ParametrosConexion p;
    qsizetype i = 0;
    const qsizetype n = cadena.size();
    while (i < n) {
        const qsizetype igual = cadena.indexOf(QLatin1Char('='), i);
        const qsizetype puntoComa = cadena.indexOf(QLatin1Char(';'), i);
        // A chunk with no "=" before its ";" is skipped. Example: "foo;A=1" drops "foo;" and then
        // reads A.
        if (igual < 0 || (puntoComa >= 0 && puntoComa < igual)) {
            // Text without "=" up to the next ";": not a setting.
            if (puntoComa < 0) break;
            i = puntoComa + 1;
            continue;
        }
        // Inner blanks collapse to one space and the key is upper-cased, so " data   source "
        // matches "DATA SOURCE" in primero.
        const QString clave = cadena.mid(i, igual - i).simplified().toUpper();
        i = igual + 1;
        while (i < n && cadena.at(i).isSpace()) ++i;
        QString valor;
        if (i < n && (cadena.at(i) == QLatin1Char('{') || cadena.at(i) == QLatin1Char('"') ||
                      cadena.at(i) == QLatin1Char('\''))) {
            valor = ValorCitado(cadena, i);
            const qsizetype fin = cadena.indexOf(QLatin1Char(';'), i);
            // Text after the closing quote, up to the next ";", is discarded. Example: PWD={x}y;
            // gives x.
            i = fin < 0 ? n : fin + 1;
        } else {
            const qsizetype fin = cadena.indexOf(QLatin1Char(';'), i);
            // Unquoted values are trimmed, so "SERVER = a ;" gives "a".
            valor = cadena.mid(i, (fin < 0 ? n : fin) - i).trimmed();
            i = fin < 0 ? n : fin + 1;
        }
        // Text like "=x" gives an empty key and is ignored.
        if (!clave.isEmpty()) p.valores.insert(clave, valor);
    }
    // Returns the first alias present, in list order. Example: with both SERVER and DATA SOURCE
    // given, SERVER wins. With none present, the result is an empty string.
    auto primero = [&p](std::initializer_list<const char*> claves) {
        for (const char* c : claves) {
            const auto it = p.valores.constFind(QString::fromLatin1(c));
            if (it != p.valores.constEnd()) return it.value();
        }
        return QString();
    };
    p.proveedor = primero({"PROVIDER"});
    p.servidor = primero({"SERVER", "DATA SOURCE", "ADDRESS", "ADDR", "NETWORK ADDRESS"});
    p.base = primero({"DATABASE", "INITIAL CATALOG"});
    p.usuario = primero({"UID", "USER ID", "USER"});
    p.clave = primero({"PWD", "PASSWORD"});
    return p;
}

QString ValorOdbc(const QString& valor) {
    QString v = valor;
    v.replace(QLatin1Char('}'), QStringLiteral("}}"));
    // ValorCitado reads this back unchanged. Example: a}b becomes {a}}b}.
    return QLatin1Char('{') + v + QLatin1Char('}');
}

QString ValorCadenaConexion(const QString& valor) {
    const bool citado = valor.startsWith(QLatin1Char('{')) || valor.startsWith(QLatin1Char('"')) ||
                        valor.startsWith(QLatin1Char('\''));
    // Blanks at either end force braces, because an unquoted value is trimmed when read.
    if (!citado && !valor.contains(QLatin1Char(';')) && valor.trimmed() == valor) return valor;
    return ValorOdbc(valor);
}

}  // namespace ado
