/*
 * Builds the SQL texts of the paged grid from a host statement. It parses the statement into a
 * Consulta, a token list with the positions of its clauses, and cuts or rewrites token ranges, so
 * keywords inside literals or comments never match. Conditions are joined through
 * ado::sql::UnirCondiciones or AgregarCondicion, and a refusal becomes CondicionRechazada carrying
 * the reason. The list helpers convert the select list between its working form with "|" and plain
 * commas. FilasSaltadas turns the page list's entry text into the skip count used by the NOT IN
 * subquery of ArmarFromPaginado.
 */
#include "grid/texto_paginado.h"

#include "grid/consulta_derivada.h"
#include "platform/ado/sql/compuesta.h"
#include "platform/ado/sql/condicion.h"
#include "platform/ado/sql/consulta.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace grid {

using ado::sql::Consulta;
using ado::sql::TipoToken;
using ado::sql::Token;

int Buscar(const QString& texto, const QString& que, int desde) {
    return int(ado::sql::BuscarEnTokens(texto, que, desde));
}

bool Contiene(const QString& texto, const QString& que) { return Buscar(texto, que) >= 0; }

QString ReemplazarTodo(QString texto, const QString& que, const QString& por) {
    return ado::sql::ReemplazarEnTokens(texto, que, por);
}

namespace {

// A statement that cuts its rows: its order decides which rows it keeps.
bool Cortada(const Consulta& c) {
    // A LIMIT or OFFSET cuts rows directly. Otherwise only a single-branch main expression with a
    // TOP counts as cut.
    if (c.limit >= 0 || c.offset >= 0) return true;
    if (c.principal < 0) return false;
    const ado::sql::Expresion& e = c.Lectura().Expresiones()[c.principal];
    return e.ramas.size() == 1 && e.ramas.first().top >= 0;
}

// A compound's conditions stay inside it: the grid reads it as one derived table.
QString Condicion(const Consulta& c) {
    // No WHERE, a WHERE at or after the condition's end, or a compound statement all give an empty
    // condition.
    if (c.where < 0 || c.where >= c.FinCondicion() || ado::sql::EsCompuesta(c)) return {};
    return c.Tramo(c.where, c.FinCondicion());
}

QString UnirCondiciones(const QStringList& condiciones) {
    ado::sql::Encierro motivo = ado::sql::Encierro::Posible;
    const std::optional<QString> unidas = ado::sql::UnirCondiciones(condiciones, &motivo);
    // The reason UnirCondiciones reports through motivo travels in the exception.
    if (!unidas) throw CondicionRechazada(motivo);
    return *unidas;
}

}  // namespace

QString CondicionPropia(const QString& sql) { return Condicion(Consulta(sql)); }

CondicionRechazada::CondicionRechazada(ado::sql::Encierro motivo, const QString& que)
    : std::runtime_error("CondicionRechazada"),
      descripcion_(ado::sql::CondicionNoAplicable(que.isEmpty() ? QStringLiteral("La condición de la consulta") : que,
                                                  motivo)) {}

QString ArmarWhere(const QString& sql, const QString& filtro) {
    const QString unidas = UnirCondiciones({Condicion(Consulta(sql)), filtro});
    return unidas.isEmpty() ? QString() : QStringLiteral(" where ") + unidas;
}

namespace {

// The leading whole number of a text, as the page list's entry is read.
qint64 NumeroInicial(const QString& texto) {
    qint64 n = 0;
    int i = 0;
    while (i < texto.size() && texto.at(i) == QLatin1Char(' ')) ++i;
    // Digit reading stops once n reaches 2^40, so a long digit run cannot overflow qint64. No
    // leading digits give 0, and "  12 de 40" gives 12.
    for (; i < texto.size() && texto.at(i).isDigit() && n < (qint64(1) << 40); ++i)
        n = n * 10 + texto.at(i).digitValue();
    return n;
}

}  // namespace

qint32 FilasSaltadas(qint32 pageSize, const QString& pagina) {
    // The product is computed in double so it cannot overflow before the range check. With
    // pageSize 4000, page "3" gives 4000*3-4000 = 8000 rows skipped, and page "1" gives 0.
    const double salto = double(pageSize) * double(NumeroInicial(pagina)) - double(pageSize);
    if (salto > std::numeric_limits<qint32>::max() || salto < std::numeric_limits<qint32>::min())
        throw Desbordamiento();
    return qint32(std::lround(salto));
}

