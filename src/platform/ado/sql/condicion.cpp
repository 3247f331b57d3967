/*
 * Checks that a condition can be closed off in parentheses and builds statements with conditions
 * added. RevisarEncierro finds what would leak past a parenthesis: a NUL end, an unclosed text or
 * name, a named parameter, unbalanced parentheses. Encerrar wraps a token range after a leading
 * WHERE; AgregarCondicion either wraps a compound statement as a derived table or joins the new
 * condition with the statement's own WHERE, before its grouping, ordering and cutting. Each step
 * records its verdict in the optional motivo, and a refusal yields nullopt.
 */
#include "platform/ado/sql/condicion.h"

#include "platform/ado/sql/compuesta.h"
#include "platform/ado/sql/consulta.h"

namespace ado::sql {

Encierro RevisarEncierro(const QVector<Token>& tokens) {
    // Whatever follows a NUL would be dropped, this condition's parenthesis
    // or another condition among it.
    if (!tokens.isEmpty() && tokens.last().EsFinDelTexto()) return Encierro::CaracterNulo;
    // Depth counting catches both a stray closing parenthesis and one left open.
    int profundidad = 0;
    for (const Token& t : tokens) {
        if (!t.Cerrado()) return Encierro::SinCerrar;
        // Only the positional ? passes; a named parameter is refused as having no value.
        if (t.tipo == TipoToken::Parametro && t.texto != QLatin1String("?"))
            return Encierro(Encierro::ParametroSinEnlazar, t.texto);
        if (t.tipo == TipoToken::Abre) ++profundidad;
        if (t.tipo == TipoToken::Cierra && --profundidad < 0) return Encierro::ParentesisDesparejos;
    }
    return profundidad == 0 ? Encierro::Posible : Encierro::ParentesisDesparejos;
}

// One message per refusal; Posible has none and gives an empty text.
QString MotivoEncierro(Encierro e) {
    switch (e.clase) {
    case Encierro::OrdenCompuesta:
        return QString::fromUtf8("el ORDER BY de una consulta con UNION, EXCEPT o INTERSECT solo puede nombrar "
                                 "columnas del resultado, por su nombre o su posición");
    case Encierro::OrdenDistinta:
        return QString::fromUtf8("el ORDER BY de una consulta con DISTINCT solo puede nombrar columnas del "
                                 "resultado");
    case Encierro::ParentesisDesparejos:
        return QString::fromUtf8("los paréntesis no están equilibrados");
    case Encierro::SinCerrar:
        return QStringLiteral("un texto, un nombre o un comentario queda sin cerrar");
    case Encierro::ParametroSinEnlazar:
        return QString::fromUtf8("el parámetro \"%1\" no tiene valor").arg(e.token);
    case Encierro::CaracterNulo:
        return QString::fromUtf8("el texto tiene un carácter nulo, donde el motor deja de leerlo");
    case Encierro::Posible:
        break;
    }
    return {};
}

QString CondicionNoAplicable(const QString& que, Encierro e) {
    return que + QStringLiteral(" no se puede aplicar: ") + MotivoEncierro(e) + QLatin1Char('.');
}

namespace {

// Records the verdict when the caller asked for it, and tells whether wrapping may go on.
bool Anotar(Encierro* motivo, Encierro e) {
    if (motivo) *motivo = e;
    return e == Encierro::Posible;
}

// The token that closes the parenthesis at `abre`; -1 when none.
qsizetype Pareja(const QVector<Token>& t, qsizetype abre) {
    int profundidad = 0;
    for (qsizetype i = abre; i < t.size(); ++i) {
        if (t[i].tipo == TipoToken::Abre) ++profundidad;
        if (t[i].tipo == TipoToken::Cierra && --profundidad == 0) return i;
    }
    return -1;
}

// The tokens [desde, hasta) of `c` as one condition in parentheses.
std::optional<QString> Encerrar(const Consulta& c, qsizetype desde, qsizetype hasta, Encierro* motivo) {
    if (!Anotar(motivo, RevisarEncierro(c.Tokens().mid(desde, hasta - desde)))) return std::nullopt;
    qsizetype primero = c.Siguiente(desde);
    // A leading WHERE is skipped, so "WHERE x=1" wraps as (x=1).
    if (primero < hasta && c.Tokens()[primero].Es("WHERE")) primero = c.Siguiente(primero + 1);
    // An empty or blank range gives an empty condition, which callers treat as none.
    if (primero >= hasta) return QString();
    qsizetype ultimo = hasta - 1;
    while (!c.Tokens()[ultimo].Significativo()) --ultimo;
    const QString texto = c.Tramo(primero, ultimo + 1);
    // Not wrapped twice when already wrapped whole: (a or b) is kept, while (a) or (b) is wrapped,
    // its first parenthesis closing before the end.
    if (c.Tokens()[primero].tipo == TipoToken::Abre && Pareja(c.Tokens(), primero) == ultimo) return texto;
    return QLatin1Char('(') + texto + QLatin1Char(')');
}

}  // namespace

std::optional<QString> EntreParentesis(const QString& condicion, Encierro* motivo) {
    const Consulta c(condicion);
    return Encerrar(c, 0, c.Cantidad(), motivo);
}

std::optional<QString> UnirCondiciones(const QStringList& condiciones, Encierro* motivo) {
    QStringList partes;
    for (const QString& condicion : condiciones) {
        const std::optional<QString> parte = EntreParentesis(condicion, motivo);
        if (!parte) return std::nullopt;
        if (!parte->isEmpty()) partes << *parte;
    }
    // Empty conditions are skipped, so an all-empty list gives an empty string.
    return partes.join(QStringLiteral(" and "));
}

std::optional<QString> AgregarCondicion(const QString& sentencia, const QString& condicion, Encierro* motivo) {
    const std::optional<QString> nueva = EntreParentesis(condicion, motivo);
    if (!nueva) return std::nullopt;
    // An empty condition leaves the statement unchanged.
    if (nueva->isEmpty()) return sentencia;
    const Consulta c(sentencia);
    // Whatever the statement leaves open would take the condition after it.
    if (!Anotar(motivo, RevisarEncierro(c.Tokens()))) return std::nullopt;
    if (EsCompuesta(c)) {
        const std::optional<CompuestaDerivada> d = ComoTablaDerivada(c, motivo);
        if (!d) return std::nullopt;
        // A UNION becomes SELECT * FROM (its body) name WHERE (condition), followed by its ORDER
        // BY, LIMIT or OFFSET.
        return d->prefijo + QStringLiteral("SELECT * FROM ") + d->from + QStringLiteral(" WHERE ") + *nueva +
               (d->cola.isEmpty() ? QString() : QLatin1Char(' ') + d->cola);
    }
    // Before the statement groups, orders or cuts its rows: the condition
    // chooses among all of them.
    const qsizetype punto = c.FinCondicion();
    const QString resto = c.Tramo(punto, c.Cantidad());
    const QString cola = resto.isEmpty() ? QString() : QLatin1Char(' ') + resto;
    const bool conWhere = c.where >= 0 && c.where < punto;
    // The statement's own condition is wrapped too, so "a or b" plus "c" becomes (a or b) and (c).
    const std::optional<QString> propia =
        conWhere ? Encerrar(c, c.where + 1, punto, motivo) : std::optional<QString>(QString());
    if (!propia) return std::nullopt;
    const std::optional<QString> unidas = UnirCondiciones({*propia, *nueva}, motivo);
    if (!unidas) return std::nullopt;
    // Without a WHERE, one is put at the cut point, ahead of the rest.
    const QString cabeza = conWhere ? c.Tramo(0, c.where + 1) : c.Tramo(0, punto) + QStringLiteral(" WHERE");
    return cabeza + QLatin1Char(' ') + *unidas + cola;
}

}  // namespace ado::sql
