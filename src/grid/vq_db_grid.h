#pragma once
// VqDbGrid: shows any SELECT of its host one page at a time. The host sets
// SQL and PrimaryKey and calls LoadVqDBGrid; the grid discovers the columns,
// counts the rows, builds the page list and loads the current page through
// the database object. The control's events are the signals below, with
// their arguments by reference (connect them directly).
#include "grid/consulta_derivada.h"
#include "grid/lista_campos.h"

#include <QColor>
#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTableView;
class QToolBar;
class QToolButton;

namespace ado { class Recordset; }

namespace grid {

struct ColumnaBusqueda;
class ModeloGrilla;
class ModeloPaginas;
class clsMW;

class VqDbGrid : public QWidget {
    Q_OBJECT
public:
    explicit VqDbGrid(QWidget* padre = nullptr);
    // Releases the program's one database object (db::LiberarGDB): a second
    // grid in the same process shares that connection and loses it when
    // either grid is destroyed.
    ~VqDbGrid() override;

    // ---- public methods ------------------------------------------------------
    void TotalizadorFinal();
    qint16 IndexColGrid(const QString& Titulo) const;
    void LoadVqDBGrid();
    QString EquiCampo(const QString& Campo, bool Equivalencia) const;
    void Inicializa();
    void CargarGrid();
    void AsignarOrdinal();
    void AjustarColumnas();
    void CargarPagina(qint32 Cual);
    void CargarPaginas();
    void CargarCampos();
    void CargarSkin(QWidget* Formulario);
    // Sorting, column choice and export (orden.cpp, disposicion_columnas.cpp,
    // frm_campos.cpp, exportar_excel.cpp).
    void ImgOrdenAsc_Click();
    void ImgOrdenDesc_Click();
    void ImgOrdenN_Click();
    void LeerCampos();
    void GrabaCampos();
    void cmdColumnas_Click();
    void ExportarExcelPorRsOSCX(const QString& SQL, bool Preview, const QString& ElTitulo, const QString& ElTitulo1,
                                const QString& ElNombre, QLabel* PicMsg, qint16 cantHojas,
                                const QString& CamposTotaliza);
    // `Color` a red-green-blue value, or kColorProgreso: the colour a progress
    // bar has in the window's look.
    void ProgressBar(QLabel* picture, double Percent, qint32 Color, const QString& Mensaje);
    static constexpr qint32 kColorProgreso = -1;

    // ---- properties ------------------------------------------------------------
    QString ConString() const { return pConnString; }
    void SetConString(const QString& valor);
    QString SQL() const { return sql_; }
    void SetSQL(const QString& valor);
    QString PrimaryKey() const { return primaryKey_; }
    void SetPrimaryKey(const QString& valor);
    qint16 Find() const { return find_; }
    void SetFind(qint16 valor);
    qint16 Order() const { return order_; }
    void SetOrder(qint16 valor);
    qint32 AlignCommandBar() const { return alignCommandBar_; }
    void SetAlignCommandBar(qint32 valor);
    qint32 AlignFilterBar() const { return alignFilterBar_; }
    void SetAlignFilterBar(qint32 valor);
    qint32 PageSize() const { return pageSize_; }
    void SetPageSize(qint32 valor);
    bool AnchoColFijo() const { return anchoColFijo_; }
    void SetAnchoColFijo(bool valor);
    QString CamposSel() const { return camposSel_; }
    void SetCamposSel(const QString& valor);
    QString Campos() const { return campos_; }
    void SetCampos(const QString& valor);
    QString OrdinalSel() const { return ordinalSel_; }
    void SetOrdinalSel(const QString& valor);
    bool Columnas() const { return columnas_; }
    void SetColumnas(bool valor);
    bool OcultarOrdenar() const { return ocultarOrdenar_; }
    void SetOcultarOrdenar(bool valor);
    QString OrderBy() const { return orderBy_; }
    void SetOrderBy(const QString& valor);
    qint16 OrdenSent() const { return ordenSent_; }
    void SetOrdenSent(qint16 valor);
    qint32 PaginaActual() const { return paginaActual_; }
    qint32 UltimaPagina() const { return ultimaPagina_; }
    qint16 FormatDate() const { return formatDate_; }
    void SetFormatDate(qint16 valor);

