// A print known by its job, on a private CUPS scheduler broken as users meet
// it: stopped as a stuck one is, killed once it has the job, a queue that
// starts refusing between copies, another program of the same user sending
// its job at the same moment, a temporary folder or a PDF folder that cannot
// hold the job. Each print is told once, with what truly printed, within the
// installation's bound, the window's event loop going on meanwhile.
#include "platform/report/trabajo_cups.h"
#include "platform/ui/archivo_provisional.h"
#include "printdata/reimpresion_con_demo.h"
#include "support/escritura_limitada.h"
#include "support/planificador_cups.h"
#include "support/variable_entorno.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>
#include <QTimer>
#include <atomic>
#include <functional>
#include <iostream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using prueba::PlanificadorCups;

// The program's file of a print's job, in the temporary folder.
bool EsTrabajo(const QString& destino) {
    const QString nombre = QFileInfo(destino).fileName();
    return nombre.startsWith(QLatin1String("vqtrabajo-")) && nombre.endsWith(QLatin1String(".pdf"));
}

class TrabajoPropio : public prueba::ReimpresionConDemo {
protected:
    void SetUp() override {
        ReimpresionConDemo::SetUp();
        // Three seconds of silence are a spooler that does not answer.
        ASSERT_TRUE(entorno().FijarInstalacion(QStringLiteral("EsperaSegundos"), QStringLiteral("3")));
        // The demo's invoices are electronic: this many copies each.
        Ejecutar(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '3' WHERE CLAVE = 'copias_efactura'"));
        cups_ = std::make_unique<PlanificadorCups>();
        if (!cups_->Motivo().isEmpty()) GTEST_SKIP() << "sin planificador CUPS: " << cups_->Motivo().toStdString();
    }
    // A scheduler of its own for a case that breaks it; the one before goes
    // first, so that the client points at the new one.
    void OtroPlanificador() {
        cups_.reset();
        cups_ = std::make_unique<PlanificadorCups>();
        ASSERT_TRUE(cups_->Motivo().isEmpty()) << qPrintable(cups_->Motivo());
        for (const QString& pdf : Pdfs()) QFile::remove(QDir(CarpetaPdf()).filePath(pdf));
    }
    void TearDown() override {
        report::ObservarEnvio({});
        ui::ObservarEtapas({});
        cups_.reset();   // stopped, or killed, whatever the checks said
        ReimpresionConDemo::TearDown();
    }

    QString Cola() const { return QString::fromLatin1(PlanificadorCups::kCola); }
    // The invoice A to the queue: three copies, three jobs.
    void ImprimirFactura() {
        entorno().Dialogos().preguntas.clear();
        for (int i = 0; i < 3; ++i) entorno().Dialogos().Responder(ui::kIgnorar);
        ASSERT_TRUE(ReimprimirFacturaA(Cola() + QStringLiteral("|Bandeja 1"), 1));
    }
    QStringList Textos() {
        QStringList t;
        for (const ui::Pregunta& p : entorno().Dialogos().preguntas) t << p.texto;
        return t;
    }
    // The titles of the jobs the printer received.
    QStringList Titulos() const {
        QStringList t;
        for (const QString& trabajo : cups_->Trabajos()) t << PlanificadorCups::TituloDe(trabajo);
        return t;
    }
    QString TituloFactura() { return QStringLiteral("Factura ") + prueba::NumeroImpreso(FacturaA()); }

    std::unique_ptr<PlanificadorCups> cups_;
};

// The scheduler stopped before the print, as one stuck on a network printer:
// the voucher and the report to the printer are told within the bound that
// the spooler does not answer (its own client would wait a minute a request),
// the window's event loop runs meanwhile, and nothing prints once it goes on.
TEST_F(TrabajoPropio, UnServicioDetenidoSeDiceEnSegundosSinDetenerLaVentana) {
    const QString esperado =
        QStringLiteral("No se imprimió nada en la impresora \"%1\": el servicio de impresión de este equipo (CUPS) no "
                       "responde.")
            .arg(Cola());
    const struct {
        const char* que;
        std::function<QString()> imprimir;   // what it told
    } casos[] = {
        {"comprobante",
         [&] {
             ImprimirFactura();
             const QStringList t = Textos();
             EXPECT_EQ(t.size(), 1) << qPrintable(t.join(QLatin1Char('\n')));
             return t.value(0);
         }},
        {"informe",
         [&] {
             dll_.Impresora = Cola();
             EXPECT_FALSE(ImprimirInforme());
             EXPECT_EQ(dll_.ErrorNumero, kit::DLL_Print::kErrorColaNoAcepta);
             return dll_.ErrorDescripcion;
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        cups_->Suspender();
        int latidos = 0;
        QTimer latido;
        QObject::connect(&latido, &QTimer::timeout, [&] { ++latidos; });
        latido.start(20);
        QElapsedTimer reloj;
        reloj.start();
        const QString dicho = c.imprimir();
        const qint64 ms = reloj.elapsed();
        latido.stop();
        cups_->Continuar();
        EXPECT_TRUE(dicho.contains(esperado)) << qPrintable(dicho);
        // A bound of three seconds, not the client's minute per request.
        EXPECT_LT(ms, 30000);
        EXPECT_GT(latidos, 0);
        const QString espera = cups_->EsperarTrabajos(0);
        ASSERT_TRUE(espera.isEmpty()) << qPrintable(espera);
        EXPECT_TRUE(cups_->Trabajos().isEmpty());
        EXPECT_TRUE(Pdfs().isEmpty());
    }
}

// The scheduler stops answering, or dies, once the whole job went to it:
// the job may print (it does, once a stopped scheduler goes on), so it is
// never told as "nothing printed", and no further copy is sent.
TEST_F(TrabajoPropio, UnTrabajoQueElServicioYaTeniaNoSeDiceNoImpreso) {
    for (const bool matar : {false, true}) {
        SCOPED_TRACE(matar ? "matado" : "detenido");
        OtroPlanificador();
        std::atomic<bool> roto{false};
        report::ObservarEnvio([&](report::EtapaEnvio etapa, int) {
            if (etapa != report::EtapaEnvio::DocumentoEnviado || roto.exchange(true)) return;
            if (matar)
                cups_->Matar();
            else
                cups_->Suspender();
        });
        ImprimirFactura();
        report::ObservarEnvio({});
        const QStringList t = Textos();
        ASSERT_EQ(t.size(), 1) << qPrintable(t.join(QLatin1Char('\n')));
        EXPECT_TRUE(t.first().contains(QStringLiteral("dejó de responder cuando ya tenía el trabajo")))
            << qPrintable(t.first());
        EXPECT_TRUE(t.first().contains(QStringLiteral("puede que se imprima"))) << qPrintable(t.first());
        EXPECT_FALSE(t.first().contains(QStringLiteral("no se imprimió nada"), Qt::CaseInsensitive));
        EXPECT_TRUE(Pdfs().isEmpty());
        if (!matar) {
            cups_->Continuar();
            const QString espera = cups_->EsperarTrabajos(1);
            ASSERT_TRUE(espera.isEmpty()) << qPrintable(espera);
            EXPECT_EQ(Titulos(), QStringList{TituloFactura()});
        }
    }
}

// The queue starts refusing jobs, the scheduler dies, or the copy's PDF or its
// job cannot be written (a file-size limit from then on), after the first of
// three copies was taken: told once, saying that copy printed; the third is
// not sent.
TEST_F(TrabajoPropio, UnaCopiaQueFallaTrasOtraDiceCuantasSeImprimieron) {
    const QString motivo = QStringLiteral("Bandeja_llena");
    const QString yaImpresa = QStringLiteral(" Ya se había impreso 1 de las 3 copias.");
    enum class Rotura { Rechaza, Muere, PdfSinEscribir, TrabajoSinEscribir };
    const struct {
        const char* que;
        Rotura rotura;
        std::function<QString()> dice;   // asked once the print is over
    } casos[] = {
        {"rechaza", Rotura::Rechaza,
         [&] {
             return QStringLiteral("La impresora \"%1\" no acepta trabajos (%2): no se imprimió la copia 2.")
                        .arg(Cola(), motivo) +
                    yaImpresa;
         }},
        {"muere", Rotura::Muere,
         [&] {
             return QStringLiteral("No se imprimió la copia 2 en la impresora \"%1\": el servicio de impresión de este "
                                   "equipo (CUPS) no responde.")
                        .arg(Cola()) +
                    yaImpresa;
         }},
        // The second copy's PDF takes the name the first one took.
        {"su PDF no se escribe", Rotura::PdfSinEscribir,
         [&] {
             return QStringLiteral("No se pudo escribir el PDF %1: %2.")
                        .arg(QDir(CarpetaPdf()).filePath(Pdfs().value(0)), ui::MotivoError(EFBIG)) +
                    yaImpresa;
         }},
        {"su trabajo no se escribe", Rotura::TrabajoSinEscribir,
         [&] {
             return QStringLiteral("No se imprimió la copia 2 en la impresora \"%1\": no se pudo escribir el trabajo "
                                   "en la carpeta temporal %2: %3.")
                        .arg(Cola(), QDir::toNativeSeparators(QDir::tempPath()), ui::MotivoError(EFBIG)) +
                    yaImpresa;
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        OtroPlanificador();
        // The second copy's PDF and job are begun once the first was taken.
        int trabajos = 0;
        int pdfs = 0;
        std::unique_ptr<prueba::LimiteTamano> limite;
        ui::ObservarEtapas([&](ui::EtapaArchivo etapa, const QString& destino) {
            if (etapa != ui::EtapaArchivo::Creado) return;
            if (destino.startsWith(CarpetaPdf() + QLatin1Char('/'))) {
                if (++pdfs == 2 && c.rotura == Rotura::PdfSinEscribir)
                    limite = std::make_unique<prueba::LimiteTamano>(20 * 1024);
                return;
            }
            if (!EsTrabajo(destino)) return;
            if (++trabajos != 2) return;
            switch (c.rotura) {
            case Rotura::Muere: cups_->Matar(); return;
            case Rotura::TrabajoSinEscribir: limite = std::make_unique<prueba::LimiteTamano>(20 * 1024); return;
            case Rotura::PdfSinEscribir: return;
            case Rotura::Rechaza: break;
            }
            // The first copy's filters write the queue's message while they
            // run: the reason is given once they are done, as an operator
            // who sees the tray full after a print does.
            const QString primera = cups_->EsperarTrabajos(1);
            EXPECT_TRUE(primera.isEmpty()) << qPrintable(primera);
            EXPECT_TRUE(cups_->Rechazar(PlanificadorCups::kCola, motivo).isEmpty());
        });
        ImprimirFactura();
        ui::ObservarEtapas({});
        limite.reset();
        const QStringList t = Textos();
        ASSERT_EQ(t.size(), 1) << qPrintable(t.join(QLatin1Char('\n')));
        EXPECT_TRUE(t.first().contains(c.dice())) << qPrintable(t.first());
        EXPECT_EQ(trabajos, c.rotura == Rotura::PdfSinEscribir ? 1 : 2);
        if (c.rotura != Rotura::Muere) {
            const QString espera = cups_->EsperarTrabajos(1);
            ASSERT_TRUE(espera.isEmpty()) << qPrintable(espera);
            EXPECT_EQ(Titulos(), QStringList{TituloFactura()});
        }
    }
}

// Another program of the same user sends a job to the same queue at the
// moment ours goes: ours is judged by its own id. Refused, it is told
// refused though theirs was taken; theirs cancelled or held, ours printed
// (three copies, nothing told).
TEST_F(TrabajoPropio, OtroTrabajoDelMismoUsuarioNoSeTomaPorElPropio) {
    const QString motivo = QStringLiteral("Reservada");
    enum class Suyo { TomadoYRechazo, Cancelado, Retenido };
    const struct {
        const char* que;
        Suyo suyo;
    } casos[] = {{"el suyo tomado y el nuestro rechazado", Suyo::TomadoYRechazo},
                 {"el suyo cancelado", Suyo::Cancelado},
                 {"el suyo retenido", Suyo::Retenido}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        OtroPlanificador();
        std::atomic<int> suyo{0};
        report::ObservarEnvio([&](report::EtapaEnvio etapa, int) {
            if (suyo != 0) return;
            if (c.suyo == Suyo::TomadoYRechazo && etapa == report::EtapaEnvio::Conectado) {
                suyo = cups_->OtroTrabajo(PlanificadorCups::kCola);
                EXPECT_TRUE(cups_->Rechazar(PlanificadorCups::kCola, motivo).isEmpty());
            } else if (c.suyo != Suyo::TomadoYRechazo && etapa == report::EtapaEnvio::Creado) {
                suyo = cups_->OtroTrabajo(PlanificadorCups::kCola, c.suyo == Suyo::Retenido);
                if (c.suyo == Suyo::Cancelado) {
                    EXPECT_TRUE(cups_->Cancelar(PlanificadorCups::kCola, suyo));
                }
            }
        });
        ImprimirFactura();
        report::ObservarEnvio({});
        ASSERT_GT(suyo, 0);
        const QStringList t = Textos();
        if (c.suyo == Suyo::TomadoYRechazo) {
            ASSERT_EQ(t.size(), 1) << qPrintable(t.join(QLatin1Char('\n')));
            EXPECT_TRUE(t.first().contains(
                QStringLiteral("La impresora \"%1\" no acepta trabajos (%2): no se imprimió nada.").arg(Cola(), motivo)))
                << qPrintable(t.first());
            const QString espera = cups_->EsperarTrabajos(1);
            ASSERT_TRUE(espera.isEmpty()) << qPrintable(espera);
            EXPECT_EQ(Titulos(), QStringList{QStringLiteral("Otro programa")});
            continue;
        }
        EXPECT_TRUE(t.isEmpty()) << qPrintable(t.join(QLatin1Char('\n')));
        if (c.suyo == Suyo::Retenido) {
            EXPECT_EQ(cups_->EstadoTrabajo(suyo), int(IPP_JSTATE_HELD));
            ASSERT_TRUE(cups_->Cancelar(PlanificadorCups::kCola, suyo));
        }
        const QString espera = cups_->EsperarTrabajos(3);
        ASSERT_TRUE(espera.isEmpty()) << qPrintable(espera);
        EXPECT_EQ(Titulos(), QStringList(3, TituloFactura()));
        EXPECT_EQ(Pdfs().size(), 3);
    }
}

// A job that cannot be written whole into the program's file (a temporary
// folder all but full, a file-size limit) is never sent: told once, with the
// reason, for the three copies; the queue receives nothing.
TEST_F(TrabajoPropio, UnTrabajoQueNoSePuedeEscribirEnteroNoSeEnvia) {
    FijarCarpetaPdf(QString());
    const QString temporal = entorno().Ruta(QStringLiteral("temporal"));
    ASSERT_TRUE(QDir().mkpath(temporal));
    const prueba::VariableEntorno tmpdir("TMPDIR", QFile::encodeName(temporal));
    const struct {
        const char* que;
        QString motivo;
    } casos[] = {{"carpeta temporal llena", QStringLiteral("no queda espacio en el disco")},
                 {"límite de tamaño", ui::MotivoError(EFBIG)}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        std::unique_ptr<prueba::TmpfsPequeno> disco;
        std::unique_ptr<prueba::LimiteTamano> limite;
        if (c.motivo == casos[0].motivo) {
            disco = std::make_unique<prueba::TmpfsPequeno>(temporal, QStringLiteral("1m"));
            if (!disco->Montado()) {
                std::cout << "sin tmpfs (hace falta ser root): " << disco->Motivo().toStdString() << '\n';
                continue;
            }
            ASSERT_TRUE(disco->Llenar(20 * 1024));
        } else {
            // From the moment the job's file is made: the database it is
            // built from is larger than the limit.
            ui::ObservarEtapas([&](ui::EtapaArchivo etapa, const QString& destino) {
                if (etapa == ui::EtapaArchivo::Creado && EsTrabajo(destino) && !limite)
                    limite = std::make_unique<prueba::LimiteTamano>(20 * 1024);
            });
        }
        ImprimirFactura();
        ui::ObservarEtapas({});
        EXPECT_TRUE(disco || limite) << "no se hizo el archivo del trabajo";
        limite.reset();
        const QStringList t = Textos();
        ASSERT_EQ(t.size(), 1) << qPrintable(t.join(QLatin1Char('\n')));
        EXPECT_TRUE(t.first().contains(QStringLiteral("No se imprimió nada en la impresora \"%1\": no se pudo escribir el "
                                                      "trabajo en la carpeta temporal %2: %3.")
                                           .arg(Cola(), temporal, c.motivo)))
            << qPrintable(t.first());
        const QString espera = cups_->EsperarTrabajos(0);
        ASSERT_TRUE(espera.isEmpty()) << qPrintable(espera);
        EXPECT_TRUE(cups_->Trabajos().isEmpty());
        EXPECT_TRUE(cups_->Pendientes().isEmpty());
        // Nothing of the job is left behind.
        EXPECT_EQ(QDir(temporal).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  disco ? QStringList{QStringLiteral("relleno")} : QStringList{});
    }
}

// Another user of the machine plants a folder in the shared temporary folder
// under the name the job's file would have had if it were fixed: the print
// goes on, each job under a name of its own.
TEST_F(TrabajoPropio, UnNombrePlantadoEnLaCarpetaTemporalNoImpideImprimir) {
    FijarCarpetaPdf(QString());
    const QString temporal = entorno().Ruta(QStringLiteral("temporal"));
    ASSERT_TRUE(QDir().mkpath(temporal + QStringLiteral("/vqtrabajo.pdf")));
    const prueba::VariableEntorno tmpdir("TMPDIR", QFile::encodeName(temporal));
    QStringList trabajos;
    ui::ObservarEtapas([&](ui::EtapaArchivo etapa, const QString& destino) {
        if (etapa == ui::EtapaArchivo::Creado && EsTrabajo(destino)) trabajos << destino;
    });
    ImprimirFactura();
    ui::ObservarEtapas({});
    EXPECT_TRUE(Textos().isEmpty()) << qPrintable(Textos().join(QLatin1Char('\n')));
    const QString espera = cups_->EsperarTrabajos(3);
    ASSERT_TRUE(espera.isEmpty()) << qPrintable(espera);
    EXPECT_EQ(Titulos(), QStringList(3, TituloFactura()));
    ASSERT_EQ(trabajos.size(), 3);
    EXPECT_EQ(QSet<QString>(trabajos.begin(), trabajos.end()).size(), 3);
}

// The PDF folder fills up during a voucher of three copies: its copy cannot
// be written, so no job is sent; told once, not once per copy.
TEST_F(TrabajoPropio, UnaCarpetaDePdfLlenaSeDiceUnaVez) {
    const prueba::TmpfsPequeno disco(CarpetaPdf(), QStringLiteral("1m"));
    if (!disco.Montado()) GTEST_SKIP() << "sin tmpfs (hace falta ser root): " << disco.Motivo().toStdString();
    ASSERT_TRUE(disco.Llenar(8192));
    ImprimirFactura();
    const QStringList t = Textos();
    ASSERT_EQ(t.size(), 1) << qPrintable(t.join(QLatin1Char('\n')));
    EXPECT_TRUE(t.first().contains(QStringLiteral("No se pudo escribir el PDF ") + CarpetaPdf())) << qPrintable(t.first());
    EXPECT_TRUE(t.first().contains(QStringLiteral("no queda espacio en el disco"))) << qPrintable(t.first());
    const QString espera = cups_->EsperarTrabajos(0);
    ASSERT_TRUE(espera.isEmpty()) << qPrintable(espera);
    EXPECT_TRUE(cups_->Trabajos().isEmpty());
}

// A queue removed while the print goes is a printer the workstation does not
// have, as one removed before: the same error number, and nothing prints.
TEST_F(TrabajoPropio, UnaColaQuitadaSeDiceIgualAntesOAlEnviar) {
    dll_.Impresora = Cola();
    std::atomic<bool> quitada{false};
    report::ObservarEnvio([&](report::EtapaEnvio etapa, int) {
        if (etapa == report::EtapaEnvio::Conectado && !quitada.exchange(true)) {
            EXPECT_TRUE(cups_->Quitar(PlanificadorCups::kCola).isEmpty());
        }
    });
    EXPECT_FALSE(ImprimirInforme());
    report::ObservarEnvio({});
    ASSERT_TRUE(quitada);
    EXPECT_EQ(dll_.ErrorNumero, kit::DLL_Print::kErrorImpresion);
    EXPECT_TRUE(dll_.ErrorDescripcion.contains(QStringLiteral("\"%1\"").arg(Cola()))) << qPrintable(dll_.ErrorDescripcion);
    EXPECT_TRUE(dll_.ErrorDescripcion.contains(QStringLiteral("no está instalada"))) << qPrintable(dll_.ErrorDescripcion);

    EXPECT_FALSE(ImprimirInforme());
    EXPECT_EQ(dll_.ErrorNumero, kit::DLL_Print::kErrorImpresion);
    EXPECT_TRUE(cups_->Trabajos().isEmpty());
}

// "Print to file" in the printer dialog, named as a link another user
// planted in a shared folder (sticky, writable by all) towards a file of
// this user's: refused with the reason, the file as it was. Needs root.
TEST_F(TrabajoPropio, UnArchivoQueEsUnEnlaceAjenoNoSeReemplaza) {
    if (::geteuid() != 0) GTEST_SKIP() << "hace falta ser root para crear enlaces de otro usuario";
    const QString compartida = entorno().Ruta(QStringLiteral("compartida"));
    ASSERT_TRUE(QDir().mkpath(compartida));
    ASSERT_EQ(::chmod(QFile::encodeName(compartida).constData(), 01777), 0);
    const QString propio = entorno().Ruta(QStringLiteral("propio.txt"));
    {
        QFile f(propio);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("del usuario");
    }
    const QString enlace = compartida + QStringLiteral("/informe.pdf");
    ASSERT_TRUE(QFile::link(propio, enlace));
    ASSERT_EQ(::lchown(QFile::encodeName(enlace).constData(), 65534, 65534), 0);

    entorno().Dialogos().Responder(QVariantMap{{QStringLiteral("archivo"), enlace}});
    EXPECT_FALSE(ImprimirInforme());
    EXPECT_TRUE(dll_.ErrorDescripcion.contains(QStringLiteral("es un enlace de otro usuario en una carpeta compartida")))
        << qPrintable(dll_.ErrorDescripcion);
    QFile f(propio);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("del usuario"));
    EXPECT_TRUE(cups_->Trabajos().isEmpty());
}

}  // namespace
