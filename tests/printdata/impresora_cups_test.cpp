// The printer destination on a real print spooler: a private CUPS scheduler
// with one PDF queue and no default printer, the access report and a voucher
// of two copies printed to it by name, each job read back (pages, a page
// drawn) against the PDF the e-mail destination writes for the same report; a
// printer name the spooler does not have prints nowhere, and with no name the
// operator chooses the printer.
#include "printdata/reimpresion_con_demo.h"
#include "platform/ui/archivo_provisional.h"
#include "support/planificador_cups.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPrinterInfo>

namespace {

using prueba::PlanificadorCups;

int PaginasDe(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return -1;
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("(?m)^Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// A page drawn in grey at a low resolution by poppler.
QImage Pagina(const QString& pdf, int pagina, const QString& carpeta) {
    const QString base = QDir(carpeta).filePath(QFileInfo(pdf).completeBaseName() + QStringLiteral("-p%1").arg(pagina));
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-f"), QString::number(pagina), QStringLiteral("-l"),
                                         QString::number(pagina), QStringLiteral("-r"), QStringLiteral("50"),
                                         QStringLiteral("-gray"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                         pdf, base});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

// Share of the pixels that differ clearly between two pages of one size.
double Diferencia(const QImage& a, const QImage& b) {
    if (a.isNull() || a.size() != b.size()) return 1.0;
    qint64 distintos = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* fa = a.constScanLine(y);
        const uchar* fb = b.constScanLine(y);
        for (int x = 0; x < a.width(); ++x)
            if (std::abs(int(fa[x]) - int(fb[x])) > 64) ++distintos;
    }
    return double(distintos) / (qint64(a.width()) * a.height());
}

class ImpresoraCups : public prueba::ReimpresionConDemo {
protected:
    // One scheduler for the suite: starting one takes a while.
    static std::unique_ptr<PlanificadorCups>& Cups() {
        static std::unique_ptr<PlanificadorCups> cups;
        return cups;
    }
    static void SetUpTestSuite() { Cups() = std::make_unique<PlanificadorCups>(); }
    static void TearDownTestSuite() { Cups().reset(); }   // stopped whatever the checks said

    void SetUp() override {
        if (!Cups()->Motivo().isEmpty()) GTEST_SKIP() << "sin planificador CUPS: " << Cups()->Motivo().toStdString();
        Cups()->VaciarSalida();
        ReimpresionConDemo::SetUp();
    }
    void TearDown() override {
        if (Cups()->Motivo().isEmpty()) ReimpresionConDemo::TearDown();
    }

    // Each job the queue received is the PDF of the same print: as many pages,
    // and its first and last pages drawn alike.
    void MismoContenido(const QString& trabajo, const QString& pdf) {
        SCOPED_TRACE(qPrintable(trabajo + QStringLiteral(" / ") + pdf));
        const int paginas = PaginasDe(pdf);
        ASSERT_GT(paginas, 0);
        EXPECT_EQ(PaginasDe(trabajo), paginas);
        for (int p : {1, paginas}) {
            const QImage impresa = Pagina(trabajo, p, entorno().Carpeta());
            const QImage esperada = Pagina(pdf, p, entorno().Carpeta());
            ASSERT_FALSE(esperada.isNull());
            EXPECT_EQ(impresa.size(), esperada.size()) << "página " << p;
            EXPECT_LT(Diferencia(impresa, esperada), 0.01) << "página " << p;
        }
    }
    QString PdfDe(const QString& nombre) { return QDir(CarpetaPdf()).filePath(nombre); }

    // The queue received one job, drawn as `pdf` is.
    void UnTrabajoComo(const QString& pdf) {
        const QString espera = Cups()->EsperarTrabajos(1);
        ASSERT_TRUE(espera.isEmpty()) << qPrintable(espera);
        ASSERT_EQ(Cups()->Trabajos().size(), 1);
        MismoContenido(Cups()->Trabajos().first(), pdf);
    }

};

// Tens of pages: the printer, at its own resolution, breaks them where the
// PDF does.
TEST_F(ImpresoraCups, ElInformeDeAccesosSaleEnLaColaPorSuNombre) {
    ASSERT_TRUE(QPrinterInfo::availablePrinterNames().contains(QLatin1String(PlanificadorCups::kCola)))
        << qPrintable(QPrinterInfo::availablePrinterNames().join(QLatin1Char(',')));
    for (int i = 0; i < 6; ++i)
        Ejecutar(QStringLiteral("INSERT INTO Control_Acceso (Maquina, Usuario, Formulario, Tarea, Ingreso, "
                                "NombreUsuario) SELECT Maquina, Usuario, Formulario, Tarea, Ingreso, NombreUsuario "
                                "FROM Control_Acceso"));
    // The e-mail destination's PDF of the report, then the printer by name
    // (which leaves its own PDF in the folder too).
    ASSERT_TRUE(Imprimir(QStringLiteral("rp_cn069"), QString(), QStringLiteral("ACME")))
        << qPrintable(dll_.ErrorDescripcion);
    ASSERT_EQ(Pdfs().size(), 1);
    const QString correo = PdfDe(Pdfs().first());
    ASSERT_GE(PaginasDe(correo), 20);
    dll_.Impresora = QString::fromLatin1(PlanificadorCups::kCola);
    ASSERT_TRUE(ImprimirInforme()) << qPrintable(dll_.ErrorDescripcion);
    UnTrabajoComo(correo);
    EXPECT_TRUE(TextoPdf(Cups()->Trabajos().first()).contains(QStringLiteral("Control de Acceso de Usuarios")));
}

// An invoice A configured for the printer "VQPDF" with two copies: one job
// per copy, "ORIGINAL" and "DUPLICADO", each as its PDF shows it.
TEST_F(ImpresoraCups, UnComprobanteConDosCopiasSaleEnLaColaConfigurada) {
    ASSERT_TRUE(ReimprimirFacturaA(QLatin1String(PlanificadorCups::kCola) + QStringLiteral("|Bandeja 1"), 2));
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty()) << qPrintable(entorno().Dialogos().preguntas.value(0).texto);
    EXPECT_TRUE(previas_.isEmpty());
    const QString espera = Cups()->EsperarTrabajos(2);
    ASSERT_TRUE(espera.isEmpty()) << qPrintable(espera);
    const QStringList trabajos = Cups()->Trabajos();
    const QStringList pdfs = Pdfs();
    ASSERT_EQ(trabajos.size(), 2);
    ASSERT_EQ(pdfs.size(), 2);
    const char* leyendas[] = {"ORIGINAL", "DUPLICADO"};
    for (int k = 0; k < 2; ++k) {
        MismoContenido(trabajos[k], PdfDe(pdfs[k]));
        EXPECT_TRUE(TextoPdf(trabajos[k]).contains(QLatin1String(leyendas[k]))) << leyendas[k];
    }
}

// A queue of vouchers can be told apart: each job bears its voucher's type
// and number as the voucher prints them, a receipt's and an invoice's.
TEST_F(ImpresoraCups, CadaTrabajoLlevaElTipoYElNumeroDelComprobante) {
    const QString cola = QString::fromLatin1(PlanificadorCups::kCola);
    ASSERT_TRUE(Reimprimir(QStringLiteral("CBCT"), QStringLiteral("000700000002X"), cola, 1));
    QString espera = Cups()->EsperarTrabajos(1);
    ASSERT_TRUE(espera.isEmpty()) << qPrintable(espera);
    ASSERT_EQ(Cups()->Trabajos().size(), 1);
    EXPECT_EQ(PlanificadorCups::TituloDe(Cups()->Trabajos().first()), QStringLiteral("Recibo de Cobranza 0007-00000002"));

    // An electronic invoice: as many jobs as its copies, each so named.
    Cups()->VaciarSalida();
    ASSERT_TRUE(ReimprimirFacturaA(cola, 1));
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty()) << qPrintable(entorno().Dialogos().preguntas.value(0).texto);
    espera = Cups()->EsperarTrabajos(1);
    ASSERT_TRUE(espera.isEmpty()) << qPrintable(espera);
    const QString factura = FacturaA();
    ASSERT_FALSE(Cups()->Trabajos().isEmpty());
    for (const QString& trabajo : Cups()->Trabajos())
        EXPECT_EQ(PlanificadorCups::TituloDe(trabajo), QStringLiteral("Factura ") + prueba::NumeroImpreso(factura));
}

