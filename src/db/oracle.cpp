// SQL Server statements rewritten for an Oracle data source. Every rule acts
// outside quoted literals only, except the date rule, which reads them.
#include "db/db_dll.h"
#include "db/texto_sql.h"

#include "platform/kit/texto.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/regional.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>
#include <optional>

namespace db {

namespace {

constexpr QChar kComilla = QLatin1Char('\'');

[[noreturn]] void ArgumentoInvalido() { throw FalloEjecucion(ErrorArgumentoInvalido()); }

bool EsCaracterNombre(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char('#') ||
           c == QLatin1Char('$');
}

// Word at `p` in the masked text, compared without regard to case, with no
// name character on either side.
bool PalabraEn(const QString& mascara, qsizetype p, QLatin1String palabra) {
    if (p < 0 || p + palabra.size() > mascara.size()) return false;
    if (QStringView(mascara).mid(p, palabra.size()).compare(palabra, Qt::CaseInsensitive) != 0) return false;
    if (p > 0 && EsCaracterNombre(mascara[p - 1])) return false;
    const qsizetype fin = p + palabra.size();
    return fin >= mascara.size() || !EsCaracterNombre(mascara[fin]);
}

qsizetype SaltarBlancos(const QString& t, qsizetype p) {
    while (p < t.size() && t[p].isSpace()) ++p;
    return p;
}

qsizetype FinPalabra(const QString& t, qsizetype p) {
    while (p < t.size() && !t[p].isSpace() && t[p] != QLatin1Char('(') && t[p] != QLatin1Char(')') &&
           t[p] != QLatin1Char(','))
        ++p;
    return p;
}

// Rule 1: "SELECT TOP n ..." becomes "SELECT * FROM (SELECT ...) WHERE
// ROWNUM <= n", so the limit applies after the query's own order, at the
// query level where TOP stood.
QString ReglaTop(QString t) {
    for (;;) {
        const QString m = EnmascararLiterales(t);
        qsizetype pTop = -1;
        qsizetype pSelect = -1;
        for (qsizetype p = 0; p < m.size(); ++p) {
            if (!PalabraEn(m, p, QLatin1String("TOP"))) continue;
            // The word before it must be SELECT (maybe with DISTINCT / ALL).
            qsizetype q = p - 1;
            while (q >= 0 && m[q].isSpace()) --q;
            qsizetype ini = q;
            while (ini >= 0 && EsCaracterNombre(m[ini])) --ini;
            QString previa = m.mid(ini + 1, q - ini);
            if (previa.compare(QLatin1String("DISTINCT"), Qt::CaseInsensitive) == 0 ||
                previa.compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0) {
                q = ini;
                while (q >= 0 && m[q].isSpace()) --q;
                ini = q;
                while (ini >= 0 && EsCaracterNombre(m[ini])) --ini;
                previa = m.mid(ini + 1, q - ini);
            }
            if (previa.compare(QLatin1String("SELECT"), Qt::CaseInsensitive) != 0) continue;
            pTop = p;
            pSelect = ini + 1;
            break;
        }
        if (pTop < 0) return t;

        // The row count, bare or in parentheses.
        qsizetype pN = SaltarBlancos(m, pTop + 3);
        QString n;
        qsizetype finN;
        if (pN < m.size() && m[pN] == QLatin1Char('(')) {
            const qsizetype cierre = m.indexOf(QLatin1Char(')'), pN);
            if (cierre < 0) ArgumentoInvalido();
            n = m.mid(pN + 1, cierre - pN - 1).trimmed();
            finN = cierre + 1;
        } else {
            finN = FinPalabra(m, pN);
            n = m.mid(pN, finN - pN);
        }
        qsizetype pCuerpo = SaltarBlancos(m, finN);
        if (n.isEmpty() || pCuerpo >= m.size()) ArgumentoInvalido();
        bool porcentaje = false;
        if (PalabraEn(m, pCuerpo, QLatin1String("PERCENT"))) {
            porcentaje = true;
            pCuerpo = SaltarBlancos(m, pCuerpo + 7);
        }

        // The end of this query level: the parenthesis that closes it, or the
        // end of the text.
        int nivel = 0;
        qsizetype fin = m.size();
        for (qsizetype p = pSelect; p < m.size(); ++p) {
            if (m[p] == QLatin1Char('(')) ++nivel;
            else if (m[p] == QLatin1Char(')')) {
                if (nivel == 0) {
                    fin = p;
                    break;
                }
                --nivel;
            }
        }
        QString consulta = t.mid(pSelect, pTop - pSelect) + t.mid(pCuerpo, fin - pCuerpo);
        consulta = consulta.trimmed();
        while (consulta.endsWith(QLatin1Char(';'))) consulta = consulta.chopped(1).trimmed();
        QString reemplazo;
        if (porcentaje) reemplazo = consulta;   // "TOP 100 PERCENT": every row
        else reemplazo = QStringLiteral("SELECT * FROM (") + consulta + QStringLiteral(") WHERE ROWNUM <= ") + n;
        t = t.left(pSelect) + reemplazo + (fin < t.size() ? t.mid(fin) : QString());
    }
}

// Dates in the regional short form, with an optional time of day.
std::optional<QDateTime> LeerFecha(const QString& texto, bool& conHora) {
    const QString s = texto.trimmed();
    if (s.isEmpty()) return std::nullopt;
    const QString corta = ui::regional().fechaCorta;
    QStringList formatos{corta};
    QString flexible = corta;
    flexible.replace(QLatin1String("dd"), QLatin1String("d")).replace(QLatin1String("MM"), QLatin1String("M"));
    if (flexible != corta) formatos << flexible;
    static const char* const kHoras[] = {" H:mm:ss", " H:mm"};
    for (const QString& f : formatos) {
        const QDate d = QDate::fromString(s, f);
        if (d.isValid()) {
            conHora = false;
            return QDateTime(d, QTime(0, 0));
        }
        for (const char* h : kHoras) {
            const QDateTime dt = QDateTime::fromString(s, f + QLatin1String(h));
            if (dt.isValid()) {
                conHora = true;
                return dt;
            }
        }
    }
    return std::nullopt;
}

// Rule 4: every literal that is a date becomes TO_DATE, keeping its time.
QString ReglaFechas(const QString& t) {
    QString r;
    qsizetype i = 0;
    while (i < t.size()) {
        if (t[i] != kComilla) {
            r += t[i++];
            continue;
        }
        qsizetype j = i + 1;
        QString contenido;
        for (;;) {
            if (j >= t.size()) ArgumentoInvalido();
            if (t[j] == kComilla) {
                if (j + 1 < t.size() && t[j + 1] == kComilla) {
                    contenido += kComilla;
                    j += 2;
                    continue;
                }
                break;
            }
            contenido += t[j++];
        }
        bool conHora = false;
        const auto fecha = LeerFecha(contenido, conHora);
        if (fecha) {
            if (conHora)
                r += QStringLiteral("TO_DATE('") + fecha->toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
                     QStringLiteral("','DD/MM/YYYY HH24:MI:SS')");
            else
                r += QStringLiteral("TO_DATE('") + fecha->toString(QStringLiteral("dd/MM/yyyy")) +
                     QStringLiteral("','DD/MM/YYYY')");
        } else {
            r += t.mid(i, j - i + 1);
        }
        i = j + 1;
    }
    return r;
}

// Rule 5: Charindex(a, b[, c]) -> InStr(b, a[, c]).
QString ReglaCharindex(QString t) {
    static const QRegularExpression re(QStringLiteral("\\bCHARINDEX\\s*\\("),
                                       QRegularExpression::CaseInsensitiveOption);
    qsizetype desde = 0;
    for (;;) {
        const QString m = EnmascararLiterales(t);
        const auto mt = re.match(m, desde);
        if (!mt.hasMatch()) return t;
        const qsizetype abre = mt.capturedEnd() - 1;
        QList<qsizetype> comas;
        int nivel = 0;
        qsizetype cierra = -1;
        for (qsizetype p = abre + 1; p < m.size(); ++p) {
            if (m[p] == QLatin1Char('(')) ++nivel;
            else if (m[p] == QLatin1Char(')')) {
                if (nivel == 0) {
                    cierra = p;
                    break;
                }
                --nivel;
            } else if (m[p] == QLatin1Char(',') && nivel == 0) {
                comas << p;
            }
        }
        if (cierra < 0 || comas.isEmpty()) {
            t = t.left(mt.capturedStart()) + QStringLiteral("InStr(") + t.mid(abre + 1);
            desde = mt.capturedStart() + 6;
            continue;
        }
        const QString a = t.mid(abre + 1, comas[0] - abre - 1).trimmed();
        const qsizetype finB = comas.size() > 1 ? comas[1] : cierra;
        const QString b = t.mid(comas[0] + 1, finB - comas[0] - 1).trimmed();
        const QString resto = t.mid(finB, cierra - finB);   // ", c" or empty
        const QString nuevo = QStringLiteral("InStr(") + b + QStringLiteral(", ") + a + resto + QLatin1Char(')');
        t = t.left(mt.capturedStart()) + nuevo + t.mid(cierra + 1);
        desde = mt.capturedStart() + 6;
    }
}

// Rule 7: after the first WHERE, "= ''" means "IS NULL" (Oracle stores the
// empty text as NULL).
QString ReglaVacios(const QString& t) {
    const qsizetype w = BuscarFueraDeLiterales(t, QStringLiteral("WHERE "));
    if (w < 0) return t;
    const QString m = EnmascararLiterales(t);
    QString r = t.left(w);
    qsizetype i = w;
    while (i < t.size()) {
        // An empty literal: two quotes not followed by a third.
        if (m[i] == QLatin1Char('=') && (i == 0 || !QStringLiteral("<>!").contains(m[i - 1]))) {
            qsizetype q = i + 1;
            if (q < t.size() && t[q] == QLatin1Char(' ')) ++q;
            if (q + 1 < t.size() && t[q] == kComilla && t[q + 1] == kComilla &&
                (q + 2 >= t.size() || t[q + 2] != kComilla)) {
                r += QStringLiteral(" IS NULL ");
                i = q + 2;
                continue;
            }
        }
        r += t[i++];
    }
    return r;
}

// Rule 8: style 103 of a conversion to text becomes the Oracle date mask.
QString Regla103(const QString& t) {
    const QString m = EnmascararLiterales(t);
    QList<qsizetype> abiertos;
    QString r;
    qsizetype i = 0;
    while (i < t.size()) {
        const QChar c = m[i];
        if (c == QLatin1Char('(')) abiertos << i;
        else if (c == QLatin1Char(')') && !abiertos.isEmpty()) abiertos.removeLast();
        if (c == QLatin1Char('1') && QStringView(m).mid(i, 3) == QLatin1String("103") &&
            (i == 0 || !EsCaracterNombre(m[i - 1])) && (i + 3 >= m.size() || !EsCaracterNombre(m[i + 3])) &&
            !abiertos.isEmpty()) {
            const qsizetype abre = abiertos.last();
            if (abre >= 7 && QStringView(m).mid(abre - 7, 8).compare(QLatin1String("TO_CHAR("), Qt::CaseInsensitive) == 0) {
                r += QStringLiteral("'DD/MM/YYYY'");
                i += 3;
                continue;
            }
        }
        r += t[i++];
    }
    return r;
}

QString Patron(const QString& t, const char* patron, const char* reemplazo) {
    return ReemplazarPatronFueraDeLiterales(
        t, QRegularExpression(QLatin1String(patron), QRegularExpression::CaseInsensitiveOption),
        QLatin1String(reemplazo));
}

}  // namespace

ErrorEjecucion ErrorArgumentoInvalido() {
    ErrorEjecucion e;
    e.Number = kErrArgumentoInvalido;
    e.Description = QStringLiteral("Llamada a procedimiento o argumento no válidos");
    e.Source = ui::app().NombreEjecutable();
    return e;
}

QString TraducirOracle(const QString& valor) {
    if (kit::Texto().ContarPalabras(valor) <= 1) {
        if (valor.trimmed().compare(QLatin1String("LEN"), Qt::CaseInsensitive) == 0) return QStringLiteral("LENGTH");
        return valor;
    }
    if (LiteralSinCerrar(valor)) ArgumentoInvalido();
    QString t = ReglaTop(valor);
    t = Patron(t, "\\s*\\bWITH\\s*\\(\\s*NOLOCK\\s*\\)", "");
    t = Patron(t, "\\bGETDATE\\s*\\(\\s*\\)", "SYSDATE");
    t = Patron(t, "(?<![\\w@#$.\"\\]])LEN\\s*\\(", "LENGTH(");
    t = ReemplazarFueraDeLiterales(t, QStringLiteral("["), QStringLiteral("\""));
    t = ReemplazarFueraDeLiterales(t, QStringLiteral("]"), QStringLiteral("\""));
    t = ReglaFechas(t);
    t = ReglaCharindex(t);
    t = Patron(t, "\\bCONVERT\\s*\\(\\s*NVARCHAR\\s*,", "TO_CHAR(");
    t = Patron(t, "\\bCONVERT\\s*\\(\\s*INT\\s*,", "TO_NUMBER(");
    t = ReglaVacios(t);
    t = Regla103(t);
    t = Patron(t, "\\bSUBSTRING\\s*\\(", "SUBSTR(");
    t = Patron(t, "\\bISNULL\\s*\\(", "NVL(");
    return t;
}

QString DB_Dll::ORACLE_Dicc(const QString& Valor) {
    if (!gConnString.contains(QLatin1String("ORACLE"), Qt::CaseInsensitive)) return Valor;
    return TraducirOracle(Valor);
}

}  // namespace db
