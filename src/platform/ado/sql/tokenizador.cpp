#include "platform/ado/sql/tokenizador.h"

namespace ado::sql {

namespace {

bool InicioPalabra(QChar c) {
    return c.isLetter() || c == u'_' || c == u'@' || c == u'#';
}

bool SiguePalabra(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$';
}

bool EsDigito(QChar c) { return c >= u'0' && c <= u'9'; }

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

QString SinCitar(const QString& texto, QChar cierre) {
    if (texto.size() < 2)
        return QString();
    QString interior = texto.mid(1);
    if (interior.endsWith(cierre))
        interior.chop(1);
    return interior.replace(QString(2, cierre), QString(cierre));
}

}  // namespace

bool Token::Es(const char* palabra) const {
    return tipo == TipoToken::Palabra && texto.compare(QLatin1String(palabra), Qt::CaseInsensitive) == 0;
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
        return !s.startsWith(QLatin1String("/*")) || (s.size() >= 4 && s.endsWith(QLatin1String("*/")));
    if (tipo != TipoToken::Texto && tipo != TipoToken::Identificador)
        return true;
    const QChar cierre = s.startsWith(u'[') ? QChar(u']') : s.at(0);
    if (s.size() < 2 || !s.endsWith(cierre))
        return false;
    // Inside, the closing character only stands doubled.
    const QString interior = s.mid(1, s.size() - 2);
    return !QString(interior).remove(QString(2, cierre)).contains(cierre);
}

QVector<Token> Tokenizar(const QString& s) {
    QVector<Token> tokens;
    qsizetype i = 0;
    const qsizetype n = s.size();
    auto agregar = [&](TipoToken tipo, qsizetype desde, qsizetype hasta, bool prefijoN = false) {
        tokens.append(Token{tipo, s.mid(desde, hasta - desde), prefijoN});
    };
    while (i < n) {
        const QChar c = s[i];
        const QChar sig = i + 1 < n ? s[i + 1] : QChar();
        qsizetype j = i + 1;
        if (c.isSpace()) {
            while (j < n && s[j].isSpace())
                ++j;
            agregar(TipoToken::Espacio, i, j);
        } else if (c == u'-' && sig == u'-') {
            while (j < n && s[j] != u'\n' && s[j] != u'\r')
                ++j;
            agregar(TipoToken::Comentario, i, j);
        } else if (c == u'/' && sig == u'*') {
            const qsizetype fin = s.indexOf(QLatin1String("*/"), i + 2);
            j = fin < 0 ? n : fin + 2;
            agregar(TipoToken::Comentario, i, j);
        } else if (c == u'\'') {
            j = FinCitado(s, i, u'\'');
            agregar(TipoToken::Texto, i, j);
        } else if ((c == u'N' || c == u'n') && sig == u'\'') {
            j = FinCitado(s, i + 1, u'\'');
            agregar(TipoToken::Texto, i + 1, j, true);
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
            if (c == u'0' && (sig == u'x' || sig == u'X')) {
                j = i + 2;
                while (j < n && s[j].isLetterOrNumber())
                    ++j;
            } else {
                j = i;
                while (j < n && EsDigito(s[j]))
                    ++j;
                if (j < n && s[j] == u'.') {
                    ++j;
                    while (j < n && EsDigito(s[j]))
                        ++j;
                }
                if (j < n && (s[j] == u'e' || s[j] == u'E')) {
                    qsizetype k = j + 1;
                    if (k < n && (s[k] == u'+' || s[k] == u'-'))
                        ++k;
                    if (k < n && EsDigito(s[k])) {
                        j = k;
                        while (j < n && EsDigito(s[j]))
                            ++j;
                    }
                }
            }
            agregar(TipoToken::Numero, i, j);
        } else if (InicioPalabra(c)) {
            while (j < n && SiguePalabra(s[j]))
                ++j;
            agregar(TipoToken::Palabra, i, j);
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
