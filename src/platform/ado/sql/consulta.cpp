/*
 * Builds a Consulta from SQL text. The text is cut into tokens once, an Estructura reads them, and
 * the constructor copies from that reader the first statement's depth-0 clause positions, its
 * leading query and its select items. Character offsets of every token are computed once, so
 * Posicion and Tramo map token ranges back to the exact written text. The free helpers rejoin
 * tokens, or search and replace case-insensitively where a match starts and ends on a boundary
 * marked by Fronteras.
 */
#include "platform/ado/sql/consulta.h"

#include "platform/ado/sql/division.h"
#include "platform/ado/sql/palabras.h"

namespace ado::sql {

// tokens_ is declared before lectura_, so the reader is built on tokens already cut.
Consulta::Consulta(const QString& sql) : texto_(sql), tokens_(Tokenizar(sql)), lectura_(tokens_) {
    CalcularPosiciones();
    const Estructura::Primeras& p = lectura_.PrimerasClausulas();
    select = p.select;
    top = p.top;
    from = p.from;
    where = p.where;
    groupBy = p.groupBy;
    having = p.having;
    window = p.window;
    orderBy = p.orderBy;
    limit = p.limit;
    offset = p.offset;
    operador = p.operador;
    finSentencia = p.finSentencia;
    NotarPalabras();
    varias_ = ado::sql::VariasSentencias(tokens_);
    // The query the text opens with: its body after the WITH clause.
    const int e = lectura_.Principal();
    if (e >= 0) {
        const Expresion& x = lectura_.Expresiones()[e];
        // The query is kept only when it begins at the text's first significant token, lies inside
        // the first statement, is not broken and has a branch. In "; SELECT 1" the query starts
        // after the ";", so principal stays -1.
        if (x.inicio == Siguiente(0) && x.inicio < finSentencia && !x.rota && !x.ramas.isEmpty()) {
            principal = e;
            cuerpo = x.cuerpo;
        }
    }
    if (select < 0) return;
    const int ex = lectura_.ExpresionDe(select);
    const int rama = lectura_.RamaDe(ex, select);
    // Items are taken only from the branch that the first top-level SELECT itself opens.
    if (rama >= 0 && lectura_.Expresiones()[ex].ramas[rama].select == select)
        items = lectura_.Expresiones()[ex].ramas[rama].items;
}

void Consulta::CalcularPosiciones() {
    // There is one entry more than there are tokens, and it holds the text's length. So
    // posiciones_[i + 1] - posiciones_[i] is the length of every token i, the last one included.
    posiciones_.reserve(tokens_.size() + 1);
    qsizetype p = 0;
    for (const Token& t : tokens_) {
        posiciones_.append(p);
        // The N written before a prefixed literal is not in its texto, so it adds one character:
        // N'ab' occupies 5.
        p += t.texto.size() + (t.prefijoN ? 1 : 0);
    }
    posiciones_.append(p);
}

// What the whole text holds, at any depth.
void Consulta::NotarPalabras() {
    for (qsizetype i = 0; i < tokens_.size(); ++i) {
        const Token& t = tokens_[i];
        if (t.tipo != TipoToken::Palabra) continue;
        if (t.Es("EXEC") || t.Es("EXECUTE")) exec_ = true;
        if (t.Es("JOIN")) join_ = true;
        const qsizetype sig = lectura_.Siguiente(i);
        if (t.Es("GROUP") && sig < tokens_.size() && tokens_[sig].Es("BY")) groupByEnAlguno_ = true;
        if (t.Es("SELECT") && sig < tokens_.size() && tokens_[sig].Es("TOP")) selectTop_ = true;
    }
}

bool Consulta::EsOperador(qsizetype i) const { return lectura_.EsOperador(i); }

qsizetype Consulta::InicioCorte() const {
    // Absent clauses (-1) are skipped. With orderBy 12, limit -1, offset 15 and finSentencia 20,
    // the result is 12.
    qsizetype r = finSentencia;
    for (const qsizetype k : {orderBy, limit, offset})
        if (k >= 0 && k < r) r = k;
    return r;
}

qsizetype Consulta::FinCondicion() const {
    qsizetype r = InicioCorte();
    for (const qsizetype k : {groupBy, having, window})
        if (k >= 0 && k < r) r = k;
    return r;
}

qsizetype Consulta::Siguiente(qsizetype i) const {
    while (i < tokens_.size() && !tokens_[i].Significativo()) ++i;
    return i;
}

qsizetype Consulta::Cierre(qsizetype abre) const {
    const qsizetype c = lectura_.Pareja(abre);
    // Only a "(" that the reader paired gets its ")". An index out of range, another kind of
    // token, or an unclosed "(" all give Cantidad().
    return abre >= 0 && abre < tokens_.size() && tokens_[abre].tipo == TipoToken::Abre && c >= 0 ? c : tokens_.size();
}

qsizetype Consulta::Posicion(qsizetype token) const {
    if (token < 0 || token >= tokens_.size()) return texto_.size();
    return posiciones_[token];
}

QString Consulta::Tramo(qsizetype desde, qsizetype hasta) const {
    QString r;
    hasta = qMin(hasta, tokens_.size());
    for (qsizetype i = qMax<qsizetype>(desde, 0); i < hasta; ++i) {
        const Token& t = tokens_[i];
        // A "--" comment runs to the line's end, so it becomes one blank. Every other token is
        // copied from the text by its offsets, N prefix included.
        if (t.tipo == TipoToken::Comentario && t.texto.startsWith(QLatin1String("--")))
            r += QLatin1Char(' ');
        else
            r += QStringView(texto_).mid(posiciones_[i], posiciones_[i + 1] - posiciones_[i]);
    }
    return r;
}

QString Consulta::Tabla() const {
    if (from < 0) return {};
    qsizetype i = Siguiente(from + 1);
    QString r;
    for (; i < tokens_.size(); ++i) {
        const Token& t = tokens_[i];
        // A dot counts only after some name text, and the first blank, comment or other token ends
        // the name. A reserved first word gives empty. "FROM dbo.t WHERE" gives "dbo.t".
        if (!(t.EsNombre() || (t.tipo == TipoToken::Punto && !r.isEmpty()))) break;
        if (t.tipo == TipoToken::Palabra && r.isEmpty() && EsReservada(t)) break;
        r += t.texto;
    }
    return r;
}

QString Unir(const QVector<Token>& tokens) {
    QString r;
    for (const Token& t : tokens) {
        if (t.prefijoN) r += QLatin1Char('N');
        r += t.texto;
    }
    return r;
}

namespace {

// true at every offset where a match may begin or end: token boundaries and
// any offset inside a run of blanks.
QVector<bool> Fronteras(const QString& texto) {
    // Text "a  b" has tokens at 0, 1 (two blanks) and 3. That marks 0, 1, 2 (inside the blank), 3
    // and the end 4, so a match "a " ending at 2 is accepted.
    QVector<bool> f(texto.size() + 1, false);
    qsizetype p = 0;
    for (const Token& t : Tokenizar(texto)) {
        f[p] = true;
        const qsizetype largo = t.texto.size() + (t.prefijoN ? 1 : 0);
        if (t.tipo == TipoToken::Espacio)
            for (qsizetype k = 1; k < largo; ++k) f[p + k] = true;
        p += largo;
    }
    f[p] = true;
    return f;
}

qsizetype BuscarCon(const QString& texto, const QString& que, qsizetype desde, const QVector<bool>& f) {
    if (que.isEmpty()) return -1;
    for (qsizetype i = texto.indexOf(que, desde, Qt::CaseInsensitive); i >= 0;
         i = texto.indexOf(que, i + 1, Qt::CaseInsensitive)) {
        if (f[i] && f[i + que.size()]) return i;
    }
    return -1;
}

}  // namespace

qsizetype BuscarEnTokens(const QString& texto, const QString& que, qsizetype desde) {
    return BuscarCon(texto, que, desde, Fronteras(texto));
}

QString ReemplazarEnTokens(const QString& texto, const QString& que, const QString& por) {
    const QVector<bool> f = Fronteras(texto);
    QString r;
    qsizetype hecho = 0;
    // Each search resumes after the previous match, on boundaries computed once on the original
    // text. So matches never overlap and the inserted text is never searched: "and" → "OR" turns
    // "a AND band" into "a OR band".
    for (qsizetype i = BuscarCon(texto, que, 0, f); i >= 0; i = BuscarCon(texto, que, hecho, f)) {
        r += QStringView(texto).mid(hecho, i - hecho);
        r += por;
        hecho = i + que.size();
    }
    r += QStringView(texto).mid(hecho);
    return r;
}

}  // namespace ado::sql
