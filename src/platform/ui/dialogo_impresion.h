#pragma once
// Qt's print dialog and its printer properties were sized for their English
// texts; the Spanish ones are longer ("Imprimir a archivo (PDF)", "Todas las
// páginas"): every box of theirs and its list are made as wide as their
// longest value, at any font, style sheet and screen scale.
class QDialog;
class QObject;

namespace ui {

// Every box of `dialogo` and its list show their values whole.
void ValoresDeImpresionEnteros(QDialog* dialogo);

// Does it for every print dialog the application shows, also those Qt opens
// itself (the print preview's Print button), and for their printer
// properties, while `dueno` lives.
void VigilarDialogosImpresion(QObject* dueno);

}  // namespace ui
