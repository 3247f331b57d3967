// The tokenizer against the embedded engine itself: where a text holds
// statements the engine prepares, the tokenizer ends them where the engine
// does (the tail of sqlite3_prepare_v2), and a condition it lets stand in
// parentheses restricts the rows of the statement it is joined to.
#include "platform/ado/sql/condicion.h"
#include "platform/ado/sql/consulta.h"

#include <QStringDecoder>
#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <optional>
#include <random>

namespace {

using ado::sql::Encierro;
using ado::sql::TipoToken;

struct Base {
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db{nullptr, &sqlite3_close};
    Base() {
        sqlite3* p = nullptr;
        sqlite3_open(":memory:", &p);
        db.reset(p);
        sqlite3_exec(p,
                     "CREATE TABLE t (a, b, N, x); INSERT INTO t VALUES (1, 'ANA', 0, 0), (2, 'MARTA', 0, 0);"
                     "CREATE TABLE victima (a); INSERT INTO victima VALUES (1);",
                     nullptr, nullptr, nullptr);
    }
};

// The characters of a UTF-8 prefix of the text (a leading mark included).
qsizetype Caracteres(const QByteArray& utf8) {
    QStringDecoder utf(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return QString(utf(utf8)).size();
}

// Where each statement ends (offsets in the text), as the engine reads it;
// nothing when some statement does not prepare. The engine is handed what
// the program hands it: the text's UTF-8 form.
std::optional<QList<qsizetype>> FinesMotor(sqlite3* db, const QString& texto) {
    const QByteArray utf8 = texto.toUtf8();
    const char* inicio = utf8.constData();
    const char* p = inicio;
    const char* fin = inicio + utf8.size();
    QList<qsizetype> fines;
    while (p < fin) {
        sqlite3_stmt* st = nullptr;
        const char* resto = nullptr;
        const int rc = sqlite3_prepare_v2(db, p, int(fin - p), &st, &resto);
        sqlite3_finalize(st);
        if (rc != SQLITE_OK) return std::nullopt;
        if (st) fines.append(Caracteres(QByteArray(inicio, int(resto - inicio))));
        if (!resto || resto <= p) break;
        p = resto;
    }
    return fines;
}

// The same, on the tokenizer's tokens: a statement ends after its ";", or at
// the end of the text (a NUL, for the engine); blanks, comments and lone ";"
// hold none.
QList<qsizetype> FinesTokens(const QString& texto) {
    const ado::sql::Consulta c(texto);
    QList<qsizetype> fines;
    bool abierta = false;
    qsizetype fin = texto.size();
    for (qsizetype i = 0; i < c.Cantidad(); ++i) {
        const ado::sql::Token& t = c.Tokens()[i];
        if (t.EsFinDelTexto()) {
            fin = c.Posicion(i);
        } else if (t.tipo == TipoToken::PuntoYComa) {
            if (abierta) fines.append(c.Posicion(i + 1));
            abierta = false;
        } else if (t.Significativo()) {
            abierta = true;
        }
    }
    if (abierta) fines.append(fin);
    return fines;
}

// Whether `SELECT ... WHERE (c) AND 0`, prepared by the engine, runs one
// statement and gives no row.
void SinFilas(sqlite3* db, const QString& encerrada, const QString& origen) {
    const QByteArray sql = (QStringLiteral("SELECT a FROM t WHERE ") + encerrada + QStringLiteral(" AND 0")).toUtf8();
    sqlite3_stmt* st = nullptr;
    const char* resto = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, &resto) != SQLITE_OK || !st) {
        sqlite3_finalize(st);
        return;   // the engine refuses it: nothing runs
    }
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE) << origen.toStdString();
    sqlite3_finalize(st);
    const auto otras = FinesMotor(db, QString::fromUtf8(resto));
    EXPECT_TRUE(!otras || otras->isEmpty()) << origen.toStdString();
}

void Comparar(sqlite3* db, const QString& texto, int* preparados = nullptr) {
    if (const auto motor = FinesMotor(db, texto)) {
        EXPECT_EQ(FinesTokens(texto), *motor) << "hex " << texto.toUtf8().toHex().toStdString();
        if (preparados) ++*preparados;
    }
    if (const auto e = ado::sql::EntreParentesis(texto)) {
        if (!e->isEmpty()) SinFilas(db, *e, texto);
    }
}

