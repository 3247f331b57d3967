/*
 * Tests cJSONScript, which evaluates a JSON text (single quotes allowed) by running each item of
 * its top-level list and joining the outputs into one text. Before each test, the Guion fixture
 * installs scripted dialogs. Alert and input commands then record their questions in
 * dialogos().preguntas and take queued answers instead of showing boxes. The fixture also sets
 * Spanish regional settings and restores the previous ones afterwards. The tests check outputs,
 * dialog traffic and the error number a malformed script throws. They also check that Profundidad
 * is back to zero after a success, a failure or the nesting limit.
 */
#include "texto_legible.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/regional.h"
#include "util/cjsonscript.h"
#include "util/error_util.h"
#include "support/dialogos_guionados.h"

#include <gtest/gtest.h>
#include <memory>

using util::cJSONScript;

namespace {

class Guion : public ::testing::Test {
protected:
    // The raw pointer is taken before the unique_ptr is moved into DialogosInstalados, which then
    // holds the dialogs. dialogos_ is usable only until TearDown resets instalados_.
    void SetUp() override {
        auto d = std::make_unique<ui::DialogosGuionados>();
        dialogos_ = d.get();
        instalados_ = std::make_unique<ui::DialogosInstalados>(std::move(d));
        anterior_ = ui::regional();
        // The current setting is saved before it is replaced, so that TearDown can put it back
        // even after a test changes it, as NumerosEnElFormatoDelPuesto does.
        ui::EstablecerRegional(ui::Regional{});  // Spanish: "," for decimals
    }
    void TearDown() override {
        ui::EstablecerRegional(anterior_);
        instalados_.reset();
    }
    ui::DialogosGuionados& dialogos() { return *dialogos_; }

    // The error number an evaluation raised; 0 when it did not raise.
    static int ErrorDe(cJSONScript& s, const QString& guion) {
        // Only ErrorUtil is caught; any other exception escapes and fails the test. A 0 result
        // therefore means Eval returned normally.
        try {
            s.Eval(guion);
        } catch (const util::ErrorUtil& e) {
            return e.Numero();
        }
        return 0;
    }

    // Wraps the text in that many list brackets, e.g. Anidado(3, "'x'") gives "[[['x']]]". The
    // outermost pair is the one Eval walks itself.
    static QString Anidado(int listas, const QString& dentro) {
        return QStringLiteral("[").repeated(listas) + dentro + QStringLiteral("]").repeated(listas);
    }

private:
    ui::DialogosGuionados* dialogos_ = nullptr;
    std::unique_ptr<ui::DialogosInstalados> instalados_;
    ui::Regional anterior_;
};

}  // namespace