    // ---- the property set the host keeps -------------------------------------
    void InitProperties();
    void ReadProperties(const QVariantMap& bolsa);
    QVariantMap WriteProperties() const;

    // ---- public variables ---------------------------------------------------------
    QString pConnString;
    bool pColorIntercalado = false;
    bool pPintaFilaSel = false;
    QString pCamposTotalizar;
    QString gCamposSum, gOperacion, gColumnaTotalF, gLeyendaTot;
    bool gTotalFinal = false;
    qint32 gColorTot = 0;   // 0xBBGGRR, as the hosts give colours
    bool gPintarFila = false;
    qint16 prevRow = -1;   // no row remembered yet

    // ---- the inner grid, read as a flex grid is ------------------------------------
    ModeloGrilla& Grilla() const { return *grilla_; }
    int Row() const;
    int Col() const;
    void SetRow(int fila);
    void SetCol(int col);
    int ColWidth(int col) const;   // twips
    void SetColWidth(int col, int twips);

    // ---- handlers of the child controls (also the operations of the keys) ----------
    void MostrarPaginaActual();
    void cmdPrimero_Click();
    void CmdAnterior_Click();
    void CmdSiguiente_Click();
    void cmdUltimo_Click();
    void cboPagSelect_Click();
    void CboRegistros_Click();
    void CboRegistros_KeyDown(qint16& KeyCode, qint16& Shift);
    void cmdCancel_Click() { cancelarCarga_ = true; }
    void Toolbar1_ButtonClick(const QString& clave);
    void Toolbar1_ButtonMenuClick(int posicion);
    void Toolbar2_ButtonMenuClick(int posicion);
    void MSFlexGrid1_KeyDown(qint16& KeyCode, qint16& Shift);
    void MSFlexGrid1_Click(int filaRaton);
    void PintarFila(int fila);
    void DespintarFila(int fila);

    // ---- state read by the host's tests and the other grid routines -------------------
    qint64 TotalRegistros() const { return totalRegistros_; }
    QString SQLConteo() const { return sqlConteo_; }
    QString FiltroBusqueda() const { return filtroBusqueda_; }
    void SetFiltroBusqueda(const QString& f) { filtroBusqueda_ = f; }
    // The tail of a search over all pages: this filter, a new count, the page list.
    void FiltrarTodasLasPaginas(const QString& filtro);
    // The filter a search narrows: none after a search that found nothing
    // (its empty grid stays on screen until the next search).
    QString FiltroParaBuscar() const { return filtroSinFilas_ ? QString() : filtroBusqueda_; }
    // The select list the pages are read with, aliases expanded, in the
    // page loader's working form.
    QString ListaSelect() const;
    // A column by its name, as a search over all pages compares it: what
    // the page shows of it (its class and decimals) and its expression in
    // `lista` (ExpresionesDeLista of ListaSelect), or behind its alias.
    ColumnaBusqueda ColumnaParaBuscar(const QString& nombre, const QHash<QString, QString>& lista) const;
    bool CancelarCarga() const { return cancelarCarga_; }
    QString ClausulaWhere() const { return clausulaWhere_; }
    QString TablaOrigen() const { return tablaOrigen_; }
    // The host read as one derived table (consulta_derivada.h); nothing for
    // a host paged as written.
    const std::optional<HostDerivado>& Derivado() const { return derivado_; }
    QString ListaCampos() const { return listaCampos_; }
    QString ColumnasFecha() const { return columnasFecha_; }
    QString UltimaSentencia() const { return ultimaSentencia_; }
    qint16 ColumnaOrden() const { return columnaOrden_; }

