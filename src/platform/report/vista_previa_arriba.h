#pragma once
// A print preview fitted to the window's width shows the top of its current
// page: when it opens (the report's or the voucher's header first), and each
// time the window's size fits the page again. Qt keeps the middle of the view
// in place when it rescales, which leaves a maximised preview in the middle
// of page 1.
class QPrintPreviewDialog;

namespace report {

void MostrarPaginaDesdeArriba(QPrintPreviewDialog& dialogo);

// As every print preview of the program opens: the whole screen, the page as
// wide as the window (the dialog's own "Fit width" button, so its toolbar
// shows the mode) and its top in view. Call before the preview shows.
void PrepararPantallaCompleta(QPrintPreviewDialog& dialogo);

}  // namespace report