TEST_F(Guion, Salidas) {
    struct Caso {
        const char* guion;
        const char* salida;
    };
    // Command names ignore case ('GeT', 'LT'), while variable names do not: 'X' misses 'x' and
    // falls back to the default. An empty stored value also falls back to the default. '10' LT '9'
    // gives yes, so the values compare as text. The keys of one object run in order, and an
    // unknown key prints as <%NAME(args)%>. Its name is upper-cased and its arguments are joined
    // by commas, with 1.5 as "1,5" and true as "True". The switch on 'B' returns "2", the first
    // case-insensitive match, and case '1' matches the number 1.
    const Caso casos[] = {
        {"['Hello ', {'get': {'name': 'user', 'default': 'guest'}}]", "Hello guest"},
        {"[{'set': {'name': 'x', 'value': '5'}}, {'get': {'name': 'x'}}]", "5"},
        {"[{'set': {'name': 'x', 'value': ''}}, {'get': {'name': 'x', 'default': 'd'}}]", "d"},
        {"[{'set': {'name': 'x', 'value': '5'}}, {'get': {'name': 'X', 'default': 'none'}}]", "none"},
        {"[{'set': {'name': 'a', 'value': 'uno'}, 'get': {'name': 'a'}, 'x': 'y'}]", "uno<%X(y)%>"},
        {"[{'GeT': {'name': 'n', 'default': 'D'}}]", "D"},
        {"[{'set': {'name': 'n', 'value': {'if': {'value1': 'a', 'value2': 'a', 'type': 'eq', 'true': 'si'}}}},"
         " {'get': {'name': 'n'}}]", "si"},
        {"[{'if': {'value1': 'abc', 'value2': 'ABC', 'type': 'eq', 'true': 'yes', 'false': 'no'}}]", "yes"},
        {"[{'if': {'value1': 'abc', 'value2': 'ABC', 'type': 'gt', 'true': 'yes', 'false': 'no'}}]", "yes"},
        {"[{'if': {'value1': 'abc', 'value2': 'ABC', 'type': 'lt', 'true': 'yes', 'false': 'no'}}]", "no"},
        {"[{'if': {'value1': '10', 'value2': '9', 'type': 'LT', 'true': 'yes', 'false': 'no'}}]", "yes"},
        {"[{'if': {'value1': 'B', 'value2': 'a', 'type': 'lt', 'true': 'yes', 'false': 'no'}}]", "yes"},
        {"[{'if': {'value1': 'a', 'value2': 'a', 'type': 'gte', 'true': 'yes', 'false': 'no'}}]", "yes"},
        {"[{'if': {'value1': 'a', 'value2': 'a', 'type': 'lte', 'true': 'yes', 'false': 'no'}}]", "yes"},
        {"[{'if': {'value1': 'b', 'value2': 'a', 'type': 'lte', 'true': 'yes', 'false': 'no'}}]", "no"},
        {"[{'if': {'value1': 'a', 'value2': 'a', 'type': 'ne', 'true': 'yes', 'false': 'no'}}]", "no"},
        {"[{'if': {'value1': 'a', 'value2': 'a', 'type': 'eq'}}]", ""},
        {"[{'switch': {'case': 'B', 'default': 'none', 'items': [{'case': 'a', 'return': '1'},"
         " {'case': 'b', 'return': '2'}, {'case': 'B', 'return': '3'}]}}]", "2"},
        {"[{'switch': {'case': 'c', 'default': 'none', 'items': [{'case': 'a', 'return': '1'}]}}]", "none"},
        {"[{'switch': {'case': '1', 'items': [{'case': 1, 'return': [[1.5]]}]}}]", "1.5"},
        {"[{'switch': {'case': 'x', 'items': []}}]", ""},
        {"[{'fecha': {'formato': 'dd/mm/yyyy', 'dias': '3'}}]", "<%FECHA(dd/mm/yyyy,3)%>"},
        {"[{'usuario': 'x'}]", "<%USUARIO(x)%>"},
        {"[{'Cuenta': ['a', 'b']}, {'vacio': {}}]", "<%CUENTA()%><%VACIO()%>"},
        {"[{'f': {'a': 1.5, 'b': true, 'c': 'x'}}]", "<%F(1,5,True,x)%>"},
        {"[[1.5], [-2e-3], [true, false, null]]", "1.5-0.002truefalsenull"},
        {"[null, 'a', [], {}]", "nulla"},
        {"[{'return': 1.5}, '|', {'return': 'texto'}]", "1,5|texto"},
        {"{}", ""},
        {"[]", ""},
    };
    // Each case gets a fresh instance, so variables set by one case cannot leak into the next.
    for (const Caso& c : casos) {
        const QString guion = QString::fromUtf8(c.guion);
        cJSONScript s;
        EXPECT_EQ(s.Eval(guion), QString::fromUtf8(c.salida)) << c.guion;
        // Depth must be back to zero after every script, not only at the end.
        EXPECT_EQ(s.Profundidad(), 0);
    }
    // None of these scripts may open a dialog.
    EXPECT_TRUE(dialogos().preguntas.isEmpty());
}

