// "Ver  Comprobante" end to end on the demo database: a row of the audit grid
// goes through the dispatcher, the real print-data builders, the voucher
// printer and its output to the report engine, which leaves the preview's PDF
// in the installation's PDF folder; an order with a kitchen destination sends
// its ticket through a real pseudo-terminal.
#include "audit/apoyo_ventana.h"
#include "audit/fh_ocx.h"
#include "platform/kit/dll_print.h"
#include "platform/report/motor_reportes.h"
#include "platform/ui/regional.h"
#include "startup/estado_inicio.h"
#include "support/par_terminales.h"
#include "support/pdf_leido.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QHash>
#include <QRegularExpression>
#include <QSerialPort>

namespace {

const QString kUsuario = QStringLiteral("AUDITOR E2E");

class VerComprobante : public prueba::VentanaEnDemo {
protected:
    void SetUp() override {
        VentanaEnDemo::SetUp();
        ui::EstablecerRegional(ui::Regional{});
        ASSERT_TRUE(entorno().FijarInstalacion(QStringLiteral("CarpetaPDF"), CarpetaPdf()));
        motorAnterior_ = kit::InstalarMotorReportes(std::make_unique<report::MotorQt>());
        vistaAnterior_ = report::InstalarVistaPrevia(
            [this](const report::Impreso& impreso) { previas << impreso.titulo; });
    }
    void TearDown() override {
        report::InstalarVistaPrevia(std::move(vistaAnterior_));
        kit::InstalarMotorReportes(std::move(motorAnterior_));
        VentanaEnDemo::TearDown();
    }

    QString CarpetaPdf() { return entorno().Ruta(QStringLiteral("pdf")); }
    QStringList Pdfs() { return QDir(CarpetaPdf()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name); }
    QString TextoPdf(const QString& nombre) { return prueba::TextoDePdf(QDir(CarpetaPdf()).filePath(nombre)); }
    QString Unico(const QString& sql) { return prueba::ColumnaDeConsulta(sql).value(0).trimmed(); }

    // Audit rows of this test's own user, today, one per voucher; the view
    // run for that user shows exactly them. Returns each voucher's grid row.
    QHash<QString, int> MostrarFilas(const QList<QPair<QString, QString>>& comprobantes) {
        const QString hoy = prueba::EntornoPrueba::Referencia().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        int menu = 900000;
        for (const auto& [tc, id] : comprobantes)
            EXPECT_TRUE(db::gDB().gCnn->Execute(
                QStringLiteral("INSERT INTO ss_auditoria (fechaHora, Usuario, Equipo, Programa, Ventana, Accion, TC, "
                               "IdComprobante, Descripcion, menu) VALUES ('%1', '%2', 'CAJA-9', 'FACTURACION', "
                               "'Facturación', 'Modificación', '%3', '%4', 'Comprobante', %5)")
                    .arg(hoy, kUsuario, tc, id)
                    .arg(++menu)));
        const QString dia = prueba::EntornoPrueba::Referencia().date().toString(QStringLiteral("dd/MM/yyyy"));
        ventana->cboVista->setEditText(QStringLiteral("Completa"));
        ventana->cmdUsuario->setEditText(kUsuario);
        ventana->FhOcx1->txtFechas(0)->setText(dia);
        ventana->FhOcx1->txtFechas(1)->setText(dia);
        ventana->FhOcx1->txtFechas_LostFocus(0);
        ventana->CmdEjecutar_Click();
        const grid::ModeloGrilla& g = ventana->VqDbGrid1->Grilla();
        const int colTc = ventana->VqDbGrid1->IndexColGrid(QStringLiteral("TC"));
        const int colId = ventana->VqDbGrid1->IndexColGrid(QStringLiteral("IdComprobante"));
        QHash<QString, int> filas;
        for (int f = 1; f <= g.FilasDatos(); ++f)
            filas.insert(g.TextMatrix(f, colTc).trimmed() + QLatin1Char('/') + g.TextMatrix(f, colId), f);
        EXPECT_EQ(filas.size(), comprobantes.size());
        return filas;
    }
    void Ver(int fila) {
        QDir(CarpetaPdf()).removeRecursively();
        entorno().Dialogos().preguntas.clear();
        previas.clear();
        ventana->VqDbGrid1->SetRow(fila);
        ventana->cmdReimprimir_Click();
    }

