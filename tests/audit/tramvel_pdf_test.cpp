// The summary report run from the form through the real report engine, left
// as a PDF in the installation's PDF folder and read back as text; the
// printer command on a spooler of the test's own.
#include "audit/tramvel_apoyo.h"
#include "db/db_dll.h"
#include "platform/report/motor_reportes.h"
#include "support/pdf_leido.h"
#include "support/planificador_cups.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>

namespace {

class ReporteEnPdf : public prueba::FormularioReporte {
protected:
    void SetUp() override {
        FormularioReporte::SetUp();
        previo_ = kit::InstalarMotorReportes(std::make_unique<report::MotorQt>());
        report::InstalarProveedorConexion([] { return db::gDB().gCnn.get(); });
        vista_ = report::InstalarVistaPrevia([this](const report::Impreso& impreso) { previas << impreso.titulo; });
        // The installation's PDF folder; the demo's layouts are in the program folder.
        ASSERT_TRUE(entorno().FijarInstalacion(QStringLiteral("CarpetaPDF"), QStringLiteral("pdf")));
        ASSERT_TRUE(QFile::exists(entorno().Ruta(QStringLiteral("rp_cn069.rpt"))));
    }
    void TearDown() override {
        report::InstalarVistaPrevia(std::move(vista_));
        report::InstalarProveedorConexion({});
        kit::InstalarMotorReportes(std::move(previo_));
        FormularioReporte::TearDown();
    }
    QString TextoDelPdf() {
        const QDir carpeta(entorno().Ruta(QStringLiteral("pdf")));
        const QStringList pdfs = carpeta.entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time);
        if (pdfs.size() != 1) {
            ADD_FAILURE() << "se esperaba un PDF y hay " << pdfs.size();
            return {};
        }
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), carpeta.filePath(pdfs.first()), QStringLiteral("-")});
        const bool leido = p.waitForFinished(60000) && p.exitCode() == 0;
        QFile::remove(carpeta.filePath(pdfs.first()));   // the next run leaves its own
        if (!leido) {
            ADD_FAILURE() << "pdftotext: " << p.readAllStandardError().toStdString();
            return {};
        }
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    QStringList previas;

private:
    std::unique_ptr<kit::MotorReportes> previo_;
    report::VistaPrevia vista_;
};

TEST_F(ReporteEnPdf, ElResumenDeUnUsuarioSoloMuestraSusIngresos) {
    const QString cantidad =
        Columna(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso WHERE NombreUsuario = 'ANA'")).value(0);
    ASSERT_GT(cantidad.toInt(), 0);
    // Without a user every user's log-ins show.
    form->TBarRep1_Comando(QStringLiteral("PANTALLA"));
    const QString todos = TextoDelPdf();
    for (const char* usuario : {"ANA", "ADMINISTRADOR", "MARTA"})
        EXPECT_TRUE(todos.contains(QStringLiteral("Usuario: ") + QLatin1String(usuario))) << usuario;

    previas.clear();
    form->Cmb_U0->setEditText(QStringLiteral("ana"));
    form->TBarRep1_Comando(QStringLiteral("PANTALLA"));
    EXPECT_TRUE(Preguntas().isEmpty()) << qPrintable(Preguntas().value(0).texto);
    EXPECT_EQ(previas.size(), 1);

    const QString texto = TextoDelPdf();
    EXPECT_TRUE(texto.contains(QStringLiteral("Control de Acceso de Usuarios")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Distribuidora O'Higgins S.A.")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Usuario: ANA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Total general: %1 registro").arg(cantidad))) << qPrintable(texto);
    for (const char* otro : {"ADMINISTRADOR", "MARTA", "OBRIEN", "CARLOS"})
        EXPECT_FALSE(texto.contains(QStringLiteral("Usuario: ") + QLatin1String(otro))) << otro;
    EXPECT_FALSE(texto.contains(QStringLiteral("Cl4ve")));
}

// The typed type is trimmed and so is the stored one ("  NP"): the detail
// keeps the user's actions on that type only.
TEST_F(ReporteEnPdf, ElDetalleFiltraPorUsuarioYTipoDeComprobante) {
    ASSERT_TRUE(QFile::exists(entorno().Ruta(QStringLiteral("rp_cn069D.rpt"))));
    const QString cantidad = Columna(QStringLiteral(
        "SELECT COUNT(*) FROM V_MV_CPTEACCIONES WHERE Usuario = 'ANA' AND TC = '  NP'")).value(0);
    ASSERT_GT(cantidad.toInt(), 0);
    form->chkDetallado->setChecked(true);
    form->Cmb_U0->setEditText(QStringLiteral("Ana"));
    form->Caja(QStringLiteral("TC"))->setText(QStringLiteral(" np"));
    form->TBarRep1_Comando(QStringLiteral("PANTALLA"));
    EXPECT_TRUE(Preguntas().isEmpty()) << qPrintable(Preguntas().value(0).texto);
    const QString texto = TextoDelPdf();
    EXPECT_TRUE(texto.contains(QStringLiteral("Usuario: ANA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Total general: %1 registro").arg(cantidad))) << qPrintable(texto);
    // No row of ANA's other types (a type column, then the voucher id).
    const QStringList otros = Columna(QStringLiteral(
        "SELECT DISTINCT TRIM(TC) FROM V_MV_CPTEACCIONES WHERE Usuario = 'ANA' AND TRIM(TC) NOT IN ('NP', '')"));
    ASSERT_FALSE(otros.isEmpty());
    for (const QString& tc : otros)
        EXPECT_FALSE(texto.contains(QRegularExpression(QStringLiteral("\\s") + tc + QStringLiteral("\\s+\\d{12}"))))
            << qPrintable(tc);
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("\\sNP\\s+\\d{12}"))));
    EXPECT_FALSE(texto.contains(QStringLiteral("Usuario: O'BRIEN")));
}