QString ArmarFromPaginado(EntradaPaginado& e) {
    const Consulta c(e.sql);
    // Any reading other than ComoEscrita gives an empty text.
    if (ComoLeerHost(c) != LecturaHost::ComoEscrita) return {};
    const QString tabla = c.Tabla();

    if (e.primaryKey.isEmpty()) e.primaryKey = QStringLiteral("ID");
    const QString& k = e.primaryKey;

    const QString s = QString::number(FilasSaltadas(e.pageSize, e.pagina));
    const QString n = QString::number(e.pageSize);
    const QString blanco = QStringLiteral(" ");

    QString r;
    // The page is the first n rows whose key is not among the first s keys under the same where
    // and order. With s = 0 the subquery is SELECT TOP 0, so no key is excluded.
    if (!e.oracle) {
        r = QStringLiteral(" FROM (SELECT TOP ") + n + QStringLiteral(" *  FROM ") + tabla + QStringLiteral(" WHERE ") +
            k + QStringLiteral(" NOT IN (SELECT TOP ") + s + blanco + k + QStringLiteral(" FROM ") + tabla + blanco +
            e.where + blanco + e.orderBy + QStringLiteral(") ");
    } else {
        // ROWNUM is taken from an ordered inline view, so the page follows the sort.
        auto vista = [&](const QString& columnas) {
            return QStringLiteral("(SELECT ") + columnas + QStringLiteral(" FROM ") + tabla + blanco + e.where +
                   blanco + e.orderBy + QStringLiteral(")");
        };
        // ROWNUM<=n over an ordered view takes the first n rows, excluding the keys of the first s
        // rows of a second ordered view of the key alone.
        r = QStringLiteral(" FROM (SELECT *  FROM ") + vista(QStringLiteral("*")) + QStringLiteral(" WHERE ROWNUM<=") +
            n + QStringLiteral(" AND ") + k + QStringLiteral(" NOT IN (SELECT ") + k + QStringLiteral(" FROM ") +
            vista(k) + QStringLiteral(" WHERE ROWNUM<=") + s + QStringLiteral(") ");
    }

    // The search (over all pages) and the host's condition, each whole: an
    // OR in either never lets rows of the skipped pages through.
    const QString condiciones = UnirCondiciones({e.find != 1 ? e.filtro : QString(), Condicion(c)});
    // The joined text follows the inner WHERE with " and ". With find 1 the search filter is left
    // out, and only the host's condition is joined.
    if (!condiciones.isEmpty()) r += QStringLiteral(" and ") + condiciones;

    // The order is repeated outside, and the derived table is closed and named Paginacion, the
    // name SentenciaPagina looks for. Only the non-Oracle form writes AS.
    r += blanco + e.orderBy + (e.oracle ? QStringLiteral(")  Paginacion ") : QStringLiteral(") AS Paginacion "));
    return r;
}

QString TextoSonda(const QString& sql) {
    const Consulta c(sql);
    if (c.TieneSelectTop() || c.TieneExec()) return sql;
    // Without an ORDER BY the whole statement is cut to one row as well: the
    // probe is only read for its columns, so its own LIMIT goes too.
    const qsizetype corte = c.InicioCorte();
    // Tokens are kept up to the cut when it lies before the statement's end, otherwise all of
    // them. Every SELECT token, including those in subqueries, becomes SELECT TOP 1.
    QVector<Token> t = c.Tokens().mid(0, corte < c.finSentencia ? corte : c.Cantidad());
    for (Token& k : t)
        if (k.Es("SELECT")) k.texto = QStringLiteral("SELECT TOP 1");
    return ado::sql::Unir(t);
}

