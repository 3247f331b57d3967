// A fault while the engine reads a report's data (the link lost, a read the
// database refused, the database locked by another connection), met at any
// of its reads (the probe of each declared table, the count, the drawing),
// is told with its own reason: never as a layout naming a missing table. A
// table that is missing is still told so, with the layout's line.
#include "apoyo_reporte.h"

namespace {

using Falla = ado::Connection::Falla;

class LecturaFallida : public prueba::ReporteConDemo {
protected:
    void SetUp() override {
        ReporteConDemo::SetUp();
        EscribirDiseno(QStringLiteral("USUARIOS.rpt"),
                       QStringLiteral("[reporte]\ntitulo = Usuarios\norigen = TA_USUARIOS\n"
                                      "tablas = TA_USUARIOS, TA_CONFIGURACION\n"
                                      "columna = {TA_USUARIOS.NOMBRE} | Nombre | 40\n"));
    }
    // The link back, as the program opens it again.
    void Reabrir() {
        cnn_.Close();
        ASSERT_TRUE(entorno().Abrir(cnn_)) << qPrintable(entorno().Error());
    }
};

TEST_F(LecturaFallida, CadaLecturaDiceSuMotivo) {
    ASSERT_TRUE(Imprimir(QStringLiteral("USUARIOS"))) << qPrintable(dll_.ErrorDescripcion);
    const struct {
        const char* nombre;
        Falla falla;
        const char* motivo;
    } casos[] = {
        {"enlace perdido", Falla::Perdida, "Error general de red"},
        {"lectura denegada", Falla::Rechazo, "Se denegó el permiso"},
        {"base bloqueada", Falla::Bloqueo, "Otra conexión tiene bloqueada la base de datos"},
    };
    for (const auto& c : casos) {
        int k = 0;
        for (;; ++k) {
            ASSERT_LT(k, 100);
            SCOPED_TRACE(testing::Message() << c.nombre << ", en la lectura " << k + 1);
            const qsizetype pdfs = Pdfs().size();
            cnn_.SimularFalla(k, c.falla);
            const bool impreso = Imprimir(QStringLiteral("USUARIOS"));
            const bool alcanzada = !cnn_.FallaPendiente();
            cnn_.SimularFalla(-1, c.falla);
            Reabrir();
            if (!alcanzada) {
                EXPECT_TRUE(impreso) << qPrintable(dll_.ErrorDescripcion);
                break;
            }
            EXPECT_FALSE(impreso);
            EXPECT_EQ(dll_.ErrorNumero, kit::DLL_Print::kErrorImpresion);
            EXPECT_TRUE(dll_.ErrorDescripcion.startsWith(QStringLiteral("No se pudieron leer los datos del reporte")))
                << qPrintable(dll_.ErrorDescripcion);
            EXPECT_TRUE(dll_.ErrorDescripcion.contains(QString::fromUtf8(c.motivo))) << qPrintable(dll_.ErrorDescripcion);
            EXPECT_FALSE(dll_.ErrorDescripcion.contains(QStringLiteral("no existe"))) << qPrintable(dll_.ErrorDescripcion);
            EXPECT_EQ(Pdfs().size(), pdfs);
        }
        // Both tables' probes, the count and the rows were met.
        EXPECT_GE(k, 4) << c.nombre;
    }

    // The voucher layout of the fault's first sighting: its probe.
    cnn_.SimularFalla(0, Falla::Perdida);
    EXPECT_FALSE(Imprimir(QStringLiteral("FC-A")));
    cnn_.SimularFalla(-1, Falla::Perdida);
    Reabrir();
    EXPECT_TRUE(dll_.ErrorDescripcion.startsWith(
        QStringLiteral("No se pudieron leer los datos del reporte \"FC-A.rpt\": [DBNETLIB]")))
        << qPrintable(dll_.ErrorDescripcion);

    EscribirDiseno(QStringLiteral("SINTABLA.rpt"),
                   QStringLiteral("[reporte]\ntitulo = Falta\norigen = TablaQueNoEsta\n"
                                  "columna = {TablaQueNoEsta.A} | A | 40\n"));
    EXPECT_FALSE(Imprimir(QStringLiteral("SINTABLA")));
    EXPECT_EQ(dll_.ErrorDescripcion, QStringLiteral("El archivo de reporte \"SINTABLA.rpt\" tiene un error en la línea "
                                                    "3: la tabla o vista \"TablaQueNoEsta\" no existe."));
}

}  // namespace