// A printer this workstation does not have, configured for the voucher type
// or set by the caller, is refused by its name with the installed ones
// listed: nothing is drawn, no job reaches the one queue there is.
TEST_F(ImpresoraCups, UnaImpresoraQueElEquipoNoTieneNoImprimeEnOtra) {
    entorno().Dialogos().Responder(ui::kAbortar);
    ASSERT_TRUE(ReimprimirFacturaA(QStringLiteral("Impresora que no existe|Bandeja 1"), 1));
    const QList<ui::Pregunta>& preguntas = entorno().Dialogos().preguntas;
    ASSERT_FALSE(preguntas.isEmpty());
    EXPECT_TRUE(preguntas.first().texto.contains(
        QStringLiteral("La impresora \"Impresora que no existe\" no está instalada en este equipo. Impresoras "
                       "instaladas: \"VQPDF\".")))
        << qPrintable(preguntas.first().texto);

    dll_.Impresora = QStringLiteral("Impresora que no existe");
    EXPECT_FALSE(ImprimirInforme());
    EXPECT_EQ(dll_.ErrorNumero, kit::DLL_Print::kErrorImpresion);
    EXPECT_TRUE(dll_.ErrorDescripcion.contains(QStringLiteral("\"Impresora que no existe\"")));

    const QString espera = Cups()->EsperarTrabajos(0);
    ASSERT_TRUE(espera.isEmpty()) << qPrintable(espera);
    EXPECT_TRUE(Cups()->Trabajos().isEmpty());
    EXPECT_TRUE(Pdfs().isEmpty());
}