// Variables live in the instance across Eval calls, and are not shared between instances. A get
// with no default for an unset name gives the empty text.
TEST_F(Guion, LasVariablesDuranLoQueLaInstancia) {
    cJSONScript s;
    EXPECT_EQ(s.Eval(QStringLiteral("[{'set': {'name': 'x', 'value': '5'}}, {'get': {'name': 'x'}}]")),
              QStringLiteral("5"));
    EXPECT_EQ(s.Eval(QStringLiteral("[{'get': {'name': 'x'}}]")), QStringLiteral("5"));
    EXPECT_EQ(s.Eval(QStringLiteral("[{'set': {'name': 'x', 'value': '6'}}, {'get': {'name': 'x'}}]")),
              QStringLiteral("6"));
    cJSONScript otra;
    EXPECT_EQ(otra.Eval(QStringLiteral("[{'get': {'name': 'x'}}]")), QString());
}

TEST_F(Guion, NumerosEnElFormatoDelPuesto) {
    struct Caso {
        QChar separador;
        const char* salida;
    };
    // A printed number always has a point; "return" gives the workstation's own text.
    const Caso casos[] = {{QLatin1Char(','), "1.5|1,5|<%F(1,5)%>"}, {QLatin1Char('.'), "1.5|1.5|<%F(1.5)%>"}};
    // The thousands separator is always set to the other character, so the two separators never
    // coincide. With ',', {'return': 1.50} gives "1,5": the trailing zero is dropped. An unknown
    // command's argument follows the workstation format too.
    for (const Caso& c : casos) {
        ui::Regional r;
        r.separadorDecimal = c.separador;
        r.separadorMiles = c.separador == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
        ui::EstablecerRegional(r);
        cJSONScript s;
        EXPECT_EQ(s.Eval(QStringLiteral("[[1.5], '|', {'return': 1.50}, '|', {'f': {'a': 1.5}}]")),
                  QString::fromLatin1(c.salida));
    }
}

TEST_F(Guion, MensajesYEntradasPorLaCostura) {
    cJSONScript s;
    EXPECT_EQ(s.Eval(QStringLiteral("[{'ALERT': {'message': 'hi'}}]")), QString());
    ASSERT_EQ(dialogos().preguntas.size(), 1);
    EXPECT_EQ(dialogos().preguntas[0].tipo, QStringLiteral("Mensaje"));
    EXPECT_EQ(dialogos().preguntas[0].texto, QStringLiteral("hi"));
    EXPECT_EQ(dialogos().preguntas[0].titulo, QString());
    // The style is the sum of the two flags. The title stays empty when the script gives none.
    EXPECT_EQ(dialogos().preguntas[0].estilo, ui::kSoloAceptar + ui::kIconoInformacion);

    // Parameters are run in order: prompt, title, default; then the box.
    dialogos().preguntas.clear();
    // Answers are consumed in order. The prompt's and title's inner inputs take "P" and "T", which
    // become the outer box's prompt and title, and the outer box takes "tecleado".
    dialogos().Responder(QStringLiteral("P"));
    dialogos().Responder(QStringLiteral("T"));
    dialogos().Responder(QStringLiteral("tecleado"));
    EXPECT_EQ(s.Eval(QStringLiteral(
                  "[{'input': {'prompt': {'input': {'prompt': 'uno'}}, 'title': {'input': {'prompt': 'dos'}},"
                  " 'default': {'get': {'name': 'v', 'default': 'def'}}}}, '.']")),
              QStringLiteral("tecleado."));
    ASSERT_EQ(dialogos().preguntas.size(), 3);
    EXPECT_EQ(dialogos().preguntas[0].texto, QStringLiteral("uno"));
    EXPECT_EQ(dialogos().preguntas[1].texto, QStringLiteral("dos"));
    EXPECT_EQ(dialogos().preguntas[2].tipo, QStringLiteral("Entrada"));
    EXPECT_EQ(dialogos().preguntas[2].texto, QStringLiteral("P"));
    EXPECT_EQ(dialogos().preguntas[2].titulo, QStringLiteral("T"));
    EXPECT_EQ(dialogos().preguntas[2].datos.value(QStringLiteral("defecto")).toString(), QStringLiteral("def"));

    // A cancelled input box gives the empty text.
    dialogos().preguntas.clear();
    // Nothing is queued, so the box gets no answer. sinRespuesta counts such boxes, so the value 1
    // shows that exactly one went unanswered.
    dialogos().sinRespuesta = 0;
    EXPECT_EQ(s.Eval(QStringLiteral("['<', {'input': {'prompt': 'p'}}, '>']")), QStringLiteral("<>"));
    EXPECT_EQ(dialogos().sinRespuesta, 1);

    // The message and title are commands too, message first.
    dialogos().preguntas.clear();
    dialogos().Responder(QStringLiteral("M"));
    dialogos().Responder(QStringLiteral("T"));
    // The title key is written first, yet "m" is asked before "t". The order comes from the
    // command, not from the key order in the script.
    s.Eval(QStringLiteral("[{'alert': {'title': {'input': {'prompt': 't'}}, 'message': {'input': {'prompt': 'm'}}}}]"));
    ASSERT_EQ(dialogos().preguntas.size(), 3);
    EXPECT_EQ(dialogos().preguntas[0].texto, QStringLiteral("m"));
    EXPECT_EQ(dialogos().preguntas[1].texto, QStringLiteral("t"));
    EXPECT_EQ(dialogos().preguntas[2].texto, QStringLiteral("M"));
    EXPECT_EQ(dialogos().preguntas[2].titulo, QStringLiteral("T"));
}