    // Child controls, by the names the routines use.
    QFrame* FrmFiltros = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* CboRegistros = nullptr;
    QLabel* Image1 = nullptr;
    QLineEdit* txtBuscar = nullptr;
    QComboBox* CboFiltroCampo = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QMenu* MenuBuscar = nullptr;
    QPushButton* CmdCancel = nullptr;
    QLabel* PicMsg = nullptr;
    QProgressBar* Pbar = nullptr;
    QFrame* FrmComandos = nullptr;
    QToolButton* cmdPrimero = nullptr;
    QToolButton* cmdAnterior = nullptr;
    QToolButton* cmdSiguiente = nullptr;
    QToolButton* cmdUltimo = nullptr;
    QLabel* lblPaginas = nullptr;
    QLabel* lblPagSelect = nullptr;
    QComboBox* cboPagSelect = nullptr;
    QToolBar* Toolbar2 = nullptr;
    QMenu* MenuOrden = nullptr;
    QToolButton* ImgOrdenAsc = nullptr;
    QToolButton* ImgOrdenDesc = nullptr;
    QToolButton* ImgOrdenN = nullptr;
    QPushButton* cmdColumnas = nullptr;
    QLabel* LblTotalReg = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QTableView* MSFlexGrid1 = nullptr;
    QLineEdit* txtEdit1 = nullptr;

    // Where a page's showing goes, in CPU seconds of the grid's thread, added
    // up over the pages loaded while `fases` is set (null: not measured).
    struct FasesPagina {
        double sentencia = 0;   // the page's statement run and its rows read
        double colocar = 0;     // the rows handed to the grid's model
        double ajustar = 0;     // the columns fitted to the page
        double vestir = 0;      // row numbers, colours, the other controls
    };
    void MedirFases(FasesPagina* fases) { fases_ = fases; }

signals:
    void PropertyChanged(const QString& nombre);
    void PaginaCargada(qint32& PageNumber);
    void ColumnasAjustadas();
    void MsFlexGridClick();
    void MsFlexGridDblClick();
    void MsFlexGridGotFocus();
    void MsFlexGridLostFocus();
    void MsFlexGridEnterCell();
    void MSFlexGridKeyDown(qint16& KeyCode, qint16& Shift);
    void MSFlexGridKeyPress(qint16& KeyAscii);
    void MSFlexGridLeaveCell();
    void MSFlexGridMouseDown(qint16& Button, qint16& Shift, float& X, float& Y);
    void MSFlexGridRowColChange();
    void MSFlexGridKeyUp(qint16& KeyCode, qint16& Shift);
    void txtEditChange();
    void txtEditClick();
    void txtEditDblClick();
    void txtEditGotFocus();
    void txtEditLostFocus();
    void txtEditKeyDown(qint16& KeyCode, qint16& Shift);
    void txtEditKeyPress(qint16& KeyAscii);
    void txtEditMouseDown(qint16& Button, qint16& Shift, float& X, float& Y);

protected:
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // The view and its header laid out now, for the page in the model: left
    // to their timers, they lay out after the page's first paint and paint
    // it all again.
    void AsentarTabla();
    // AjustarColumnas without laying the view out.
    void AjustarAnchos();
    void CrearControles();
    void CrearTabla();           // the table, its edit box and the status bar
    void CrearBarraFiltros();    // page size, search box and field list
    void CrearBotonesFiltro();   // search, refresh, fit columns, Excel
    void CrearAvisoCarga();      // "Cancelar carga...", message and progress
    void CrearBarraComandos();
    void CrearNavegacion();      // page buttons, page label and page list
    void CrearOrden();           // sort-mode menu and sort images
    void ConectarTabla();
    void ConectarHerramientas();   // search box, menus, sort images, "Columnas"
    void Distribuir();
    // The field list as wide as its longest name, its list too, and the
    // tools after it moved along.
    void AnchoListaCampos();
    void MarcarMenu(QMenu* menu, int elegido);
    void EscribirEtiquetaPaginas();
    void SincronizarControles();
    void ArmarOrderBy();
    // Throws CondicionRechazada when the natural order is in force and the
    // host's order cannot be kept over its derived table.
    void OrdenDerivadoEnVigor() const;
    void Equias();
    bool CargarEnGrilla(ado::Recordset& rs);
    // The rows of the count statement `conteo`, as the server counts them;
    // nothing when they could not be counted (the database object said why).
    std::optional<qint64> ContarRegistros(const QString& conteo);
    // What the grid shows of its query, as one: the page on screen, the count
    // and the page list it belongs to.
    struct Mostrado {
        QString filtro, conteo;
        qint64 total = 0;
        bool delMomento = false, sinFilas = false;
        qint32 pageSize = 0, pagina = 0, ultima = 0, lista = 0, elegida = -1, mostrada = 0;
    };
    Mostrado Fotografia() const;
    void Restaurar(const Mostrado& m);
    // A reload: `preparar` changes what it changes (the filter, the size, no
    // count known), then the count and the page. When no page of it reached
    // the screen (cancelled, or it could not be read), what was shown before
    // stays: its rows, page and count; with no page of this query on screen
    // before, an empty grid that says so.
    void Recargar(const std::function<void()>& preparar);
    // A count that read the clock or chance holds for its moment only.
    void RecontarDelMomento();
    void SoloEncabezados(const QStringList& nombres, bool agregarColumna);
    // No row of the query could be read: its headers, no rows, no page.
    void SinLectura();
    // True when no page is there to move to since a load could not be read;
    // the first such move until the next load says the grid must be loaded
    // again.
    bool SinPaginasQueMover();
    void MarcarCelda(int fila, int col, bool marcar);
    void EntrarCelda(int fila, int col);
    void SalirCelda(int fila, int col);
    int AnchoTexto(int letras) const;   // twips of a run of "X"
    void Progreso(int valor);

