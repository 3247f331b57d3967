/*
 * Shared token tools for SQL rewrites: writing tokens back as text, stepping over blanks and
 * comments, matching parentheses, masked copies for searching, and reading or writing numbers. No
 * function keeps state between calls.
 */
#include "db/texto_sql.h"

#include <QLocale>
#include <cmath>

namespace db {

using ado::sql::TipoToken;
using ado::sql::Token;

namespace {

// Fills masked positions in Estructura, so a searched keyword can match inside a literal or quoted
// name only if it contains this character.
constexpr QChar kMascara = QChar(0x0001);

QString TextoToken(const Token& t) { return t.prefijoN ? QLatin1Char('N') + t.texto : t.texto; }

bool DePalabra(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$';
}

// What must stand between two tokens written one after the other so that
// they read back as the same two: nothing, a blank, or a line end after a
// line comment. Tokens as the tokenizer cut them never need one; a rewritten
// or removed token may.
QString Separador(const Token& a, const QString& textoA, const QString& textoB) {
    const QChar x = textoA.back();
    const QChar y = textoB.front();
    // A line comment runs to its line end: '--x' then 'SELECT' gets a line end between them unless
    // the next text already starts a line.
    if (a.tipo == TipoToken::Comentario && textoA.startsWith(QLatin1String("--")))
        return y == u'\n' || y == u'\r' ? QString() : QStringLiteral("\n");
    // Joined, these would change meaning: 'a' and 'b' as 'a''b', two '-' as a comment, '/' and '*'
    // as a comment opening, two word characters as one word, word N plus a literal as N'...'.
    const bool pegan = (x == y && (x == u'\'' || x == u'"' || x == u'`' || x == u']' || x == u'-')) ||
                       (x == u'/' && y == u'*') || (DePalabra(x) && DePalabra(y)) ||
                       (y == u'\'' && a.tipo == TipoToken::Palabra && textoA.compare(QLatin1String("N"),
                                                                                      Qt::CaseInsensitive) == 0);
    return pegan ? QStringLiteral(" ") : QString();
}

}  // namespace

// Tokens without text are skipped, so the separator is judged across them: words 'a', an emptied
// token, 'b' give 'a b'.
QString TextoDe(const Tokens& t, qsizetype desde, qsizetype hasta) {
    if (hasta < 0 || hasta > t.size()) hasta = t.size();
    QString r;
    qsizetype previo = -1;
    QString textoPrevio;
    for (qsizetype i = desde; i < hasta; ++i) {
        const QString texto = TextoToken(t[i]);
        if (texto.isEmpty()) continue;
        if (previo >= 0) r += Separador(t[previo], textoPrevio, texto);
        r += texto;
        previo = i;
        textoPrevio = texto;
    }
    return r;
}

qsizetype SiguienteSignificativo(const Tokens& t, qsizetype i) {
    while (i < t.size() && !t[i].Significativo()) ++i;
    return i;
}

// Each semicolon starts a statement: 'SELECT 1; SELECT 2' passes, 'SELECT a INTO t FROM b' fails,
// and a text with nothing significant fails.
bool SoloLee(const QString& sql) {
    const Tokens t = ado::sql::Tokenizar(sql);
    bool inicio = true, alguna = false;
    for (qsizetype i = SiguienteSignificativo(t, 0); i < t.size(); i = SiguienteSignificativo(t, i + 1)) {
        if (t[i].tipo == ado::sql::TipoToken::PuntoYComa) {
            inicio = true;
            continue;
        }
        if (inicio && !t[i].Es("SELECT")) return false;
        if (t[i].Es("INTO")) return false;
        inicio = false;
        alguna = true;
    }
    return alguna;
}

qsizetype AnteriorSignificativo(const Tokens& t, qsizetype i) {
    while (i >= 0 && !t[i].Significativo()) --i;
    return i;
}

// The count starts at abre itself, so abre must hold the '(': in '(a(b)c)' the last ')' is
// returned.
qsizetype Cierre(const Tokens& t, qsizetype abre) {
    int nivel = 0;
    for (qsizetype i = abre; i < t.size(); ++i) {
        if (t[i].tipo == TipoToken::Abre) {
            ++nivel;
        } else if (t[i].tipo == TipoToken::Cierra && --nivel == 0) {
            return i;
        }
    }
    return t.size();
}

// A substring test: 'MV_ASIENTOS' also finds the word 'SS_MV_ASIENTOS'.
bool ContieneEnPalabras(const Tokens& t, const QString& buscado) {
    for (const Token& x : t)
        if (x.tipo == TipoToken::Palabra && x.texto.contains(buscado, Qt::CaseInsensitive)) return true;
    return false;
}

void ReemplazarEnPalabras(Tokens& t, const QString& buscado, const QString& reemplazo) {
    for (Token& x : t)
        if (x.tipo == TipoToken::Palabra) x.texto.replace(buscado, reemplazo, Qt::CaseInsensitive);
}

QString Estructura(const QString& sql) {
    QString r;
    r.reserve(sql.size());
    for (const Token& x : ado::sql::Tokenizar(sql)) {
        const QString texto = TextoToken(x);
        switch (x.tipo) {
        case TipoToken::Texto: {
            // The quotes stay: a rule may look for an empty literal.
            const qsizetype inicio = x.prefijoN ? 2 : 1;
            // An unclosed literal is masked to its end; a closed one keeps its closing quote: 'ab'
            // gives quote, two masks, quote.
            const qsizetype fin = x.Cerrado() ? texto.size() - 1 : texto.size();
            r += texto.left(inicio);
            r += QString(fin - inicio, kMascara);
            r += texto.mid(fin);
            break;
        }
        case TipoToken::Identificador: r += QString(texto.size(), kMascara); break;
        case TipoToken::Parametro: {
            // What follows its "(" up to a blank or ")" is part of it, as a literal is.
            const qsizetype abre = texto.indexOf(QLatin1Char('('));
            // Without '(' the parameter stays as written; with one, everything from '(' on is
            // masked.
            r += abre < 0 ? texto : texto.left(abre) + QString(texto.size() - abre, kMascara);
            break;
        }
        case TipoToken::Comentario: r += QString(texto.size(), QLatin1Char(' ')); break;
        default: r += texto; break;
        }
    }
    return r;
}

qsizetype BuscarEnEstructura(const QString& sql, const QString& buscado, qsizetype desde) {
    // An empty pattern would be found at once, so it counts as absent.
    if (buscado.isEmpty()) return -1;
    return Estructura(sql).indexOf(buscado, desde, Qt::CaseInsensitive);
}

bool ContieneEnEstructura(const QString& sql, const QString& buscado) { return BuscarEnEstructura(sql, buscado) >= 0; }

// E.g. ' -12 .5x' reads '-12.5': leading blank skipped, sign kept, inner blank ignored, 'x' ends
// it; a second '.' ends it too.
double ValorNumerico(const QString& texto) {
    QString n;
    qsizetype i = 0;
    while (i < texto.size() && (texto[i] == QLatin1Char(' ') || texto[i] == QLatin1Char('\t'))) ++i;
    if (i < texto.size() && (texto[i] == QLatin1Char('-') || texto[i] == QLatin1Char('+'))) n += texto[i++];
    bool punto = false;
    bool digitos = false;
    for (; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            n += c;
            digitos = true;
        } else if (c == QLatin1Char('.') && !punto) {
            n += c;
            punto = true;
        } else if (c == QLatin1Char(' ')) {
            continue;   // Val ignores blanks inside the number
        } else {
            break;
        }
    }
    if (!digitos) return 0.0;
    bool ok = false;
    // The C locale keeps '.' as decimal point whatever the system locale.
    const double v = QLocale::c().toDouble(n, &ok);
    return ok ? v : 0.0;
}

QString NumeroSql(double valor) {
    if (!std::isfinite(valor)) return QStringLiteral("0");
    // Whole values under 1e15 become integers: 3.0 gives '3'.
    if (valor == std::trunc(valor) && std::fabs(valor) < 1e15)
        return QString::number(static_cast<qint64>(valor));
    // Ten fixed decimals, then trailing zeros and a bare point trimmed: 2.5 gives '2.5000000000',
    // then '2.5'.
    QString t = QString::number(valor, 'f', 10);
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    return t;
}

}  // namespace db
