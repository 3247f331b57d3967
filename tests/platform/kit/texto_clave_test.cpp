/*
 * Checks kit::Texto's password codec. Every password must encode to printable ASCII and decode
 * back, including the empty one and ones with commas, line breaks or non-ASCII letters. Any text
 * that is no code of the current key must decode to itself. The fixture points the installed
 * application at a temporary program folder, so the key is read from a vqauditoria.ini that the
 * test writes there.
 */
#include "platform/kit/texto.h"

#include "platform/ui/aplicacion.h"
#include "support/aplicacion_prueba.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A program folder of its own, so the installation file is the test's.
class CodecClaves : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(carpeta_.isValid());
        auto prueba = std::make_unique<ui::AplicacionPrueba>();
        prueba->carpetaPrograma = carpeta_.path();
        instalada_ = std::make_unique<ui::AplicacionInstalada>(std::move(prueba));
    }
    // Ends the installation before the temporary folder goes away with the fixture.
    void TearDown() override { instalada_.reset(); }
    void Instalacion(const QByteArray& contenido) {
        // Each call truncates and rewrites the whole file.
        QFile f(carpeta_.filePath("vqauditoria.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenido);
    }
    QTemporaryDir carpeta_;
    std::unique_ptr<ui::AplicacionInstalada> instalada_;
    kit::Texto t_;
};

const char* const kClaves[] = {
    "", "a", "secreta", "con,coma", "con espacio y, coma", "año ñandú café",
    "O'Brien''s", "línea\r\nnueva", "\"comillas\"|barra", "ZK", "12345678901234567890123456789012345678901234567890",
};

TEST_F(CodecClaves, RoundTripsEveryPasswordAndWritesOnlySafeCharacters) {
    // One or more characters from '!' to '~', with no blanks or controls, so even the empty
    // password gets a non-empty code.
    const QRegularExpression seguro(QStringLiteral("^[\\x21-\\x7E]+$"));
    for (const char* c : kClaves) {
        const QString clave = QString::fromUtf8(c);
        const QString codigo = t_.CodificarClave(clave);
        EXPECT_TRUE(seguro.match(codigo).hasMatch()) << c << " -> " << codigo.toStdString();
        EXPECT_FALSE(codigo.contains(',')) << c;
        EXPECT_FALSE(codigo.contains('\n') || codigo.contains('\r')) << c;
        EXPECT_EQ(t_.DecodificarClave(codigo), clave) << c;
        if (clave.size() > 2) {
            // Longer passwords must not show through verbatim in their code.
            EXPECT_FALSE(codigo.contains(clave)) << c;
        }
    }
}

TEST_F(CodecClaves, SamePasswordGivesSameCodeAndDifferentPasswordsDiffer) {
    EXPECT_EQ(t_.CodificarClave("sa"), t_.CodificarClave("sa"));
    EXPECT_NE(t_.CodificarClave("sa"), t_.CodificarClave("sb"));
}

TEST_F(CodecClaves, TextThatIsNoCodeDecodesToItself) {
    const QString codigo = t_.CodificarClave("clave");
    QString alterado = codigo;
    // Flips the last character between '0' and '1', so the altered code surely differs from the
    // real one.
    alterado[alterado.size() - 1] = alterado.endsWith('0') ? QChar('1') : QChar('0');
    const QString casos[] = {
        "", "clave", "ZK", "ZK123", "ZKGG00112233", "zk", codigo.left(codigo.size() - 2), alterado,
        "ZK" + QString(8, QChar('0')), QString::fromUtf8("ñ,\n"),
    };
    for (const QString& c : casos) EXPECT_EQ(t_.DecodificarClave(c), c) << c.toStdString();
    // Blanks around a code and lower-case hex still decode.
    EXPECT_EQ(t_.DecodificarClave("  " + codigo.toLower() + " "), "clave");
}

TEST_F(CodecClaves, KeyComesFromTheInstallationFile) {
    // Taken while the folder holds no installation file.
    const QString conDefecto = t_.CodificarClave("secreta");
    // No key is compiled in: a well-known name is no default.
    Instalacion("[Seguridad]\r\nClaveCodec=ZoviKit2\r\n");
    EXPECT_NE(t_.CodificarClave("secreta"), conDefecto);
    // An empty ClaveCodec behaves like no key at all.
    Instalacion("[Seguridad]\r\nClaveCodec=\r\n");
    EXPECT_EQ(t_.CodificarClave("secreta"), conDefecto);

    // Section and key names are matched regardless of case.
    Instalacion("[seguridad]\nclavecodec=otra clave\n");
    const QString conOtra = t_.CodificarClave("secreta");
    EXPECT_NE(conOtra, conDefecto);
    EXPECT_EQ(t_.DecodificarClave(conOtra), "secreta");
    // A code made under another key is not taken for one of this key.
    EXPECT_EQ(t_.DecodificarClave(conDefecto), conDefecto);
}

}  // namespace
