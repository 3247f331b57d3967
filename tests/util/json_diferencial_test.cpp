// Standard JSON read by our reader gives the tree Qt's reader gives; numbers
// are compared as decimals.
#include "texto_legible.h"
#include "arbol_json.h"
#include "fuzz/generador_json.h"
#include "diferencia_json.h"
#include "util/json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <gtest/gtest.h>

using diferencia_json::Diferencia;
using util::ValorJson;

namespace {

// Our tree and Qt's for one text; empty when they agree and both read it cleanly.
QString Comparar(const QString& texto) {
    // Qt reads the UTF-8 bytes of the text. A text Qt rejects counts as a difference, so only
    // standard JSON belongs here.
    QJsonParseError error;
    const QJsonDocument qt = QJsonDocument::fromJson(texto.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) return QStringLiteral("Qt no lo lee: ") + error.errorString();
    const std::optional<ValorJson> nuestro = util::JSON::ParsearJson(texto);
    // Standard JSON must read with no error lines at all, not just give a result.
    if (!util::JSON::ObtieneErrores().isEmpty()) return QStringLiteral("errores: ") + util::JSON::ObtieneErrores();
    if (!nuestro) return QStringLiteral("sin resultado");
    // Qt's document holds an array or an object at the top. Wrapping it as a QJsonValue lets
    // Diferencia walk both trees from the root path $.
    return Diferencia(*nuestro, qt.isArray() ? QJsonValue(qt.array()) : QJsonValue(qt.object()),
                      QStringLiteral("$"));
}

}  // namespace

TEST(JsonDiferencial, TextosElegidos) {
    // Both readers must read 500 levels of arrays, and 500 levels of objects, completely.
    const QString profundo = QStringLiteral("[").repeated(500) + QStringLiteral("1") + QStringLiteral("]").repeated(500);
    const QString objetos = QStringLiteral("{\"a\":").repeated(500) + QStringLiteral("{}") + QStringLiteral("}").repeated(500);
    QString largo = QStringLiteral("[\"");
    // The long string puts an escape group every 1000 pieces, so escapes appear throughout about
    // 800000 characters.
    for (int i = 0; i < 100000; ++i) largo += i % 1000 == 0 ? QStringLiteral("\\n\\u00e9\\\"") : QStringLiteral("abcdefgh");
    largo += QStringLiteral("\"]");
    // Numbers with more than 15 significant digits, such as the range edges, reach MismoNumero's
    // last step, which compares the two values as doubles.
    const QString casos[] = {
        profundo,
        objetos,
        largo,
        QStringLiteral(R"(["\"\\\/\b\f\n\r\t", "\u0000\u001F\u00e9\uFFFF", "a/b*c(d)//e/*f*/"])"),
        QStringLiteral(R"(["\ud83d\ude00", "😀", "\uD834\uDD1E𝄞"])"),
        QString::fromUtf8(R"([79228162514264337593543950335, -79228162514264337593543950335,
                          0.0000000000000000000000000001, -1e-28, 1.0000000000000000000000000001,
                          123456789012345678901234567.8, 9007199254740993, -9223372036854775808,
                          1e25, 1E-5, 0.1, 0, -0])"),
        QStringLiteral(R"j({"clave/rara*(x)": [], "ñandú€": {}, "𝄞": null, "a:b": true, "": false})j"),
        QStringLiteral(" \r\n\t[ ] "),
    };
    for (const QString& texto : casos) EXPECT_EQ(Comparar(texto), QString()) << qPrintable(texto.left(120));
}

TEST(JsonDiferencial, DocumentosAlAzar) {
    // The fixed seed makes the documents the same on every run, so a failing index can be
    // reproduced.
    generador_json::Azar azar(20261214);
    for (int i = 0; i < 2000; ++i) {
        const QString texto = generador_json::Documento(azar);
        const QString diferencia = Comparar(texto);
        // Stops at the first difference, since later ones would repeat it. Prints at most 2000
        // characters of the document.
        ASSERT_EQ(diferencia, QString()) << "documento " << i << ": " << qPrintable(texto.left(2000));
    }
}
