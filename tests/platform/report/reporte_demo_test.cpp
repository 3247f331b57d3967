// The access reports of the demo printed to PDF and read back as text.
#include "apoyo_reporte.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>

namespace {

using prueba::ReporteConDemo;

// The count is narrowed to int so it compares with int literals.
int Ocurrencias(const QString& texto, const QString& que) { return int(texto.count(que)); }

// Prints the access summary with a company name that holds an apostrophe and an ampersand, and
// checks the heading, company, print date, column headers and footer on every page.
TEST_F(ReporteConDemo, ResumenDeIngresosMuestraTituloEmpresaGruposYTotales) {
    ASSERT_TRUE(Imprimir(QStringLiteral("rp_cn069"), QString(), QStringLiteral("Quesos O'Brien & Cía.")))
        << qPrintable(dll_.ErrorDescripcion);
    // The file name carries the same stamp as the print date that each page shows below.
    ASSERT_EQ(Pdfs(), QStringList{QStringLiteral("rp_cn069_20260309_140507.pdf")});
    const QString texto = TextoUltimoPdf();
    const QStringList paginas = Paginas(texto);
    ASSERT_FALSE(paginas.isEmpty());
    const int n = int(paginas.size());
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i + 1);
        const QString& p = paginas.at(i);
        EXPECT_TRUE(p.contains(QStringLiteral("Control de Acceso de Usuarios")));
        EXPECT_TRUE(p.contains(QStringLiteral("Quesos O'Brien & Cía.")));
        EXPECT_TRUE(p.contains(QStringLiteral("Fecha: 09/03/2026 14:05")));
        // The column headers are matched with any whitespace between them, because the PDF text
        // spaces them by their layout.
        EXPECT_TRUE(p.contains(QRegularExpression(QStringLiteral("Fecha y hora\\s+Usuario\\s+Máquina\\s+Formulario\\s+Tarea"))));
        EXPECT_TRUE(p.contains(QStringLiteral("Página %1 de %2").arg(i + 1).arg(n)));
    }

    // One group per user with the number of its log-ins, and the grand total.
    const QStringList usuarios = Columna(QStringLiteral(
        "SELECT NombreUsuario FROM Control_Acceso GROUP BY NombreUsuario ORDER BY NombreUsuario"));
    // At least three users are required, so the group and total checks cover more than one group.
    ASSERT_GE(usuarios.size(), 3);
    for (const QString& u : usuarios) {
        SCOPED_TRACE(u.toStdString());
        const QString cantidad = Columna(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso WHERE NombreUsuario = '") +
                                         u + QStringLiteral("'")).value(0);
        // The trailing newline anchors the whole user name, and a count of one means each group
        // header is printed once.
        EXPECT_EQ(Ocurrencias(texto, QStringLiteral("Usuario: ") + u + QLatin1Char('\n')), 1);
        // "registro" matches both the singular and the plural form of the total.
        EXPECT_TRUE(texto.contains(QStringLiteral("Total %1: %2 registro").arg(u, cantidad)));
    }
    const QString total = Columna(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso")).value(0);
    EXPECT_TRUE(texto.contains(QStringLiteral("Total general: %1 registros").arg(total)));

    // Every log-in is a row, its date day-first; no date comes out in ISO form.
    const QString primero = Columna(QStringLiteral(
        "SELECT Ingreso FROM Control_Acceso ORDER BY Ingreso")).value(0);
    // The database returns Ingreso in ISO form; the report must print it day-first.
    const QDateTime ingreso = QDateTime::fromString(primero, Qt::ISODate);
    ASSERT_TRUE(ingreso.isValid()) << primero.toStdString();
    EXPECT_TRUE(texto.contains(ingreso.toString(QStringLiteral("dd/MM/yyyy HH:mm"))));
    // Every day-first date-time is either a row or a page's print date. For example, 10 rows over
    // 2 pages must give 12 matches.
    EXPECT_EQ(texto.count(QRegularExpression(QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d"))),
              total.toInt() + n);   // the rows and each page's print date
    EXPECT_FALSE(texto.contains(QRegularExpression(QStringLiteral("\\d{4}-\\d\\d-\\d\\d"))));
    // The connect text never reaches the report.
    EXPECT_FALSE(texto.contains(QStringLiteral("secreta")));
}

TEST_F(ReporteConDemo, DetalleDeAccionesAgrupaPorUsuario) {
    ASSERT_TRUE(Imprimir(QStringLiteral("rp_cn069D"), QString(), QStringLiteral("ACME Ltda.")))
        << qPrintable(dll_.ErrorDescripcion);
    const QString texto = TextoUltimoPdf();
    EXPECT_TRUE(texto.contains(QStringLiteral("Acciones de Usuarios sobre Comprobantes")));
    EXPECT_TRUE(texto.contains(QStringLiteral("ACME Ltda.")));
    EXPECT_TRUE(texto.contains(
        QRegularExpression(QStringLiteral("Fecha y hora\\s+Usuario\\s+TC\\s+IdComprobante\\s+Acción\\s+Detalle\\s+PC"))));
    const QStringList usuarios =
        Columna(QStringLiteral("SELECT Usuario FROM V_MV_CPTEACCIONES GROUP BY Usuario ORDER BY Usuario"));
    ASSERT_GE(usuarios.size(), 2);
    for (const QString& u : usuarios) {
        SCOPED_TRACE(u.toStdString());
        // Apostrophes are doubled so that a user name with a quote stays a valid SQL literal.
        const QString cantidad =
            Columna(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTEACCIONES WHERE Usuario = '") +
                    QString(u).replace(QLatin1Char('\''), QStringLiteral("''")) + QStringLiteral("'"))
                .value(0);
        EXPECT_TRUE(texto.contains(QStringLiteral("Usuario: ") + u));
        EXPECT_TRUE(texto.contains(QStringLiteral("Total %1: %2 registro").arg(u, cantidad)));
    }
    // A voucher id printed on the row of its action.
    const QString id = Columna(QStringLiteral(
        "SELECT IdComprobante FROM V_MV_CPTEACCIONES WHERE IdComprobante <> '' ORDER BY FECHAHORA")).value(0);
    ASSERT_FALSE(id.isEmpty());
    // The id is compared without its surrounding blanks, as it stands in the printed row.
    EXPECT_TRUE(texto.contains(id.trimmed()));
}

// Enough rows for several pages: each row is printed once and whole, on a
// page that repeats the column headers.
TEST_F(ReporteConDemo, PaginasRepitenEncabezadosYNoCortanFilas) {
    // The table is emptied so the totals below depend only on the 230 rows inserted next.
    Ejecutar(QStringLiteral("DELETE FROM Control_Acceso"));
    // Row i gets a four-digit number, the day 1 + i % 28 and the minute i % 60. It belongs to ANA
    // when i is a multiple of 3, otherwise to MARTA: 76 rows for ANA and 154 for MARTA, as the
    // totals below expect.
    for (int i = 1; i <= 230; ++i)
        Ejecutar(QStringLiteral("INSERT INTO Control_Acceso (Maquina, Usuario, Formulario, Tarea, Ingreso, "
                                "NombreUsuario) VALUES ('PC-%1', '%2', 'FORM-%1', 'TAREA-%1-FIN', "
                                "'2026-01-%3 10:%4:00', '%2')")
                     .arg(i, 4, 10, QLatin1Char('0'))
                     .arg(i % 3 == 0 ? QStringLiteral("ANA") : QStringLiteral("MARTA"))
                     .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                     .arg(i % 60, 2, 10, QLatin1Char('0')));
    ASSERT_TRUE(Imprimir(QStringLiteral("rp_cn069"))) << qPrintable(dll_.ErrorDescripcion);
    const QStringList paginas = Paginas(TextoUltimoPdf());
    const int n = int(paginas.size());
    ASSERT_GE(n, 3);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_TRUE(paginas.at(i).contains(QRegularExpression(QStringLiteral("Fecha y hora\\s+Usuario"))));
        EXPECT_TRUE(paginas.at(i).contains(QStringLiteral("Página %1 de %2").arg(i + 1).arg(n)));
    }
    for (int i = 1; i <= 230; ++i) {
        const QString numero = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
        // The row's three fields are matched together, so a row split across a page break would
        // match on neither page and fail the count.
        const QRegularExpression fila(QStringLiteral("PC-%1\\s+FORM-%1\\s+TAREA-%1-FIN").arg(numero));
        int donde = 0;
        for (const QString& p : paginas) donde += int(p.count(fila));
        EXPECT_EQ(donde, 1) << numero.toStdString();
    }
    // The grand total must come on the last page.
    EXPECT_TRUE(paginas.last().contains(QStringLiteral("Total general: 230 registros")));
    EXPECT_TRUE(paginas.join(QString()).contains(QStringLiteral("Total ANA: 76 registros")));
    EXPECT_TRUE(paginas.join(QString()).contains(QStringLiteral("Total MARTA: 154 registros")));
}

TEST_F(ReporteConDemo, ImpresoraConDialogoRespetaPaginasYCancelar) {
    // The table is doubled twice here, so the report reaches the three or more pages that the
    // "Página 2 de [3-9]" check allows for.
    Ejecutar(QStringLiteral("INSERT INTO Control_Acceso (Maquina, Usuario, Formulario, Tarea, Ingreso, NombreUsuario) "
                            "SELECT Maquina, Usuario, Formulario, Tarea, Ingreso, NombreUsuario FROM Control_Acceso"));
    Ejecutar(QStringLiteral("INSERT INTO Control_Acceso (Maquina, Usuario, Formulario, Tarea, Ingreso, NombreUsuario) "
                            "SELECT Maquina, Usuario, Formulario, Tarea, Ingreso, NombreUsuario FROM Control_Acceso"));
    dll_.PedirImpresora = true;

    // Cancelled: error 20000 and nothing printed.
    EXPECT_FALSE(Imprimir(QStringLiteral("rp_cn069"), QString(), QString(), QString(), kit::DLL_Print::DestinoImpresora));
    // No dialog answer has been scripted before this call, and the call ends with the cancel
    // error.
    EXPECT_EQ(dll_.ErrorNumero, kit::DLL_Print::kErrorCancelado);
    EXPECT_TRUE(Pdfs().isEmpty());

    // Pages 2 to 2 where no spooler answers (the test process has none), as
    // on a workstation without printers: the PDF is the printout and holds
    // that page only.
    entorno().Dialogos().Responder(QVariantMap{{QStringLiteral("copias"), 2},
                                               {QStringLiteral("desde"), 2},
                                               {QStringLiteral("hasta"), 2}});
    // Two copies are asked for, yet the PDF read back holds the one page of the range.
    ASSERT_TRUE(Imprimir(QStringLiteral("rp_cn069"), QString(), QString(), QString(), kit::DLL_Print::DestinoImpresora))
        << qPrintable(dll_.ErrorDescripcion);
    const QStringList paginas = Paginas(TextoUltimoPdf());
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_TRUE(paginas.first().contains(QRegularExpression(QStringLiteral("Página 2 de [3-9]"))));
    // Both printer dialogs, the cancelled one and this one, are recorded.
    EXPECT_EQ(entorno().Dialogos().preguntas.size(), 2);

    // A printer named, chosen or configured, is refused by its name before
    // anything is drawn, PDF folder or not, with the true reason: the spooler
    // does not answer (the number of a queue that takes no job, as when it
    // stops answering at the send).
    const QString sinServicio = QStringLiteral("No se imprimió nada en la impresora \"No Existe\": el servicio de "
                                               "impresión de este equipo (CUPS) no responde.");
    entorno().Dialogos().Responder(QVariantMap{{QStringLiteral("impresora"), QStringLiteral("No Existe")}});
    EXPECT_FALSE(Imprimir(QStringLiteral("rp_cn069"), QString(), QString(), QString(), kit::DLL_Print::DestinoImpresora));
    EXPECT_EQ(dll_.ErrorNumero, kit::DLL_Print::kErrorColaNoAcepta);
    EXPECT_EQ(dll_.ErrorDescripcion, sinServicio);
    // The folder still holds only the earlier PDF: the named printer is refused before a new PDF
    // is written.
    EXPECT_EQ(Pdfs().size(), 1);
    // With the PDF folder unset and the printer set directly instead of chosen in the dialog, the
    // result is the same error.
    FijarCarpetaPdf(QString());
    dll_.PedirImpresora = false;
    dll_.Impresora = QStringLiteral("No Existe");
    EXPECT_FALSE(Imprimir(QStringLiteral("rp_cn069"), QString(), QString(), QString(), kit::DLL_Print::DestinoImpresora));
    EXPECT_EQ(dll_.ErrorNumero, kit::DLL_Print::kErrorColaNoAcepta);
    EXPECT_EQ(dll_.ErrorDescripcion, sinServicio);
    // No printer named and no PDF folder: said so, not a crash.
    dll_.Impresora.clear();
    // With no printer named, the message drops the quoted printer name but keeps the scheduler's
    // reason.
    EXPECT_FALSE(Imprimir(QStringLiteral("rp_cn069"), QString(), QString(), QString(), kit::DLL_Print::DestinoImpresora));
    EXPECT_EQ(dll_.ErrorDescripcion,
              QStringLiteral("No se imprimió nada: el servicio de impresión de este equipo (CUPS) no responde."));
}

TEST_F(ReporteConDemo, PantallaAbreLaVistaPreviaYDejaElPdf) {
    // The report name is given in upper case and still opens the same layout and title.
    ASSERT_TRUE(Imprimir(QStringLiteral("RP_CN069"), QString(), QStringLiteral("ACME"), QString(),
                         kit::DLL_Print::DestinoPantalla))
        << qPrintable(dll_.ErrorDescripcion);
    EXPECT_EQ(previas_, QStringList{QStringLiteral("Control de Acceso de Usuarios")});
    EXPECT_EQ(Pdfs().size(), 1);
    // The preview paints the same report, as often as it asks.
    ASSERT_TRUE(impreso_.dibujar);
    const QString ruta = entorno().Ruta(QStringLiteral("previa.pdf"));
    {
        // The drawing callback the engine handed to the preview is run into a high-resolution PDF
        // printer, with the page and range from the same call. The block ends the printer before
        // the file is read back.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(ruta);
        QString error;
        EXPECT_TRUE(impreso_.dibujar(printer, impreso_.pagina, impreso_.rango, error)) << qPrintable(error);
    }
    const QString texto = TextoPdf(ruta);
    EXPECT_TRUE(texto.contains(QStringLiteral("Control de Acceso de Usuarios")));
    EXPECT_TRUE(texto.contains(QStringLiteral("ACME")));

    // Without a PDF folder only the preview; e-mail (PDF) then has nowhere to go.
    FijarCarpetaPdf(QString());
    ASSERT_TRUE(Imprimir(QStringLiteral("rp_cn069"), QString(), QString(), QString(), kit::DLL_Print::DestinoPantalla));
    // A second preview opens, but no new PDF is written without a folder.
    EXPECT_EQ(previas_.size(), 2);
    EXPECT_EQ(Pdfs().size(), 1);
    // Called with only the report name, Imprimir takes a destination that needs the folder, and
    // the error names the CarpetaPDF setting.
    EXPECT_FALSE(Imprimir(QStringLiteral("rp_cn069")));
    EXPECT_TRUE(dll_.ErrorDescripcion.contains(QStringLiteral("CarpetaPDF")));
}

// The selection formula the access form builds holds: only the chosen
// user's rows in the date range, counted in the group and grand totals.
TEST_F(ReporteConDemo, FormulaDeSeleccionFiltraLasFilas) {
    // Seven rows sit on and around the bounds of the date range, each tagged by a unique task.
    Ejecutar(QStringLiteral("DELETE FROM Control_Acceso"));
    const char* const filas[][3] = {
        {"ana", "2026-01-31 00:00:00", "T-DENTRO-1"},   // stored in lower case: the formula upper-cases it
        {"ANA", "2026-01-31 23:59:00", "T-TARDE"},      // the last day asked for is wholly inside
        {"ANA", "2026-01-01 00:00:00", "T-DENTRO-2"},
        {"ANA", "2025-12-31 23:59:00", "T-ANTES"},
        {"ANA", "2026-02-01 00:00:00", "T-DESPUES"},
        {"MARTA", "2026-01-15 10:00:00", "T-OTRA"},
        {"O''BRIEN", "2026-01-15 10:00:00", "T-APOSTROFO"},
    };
    for (const auto& f : filas)
        Ejecutar(QStringLiteral("INSERT INTO Control_Acceso (Maquina, Usuario, Formulario, Tarea, Ingreso, "
                                "NombreUsuario) VALUES ('PC', '%1', 'F', '%3', '%2', '%1')")
                     .arg(QString::fromUtf8(f[0]), QString::fromLatin1(f[1]), QString::fromLatin1(f[2])));
    const QStringList todas{QStringLiteral("T-DENTRO-1"), QStringLiteral("T-DENTRO-2"), QStringLiteral("T-ANTES"),
                            QStringLiteral("T-DESPUES"),  QStringLiteral("T-OTRA"),     QStringLiteral("T-APOSTROFO"),
                            QStringLiteral("T-TARDE")};
    struct Caso {
        QString formula;
        QStringList dentro;
    };
    // Case one asks for ANA between the first and last day; the 23:59 row counts as inside. Case
    // two matches O'BRIEN through a doubled quote. In case three every inner quote is doubled, so
    // the literal is a single string value and matches no one. An empty formula keeps every row.
    const Caso casos[] = {
        {QStringLiteral("UPPERCASE({Control_Acceso.NombreUsuario}) >= 'ANA'  AND "
                        "UPPERCASE({Control_Acceso.NombreUsuario}) <= 'ANA'  AND "
                        "{control_acceso.ingreso} >= Date(2026,01,01)  AND {control_acceso.ingreso} <= Date(2026,01,31) "),
         {QStringLiteral("T-DENTRO-1"), QStringLiteral("T-DENTRO-2"), QStringLiteral("T-TARDE")}},
        {QStringLiteral("UPPERCASE({Control_Acceso.NombreUsuario}) >= 'O''BRIEN'  AND "
                        "UPPERCASE({Control_Acceso.NombreUsuario}) <= 'O''BRIEN' "),
         {QStringLiteral("T-APOSTROFO")}},
        {QStringLiteral("{Control_Acceso.NombreUsuario} = ''' OR ''1''=''1'"), {}},
        {QString(), todas},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.formula.toStdString());
        ASSERT_TRUE(Imprimir(QStringLiteral("rp_cn069"), c.formula)) << qPrintable(dll_.ErrorDescripcion);
        const QString texto = TextoUltimoPdf();
        // Each task must appear in the PDF exactly when the case lists it.
        for (const QString& t : todas) EXPECT_EQ(texto.contains(t), c.dentro.contains(t)) << t.toStdString();
        // The grand total equals the number of rows the case keeps.
        EXPECT_TRUE(texto.contains(QStringLiteral("Total general: %1 registro").arg(c.dentro.size())));
    }

    // A formula that cannot be read, or names a field the report lacks,
    // prints nothing (never every row).
    for (const QString& mala : {QStringLiteral("{Control_Acceso.NombreUsuario} = "),
                                QStringLiteral("{Control_Acceso.NoHay} = 'x'"),
                                QStringLiteral("{Otra.NombreUsuario} = 'x'"),
                                QStringLiteral("{Control_Acceso.NombreUsuario} = 'x'; DROP TABLE Control_Acceso")}) {
        SCOPED_TRACE(mala.toStdString());
        // The count is taken first so that a refused formula is shown to write no PDF.
        const qsizetype antes = Pdfs().size();
        EXPECT_FALSE(Imprimir(QStringLiteral("rp_cn069"), mala));
        EXPECT_EQ(dll_.ErrorNumero, report::kErrorFormula);
        EXPECT_FALSE(dll_.ErrorDescripcion.isEmpty());
        EXPECT_EQ(Pdfs().size(), antes);
    }
    // The table still holds its seven rows, so nothing after the semicolon was run.
    EXPECT_EQ(Columna(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso")).value(0), QStringLiteral("7"));
}

// The caller's sort fields come after the groups and before the layout's order.
TEST_F(ReporteConDemo, CamposDeOrdenDelLlamador) {
    // Row i gets PC-i and TAREA-(4 - i), so sorting by machine and sorting by task give opposite
    // orders.
    Ejecutar(QStringLiteral("DELETE FROM Control_Acceso"));
    for (int i = 1; i <= 3; ++i)
        Ejecutar(QStringLiteral("INSERT INTO Control_Acceso (Maquina, Usuario, Formulario, Tarea, Ingreso, "
                                "NombreUsuario) VALUES ('PC-%1', 'ANA', 'F', 'TAREA-%2', '2026-01-0%1 10:00:00', 'ANA')")
                     .arg(i)
                     .arg(4 - i));
    dll_.Destino = kit::DLL_Print::DestinoCorreo;
    // A leading minus sorts the field descending: PC-3 must come before PC-1.
    ASSERT_TRUE(dll_.ImprimirReporte(QStringLiteral("rp_cn069"), {QStringLiteral("-{Control_Acceso.Maquina}")},
                                     QString(), QString()))
        << qPrintable(dll_.ErrorDescripcion);
    const QString texto = TextoUltimoPdf();
    EXPECT_LT(texto.indexOf(QStringLiteral("PC-3")), texto.indexOf(QStringLiteral("PC-2")));
    EXPECT_LT(texto.indexOf(QStringLiteral("PC-2")), texto.indexOf(QStringLiteral("PC-1")));

    ASSERT_TRUE(dll_.ImprimirReporte(QStringLiteral("rp_cn069"), {QStringLiteral("+{Control_Acceso.Tarea}")},
                                     QString(), QString()));
    const QString porTarea = TextoUltimoPdf();
    // A leading plus sorts ascending, so TAREA-1, which is on PC-3's row, comes first.
    EXPECT_LT(porTarea.indexOf(QStringLiteral("TAREA-1")), porTarea.indexOf(QStringLiteral("TAREA-3")));

    // A sort field the report lacks is refused with the formula error.
    EXPECT_FALSE(dll_.ImprimirReporte(QStringLiteral("rp_cn069"), {QStringLiteral("+{Control_Acceso.NoHay}")},
                                      QString(), QString()));
    EXPECT_EQ(dll_.ErrorNumero, report::kErrorFormula);
}

TEST_F(ReporteConDemo, PdfsNuncaSePisan) {
    ASSERT_TRUE(Imprimir(QStringLiteral("rp_cn069")));
    ASSERT_TRUE(Imprimir(QStringLiteral("rp_cn069")));
    // A second print within the same stamp gets the _2 suffix instead of replacing the first.
    EXPECT_EQ(Pdfs(), (QStringList{QStringLiteral("rp_cn069_20260309_140507.pdf"),
                                   QStringLiteral("rp_cn069_20260309_140507_2.pdf")}));
    // A file someone else put under the next name stays as it was.
    const QString ajeno = QDir(CarpetaPdf()).filePath(QStringLiteral("rp_cn069_20260309_140507_3.pdf"));
    {
        QFile f(ajeno);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ajeno");
    }
    ASSERT_TRUE(Imprimir(QStringLiteral("rp_cn069")));
    // The engine skips the name a foreign file already holds and writes _4.
    EXPECT_EQ(dynamic_cast<report::MotorQt*>(kit::motorReportes())->UltimoPdf(),
              QDir(CarpetaPdf()).filePath(QStringLiteral("rp_cn069_20260309_140507_4.pdf")));
    QFile f(ajeno);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("ajeno"));
    // Hidden files are counted too, so no temporary may be left beside the four PDFs.
    EXPECT_EQ(QDir(CarpetaPdf()).entryList(QDir::Files | QDir::Hidden).size(), 4);
}


// Qt's own preview: shown without blocking, it keeps what it paints after
// the call returned and paints again when asked; closing it frees it.
TEST_F(ReporteConDemo, VistaPreviaDeQtNoEsModalYSigueViva) {
    // With no PDF folder, only the preview is made.
    FijarCarpetaPdf(QString());
    report::InstalarVistaPrevia({});   // back to Qt's preview
    ASSERT_TRUE(Imprimir(QStringLiteral("rp_cn069"), QString(), QStringLiteral("ACME"), QString(),
                         kit::DLL_Print::DestinoPantalla))
        << qPrintable(dll_.ErrorDescripcion);
    QPrintPreviewDialog* previa = nullptr;
    // The open preview is found among the visible top-level windows.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QPrintPreviewDialog*>(w); d && d->isVisible()) previa = d;
    ASSERT_NE(previa, nullptr);
    EXPECT_FALSE(previa->isModal());
    EXPECT_EQ(previa->windowTitle(), QStringLiteral("Control de Acceso de Usuarios"));
    QPointer<QPrintPreviewDialog> vigilada(previa);
    int pintadas = 0;
    // The counter is attached after the preview opened, so the paints it sees come from
    // updatePreview.
    QObject::connect(previa, &QPrintPreviewDialog::paintRequested, [&pintadas] { ++pintadas; });
    QApplication::processEvents();
    previa->findChild<QPrintPreviewWidget*>()->updatePreview();
    EXPECT_GE(pintadas, 1);
    EXPECT_GE(previa->findChild<QPrintPreviewWidget*>()->pageCount(), 1);
    // It opens as print previews do: maximised, the page as wide as the window,
    // and the toolbar's "fit width" button pressed.
    EXPECT_TRUE(previa->windowState() & Qt::WindowMaximized);
    auto* vista = previa->findChild<QPrintPreviewWidget*>();
    EXPECT_EQ(vista->zoomMode(), QPrintPreviewWidget::FitToWidth);
    const auto* ancho = previa->findChild<QAction*>(QStringLiteral("fitWidthAction"));
    ASSERT_NE(ancho, nullptr);
    EXPECT_TRUE(ancho->isChecked());
    previa->close();
    // Deferred deletions are flushed so that a dialog freed on close is gone before the QPointer
    // is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vigilada.isNull());
    // No PDF folder was set, so the preview left no PDF.
    EXPECT_TRUE(Pdfs().isEmpty());
}

}  // namespace
