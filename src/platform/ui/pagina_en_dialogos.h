#pragma once
// Qt's page setup and the printer properties of its print dialog, over a CUPS
// printer, open on the queue's own paper and margins whatever page the printer
// was given; the print dialog even puts that paper on the printer when its
// properties were never opened. Shown through these, they open on the page the
// printer has, and the printer keeps it unless the user chooses another.
class QPageLayout;
class QPageSetupDialog;
class QPrintDialog;
class QWidget;

namespace ui {

// Puts `pagina` into the boxes of a page-setup form (Qt's own, in the page
// setup and in the printer properties): paper, orientation, margins in mm.
void MostrarPagina(QWidget* formulario, const QPageLayout& pagina);

// Runs Qt's page setup over its printer, opened on the printer's page; true
// when accepted (the printer then has the page as chosen).
bool ElegirPagina(QPageSetupDialog& dialogo);

// Runs Qt's print dialog; its printer properties open on the printer's page.
// Unless they were accepted, the printer keeps that page (paper, orientation,
// margins) whatever the queue's own paper is. The dialog's result.
int PedirImpresion(QPrintDialog& dialogo);

}  // namespace ui
