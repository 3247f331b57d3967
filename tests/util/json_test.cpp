/*
 * Pins the JSON reader's behaviour case by case: the tree ParsearJson returns and the exact text
 * ObtieneErrores gives right after. Each case in a table goes through Comprobar, which checks
 * both, with expected trees built by the prueba_json helpers. Besides standard JSON, the tables
 * fix the reader's tolerances and how it recovers from errors with partial trees. Separate tests
 * cover the reset of errors per parse, locale independence, the depth limit, the cap on error
 * text, and lookup in large dictionaries.
 */
#include "texto_legible.h"
#include "arbol_json.h"
#include "util/json.h"

#include <gtest/gtest.h>
#include <optional>

using namespace prueba_json;
using util::JSON::ObtieneErrores;
using util::JSON::ParsearJson;

namespace {

// A case either expects no tree, with only an error text, or a tree that may still come with error
// lines: several error cases return a partial tree.
struct Caso {
    const char* nombre;
    QString texto;
    std::optional<ValorJson> arbol;  // nullopt: nothing
    QString errores;                 // lines joined; each ends in CR LF
};

// Builds the expected error text. Each line ends in CR LF, so {"a", "b"} gives a\r\nb\r\n.
QString Lineas(std::initializer_list<const char*> lineas) {
    QString s;
    for (const char* l : lineas) s += QString::fromUtf8(l) + QStringLiteral("\r\n");
    return s;
}

void Comprobar(const Caso& c) {
    SCOPED_TRACE(c.nombre);
    const std::optional<ValorJson> r = ParsearJson(c.texto);
    // Errors are read right after the parse, since the error text belongs to the last call of
    // ParsearJson.
    EXPECT_EQ(ObtieneErrores(), c.errores);
    // An ASSERT, so the trees below are dereferenced only when both exist.
    ASSERT_EQ(r.has_value(), c.arbol.has_value());
    if (r) {
        EXPECT_TRUE(*r == *c.arbol) << qPrintable(Describir(*r)) << "\n  en vez de\n"
                                    << qPrintable(Describir(*c.arbol));
    }
}

}  // namespace

TEST(ParsearJson, JsonEstandar) {
    // Text after the top value is ignored without error. Keys keep their written order, and keys
    // differing only in case are distinct.
    const Caso casos[] = {
        {"objeto con lista", QStringLiteral(R"({"a":1,"b":[true,null,"x"]})"),
         D({{"a", N("1")}, {"b", L({B(true), Nul(), T("x")})}}), {}},
        {"vacíos", QStringLiteral(" [ {}, [], \"\" ] "), L({D({}), L({}), T("")}), {}},
        {"números exactos", QStringLiteral("[1.5, -0, 1e3, -2.5E-2, 0.1, 1E+2, 3.10]"),
         L({N("1.5"), N("0"), N("1000"), N("-0.025"), N("0.1"), N("100"), N("3.1")}), {}},
        {"escapes", QStringLiteral(R"(["\"\\\/\b\f\n\r\t", "\u00e9\u00E9", "\ud83d\ude00"])"),
         L({T("\"\\/\b\f\n\r\t"), T("éé"), T("😀")}), {}},
        {"lo que sigue al valor se ignora", QStringLiteral("[1] y esto {"), L({N("1")}), {}},
        {"orden de las claves", QStringLiteral(R"({"z":1,"a":2,"m":3})"),
         D({{"z", N("1")}, {"a", N("2")}, {"m", N("3")}}), {}},
        {"mayúsculas en claves cuentan", QStringLiteral(R"({"a":1,"A":2})"),
         D({{"a", N("1")}, {"A", N("2")}}), {}},
    };
    for (const Caso& c : casos) Comprobar(c);
}

