// A page range held against the report's pages before anything is drawn: a
// range with none of them sends no job, writes no file and no PDF, opens no
// preview, and fails with one message; a range running past the end prints
// the pages up to the end.
#include "apoyo_reporte.h"
#include "platform/report/control_reporte.h"
#include "platform/report/rango_paginas.h"
#include "support/casos_rango.h"
#include "support/planificador_cups.h"
#include "support/vista_previa_qt.h"

#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

namespace {

using prueba::ReporteConDemo;
using prueba::CasoRango;
using prueba::CasosRango;
using report::RangoPaginas;

// Checks RangoPaginas against a three-page report: Paginas says whether any page falls inside and
// which ones, Contiene must agree with that answer page by page, and SinPaginas must return an
// empty message exactly when some page is inside.
TEST(RangoPaginas, PaginasQueContiene) {
    struct Caso {
        RangoPaginas rango;
        int primera, ultima;   // 0, 0: none
    };
    // The expected values show that a zero start means the first page and a zero end means the
    // last: {0, 0} gives 1 to 3, {2, 0} gives 2 to 3 and {0, 2} gives 1 to 2, while {2, 60} is cut
    // to 2 to 3.
    const QList<Caso> casos = {
        {{0, 0}, 1, 3}, {{2, 0}, 2, 3}, {{0, 2}, 1, 2}, {{2, 2}, 2, 2}, {{3, 3}, 3, 3},
        {{2, 60}, 2, 3},                                  // past the end: up to the end
        {{4, 9}, 0, 0}, {{4, 0}, 0, 0}, {{50, 60}, 0, 0}, // wholly past the end
        {{3, 2}, 0, 0},                                   // starts after it ends
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.rango.desde << " a " << c.rango.hasta);
        int primera = 0;
        int ultima = 0;
        // Paginas is given the page count, 3, and the bounds it fills are checked only when it
        // returns true.
        const bool alguna = c.rango.Paginas(3, primera, ultima);
        EXPECT_EQ(alguna, c.primera > 0);
        if (alguna) {
            EXPECT_EQ(primera, c.primera);
            EXPECT_EQ(ultima, c.ultima);
        }
        // Contiene is asked only about the three pages that exist. For {2, 60} it must hold pages
        // 2 and 3, and for a range with no page it must hold none of them.
        for (int p = 1; p <= 3; ++p) EXPECT_EQ(c.rango.Contiene(p), alguna && p >= c.primera && p <= c.ultima) << p;
        EXPECT_EQ(c.rango.SinPaginas(3).isEmpty(), alguna);
    }
    // The message follows the page count's grammatical number (1 página, 3 páginas), writes an
    // open end as "desde la N", and gives a backward range its own wording.
    EXPECT_EQ(RangoPaginas({50, 60}).SinPaginas(1),
              QStringLiteral("Las páginas pedidas (50 a 60) no existen: el informe tiene 1 página."));
    EXPECT_EQ(RangoPaginas({4, 0}).SinPaginas(3),
              QStringLiteral("Las páginas pedidas (desde la 4) no existen: el informe tiene 3 páginas."));
    EXPECT_EQ(RangoPaginas({3, 2}).SinPaginas(3),
              QStringLiteral("Las páginas pedidas (3 a 2) no incluyen ninguna página: la primera es posterior a la "
                             "última."));
}

