// The report's preview beside a printer whose own paper is Letter (cups-
// filters' stock PDF printer, the workstation's default): it opens on the
// report's page, and its orientation buttons, its page setup and the printer
// dialog's properties lay the report out anew on the page chosen, in the
// preview and in the job the spooler receives. The printer destination does
// the same with the page its printer dialog answers.
#include "apoyo_reporte.h"
#include "platform/report/control_reporte.h"
#include "platform/report/envio_cola.h"
#include "platform/report/rango_paginas.h"
#include "platform/ui/modal.h"
#include "support/escritura_limitada.h"
#include "support/planificador_cups.h"
#include "support/vista_previa_qt.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrinterInfo>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <iostream>
#include <optional>

namespace {

using prueba::PlanificadorCups;

class ControlesVistaPrevia : public prueba::ReporteConDemo {
protected:
    void SetUp() override {
        ReporteConDemo::SetUp();
        cups_ = std::make_unique<PlanificadorCups>(false, true);
        if (!cups_->Motivo().isEmpty()) GTEST_SKIP() << "sin planificador CUPS: " << cups_->Motivo().toStdString();
        const QString predeterminada = cups_->Predeterminar(PlanificadorCups::kColaCarta);
        ASSERT_TRUE(predeterminada.isEmpty()) << predeterminada.toStdString();
        FijarCarpetaPdf(QString());
        report::InstalarVistaPrevia({});   // Qt's preview, as the program opens it
        // Log-ins enough for several pages.
        for (int i = 0; i < 2; ++i)
            Ejecutar(QStringLiteral("INSERT INTO Control_Acceso (Maquina, Usuario, Formulario, Tarea, Ingreso, "
                                    "NombreUsuario) SELECT Maquina, Usuario, Formulario, Tarea, Ingreso, "
                                    "NombreUsuario FROM Control_Acceso"));
    }
    void TearDown() override {
        CerrarVistasPrevias();
        cups_.reset();
        ReporteConDemo::TearDown();
    }

    // The access report in Qt's preview, drawn.
    QPrintPreviewDialog* Abrir() {
        QPrintPreviewDialog* d = AbrirVistaPreviaQt(QStringLiteral("rp_cn069"), QStringLiteral("ACME"));
        if (d) vista_ = d->findChild<QPrintPreviewWidget*>();
        return vista_ ? d : nullptr;
    }
    static QAction* Boton(QPrintPreviewDialog* d, const char* texto) {
        QAction* a = prueba::BotonDeVistaPrevia(*d, texto);
        EXPECT_NE(a, nullptr) << texto;
        return a;
    }
    // The last job, once the spooler handed it to the printer.
    QString Trabajo(int cantidad) {
        const QString espera = cups_->EsperarTrabajos(cantidad);
        EXPECT_TRUE(espera.isEmpty()) << espera.toStdString();
        return cups_->Trabajos().size() == cantidad ? cups_->Trabajos().last() : QString();
    }
    // Paper and orientation of the document the spooler received ("612x1008").
    QString Recibido(const QString& trabajo) const {
        return prueba::TamanoPaginaPdf(cups_->DocumentoRecibido(trabajo));
    }
    static QString UltimaPagina(const QString& pdf) {
        const QStringList paginas = Paginas(TextoPdf(pdf));
        return paginas.isEmpty() ? QString() : paginas.last();
    }

