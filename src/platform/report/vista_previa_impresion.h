#pragma once
// A print preview whose own controls act on what it prints. Its orientation
// buttons and its page setup (opened on the page in use) lay the printout out
// anew on the page chosen; its print button asks the printer dialog over that
// same page and prints on the page the dialog leaves, in the range chosen,
// then closes the preview. What it could not print is told once, and the
// preview stays open: a range holding none of the printout's pages, a queue
// that refuses the job, is gone or whose spooler does not answer, a file that
// could not be written whole (which then leaves the file that was there as it
// was). A job a stopped queue keeps is told waiting, and the preview closes.
#include "platform/report/rango_paginas.h"

#include <QPageLayout>
#include <QString>
#include <functional>

class QPagedPaintDevice;
class QPrintPreviewDialog;

namespace report {

// A printout a preview shows. It is laid out on the page asked (paper,
// orientation, margins), and drawn into the printable area the printer has
// on that paper, so that the preview, the printer and a file break its pages
// alike.
struct Impreso {
    QString titulo;        // the spooler's name for its job
    QPageLayout pagina;    // the page it opens on
    RangoPaginas rango;    // the pages shown and printed unless the printer dialog chooses
    // Its pages laid out on `pagina`; false with the message when they cannot be.
    std::function<bool(const QPageLayout& pagina, int& paginas, QString& error)> contar;
    // Draws on the device (the preview's printer, or the PDF a print to file
    // writes) the pages of `rango` (which holds some) laid out on `pagina`;
    // false with the message when they cannot be.
    std::function<bool(QPagedPaintDevice& dispositivo, const QPageLayout& pagina, const RangoPaginas& rango,
                       QString& error)>
        dibujar;
    // Told each page the user chooses in the preview (may be empty).
    std::function<void(const QPageLayout& pagina)> elegida;
};

// Puts the printout's page on the preview's printer and makes the preview's
// controls act on it. Call before the preview shows.
void PrepararVistaPrevia(QPrintPreviewDialog& dialogo, Impreso impreso);

}  // namespace report
