/*
 * Splits a formula into pieces (fichas) and writes the error messages that quote it. Leer reads
 * the text once, from left to right. It dispatches on each piece's first character to a reader
 * that moves the shared index past the piece. Each piece records its start and length, so messages
 * can quote it exactly as written. A Fin piece at the text's length always closes the list. The
 * first failure stops reading and is reported at a 1-based position.
 */
#include "platform/report/formula_tokens.h"

namespace report {

namespace {

// Messages quote at most 40 characters; longer text ends in an ellipsis.
constexpr qsizetype kLargoEnMensaje = 40;

// Any Unicode letter or "_" may start a word; only ASCII digits are digits.
bool EsLetra(QChar c) { return c.isLetter() || c == u'_'; }
bool EsDigito(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

// Characters that cannot be printed are written as code points, so a tab becomes "U+0009".
QString TextoParaMensaje(const QString& texto) {
    QString r;
    for (const QChar c : texto.left(kLargoEnMensaje)) {
        if (c.isPrint())
            r += c;
        else
            r += QStringLiteral("U+") + QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0');
    }
    if (texto.size() > kLargoEnMensaje) r += QStringLiteral("…");
    return r;
}

namespace {

class Lector {
public:
    Lector(const QString& f, QString& error) : f_(f), error_(error) {}

    // A "." starts a number only when a digit follows it, so ".5" is a number. `largo` covers the
    // whole piece as written, including quotes and braces.
    std::optional<std::vector<Ficha>> Leer() {
        std::vector<Ficha> fichas;
        qsizetype i = 0;
        const qsizetype n = f_.size();
        while (i < n) {
            const QChar c = f_.at(i);
            if (c.isSpace()) {
                ++i;
                continue;
            }
            Ficha t;
            t.posicion = i;
            bool ok = true;
            if (c == u'{')
                ok = Campo(i, t);
            else if (c == u'\'' || c == u'"')
                ok = Texto(i, t);
            else if (EsDigito(c) || (c == u'.' && i + 1 < n && EsDigito(f_.at(i + 1))))
                ok = Numero(i, t);
            else if (EsLetra(c))
                Palabra(i, t);
            else
                ok = Simbolo(i, t);
            if (!ok) return std::nullopt;
            t.largo = i - t.posicion;
            fichas.push_back(std::move(t));
        }
        // The Fin piece lets the reader look ahead without a bounds check.
        Ficha fin;
        fin.posicion = n;
        fichas.push_back(fin);
        return fichas;
    }

private:
    bool Falla(qsizetype posicion, const QString& detalle) {
        error_ = ErrorFormula(f_, posicion, detalle);
        return false;
    }

    // The field ends at the first "}". The table is the text before the first "." and the column
    // is the rest, both trimmed; a "{" inside is refused.
    bool Campo(qsizetype& i, Ficha& t) {
        const qsizetype cierre = f_.indexOf(u'}', i + 1);
        if (cierre < 0) return Falla(i, QStringLiteral("el nombre de campo que empieza aquí no tiene llave de cierre."));
        const QString dentro = f_.mid(i + 1, cierre - i - 1);
        const qsizetype punto = dentro.indexOf(u'.');
        t.tipo = TipoFicha::Campo;
        t.texto = f_.mid(i, cierre - i + 1);
        if (punto >= 0) {
            t.tabla = dentro.left(punto).trimmed();
            t.columna = dentro.mid(punto + 1).trimmed();
        }
        if (punto < 0 || t.tabla.isEmpty() || t.columna.isEmpty() || dentro.contains(u'{'))
            return Falla(i, QStringLiteral("«%1» no es un campo {Tabla.Columna}.").arg(TextoParaMensaje(t.texto)));
        i = cierre + 1;
        return true;
    }

    // Either quote kind may delimit a text, and a doubled quote stands for one: 'It''s' gives
    // It's. Each run between quotes is appended as it is found. An unclosed text is reported at
    // its opening quote.
    bool Texto(qsizetype& i, Ficha& t) {
        const QChar comilla = f_.at(i);
        const qsizetype inicio = i;
        QString valor;
        for (qsizetype k = i + 1; k < f_.size(); ++k) {
            if (f_.at(k) != comilla) continue;
            valor += QStringView(f_).mid(i + 1, k - i - 1);
            if (k + 1 < f_.size() && f_.at(k + 1) == comilla) {
                valor += comilla;   // a doubled quote stands for one
                i = k + 1;
                k = i;
                continue;
            }
            t.tipo = TipoFicha::Texto;
            t.texto = valor;
            i = k + 1;
            return true;
        }
        return Falla(inicio, QStringLiteral("el texto que empieza aquí no tiene comilla de cierre."));
    }

    // Digits, then an optional point and more digits. A letter or point right after it, as in
    // "12abc" or "1.2.3", makes the whole run an error.
    bool Numero(qsizetype& i, Ficha& t) {
        const qsizetype inicio = i;
        while (i < f_.size() && EsDigito(f_.at(i))) ++i;
        if (i < f_.size() && f_.at(i) == u'.') {
            ++i;
            while (i < f_.size() && EsDigito(f_.at(i))) ++i;
        }
        if (i < f_.size() && (EsLetra(f_.at(i)) || EsDigito(f_.at(i)) || f_.at(i) == u'.')) {
            qsizetype fin = i;
            while (fin < f_.size() && (EsLetra(f_.at(fin)) || EsDigito(f_.at(fin)) || f_.at(fin) == u'.')) ++fin;
            return Falla(inicio, QStringLiteral("«%1» no es un número.").arg(TextoParaMensaje(f_.mid(inicio, fin - inicio))));
        }
        t.tipo = TipoFicha::Numero;
        t.texto = f_.mid(inicio, i - inicio);
        return true;
    }

    void Palabra(qsizetype& i, Ficha& t) {
        const qsizetype inicio = i;
        while (i < f_.size() && (EsLetra(f_.at(i)) || EsDigito(f_.at(i)))) ++i;
        t.tipo = TipoFicha::Palabra;
        t.texto = f_.mid(inicio, i - inicio);
    }

    // The two-character operators are tried first, so "<=" stays one piece, while "=<" becomes "="
    // then "<". Any character not listed is refused.
    bool Simbolo(qsizetype& i, Ficha& t) {
        const QChar c = f_.at(i);
        const QChar sig = i + 1 < f_.size() ? f_.at(i + 1) : QChar();
        t.tipo = TipoFicha::Operador;
        if (c == u'<' && (sig == u'=' || sig == u'>')) {
            t.texto = QString(c) + sig;
            i += 2;
            return true;
        }
        if (c == u'>' && sig == u'=') {
            t.texto = QStringLiteral(">=");
            i += 2;
            return true;
        }
        switch (c.unicode()) {
        case u'=': case u'<': case u'>': case u'+': case u'-': break;
        case u'(': t.tipo = TipoFicha::Abre; break;
        case u')': t.tipo = TipoFicha::Cierra; break;
        case u',': t.tipo = TipoFicha::Coma; break;
        default:
            return Falla(i, QStringLiteral("el carácter «%1» no pertenece al lenguaje de fórmulas.").arg(TextoParaMensaje(QString(c))));
        }
        t.texto = QString(c);
        ++i;
        return true;
    }

    const QString& f_;
    QString& error_;
};

}  // namespace

std::optional<std::vector<Ficha>> LeerFichas(const QString& formula, QString& error) {
    return Lector(formula, error).Leer();
}

// A position at or past the end is described as the end of the text; any other is shown 1-based,
// so position 0 is "posición 1".
QString ErrorFormula(const QString& formula, qsizetype posicion, const QString& detalle) {
    if (posicion >= formula.size())
        return QStringLiteral("Fórmula de selección no válida al final del texto: ") + detalle;
    return QStringLiteral("Fórmula de selección no válida en la posición %1: ").arg(posicion + 1) + detalle;
}

// Quotes the piece exactly as written, quotes and braces included, capped like any other quoted
// text.
QString FichaParaMensaje(const QString& formula, const Ficha& ficha) {
    return TextoParaMensaje(formula.mid(ficha.posicion, ficha.largo));
}

}  // namespace report
