#include "db/texto_sql.h"

#include <QLocale>
#include <cmath>

namespace db {

namespace {
constexpr QChar kMascara = QChar(0x0001);
constexpr QChar kComilla = QLatin1Char('\'');
}  // namespace

QString EnmascararLiterales(const QString& sql) {
    QString r = sql;
    bool dentro = false;
    for (qsizetype i = 0; i < r.size(); ++i) {
        if (r[i] == kComilla) {
            if (dentro && i + 1 < r.size() && r[i + 1] == kComilla) {
                r[i] = kMascara;   // doubled quote: part of the literal
                r[i + 1] = kMascara;
                ++i;
                continue;
            }
            dentro = !dentro;
            continue;
        }
        if (dentro) r[i] = kMascara;
    }
    return r;
}

bool LiteralSinCerrar(const QString& sql) {
    bool dentro = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        if (sql[i] != kComilla) continue;
        if (dentro && i + 1 < sql.size() && sql[i + 1] == kComilla) {
            ++i;
            continue;
        }
        dentro = !dentro;
    }
    return dentro;
}

qsizetype BuscarFueraDeLiterales(const QString& sql, const QString& buscado, qsizetype desde) {
    if (buscado.isEmpty()) return -1;
    return EnmascararLiterales(sql).indexOf(buscado, desde, Qt::CaseInsensitive);
}

bool ContieneFueraDeLiterales(const QString& sql, const QString& buscado) {
    return BuscarFueraDeLiterales(sql, buscado) >= 0;
}

QString ReemplazarFueraDeLiterales(const QString& sql, const QString& buscado, const QString& reemplazo) {
    if (buscado.isEmpty()) return sql;
    const QString mascara = EnmascararLiterales(sql);
    QString r;
    r.reserve(sql.size());
    qsizetype desde = 0;
    for (;;) {
        const qsizetype p = mascara.indexOf(buscado, desde, Qt::CaseInsensitive);
        if (p < 0) break;
        r += QStringView(sql).mid(desde, p - desde);
        r += reemplazo;
        desde = p + buscado.size();
    }
    r += QStringView(sql).mid(desde);
    return r;
}

QString ReemplazarPatronFueraDeLiterales(const QString& sql, const QRegularExpression& patron,
                                         const std::function<QString(const QString&)>& reemplazo) {
    const QString mascara = EnmascararLiterales(sql);
    QString r;
    r.reserve(sql.size());
    qsizetype desde = 0;
    auto it = patron.globalMatch(mascara);
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.capturedLength() == 0) continue;
        r += QStringView(sql).mid(desde, m.capturedStart() - desde);
        r += reemplazo(sql.mid(m.capturedStart(), m.capturedLength()));
        desde = m.capturedEnd();
    }
    r += QStringView(sql).mid(desde);
    return r;
}

QString ReemplazarPatronFueraDeLiterales(const QString& sql, const QRegularExpression& patron,
                                         const QString& reemplazo) {
    return ReemplazarPatronFueraDeLiterales(sql, patron, [&](const QString&) { return reemplazo; });
}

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
    const double v = QLocale::c().toDouble(n, &ok);
    return ok ? v : 0.0;
}

QString NumeroSql(double valor) {
    if (!std::isfinite(valor)) return QStringLiteral("0");
    if (valor == std::trunc(valor) && std::fabs(valor) < 1e15)
        return QString::number(static_cast<qint64>(valor));
    QString t = QString::number(valor, 'f', 10);
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    return t;
}

}  // namespace db