// No printer named and no default one: the printer dialog asks, and the job
// goes to the printer chosen there; a cancel prints nothing, and "print to
// file" there writes that PDF and sends no job.
TEST_F(ImpresoraCups, SinImpresoraPredeterminadaSePreguntaCual) {
    ASSERT_FALSE(QPrinterInfo::availablePrinterNames().isEmpty());
    ASSERT_TRUE(QPrinterInfo::defaultPrinter().isNull());
    EXPECT_FALSE(ImprimirInforme());
    EXPECT_EQ(dll_.ErrorNumero, kit::DLL_Print::kErrorCancelado);
    ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
    EXPECT_EQ(entorno().Dialogos().preguntas.first().tipo, QStringLiteral("Impresora"));
    EXPECT_TRUE(Pdfs().isEmpty());

    entorno().Dialogos().Responder(QVariantMap{{QStringLiteral("impresora"), QString::fromLatin1(PlanificadorCups::kCola)}});
    ASSERT_TRUE(ImprimirInforme()) << qPrintable(dll_.ErrorDescripcion);
    ASSERT_EQ(Pdfs().size(), 1);
    UnTrabajoComo(PdfDe(Pdfs().first()));

    const QString archivo = entorno().Ruta(QStringLiteral("elegido.pdf"));
    entorno().Dialogos().Responder(QVariantMap{{QStringLiteral("archivo"), archivo}});
    ASSERT_TRUE(ImprimirInforme()) << qPrintable(dll_.ErrorDescripcion);
    EXPECT_TRUE(TextoPdf(archivo).contains(QStringLiteral("Control de Acceso de Usuarios")));
    EXPECT_EQ(PaginasDe(archivo), PaginasDe(PdfDe(Pdfs().first())));
    const QString espera = Cups()->EsperarTrabajos(1);
    ASSERT_TRUE(espera.isEmpty()) << qPrintable(espera);
    EXPECT_EQ(Cups()->Trabajos().size(), 1);
}

