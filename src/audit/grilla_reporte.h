#pragma once
// GrillaReporte: a report grid over rows in memory. Columns are added with a
// caption and a width, records with one item per value; Poblar shows them.
// The user may sort by a column, group by dragging a caption into the
// group-by box, remove, resize and reorder columns as permitted, and print
// the rows (page setup, print preview and printer through the dialogs:
// windows "ConfiguracionPaginaReporte" and "VistaPreviaReporte", and the
// printer question).
#include "audit/grilla_reporte_datos.h"

#include <QPageLayout>
#include <QPair>
#include <QSet>
#include <QWidget>
#include <functional>

class QHeaderView;
class QPagedPaintDevice;
class QPrinter;
class QStandardItemModel;
class QTableView;
class QVBoxLayout;

namespace report {
struct Impreso;
struct RangoPaginas;
}

namespace audit {

class CajaAgrupar;
class DelegadoReporte;
class EncabezadoReporte;
class ModeloReporte;

// The pages of rows of the given heights on pages `altoUtil` high: first and
// last row of each page. A row is never cut: a row taller than a page has a
// page of its own.
QVector<QPair<int, int>> PaginarFilas(const QVector<int>& alturas, int altoUtil);

// Widths of printed columns that together are wider than the page: the
// narrowest print whole, one after another, as long as the columns still to
// place keep their minimum; those split what is left evenly, none below its
// minimum nor past its wish. When not even the minimums fit, each takes a
// share of the page by its minimum.
QVector<int> RepartirAnchoImpreso(const QVector<int>& deseados, int disponible, const QVector<int>& minimos = {});

class GrillaReporte : public QWidget {
    Q_OBJECT
public:
    explicit GrillaReporte(QWidget* parent = nullptr);
    ~GrillaReporte() override;

    // ---- columns and records ------------------------------------------------
    ColumnaReporte& AgregarColumna(int indice, const QString& titulo, int ancho, bool redimensionable);
    // The column that shows item `indice`; null when there is none.
    ColumnaReporte* Columna(int indice);
    const QVector<ColumnaReporte>& Columnas() const;
    RegistroReporte& AgregarRegistro();
    const QVector<RegistroReporte>& Registros() const;
    // A record to change; Poblar shows the change.
    RegistroReporte& Registro(int i);
    // Removes columns, records, groups and sort order.
    void Limpiar();
    // Shows the records as they are now (sorted, grouped, sized).
    void Poblar();
    // Repaints the grid with the current settings.
    void Redibujar();
    int VecesRedibujada() const { return redibujos_; }

    // ---- settings -----------------------------------------------------------
    PintorReporte& Pintor() { return pintor_; }
    bool MostrarCajaAgrupar() const;
    void SetMostrarCajaAgrupar(bool si);
    bool ModoVistaPrevia() const;
    void SetModoVistaPrevia(bool si);
    bool PermitirQuitarColumnas() const { return permitirQuitar_; }
    void SetPermitirQuitarColumnas(bool si) { permitirQuitar_ = si; }
    bool PermitirRedimensionarColumnas() const { return permitirRedimensionar_; }
    void SetPermitirRedimensionarColumnas(bool si);
    bool PermitirReordenarColumnas() const;
    void SetPermitirReordenarColumnas(bool si);
    bool SeleccionMultiple() const;
    void SetSeleccionMultiple(bool si);
    bool AgruparAutomaticamente() const { return agruparAuto_; }
    void SetAgruparAutomaticamente(bool si) { agruparAuto_ = si; }
    bool AjusteAutomaticoColumnas() const { return ajusteAuto_; }
    void SetAjusteAutomaticoColumnas(bool si);
    // Columns take the width of their contents at the next Poblar, between
    // their minimum and their character limit.
    bool AjustarAlContenido() const { return ajustarContenido_; }
    void SetAjustarAlContenido(bool si) { ajustarContenido_ = si; }
    bool MostrarPie() const;
    void SetMostrarPie(bool si);
    bool DesplazamientoColumnaCompleta() const;
    void SetDesplazamientoColumnaCompleta(bool si);
    bool PermitirEdicion() const;
    void SetPermitirEdicion(bool si);
    int ColumnasCongeladas() const { return congeladas_; }
    void SetColumnasCongeladas(int cantidad);
    int MargenCelda() const { return margen_; }
    void SetMargenCelda(int pixeles);