QString SentenciaConteo(const QString& sql, const QString& filtro, const QString& listaSelect) {
    if (filtro.isEmpty()) return sql;
    const Consulta c(sql);
    QString base;
    // With an ORDER BY, the text before it is used as written. Without one, the statement is
    // rebuilt from the working select list and the tail from FROM to the statement's end.
    if (c.orderBy >= 0) {
        base = c.Tramo(0, c.orderBy);
    } else {
        // Only the list is in the working form; literals of the host keep their "|".
        base = QStringLiteral("SELECT ") + BarrasEnComas(listaSelect) +
               (c.from >= 0 ? QStringLiteral(" ") + c.Tramo(c.from, c.finSentencia) : QString());
    }
    ado::sql::Encierro motivo = ado::sql::Encierro::Posible;
    const std::optional<QString> conteo = ado::sql::AgregarCondicion(base, filtro, &motivo);
    if (!conteo) throw CondicionRechazada(motivo);
    return *conteo;
}

namespace {

// Where the statement ends without its outer order: an order followed by a
// TOP, LIMIT or OFFSET decides which rows are kept.
qsizetype FinSinOrden(const Consulta& c) { return c.orderBy >= 0 && !Cortada(c) ? c.orderBy : c.finSentencia; }

}  // namespace

QString SinOrdenExterior(const QString& sentencia) {
    const Consulta c(sentencia);
    return c.Tramo(0, FinSinOrden(c));
}

QString ConsultaCuenta(const QString& sentencia) {
    const Consulta c(sentencia);
    if (c.TieneExec()) return {};
    const qsizetype corte = FinSinOrden(c);
    // A WITH clause goes before the count: SQL Server takes none inside a derived table.
    const qsizetype primero = c.Siguiente(0);
    // When tokens precede the body, such as a WITH clause, that prefix is moved in front of the
    // count, giving "WITH ... SELECT COUNT(*) AS Total FROM (SELECT ...) Conteo".
    if (c.principal >= 0 && c.cuerpo > primero)
        return c.Tramo(primero, c.cuerpo).trimmed() + QStringLiteral(" SELECT COUNT(*) AS Total FROM (") +
               c.Tramo(c.cuerpo, corte) + QStringLiteral(") Conteo");
    // The outer ORDER BY is dropped unless it decides which rows a TOP, LIMIT or OFFSET keeps.
    return QStringLiteral("SELECT COUNT(*) AS Total FROM (") + c.Tramo(0, corte) + QStringLiteral(") Conteo");
}

QString ComasEnBarras(const QString& lista) {
    QVector<Token> t = ado::sql::Tokenizar(lista);
    // Commas inside literals, quoted names or comments are not comma tokens, so they stay.
    for (Token& k : t)
        if (k.tipo == TipoToken::Coma) k.texto = QStringLiteral("|");
    return ado::sql::Unir(t);
}

QString BarrasEnComas(const QString& lista) {
    QVector<Token> t = ado::sql::Tokenizar(lista);
    for (Token& k : t)
        if (k.tipo == TipoToken::Simbolo && k.texto.count(QLatin1Char('|')) == k.texto.size())
            k.texto.fill(QLatin1Char(','));
    return ado::sql::Unir(t);
}

QString FormaTrabajoCampos(QString campos) {
    const QVector<Token> t = ado::sql::Tokenizar(campos);
    QVector<Token> r;
    static const char* const kDecimal[] = {"DECIMAL", "(", "10", ",", "2", ")"};
    for (qsizetype i = 0; i < t.size(); ++i) {
        // Six tokens reading DECIMAL ( 10 , 2 ) in any case, none a literal or identifier, are
        // replaced by one word token, and the five tokens after the first are skipped.
        bool decimal = i + 6 <= t.size();
        for (int k = 0; decimal && k < 6; ++k)
            decimal = t[i + k].texto.compare(QLatin1String(kDecimal[k]), Qt::CaseInsensitive) == 0 &&
                      t[i + k].tipo != TipoToken::Texto && t[i + k].tipo != TipoToken::Identificador;
        if (decimal) {
            r.append(Token{TipoToken::Palabra, QStringLiteral("Decimal(14,2)"), false});
            i += 5;
            continue;
        }
        Token k = t[i];
        if (k.tipo == TipoToken::Coma)
            k.texto = QStringLiteral("|");
        else if (k.tipo == TipoToken::Palabra || k.tipo == TipoToken::Numero)
            // "14â2" reads as one (ill-formed) number: its "â" is the comma too.
            k.texto.replace(QChar(0x00e2), QLatin1Char(','));
        r.append(k);
    }
    return ado::sql::Unir(r);
}

