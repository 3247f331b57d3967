/*
 * Shows the shared open, save and printer dialogs through ui::dialogos() and copies their answers
 * into the public fields, setting Cancelado on each call.
 */
#include "platform/kit/dialogo_comun.h"

#include "platform/ui/dialogos.h"

#include <QFileInfo>

namespace kit {

void DialogoComun::MostrarAbrir() {
    QString carpeta = CarpetaInicial.trimmed();
    // With no start folder, NombreArchivo's folder is used: the name itself when it is a
    // directory, its parent path otherwise.
    if (carpeta.isEmpty() && !NombreArchivo.trimmed().isEmpty()) {
        const QFileInfo info(NombreArchivo.trimmed());
        carpeta = info.isDir() ? info.filePath() : info.path();
    }
    const std::optional<QString> elegido = ui::dialogos().ArchivoAbrir(Titulo, Filtro, carpeta);
    // An empty choice counts as a cancel, and a cancel clears NombreArchivo.
    Cancelado = !elegido || elegido->isEmpty();
    NombreArchivo = Cancelado ? QString() : *elegido;
}

void DialogoComun::MostrarGuardar() {
    const std::optional<QString> elegido = ui::dialogos().ArchivoGuardar(Titulo, Filtro, NombreArchivo);
    Cancelado = !elegido || elegido->isEmpty();
    NombreArchivo = Cancelado ? QString() : *elegido;
}

void DialogoComun::MostrarImpresora() {
    const ui::RespuestaImpresora r = ui::dialogos().Impresora(Titulo, Pagina);
    Cancelado = r.cancelado;
    if (Cancelado) return;
    Pagina = r.pagina;
    Impresora = r.impresora;
    Archivo = r.archivo;
    // A copy count of 0 or less becomes 1. The page range is taken only when conPaginas_ is set,
    // and is 0 to 0 otherwise.
    Copias = r.copias > 0 ? r.copias : 1;
    PaginaDesde = conPaginas_ ? r.paginaDesde : 0;
    PaginaHasta = conPaginas_ ? r.paginaHasta : 0;
}

}  // namespace kit