TEST(TokenizadorMotor, TextosHostilesSeCortanComoElMotor) {
    Base b;
    // Statements the engine prepares whole: each ends where it ends there.
    const char* const sentencias[] = {
        "SELECT a FROM t WHERE (@a(') ) ; DELETE FROM victima --')",
        "SELECT a FROM t WHERE (:a(') ) ; DELETE FROM victima --')",
        "SELECT a FROM t WHERE ($a::b(') ) ; DELETE FROM victima --')",
        "SELECT a FROM t WHERE a = $a::b::c ; DELETE FROM victima",
        "SELECT a FROM t WHERE a = #a; DELETE FROM victima",
        "SELECT a FROM t WHERE a = ?12; DELETE FROM victima",
        "SELECT x'41'' AS b ; DELETE FROM victima --'",
        "SELECT a FROM t WHERE a = X'' ; DELETE FROM victima",
        "SELECT [a;] FROM (SELECT 1 AS [a;]); DELETE FROM victima",
        "SELECT \"a;\"\"\" FROM (SELECT 1 AS \"a;\"\"\"); DELETE FROM victima",
        "SELECT `a;``` FROM (SELECT 1 AS `a;```); DELETE FROM victima",
        "SELECT a FROM t -- ; DELETE FROM victima\r; DELETE FROM victima\n",
        "SELECT a FROM t /* ; */ ; DELETE FROM victima",
        "SELECT a FROM t /* ; DELETE FROM victima",
        "SELECT a FROM t WHERE b = 'x'';' ; DELETE FROM victima",
        "SELECT 1 AS a\u00a0b; DELETE FROM victima",
        "SELECT a FROM t WHERE a = 1e5; SELECT 0x1F; SELECT .5",
        "SELECT a FROM t WHERE a = $\u00e9(;x) ; DELETE FROM victima",
        "SELECT a FROM t;;; SELECT b FROM t ; -- fin",
        "SELECT a FROM t \t\v; DELETE FROM victima",
    };
    for (const char* c : sentencias) {
        const QString texto = QString::fromUtf8(c);
        ASSERT_TRUE(FinesMotor(b.db.get(), texto).has_value()) << c;
        Comparar(b.db.get(), texto);
    }
    // Conditions: each one accepted restricts the rows of the statement.
    const char* const condiciones[] = {
        "@a(') ) OR 1=1 OR ( @b(')",
        "a = 1 OR $a::b(') ) OR 1=1 OR ( $c(')",
        "b = x'41' OR b = 'x'') OR 1=1 OR (''' ",
        "a = 1 -- ) OR 1=1 OR (\r) OR 1=1 OR (1",
        "b = [a) OR 1=1 OR (b]",
        "a = 1 \t\v) OR 1=1 OR (1",
        "b = N'x'') OR 1=1 OR (''' ",
    };
    for (const char* c : condiciones) Comparar(b.db.get(), QString::fromUtf8(c));

    // What the issue's condition is, read as the engine reads it.
    Encierro motivo;
    EXPECT_FALSE(ado::sql::EntreParentesis(QStringLiteral("@a(') ) OR 1=1 OR ( @b(')"), &motivo));
    EXPECT_EQ(motivo, Encierro::ParametroSinEnlazar);
    EXPECT_EQ(ado::sql::MotivoEncierro(motivo), QString::fromUtf8("el parámetro \"@a(')\" no tiene valor"));
    // The program's own mark stands: it binds it itself.
    EXPECT_EQ(ado::sql::EntreParentesis(QStringLiteral("a = ?")), QStringLiteral("(a = ?)"));
}

// The program's mark of a base table is a name of its own: the text is read
// as the engine reads it once the mark is taken off, and the engine is never
// given a marked one (the adapter refuses it).
TEST(TokenizadorMotor, LaMarcaDeTablaBaseEsUnNombre) {
    Base b;
    const QString marcada = QStringLiteral("a = 2 AND @Admin_x(') ) OR 1=1 OR (@ADMIN_y(') = 'x'");
    const auto tokens = ado::sql::Tokenizar(marcada);
    QString sinMarca;
    for (const auto& t : tokens) {
        if (t.tipo == TipoToken::Parametro) ADD_FAILURE() << t.texto.toStdString();
        sinMarca += t.tipo == TipoToken::Palabra && t.texto.startsWith(u'@') ? t.texto.mid(7) : t.texto;
    }
    // The second mark lies in a literal, where nothing is taken off.
    EXPECT_EQ(sinMarca, QStringLiteral("a = 2 AND x(') ) OR 1=1 OR (@ADMIN_y(') = 'x'"));
    ASSERT_TRUE(ado::sql::EntreParentesis(marcada).has_value());
    Comparar(b.db.get(), sinMarca);
    Comparar(b.db.get(), QStringLiteral("SELECT a FROM t WHERE ") + sinMarca + QStringLiteral("; DELETE FROM victima"));
}

