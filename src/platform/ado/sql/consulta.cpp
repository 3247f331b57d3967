#include "platform/ado/sql/consulta.h"

#include "platform/ado/sql/division.h"

#include <QSet>

namespace ado::sql {

namespace {

// Words that end an expression and are never an alias written without AS.
bool EsPalabraReservada(const Token& t) {
    static const QSet<QString> kReservadas = {
        QStringLiteral("END"),  QStringLiteral("NULL"), QStringLiteral("AND"),  QStringLiteral("OR"),
        QStringLiteral("NOT"),  QStringLiteral("IS"),   QStringLiteral("LIKE"), QStringLiteral("IN"),
        QStringLiteral("THEN"), QStringLiteral("ELSE"), QStringLiteral("WHEN"), QStringLiteral("CASE"),
        QStringLiteral("AS"),   QStringLiteral("FROM"), QStringLiteral("DISTINCT"), QStringLiteral("ALL"),
        QStringLiteral("BETWEEN"), QStringLiteral("ESCAPE"), QStringLiteral("COLLATE")};
    return t.tipo == TipoToken::Palabra && kReservadas.contains(t.Clave());
}

// A token that ends an operand: a value, a quoted name or a closing
// parenthesis (a word depends on which it is).
bool CierraOperando(const Token& t) {
    switch (t.tipo) {
    case TipoToken::Cierra:
    case TipoToken::Numero:
    case TipoToken::Texto:
    case TipoToken::Identificador:
    case TipoToken::Parametro:
        return true;
    default:
        return false;
    }
}

}  // namespace

Consulta::Consulta(const QString& sql) : texto_(sql), tokens_(Tokenizar(sql)) {
    CalcularPosiciones();
    const QVector<int> nivel = UbicarClausulas();
    varias_ = DividirSentencias(tokens_).size() > 1;
    if (select < 0) return;
    LeerItems(InicioLista(nivel), FinLista(), nivel);
}

void Consulta::CalcularPosiciones() {
    posiciones_.reserve(tokens_.size() + 1);
    qsizetype p = 0;
    for (const Token& t : tokens_) {
        posiciones_.append(p);
        p += t.texto.size() + (t.prefijoN ? 1 : 0);
    }
    posiciones_.append(p);
}

QVector<int> Consulta::UbicarClausulas() {
    const qsizetype n = tokens_.size();
    finSentencia = n;
    QVector<int> nivel(n, 0);
    int profundidad = 0;
    bool primeraSentencia = true;
    for (qsizetype i = 0; i < n; ++i) {
        const Token& t = tokens_[i];
        if (t.tipo == TipoToken::Cierra && profundidad > 0) --profundidad;
        nivel[i] = profundidad;
        if (t.tipo == TipoToken::Abre) ++profundidad;
        if (t.tipo == TipoToken::PuntoYComa && profundidad == 0 && primeraSentencia) {
            primeraSentencia = false;
            finSentencia = i;
        }
        if (t.tipo != TipoToken::Palabra) continue;
        const qsizetype sig = Siguiente(i + 1);
        NotarPalabra(t, sig);
        if (profundidad != 0 || !primeraSentencia) continue;
        NotarClausula(i, sig);
    }
    cuerpo = InicioCuerpo(nivel);
    return nivel;
}

bool Consulta::EsBy(qsizetype i) const { return i < tokens_.size() && tokens_[i].Es("BY"); }

void Consulta::NotarPalabra(const Token& t, qsizetype sig) {
    if (t.Es("EXEC") || t.Es("EXECUTE")) exec_ = true;
    if (t.Es("JOIN")) join_ = true;
    if (t.Es("GROUP") && EsBy(sig)) groupByEnAlguno_ = true;
    if (t.Es("SELECT") && sig < tokens_.size() && tokens_[sig].Es("TOP")) selectTop_ = true;
}

void Consulta::NotarClausula(qsizetype i, qsizetype sig) {
    const qsizetype n = tokens_.size();
    const Token& t = tokens_[i];
    if (t.Es("SELECT") && select < 0) {
        select = i;
        qsizetype k = sig;
        if (k < n && (tokens_[k].Es("DISTINCT") || tokens_[k].Es("ALL"))) k = Siguiente(k + 1);
        if (k < n && tokens_[k].Es("TOP")) top = k;
    } else if (t.Es("FROM") && from < 0 && select >= 0 && !EsDistintoDe(i)) {
        from = i;
    } else if (t.Es("WHERE") && where < 0) {
        where = i;
    } else if (t.Es("GROUP") && EsBy(sig) && groupBy < 0) {
        groupBy = i;
    } else if (t.Es("HAVING") && having < 0) {
        having = i;
    } else if (t.Es("WINDOW") && window < 0 && EsVentana(i)) {
        window = i;
    } else if (operador < 0 && EsOperador(i)) {
        operador = i;
    } else if (t.Es("ORDER") && EsBy(sig) && orderBy < 0) {
        orderBy = i;
    } else if (t.Es("LIMIT") && limit < 0) {
        limit = i;
    } else if (t.Es("OFFSET") && offset < 0 && (orderBy >= 0 || limit >= 0) && TerminaExpresion(i)) {
        offset = i;
    }
}

bool Consulta::EsOperador(qsizetype i) const {
    if (i < 0 || i >= tokens_.size()) return false;
    const Token& t = tokens_[i];
    return t.Es("UNION") || t.Es("EXCEPT") || t.Es("INTERSECT") || (t.Es("MINUS") && EsOperadorDeConjunto(i, Siguiente(i + 1)));
}

qsizetype Consulta::Anterior(qsizetype i) const {
    while (--i >= 0 && !tokens_[i].Significativo()) {
    }
    return i;
}

// "a IS [NOT] DISTINCT FROM b": a comparison, no FROM clause.
bool Consulta::EsDistintoDe(qsizetype from) const {
    const qsizetype distinct = Anterior(from);
    if (distinct < 0 || !tokens_[distinct].Es("DISTINCT")) return false;
    qsizetype is = Anterior(distinct);
    if (is >= 0 && tokens_[is].Es("NOT")) is = Anterior(is);
    return is >= 0 && tokens_[is].Es("IS");
}

// "WINDOW name AS (": the clause; anywhere else the word is a name.
bool Consulta::EsVentana(qsizetype i) const {
    const qsizetype nombre = Siguiente(i + 1);
    if (nombre >= tokens_.size() || !tokens_[nombre].EsNombre()) return false;
    const qsizetype as = Siguiente(nombre + 1);
    if (as >= tokens_.size() || !tokens_[as].Es("AS")) return false;
    const qsizetype abre = Siguiente(as + 1);
    return abre < tokens_.size() && tokens_[abre].tipo == TipoToken::Abre;
}

// MINUS joins two queries only between the end of one and the start of the
// next; after FROM, JOIN, AS, a "," or a "." it names a table or an alias,
// and before anything but a query it is a name too.
bool Consulta::EsOperadorDeConjunto(qsizetype i, qsizetype sig) const {
    if (sig >= tokens_.size()) return false;
    const Token& despues = tokens_[sig];
    if (!despues.Es("SELECT") && !despues.Es("VALUES") && despues.tipo != TipoToken::Abre) return false;
    const qsizetype antes = Anterior(i);
    if (antes < 0) return false;
    const Token& a = tokens_[antes];
    static const QSet<QString> kEsperanAlgo = {
        QStringLiteral("FROM"),   QStringLiteral("JOIN"),    QStringLiteral("AS"),     QStringLiteral("ON"),
        QStringLiteral("SELECT"), QStringLiteral("DISTINCT"), QStringLiteral("ALL"),   QStringLiteral("WHERE"),
        QStringLiteral("AND"),    QStringLiteral("OR"),      QStringLiteral("NOT"),    QStringLiteral("BY"),
        QStringLiteral("HAVING"), QStringLiteral("IN"),      QStringLiteral("IS"),     QStringLiteral("LIKE"),
        QStringLiteral("WHEN"),   QStringLiteral("THEN"),    QStringLiteral("ELSE"),   QStringLiteral("CASE"),
        QStringLiteral("USING"),  QStringLiteral("UNION"),   QStringLiteral("EXCEPT"), QStringLiteral("INTERSECT"),
        QStringLiteral("MINUS"),  QStringLiteral("INTO"),    QStringLiteral("SET"),    QStringLiteral("VALUES"),
        QStringLiteral("WITH"),   QStringLiteral("TOP"),     QStringLiteral("LIMIT"),  QStringLiteral("OFFSET")};
    if (a.tipo == TipoToken::Palabra) return !kEsperanAlgo.contains(a.Clave());
    return CierraOperando(a);
}

// After WITH [RECURSIVE] name [(columns)] AS [[NOT] MATERIALIZED] (...) [, ...].
qsizetype Consulta::InicioCuerpo(const QVector<int>& nivel) const {
    const qsizetype fin = finSentencia;
    auto pareja = [&](qsizetype abre) {
        for (qsizetype j = abre + 1; j < fin; ++j)
            if (tokens_[j].tipo == TipoToken::Cierra && nivel[j] == nivel[abre]) return j;
        return fin;
    };
    // A "(" counts when a query stands inside it, closed in the statement,
    // and the statement ends after it or goes on as a compound or a cut.
    auto esCuerpo = [&](qsizetype k) {
        qsizetype j = k;
        if (k < fin && tokens_[k].tipo == TipoToken::Abre) {
            const qsizetype cierra = pareja(k);
            if (cierra >= fin) return false;
            const qsizetype tras = Siguiente(cierra + 1);
            if (tras < fin && !EsOperador(tras) && !tokens_[tras].Es("ORDER") && !tokens_[tras].Es("LIMIT") &&
                !tokens_[tras].Es("OFFSET"))
                return false;
        }
        while (j < fin && tokens_[j].tipo == TipoToken::Abre) j = Siguiente(j + 1);
        return j < fin && (tokens_[j].Es("SELECT") || tokens_[j].Es("VALUES") || (j > k && tokens_[j].Es("WITH")));
    };
    qsizetype k = Siguiente(0);
    if (k >= fin || !tokens_[k].Es("WITH")) return esCuerpo(k) ? k : -1;
    k = Siguiente(k + 1);
    if (k < fin && tokens_[k].Es("RECURSIVE")) k = Siguiente(k + 1);
    for (;;) {
        if (k >= fin || !tokens_[k].EsNombre()) return -1;
        k = Siguiente(k + 1);
        if (k < fin && tokens_[k].tipo == TipoToken::Abre) k = Siguiente(pareja(k) + 1);
        if (k >= fin || !tokens_[k].Es("AS")) return -1;
        k = Siguiente(k + 1);
        if (k < fin && tokens_[k].Es("NOT")) k = Siguiente(k + 1);
        if (k < fin && tokens_[k].Es("MATERIALIZED")) k = Siguiente(k + 1);
        if (k >= fin || tokens_[k].tipo != TipoToken::Abre) return -1;
        k = Siguiente(pareja(k) + 1);
        if (k >= fin || tokens_[k].tipo != TipoToken::Coma) return esCuerpo(k) ? k : -1;
        k = Siguiente(k + 1);
    }
}

// The significant token before `i` closes an expression: what follows it is
// a new clause, not an operand ("ORDER BY offset", "ORDER BY a, offset").
bool Consulta::TerminaExpresion(qsizetype i) const {
    while (--i >= 0 && !tokens_[i].Significativo()) {
    }
    if (i < 0) return false;
    const Token& t = tokens_[i];
    if (t.tipo == TipoToken::Palabra)
        return !t.Es("BY") && !t.Es("LIMIT") && !t.Es("AND") && !t.Es("OR") && !t.Es("NOT") && !t.Es("COLLATE");
    return CierraOperando(t);
}

qsizetype Consulta::InicioCorte() const {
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

// The list starts after SELECT [DISTINCT | ALL] [TOP n | TOP (n) [PERCENT] [WITH TIES]].
qsizetype Consulta::InicioLista(const QVector<int>& nivel) const {
    const qsizetype n = tokens_.size();
    qsizetype inicio = select + 1;
    if (top >= 0) {
        inicio = Siguiente(top + 1);
        if (inicio < n && tokens_[inicio].tipo == TipoToken::Abre) {
            while (inicio < n && !(tokens_[inicio].tipo == TipoToken::Cierra && nivel[inicio] == 0)) ++inicio;
        }
        ++inicio;
        qsizetype k = Siguiente(inicio);
        if (k < n && tokens_[k].Es("PERCENT")) {
            inicio = k + 1;
            k = Siguiente(inicio);
        }
        if (k < n && tokens_[k].Es("WITH")) {
            const qsizetype k2 = Siguiente(k + 1);
            if (k2 < n && tokens_[k2].Es("TIES")) inicio = k2 + 1;
        }
    } else {
        const qsizetype k = Siguiente(select + 1);
        if (k < n && (tokens_[k].Es("DISTINCT") || tokens_[k].Es("ALL"))) inicio = k + 1;
    }
    return inicio;
}

qsizetype Consulta::FinLista() const {
    qsizetype fin = finSentencia;
    for (const qsizetype c : {from, where, groupBy, having, window, operador, orderBy, limit, offset})
        if (c > select && c < fin) fin = c;
    return fin;
}

void Consulta::LeerItems(qsizetype inicio, qsizetype fin, const QVector<int>& nivel) {
    qsizetype desde = inicio;
    for (qsizetype i = inicio; i < fin; ++i) {
        if (tokens_[i].tipo == TipoToken::Coma && nivel[i] == 0) {
            LeerItem(desde, i, nivel);
            desde = i + 1;
        }
    }
    LeerItem(desde, fin, nivel);
}

// An item without a significant token is no item.
void Consulta::LeerItem(qsizetype a, qsizetype b, const QVector<int>& nivel) {
    ItemSelect item{a, b, b, -1, false};
    QVector<qsizetype> sig;
    for (qsizetype i = a; i < b; ++i)
        if (tokens_[i].Significativo()) sig.append(i);
    if (sig.isEmpty()) return;
    LeerAlias(item, sig, nivel);
    items.append(item);
}

void Consulta::LeerAlias(ItemSelect& item, const QVector<qsizetype>& sig, const QVector<int>& nivel) const {
    const qsizetype ultimo = sig.last();
    const Token& u = tokens_[ultimo];
    const bool nombre = u.EsNombre() || u.tipo == TipoToken::Texto;
    if (sig.size() >= 3 && nombre && nivel[ultimo] == 0 && !EsPalabraReservada(u)) {
        const Token& previo = tokens_[sig[sig.size() - 2]];
        if (previo.Es("AS")) {
            item.alias = ultimo;
            item.conAs = true;
            item.finExpresion = sig[sig.size() - 2];
        } else if ((previo.EsNombre() || previo.tipo == TipoToken::Cierra || previo.tipo == TipoToken::Texto ||
                    previo.tipo == TipoToken::Numero) && u.tipo != TipoToken::Texto && !EsPalabraReservada(previo)) {
            item.alias = ultimo;
            item.finExpresion = ultimo;
        }
    } else if (sig.size() == 2 && nombre && !EsPalabraReservada(u)) {
        const Token& previo = tokens_[sig[0]];
        if (previo.Es("AS")) {
            // "AS x" with nothing before: no expression to stand for.
        } else if (previo.EsNombre() && !EsPalabraReservada(previo) && u.tipo != TipoToken::Texto) {
            item.alias = ultimo;
            item.finExpresion = ultimo;
        }
    }
}

qsizetype Consulta::Siguiente(qsizetype i) const {
    while (i < tokens_.size() && !tokens_[i].Significativo()) ++i;
    return i;
}

qsizetype Consulta::Cierre(qsizetype abre) const {
    int nivel = 0;
    for (qsizetype i = abre; i >= 0 && i < tokens_.size(); ++i) {
        if (tokens_[i].tipo == TipoToken::Abre) ++nivel;
        else if (tokens_[i].tipo == TipoToken::Cierra && --nivel == 0) return i;
    }
    return tokens_.size();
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
        if (!(t.EsNombre() || (t.tipo == TipoToken::Punto && !r.isEmpty()))) break;
        if (t.tipo == TipoToken::Palabra && r.isEmpty() && EsPalabraReservada(t)) break;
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
    for (qsizetype i = BuscarCon(texto, que, 0, f); i >= 0; i = BuscarCon(texto, que, hecho, f)) {
        r += QStringView(texto).mid(hecho, i - hecho);
        r += por;
        hecho = i + que.size();
    }
    r += QStringView(texto).mid(hecho);
    return r;
}

}  // namespace ado::sql
