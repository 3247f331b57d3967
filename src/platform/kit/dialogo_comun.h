#pragma once
#include <QString>

namespace kit {

// File and printer dialogs of the suite's library, over the dialog seam.
class DialogoComun {
public:
    QString Titulo;
    QString Filtro;        // "Descripción|*.ext|..."
    QString NombreArchivo;
    bool Cancelado = false;
    int Copias = 1;
    int PaginaDesde = 0;
    int PaginaHasta = 0;
    QString Impresora;

    void MostrarAbrir();
    void MostrarGuardar();
    void OpcionDialogo(bool conPaginas) { conPaginas_ = conPaginas; }
    void MostrarImpresora();

private:
    bool conPaginas_ = false;
};

}  // namespace kit