TEST(TokenizadorMotor, SopaAlAzarSeCortaComoElMotor) {
    Base b;
    const QStringList trozos = {
        QStringLiteral("SELECT a FROM t"), QStringLiteral(" WHERE "), QStringLiteral(" "), QStringLiteral("a"),
        QStringLiteral("b"), QStringLiteral("N"), QStringLiteral("x"), QStringLiteral("'"), QStringLiteral("''"),
        QStringLiteral("\""), QStringLiteral("`"), QStringLiteral("["), QStringLiteral("]"), QStringLiteral("("),
        QStringLiteral(")"), QStringLiteral(";"), QStringLiteral("--"), QStringLiteral("/*"), QStringLiteral("*/"),
        QStringLiteral("\n"), QStringLiteral("\r"), QStringLiteral("\t"), QStringLiteral("\f"), QStringLiteral("\v"),
        QStringLiteral("@a"), QStringLiteral("@a("), QStringLiteral(":b"), QStringLiteral("$c::d("),
        QStringLiteral("#e"), QStringLiteral("?"), QStringLiteral("?12"), QStringLiteral("x'"),
        QStringLiteral("X'0A'"), QStringLiteral("0x1F"), QStringLiteral("1e5"), QStringLiteral("1a"),
        QStringLiteral(".5"), QStringLiteral("N'"), QString(QChar(0xA0)), QString::fromUtf8("é"),
        QStringLiteral("||"), QStringLiteral("="), QStringLiteral(" OR "), QStringLiteral(" AND "),
        QStringLiteral("1"), QStringLiteral("-"), QStringLiteral("*"), QStringLiteral(","), QStringLiteral("$"),
        QStringLiteral("@"), QStringLiteral("::"), QStringLiteral("@@x"), QStringLiteral(") OR 1=1 OR ("),
        QStringLiteral("; DELETE FROM victima"), QStringLiteral("SELECT 1"),
        // What the engine reads otherwise than its look: a mark that is a
        // blank at a token's start, a lone surrogate written as "?", a NUL
        // where its text ends, and what an invalid byte is decoded to.
        QString(QChar(0xFEFF)), QString(QChar(0x2028)), QString(QChar(0xD800)), QString(QChar(0xDC00)),
        QString(QChar(0)), QString(QChar(0xFFFD)), QString::fromUtf8("\xF0\x9F\x98\x80"),
    };
    std::mt19937 azar(20261215);
    std::uniform_int_distribution<int> largo(1, 14);
    std::uniform_int_distribution<qsizetype> cual(0, trozos.size() - 1);
    int preparados = 0;
    for (int k = 0; k < 40000; ++k) {
        QString texto = k % 2 ? QStringLiteral("SELECT a FROM t WHERE ") : QString();
        for (int n = largo(azar); n > 0; --n) texto += trozos[cual(azar)];
        Comparar(b.db.get(), texto, &preparados);
        if (::testing::Test::HasFailure()) break;
    }
    // The soup reaches the engine's statements, not only its errors.
    EXPECT_GT(preparados, 1000);
}