    QStringList previas;

private:
    std::unique_ptr<kit::MotorReportes> motorAnterior_;
    report::VistaPrevia vistaAnterior_;
};

// An invoice, a receipt and a payment order: the preview opens once and its
// PDF shows the number, the customer, the lines and the total.
TEST_F(VerComprobante, FacturaReciboYOrdenDePagoSeVenEnLaVistaPreviaYSuPdf) {
    struct Caso {
        const char* tc;
        const char* titulo;
        const char* tipo;        // the type's description, the preview's title with the number
        const char* archivo;
        const char* renglones;   // the lines' own text, for this voucher
    };
    const Caso casos[] = {
        {"  FC", "Factura B", "Factura", "FC-B",
         "SELECT DESCRIPCION FROM V_MV_CpteInsumos WHERE TC = '%1' AND IDCOMPROBANTE = '%2'"},
        {"CBCT", "Recibo de Cobranza", "Recibo de Cobranza", "CBCT",
         "SELECT COLUMNA4 FROM AUX_MV_CPTE WHERE TRIM(TC) = TRIM('%1') AND IdComprobante = '%2' AND TRIM(COLUMNA4) <> ''"},
        {" OPG", "Orden de Pago", "Orden de Pago", "LiqOPG",
         "SELECT COLUMNA4 FROM AUX_MV_CPTE WHERE TRIM(TC) = TRIM('%1') AND IdComprobante = '%2' AND TRIM(COLUMNA4) <> ''"},
    };
    QList<QPair<QString, QString>> comprobantes;
    for (const Caso& c : casos) {
        const QString tc = QString::fromLatin1(c.tc);
        const QString filtroLetra = tc == QLatin1String("  FC") ? QStringLiteral(" AND IdComprobante LIKE '%B'") : QString();
        comprobantes.append({tc, Unico(QStringLiteral("SELECT IdComprobante FROM V_MV_CPTE WHERE TC = '%1'%2 ORDER BY ID")
                                           .arg(tc, filtroLetra))});
        ASSERT_FALSE(comprobantes.last().second.isEmpty()) << c.tc;
    }
    const QHash<QString, int> filas = MostrarFilas(comprobantes);

    for (int i = 0; i < int(std::size(casos)); ++i) {
        const Caso& c = casos[i];
        const auto& [tc, id] = comprobantes[i];
        SCOPED_TRACE(qPrintable(tc + QLatin1Char('/') + id));
        ASSERT_TRUE(filas.contains(tc.trimmed() + QLatin1Char('/') + id));
        Ver(filas.value(tc.trimmed() + QLatin1Char('/') + id));

        EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty()) << qPrintable(entorno().Dialogos().preguntas.value(0).texto);
        EXPECT_EQ(previas, QStringList{QString::fromUtf8(c.tipo) + QLatin1Char(' ') + prueba::NumeroImpreso(id)});
        ASSERT_EQ(Pdfs().size(), 1);
        EXPECT_TRUE(Pdfs()[0].startsWith(QString::fromLatin1(c.archivo) + QLatin1Char('_'))) << qPrintable(Pdfs()[0]);
        const QString texto = TextoPdf(Pdfs()[0]);
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.titulo)));
        EXPECT_TRUE(texto.contains(prueba::NumeroImpreso(id)));
        const QString cabecera = QStringLiteral(" FROM V_MV_CPTE WHERE TC = '%1' AND IdComprobante = '%2'").arg(tc, id);
        const QString cliente = Unico(QStringLiteral("SELECT Nombre") + cabecera);
        EXPECT_TRUE(texto.contains(cliente.left(30))) << qPrintable(cliente) << "\n" << qPrintable(texto);
        const QStringList renglones = prueba::ColumnaDeConsulta(QString::fromLatin1(c.renglones).arg(tc, id));
        EXPECT_FALSE(renglones.isEmpty());
        for (const QString& r : renglones) EXPECT_TRUE(texto.contains(r.trimmed().left(20))) << qPrintable(r);
        const QString total = prueba::ImporteRegional(Unico(QStringLiteral("SELECT Importe") + cabecera).toDouble());
        EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("(Total|TOTAL|Total pagado):\\s+") +
                                                      QRegularExpression::escape(total))))
            << qPrintable(total) << "\n" << qPrintable(texto);
    }
}

