/*
 * Shows the rows of the query in consulta_ in a GrillaReporte that fills the central area, under
 * menus that change how the grid paints and behaves and above a six-panel status bar. The
 * constructor builds the grid, panels and menus; Form_Load runs the IniciarAplicacion hook,
 * applies the skin and calls CargarReporte. CargarReporte clears the grid, makes one column per
 * field sized from the first row, adds each row and then sets the painting options. Panels are
 * found by key through Panel and menu items by object name through Item. An event filter on the
 * central widget calls Form_Resize, so the grid always fills it.
 */
#include "audit/frm_principal_cli23.h"

#include "audit/grilla_reporte.h"
#include "audit/twips.h"
#include "db/db_dll.h"
#include "platform/ado/recordset.h"
#include "startup/inicio.h"
#include "startup/skin.h"

#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

namespace audit {

namespace {

// Keys of the status panels, also their object names; MENSAJE gets stretch 4, the others 1.
const char* const kPaneles[] = {"VERSION", "SERVER", "BASEDEDATOS", "USUARIO", "CAJA", "MENSAJE"};

// The width a value takes to hold: the bytes of its text (two a character);
// Null takes none.
int TamanoBytes(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return 0;
    // Example: a value whose report text is "ABCD" takes 8.
    return static_cast<int>(2 * TextoValorReporte(v).size());
}

// The menu is the connection's context, so the action's handler goes away with the menu.
QAction* Agregar(QMenu* menu, const QString& texto, const QString& nombre, const std::function<void()>& accion) {
    QAction* a = menu->addAction(texto);
    a->setObjectName(nombre);
    QObject::connect(a, &QAction::triggered, menu, [accion] { accion(); });
    return a;
}

// A toggle reads the grid's setting, writes its opposite and shows the
// setting as read back in its check mark.
QAction* Alternar(QMenu* menu, const QString& texto, const QString& nombre, bool marcado,
                  const std::function<bool()>& leer, const std::function<void(bool)>& escribir,
                  const std::function<void()>& despues = {}) {
    QAction* a = menu->addAction(texto);
    a->setObjectName(nombre);
    a->setCheckable(true);
    a->setChecked(marcado);
    // Qt has already flipped the check mark when triggered fires; it is overwritten with the value
    // read back after the write and the optional despues step.
    QObject::connect(a, &QAction::triggered, menu, [a, leer, escribir, despues] {
        escribir(!leer());
        if (despues) despues();
        a->setChecked(leer());
    });
    return a;
}

}  // namespace

// Set on the grid before each print preview.
const QString FrmPrincipalCli23::kTituloVistaPrevia = QStringLiteral("Vista previa del reporte");

FrmPrincipalCli23::FrmPrincipalCli23(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("FrmPrincipalCli23"));
    setWindowTitle(QStringLiteral("Reporte"));
    resize(Px(12210), Px(7410));
    // A replaceable hook; Form_Load calls it only when it is set.
    IniciarAplicacion = [] { startup::IniciarAplicacion(); };

    auto* centro = new QWidget(this);
    setCentralWidget(centro);
    // The filter passes resizes of the central area to Form_Resize.
    centro->installEventFilter(this);
    wndReportControl = new GrillaReporte(centro);
    wndReportControl->setObjectName(QStringLiteral("wndReportControl"));
    // Starting place only; the first resize of the central area replaces it.
    wndReportControl->setGeometry(Px(120), Px(240), Px(11895), Px(6735));

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    for (const char* clave : kPaneles) {
        auto* panel = new QLabel(StatusBar);
        panel->setObjectName(QString::fromLatin1(clave));
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        StatusBar->addWidget(panel, qstrcmp(clave, "MENSAJE") == 0 ? 4 : 1);
    }
    setStatusBar(StatusBar);
    CrearMenus();
}

FrmPrincipalCli23::~FrmPrincipalCli23() = default;

// Keys match without regard to case, so "usuario" finds the USUARIO panel; an unknown key gives
// nullptr.
QLabel* FrmPrincipalCli23::Panel(const QString& clave) const {
    for (const char* k : kPaneles)
        if (clave.compare(QLatin1String(k), Qt::CaseInsensitive) == 0)
            return StatusBar->findChild<QLabel*>(QString::fromLatin1(k));
    return nullptr;
}

