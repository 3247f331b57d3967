#pragma once
// A print preview fitted to the window's width shows the top of its current
// page: when it opens (the report's or the voucher's header first), and each
// time the window's size fits the page again. Qt keeps the middle of the view
// in place when it rescales, which leaves a maximised preview in the middle
// of page 1.
class QPrintPreviewDialog;

namespace report {

void MostrarPaginaDesdeArriba(QPrintPreviewDialog& dialogo);

}  // namespace report
