// SQL Server statements rewritten for an Oracle data source. Every rule acts
// on the tokens of the statement: literals, quoted names and comments are
// never rewritten, except that the date rule reads literals.
#include "db/db_dll.h"
#include "db/texto_sql.h"

#include "platform/kit/texto.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/regional.h"

#include <QDateTime>
#include <QStringList>
#include <algorithm>
#include <optional>

namespace db {

namespace {

using ado::sql::TipoToken;
using ado::sql::Token;
using ado::sql::Tokenizar;

[[noreturn]] void ArgumentoInvalido() { throw FalloEjecucion(ErrorArgumentoInvalido()); }

QString Argumento(const Tokens& t, qsizetype desde, qsizetype hasta);

// Index of the SELECT that owns the TOP at `top`, maybe across DISTINCT or
// ALL; -1 when the TOP is no row limit.
qsizetype SelectDeTop(const Tokens& t, qsizetype top) {
    qsizetype p = AnteriorSignificativo(t, top - 1);
    if (p >= 0 && (t[p].Es("DISTINCT") || t[p].Es("ALL"))) p = AnteriorSignificativo(t, p - 1);
    return p >= 0 && t[p].Es("SELECT") ? p : -1;
}

// Rule 1: "SELECT TOP n ..." becomes "SELECT * FROM (SELECT ...) WHERE
// ROWNUM <= n", so the limit applies after the query's own order, at the
// query level where TOP stood.
QString ReglaTop(const QString& sql) {
    Tokens t = Tokenizar(sql);
    for (;;) {
        qsizetype pTop = -1;
        qsizetype pSelect = -1;
        for (qsizetype i = 0; i < t.size() && pTop < 0; ++i) {
            if (!t[i].Es("TOP")) continue;
            pSelect = SelectDeTop(t, i);
            if (pSelect >= 0) pTop = i;
        }
        if (pTop < 0) return TextoDe(t);

        // The row count, bare or in parentheses.
        const qsizetype pN = SiguienteSignificativo(t, pTop + 1);
        if (pN >= t.size()) ArgumentoInvalido();
        QString n;
        qsizetype finN = pN + 1;
        if (t[pN].tipo == TipoToken::Abre) {
            const qsizetype cierre = Cierre(t, pN);
            if (cierre >= t.size()) ArgumentoInvalido();
            n = Argumento(t, pN + 1, cierre);
            finN = cierre + 1;
        } else {
            n = t[pN].texto;
        }
        qsizetype pCuerpo = SiguienteSignificativo(t, finN);
        if (n.isEmpty() || pCuerpo >= t.size()) ArgumentoInvalido();
        bool porcentaje = false;
        if (t[pCuerpo].Es("PERCENT")) {
            porcentaje = true;
            pCuerpo = SiguienteSignificativo(t, pCuerpo + 1);
        }

        // The end of this query level: the parenthesis that closes it, a ";"
        // or the end of the text. Blanks and comments at its end stay outside
        // the wrapping.
        int nivel = 0;
        qsizetype fin = t.size();
        for (qsizetype p = pSelect; p < t.size() && fin == t.size(); ++p) {
            if (t[p].tipo == TipoToken::Abre) ++nivel;
            else if (t[p].tipo == TipoToken::Cierra && nivel-- == 0) fin = p;
            else if (t[p].tipo == TipoToken::PuntoYComa && nivel == 0) fin = p;
        }
        const qsizetype ultimo = std::max(AnteriorSignificativo(t, fin - 1), pCuerpo - 1);
        const QString consulta = (TextoDe(t, pSelect, pTop) + TextoDe(t, pCuerpo, ultimo + 1)).trimmed();
        const QString reemplazo = porcentaje ? consulta   // "TOP 100 PERCENT": every row
                                             : QStringLiteral("SELECT * FROM (") + consulta +
                                                   QStringLiteral(") WHERE ROWNUM <= ") + n;
        t = Tokenizar(TextoDe(t, 0, pSelect) + reemplazo + TextoDe(t, ultimo + 1));
    }
}

// One element of a token pattern: a word (any case) or "(" ")" ",".
bool Encaja(const Token& x, const char* elemento) {
    switch (elemento[0]) {
    case '(': return x.tipo == TipoToken::Abre;
    case ')': return x.tipo == TipoToken::Cierra;
    case ',': return x.tipo == TipoToken::Coma;
    default: return x.Es(elemento);
    }
}

// Every run of significant tokens that matches `patron` (blanks and comments
// may stand between them) becomes `reemplazo`; a name after "." is a member,
// never one of these functions. `conBlancoPrevio` takes the blanks before the
// run on its line away too.
QString Patron(const QString& sql, std::initializer_list<const char*> patron, const QString& reemplazo,
               bool conBlancoPrevio = false) {
    Tokens t = Tokenizar(sql);
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (!Encaja(t[i], *patron.begin())) continue;
        const qsizetype previo = AnteriorSignificativo(t, i - 1);
        if (previo >= 0 && t[previo].tipo == TipoToken::Punto) continue;
        qsizetype fin = i;
        bool encaja = true;
        for (auto e = patron.begin() + 1; e != patron.end() && encaja; ++e) {
            fin = SiguienteSignificativo(t, fin + 1);
            encaja = fin < t.size() && Encaja(t[fin], *e);
        }
        if (!encaja) continue;
        for (qsizetype k = i + 1; k <= fin; ++k) t[k] = Token{};
        t[i] = Token{TipoToken::Palabra, reemplazo};
        // A line break stays: it may end a line comment.
        for (qsizetype k = i - 1; conBlancoPrevio && k >= 0 && t[k].tipo == TipoToken::Espacio; --k) {
            if (t[k].TieneSaltoLinea()) break;
            t[k] = Token{};
        }
        i = fin;
    }
    return TextoDe(t);
}

// Rule 3: bracketed names become double-quoted ones (TextoDe keeps two of
// them apart: "a""b" would be one name).
QString ReglaCorchetes(const QString& sql) {
    Tokens t = Tokenizar(sql);
    for (Token& x : t)
        if (x.tipo == TipoToken::Identificador && x.texto.startsWith(QLatin1Char('[')))
            x.texto = ado::sql::IdentificadorCitado(x.Nombre());
    return TextoDe(t);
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
QString ReglaFechas(const QString& sql) {
    Tokens t = Tokenizar(sql);
    for (Token& x : t) {
        if (x.tipo != TipoToken::Texto) continue;
        bool conHora = false;
        const auto fecha = LeerFecha(x.Contenido(), conHora);
        if (!fecha) continue;
        x.prefijoN = false;
        if (conHora)
            x.texto = QStringLiteral("TO_DATE('") + fecha->toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
                      QStringLiteral("','DD/MM/YYYY HH24:MI:SS')");
        else
            x.texto = QStringLiteral("TO_DATE('") + fecha->toString(QStringLiteral("dd/MM/yyyy")) +
                      QStringLiteral("','DD/MM/YYYY')");
    }
    return TextoDe(t);
}

QString Charindex(const Tokens& t, qsizetype desde, qsizetype hasta);

// An argument or row count without the blanks around it; one that ends in a
// line comment keeps its line end, or the comment would swallow what follows.
QString Argumento(const Tokens& t, qsizetype desde, qsizetype hasta) {
    while (desde < hasta && t[desde].tipo == TipoToken::Espacio) ++desde;
    while (hasta > desde && t[hasta - 1].tipo == TipoToken::Espacio) --hasta;
    QString r = Charindex(t, desde, hasta);
    const bool comentarioDeLinea = hasta > desde && t[hasta - 1].tipo == TipoToken::Comentario &&
                                   t[hasta - 1].texto.startsWith(QLatin1String("--"));
    if (comentarioDeLinea) r += QLatin1Char('\n');
    return r;
}

// Rule 5: Charindex(a, b[, c]) -> InStr(b, a[, c]), inside its arguments too.
QString Charindex(const Tokens& t, qsizetype desde, qsizetype hasta) {
    QString r;
    for (qsizetype i = desde; i < hasta; ++i) {
        const qsizetype abre = SiguienteSignificativo(t, i + 1);
        if (!t[i].Es("CHARINDEX") || abre >= hasta || t[abre].tipo != TipoToken::Abre) {
            r += TextoDe(t, i, i + 1);
            continue;
        }
        const qsizetype cierra = Cierre(t, abre);
        QList<qsizetype> comas;
        int nivel = 0;
        for (qsizetype p = abre + 1; p < cierra && cierra < hasta; ++p) {
            if (t[p].tipo == TipoToken::Abre) ++nivel;
            else if (t[p].tipo == TipoToken::Cierra) --nivel;
            else if (t[p].tipo == TipoToken::Coma && nivel == 0) comas << p;
        }
        if (cierra >= hasta || comas.isEmpty()) {
            r += QStringLiteral("InStr");
            continue;
        }
        const QString a = Argumento(t, abre + 1, comas[0]);
        const qsizetype finB = comas.size() > 1 ? comas[1] : cierra;
        const QString b = Argumento(t, comas[0] + 1, finB);
        r += QStringLiteral("InStr(") + b + QStringLiteral(", ") + a + Charindex(t, finB, cierra) + QLatin1Char(')');
        i = cierra;
    }
    return r;
}

QString ReglaCharindex(const QString& sql) {
    const Tokens t = Tokenizar(sql);
    return Charindex(t, 0, t.size());
}

// Rule 7: after the first WHERE, "= ''" means "IS NULL" (Oracle stores the
// empty text as NULL).
QString ReglaVacios(const QString& sql) {
    Tokens t = Tokenizar(sql);
    qsizetype w = 0;
    while (w < t.size() && !t[w].Es("WHERE")) ++w;
    for (qsizetype i = w; i < t.size(); ++i) {
        if (t[i].tipo != TipoToken::Simbolo || t[i].texto != QLatin1String("=")) continue;
        qsizetype q = i + 1;
        if (q < t.size() && t[q].tipo == TipoToken::Espacio) ++q;
        if (q < t.size() && t[q].tipo == TipoToken::Texto && !t[q].prefijoN && t[q].texto == QLatin1String("''")) {
            t[i].texto = QStringLiteral(" IS NULL ");
            for (qsizetype k = i + 1; k <= q; ++k) t[k] = Token{};
            i = q;
        }
    }
    return TextoDe(t);
}

// Rule 8: style 103 of a conversion to text becomes the Oracle date mask.
QString Regla103(const QString& sql) {
    Tokens t = Tokenizar(sql);
    QList<qsizetype> abiertos;
    for (qsizetype i = 0; i < t.size(); ++i) {
        Token& x = t[i];
        if (x.tipo == TipoToken::Abre) {
            abiertos << i;
        } else if (x.tipo == TipoToken::Cierra && !abiertos.isEmpty()) {
            abiertos.removeLast();
        } else if (x.tipo == TipoToken::Numero && x.texto == QLatin1String("103") && !abiertos.isEmpty()) {
            const qsizetype funcion = AnteriorSignificativo(t, abiertos.last() - 1);
            if (funcion >= 0 && t[funcion].Es("TO_CHAR")) x.texto = QStringLiteral("'DD/MM/YYYY'");
        }
    }
    return TextoDe(t);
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
    const Tokens tokens = Tokenizar(valor);
    if (!tokens.isEmpty() && tokens.last().tipo == TipoToken::Texto && !Cerrado(tokens.last())) ArgumentoInvalido();
    QString t = ReglaTop(valor);
    t = Patron(t, {"WITH", "(", "NOLOCK", ")"}, QString(), true);
    t = Patron(t, {"GETDATE", "(", ")"}, QStringLiteral("SYSDATE"));
    t = Patron(t, {"LEN", "("}, QStringLiteral("LENGTH("));
    t = ReglaCorchetes(t);
    t = ReglaFechas(t);
    t = ReglaCharindex(t);
    t = Patron(t, {"CONVERT", "(", "NVARCHAR", ","}, QStringLiteral("TO_CHAR("));
    t = Patron(t, {"CONVERT", "(", "INT", ","}, QStringLiteral("TO_NUMBER("));
    t = ReglaVacios(t);
    t = Regla103(t);
    t = Patron(t, {"SUBSTRING", "("}, QStringLiteral("SUBSTR("));
    t = Patron(t, {"ISNULL", "("}, QStringLiteral("NVL("));
    return t;
}

QString DB_Dll::ORACLE_Dicc(const QString& Valor) {
    if (!gConnString.contains(QLatin1String("ORACLE"), Qt::CaseInsensitive)) return Valor;
    return TraducirOracle(Valor);
}

}  // namespace db