class RangoReporte : public ReporteConDemo {
protected:
    void SetUp() override {
        // Each of the two inserts below copies the whole table onto itself, so the table ends with
        // four times its rows.
        ReporteConDemo::SetUp();
        // Enough rows for several pages.
        for (int i = 0; i < 2; ++i)
            Ejecutar(QStringLiteral("INSERT INTO Control_Acceso (Maquina, Usuario, Formulario, Tarea, Ingreso, "
                                    "NombreUsuario) SELECT Maquina, Usuario, Formulario, Tarea, Ingreso, "
                                    "NombreUsuario FROM Control_Acceso"));
    }
    // The page bounds are narrowed to qint16, so any range a case passes must fit in it.
    report::ControlReporte Control(qint32 destino, int desde, int hasta) {
        report::ControlReporte c;
        c.ArchivoReporte = entorno().Carpeta() + QStringLiteral("\\rp_cn069.rpt");
        c.Conexion = QStringLiteral("DSN=Demo; UID=sa; PWD=secreta");
        c.Destino = destino;
        c.PaginaDesde = qint16(desde);
        c.PaginaHasta = qint16(hasta);
        return c;
    }
    // The report's pages, printed whole to a file.
    int PaginasDelReporte() {
        // A zero-to-zero range is the whole report, as in the cases above, so the page count read
        // from entero.pdf is n.
        report::ControlReporte c = Control(kit::DLL_Print::DestinoImpresora, 0, 0);
        c.ArchivoImpresion = entorno().Ruta(QStringLiteral("entero.pdf"));
        EXPECT_TRUE(c.Ejecutar()) << qPrintable(c.ErrorDescripcion);
        // A print to a file also leaves a copy in the PDF folder (AUnArchivoYALaCarpetaPdf expects
        // one there), so the folder is removed and later counts start empty.
        QDir(CarpetaPdf()).removeRecursively();
        return prueba::PaginasDePdf(c.ArchivoImpresion);
    }
    // If the file cannot be opened, the result is an empty string, which never equals the seeded
    // text.
    static QString Leer(const QString& ruta) {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // The ASSERT ends only this helper, not the test that calls it.
    void Escribir(const QString& ruta, const QByteArray& bytes) {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
};

TEST_F(RangoReporte, AUnArchivoYALaCarpetaPdf) {
    const int n = PaginasDelReporte();
    ASSERT_GE(n, 3);
    const QString ruta = entorno().Ruta(QStringLiteral("rango.pdf"));
    for (const CasoRango& c : CasosRango(n)) {
        SCOPED_TRACE(c.nombre);
        // The file is seeded before each case so that a refused range can be shown to leave its
        // old bytes in place.
        Escribir(ruta, "lo que habia");
        report::ControlReporte control = Control(kit::DLL_Print::DestinoImpresora, c.desde, c.hasta);
        control.ArchivoImpresion = ruta;
        const bool impreso = control.Ejecutar();
        if (c.paginas == 0) {
            EXPECT_FALSE(impreso);
            EXPECT_EQ(control.ErrorNumero, kit::DLL_Print::kErrorImpresion);
            EXPECT_EQ(control.ErrorDescripcion, RangoPaginas({c.desde, c.hasta}).SinPaginas(n));
            EXPECT_EQ(Leer(ruta), QStringLiteral("lo que habia"));
            EXPECT_TRUE(Pdfs().isEmpty());
            // The PDF destination and the preview refuse it the same way.
            for (const qint32 destino : {kit::DLL_Print::DestinoCorreo, kit::DLL_Print::DestinoPantalla}) {
                report::ControlReporte otro = Control(destino, c.desde, c.hasta);
                EXPECT_FALSE(otro.Ejecutar());
                EXPECT_EQ(otro.ErrorNumero, kit::DLL_Print::kErrorImpresion);
                EXPECT_EQ(otro.ErrorDescripcion, control.ErrorDescripcion);
            }
            EXPECT_TRUE(Pdfs().isEmpty());
            EXPECT_TRUE(previas_.isEmpty());
            // The previous successful case removed the folder, so its absence here shows that no
            // refused destination created it again.
            EXPECT_FALSE(QFileInfo::exists(CarpetaPdf()));
        } else {
            ASSERT_TRUE(impreso) << qPrintable(control.ErrorDescripcion);
            const QStringList paginas = Paginas(TextoPdf(ruta));
            ASSERT_EQ(paginas.size(), c.paginas);
            // The first page's footer numbers the range's first page against the full count. For
            // example, a 2-to-60 range on a 3-page report starts with "Página 2 de 3".
            EXPECT_TRUE(paginas.first().contains(QStringLiteral("Página %1 de %2").arg(c.primera).arg(n)));
            // The PDF folder holds the same pages.
            ASSERT_EQ(Pdfs().size(), 1);
            EXPECT_EQ(prueba::PaginasDePdf(QDir(CarpetaPdf()).filePath(Pdfs().first())), c.paginas);
            // The folder is removed so that the next case's Pdfs() starts empty.
            QDir(CarpetaPdf()).removeRecursively();
        }
    }
    // None of the file cases above may have asked the user anything.
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty());

    // The printer dialog's range is held the same way.
    dll_.PedirImpresora = true;
    // The scripted printer dialog picks the seeded file and pages n+1 to n+2, which lie wholly
    // past the end.
    entorno().Dialogos().Responder(QVariantMap{{QStringLiteral("archivo"), ruta},
                                               {QStringLiteral("desde"), n + 1},
                                               {QStringLiteral("hasta"), n + 2}});
    EXPECT_FALSE(
        Imprimir(QStringLiteral("rp_cn069"), QString(), QString(), QString(), kit::DLL_Print::DestinoImpresora));
    EXPECT_EQ(dll_.ErrorNumero, kit::DLL_Print::kErrorImpresion);
    EXPECT_EQ(dll_.ErrorDescripcion, RangoPaginas({n + 1, n + 2}).SinPaginas(n));
    EXPECT_EQ(Leer(ruta), QStringLiteral("lo que habia"));
    EXPECT_TRUE(Pdfs().isEmpty());
}

// The preview's print button prints the range its printer dialog chose and
// closes the preview; one with no page is told, makes no file and leaves the
// preview open.
TEST_F(RangoReporte, DesdeLaVistaPrevia) {
    const int n = PaginasDelReporte();
    ASSERT_GE(n, 3);
    // With no PDF folder, the screen destination opens only the preview.
    FijarCarpetaPdf(QString());
    report::InstalarVistaPrevia({});   // Qt's preview, as the program opens it
    for (const CasoRango& c : CasosRango(n)) {
        if (c.desde > c.hasta && c.hasta > 0) continue;   // a printer's range never runs backwards
        SCOPED_TRACE(c.nombre);
        entorno().Dialogos().preguntas.clear();
        // The preview always opens on the whole report; the range comes only from the printer that
        // is set up below.
        report::ControlReporte control = Control(kit::DLL_Print::DestinoPantalla, 0, 0);
        ASSERT_TRUE(control.Ejecutar()) << qPrintable(control.ErrorDescripcion);
        QPointer<QPrintPreviewDialog> previa = VistaPreviaAbierta();
        ASSERT_TRUE(previa);
        // What the printer dialog opens on: print to this file, these pages.
        const QString ruta = entorno().Ruta(QStringLiteral("previa_%1_%2.pdf").arg(c.desde).arg(c.hasta));
        QPrinter* impresora = previa->printer();
        impresora->setOutputFormat(QPrinter::PdfFormat);
        impresora->setOutputFileName(ruta);
        impresora->setPrintRange(QPrinter::PageRange);
        // An open end becomes 9999, an explicit last page far past n, so the range runs to the
        // report's end.
        impresora->setFromTo(c.desde, c.hasta > 0 ? c.hasta : 9999);
        // The handler changes nothing in the printer dialog, so the dialog keeps the file and
        // range set above.
        EXPECT_TRUE(prueba::PulsarYResponder<QPrintDialog>(prueba::BotonDeVistaPrevia(*previa, "Print"),
                                                           [](QPrintDialog*) {}));
        const auto& preguntas = entorno().Dialogos().preguntas;
        if (c.paginas == 0) {
            EXPECT_FALSE(QFileInfo::exists(ruta));
            ASSERT_EQ(preguntas.size(), 1);
            EXPECT_EQ(preguntas[0].tipo, QStringLiteral("Mensaje"));
            // The message names the range as the printer held it, with 9999 standing for an open
            // end.
            EXPECT_EQ(preguntas[0].texto, RangoPaginas({c.desde, c.hasta > 0 ? c.hasta : 9999}).SinPaginas(n));
            ASSERT_TRUE(previa);
            EXPECT_TRUE(previa->isVisible());
        } else {
            EXPECT_TRUE(preguntas.isEmpty());
            const QStringList paginas = Paginas(TextoPdf(ruta));
            ASSERT_EQ(paginas.size(), c.paginas);
            EXPECT_TRUE(paginas.first().contains(QStringLiteral("Página %1 de %2").arg(c.primera).arg(n)));
            // The QPointer is null if the preview was already freed; either way, the preview must
            // no longer be shown.
            EXPECT_TRUE(!previa || !previa->isVisible());
        }
        // The preview is closed before the next case so that VistaPreviaAbierta finds the new one.
        CerrarVistasPrevias();
    }
}

// On a private spooler: a range with no page sends no job; one running past
// the end sends the pages up to the end.
TEST_F(RangoReporte, ALaCola) {
    // Runs against a private scheduler and skips the test when one cannot be started.
    const prueba::PlanificadorCups cups;
    if (!cups.Motivo().isEmpty()) GTEST_SKIP() << "sin planificador CUPS: " << cups.Motivo().toStdString();
    FijarCarpetaPdf(QString());
    const int n = PaginasDelReporte();
    ASSERT_GE(n, 3);
    int trabajos = 0;
    for (const CasoRango& c : CasosRango(n)) {
        SCOPED_TRACE(c.nombre);
        report::ControlReporte control = Control(kit::DLL_Print::DestinoImpresora, c.desde, c.hasta);
        // Each job goes to the private scheduler's queue, never to the workstation's printers.
        control.Impresora = QString::fromLatin1(prueba::PlanificadorCups::kCola);
        const bool impreso = control.Ejecutar();
        if (c.paginas > 0) {
            ASSERT_TRUE(impreso) << qPrintable(control.ErrorDescripcion);
            ++trabajos;
        } else {
            EXPECT_FALSE(impreso);
            EXPECT_EQ(control.ErrorDescripcion, RangoPaginas({c.desde, c.hasta}).SinPaginas(n));
        }
        // After a refused case the count is unchanged, so the wait and the size check below show
        // that no extra job arrived.
        const QString espera = cups.EsperarTrabajos(trabajos);
        ASSERT_TRUE(espera.isEmpty()) << qPrintable(espera);
        ASSERT_EQ(cups.Trabajos().size(), trabajos);
        if (c.paginas > 0) {
            // The last job is the one this case sent.
            const QStringList paginas = Paginas(TextoPdf(cups.Trabajos().last()));
            ASSERT_EQ(paginas.size(), c.paginas);
            EXPECT_TRUE(paginas.first().contains(QStringLiteral("Página %1 de %2").arg(c.primera).arg(n)));
        }
    }
    // Printing straight to a queue never opens a dialog.
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty());
}

}  // namespace