// A queue its administrator stopped taking jobs: the report to the printer
// fails naming the queue and the reason given, before any PDF is written; a
// voucher of two copies tells the operator once whatever the answer (the
// second copy is not sent to be refused again), and nothing reaches the queue.
TEST_F(ImpresoraCups, UnaColaQueNoAceptaTrabajosSeDiceUnaVez) {
    const QString cola = QString::fromLatin1(PlanificadorCups::kCola);
    const QString motivo = QStringLiteral("Mantenimiento de la impresora");
    ASSERT_TRUE(Cups()->Rechazar(PlanificadorCups::kCola, motivo).isEmpty());
    struct Reabrir {
        ~Reabrir() { Cups()->Aceptar(PlanificadorCups::kCola); }
    } reabrir;
    const QString esperado =
        QStringLiteral("La impresora \"%1\" no acepta trabajos (%2): no se imprimió nada.").arg(cola, motivo);

    dll_.Impresora = cola;
    EXPECT_FALSE(ImprimirInforme());
    EXPECT_EQ(dll_.ErrorNumero, kit::DLL_Print::kErrorColaNoAcepta);
    EXPECT_EQ(dll_.ErrorDescripcion, esperado);
    EXPECT_TRUE(Pdfs().isEmpty());

    for (const int respuesta : {int(ui::kIgnorar), int(ui::kAbortar)}) {
        SCOPED_TRACE(respuesta);
        entorno().Dialogos().preguntas.clear();
        for (int i = 0; i < 3; ++i) entorno().Dialogos().Responder(respuesta);
        ASSERT_TRUE(ReimprimirFacturaA(cola + QStringLiteral("|Bandeja 1"), 2));
        const QList<ui::Pregunta>& preguntas = entorno().Dialogos().preguntas;
        ASSERT_EQ(preguntas.size(), 1);
        EXPECT_TRUE(preguntas.first().texto.contains(esperado)) << qPrintable(preguntas.first().texto);
        EXPECT_TRUE(previas_.isEmpty());
    }
    const QString espera = Cups()->EsperarTrabajos(0);
    ASSERT_TRUE(espera.isEmpty()) << qPrintable(espera);
    EXPECT_TRUE(Cups()->Trabajos().isEmpty());
}