    std::unique_ptr<PlanificadorCups> cups_;
    QPrintPreviewWidget* vista_ = nullptr;
};

// Landscape, then Legal upright in the page setup (which opens on the page
// in use): each lays the report out anew in the preview, and its print
// button sends that page to the queue, as many pages as the preview shows.
TEST_F(ControlesVistaPrevia, OrientacionYConfiguracionDePaginaActuan) {
    QPointer<QPrintPreviewDialog> d = Abrir();
    ASSERT_TRUE(d);
    QPrinter* impresora = d->printer();
    EXPECT_EQ(impresora->printerName(), QLatin1String(PlanificadorCups::kColaCarta));
    EXPECT_EQ(impresora->pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(impresora->pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_TRUE(Boton(d, "Portrait")->isChecked());
    const int vertical = vista_->pageCount();
    ASSERT_GE(vertical, 2);

    Boton(d, "Landscape")->trigger();
    EXPECT_EQ(impresora->pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_TRUE(Boton(d, "Landscape")->isChecked());
    const int apaisada = vista_->pageCount();
    EXPECT_GT(apaisada, vertical);

    QPageLayout mostrada;
    ASSERT_TRUE(prueba::PulsarYResponder<QPageSetupDialog>(Boton(d, "Page setup"), [&](QPageSetupDialog* p) {
        mostrada = prueba::PaginaMostrada(p);
        EXPECT_TRUE(prueba::ElegirPapel(p, QPageSize::Legal));
        prueba::ElegirOrientacion(p, QPageLayout::Portrait);
    }));
    EXPECT_EQ(mostrada.pageSize().id(), QPageSize::A4);
    EXPECT_EQ(mostrada.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(mostrada.margins(QPageLayout::Millimeter), impresora->pageLayout().margins(QPageLayout::Millimeter));
    EXPECT_EQ(impresora->pageLayout().pageSize().id(), QPageSize::Legal);
    EXPECT_TRUE(Boton(d, "Portrait")->isChecked());
    const int legal = vista_->pageCount();
    EXPECT_LT(legal, vertical);

    ASSERT_TRUE(prueba::PulsarYResponder<QPrintDialog>(Boton(d, "Print"), [](QPrintDialog*) {}));
    EXPECT_TRUE(!d || !d->isVisible());
    const QString trabajo = Trabajo(1);
    ASSERT_FALSE(trabajo.isEmpty());
    EXPECT_EQ(PlanificadorCups::OpcionDe(trabajo, QStringLiteral("media")), QStringLiteral("Legal"));
    EXPECT_EQ(Recibido(trabajo), QStringLiteral("612x1008"));
    EXPECT_EQ(prueba::PaginasDePdf(trabajo), legal);
    EXPECT_TRUE(UltimaPagina(trabajo).contains(QStringLiteral("Página %1 de %1").arg(legal)));
}

// The printer dialog's properties open on the report's page; Letter lying
// across chosen there is the job's page. A range with none of those pages is
// told, sends nothing and leaves the preview open; the same pages printed to
// a file by the printer destination are the job's.
TEST_F(ControlesVistaPrevia, LaPaginaDeLasPropiedadesLlegaAlTrabajo) {
    QPointer<QPrintPreviewDialog> d = Abrir();
    ASSERT_TRUE(d);
    QPageLayout enPropiedades;
    const auto carta = [&](QPrintDialog* p) {
        EXPECT_TRUE(prueba::EnPropiedades(p, [&](QDialog* propiedades) {
            enPropiedades = prueba::PaginaMostrada(propiedades);
            EXPECT_TRUE(prueba::ElegirPapel(propiedades, QPageSize::Letter));
            prueba::ElegirOrientacion(propiedades, QPageLayout::Landscape);
        }));
    };
    d->printer()->setPrintRange(QPrinter::PageRange);
    d->printer()->setFromTo(90, 99);
    ASSERT_TRUE(prueba::PulsarYResponder<QPrintDialog>(Boton(d, "Print"), carta));
    EXPECT_EQ(enPropiedades.pageSize().id(), QPageSize::A4);
    EXPECT_EQ(enPropiedades.orientation(), QPageLayout::Portrait);
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->isVisible());
    const int paginas = vista_->pageCount();
    EXPECT_EQ(d->printer()->pageLayout().pageSize().id(), QPageSize::Letter);
    const auto& preguntas = entorno().Dialogos().preguntas;
    ASSERT_EQ(preguntas.size(), 1);
    EXPECT_EQ(preguntas[0].texto, report::RangoPaginas({90, 99}).SinPaginas(paginas));
    ASSERT_TRUE(cups_->EsperarTrabajos(0).isEmpty());
    EXPECT_TRUE(cups_->Trabajos().isEmpty());

    d->printer()->setPrintRange(QPrinter::AllPages);
    ASSERT_TRUE(prueba::PulsarYResponder<QPrintDialog>(Boton(d, "Print"), [](QPrintDialog*) {}));
    EXPECT_TRUE(!d || !d->isVisible());
    const QString trabajo = Trabajo(1);
    ASSERT_FALSE(trabajo.isEmpty());
    EXPECT_EQ(PlanificadorCups::OpcionDe(trabajo, QStringLiteral("media")), QStringLiteral("Letter"));
    EXPECT_EQ(Recibido(trabajo), QStringLiteral("792x612"));
    EXPECT_EQ(prueba::PaginasDePdf(trabajo), paginas);

    report::ControlReporte archivo;
    archivo.ArchivoReporte = entorno().Carpeta() + QStringLiteral("\\rp_cn069.rpt");
    archivo.Conexion = QStringLiteral("DSN=Demo; UID=sa; PWD=secreta");
    archivo.Formulas[0] = QStringLiteral("EMPRESA = 'ACME'");
    archivo.Destino = kit::DLL_Print::DestinoImpresora;
    archivo.ArchivoImpresion = entorno().Ruta(QStringLiteral("carta.pdf"));
    archivo.Pagina = d ? d->printer()->pageLayout() : QPageLayout();
    ASSERT_TRUE(archivo.Ejecutar()) << qPrintable(archivo.ErrorDescripcion);
    EXPECT_EQ(prueba::TamanoPaginaPdf(archivo.ArchivoImpresion), QStringLiteral("792x612"));
    EXPECT_EQ(Paginas(TextoPdf(archivo.ArchivoImpresion)), Paginas(TextoPdf(trabajo)));
}

// Straight to the printer: without a dialog the report's own A4 reaches a
// Letter queue; the printer dialog is asked with that page and the paper it
// answers is the job's.
TEST_F(ControlesVistaPrevia, LaImpresoraRecibeLaPaginaDelReporteOLaElegida) {
    dll_.Impresora = QString::fromLatin1(PlanificadorCups::kColaCarta);
    ASSERT_TRUE(Imprimir(QStringLiteral("rp_cn069"), QString(), QStringLiteral("ACME"), QString(),
                         kit::DLL_Print::DestinoImpresora))
        << dll_.ErrorDescripcion.toStdString();
    QString trabajo = Trabajo(1);
    EXPECT_EQ(PlanificadorCups::OpcionDe(trabajo, QStringLiteral("media")), QStringLiteral("A4"));
    EXPECT_EQ(Recibido(trabajo), QStringLiteral("595x842"));

    dll_.PedirImpresora = true;
    QPageLayout legal = QPageLayout(QPageSize(QPageSize::Legal), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                    QPageLayout::Millimeter);
    entorno().Dialogos().Responder(
        QVariantMap{{"impresora", QString::fromLatin1(PlanificadorCups::kColaCarta)}, {"pagina", QVariant::fromValue(legal)}});
    ASSERT_TRUE(Imprimir(QStringLiteral("rp_cn069"), QString(), QStringLiteral("ACME"), QString(),
                         kit::DLL_Print::DestinoImpresora))
        << dll_.ErrorDescripcion.toStdString();
    ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
    const QPageLayout preguntada = entorno().Dialogos().preguntas[0].datos.value("pagina").value<QPageLayout>();
    EXPECT_EQ(preguntada.pageSize().id(), QPageSize::A4);
    EXPECT_EQ(preguntada.orientation(), QPageLayout::Portrait);
    EXPECT_EQ(preguntada.margins(QPageLayout::Millimeter), QMarginsF(10, 10, 10, 10));
    trabajo = Trabajo(2);
    EXPECT_EQ(PlanificadorCups::OpcionDe(trabajo, QStringLiteral("media")), QStringLiteral("Legal"));
    EXPECT_EQ(Recibido(trabajo), QStringLiteral("1008x612"));
}

// A form whose fields sit at the foot of its page keeps its layout on any
// paper: lying across it is shrunk onto the page, its foot and its rows all
// there, on as many pages.
TEST_F(ControlesVistaPrevia, UnFormularioConservaSuPaginaEnOtroPapel) {
    EscribirDiseno(QStringLiteral("FORMULARIO.rpt"),
                   QStringLiteral("[reporte]\ntitulo = Formulario\norigen = Control_Acceso\npie = 20\n"
                                  "campo = 0 | 265 | 120 | 5 | \"Firma del cliente\"\n"
                                  "columna = {Control_Acceso.Usuario} | Usuario | 40\n"));
    const auto imprimir = [&](const QString& nombre, const QPageLayout& pagina) {
        report::ControlReporte c;
        c.ArchivoReporte = entorno().Ruta(QStringLiteral("FORMULARIO.rpt"));
        c.Destino = kit::DLL_Print::DestinoImpresora;
        c.ArchivoImpresion = entorno().Ruta(nombre);
        c.Pagina = pagina;
        EXPECT_TRUE(c.Ejecutar()) << qPrintable(c.ErrorDescripcion);
        return c.ArchivoImpresion;
    };
    const QString propia = imprimir(QStringLiteral("propia.pdf"), QPageLayout());
    const QString apaisada = imprimir(
        QStringLiteral("apaisada.pdf"),
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    EXPECT_EQ(prueba::TamanoPaginaPdf(propia), QStringLiteral("595x842"));
    EXPECT_EQ(prueba::TamanoPaginaPdf(apaisada), QStringLiteral("842x595"));
    const QStringList hojas = Paginas(TextoPdf(propia));
    ASSERT_GE(hojas.size(), 2);
    const QStringList enApaisada = Paginas(TextoPdf(apaisada));
    ASSERT_EQ(enApaisada.size(), hojas.size());
    for (int i = 0; i < hojas.size(); ++i) {
        EXPECT_EQ(enApaisada.at(i).simplified(), hojas.at(i).simplified()) << i;
        EXPECT_TRUE(enApaisada.at(i).contains(QStringLiteral("Firma del cliente"))) << i;
    }
}

// "Print to file" in the preview's printer dialog: the report takes the
// file's name only once whole, in place of the file that was there (which a
// reader that had it open keeps reading whole), with nothing of ours left
// beside it and nothing sent to the queue.
TEST_F(ControlesVistaPrevia, ImprimirEnArchivoDejaElArchivoEntero) {
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const QString ruta = carpeta.filePath(QStringLiteral("informe.pdf"));
    {
        QFile viejo(ruta);
        ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
        viejo.write("viejo");
    }
    QFile abierto(ruta);
    ASSERT_TRUE(abierto.open(QIODevice::ReadOnly));
    QPointer<QPrintPreviewDialog> d = Abrir();
    ASSERT_TRUE(d);
    bool alArchivo = false;
    ASSERT_TRUE(prueba::PulsarYResponder<QPrintDialog>(Boton(d, "Print"), [&](QPrintDialog* dialogo) {
        alArchivo = prueba::ImprimirEnArchivo(dialogo, ruta);
    }));
    ASSERT_TRUE(alArchivo);
    EXPECT_EQ(abierto.readAll(), QByteArray("viejo"));
    QFile nuevo(ruta);
    ASSERT_TRUE(nuevo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(nuevo.readAll().startsWith("%PDF"));
    EXPECT_FALSE(TextoPdf(ruta).isEmpty());
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("informe.pdf")});
    EXPECT_TRUE(cups_->Trabajos().isEmpty());
}

// Qt's own message inside the print dialog ("Páginas mal indicadas", for a
// page list it cannot read) is no printer properties: accepted, and every
// page then printed, the job goes on the page the preview shows (its A4, or
// the Legal chosen in its page setup), as many pages as it shows, whatever
// paper the queue has.
TEST_F(ControlesVistaPrevia, UnMensajeDelDialogoDeImpresionNoCambiaLaPagina) {
    const struct {
        QPageSize::PageSizeId papel;
        const char* media;
        const char* recibido;
    } casos[] = {{QPageSize::A4, "A4", "595x842"}, {QPageSize::Legal, "Legal", "612x1008"}};
    int trabajos = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.media);
        QPointer<QPrintPreviewDialog> d = Abrir();
        ASSERT_TRUE(d);
        if (c.papel != QPageSize::A4) {
            ASSERT_TRUE(prueba::PulsarYResponder<QPageSetupDialog>(Boton(d, "Page setup"), [&](QPageSetupDialog* p) {
                EXPECT_TRUE(prueba::ElegirPapel(p, c.papel));
            }));
        }
        EXPECT_EQ(d->printer()->pageLayout().pageSize().id(), c.papel);
        const int paginas = vista_->pageCount();
        QString mensaje;
        ASSERT_TRUE(prueba::PulsarYResponder<QPrintDialog>(Boton(d, "Print"), [&](QPrintDialog* p) {
            auto* lista = p->findChild<QRadioButton*>(QStringLiteral("pagesRadioButton"));
            auto* texto = p->findChild<QLineEdit*>(QStringLiteral("pagesLineEdit"));
            auto* todas = p->findChild<QRadioButton*>(QStringLiteral("printAll"));
            ASSERT_TRUE(lista && texto && todas);
            lista->click();
            texto->setText(QStringLiteral("x"));
            {
                AlAparecer<QMessageBox> caja([&](QMessageBox* m) {
                    mensaje = m->text();
                    if (QAbstractButton* aceptar = m->button(QMessageBox::Ok)) aceptar->click();
                    else m->accept();
                });
                p->accept();
            }
            EXPECT_TRUE(p->isVisible());
            todas->click();
        }));
        EXPECT_FALSE(mensaje.isEmpty());
        EXPECT_TRUE(!d || !d->isVisible());
        const QString trabajo = Trabajo(++trabajos);
        ASSERT_FALSE(trabajo.isEmpty());
        EXPECT_EQ(PlanificadorCups::OpcionDe(trabajo, QStringLiteral("media")), QLatin1String(c.media));
        EXPECT_EQ(Recibido(trabajo), QLatin1String(c.recibido));
        EXPECT_EQ(prueba::PaginasDePdf(trabajo), paginas);
        CerrarVistasPrevias();
    }
}

// "Print to file" from the preview onto a full disk, or past the size a file
// may have for this user: told once, with the reason; the preview stays
// open, the file that was there keeps its bytes and nothing of ours is left
// beside it; nothing goes to the queue.
TEST_F(ControlesVistaPrevia, UnArchivoQueNoSeEscribeEnteroSeDiceUnaVez) {
    const struct {
        const char* caso;
        bool disco;   // a full tmpfs; else the file-size limit
        const char* motivo;
    } casos[] = {{"disco lleno", true, "no queda espacio en el disco"},
                 {"límite de tamaño", false, "el archivo supera el tamaño que el sistema permite"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QTemporaryDir temporal;
        ASSERT_TRUE(temporal.isValid());
        const QString carpeta = temporal.filePath(QStringLiteral("salida"));
        std::optional<prueba::TmpfsPequeno> disco;
        if (c.disco) {
            disco.emplace(carpeta, QStringLiteral("1m"));
            if (!disco->Montado()) {
                std::cout << "[ SALTADO ] " << c.caso << ": no se pudo montar un tmpfs pequeño (hace falta ser root): "
                          << disco->Motivo().toStdString() << "\n";
                continue;
            }
        }
        ASSERT_TRUE(QDir().mkpath(carpeta));
        const QString ruta = QDir(carpeta).filePath(QStringLiteral("informe.pdf"));
        {
            QFile viejo(ruta);
            ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
            viejo.write("viejo");
        }
        if (disco) {
            ASSERT_TRUE(disco->Llenar(4096));
        }
        const QStringList antes = QDir(carpeta).entryList(QDir::Files | QDir::Hidden);
        QPointer<QPrintPreviewDialog> d = Abrir();
        ASSERT_TRUE(d);
        entorno().Dialogos().preguntas.clear();
        {
            std::optional<prueba::LimiteTamano> limite;
            if (!c.disco) limite.emplace(8192);
            ASSERT_TRUE(prueba::PulsarYResponder<QPrintDialog>(Boton(d, "Print"), [&](QPrintDialog* p) {
                EXPECT_TRUE(prueba::ImprimirEnArchivo(p, ruta));
            }));
        }
        ASSERT_TRUE(d);
        EXPECT_TRUE(d->isVisible());
        const auto& preguntas = entorno().Dialogos().preguntas;
        ASSERT_EQ(preguntas.size(), 1);
        EXPECT_EQ(preguntas[0].texto.toStdString(), QStringLiteral("No se pudo imprimir en el archivo %1: %2.")
                                                        .arg(QDir::toNativeSeparators(ruta), QString::fromUtf8(c.motivo))
                                                        .toStdString());
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("viejo"));
        EXPECT_EQ(QDir(carpeta).entryList(QDir::Files | QDir::Hidden), antes);
        ASSERT_TRUE(cups_->EsperarTrabajos(0).isEmpty());
        EXPECT_TRUE(cups_->Trabajos().isEmpty());
        CerrarVistasPrevias();
    }
}

// A queue its administrator stopped ("cupsreject"): the preview's print says
// so once, naming the queue and the reason given, sends nothing and stays
// open; the spooler's own answer to a job sent is read the same way when the
// queue refuses only after it was asked. Once the queue takes jobs again,
// the same button prints.
TEST_F(ControlesVistaPrevia, UnaColaQueRechazaTrabajosSeDiceUnaVez) {
    const QString cola = QString::fromLatin1(PlanificadorCups::kColaCarta);
    const QString motivo = QStringLiteral("Sin papel en la bandeja 2");
    ASSERT_TRUE(cups_->Rechazar(PlanificadorCups::kColaCarta, motivo).isEmpty());
    QPointer<QPrintPreviewDialog> d = Abrir();
    ASSERT_TRUE(d);
    ASSERT_TRUE(prueba::PulsarYResponder<QPrintDialog>(Boton(d, "Print"), [](QPrintDialog*) {}));
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->isVisible());
    const auto& preguntas = entorno().Dialogos().preguntas;
    ASSERT_EQ(preguntas.size(), 1);
    EXPECT_EQ(preguntas[0].texto,
              QStringLiteral("La impresora \"%1\" no acepta trabajos (%2): no se imprimió nada.").arg(cola, motivo));

    // A queue that starts refusing after the program asked it, while the job
    // is drawn: the spooler's answer to the job sent says so, and the queue
    // has no job.
    ASSERT_TRUE(cups_->Aceptar(PlanificadorCups::kColaCarta).isEmpty());
    {
        QPrinter directa(QPrinterInfo::printerInfo(cola), QPrinter::HighResolution);
        const report::EnvioCola envio = report::EnviarACola(directa, cola, [&](QPagedPaintDevice& p, QString&) {
            EXPECT_TRUE(cups_->Rechazar(PlanificadorCups::kColaCarta, motivo).isEmpty());
            QPainter pintor;
            if (!pintor.begin(&p)) return false;
            pintor.drawText(100, 100, QStringLiteral("rechazada"));
            return pintor.end();
        });
        EXPECT_EQ(envio.resultado, report::EnvioCola::Resultado::NoEnviado);
        EXPECT_EQ(envio.mensaje,
                  QStringLiteral("La impresora \"%1\" no acepta trabajos (%2): no se imprimió nada.").arg(cola, motivo));
    }
    ASSERT_TRUE(cups_->EsperarTrabajos(0).isEmpty());
    EXPECT_TRUE(cups_->Trabajos().isEmpty());

    ASSERT_TRUE(cups_->Aceptar(PlanificadorCups::kColaCarta).isEmpty());
    const int paginas = vista_->pageCount();
    ASSERT_TRUE(prueba::PulsarYResponder<QPrintDialog>(Boton(d, "Print"), [](QPrintDialog*) {}));
    EXPECT_TRUE(!d || !d->isVisible());
    EXPECT_EQ(preguntas.size(), 1);
    const QString trabajo = Trabajo(1);
    ASSERT_FALSE(trabajo.isEmpty());
    EXPECT_EQ(prueba::PaginasDePdf(trabajo), paginas);
}

// A drawing that fails halfway, its first page already handed over: what it
// drew is not printed. The send says the drawing's own reason, and the queue
// prints nothing.
TEST_F(ControlesVistaPrevia, UnDibujoQueFallaAMediasNoDejaTrabajo) {
    QPrinter impresora(QPrinterInfo::printerInfo(QString::fromLatin1(PlanificadorCups::kColaCarta)),
                       QPrinter::HighResolution);
    const report::EnvioCola envio =
        report::EnviarACola(impresora, impresora.printerName(), [](QPagedPaintDevice& p, QString& error) {
        QPainter pintor;
        if (!pintor.begin(&p)) return false;
        pintor.drawText(100, 100, QStringLiteral("primera"));
        p.newPage();
        pintor.end();
        error = QStringLiteral("Se perdió la conexión con la base de datos.");
        return false;
    });
    EXPECT_EQ(envio.resultado, report::EnvioCola::Resultado::NoDibujado);
    EXPECT_EQ(envio.mensaje, QStringLiteral("Se perdió la conexión con la base de datos."));
    ASSERT_TRUE(cups_->EsperarTrabajos(0).isEmpty());
    EXPECT_TRUE(cups_->Trabajos().isEmpty());
}

// The queue the preview opened on goes while the preview is open: its
// administrator removes it (and the other one: none is left), or its spooler
// goes down or stops answering. The print button says so once, naming the queue, instead of
// opening a printer dialog that would stand its print to a file in for the
// queue; the preview stays open and no file is written. The next press asks
// the printer dialog as usual, whose print to a file then writes the file.
TEST_F(ControlesVistaPrevia, UnaColaQueSeVaConLaVistaPreviaAbiertaSeDiceUnaVez) {
    const QString cola = QString::fromLatin1(PlanificadorCups::kColaCarta);
    const QString otra = QStringLiteral(" Vuelva a imprimir para elegir otra impresora o un archivo.");
    const QString noResponde =
        QStringLiteral("No se imprimió nada en la impresora \"%1\": el servicio de impresión de este equipo (CUPS) no "
                       "responde.")
            .arg(cola) +
        otra;
    enum class Falla { Quitadas, Apagado, Detenido };
    const struct {
        const char* nombre;
        Falla falla;
        QString mensaje;
    } casos[] = {
        {"colas quitadas", Falla::Quitadas,
         QStringLiteral("No se imprimió nada en la impresora \"%1\": ya no está instalada en este equipo (se quitó su "
                        "cola).")
                 .arg(cola) +
             otra},
        {"servicio apagado", Falla::Apagado, noResponde},
        // Stuck (SIGSTOP): told within the installation's seconds, not after
        // the client's minute a request.
        {"servicio detenido", Falla::Detenido, noResponde},
    };
    ASSERT_TRUE(entorno().FijarInstalacion(QStringLiteral("EsperaSegundos"), QStringLiteral("3")));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A scheduler of its own: the case breaks it.
        cups_.reset();
        cups_ = std::make_unique<PlanificadorCups>(false, true);
        if (!cups_->Motivo().isEmpty()) GTEST_SKIP() << "sin planificador CUPS: " << cups_->Motivo().toStdString();
        ASSERT_TRUE(cups_->Predeterminar(PlanificadorCups::kColaCarta).isEmpty());
        QPointer<QPrintPreviewDialog> d = Abrir();
        ASSERT_TRUE(d);
        ASSERT_EQ(d->printer()->printerName(), cola);
        switch (c.falla) {
        case Falla::Apagado: cups_->Apagar(); break;
        case Falla::Detenido: cups_->Suspender(); break;
        case Falla::Quitadas:
            ASSERT_TRUE(cups_->Quitar(PlanificadorCups::kColaCarta).isEmpty());
            ASSERT_TRUE(cups_->Quitar(PlanificadorCups::kCola).isEmpty());
            break;
        }
        const QStringList enCarpeta = QDir::current().entryList(QDir::AllEntries | QDir::Hidden);
        auto& preguntas = entorno().Dialogos().preguntas;
        preguntas.clear();
        EXPECT_FALSE(prueba::PulsarYResponder<QPrintDialog>(Boton(d, "Print"), [](QPrintDialog*) {}));
        ASSERT_TRUE(d);
        EXPECT_TRUE(d->isVisible());
        ASSERT_EQ(preguntas.size(), 1);
        EXPECT_EQ(preguntas[0].texto, c.mensaje);
        EXPECT_EQ(QDir::current().entryList(QDir::AllEntries | QDir::Hidden), enCarpeta);

        const QString archivo = entorno().Ruta(QStringLiteral("elegido.pdf"));
        QFile::remove(archivo);
        ASSERT_TRUE(prueba::PulsarYResponder<QPrintDialog>(Boton(d, "Print"), [&](QPrintDialog* p) {
            EXPECT_TRUE(prueba::ImprimirEnArchivo(p, archivo));
        }));
        EXPECT_EQ(preguntas.size(), 1) << qPrintable(preguntas.value(1).texto);
        EXPECT_EQ(prueba::PaginasDePdf(archivo), vista_->pageCount());
        EXPECT_TRUE(!d || !d->isVisible());
        CerrarVistasPrevias();
    }
}

}  // namespace