// Searches all descendants, so actions inside submenus are found; an unknown name gives nullptr.
QAction* FrmPrincipalCli23::Item(const QString& nombre) const { return findChild<QAction*>(nombre); }

// Menu item names: mnuVista1; mnuConfigurarPagina, mnuVistaPreviaImpresion,
// mnuImprimir, mnuSalir; mnuHorizontal0..4, mnuVertical0..4;
// mnuPermitirQuitar, mnuPermitirRedimensionar, mnuPermitirReordenar;
// mnuGruposNegrita, mnuSombrearGrupos, mnuCajaAgrupar; mnuModoVistaPrevia,
// mnuSeleccionMultiple, mnuAgruparAutomaticamente, mnuTamanoAutomatico,
// mnuCongelar0..3, mnuColumnaCompleta; mnuGuardarCadena, mnuCargarCadena;
// mnuMostrarPie; mnuSelectorCampo; mnuVariasLineas, mnuFormatoAutomatico.
void FrmPrincipalCli23::CrearMenus() {
    GrillaReporte* g = wndReportControl;
    const auto redibujar = [g] { g->Redibujar(); };
    QMenuBar* barra = menuBar();

    QMenu* vistas = barra->addMenu(QStringLiteral("Vistas"));
    // This item and Selector de campo are given empty handlers.
    Agregar(vistas, QStringLiteral("1"), QStringLiteral("mnuVista1"), [] {});

    QMenu* archivos = barra->addMenu(QStringLiteral("Archivos"));
    Agregar(archivos, QStringLiteral("Configuración de página"), QStringLiteral("mnuConfigurarPagina"),
            [g] { g->ConfigurarPagina(); });
    Agregar(archivos, QStringLiteral("Vista previa de impresión"), QStringLiteral("mnuVistaPreviaImpresion"), [g] {
        g->TituloVistaPrevia = kTituloVistaPrevia;
        g->VistaPreviaImpresion(true, 100, 200, 800, 600);
    });
    Agregar(archivos, QStringLiteral("Imprimir"), QStringLiteral("mnuImprimir"), [g] { g->Imprimir(0); });
    Agregar(archivos, QStringLiteral("Salir"), QStringLiteral("mnuSalir"), [this] { close(); });

    QMenu* control = barra->addMenu(QStringLiteral("&Report Control"));
    QMenu* estilo = control->addMenu(QStringLiteral("&Estilo de línea de cuadrícula"));
    const QStringList estilos = {QStringLiteral("Sin líneas de cuadrícula"), QStringLiteral("Puntos pequeños"),
                                 QStringLiteral("Puntos grandes"), QStringLiteral("Guiones"), QStringLiteral("Sólido")};
    QMenu* horizontal = estilo->addMenu(QStringLiteral("&Horizontal"));
    QMenu* vertical = estilo->addMenu(QStringLiteral("&Verifica"));
    // The index becomes the EstiloLinea value, so the order of estilos must follow that enum from
    // 0.
    for (int i = 0; i < estilos.size(); ++i) {
        const auto e = static_cast<EstiloLinea>(i);
        Agregar(horizontal, estilos.at(i), QStringLiteral("mnuHorizontal%1").arg(i), [g, e] {
            g->Pintor().lineasHorizontales = e;
            g->Redibujar();
        });
        Agregar(vertical, estilos.at(i), QStringLiteral("mnuVertical%1").arg(i), [g, e] {
            g->Pintor().lineasVerticales = e;
            g->Redibujar();
        });
    }

    QMenu* columnas = control->addMenu(QStringLiteral("Columnas"));
    // The starting mark is passed in, not read from the grid; each click sets it from the grid.
    Alternar(columnas, QStringLiteral("Permitir eliminar columnas"), QStringLiteral("mnuPermitirQuitar"), true,
             [g] { return g->PermitirQuitarColumnas(); }, [g](bool v) { g->SetPermitirQuitarColumnas(v); });
    Alternar(columnas, QStringLiteral("Permitir cambio de tamaño de columnas"),
             QStringLiteral("mnuPermitirRedimensionar"), true, [g] { return g->PermitirRedimensionarColumnas(); },
             [g](bool v) { g->SetPermitirRedimensionarColumnas(v); });
    Alternar(columnas, QStringLiteral("Permitir reordenar columnas"), QStringLiteral("mnuPermitirReordenar"), true,
             [g] { return g->PermitirReordenarColumnas(); }, [g](bool v) { g->SetPermitirReordenarColumnas(v); });

    QMenu* grupos = control->addMenu(QStringLiteral("Editar grupos"));
    Alternar(grupos, QStringLiteral("Filas de grupo en negrita"), QStringLiteral("mnuGruposNegrita"), false,
             [g] { return g->Pintor().gruposEnNegrita; }, [g](bool v) { g->Pintor().gruposEnNegrita = v; },
             redibujar);
    Alternar(grupos, QStringLiteral("Encabezados de grupos de sombras"), QStringLiteral("mnuSombrearGrupos"), false,
             [g] { return g->Pintor().sombrearEncabezadosGrupo; },
             [g](bool v) { g->Pintor().sombrearEncabezadosGrupo = v; }, redibujar);
    Alternar(grupos, QStringLiteral("Alternar Agrupar por cuadro"), QStringLiteral("mnuCajaAgrupar"), true,
             [g] { return g->MostrarCajaAgrupar(); }, [g](bool v) { g->SetMostrarCajaAgrupar(v); });

    QMenu* opciones = control->addMenu(QStringLiteral("Opciones"));
    Alternar(opciones, QStringLiteral("Alternar modo de vista previa"), QStringLiteral("mnuModoVistaPrevia"), false,
             [g] { return g->ModoVistaPrevia(); }, [g](bool v) { g->SetModoVistaPrevia(v); });
    Alternar(opciones, QStringLiteral("Selección múltiple"), QStringLiteral("mnuSeleccionMultiple"), true,
             [g] { return g->SeleccionMultiple(); }, [g](bool v) { g->SetSeleccionMultiple(v); });
    Alternar(opciones, QStringLiteral("Agrupar automáticamente según el arreglo"),
             QStringLiteral("mnuAgruparAutomaticamente"), false, [g] { return g->AgruparAutomaticamente(); },
             [g](bool v) { g->SetAgruparAutomaticamente(v); });
    // Not a toggle of the grid: the item flips its own mark and the sizing
    // follows the mark.
    QAction* tamano = opciones->addAction(QStringLiteral("Tamaño de columna automático"));
    tamano->setObjectName(QStringLiteral("mnuTamanoAutomatico"));
    tamano->setCheckable(true);
    tamano->setChecked(true);
    // The mark is already flipped when triggered fires, so the grid receives the new mark.
    connect(tamano, &QAction::triggered, this, [g, tamano] { g->SetAjusteAutomaticoColumnas(tamano->isChecked()); });
    QMenu* congelar = opciones->addMenu(QStringLiteral("Congelar columnas"));
    const QStringList cantidades = {QStringLiteral("ninguno 0"), QStringLiteral("1"), QStringLiteral("2"),
                                    QStringLiteral("3")};
    for (int i = 0; i < cantidades.size(); ++i)
        Agregar(congelar, cantidades.at(i), QStringLiteral("mnuCongelar%1").arg(i), [g, i] {
            g->SetColumnasCongeladas(i);
            g->Redibujar();
        });
    Alternar(opciones, QStringLiteral("Desplazamiento de columna completa"), QStringLiteral("mnuColumnaCompleta"),
             false, [g] { return g->DesplazamientoColumnaCompleta(); },
             [g](bool v) { g->SetDesplazamientoColumnaCompleta(v); }, redibujar);

    QMenu* ajustes = control->addMenu(QStringLiteral("Ajustes"));
    QAction* guardar = ajustes->addAction(QStringLiteral("Guardar en cadena"));
    guardar->setObjectName(QStringLiteral("mnuGuardarCadena"));
    QAction* cargar = ajustes->addAction(QStringLiteral("Cargar desde cadena"));
    cargar->setObjectName(QStringLiteral("mnuCargarCadena"));
    // Cargar stays disabled until Guardar has been chosen once.
    cargar->setEnabled(false);
    connect(guardar, &QAction::triggered, this, [cargar] { cargar->setEnabled(true); });

    control->addSeparator();
    QMenu* pie = control->addMenu(QStringLiteral("Pie de página"));
    Alternar(pie, QStringLiteral("Mostrar pie de página"), QStringLiteral("mnuMostrarPie"), false,
             [g] { return g->MostrarPie(); }, [g](bool v) { g->SetMostrarPie(v); });
    control->addSeparator();
    Agregar(control, QStringLiteral("Selector de campo"), QStringLiteral("mnuSelectorCampo"), [] {});
    control->addSeparator();
    QAction* lineas = control->addAction(QStringLiteral("Ejemplo de elemento de asunto de varias líneas"));
    lineas->setObjectName(QStringLiteral("mnuVariasLineas"));
    lineas->setCheckable(true);
    // VariasLineas reads the mark after Qt flipped it.
    connect(lineas, &QAction::triggered, this, [this, lineas] { VariasLineas(lineas); });
    QAction* formato = control->addAction(QStringLiteral("Muestra de formato automático"));
    formato->setObjectName(QStringLiteral("mnuFormatoAutomatico"));
    formato->setCheckable(true);
    // The mark is flipped but the only effect wired here is a redraw.
    connect(formato, &QAction::triggered, this, redibujar);
}