// Each unreadable script shows exactly one "Parser Error" box and makes Eval return empty text,
// without throwing. The empty script and duplicate keys count as unreadable.
TEST_F(Guion, UnGuionQueNoSeLeeMuestraElErrorDelLector) {
    const char* guiones[] = {"[1,", "'x'", "[{'a':1,'a':2}]", "[tru]", ""};
    for (const char* g : guiones) {
        dialogos().preguntas.clear();
        cJSONScript s;
        EXPECT_EQ(s.Eval(QString::fromUtf8(g)), QString()) << g;
        ASSERT_EQ(dialogos().preguntas.size(), 1) << g;
        const ui::Pregunta& p = dialogos().preguntas[0];
        EXPECT_EQ(p.titulo, QStringLiteral("Parser Error"));
        EXPECT_EQ(p.estilo, ui::kSoloAceptar + ui::kIconoExclamacion);
        EXPECT_FALSE(p.texto.isEmpty()) << g;
    }
    // Only the first script's message is pinned to an exact text; the others only have to be
    // non-empty.
    EXPECT_EQ(dialogos().preguntas[0].texto, QStringLiteral("Invalid JSON"));
}

// Values of the wrong kind throw ErrorUtil to the caller instead of showing a box. An input given
// a list raises kErrMetodo, a null where text is needed raises kErrUsoNulo, and a dictionary where
// a plain value is expected raises kErrTipos, even one shaped like a get command.
TEST_F(Guion, ValoresDeOtraClaseLlegan_alLlamador) {
    struct Caso {
        const char* guion;
        int error;
    };
    const Caso casos[] = {
        {"[1.5]", util::kErrObjetoRequerido},
        {"['a', true]", util::kErrObjetoRequerido},
        {"{'a': 'b'}", util::kErrObjetoRequerido},
        {"[{'alert': 'x'}]", util::kErrObjetoRequerido},
        {"[{'get': 5}]", util::kErrObjetoRequerido},
        {"[{'set': true}]", util::kErrObjetoRequerido},
        {"[{'if': null}]", util::kErrObjetoRequerido},
        {"[{'switch': 'a'}]", util::kErrObjetoRequerido},
        {"[{'input': ['a']}]", util::kErrMetodo},
        {"[{'otro': 1}]", util::kErrObjetoRequerido},
        {"[{'return': true}]", util::kErrObjetoRequerido},
        {"[{'return': {'a': 'b'}}]", util::kErrTipos},
        {"[{'f': {'a': {'get': {'name': 'z'}}}}]", util::kErrTipos},
        {"[{'f': {'a': null}}]", util::kErrUsoNulo},
        {"[{'set': {'name': null, 'value': 'v'}}]", util::kErrUsoNulo},
        {"[{'switch': {'case': 'a'}}]", util::kErrObjetoRequerido},
        {"[{'switch': {'case': 'a', 'items': {'case': 'a'}}}]", util::kErrObjetoRequerido},
        {"[{'switch': {'case': 'a', 'items': ['a']}}]", util::kErrObjetoRequerido},
        {"[[[[{'alert': 7}]]]]", util::kErrObjetoRequerido},
    };
    for (const Caso& c : casos) {
        cJSONScript s;
        EXPECT_EQ(ErrorDe(s, QString::fromUtf8(c.guion)), c.error) << c.guion;
        // Depth must be reset even when Eval leaves by an exception.
        EXPECT_EQ(s.Profundidad(), 0) << c.guion;
    }
    EXPECT_TRUE(dialogos().preguntas.isEmpty());
}