TEST(ParsearJson, Tolerancias) {
    const ValorJson a1b2 = D({{"a", N("1")}, {"b", N("2")}});
    const Caso casos[] = {
        {"apóstrofos", QStringLiteral("{'a':1}"), D({{"a", N("1")}}), {}},
        {"clave desnuda", QStringLiteral("{a:1}"), D({{"a", N("1")}}), {}},
        {"comentario de línea", QStringLiteral("{ \"a\" : 1 // note\n\"b\":2 }"), a1b2, {}},
        {"comentario de bloque", QStringLiteral("{ /* x\n y */ \"a\":1, /**/ \"b\":2 }"), a1b2, {}},
        {"sin comas", QStringLiteral(R"({"a":1 "b":2})"), a1b2, {}},
        {"coma inicial", QStringLiteral(R"({,"a":1,"b":2})"), a1b2, {}},
        {"coma inicial en lista", QStringLiteral("[,1 2]"), L({N("1"), N("2")}), {}},
        {"paréntesis como blancos", QStringLiteral("([1,(2)] )"), L({N("1"), N("2")}), {}},
        {"/ y * sueltos como blancos", QStringLiteral("[1 / 2 * 3]"), L({N("1"), N("2"), N("3")}), {}},
        {"/ termina un comentario de línea", QStringLiteral("[1 // x / 2\n]"), L({N("1"), N("2")}), {}},
        {"cualquier * antes de / cierra el bloque", QStringLiteral("[1 /* a * b / 2]"),
         L({N("1"), N("2")}), {}},
        {"bloque a través de líneas", QStringLiteral("[1 /* a \n // b \n */ 2]"), L({N("1"), N("2")}), {}},
        {"clave con blanco entre comillas", QStringLiteral(R"({"first name":1})"),
         D({{"firstname", N("1")}}), {}},
        {"dos puntos dentro de comillas", QStringLiteral(R"({"a:b":1, 'c:d':2})"),
         D({{"a:b", N("1")}, {"c:d", N("2")}}), {}},
        {"comillas de la otra clase dentro de un texto", QStringLiteral(R"(["it's", 'di "x"'])"),
         L({T("it's"), T("di \"x\"")}), {}},
        {"barra ante otra letra se descarta", QStringLiteral(R"(["\q\x"])"), L({T("qx")}), {}},
        {"\\u lee hasta el primer no hexadecimal", QStringLiteral(R"(["\u00g1x", "\u41zz"])"),
         L({T(QString(QChar(0)) + QStringLiteral("x")), T("A")}), {}},
        {"texto sin cerrar no es error", QStringLiteral("[{\"a\":\"abc"),
         L({D({{"a", T("abc")}})}), Lineas({"Missing '}': [{\"a\":\"abc", "Missing ']': [{\"a\":\"abc"})},
        {"número con + y ceros", QStringLiteral("[+007, .5, 5.]"), L({N("7"), N("0.5"), N("5")}), {}},
    };
    for (const Caso& c : casos) Comprobar(c);
}

TEST(ParsearJson, LineasDeError) {
    // A bare value, an empty text or a comment alone gives no tree and just "Invalid JSON", with
    // no CR LF. Other errors give lines ending in CR LF and often a partial tree. A misspelt
    // literal becomes false or an empty value and reading goes on, quoting the text from its
    // 1-based position: t in {"a":tru} is at 6. A Missing line quotes at most the last 20
    // characters, so the 27-character text shows only _larga":"0123456789". A number cut off by
    // the end becomes an empty value, and a bad number ends the container read with the members so
    // far.
    const Caso casos[] = {
        {"texto suelto", QStringLiteral("'x'"), std::nullopt, QStringLiteral("Invalid JSON")},
        {"vacío", QString(), std::nullopt, QStringLiteral("Invalid JSON")},
        {"solo un comentario", QStringLiteral("  // c\n 5"), std::nullopt, QStringLiteral("Invalid JSON")},
        {"clave repetida", QStringLiteral(R"({"a":1,"a":2})"), D({{"a", N("1")}}),
         Lineas({"Esta clave ya está asociada con un elemento de esta colección: a"})},
        {"lista abierta con blanco", QStringLiteral("[1,2 "), L({N("1"), N("2")}),
         Lineas({"Missing ']': [1,2 "})},
        {"lista abierta tras el número", QStringLiteral("[1,2"), L({N("1"), V()}),
         Lineas({"Missing ']': [1,2"})},
        {"falta } con los últimos 20 caracteres", QStringLiteral(R"({"clave_larga":"0123456789")"),
         D({{"clave_larga", T("0123456789")}}), Lineas({"Missing '}': _larga\":\"0123456789\""})},
        {"booleano mal escrito en objeto", QStringLiteral(R"({"a":tru})"),
         D({{"a", B(false)}, {"tru}", V()}}),
         Lineas({"Invalid Boolean at position 6 : tru}", "Missing '}': {\"a\":tru}"})},
        {"booleano mal escrito en lista sigue", QStringLiteral("[tru, 2]"), L({B(false), N("2")}),
         Lineas({"Invalid Boolean at position 2 : tru, 2]"})},
        {"mayúsculas no son booleano", QStringLiteral("[True]"), std::optional<ValorJson>(L({})),
         Lineas({"No coinciden los tipos: True]"})},
        {"null mal escrito en lista sigue", QStringLiteral("[ nul ,null]"), L({V(), Nul()}),
         Lineas({"Invalid null value at position 3 : nul ,null]"})},
        {"literal mal escrito dentro de un objeto de la lista", QStringLiteral(R"([{"a":tru "b":1}true])"),
         L({D({{"a", B(false)}, {"trub", N("1")}}), B(true)}),
         Lineas({"Invalid Boolean at position 7 : tru \"b\":1}true]"})},
        {"null mal escrito al final", QStringLiteral("[n"), L({V()}),
         Lineas({"Invalid null value at position 2 : n", "Missing ']': [n"})},
        {"clave sin dos puntos", QStringLiteral(R"({"a" 1})"), D({{"a", N("1")}}),
         Lineas({"Invalid Key at position 6 : a"})},
        {"coma tras el último valor", QStringLiteral("[1,]"), L({N("1")}), Lineas({"No coinciden los tipos: ]"})},
        {"coma tras el último miembro", QStringLiteral(R"({"a":1,})"), D({{"a", N("1")}, {"}", V()}}),
         Lineas({"Missing '}': {\"a\":1,}"})},
        {"menos entre dígitos", QStringLiteral("[1-2, 3]"), L({}), Lineas({"No coinciden los tipos: , 3]"})},
        {"dos puntos decimales", QStringLiteral("[1.2.3]"), L({}), Lineas({"No coinciden los tipos: ]"})},
        {"letra donde va un valor", QStringLiteral("[x]"), L({}), Lineas({"No coinciden los tipos: x]"})},
        {"número demasiado grande", QStringLiteral("[1, 79228162514264337593543950336]"), L({N("1")}),
         Lineas({"Desbordamiento: ]"})},
        {"número mal formado en objeto", QStringLiteral(R"({"a":1,"b":--1,"c":2})"), D({{"a", N("1")}}),
         Lineas({"No coinciden los tipos: b"})},
        {"errores anidados", QStringLiteral(R"({"a":[1,]} )"), D({{"a", L({N("1")})}, {"]}", V()}}),
         Lineas({"No coinciden los tipos: ]} ", "Missing '}': {\"a\":[1,]} "})},
    };
    for (const Caso& c : casos) Comprobar(c);
}

TEST(ParsearJson, CadaAnalisisEmpiezaSinErrores) {
    // A failing parse leaves errors behind, a clean one afterwards must clear them, and of two
    // failing parses only the last one's text remains.
    ParsearJson(QStringLiteral("[tru]"));
    ASSERT_FALSE(ObtieneErrores().isEmpty());
    ASSERT_TRUE(ParsearJson(QStringLiteral("[true]")).has_value());
    EXPECT_EQ(ObtieneErrores(), QString());
    ParsearJson(QStringLiteral("[tru]"));
    ParsearJson(QStringLiteral("x"));
    EXPECT_EQ(ObtieneErrores(), QStringLiteral("Invalid JSON"));
}

TEST(ParsearJson, NumerosEnCualquierConfiguracionRegional) {
    // Reading never looks at the workstation's separators.
    const auto r = ParsearJson(QStringLiteral(R"({"a":1.5, "b":"1,5"})"));
    ASSERT_TRUE(r.has_value());
    // Buscar returns a pointer, null for a missing key, so it is checked before use.
    const ValorJson* a = r->ComoDiccionario()->Buscar(QStringLiteral("a"));
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->tipo(), ValorJson::Tipo::Numero);
    EXPECT_EQ(a->ComoNumero().Texto(), QStringLiteral("1.5"));
    EXPECT_EQ(ObtieneErrores(), QString());
}

