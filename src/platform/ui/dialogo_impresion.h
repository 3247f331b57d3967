#pragma once
// Qt's print dialog, its printer properties and its page setup were sized for
// their English texts; the Spanish ones are longer ("Imprimir a archivo
// (PDF)", "Todas las páginas", "Milímetros (mm)"): every box of theirs and its
// list are made as wide as their longest value, at any font, style sheet and
// screen scale.
class QDialog;
class QObject;

namespace ui {

// Every box of `dialogo` and its list show their values whole.
void ValoresDeImpresionEnteros(QDialog* dialogo);

// Does it for every print dialog the application shows, also those Qt opens
// itself (the print preview's Print button), for their printer properties
// and for the page setup, while `dueno` lives.
void VigilarDialogosImpresion(QObject* dueno);

}  // namespace ui