TEST_F(Guion, LimiteDeAnidamiento) {
    const QString excedido = QStringLiteral("ERROR: Nesting level exceeded.");
    cJSONScript s;
    // The top-level list is walked by Eval; below it 41 calls may nest, the
    // innermost text being one of them.
    EXPECT_EQ(s.Eval(Anidado(41, QStringLiteral("'x'"))), QStringLiteral("x"));
    // Going over the limit does not throw: the error text becomes the output.
    EXPECT_EQ(s.Eval(Anidado(42, QStringLiteral("'x'"))), excedido);
    // Going deeper still yields one message, not one per extra level.
    EXPECT_EQ(s.Eval(Anidado(45, QStringLiteral("'x'"))), excedido);
    // The refused call's text takes its place; the rest runs on.
    EXPECT_EQ(s.Eval(QStringLiteral("['a', ") + Anidado(44, QStringLiteral("'x'")) +
                     QStringLiteral(", 'b', {'set': {'name': 'v', 'value': 'ok'}}, {'get': {'name': 'v'}}]")),
              QStringLiteral("a") + excedido + QStringLiteral("bok"));
    // Commands count like lists.
    QString ifs = QStringLiteral("'fondo'");
    // Forty nested ifs plus the innermost text make 41 calls under the top list, just as 41 lists
    // do. The extra if added next makes 42, which is refused.
    for (int i = 0; i < 40; ++i)
        ifs = QStringLiteral("{'if': {'value1': 'a', 'value2': 'a', 'type': 'eq', 'true': %1}}").arg(ifs);
    EXPECT_EQ(s.Eval(QStringLiteral("[") + ifs + QStringLiteral("]")), QStringLiteral("fondo"));
    ifs = QStringLiteral("{'if': {'value1': 'a', 'value2': 'a', 'type': 'eq', 'true': %1}}").arg(ifs);
    EXPECT_EQ(s.Eval(QStringLiteral("[") + ifs + QStringLiteral("]")), excedido);
    // A failed script leaves the whole depth to the next one.
    EXPECT_EQ(ErrorDe(s, Anidado(40, QStringLiteral("{'alert': 1}"))), util::kErrObjetoRequerido);
    // The throw came from 40 levels down, yet depth is back to zero, so a 41-deep script still
    // fits afterwards.
    EXPECT_EQ(s.Profundidad(), 0);
    EXPECT_EQ(s.Eval(Anidado(41, QStringLiteral("'x'"))), QStringLiteral("x"));
}
