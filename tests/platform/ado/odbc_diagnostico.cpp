// Platform numbers for ODBC diagnostic records.
#include "platform/ado/odbc/odbc_diagnostico.h"
#include "platform/ado/tipos.h"

#include <gtest/gtest.h>

namespace ado {
namespace {

// ErrorOdbc chooses Number from the state and the native code. States of class 08 give the generic
// failure whatever base the caller passes. The listed native codes under 23000, 22001, 25000 and
// 42000 map to their own numbers. Any other pair falls back to the base, as 23000 with 515 and
// 42S22 show.
TEST(OdbcDiagnostico, NumerosSegunEstado) {
    struct Caso {
        const char* estado;
        qint32 nativo, base, numero;
    } casos[] = {
        {"08S01", kNativoRed, kErrTextoRechazado, kErrFallaNoEspecificada},
        {"08003", 0, kErrTextoRechazado, kErrFallaNoEspecificada},
        {"08007", 3989, kErrTextoRechazado, kErrFallaNoEspecificada},
        {"23000", kNativoClaveDuplicada, kErrTextoRechazado, kErrIntegridad},
        {"23000", kNativoRestriccion, kErrTextoRechazado, kErrIntegridad},
        {"23000", 515, kErrTextoRechazado, kErrTextoRechazado},
        {"22001", kNativoTruncado, kErrTextoRechazado, kErrTruncado},
        {"42S22", kNativoColumnaDesconocida, kErrTextoRechazado, kErrTextoRechazado},
        {"28000", 18456, kErrFallaNoEspecificada, kErrFallaNoEspecificada},
        // Writes the server refused: never a rejected text.
        {"42000", kNativoDiscoLleno, kErrTextoRechazado, kErrDiscoLleno},
        {"42000", kNativoRegistroLleno, kErrTextoRechazado, kErrDiscoLleno},
        {"25000", kNativoSoloLectura, kErrTextoRechazado, kErrSoloLectura},
        {"42000", kNativoPermisoDenegado, kErrTextoRechazado, kErrEscrituraDenegada},
    };
    // Apart from Number, each field passes through as given, and Source is always ODBC.
    for (const Caso& c : casos) {
        const Error e = odbc::ErrorOdbc(QString::fromLatin1(c.estado), c.nativo, QStringLiteral("texto"), c.base);
        EXPECT_EQ(e.Number, c.numero) << c.estado << " " << c.nativo;
        EXPECT_EQ(e.NativeError, c.nativo) << c.estado;
        EXPECT_EQ(e.SQLState, QString::fromLatin1(c.estado));
        EXPECT_EQ(e.Description, QStringLiteral("texto"));
        EXPECT_EQ(e.Source, QStringLiteral("ODBC"));
    }
}

}  // namespace
}  // namespace ado
