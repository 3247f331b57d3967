#include "platform/ado/sql/compuesta.h"

namespace ado::sql {

bool EsCompuesta(const Consulta& c) {
    int nivel = 0;
    for (qsizetype i = 0; i < c.finSentencia; ++i) {
        const Token& k = c.Tokens().at(i);
        if (k.tipo == TipoToken::Abre) ++nivel;
        else if (k.tipo == TipoToken::Cierra && nivel > 0) --nivel;
        else if (nivel == 0 && (k.Es("UNION") || k.Es("EXCEPT") || k.Es("INTERSECT") || k.Es("MINUS"))) return true;
    }
    return false;
}

QString TablaDerivada(const QString& cuerpo, const QString& alias) {
    return QLatin1Char('(') + cuerpo + QStringLiteral(") ") + Corchetes(alias);
}

namespace {

// The last part of the dotted name after the first FROM ([dbo].[t] -> t), so
// that a condition written as t.columna still reads; a fixed name otherwise.
QString NombreDerivada(const Consulta& c) {
    QString nombre;
    if (c.from >= 0) {
        for (qsizetype i = c.Siguiente(c.from + 1); i < c.Cantidad(); i = c.Siguiente(i + 1)) {
            const Token& t = c.Tokens()[i];
            if (!t.EsNombre() || !t.Cerrado()) break;
            nombre = t.Nombre();
            i = c.Siguiente(i + 1);
            if (i >= c.Cantidad() || c.Tokens()[i].tipo != TipoToken::Punto) break;
        }
    }
    return nombre.trimmed().isEmpty() ? QStringLiteral("Compuesta") : nombre;
}

bool EsNumeroEntero(const Token& t) {
    if (t.tipo != TipoToken::Numero) return false;
    bool ok = false;
    t.texto.toLongLong(&ok);
    return ok;
}

// One ORDER BY term that names a result column: a name or a position, then
// COLLATE x, ASC or DESC, NULLS FIRST or LAST.
bool NombraColumnaDelResultado(const QVector<Token>& t) {
    if (t.isEmpty()) return false;
    static const QStringList kNoNombres = {QStringLiteral("SELECT"), QStringLiteral("CASE"), QStringLiteral("NULL"),
                                           QStringLiteral("NOT"), QStringLiteral("ASC"), QStringLiteral("DESC")};
    const bool nombre = t[0].tipo == TipoToken::Identificador ||
                        (t[0].tipo == TipoToken::Palabra && !kNoNombres.contains(t[0].Clave()));
    if (!(nombre && t[0].Cerrado()) && !EsNumeroEntero(t[0])) return false;
    qsizetype i = 1;
    if (i + 1 < t.size() && t[i].Es("COLLATE") && t[i + 1].EsNombre()) i += 2;
    if (i < t.size() && (t[i].Es("ASC") || t[i].Es("DESC"))) ++i;
    if (i + 1 < t.size() && t[i].Es("NULLS") && (t[i + 1].Es("FIRST") || t[i + 1].Es("LAST"))) i += 2;
    return i == t.size();
}

// Every ORDER BY term from the token `desde` up to `hasta` names a result column.
bool TerminosDeResultado(const Consulta& c, qsizetype desde, qsizetype hasta) {
    QVector<Token> termino;
    int nivel = 0;
    for (qsizetype i = desde; i < hasta; ++i) {
        const Token& k = c.Tokens()[i];
        if (!k.Significativo()) continue;
        if (k.tipo == TipoToken::Abre) ++nivel;
        if (k.tipo == TipoToken::Cierra) --nivel;
        if (k.tipo == TipoToken::Coma && nivel == 0) {
            if (!NombraColumnaDelResultado(termino)) return false;
            termino.clear();
        } else {
            termino.append(k);
        }
    }
    return NombraColumnaDelResultado(termino);
}

// Whether the ORDER BY can stay outside the derived table: every term names
// a result column. A LIMIT or OFFSET after it stays outside with it.
bool OrdenFueraDeLaDerivada(const Consulta& c) {
    if (c.orderBy < 0) return true;
    qsizetype hasta = c.finSentencia;
    for (const qsizetype k : {c.limit, c.offset})
        if (k > c.orderBy && k < hasta) hasta = k;
    return TerminosDeResultado(c, c.Siguiente(c.orderBy + 1) + 1, hasta);
}

}  // namespace

std::optional<CompuestaDerivada> ComoTablaDerivada(const Consulta& c, Encierro* motivo) {
    if (!OrdenFueraDeLaDerivada(c)) {
        if (motivo) *motivo = Encierro::OrdenCompuesta;
        return std::nullopt;
    }
    if (motivo) *motivo = Encierro::Posible;
    const qsizetype primero = c.Siguiente(0);
    const bool conWith = primero < c.Cantidad() && c.Tokens()[primero].Es("WITH") && c.select > primero;
    const qsizetype inicio = conWith ? c.select : primero;
    // What orders or cuts the compound's rows stays outside: a condition on
    // the derived table chooses among all of them first.
    const qsizetype fin = c.InicioCorte();
    CompuestaDerivada d;
    if (conWith) d.prefijo = c.Tramo(primero, inicio).trimmed() + QLatin1Char(' ');
    d.from = TablaDerivada(c.Tramo(inicio, fin).trimmed(), NombreDerivada(c));
    d.cola = c.Tramo(fin, c.Cantidad());
    return d;
}

}  // namespace ado::sql