// A voucher of two copies whose first copy does not reach the queue: a queue
// removed, a spooler that went down, a queue that starts refusing jobs once
// the program has asked it (while the copy is drawn). The operator is told
// once, with the true reason, even when answering Ignore; the second copy is
// not sent, and no PDF is left of a copy that was not printed.
TEST_F(ImpresoraCups, UnaCopiaQueNoLlegaALaColaSeDiceUnaVezConSuMotivo) {
    const QString cola = QString::fromLatin1(PlanificadorCups::kCola);
    const QString motivo = QStringLiteral("Atasco de papel");
    enum class Falla { ColaQuitada, ServicioApagado, RechazoTrasPreguntar };
    const struct {
        const char* nombre;
        Falla falla;
        QString mensaje;
    } casos[] = {
        {"cola quitada", Falla::ColaQuitada,
         QStringLiteral("La impresora \"%1\" no está instalada en este equipo, que no tiene ninguna impresora.").arg(cola)},
        {"servicio apagado", Falla::ServicioApagado,
         QStringLiteral("No se imprimió nada en la impresora \"%1\": el servicio de impresión de este equipo (CUPS) no "
                        "responde.")
             .arg(cola)},
        {"rechazo tras preguntar", Falla::RechazoTrasPreguntar,
         QStringLiteral("La impresora \"%1\" no acepta trabajos (%2): no se imprimió nada.").arg(cola, motivo)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A scheduler of its own: the case breaks it.
        PlanificadorCups cups;
        if (!cups.Motivo().isEmpty()) GTEST_SKIP() << "sin planificador CUPS: " << cups.Motivo().toStdString();
        if (c.falla == Falla::ColaQuitada) {
            ASSERT_TRUE(cups.Quitar(PlanificadorCups::kCola).isEmpty());
        }
        if (c.falla == Falla::ServicioApagado) cups.Apagar();
        // The queue refuses from the moment the copy's PDF is begun, after
        // the program asked it.
        bool rechazada = false;
        const ui::ObservadorEtapas antes = ui::ObservarEtapas([&](ui::EtapaArchivo etapa, const QString&) {
            if (c.falla != Falla::RechazoTrasPreguntar || etapa != ui::EtapaArchivo::Creado || rechazada) return;
            rechazada = true;
            EXPECT_TRUE(cups.Rechazar(PlanificadorCups::kCola, motivo).isEmpty());
        });
        entorno().Dialogos().preguntas.clear();
        for (int i = 0; i < 3; ++i) entorno().Dialogos().Responder(ui::kIgnorar);
        ASSERT_TRUE(ReimprimirFacturaA(cola + QStringLiteral("|Bandeja 1"), 2));
        ui::ObservarEtapas(antes);
        const QList<ui::Pregunta>& preguntas = entorno().Dialogos().preguntas;
        ASSERT_EQ(preguntas.size(), 1) << qPrintable(preguntas.value(1).texto);
        EXPECT_TRUE(preguntas.first().texto.contains(c.mensaje)) << qPrintable(preguntas.first().texto);
        EXPECT_EQ(rechazada, c.falla == Falla::RechazoTrasPreguntar);
        EXPECT_TRUE(Pdfs().isEmpty()) << qPrintable(Pdfs().join(QLatin1Char(',')));
        if (c.falla != Falla::ServicioApagado) {
            const QString espera = cups.EsperarTrabajos(0);
            ASSERT_TRUE(espera.isEmpty()) << qPrintable(espera);
            EXPECT_TRUE(cups.Trabajos().isEmpty());
        }
    }
}

// A queue its administrator stopped ("cupsdisable") takes the jobs and keeps
// them: a voucher of two copies tells the operator once that they wait there,
// naming the queue and the reason given; both jobs stay in the queue, with
// their PDFs, and print in order once the queue is resumed.
TEST_F(ImpresoraCups, UnaColaDetenidaGuardaLasCopiasYLoDiceUnaVez) {
    const QString cola = QString::fromLatin1(PlanificadorCups::kCola);
    const QString motivo = QStringLiteral("Cambio de tóner");
    ASSERT_TRUE(Cups()->Parar(PlanificadorCups::kCola, motivo).isEmpty());
    struct Reanudar {
        ~Reanudar() { Cups()->Reanudar(PlanificadorCups::kCola); }
    } reanudar;
    ASSERT_TRUE(ReimprimirFacturaA(cola + QStringLiteral("|Bandeja 1"), 2));
    const QList<ui::Pregunta>& preguntas = entorno().Dialogos().preguntas;
    ASSERT_EQ(preguntas.size(), 1) << qPrintable(preguntas.value(1).texto);
    EXPECT_EQ(preguntas.first().texto,
              QStringLiteral("La impresora \"%1\" está detenida (%2): el trabajo quedó en su cola y se imprimirá cuando "
                             "la reanuden.")
                  .arg(cola, motivo));
    EXPECT_EQ(Cups()->Pendientes().size(), 2) << qPrintable(Cups()->Pendientes().join(QLatin1Char(',')));
    EXPECT_TRUE(Cups()->Trabajos().isEmpty());
    EXPECT_EQ(Pdfs().size(), 2);

    ASSERT_TRUE(Cups()->Reanudar(PlanificadorCups::kCola).isEmpty());
    const QString espera = Cups()->EsperarTrabajos(2);
    ASSERT_TRUE(espera.isEmpty()) << qPrintable(espera);
    const QStringList trabajos = Cups()->Trabajos();
    ASSERT_EQ(trabajos.size(), 2);
    EXPECT_TRUE(TextoPdf(trabajos[0]).contains(QStringLiteral("ORIGINAL")));
    EXPECT_TRUE(TextoPdf(trabajos[1]).contains(QStringLiteral("DUPLICADO")));
}

}  // namespace