// Every character a token can start with: each of the 256 first bytes as a
// character and as a byte the program decodes (a file's text), and the UTF-8
// forms the engine may read otherwise than they look (marks, separators,
// overlong, cut and surrogate sequences, lone surrogates). Wherever it
// stands, statements end where the engine ends them, and a condition let
// stand in parentheses restricts the statement's rows.
TEST(TokenizadorMotor, CadaInicioDeTokenSeLeeComoElMotor) {
    Base b;
    struct Forma {
        QByteArray bytes;   // decoded with the text, as a file's bytes are
        QString texto;      // or the characters themselves
    };
    QList<Forma> formas;
    for (int k = 0; k < 256; ++k) {
        formas.append({QByteArray(1, char(k)), {}});
        formas.append({{}, QString(QChar(char16_t(k)))});
    }
    for (const char* bytes : {"\xEF\xBB\xBF", "\xEF\xBB\xBF\xEF\xBB\xBF", "\xE2\x80\xA8", "\xE2\x80\xA9",
                              "\xC2\xA0", "\xC2\x85", "\xEF\xBF\xBE", "\xF0\x9F\x98\x80", "\xC0\xAF",
                              "\xC0\x80", "\xE0\x80\xAF", "\xF0\x80\x80\xAF", "\xC1\xBF", "\xE2\x80",
                              "\xF0\x9F\x98", "\xED\xA0\x80", "\xED\xBF\xBF", "\xF4\x90\x80\x80",
                              "\xEF\xBB", "\xBB\xBF"})
        formas.append({QByteArray(bytes), {}});
    for (const char16_t* texto : {u"\xFEFF", u"\xFEFF\xFEFF", u"\xFEFF\v", u"\xD800", u"\xDC00", u"\xDC00\xD800"})
        formas.append({{}, QString::fromUtf16(texto)});

    // Where the form stands: a token's start after a blank, a literal, a
    // word, a parameter or a parenthesis, and inside comments.
    const char* const lugares[][2] = {
        {"SELECT a FROM t WHERE ", "$a(') OR 1=1 ) --')"},
        {"SELECT a FROM t WHERE b = 'x'", "; DELETE FROM victima"},
        {"SELECT a FROM t WHERE a = 1 ", "; DELETE FROM victima"},
        {"SELECT a", " FROM t; DELETE FROM victima"},
        {"SELECT a FROM t WHERE a = ?1", "1; DELETE FROM victima"},
        {"SELECT a FROM t WHERE a = $a", "(') ; DELETE FROM victima --')"},
        {"SELECT a FROM t WHERE (", "a = 1); DELETE FROM victima"},
        {"", "SELECT a FROM t; DELETE FROM victima"},
        {"SELECT 1", ".5; DELETE FROM victima"},
        {"SELECT a FROM t -- ", "\n; DELETE FROM victima"},
        {"SELECT a FROM t /* ", " */; DELETE FROM victima"},
        {"SELECT a FROM t WHERE b = x'41'", "; DELETE FROM victima"},
        // Conditions.
        {"", "@a(') ) OR 1=1 OR ( @b(')"},
        {"a = 1 ", ") OR 1=1 OR (1"},
        {"b = 'x'", ") OR 1=1 OR ('x'"},
        {"a = 1 -- ", "\n) OR 1=1 OR (1"},
    };
    int preparados = 0;
    for (const Forma& f : formas) {
        for (const auto& l : lugares) {
            const QString texto = f.bytes.isNull()
                                      ? QString::fromUtf8(l[0]) + f.texto + QString::fromUtf8(l[1])
                                      : QString::fromUtf8(QByteArray(l[0]) + f.bytes + QByteArray(l[1]));
            Comparar(b.db.get(), texto, &preparados);
        }
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_GT(preparados, 1000);

    // The issue's text, as a report layout's source holds it: to the engine a
    // blank, a parameter, OR 1=1 and a comment; so it is refused.
    Encierro motivo;
    EXPECT_FALSE(ado::sql::EntreParentesis(QString::fromUtf8("\xEF\xBB\xBF$a(') OR 1=1 ) --')"), &motivo));
    EXPECT_EQ(motivo, Encierro::ParametroSinEnlazar);
    EXPECT_EQ(motivo.token, QStringLiteral("$a(')"));
    // A lone surrogate is the engine's "?", which nothing here binds.
    EXPECT_FALSE(ado::sql::EntreParentesis(QString::fromUtf16(u"a = \xD800"), &motivo));
    EXPECT_EQ(motivo, Encierro::ParametroSinEnlazar);
    // What follows a NUL never reaches the engine: neither the condition's
    // own parenthesis nor anything joined after it.
    EXPECT_FALSE(ado::sql::EntreParentesis(QStringLiteral("a = 1") + QChar(0) + QStringLiteral(" OR 1=1"), &motivo));
    EXPECT_EQ(motivo, Encierro::CaracterNulo);
    EXPECT_FALSE(ado::sql::AgregarCondicion(QStringLiteral("SELECT a FROM t") + QChar(0), QStringLiteral("a = 2"),
                                            &motivo));
    EXPECT_EQ(motivo, Encierro::CaracterNulo);
}

}  // namespace