// "Impresora" with one printer installed and none the default: the operator
// is asked which (a cancel prints nothing) and the job goes there; a printer
// named that the workstation does not have is refused by its name and no job
// goes to the one there is.
TEST_F(ReporteEnPdf, LaImpresoraSinPredeterminadaSePreguntaYNuncaEsOtra) {
    const prueba::PlanificadorCups cups;
    if (!cups.Motivo().isEmpty()) GTEST_SKIP() << "sin planificador CUPS: " << cups.Motivo().toStdString();
    form->TBarRep1_Comando(QStringLiteral("IMPRESORA"));
    ASSERT_EQ(Preguntas().size(), 2);
    EXPECT_EQ(Preguntas().at(0).tipo, QStringLiteral("Impresora"));
    EXPECT_EQ(Preguntas().at(1).texto, QStringLiteral("El usuario ha cancelado el reporte"));

    Preguntas().clear();
    entorno().Dialogos().Responder(QVariantMap{{QStringLiteral("impresora"), QString::fromLatin1(prueba::PlanificadorCups::kCola)}});
    form->TBarRep1_Comando(QStringLiteral("IMPRESORA"));
    ASSERT_EQ(Preguntas().size(), 1) << qPrintable(Preguntas().value(1).texto);
    QString espera = cups.EsperarTrabajos(1);
    ASSERT_TRUE(espera.isEmpty()) << qPrintable(espera);
    ASSERT_EQ(cups.Trabajos().size(), 1);
    EXPECT_TRUE(prueba::TextoDePdf(cups.Trabajos().first()).contains(QStringLiteral("Control de Acceso de Usuarios")));
    EXPECT_TRUE(TextoDelPdf().contains(QStringLiteral("Control de Acceso de Usuarios")));

    Preguntas().clear();
    cups.VaciarSalida();
    startup::gDLLPrint().Impresora = QStringLiteral("Impresora que no existe");
    form->TBarRep1_Comando(QStringLiteral("IMPRESORA"));
    ASSERT_EQ(Preguntas().size(), 1);
    EXPECT_EQ(Preguntas().first().texto,
              QStringLiteral("Ha ocurrido el siguiente error: 20500 La impresora \"Impresora que no existe\" no está "
                             "instalada en este equipo. Impresoras instaladas: \"VQPDF\"."));
    espera = cups.EsperarTrabajos(0);
    ASSERT_TRUE(espera.isEmpty()) << qPrintable(espera);
    EXPECT_TRUE(cups.Trabajos().isEmpty());
    EXPECT_TRUE(QDir(entorno().Ruta(QStringLiteral("pdf"))).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());
}

}  // namespace