    // properties
    QString sql_;
    LecturaHost lectura_ = LecturaHost::ComoEscrita;   // how sql_ is read, kept with it
    QString primaryKey_ = QStringLiteral("ID");
    qint16 find_ = 2;
    qint16 order_ = 1;
    qint32 alignCommandBar_ = 2;
    qint32 alignFilterBar_ = 1;
    qint32 pageSize_ = 4000;
    bool anchoColFijo_ = false;
    QString camposSel_, campos_, ordinalSel_;
    bool columnas_ = false;
    bool ocultarOrdenar_ = false;
    QString orderBy_;
    qint16 ordenSent_ = 0;
    qint16 formatDate_ = 103;

    // private state
    qint32 paginaActual_ = 1;
    qint32 ultimaPagina_ = 0;
    qint32 paginaMostrada_ = 0;   // the page whose rows are on screen (0: none yet)
    bool sinLectura_ = false;         // the last load could not be read and shows no page
    bool sinLecturaDicha_ = false;    // ... and a move after it has said so
    qint64 totalRegistros_ = 0;
    QString sqlConteo_;
    bool conteoDelMomento_ = false;   // the count read the clock or chance
    bool recienContado_ = false;      // counted for the page about to be read
    QString filtroBusqueda_;
    bool filtroSinFilas_ = false;   // the filter's count found no row
    bool encabezadosSinFilas_ = false;   // ... a count found none: the page read next shows the headers
    bool cancelarCarga_ = false;
    bool busquedaCancelable_ = false;  // a search over all pages is running: "Cancelar carga..." stops it
    bool cargaInterrumpida_ = false;   // ... and was pressed before its page was shown
    FasesPagina* fases_ = nullptr;
    quint64 paginasCargadas_ = 0;      // page loads that reached their end
    QString tablaOrigen_;
    std::optional<HostDerivado> derivado_;
    QString listaCampos_;
    QString listaCamposSel_;
    QString columnasFecha_;
    QString camposElegidos_;
    qint16 columnaOrden_ = 0;
    bool sincronizandoCombos_ = false;
    QString clausulaWhere_;
    QList<ParEquivalencia> listaEquivalencias_;
    QStringList nombresSonda_;
    QVector<int> tiposSonda_;     // the probe's field types, beside nombresSonda_
    bool camposLeidos_ = false;   // the last discovery of the columns read them
    QVector<int> tiposPagina_;    // the page's field types, from grid column 1 on
    QString ultimaSentencia_;
    qint16 cuentaArriba_ = 0;
    qint16 cuentaAbajo_ = 0;
    bool moviendoCelda_ = false;
    QElapsedTimer progresoPintado_;   // since the progress bar was last painted at once
    // AnchoTexto's answers in the font they were measured in: every page
    // asks again for every column.
    mutable QHash<int, int> anchosX_;
    mutable QFont fuenteAnchosX_;
    mutable int dpiAnchosX_ = 0;

    ModeloGrilla* grilla_ = nullptr;
    ModeloPaginas* paginas_ = nullptr;
    std::unique_ptr<clsMW> rueda_;
};

// Windows virtual-key codes of the key events, from Qt's keys.
qint16 CodigoTecla(int teclaQt);

}  // namespace grid
