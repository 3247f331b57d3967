#include "grid/texto_paginado.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace grid {

int Buscar(const QString& texto, const QString& que, int desde) {
    return texto.indexOf(que, desde, Qt::CaseInsensitive);
}

bool Contiene(const QString& texto, const QString& que) { return Buscar(texto, que) >= 0; }

QString ReemplazarTodo(QString texto, const QString& que, const QString& por) {
    return texto.replace(que, por, Qt::CaseInsensitive);
}

QString CondicionPropia(const QString& sql) {
    const int pw = Buscar(sql, QStringLiteral("WHERE"));
    if (pw < 0) return {};
    if (!Contiene(sql, QStringLiteral("ORDER BY"))) return sql.mid(pw);
    const int po = Buscar(sql, QStringLiteral("order by"));
    return po > pw ? sql.mid(pw, po - pw) : QString();
}

QString ArmarWhere(const QString& sql, const QString& filtro) {
    if (!Contiene(sql, QStringLiteral("WHERE")))
        return filtro.isEmpty() ? QString() : QStringLiteral(" where ") + filtro;
    QString w = CondicionPropia(sql);
    if (!filtro.isEmpty()) w += QStringLiteral(" AND ") + filtro;
    return w;
}

namespace {

// The leading whole number of a text, as the page list's entry is read.
qint64 NumeroInicial(const QString& texto) {
    qint64 n = 0;
    int i = 0;
    while (i < texto.size() && texto.at(i) == QLatin1Char(' ')) ++i;
    for (; i < texto.size() && texto.at(i).isDigit() && n < (qint64(1) << 40); ++i)
        n = n * 10 + texto.at(i).digitValue();
    return n;
}

// Only the leading WHERE keyword goes: the host's condition stays as written.
QString SinPalabraWhere(const QString& condicion) {
    if (!condicion.startsWith(QStringLiteral("where"), Qt::CaseInsensitive)) return condicion;
    int corte = 5;
    if (corte < condicion.size() && condicion.at(corte) == QLatin1Char(' ')) ++corte;
    return condicion.mid(corte);
}

}  // namespace

QString ArmarFromPaginado(EntradaPaginado& e) {
    const QString& sql = e.sql;
    if (Contiene(sql, QStringLiteral(" join ")) || Contiene(sql, QStringLiteral(" group by "))) return {};

    QString tabla;
    const int pf = Buscar(sql, QStringLiteral("FROM "));
    if (pf >= 0) {
        const QString resto = sql.mid(pf + 5);
        const int blanco = resto.indexOf(QLatin1Char(' '));
        tabla = (blanco >= 0 ? resto.left(blanco) : resto).trimmed();
    }

    if (e.primaryKey.isEmpty()) e.primaryKey = QStringLiteral("ID");
    const QString& k = e.primaryKey;

    const double salto = double(e.pageSize) * double(NumeroInicial(e.pagina)) - double(e.pageSize);
    if (salto > std::numeric_limits<qint32>::max() || salto < std::numeric_limits<qint32>::min())
        throw Desbordamiento();
    const QString s = QString::number(qint32(std::lround(salto)));
    const QString n = QString::number(e.pageSize);
    const QString blanco = QStringLiteral(" ");

    QString r;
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
        r = QStringLiteral(" FROM (SELECT *  FROM ") + vista(QStringLiteral("*")) + QStringLiteral(" WHERE ROWNUM<=") +
            n + QStringLiteral(" AND ") + k + QStringLiteral(" NOT IN (SELECT ") + k + QStringLiteral(" FROM ") +
            vista(k) + QStringLiteral(" WHERE ROWNUM<=") + s + QStringLiteral(") ");
    }

    if (e.find != 1 && !e.filtro.isEmpty()) r += QStringLiteral(" and ") + e.filtro;

    const QString propia = SinPalabraWhere(CondicionPropia(sql));
    if (!propia.trimmed().isEmpty()) r += QStringLiteral(" and ") + propia;

    r += blanco + e.orderBy + (e.oracle ? QStringLiteral(")  Paginacion ") : QStringLiteral(") AS Paginacion "));
    return r;
}

QString TextoSonda(const QString& sql) {
    if (Contiene(sql, QStringLiteral("SELECT TOP")) || Contiene(sql, QStringLiteral("exec "))) return sql;
    // Without an ORDER BY the whole statement is cut to one row as well: the
    // probe is only read for its columns.
    const int po = Buscar(sql, QStringLiteral("Order By"));
    const QString base = po >= 0 ? sql.left(po) : sql;
    return ReemplazarTodo(base, QStringLiteral("SELECT"), QStringLiteral("SELECT TOP 1"));
}

QString SentenciaConteo(const QString& sql, const QString& filtro, const QString& listaSelect) {
    if (filtro.isEmpty()) return sql;
    QString base;
    const int po = Buscar(sql, QStringLiteral("Order by"));
    if (po >= 0) {
        base = sql.left(po);
    } else {
        // Only the list is in the working form; literals of the host keep their "|".
        QString lista = listaSelect;
        lista.replace(QLatin1Char('|'), QLatin1Char(','));
        const int pf = Buscar(sql, QStringLiteral(" FROM"));
        base = QStringLiteral("SELECT ") + lista + (pf >= 0 ? sql.mid(pf) : QString());
    }
    base += Contiene(sql, QStringLiteral("Where")) ? QStringLiteral(" and ") : QStringLiteral(" where ");
    return base + filtro;
}