// A row whose voucher is not in the database: the builders write no line of
// it, so nothing is printed, not even its empty form, and the operator is
// told once; nothing breaks.
TEST_F(VerComprobante, ComprobanteInexistenteSeAvisaYNoSeImprime) {
    const QHash<QString, int> filas = MostrarFilas({{QStringLiteral("  FC"), QStringLiteral("000999999999A")},
                                                    {QStringLiteral("CBCT"), QStringLiteral("000999999999X")}});
    for (auto it = filas.cbegin(); it != filas.cend(); ++it) {
        SCOPED_TRACE(qPrintable(it.key()));
        Ver(it.value());
        ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
        const QString aviso = entorno().Dialogos().preguntas[0].texto;
        EXPECT_TRUE(aviso.contains(QRegularExpression(QStringLiteral(
            "^.+ 0009-99999999: el formulario \\S+\\.rpt no encuentra nada que imprimir\\. No se imprime\\.$"))))
            << qPrintable(aviso);
        EXPECT_TRUE(previas.isEmpty());
        EXPECT_TRUE(Pdfs().isEmpty());
    }
}

// The order with the kitchen destination sends its kitchen ticket to the demo
// workstation's printer on COM9, here one end of a pseudo-terminal pair; no
// report is printed for it.
TEST_F(VerComprobante, ComandaDeCocinaSaleEnLaComandera) {
    prueba::ParTerminales par(entorno().Ruta(QStringLiteral("comandera")), entorno().Ruta(QStringLiteral("lectura")));
    if (!par.Hay()) GTEST_SKIP() << "socat no está instalado";
    ASSERT_TRUE(par.Listo()) << qPrintable(par.Mensajes());
    QSerialPort lector;
    lector.setPortName(entorno().Ruta(QStringLiteral("lectura")));
    ASSERT_TRUE(lector.open(QIODevice::ReadOnly)) << qPrintable(lector.errorString());

    const QHash<QString, int> filas = MostrarFilas({{QStringLiteral("PECO"), QStringLiteral("000500000001X")}});
    ASSERT_EQ(filas.size(), 1);
    Ver(filas.cbegin().value());
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty()) << qPrintable(entorno().Dialogos().preguntas.value(0).texto);

    QByteArray leido;
    const QByteArray corte("\x1D\x56\x00", 3);
    while (!leido.endsWith(corte) && lector.waitForReadyRead(10000)) leido += lector.readAll();
    EXPECT_TRUE(leido.endsWith(corte)) << leido.toHex(' ').toStdString();
    for (const char* esperado : {"** COCINA **\n", "MESA:12  Mozo:Jorge Medina\n", "1,00  Milanesa napolitana\n", "1,00  Bife de chorizo\n"})
        EXPECT_TRUE(leido.contains(esperado)) << esperado << "\n" << leido.toStdString();
    EXPECT_FALSE(leido.contains("Gaseosa"));
    EXPECT_TRUE(Pdfs().isEmpty());
    EXPECT_TRUE(previas.isEmpty());
}

}  // namespace