TEST(ParsearJson, AnidamientoProfundo) {
    const int limite = util::JSON::kProfundidadMaxima;
    {
        // Nesting exactly at kProfundidadMaxima reads with no errors. The loop counts levels by
        // going into the single element, which Elemento takes as index 1.
        const QString texto = QString(limite, QLatin1Char('[')) + QString(limite, QLatin1Char(']'));
        const auto r = ParsearJson(texto);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(ObtieneErrores(), QString());
        ValorJson v = *r;
        int niveles = 0;
        while (v.tipo() == ValorJson::Tipo::Lista) {
            ++niveles;
            if (v.ComoLista()->Cantidad() == 0) break;
            v = v.ComoLista()->Elemento(1);
        }
        EXPECT_EQ(niveles, limite);
    }
    for (const QString& apertura : {QStringLiteral("["), QStringLiteral("{a:")}) {
        // Far deeper than the stack allows: a clear line, no result, no crash.
        const QString texto = apertura.repeated(200000);
        EXPECT_FALSE(ParsearJson(texto).has_value());
        EXPECT_TRUE(ObtieneErrores().startsWith(QStringLiteral("Espacio de pila insuficiente: ")))
            << qPrintable(ObtieneErrores().left(80));
        EXPECT_TRUE(ObtieneErrores().endsWith(QStringLiteral("\r\n")));
    }
}

