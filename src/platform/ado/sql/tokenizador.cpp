#include "platform/ado/sql/tokenizador.h"

namespace ado::sql {

namespace {

// The engine's own classes: only these five begin a blank (a vertical tab
// alone is no token at all), and every character past ASCII belongs to a word.
bool EsBlanco(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r';
}

// The byte order mark where a token would start is a blank to the engine
// (anywhere else it is a letter of the word it is in).
constexpr char16_t kMarcaOrden = 0xFEFF;

// The text as the engine reads it, character for character: it is handed
// the UTF-8 form, where a lone surrogate is written as "?". A NUL is left
// for the caller: the engine's text ends there.
QString ComoLoLeeElMotor(const QString& s) {
    QString v = s;
    for (qsizetype i = 0; i < v.size(); ++i) {
        const QChar c = v[i];
        if (c.isHighSurrogate() && i + 1 < v.size() && v[i + 1].isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            v[i] = u'?';
        }
    }
    return v;
}

bool EsDigito(QChar c) { return c >= u'0' && c <= u'9'; }

bool EsHexa(QChar c) {
    return EsDigito(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool EsLetraAscii(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

bool InicioPalabra(QChar c) { return EsLetraAscii(c) || c == u'_' || c.unicode() >= 0x80; }

bool SiguePalabra(QChar c) { return InicioPalabra(c) || EsDigito(c) || c == u'$'; }

// End of the parameter that starts at `i` with @ : # or $; `i` itself when the
// engine reads no parameter there. The name may go on with "::" parts, and a
// "(" after it takes everything up to the first blank or ")".
qsizetype FinParametro(const QString& s, qsizetype i) {
    const qsizetype n = s.size();
    qsizetype j = i + 1;
    int nombre = 0;
    while (j < n) {
        const QChar c = s[j];
        if (SiguePalabra(c)) {
            ++nombre;
            ++j;
        } else if (c == u'(' && nombre > 0) {
            qsizetype k = j + 1;
            while (k < n && !EsBlanco(s[k]) && s[k] != u'\v' && s[k] != u')' && s[k] != QChar(0))
                ++k;
            // Not closed by ")": the engine refuses the whole text, so the
            // name ends here and the rest reads as the servers read it.
            if (k < n && s[k] == u')')
                j = k + 1;
            break;
        } else if (c == u':' && j + 1 < n && s[j + 1] == u':') {
            j += 2;
        } else {
            break;
        }
    }
    return nombre > 0 ? j : i;
}

// End of a number as the engine reads it: letters glued to it are part of
// the (then illegal) token, except after a hexadecimal one.
qsizetype FinNumero(const QString& s, qsizetype i) {
    const qsizetype n = s.size();
    auto en = [&](qsizetype k) { return k < n ? s[k] : QChar(); };
    qsizetype j = i;
    if (s[i] == u'0' && (en(i + 1) == u'x' || en(i + 1) == u'X') && EsHexa(en(i + 2))) {
        j = i + 3;
        while (j < n && EsHexa(s[j]))
            ++j;
        return j;
    }
    while (j < n && EsDigito(s[j]))
        ++j;
    if (en(j) == u'.') {
        ++j;
        while (j < n && EsDigito(s[j]))
            ++j;
    }
    if ((en(j) == u'e' || en(j) == u'E') &&
        (EsDigito(en(j + 1)) || ((en(j + 1) == u'+' || en(j + 1) == u'-') && EsDigito(en(j + 2))))) {
        j += 2;
        while (j < n && EsDigito(s[j]))
            ++j;
    }
    while (j < n && SiguePalabra(s[j]))
        ++j;
    return j;
}

// End (exclusive) of a quoted token starting at `i` whose closing character
// is `cierre`; a doubled closing character stands for itself. An unterminated
// token runs to the end of the text.
qsizetype FinCitado(const QString& s, qsizetype i, QChar cierre) {
    qsizetype j = i + 1;
    while (j < s.size()) {
        if (s[j] == cierre) {
            if (j + 1 < s.size() && s[j + 1] == cierre) {
                j += 2;
                continue;
            }
            return j + 1;
        }
        ++j;
    }
    return s.size();
}

// End (exclusive) of the blob literal x'..' at `i`: an even number of hex
// digits closed by a quote; 0 when it is not one. Anything else the engine
// refuses as a token, so it is read as the word x and a text, as the servers
// read it (a quote there stands doubled).
qsizetype FinBinario(const QString& s, qsizetype i) {
    qsizetype j = i + 2;
    const auto hex = [](QChar c) { return EsDigito(c) || (c.toLower() >= u'a' && c.toLower() <= u'f'); };
    while (j < s.size() && hex(s[j])) ++j;
    return j < s.size() && s[j] == u'\'' && (j - i) % 2 == 0 ? j + 1 : 0;
}

QString SinCitar(const QString& texto, QChar cierre) {
    if (texto.size() < 2)
        return QString();
    QString interior = texto.mid(1);
    if (interior.endsWith(cierre))
        interior.chop(1);
    return interior.replace(QString(2, cierre), QString(cierre));
}

}  // namespace

bool Token::EsPalabra(const char* palabra) const {
    return texto.compare(QLatin1String(palabra), Qt::CaseInsensitive) == 0;
}

QString Token::Nombre() const {
    if (tipo == TipoToken::Identificador) {
        if (texto.startsWith(u'['))
            return SinCitar(texto, u']');
        return SinCitar(texto, texto.startsWith(u'`') ? u'`' : u'"');
    }
    return texto;
}

QString Token::Contenido() const {
    return tipo == TipoToken::Texto ? SinCitar(texto, u'\'') : QString();
}

bool Token::TieneSaltoLinea() const {
    return tipo == TipoToken::Espacio && (texto.contains(u'\n') || texto.contains(u'\r'));
}

bool Token::Cerrado() const {
    const QString& s = texto;
    if (tipo == TipoToken::Comentario)
        return !EsFinDelTexto() &&
               (!s.startsWith(QLatin1String("/*")) || (s.size() >= 4 && s.endsWith(QLatin1String("*/"))));
    if (tipo == TipoToken::Parametro) {
        const qsizetype abre = s.indexOf(u'(');
        return abre < 0 || s.endsWith(u')');
    }
    if (tipo == TipoToken::Binario)
        return s.size() >= 3 && s.endsWith(u'\'');
    if (tipo != TipoToken::Texto && tipo != TipoToken::Identificador)
        return true;
    const QChar cierre = s.startsWith(u'[') ? QChar(u']') : s.at(0);
    if (s.size() < 2 || !s.endsWith(cierre))
        return false;
    // Inside, the closing character only stands doubled.
    const QString interior = s.mid(1, s.size() - 2);
    return !QString(interior).remove(QString(2, cierre)).contains(cierre);
}

QVector<Token> Tokenizar(const QString& escrito) {
    QVector<Token> tokens;
    // Cut on the engine's reading; each token keeps the text as written.
    const QString s = ComoLoLeeElMotor(escrito);
    qsizetype i = 0;
    const qsizetype n = s.size();
    auto agregar = [&](TipoToken tipo, qsizetype desde, qsizetype hasta, bool prefijoN = false) {
        tokens.append(Token{tipo, escrito.mid(desde, hasta - desde), prefijoN});
    };
    while (i < n) {
        const QChar c = s[i];
        const QChar sig = i + 1 < n ? s[i + 1] : QChar();
        qsizetype j = i + 1;
        if (c == QChar(0)) {
            // The engine reads nothing from a NUL on: the rest is one token
            // that never closes. (Inside a literal or quoted name a NUL
            // leaves it open to the engine, which refuses the statement.)
            agregar(TipoToken::Comentario, i, n);
            break;
        } else if (EsBlanco(c) || c == kMarcaOrden) {
            // Each mark is a blank of its own; a run of blanks also takes
            // vertical tabs, but only after a blank proper.
            bool tras = c != kMarcaOrden;
            for (; j < n; ++j) {
                if (s[j] == kMarcaOrden) tras = false;
                else if (EsBlanco(s[j]) || (tras && s[j] == u'\v')) tras = true;
                else break;
            }
            agregar(TipoToken::Espacio, i, j);
        } else if (c == u'-' && sig == u'-') {
            while (j < n && s[j] != u'\n' && s[j] != QChar(0))
                ++j;
            agregar(TipoToken::Comentario, i, j);
        } else if (c == u'/' && sig == u'*') {
            const qsizetype fin = s.indexOf(QLatin1String("*/"), i + 2);
            j = fin < 0 ? n : fin + 2;
            const qsizetype nulo = s.indexOf(QChar(0), i + 2);
            if (nulo >= 0 && nulo < j) j = nulo;
            agregar(TipoToken::Comentario, i, j);
        } else if (c == u'\'') {
            j = FinCitado(s, i, u'\'');
            agregar(TipoToken::Texto, i, j);
        } else if ((c == u'N' || c == u'n') && sig == u'\'') {
            j = FinCitado(s, i + 1, u'\'');
            agregar(TipoToken::Texto, i + 1, j, true);
        } else if ((c == u'x' || c == u'X') && sig == u'\'' && FinBinario(s, i) > 0) {
            j = FinBinario(s, i);
            agregar(TipoToken::Binario, i, j);
        } else if (c == u'[') {
            j = FinCitado(s, i, u']');
            agregar(TipoToken::Identificador, i, j);
        } else if (c == u'"') {
            j = FinCitado(s, i, u'"');
            agregar(TipoToken::Identificador, i, j);
        } else if (c == u'`') {
            j = FinCitado(s, i, u'`');
            agregar(TipoToken::Identificador, i, j);
        } else if (EsDigito(c) || (c == u'.' && EsDigito(sig))) {
            j = FinNumero(s, i);
            agregar(TipoToken::Numero, i, j);
        } else if (InicioPalabra(c)) {
            while (j < n && SiguePalabra(s[j]))
                ++j;
            agregar(TipoToken::Palabra, i, j);
        } else if (c == u'@' && sig == u'@' && i + 2 < n && SiguePalabra(s[i + 2])) {
            // SQL Server's own values (@@IDENTITY), which the adapter rewrites.
            j = i + 2;
            while (j < n && SiguePalabra(s[j]))
                ++j;
            agregar(TipoToken::Palabra, i, j);
        } else if (c == u'@' && QStringView(s).mid(i, 7).compare(QLatin1String("@Admin_"), Qt::CaseInsensitive) == 0) {
            // The program's mark of a base table: a name, taken off before any
            // engine reads the text (the embedded one refuses it if left).
            j = i + 7;
            while (j < n && SiguePalabra(s[j]))
                ++j;
            agregar(TipoToken::Palabra, i, j);
        } else if (c == u'?') {
            while (j < n && EsDigito(s[j]))
                ++j;
            agregar(TipoToken::Parametro, i, j);
        } else if ((c == u'@' || c == u':' || c == u'#' || c == u'$') && FinParametro(s, i) > i) {
            j = FinParametro(s, i);
            agregar(TipoToken::Parametro, i, j);
        } else if (c == u'(') {
            agregar(TipoToken::Abre, i, j);
        } else if (c == u')') {
            agregar(TipoToken::Cierra, i, j);
        } else if (c == u',') {
            agregar(TipoToken::Coma, i, j);
        } else if (c == u'.') {
            agregar(TipoToken::Punto, i, j);
        } else if (c == u';') {
            agregar(TipoToken::PuntoYComa, i, j);
        } else {
            static const QLatin1String kDobles[] = {
                QLatin1String("<="), QLatin1String(">="), QLatin1String("<>"), QLatin1String("!="),
                QLatin1String("!<"), QLatin1String("!>"), QLatin1String("||")};
            for (const auto& d : kDobles) {
                if (QStringView(s).mid(i, 2) == d) {
                    j = i + 2;
                    break;
                }
            }
            agregar(TipoToken::Simbolo, i, j);
        }
        i = j;
    }
    return tokens;
}

QString Literal(const QString& valor) {
    QString v = valor;
    return u'\'' + v.replace(u'\'', QLatin1String("''")) + u'\'';
}

QString Corchetes(const QString& nombre) {
    QString v = nombre;
    return u'[' + v.replace(u']', QLatin1String("]]")) + u']';
}

QString IdentificadorCitado(const QString& nombre) {
    QString v = nombre;
    return u'"' + v.replace(u'"', QLatin1String("\"\"")) + u'"';
}

}  // namespace ado::sql