void FrmPrincipalCli23::Inicializa() {}

void FrmPrincipalCli23::Form_Load() {
    // Runs before the skin and the query.
    if (IniciarAplicacion) IniciarAplicacion();
    startup::CargarSkin(this);
    CargarReporte();
}

void FrmPrincipalCli23::CargarReporte() {
    GrillaReporte* g = wndReportControl;
    // A second load shows the query's rows again, not beside the old ones.
    g->Limpiar();
    ado::Recordset rs;
    // The whole query is read forward-only and read-only.
    db::gDB().AbrirRecordset(consulta_, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    // With no open recordset or no rows, no columns or records are added, but Poblar and the
    // painting options still run.
    const bool conFilas = rs.State() == ado::adStateOpen && !rs.Eof();
    if (conFilas) {
        for (int i = 0; i < rs.FieldCount(); ++i) {
            // Widths come from the first row alone: a null there gives a column with width and
            // minimum width 0.
            const int tamano = TamanoBytes(rs.Valor(i));
            ColumnaReporte& c = g->AgregarColumna(i, rs.Fields(i)->Name(), tamano, true);
            c.anchoMinimo = tamano;
            c.caracteresMaximos = 80;
        }
    }
    // Set before the rows are added.
    g->SetAjustarAlContenido(true);
    g->SetAjusteAutomaticoColumnas(false);
    // No MoveNext has happened since the sizing, so the first row is added too.
    for (; conFilas && !rs.Eof(); rs.MoveNext()) {
        RegistroReporte& r = g->AgregarRegistro();
        for (int i = 0; i < rs.FieldCount(); ++i)
            r.AgregarElemento(rs.Valor(i)).editable = true;
    }
    // Poblar comes after all records; the painting options follow and Redibujar comes last.
    g->Poblar();
    g->SetMargenCelda(4);
    g->Pintor().colorLineas = QColor(150, 150, 20);
    g->Pintor().estiloTexto |= kTextoPuntosSuspensivos;
    g->Pintor().estiloEncabezado = kEncabezadoSombreado;
    g->SetPermitirEdicion(false);
    g->Redibujar();
}

// The check mark decides whether rows keep a fixed height and whether column 4 wraps words or
// aligns left; a missing column 4 is skipped.
void FrmPrincipalCli23::VariasLineas(QAction* item) {
    GrillaReporte* g = wndReportControl;
    const bool varias = item->isChecked();
    g->Pintor().alturaFijaFilas = !varias;
    if (ColumnaReporte* c = g->Columna(4)) c->alineacion = varias ? kAlineacionCorteDePalabra : kAlineacionIzquierda;
    // Poblar again so the grid lays out its rows with the new height rule.
    g->Poblar();
}

void FrmPrincipalCli23::Form_Resize() {
    // The central area already leaves out the menu bar and the status bar.
    const QWidget* centro = centralWidget();
    // Zero or negative sizes, such as before the window is shown, leave the grid as it is.
    if (centro && centro->width() > 0 && centro->height() > 0)
        wndReportControl->setGeometry(0, 0, centro->width(), centro->height());
}

bool FrmPrincipalCli23::eventFilter(QObject* objeto, QEvent* evento) {
    // The base filter's result is returned, so the resize event is not consumed.
    if (objeto == centralWidget() && evento->type() == QEvent::Resize) Form_Resize();
    return QMainWindow::eventFilter(objeto, evento);
}

}  // namespace audit
