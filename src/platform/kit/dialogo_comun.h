#pragma once
#include <QPageLayout>
#include <QString>

namespace kit {

// File and printer dialogs of the suite's library, over the dialog seam.
class DialogoComun {
public:
    QString Titulo;
    QString Filtro;        // "Descripción|*.ext|..."
    QString NombreArchivo; // in: suggested name (save) or start folder (open); out: the choice
    QString CarpetaInicial;   // folder the open dialog starts in (else NombreArchivo's)
    bool Cancelado = false;
    int Copias = 1;
    int PaginaDesde = 0;
    int PaginaHasta = 0;
    QString Impresora;
    QString Archivo;   // the printer answer's "print to file" PDF (no printer then)
    // In: the page the printout is laid out on, shown by the printer dialog
    // (invalid: the printer's own); out: the page to print on.
    QPageLayout Pagina;

    // A cancelled dialog sets Cancelado and empties NombreArchivo.
    void MostrarAbrir();
    void MostrarGuardar();
    // With pages, the printer answer's page range is kept; without, 0 to 0.
    void OpcionDialogo(bool conPaginas) { conPaginas_ = conPaginas; }
    void MostrarImpresora();

private:
    bool conPaginas_ = false;
};

}  // namespace kit
