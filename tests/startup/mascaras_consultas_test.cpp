/*
 * Tests the query-mask file, which is made of fixed 1202-byte records: name in bytes 0–99, table
 * in 100–199, field list in 200–699, filter in 700–1199 and CR LF at 1200. A new file gets eleven
 * fixed records. Lookup matches the table name regardless of case and surrounding blanks. Creating
 * over an existing file keeps the whole records and appends after the last one. A path that cannot
 * be written yields an error naming it. The fixture supplies the file's path inside the test
 * folder.
 */
#include "entorno_inicio.h"
#include "startup/mascaras_consultas.h"

#include <QFileInfo>

using namespace startup;

namespace {

class Mascaras : public pruebas::EntornoInicio {
protected:
    QString Archivo() const { return Ruta(QStringLiteral("consultas.qxv")); }
};

TEST_F(Mascaras, ArchivoNuevoConOnceRegistrosFijos) {
    ASSERT_TRUE(CrearMascaraConsultas(Archivo()));
    const QByteArray bytes = Leer(Archivo());
    // Eleven records of 1202 bytes each make 13222 bytes.
    ASSERT_EQ(bytes.size(), 11 * 1202);
    for (int k = 0; k < 11; ++k) {
        EXPECT_EQ(bytes.mid(k * 1202 + 1200, 2), QByteArray("\r\n")) << k;
        // In a new record the whole filter area, bytes 700 to 1199, is blank.
        EXPECT_EQ(bytes.mid(k * 1202 + 700, 500), QByteArray(500, ' ')) << k;
    }
    // Index 8 is the ninth record, starting at byte 8 * 1202 = 9616. Its name, table and fields
    // are padded with blanks to 100, 100 and 500 bytes.
    const QByteArray nueve = bytes.mid(8 * 1202, 1202);
    EXPECT_EQ(nueve.mid(0, 100), QByteArray("TAREAS") + QByteArray(94, ' '));
    EXPECT_EQ(nueve.mid(100, 100), QByteArray("V_TA_Tareas") + QByteArray(89, ' '));
    EXPECT_EQ(nueve.mid(200, 500), QByteArray("|Descripcion|IdTarea|") + QByteArray(479, ' '));

    // The leading and trailing blanks and the lower case still find the record whose table is
    // V_TA_Tareas.
    const auto r = BuscarMascaraConsulta(Archivo(), QStringLiteral(" v_ta_tareas "));
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->Campos.trimmed(), QStringLiteral("|Descripcion|IdTarea|"));
    const auto art = BuscarMascaraConsulta(Archivo(), QStringLiteral("V_MA_ARTICULOS"));
    ASSERT_TRUE(art.has_value());
    EXPECT_EQ(art->Campos.trimmed(), QStringLiteral("|DESCRIPCION|IDARTICULO|"));
    // A table with no record gives an empty optional rather than a default record.
    EXPECT_FALSE(BuscarMascaraConsulta(Archivo(), QStringLiteral("MA_OTRA")).has_value());
}

TEST_F(Mascaras, SeAgregaTrasElUltimoRegistroEntero) {
    RegistroMascaraConsulta propio{QStringLiteral("MIA"), QStringLiteral("V_TA_TAREAS"), QStringLiteral("|X|Y|"),
                                   QStringLiteral("X > 1")};
    // The file holds one whole record followed by five stray bytes. Creation keeps that record and
    // appends the eleven fixed ones after it.
    Escribir(QStringLiteral("consultas.qxv"), CodificarMascara(propio) + QByteArray("resto"));
    ASSERT_TRUE(CrearMascaraConsultas(Archivo()));
    // 1 own record + 11 fixed = 12 records, so the five trailing bytes are dropped, not kept.
    EXPECT_EQ(QFileInfo(Archivo()).size(), 12 * 1202);
    // The earlier record wins.
    const auto r = BuscarMascaraConsulta(Archivo(), QStringLiteral("V_TA_Tareas"));
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->Filtro.trimmed(), QStringLiteral("X > 1"));
}

TEST_F(Mascaras, TablaRellenaConCeros) {
    // The table field is padded with NUL bytes instead of blanks and the filter area is filled
    // with 0xFF. Lookup of "ma_uno" must still match "MA_UNO".
    QByteArray registro = CodificarMascara({QStringLiteral("T"), QString(), QStringLiteral("|A|B|"), QString()});
    registro.replace(100, 100, QByteArray("MA_UNO") + QByteArray(94, '\0'));
    registro.replace(700, 500, QByteArray(500, char(0xFF)));
    Escribir(QStringLiteral("consultas.qxv"), registro);
    const auto r = BuscarMascaraConsulta(Archivo(), QStringLiteral("ma_uno"));
    ASSERT_TRUE(r.has_value());
}

TEST_F(Mascaras, UnaRutaQueNoSePuedeEscribirEsUnError) {
    // A directory with the file's name makes the path impossible to open for writing.
    ASSERT_TRUE(QDir(Carpeta()).mkdir(QStringLiteral("consultas.qxv")));
    ErrorRutina e;
    EXPECT_FALSE(CrearMascaraConsultas(Archivo(), &e));
    // A failure leaves a nonzero number in the error, and the description contains the path.
    EXPECT_NE(e.Number, 0);
    EXPECT_TRUE(e.Description.contains(Archivo()));
}

}  // namespace