QString SinOrdenExterior(const QString& sentencia) {
    int nivel = 0;
    QChar comilla;
    const int n = sentencia.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = sentencia.at(i);
        if (!comilla.isNull()) {
            if (c == comilla) comilla = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) { comilla = c; continue; }
        if (c == QLatin1Char('[')) { comilla = QLatin1Char(']'); continue; }
        if (c == QLatin1Char('(')) { ++nivel; continue; }
        if (c == QLatin1Char(')')) { --nivel; continue; }
        if (nivel != 0 || (i > 0 && !sentencia.at(i - 1).isSpace() && sentencia.at(i - 1) != QLatin1Char(')')))
            continue;
        if (!sentencia.mid(i, 5).startsWith(QStringLiteral("order"), Qt::CaseInsensitive)) continue;
        int j = i + 5;
        if (j >= n || !sentencia.at(j).isSpace()) continue;
        while (j < n && sentencia.at(j).isSpace()) ++j;
        if (sentencia.mid(j, 2).compare(QStringLiteral("by"), Qt::CaseInsensitive) == 0 &&
            (j + 2 >= n || sentencia.at(j + 2).isSpace() || sentencia.at(j + 2) == QLatin1Char('[')))
            return sentencia.left(i);
    }
    return sentencia;
}

QString ConsultaCuenta(const QString& sentencia) {
    if (Contiene(sentencia, QStringLiteral("exec "))) return {};
    return QStringLiteral("SELECT COUNT(*) AS Total FROM (") + SinOrdenExterior(sentencia) +
           QStringLiteral(") Conteo");
}

QString FormaTrabajoCampos(QString campos) {
    campos = ReemplazarTodo(campos, QStringLiteral("Decimal(10,2)"), QStringLiteral("Decimal(14\u00e22)"));
    campos.replace(QLatin1Char(','), QLatin1Char('|'));
    campos.replace(QChar(0x00e2), QLatin1Char(','));
    return campos;
}

QString OrdenPaginacion(const QString& orderBy) {
    static const QRegularExpression cabeza(QStringLiteral("^(\\s*order\\s+by\\s+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression item(
        QStringLiteral("^(\\s*)(\\[[^\\]]+\\]|[A-Za-z_][A-Za-z0-9_]*)(\\s+(?:asc|desc))?(\\s*)$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = cabeza.match(orderBy);
    if (!m.hasMatch()) return orderBy;
    QStringList partes = orderBy.mid(m.capturedLength()).split(QLatin1Char(','));
    for (QString& parte : partes) {
        const QRegularExpressionMatch i = item.match(parte);
        if (i.hasMatch())
            parte = i.captured(1) + QStringLiteral("Paginacion.") + i.captured(2) + i.captured(3) + i.captured(4);
    }
    return m.captured(1) + partes.join(QLatin1Char(','));
}

QString SentenciaPagina(const QString& lista, const QString& from, const QString& where,
                        const QString& orderBy) {
    QString l = lista;
    l.replace(QLatin1Char('|'), QLatin1Char(','));
    const bool paginado = from.contains(QStringLiteral("Paginacion"));
    return QStringLiteral("SELECT  ") + l + QStringLiteral(" ") + from + QStringLiteral(" ") + where +
           QStringLiteral(" ") + (paginado ? OrdenPaginacion(orderBy) : orderBy);
}

bool SinPaginado(const QString& sql) {
    return Contiene(sql, QStringLiteral("exec ")) || Contiene(sql, QStringLiteral(" join ")) ||
           Contiene(sql, QStringLiteral(" group by "));
}

QString OrdenNatural(const QString& sql, const QString& anterior) {
    if (!Contiene(sql, QStringLiteral("Order by"))) return {};
    const int p = Buscar(sql, QStringLiteral(" Order by"));
    return p >= 0 ? sql.mid(p) : anterior;
}

QString TextoPagina(qint32 actual, qint32 ultima) {
    return QStringLiteral("        Página        ") + QString::number(actual) + QStringLiteral(" de ") +
           QString::number(ultima);
}

qint32 NumeroPaginas(qint64 filas, qint32 pageSize) {
    if (filas <= 0) return 0;
    if (pageSize <= 0) return 1;
    const qint64 n = (filas + pageSize - 1) / pageSize;
    return n > std::numeric_limits<qint32>::max() ? std::numeric_limits<qint32>::max() : qint32(n);
}

QString TablaOrigen(const QString& sql) {
    const int pf = Buscar(sql, QStringLiteral(" FROM "));
    if (pf < 0) return {};
    const int inicio = pf + 6;
    const int pw = Buscar(sql, QStringLiteral(" where"));
    if (pw >= 0) return pw > inicio ? sql.mid(inicio, pw - inicio).trimmed() : QString();
    const int blanco = sql.indexOf(QLatin1Char(' '), inicio);
    return (blanco >= 0 ? sql.mid(inicio, blanco - inicio) : sql.mid(inicio)).trimmed();
}

}  // namespace grid