QString OrdenPaginacion(const QString& orderBy) {
    static const QRegularExpression cabeza(QStringLiteral("^(\\s*order\\s+by\\s+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression item(
        QStringLiteral("^(\\s*)(\\[[^\\]]+\\]|[A-Za-z_][A-Za-z0-9_]*)(\\s+(?:asc|desc))?(\\s*)$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = cabeza.match(orderBy);
    if (!m.hasMatch()) return orderBy;
    QStringList partes = PartesDeLista(orderBy.mid(m.capturedLength()));
    for (QString& parte : partes) {
        const QRegularExpressionMatch i = item.match(parte);
        // Only a bare or bracketed name with an optional ASC or DESC is qualified, so " x desc"
        // becomes " Paginacion.x desc". Expressions and dotted names stay as they are.
        if (i.hasMatch())
            parte = i.captured(1) + QStringLiteral("Paginacion.") + i.captured(2) + i.captured(3) + i.captured(4);
    }
    return m.captured(1) + partes.join(QLatin1Char(','));
}

QString SentenciaPagina(const QString& lista, const QString& from, const QString& where,
                        const QString& orderBy) {
    const QString l = BarrasEnComas(lista);
    // The test is case-sensitive. A FROM that contains "Paginacion" is taken to be
    // ArmarFromPaginado's output.
    const bool paginado = from.contains(QStringLiteral("Paginacion"));
    return QStringLiteral("SELECT  ") + l + QStringLiteral(" ") + from + QStringLiteral(" ") + where +
           QStringLiteral(" ") + (paginado ? OrdenPaginacion(orderBy) : orderBy);
}

bool ConJoinOAgrupada(const QString& sql) { return ConJoinOAgrupada(Consulta(sql)); }

bool ConJoinOAgrupada(const Consulta& c) {
    return c.TieneJoin() || c.TieneGroupBy() || c.having >= 0 || c.window >= 0;
}

QString OrdenNatural(const QString& sql, const QString& anterior) {
    const Consulta c(sql);
    if (c.orderBy < 0) return {};
    const qsizetype p = c.Posicion(c.orderBy);
    // Position 0, or no blank before ORDER BY, keeps the previous order.
    if (p == 0 || sql.at(p - 1) != QLatin1Char(' ')) return anterior;
    return QStringLiteral(" ") + c.Tramo(c.orderBy, c.finSentencia);
}

QStringList PartesDeLista(const QString& lista) {
    // The list starts with one empty part, so an empty list gives one empty item and k commas at
    // depth zero give k+1 items. Depth never drops below zero, and tokens marked prefijoN get
    // their N put back.
    QStringList partes(QString{});
    int nivel = 0;
    for (const Token& t : ado::sql::Tokenizar(lista)) {
        if (t.tipo == TipoToken::Abre) ++nivel;
        if (t.tipo == TipoToken::Cierra && nivel > 0) --nivel;
        if (t.tipo == TipoToken::Coma && nivel == 0) {
            partes.append(QString());
            continue;
        }
        if (t.prefijoN) partes.last() += QLatin1Char('N');
        partes.last() += t.texto;
    }
    return partes;
}

QString TextoPagina(qint32 actual, qint32 ultima) {
    return QStringLiteral("        Página        ") + QString::number(actual) + QStringLiteral(" de ") +
           QString::number(ultima);
}

qint32 NumeroPaginas(qint64 filas, qint32 pageSize) {
    // No rows give 0 pages, and a page size of 0 or less gives 1 page. Otherwise the count rounds
    // up: 4001 rows at 4000 per page give 2, capped at the qint32 maximum.
    if (filas <= 0) return 0;
    if (pageSize <= 0) return 1;
    const qint64 n = (filas + pageSize - 1) / pageSize;
    return n > std::numeric_limits<qint32>::max() ? std::numeric_limits<qint32>::max() : qint32(n);
}

QString TablaOrigen(const QString& sql) { return Consulta(sql).Tabla(); }

}  // namespace grid
