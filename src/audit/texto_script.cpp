/*
 * Prepares SQL script text the way the script runner reads it and screens it before it runs. Lines
 * are cut at CR, LF or CR LF after a round trip through Windows-1252, batches split at GO or "/"
 * lines, and markers such as <DATE> are filled in. Each batch is searched for a statement that
 * drops or truncates a table that is not exempt, either directly or through SQL it hands to the
 * server. PrimeraVigilada, LiteralesVigilados and TextoVigilado call one another one level deeper
 * each time, until kNivelesDinamicos stops the descent. The file also rewrites the SS_MA_CUENTAS
 * view, extracts INSERT INTO text from a line, and formats error log entries and file names.
 */
#include "audit/texto_script.h"

#include "audit/definicion_vista.h"
#include "platform/ado/sql/division.h"
#include "platform/ui/regional.h"
#include "platform/ui/textos.h"

#include <QSet>

namespace audit {

namespace {

const QString kMarcaUtf8 = QString::fromUtf8("\xC3\xAF\xC2\xBB\xC2\xBF");   // "ï»¿"

// A row of 112 asterisks frames each log entry.
QString Asteriscos() { return QString(112, QLatin1Char('*')); }

using ado::sql::TipoToken;
using ado::sql::Token;
using ado::sql::Tokens;

// How much of a guarded statement the key's prompt shows.
constexpr qsizetype kLargoMostrado = 500;
// Dynamic SQL nested deeper than this is guarded without reading it.
constexpr int kNivelesDinamicos = 8;

// Statements are matched by position (k + 1, k + 2), so insignificant tokens are dropped first and
// a comment between DROP and TABLE does not break the match.
Tokens Significativos(const Tokens& tokens) {
    Tokens r;
    for (const Token& t : tokens)
        if (t.Significativo())
            r.append(t);
    return r;
}

// The tokenizer keeps an N prefix as a flag, so it is written back in front of the token's text.
QString Unir(const Tokens& tokens) {
    QString t;
    for (const Token& k : tokens)
        t += (k.prefijoN ? QStringLiteral("N") : QString()) + k.texto;
    return t;
}

// A qualified name starting at `i` (parts between dots, "db..t" too): its
// last part, and `i` moved past it; empty when no name stands there.
QString NombreCalificado(const Tokens& s, qsizetype& i) {
    // Example: in dbo.X, Y the reading stops at the comma, returning X. A token that is no name
    // leaves i where it was and gives an empty text.
    QString ultimo;
    // A temporary table (#t) is a parameter token to the embedded engine.
    while (i < s.size() && (s[i].EsNombre() || (s[i].tipo == TipoToken::Parametro && s[i].texto.startsWith(u'#')))) {
        ultimo = s[i].Nombre();
        ++i;
        if (i >= s.size() || s[i].tipo != TipoToken::Punto)
            break;
        while (i < s.size() && s[i].tipo == TipoToken::Punto)
            ++i;
    }
    return ultimo;
}

bool Exenta(const QString& nombre, bool vacia) {
    // TRUNCATE may name only AC_VentasFormTStock or MA_CUENTAS_SALDOS, and DROP only #TTEmp. Only
    // the last name part is compared, without regard to case, so the schema does not matter.
    const auto es = [&](const char* n) { return nombre.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    return vacia ? (es("AC_VentasFormTStock") || es("MA_CUENTAS_SALDOS")) : es("#TTEmp");
}

// DROP TABLE [IF EXISTS] a, b ... / TRUNCATE TABLE a ...: some table named is not
// exempt, or no name can be read.
bool BorraTabla(const Tokens& s) {
    for (qsizetype k = 0; k + 1 < s.size(); ++k) {
        const bool vacia = s[k].Es("TRUNCATE");
        if ((!vacia && !s[k].Es("DROP")) || !s[k + 1].Es("TABLE"))
            continue;
        qsizetype i = k + 2;
        if (i + 1 < s.size() && s[i].Es("IF") && s[i + 1].Es("EXISTS"))
            i += 2;
        for (;;) {
            const QString nombre = NombreCalificado(s, i);
            // The first name that is not exempt, or a spot where no name can be read, makes the
            // statement guarded. DROP TABLE #TTEmp, Clientes is guarded at Clientes; TRUNCATE
            // TABLE dbo.MA_CUENTAS_SALDOS is not.
            if (nombre.isEmpty() || !Exenta(nombre, vacia))
                return true;
            if (i >= s.size() || s[i].tipo != TipoToken::Coma)
                break;
            ++i;
        }
    }
    return false;
}

bool EsSpExecuteSql(const Token& t) {
    return t.EsNombre() && t.Nombre().compare(QLatin1String("sp_executesql"), Qt::CaseInsensitive) == 0;
}

// Statement words that are no procedure call when they open a batch.
bool EsPalabraDeSentencia(const QString& w) {
    // Unlike the advanced query's list, this one also holds END, ELSE, WITH, BREAK and CONTINUE,
    // so a batch opening with any of them is not taken for a procedure call.
    static const QSet<QString> kPalabras = {
        QStringLiteral("SELECT"), QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE"),
        QStringLiteral("MERGE"), QStringLiteral("CREATE"), QStringLiteral("ALTER"), QStringLiteral("DROP"),
        QStringLiteral("TRUNCATE"), QStringLiteral("DECLARE"), QStringLiteral("SET"), QStringLiteral("IF"),
        QStringLiteral("WHILE"), QStringLiteral("BEGIN"), QStringLiteral("END"), QStringLiteral("COMMIT"),
        QStringLiteral("ROLLBACK"), QStringLiteral("PRINT"), QStringLiteral("WITH"), QStringLiteral("GRANT"),
        QStringLiteral("REVOKE"), QStringLiteral("DENY"), QStringLiteral("USE"), QStringLiteral("RETURN"),
        QStringLiteral("RAISERROR"), QStringLiteral("THROW"), QStringLiteral("ELSE"), QStringLiteral("WAITFOR"),
        QStringLiteral("DBCC"), QStringLiteral("BACKUP"), QStringLiteral("RESTORE"), QStringLiteral("CHECKPOINT"),
        QStringLiteral("KILL"), QStringLiteral("OPEN"), QStringLiteral("CLOSE"), QStringLiteral("FETCH"),
        QStringLiteral("DEALLOCATE"), QStringLiteral("GOTO"), QStringLiteral("BREAK"), QStringLiteral("CONTINUE"),
        QStringLiteral("SAVE"), QStringLiteral("RECONFIGURE"), QStringLiteral("BULK"), QStringLiteral("SETUSER"),
        QStringLiteral("REVERT")};
    return kPalabras.contains(w);
}

// A statement that hands literals to the server to run: EXEC / EXECUTE,
// sp_executesql anywhere, or a bare procedure call opening the batch.
bool Dinamica(const Tokens& s, bool primeraDelLote) {
    if (s.isEmpty())
        return false;
    if (s[0].Es("EXEC") || s[0].Es("EXECUTE"))
        return true;
    for (const Token& t : s)
        if (EsSpExecuteSql(t))
            return true;
    // Only the first statement of a batch can be a bare call, and a word starting with @ is a
    // variable, not a procedure. "sp_rename 'a', 'b'" opening a batch counts; "SELECT ..." does
    // not.
    return primeraDelLote && s[0].tipo == TipoToken::Palabra && !s[0].texto.startsWith(QLatin1Char('@')) &&
           !EsPalabraDeSentencia(s[0].Clave());
}

bool TieneVariable(const Tokens& s) {
    // Names starting with @@ are server functions such as @@ROWCOUNT rather than variables, so
    // they are skipped.
    for (const Token& t : s)
        if ((t.tipo == TipoToken::Palabra || t.tipo == TipoToken::Parametro) &&
            t.texto.startsWith(QLatin1Char('@')) && !t.texto.startsWith(QLatin1String("@@")))
            return true;
    return false;
}

bool ContieneLiteral(const Tokens& s) {
    for (const Token& t : s)
        if (t.tipo == TipoToken::Texto)
            return true;
    return false;
}

bool TextoVigilado(const QString& sql, int nivel);

// Each literal read as SQL, and all of them joined ('dr' + 'op table x').
bool LiteralesVigilados(const Tokens& s, int nivel) {
    QString juntos;
    int cuantos = 0;
    for (const Token& t : s) {
        if (t.tipo != TipoToken::Texto)
            continue;
        const QString contenido = t.Contenido();
        if (TextoVigilado(contenido, nivel + 1))
            return true;
        juntos += contenido;
        ++cuantos;
    }
    // Joining matters only with two or more literals, since a single literal was already read
    // alone above.
    return cuantos > 1 && TextoVigilado(juntos, nivel + 1);
}

// The index of the first statement that drops or empties a guarded table,
// directly or through the SQL it hands to the server; -1 when none does.
qsizetype PrimeraVigilada(const QString& sql, QVector<Tokens>* sentenciasLeidas, int nivel) {
    const Tokens tokens = ado::sql::Tokenizar(sql);
    const QVector<Tokens> sentencias = ado::sql::DividirSentencias(tokens);
    if (sentenciasLeidas)
        *sentenciasLeidas = sentencias;
    QVector<Tokens> significativas;
    // A variable handed to EXEC or sp_executesql may hold any literal of the
    // text: then every literal is read as SQL.
    bool variableDinamica = false;
    // First pass: a dynamic statement that uses a variable makes every literal of the whole text
    // suspect, wherever that literal stands.
    for (qsizetype i = 0; i < sentencias.size(); ++i) {
        significativas.append(Significativos(sentencias[i]));
        if (Dinamica(significativas[i], i == 0) && TieneVariable(significativas[i]))
            variableDinamica = true;
    }
    // Example: DECLARE @s nvarchar(99) = 'DROP TABLE x'; EXEC(@s). EXEC(@s) sets the flag, the
    // literal reads as a guarded drop, and statement 0, the DECLARE, is returned because it holds
    // a literal.
    const bool literalesVigilados = variableDinamica && LiteralesVigilados(Significativos(tokens), nivel);
    for (qsizetype i = 0; i < significativas.size(); ++i) {
        const Tokens& s = significativas[i];
        if (BorraTabla(s) || (Dinamica(s, i == 0) && LiteralesVigilados(s, nivel)) ||
            (literalesVigilados && ContieneLiteral(s)))
            return i;
    }
    return -1;
}

bool TextoVigilado(const QString& sql, int nivel) {
    // Past kNivelesDinamicos levels the text counts as guarded without being read, which also
    // bounds the recursion.
    return nivel > kNivelesDinamicos || PrimeraVigilada(sql, nullptr, nivel) >= 0;
}

// CREATE VIEW dbo.SS_MA_CUENTAS, the names bracketed or not.
bool CreaSsMaCuentas(const Tokens& s) {
    const auto nombre = [&](qsizetype i, const char* n) {
        return s[i].EsNombre() && s[i].Nombre().compare(QLatin1String(n), Qt::CaseInsensitive) == 0;
    };
    // The five significant tokens must follow one another, so a CREATE VIEW without the dbo prefix
    // is not matched.
    for (qsizetype k = 0; k + 4 < s.size(); ++k)
        if (s[k].Es("CREATE") && s[k + 1].Es("VIEW") && nombre(k + 2, "dbo") && s[k + 3].tipo == TipoToken::Punto &&
            nombre(k + 4, "SS_MA_CUENTAS"))
            return true;
    return false;
}

}  // namespace

QStringList LineasScript(const QString& texto) {
    // Cut by hand: a text that is not valid UTF-16 (a lone surrogate) is cut
    // like any other, where a regular expression would see no line end at all.
    QStringList lineas;
    qsizetype inicio = 0;
    // Example: "a\r\nb\rc\n" gives a, b and c; "a\n\nb" gives a, an empty line and b; an empty
    // text gives no lines.
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lineas.append(texto.mid(inicio, i - inicio));
        if (c == u'\r' && i + 1 < texto.size() && texto.at(i + 1) == u'\n')
            ++i;
        inicio = i + 1;
    }
    // A last line end closes the last line; it does not open another.
    if (inicio < texto.size())
        lineas.append(texto.mid(inicio));
    return lineas;
}

QStringList LineasDelArchivo(const QByteArray& contenido) { return LineasScript(ui::DesdeWindows1252(contenido)); }

// The text is encoded to Windows-1252 and decoded back, so it is cut the way a saved script file
// would be.
QStringList LineasAlEjecutarse(const QString& texto) { return LineasDelArchivo(ui::AWindows1252(texto)); }

// When the trimmed line opens with the mark, the trimmed rest is returned; otherwise the line
// comes back untouched, blanks included.
QString QuitarMarcaUtf8(const QString& linea) {
    const QString t = Recortar(linea);
    if (t.startsWith(kMarcaUtf8))
        return t.mid(kMarcaUtf8.size());
    return linea;
}

bool EsBlanco(const QString& texto) { return Recortar(texto).isEmpty(); }

// Only a line that is exactly GO, in any case, or "/" once trimmed counts as a separator, so "GO
// 5" does not.
bool EsSeparadorLote(const QString& linea) {
    const QString t = Recortar(linea);
    return t.compare(QLatin1String("GO"), Qt::CaseInsensitive) == 0 || t == QLatin1String("/");
}

QStringList DividirLotes(const QStringList& lineas) {
    // The list starts with one empty batch, so text without separators gives a single batch. Blank
    // lines are dropped and each kept line ends in LF. Example: lines select 1, GO, a blank and
    // select 2 give "select 1\n" and "select 2\n"; a closing GO adds an empty last batch.
    QStringList lotes{QString()};
    for (const QString& l : lineas) {
        if (EsSeparadorLote(l))
            lotes.append(QString());
        else if (!EsBlanco(l))
            lotes.last() += l + QLatin1Char('\n');
    }
    return lotes;
}

QString ReemplazarMarcadores(const QString& texto, const QDateTime& ahora, const QString& baseDatos) {
    const auto& r = ui::regional();
    // <DATE+YEAR> and <DATE-YEAR> count from the first of the current month: on the 20th they give
    // the 1st of this month one year later or earlier.
    const QDate primero(ahora.date().year(), ahora.date().month(), 1);
    QString t = texto;
    t.replace(QStringLiteral("<DATE>"), ahora.date().toString(r.fechaCorta), Qt::CaseInsensitive);
    t.replace(QStringLiteral("<NOW>"), ahora.toString(r.fechaCorta + QLatin1Char(' ') + r.hora),
              Qt::CaseInsensitive);
    t.replace(QStringLiteral("<DATE+YEAR>"), primero.addYears(1).toString(r.fechaCorta), Qt::CaseInsensitive);
    t.replace(QStringLiteral("<DATE-YEAR>"), primero.addYears(-1).toString(r.fechaCorta), Qt::CaseInsensitive);
    t.replace(QStringLiteral("<DATABASE>"), baseDatos.toUpper(), Qt::CaseInsensitive);
    return t;
}

QString SentenciaVigilada(const QString& lote) {
    QVector<Tokens> sentencias;
    const qsizetype i = PrimeraVigilada(lote, &sentencias, 0);
    // The statement is rebuilt from all its tokens, comments included, then trimmed and cut to
    // kLargoMostrado characters. The result is empty when nothing is guarded.
    return i < 0 ? QString() : Unir(sentencias[i]).trimmed().left(kLargoMostrado);
}

// This check is broader than the guard: any DROP word counts, DROP VIEW included, as does one
// inside a literal read as SQL one level down.
bool LoteConDrop(const QString& lote) {
    for (const Token& t : ado::sql::Tokenizar(lote)) {
        if (t.Es("DROP"))
            return true;
        if (t.tipo == TipoToken::Texto)
            for (const Token& d : ado::sql::Tokenizar(t.Contenido()))
                if (d.Es("DROP"))
                    return true;
    }
    return false;
}

QString InsercionDeLinea(const QString& linea) {
    const Tokens tokens = ado::sql::Tokenizar(linea);
    qsizetype inicio = -1;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        // A word or parameter containing # makes the whole line give an empty text.
        if ((tokens[i].tipo == TipoToken::Palabra || tokens[i].tipo == TipoToken::Parametro) &&
            tokens[i].texto.contains(QLatin1Char('#')))
            return {};
        // The first INSERT followed by INTO, skipping insignificant tokens between them, marks the
        // start. "x; INSERT INTO T VALUES (1)" gives "INSERT INTO T VALUES (1)".
        if (inicio < 0 && tokens[i].Es("INSERT")) {
            qsizetype j = i + 1;
            while (j < tokens.size() && !tokens[j].Significativo())
                ++j;
            if (j < tokens.size() && tokens[j].Es("INTO"))
                inicio = i;
        }
    }
    return inicio < 0 ? QString() : Unir(tokens.mid(inicio));
}