TEST(ParsearJson, ElTextoDeErroresTieneUnTope) {
    // Every misspelt truth value quotes the rest of the text: without a cap a
    // long text full of them would need memory in the square of its size.
    QString texto = QStringLiteral("{");
    for (int i = 0; i < 50000; ++i) texto += QStringLiteral("k%1:tru ").arg(i);
    ParsearJson(texto);
    const QString errores = ObtieneErrores();
    EXPECT_TRUE(errores.startsWith(QStringLiteral("Invalid Boolean at position 5 : tru k1:tru")));
    // The bound allows the cap, plus the whole text once, plus slack, because the first line alone
    // quotes the rest of the text. Position 5 is the t of the first tru in {k0:tru.
    EXPECT_LE(errores.size(), util::JSON::kLimiteErrores + texto.size() + 100);
}

TEST(ParsearJson, DiccionarioGrandeBuscaYRechazaRepetidas) {
    // Past a few members the dictionary searches by an index: same answers.
    for (int repetida : {0, 5, 16, 17, 39}) {
        QString texto = QStringLiteral("{");
        for (int i = 0; i < 40; ++i) texto += QStringLiteral("k%1:%1,").arg(i);
        texto += QStringLiteral("k%1:-1, z:1}").arg(repetida);
        const auto r = ParsearJson(texto);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(ObtieneErrores(),
                  QStringLiteral("Esta clave ya está asociada con un elemento de esta colección: k%1\r\n").arg(repetida));
        const auto& d = *r->ComoDiccionario();
        EXPECT_EQ(d.Cantidad(), 40);
        for (int i : {0, 15, 16, 17, 39}) {
            const ValorJson* v = d.Buscar(QStringLiteral("k%1").arg(i));
            ASSERT_NE(v, nullptr) << i;
            EXPECT_EQ(v->ComoNumero().Texto(), QString::number(i));
        }
        // Lookup is case sensitive: K1 does not find k1.
        EXPECT_EQ(d.Buscar(QStringLiteral("K1")), nullptr);
        EXPECT_EQ(d.Buscar(QStringLiteral("z")), nullptr);
    }
}