    // ---- sorting, grouping, columns (positions in Columnas()) ---------------
    void OrdenarPor(int posicion, bool ascendente);
    int ColumnaOrden() const;
    bool OrdenAscendente() const;
    void AgruparPor(int posicion);
    void QuitarGrupo(int posicion);
    QVector<int> Grupos() const;
    bool QuitarColumna(int posicion);   // false when not permitted
    void RestaurarColumna(int posicion);
    // Collapses or expands the group heading at view row `fila`.
    bool AlternarGrupo(int fila);

    // ---- printing -----------------------------------------------------------
    QString TituloVistaPrevia;
    // The page the grid prints on: the one chosen (page setup, the preview's
    // controls or the printer's properties), else A4 upright, or lying
    // across when the table is wider than the upright page.
    QPageLayout DisposicionPagina() const;
    void SetDisposicionPagina(const QPageLayout& p) {
        pagina_ = p;
        paginaElegida_ = true;
    }
    // The page-setup dialog; true when its answer was applied.
    bool ConfigurarPagina();
    // The print preview at x, y with the given size (pixels).
    bool VistaPreviaImpresion(bool mostrar, int x, int y, int ancho, int alto);
    // 0 asks for the printer first; any other value prints on the default one.
    bool Imprimir(qintptr dispositivo);
    // Draws every page (or the printer's page range) on the grid's page and
    // returns how many; a range with no page of the grid is told and draws
    // nothing (0).
    int ImprimirEn(QPrinter* impresora);
    // What the print preview shows and prints: the grid laid out for the page
    // of the printer it is drawn on.
    report::Impreso ImpresoVistaPrevia();
    // The grid's pages laid out on `pagina`.
    int PaginasEn(const QPageLayout& pagina) const;

    // ---- parts, for hosts and tests -------------------------------------------
    QTableView* Vista() const { return vista_; }
    QTableView* VistaCongelada() const { return congelada_; }
    EncabezadoReporte* Encabezado() const { return encabezado_; }
    CajaAgrupar* Caja() const { return caja_; }
    QHeaderView* Pie() const { return pie_; }
    ModeloReporte* Modelo() const { return modelo_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // "Print to file" on `pagina` (pages `desde` to `hasta`, 0 to 0 every
    // one); false after telling why.
    bool ImprimirEnArchivo(const QString& ruta, const QPageLayout& pagina, int desde, int hasta);
    QString NombreTrabajo() const;
    // Sets `pagina` on the device (a printer, a PDF), draws the pages of
    // `rango` that the grid has on that page and returns how many. When the
    // range holds none, `sinPaginas` says so and nothing is begun on it.
    int ImprimirPaginas(QPagedPaintDevice& dispositivo, const QPageLayout& pagina, const report::RangoPaginas& rango,
                        QString& sinPaginas);
    void OrdenarPorClic(int posicion);
    void AplicarColumnas();
    void AjustarAnchosAlContenido();
    void RepartirAncho();
    void AplicarSpans();
    void AjustarAltosFilas();
    int AltoFila(int fila, const QFont& fuente, const std::function<int(int)>& anchoColumna) const;
    void SincronizarCongeladas();
    void SincronizarPie();
    void MostrarGruposEnCaja();
    void MenuEncabezado(const QPoint& punto);
    void SeccionRedimensionada(int logico, int nuevo);

    PintorReporte pintor_;
    ModeloReporte* modelo_ = nullptr;
    DelegadoReporte* delegado_ = nullptr;
    QTableView* vista_ = nullptr;
    QTableView* congelada_ = nullptr;
    EncabezadoReporte* encabezado_ = nullptr;
    EncabezadoReporte* encabezadoCongelado_ = nullptr;
    CajaAgrupar* caja_ = nullptr;
    QHeaderView* pie_ = nullptr;
    QStandardItemModel* modeloPie_ = nullptr;
    QWidget* marcoPie_ = nullptr;

    bool permitirQuitar_ = true;
    bool permitirRedimensionar_ = true;
    bool agruparAuto_ = false;
    bool ajusteAuto_ = true;
    bool ajustarContenido_ = false;
    int congeladas_ = 0;
    int margen_ = 2;
    int redibujos_ = 0;
    bool aplicando_ = false;
    QSet<int> ajustadas_;
    QPageLayout pagina_;
    bool paginaElegida_ = false;
};

}  // namespace audit
