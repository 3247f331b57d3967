// Texts that try to leave their SQL literal, as notes, batch numbers and the
// workstation key: each is stored as typed and nothing else runs.
#include "printdata/apoyo_generador.h"
#include "support/textos_hostiles.h"

namespace {

class TextosHostiles : public prueba::GeneradorConDemo {};

TEST_F(TextosHostiles, NotasLotesYPuestoQuedanComoTexto) {
    const QString id = QStringLiteral("000500000001A");
    // The audit row count is taken once before the loop and checked after it, so no text in any
    // pass may add an audit row.
    const QString auditoria = Filas(QStringLiteral("SELECT COUNT(*) FROM ss_auditoria")).value(0);
    for (const QString& texto : prueba::TextosHostilesCortos()) {
        db::DB_Dll& db = db::gDB();
        // The database's own quoting turns the text into a literal. That literal both writes the
        // fixtures and forms the lookup key below.
        const QString lit = db.SQLValue(texto, QStringLiteral("'"));
        Ejecutar(QStringLiteral("UPDATE V_MV_CPTE_Observ SET Observacion = ") + lit +
                 QStringLiteral(" WHERE IDCOMPROBANTE = '") + id + QStringLiteral("' AND Tipo_Obs IN ('EN', 'PP')"));
        Ejecutar(QStringLiteral("UPDATE V_MV_CpteInsumos SET Nro_Lote = ") + lit +
                 QStringLiteral(" WHERE IDCOMPROBANTE = '") + id + QStringLiteral("' AND IDARTICULO = '0004'"));
        // The workstation key is set to the text as typed, and the checks find the built rows by
        // it in the Usuario column.
        startup::gSeccionPC = texto;
        Generar(QStringLiteral("FC"), id);

        const QString clave = QStringLiteral(" FROM AUX_MV_CPTE WHERE Usuario = ") + lit;
        EXPECT_EQ(Filas(QStringLiteral("SELECT DISTINCT Encabezado") + clave), QStringList{texto})
            << texto.toStdString();
        EXPECT_EQ(Filas(QStringLiteral("SELECT PieDePagina") + clave + QStringLiteral(" AND Tipo = '' AND PieDePagina IS NOT NULL")),
                  QStringList{texto})
            << texto.toStdString();
        // Only the batch number is compared trimmed; the header, footer and key must match the
        // text exactly.
        EXPECT_EQ(Filas(QStringLiteral("SELECT Columna8") + clave + QStringLiteral(" AND Columna1 = '0004'")),
                  QStringList{texto.trimmed()})
            << texto.toStdString();
        // The build of this voucher must still give exactly 13 rows, so no text adds or drops any.
        EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*)") + clave).value(0), QStringLiteral("13"))
            << texto.toStdString();
    }
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM ss_auditoria")).value(0), auditoria);
    // None of the texts may raise a dialog question.
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty());
}

}  // namespace