QString ReescribirSsMaCuentas(const QString& lote, const QString& ruta, bool confidencial) {
    // The rewrite applies only to a path containing VISTAS or COMPLETO, in any case, and a batch
    // that creates dbo.SS_MA_CUENTAS. The whole batch is then replaced, not just that statement.
    const bool rutaVistas = ruta.contains(QLatin1String("VISTAS"), Qt::CaseInsensitive) ||
                            ruta.contains(QLatin1String("COMPLETO"), Qt::CaseInsensitive);
    if (!rutaVistas || !CreaSsMaCuentas(Significativos(ado::sql::Tokenizar(lote))))
        return lote;
    // The confidential form keeps only the accounts whose user group matches the TA_USUARIOS row
    // for SYSTEM_USER.
    if (confidencial)
        return QStringLiteral("CREATE VIEW dbo.SS_MA_CUENTAS ") + QStringLiteral(" AS ") +
               QStringLiteral(" SELECT MA_CUENTAS.* ") + QStringLiteral(" FROM MA_CUENTAS_USUARIOS INNER JOIN ") +
               QStringLiteral(" MA_CUENTAS ON  ") +
               QStringLiteral(" MA_CUENTAS_USUARIOS.Cuenta = MA_CUENTAS.CODIGO INNER  ") +
               QStringLiteral(" Join TA_USUARIOS ON ") +
               QStringLiteral(" MA_CUENTAS_USUARIOS.GrupoUser = TA_USUARIOS.Grupo  ") +
               QStringLiteral(" Where (TA_USUARIOS.Nombre = SYSTEM_USER)");
    return QStringLiteral("CREATE VIEW dbo.SS_MA_CUENTAS ") + QStringLiteral(" AS ") + QStringLiteral(" SELECT * ") +
           QStringLiteral(" FROM MA_CUENTAS");
}

QString EntradaLogScript(const QDateTime& momento, qint32 nativo, const QString& descripcion,
                         const QString& lote) {
    const auto& r = ui::regional();
    const QString fin = QStringLiteral("\r\n");
    // The entry is a star row, the date and time, the native error with its description, a star
    // row, the batch, and a star row, each ending in CR LF.
    return Asteriscos() + fin + momento.date().toString(r.fechaCorta) + QStringLiteral(" - ") +
           momento.time().toString(r.hora) + fin + QStringLiteral("  Error ") + QString::number(nativo) +
           QLatin1Char(' ') + descripcion + fin + Asteriscos() + fin + lote + fin + Asteriscos() + fin;
}

QString NombreLogScript(const QDateTime& momento) {
    const QTime t = momento.time();
    // Fields are not zero-padded: 9:05:03 gives Script953.TXT.
    return QStringLiteral("Script%1%2%3.TXT").arg(t.hour()).arg(t.minute()).arg(t.second());
}

bool NativoExento(qint32 nativo) {
    switch (nativo) {
    case 208: case 1779: case 1781: case 1913: case 2714: case 2729:
        return true;
    default:
        return false;
    }
}

}  // namespace audit
