// The window "Reporte" on the demo database: the rows of a query in the
// report grid, every menu item's effect and check mark, printing through the
// dialog seam, and the load through the program's start-up.
#include "audit/apoyo_demo.h"
#include "audit/frm_principal_cli23.h"
#include "audit/grilla_reporte.h"
#include "audit/grilla_reporte_encabezado.h"
#include "audit/grilla_reporte_modelo.h"
#include "db/db_dll.h"
#include "db/sesion.h"
#include "platform/ado/recordset.h"
#include "platform/report/rango_paginas.h"
#include "startup/dialogos_inicio.h"
#include "startup/estado_inicio.h"
#include "support/dialogos_guionados.h"
#include "support/pdf_leido.h"
#include "support/planificador_cups.h"
#include "support/vista_previa_qt.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <optional>

namespace {

using audit::EstiloLinea;
using audit::GrillaReporte;

// The tests below expect this query to give five rows of five columns, in menu order.
const QString kCinco = QStringLiteral(
    "select menu, Usuario, Accion, Importe, Descripcion from ss_auditoria where menu <= 5 order by menu");

// Each test gets a new window over the demo connection that AuditConDemo prepares.
class Reporte : public prueba::AuditConDemo {
protected:
    void SetUp() override {
        AuditConDemo::SetUp();
        ventana = std::make_unique<audit::FrmPrincipalCli23>();
        // Form_Load then loads with the demo database already open; ReporteConInicio runs the
        // program's real start-up instead.
        ventana->IniciarAplicacion = [] {};   // the connection is the fixture's
    }
    void TearDown() override {
        // The window goes before the base teardown runs.
        ventana.reset();
        AuditConDemo::TearDown();
    }
    // The window's report grid; valid only while ventana lives.
    GrillaReporte& g() { return *ventana->wndReportControl; }
    // Form_Load is what loads the grid for the query set just before.
    void Cargar(const QString& consulta) {
        ventana->SetConsulta(consulta);
        ventana->Form_Load();
    }
    // Looks a menu action up by object name; when none exists it records a failure naming the item
    // and returns null.
    QAction* Item(const QString& nombre) {
        QAction* a = ventana->Item(nombre);
        EXPECT_NE(a, nullptr) << qPrintable(nombre);
        return a;
    }
    // Shows the window and runs pending events a few times so layout, sizes and painting are
    // settled before anything is measured.
    void Mostrar() {
        ventana->show();
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    std::unique_ptr<audit::FrmPrincipalCli23> ventana;
};

// Loading kCinco gives one column per field, captioned with its name, in query order, and one row
// per record holding its values; everything is compared with the same query opened directly.
TEST_F(Reporte, CargarReporteMuestraColumnasTitulosYFilasDeLaConsulta) {
    Cargar(kCinco);
    const QStringList campos = {"menu", "Usuario", "Accion", "Importe", "Descripcion"};
    // Five fields, five columns.
    ASSERT_EQ(g().Columnas().size(), campos.size());
    ado::Recordset rs;
    db::gDB().AbrirRecordset(kCinco, rs);
    for (int i = 0; i < campos.size(); ++i) {
        const audit::ColumnaReporte& c = g().Columnas().at(i);
        SCOPED_TRACE(qPrintable(campos.at(i)));
        EXPECT_EQ(c.indice, i);
        EXPECT_EQ(c.titulo, campos.at(i));
        // The model's header shows the same captions.
        EXPECT_EQ(g().Modelo()->headerData(i, Qt::Horizontal).toString(), campos.at(i));
        EXPECT_TRUE(c.redimensionable);
        // The first row's value gives the least width; the contents may widen it.
        const int bytes = 2 * static_cast<int>(audit::TextoValorReporte(rs.Valor(i)).size());
        EXPECT_EQ(c.anchoMinimo, bytes);
        // The shown width may exceed the least width, never fall below it.
        EXPECT_GE(c.ancho, bytes);
        EXPECT_EQ(c.caracteresMaximos, 80);
    }
    // Every row in order, every item holding its value.
    ASSERT_EQ(g().Registros().size(), 5);
    ASSERT_EQ(g().Modelo()->rowCount(), 5);
    // The recordset and the grid are walked together, grid row f against the recordset's current
    // record.
    for (int f = 0; !rs.Eof(); rs.MoveNext(), ++f)
        for (int i = 0; i < campos.size(); ++i) {
            EXPECT_EQ(g().Registros().at(f).Valor(i), rs.Valor(i)) << f << "," << i;
            EXPECT_TRUE(g().Registros().at(f).elementos.at(i).editable);
            EXPECT_EQ(g().Modelo()->index(f, i).data().toString(), audit::TextoValorReporte(rs.Valor(i)));
        }
    // The load's presentation: fitted widths, no automatic sizing, a 4-pixel
    // cell margin, olive lines, "..." on cut texts, shaded captions, read-only.
    EXPECT_TRUE(g().AjustarAlContenido());
    EXPECT_FALSE(g().AjusteAutomaticoColumnas());
    EXPECT_EQ(g().MargenCelda(), 4);
    EXPECT_EQ(g().Pintor().colorLineas, QColor(150, 150, 20));
    EXPECT_TRUE(g().Pintor().estiloTexto & audit::kTextoPuntosSuspensivos);
    EXPECT_EQ(g().Pintor().estiloEncabezado, audit::kEncabezadoSombreado);
    // Items are marked editable, yet the grid forbids editing, so the model reports no cell as
    // editable.
    EXPECT_FALSE(g().PermitirEdicion());
    EXPECT_FALSE(g().Modelo()->flags(g().Modelo()->index(0, 1)) & Qt::ItemIsEditable);
    // The load redraws at least once.
    EXPECT_GE(g().VecesRedibujada(), 1);
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty());
}

// Loading again replaces columns and rows rather than appending; a one-column query then leaves
// one column and its two rows.
TEST_F(Reporte, CargarOtraVezMuestraLasFilasSinRepetirlas) {
    Cargar(kCinco);
    ventana->CargarReporte();
    EXPECT_EQ(g().Columnas().size(), 5);
    EXPECT_EQ(g().Registros().size(), 5);
    ventana->SetConsulta(QStringLiteral("select Usuario from ss_auditoria where menu <= 2"));
    ventana->CargarReporte();
    EXPECT_EQ(g().Columnas().size(), 1);
    EXPECT_EQ(g().Modelo()->rowCount(), 2);
}

// Whatever empties the result, the grid and its model end with no columns and no rows, even after
// kCinco had filled them.
TEST_F(Reporte, ConsultaSinFilasVaciaOFallidaDejaLaGrillaVacia) {
    struct Caso {
        const char* nombre;
        QString consulta;
        std::optional<bool> avisa;   // the database object tells the user (an empty text is its call)
    };
    const QList<Caso> casos = {
        {"sin filas", QStringLiteral("select * from ss_auditoria where 1 = 0"), false},
        {"vacia", QString(), std::nullopt},
        {"tabla inexistente", QStringLiteral("select * from no_existe_tal_tabla"), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        entorno().Dialogos().preguntas.clear();
        // Loading kCinco first means the empty outcome must clear what the grid already showed.
        Cargar(kCinco);
        Cargar(c.consulta);
        EXPECT_TRUE(g().Columnas().isEmpty());
        EXPECT_TRUE(g().Registros().isEmpty());
        EXPECT_EQ(g().Modelo()->rowCount(), 0);
        EXPECT_EQ(g().Modelo()->columnCount(), 0);
        if (c.avisa) {
            EXPECT_EQ(!entorno().Dialogos().preguntas.isEmpty(), *c.avisa);
        }
        // The window goes on working.
        Item(QStringLiteral("mnuVariasLineas"))->trigger();
        Item(QStringLiteral("mnuCongelar3"))->trigger();
        Item(QStringLiteral("mnuTamanoAutomatico"))->trigger();
        Mostrar();
        Item(QStringLiteral("mnuVariasLineas"))->trigger();
        Item(QStringLiteral("mnuCongelar0"))->trigger();
    }
}

// The menu bar and every submenu, texts and separators in order.
TEST_F(Reporte, MenusEnSuOrden) {
    // Menu texts with "-" for separators, so order and separators are compared together.
    const auto textos = [](const QList<QAction*>& acciones) {
        QStringList r;
        for (const QAction* a : acciones)
            r << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return r;
    };
    EXPECT_EQ(textos(ventana->menuBar()->actions()), (QStringList{"Vistas", "Archivos", "&Report Control"}));
    const QList<QAction*> barra = ventana->menuBar()->actions();
    // barra holds Vistas, Archivos and the report control menu, in that order.
    EXPECT_EQ(textos(barra.at(0)->menu()->actions()), QStringList{"1"});
    EXPECT_EQ(textos(barra.at(1)->menu()->actions()),
              (QStringList{"Configuración de página", "Vista previa de impresión", "Imprimir", "Salir"}));
    QMenu* control = barra.at(2)->menu();
    EXPECT_EQ(textos(control->actions()),
              (QStringList{"&Estilo de línea de cuadrícula", "Columnas", "Editar grupos", "Opciones", "Ajustes", "-",
                           "Pie de página", "-", "Selector de campo", "-",
                           "Ejemplo de elemento de asunto de varias líneas", "Muestra de formato automático"}));
    // The grid-line style submenu: a horizontal and a vertical submenu, each with the same five
    // styles, numbered 0 to 4 in this order by their item names.
    QMenu* estilo = control->actions().at(0)->menu();
    EXPECT_EQ(textos(estilo->actions()), (QStringList{"&Horizontal", "&Verifica"}));
    const QStringList estilos = {"Sin líneas de cuadrícula", "Puntos pequeños", "Puntos grandes", "Guiones",
                                 "Sólido"};
    EXPECT_EQ(textos(estilo->actions().at(0)->menu()->actions()), estilos);
    EXPECT_EQ(textos(estilo->actions().at(1)->menu()->actions()), estilos);
    EXPECT_EQ(textos(control->actions().at(1)->menu()->actions()),
              (QStringList{"Permitir eliminar columnas", "Permitir cambio de tamaño de columnas",
                           "Permitir reordenar columnas"}));
    EXPECT_EQ(textos(control->actions().at(2)->menu()->actions()),
              (QStringList{"Filas de grupo en negrita", "Encabezados de grupos de sombras",
                           "Alternar Agrupar por cuadro"}));
    QMenu* opciones = control->actions().at(3)->menu();
    EXPECT_EQ(textos(opciones->actions()),
              (QStringList{"Alternar modo de vista previa", "Selección múltiple",
                           "Agrupar automáticamente según el arreglo", "Tamaño de columna automático",
                           "Congelar columnas", "Desplazamiento de columna completa"}));
    // Freezing of 0 to 3 columns, the first labelled ninguno.
    EXPECT_EQ(textos(opciones->actions().at(4)->menu()->actions()), (QStringList{"ninguno 0", "1", "2", "3"}));
    EXPECT_EQ(textos(control->actions().at(4)->menu()->actions()),
              (QStringList{"Guardar en cadena", "Cargar desde cadena"}));
    EXPECT_EQ(textos(control->actions().at(6)->menu()->actions()), QStringList{"Mostrar pie de página"});
}

// One checkable item: the mark it starts with, how to read the grid's setting, how to see its
// effect, and whether switching it must redraw.
struct CasoAlternar {
    const char* item;
    bool marcado;                                   // the check mark the window starts with
    std::function<bool(GrillaReporte&)> ajuste;     // the grid's setting
    std::function<bool(GrillaReporte&)> efecto;     // what the user gets from it
    // True when switching must raise VecesRedibujada, false when it must leave it alone.
    bool redibuja;
};

// Each item starts checked as listed, agrees with the grid's setting, and switches mark, setting
// and visible effect together.
TEST_F(Reporte, CadaItemAlternaSuAjusteYMuestraElValorLeido) {
    // Effects are read as the user meets them: removing and restoring column 1, header resize and
    // move modes, group box and footer visibility, preview rows doubling the model's rows,
    // selection and scroll modes.
    const QList<CasoAlternar> casos = {
        {"mnuPermitirQuitar", true, [](GrillaReporte& g) { return g.PermitirQuitarColumnas(); },
         [](GrillaReporte& g) { return g.QuitarColumna(1) && (g.RestaurarColumna(1), true); }, false},
        {"mnuPermitirRedimensionar", true, [](GrillaReporte& g) { return g.PermitirRedimensionarColumnas(); },
         [](GrillaReporte& g) { return g.Encabezado()->sectionResizeMode(1) == QHeaderView::Interactive; }, false},
        {"mnuPermitirReordenar", true, [](GrillaReporte& g) { return g.PermitirReordenarColumnas(); },
         [](GrillaReporte& g) { return g.Encabezado()->sectionsMovable(); }, false},
        {"mnuGruposNegrita", false, [](GrillaReporte& g) { return g.Pintor().gruposEnNegrita; },
         [](GrillaReporte& g) { return g.Pintor().gruposEnNegrita; }, true},
        {"mnuSombrearGrupos", false, [](GrillaReporte& g) { return g.Pintor().sombrearEncabezadosGrupo; },
         [](GrillaReporte& g) { return g.Pintor().sombrearEncabezadosGrupo; }, true},
        {"mnuCajaAgrupar", true, [](GrillaReporte& g) { return g.MostrarCajaAgrupar(); },
         [](GrillaReporte& g) { return g.Caja()->isVisible(); }, false},
        {"mnuModoVistaPrevia", false, [](GrillaReporte& g) { return g.ModoVistaPrevia(); },
         [](GrillaReporte& g) { return g.Modelo()->rowCount() == 2 * g.Registros().size(); }, false},
        {"mnuSeleccionMultiple", true, [](GrillaReporte& g) { return g.SeleccionMultiple(); },
         [](GrillaReporte& g) { return g.Vista()->selectionMode() == QAbstractItemView::ExtendedSelection; }, false},
        {"mnuAgruparAutomaticamente", false, [](GrillaReporte& g) { return g.AgruparAutomaticamente(); },
         [](GrillaReporte& g) {
             // Sorting by column 1 must make it the single group when automatic grouping is on;
             // the group is removed so the next trigger starts ungrouped.
             g.OrdenarPor(1, true);
             const bool agrupa = g.Grupos() == QVector<int>{1};
             g.QuitarGrupo(1);
             return agrupa;
         },
         false},
        {"mnuColumnaCompleta", false, [](GrillaReporte& g) { return g.DesplazamientoColumnaCompleta(); },
         [](GrillaReporte& g) { return g.Vista()->horizontalScrollMode() == QAbstractItemView::ScrollPerItem; },
         true},
        {"mnuMostrarPie", false, [](GrillaReporte& g) { return g.MostrarPie(); },
         [](GrillaReporte& g) { return g.Pie()->isVisible(); }, false},
    };
    Cargar(kCinco);
    // Preview lines, so preview mode has something to show.
    for (int i = 0; i < g().Registros().size(); ++i)
        g().Registro(i).vistaPrevia = QStringLiteral("nota %1").arg(i);
    // Shown first, since the group box and footer can only be visible on a shown window.
    Mostrar();
    for (const CasoAlternar& c : casos) {
        SCOPED_TRACE(c.item);
        QAction* a = Item(QString::fromLatin1(c.item));
        ASSERT_TRUE(a->isCheckable());
        EXPECT_EQ(a->isChecked(), c.marcado);
        // Mark and grid agree before anything is triggered.
        EXPECT_EQ(c.ajuste(g()), c.marcado);   // the grid starts as the mark says
        // Two triggers per item: away from the start and back, so each item leaves the grid as it
        // found it for the next case.
        for (const bool esperado : {!c.marcado, c.marcado}) {
            const int redibujos = g().VecesRedibujada();
            a->trigger();
            QApplication::processEvents();
            EXPECT_EQ(c.ajuste(g()), esperado);
            EXPECT_EQ(a->isChecked(), esperado);
            EXPECT_EQ(c.efecto(g()), esperado);
            // Bold groups, shaded group headers and full-column scrolling must redraw; the other
            // items must not raise the count.
            EXPECT_EQ(g().VecesRedibujada() > redibujos, c.redibuja);
        }
    }
}

// The item keeps its own mark: ticked while the load turned sizing off, so the first trigger only
// clears the mark; the second turns sizing on and spreads the columns over the viewport; the third
// turns it off and column 4 returns to its stored width.
TEST_F(Reporte, TamanoDeColumnaAutomaticoSigueSuPropiaMarca) {
    Cargar(kCinco);
    Mostrar();
    QAction* a = Item(QStringLiteral("mnuTamanoAutomatico"));
    const auto suma = [this] {
        int s = 0;
        for (int i = 0; i < g().Encabezado()->count(); ++i)
            s += g().Encabezado()->sectionSize(i);
        return s;
    };
    // Ticked from the start while the load switched sizing off.
    EXPECT_TRUE(a->isChecked());
    EXPECT_FALSE(g().AjusteAutomaticoColumnas());
    a->trigger();
    EXPECT_FALSE(a->isChecked());
    EXPECT_FALSE(g().AjusteAutomaticoColumnas());
    a->trigger();
    EXPECT_TRUE(a->isChecked());
    EXPECT_TRUE(g().AjusteAutomaticoColumnas());
    // The columns share the view's width.
    EXPECT_EQ(suma(), g().Vista()->viewport()->width());
    a->trigger();
    EXPECT_FALSE(g().AjusteAutomaticoColumnas());
    EXPECT_EQ(g().Encabezado()->sectionSize(4), g().Columnas().at(4).ancho);
}

// The grid-line pixels along the first row's bottom edge (horizontal) or its
// first column's right edge (vertical): how many and the longest run.
struct Trazo {
    // Pixels in the exact line colour.
    int pintados = 0;
    // Longest unbroken run of them.
    int racha = 0;
};

// Grabs the viewport and walks cell (0,0)'s bottom or right edge, one pixel short of its length,
// counting exact matches with the line colour. A solid line along a 101-pixel-wide cell gives
// pintados 100 and racha 100; one-pixel dots give racha 1.
Trazo LeerTrazo(GrillaReporte& g, bool horizontal) {
    const QImage img = g.Vista()->viewport()->grab().toImage();
    const QRect celda = g.Vista()->visualRect(g.Modelo()->index(0, 0));
    const QColor color = g.Pintor().colorLineas;
    Trazo t;
    int racha = 0;
    const int largo = horizontal ? celda.width() - 1 : celda.height() - 1;
    for (int i = 0; i < largo; ++i) {
        const QPoint p = horizontal ? QPoint(celda.left() + i, celda.bottom()) : QPoint(celda.right(), celda.top() + i);
        if (img.pixelColor(p) == color) {
            ++t.pintados;
            t.racha = qMax(t.racha, ++racha);
        } else {
            racha = 0;
        }
    }
    return t;
}

// Each style of each direction is triggered twice, and the pixels on the first cell's edge must
// show the drawn pattern.
TEST_F(Reporte, EstilosDeLineaSeAplicanAunqueYaEstenYRedibujan) {
    Cargar(kCinco);
    Mostrar();
    // The first cell is then painted with no selection or focus highlight over its edges.
    g().Vista()->clearSelection();
    g().Vista()->setCurrentIndex(QModelIndex());
    struct Esperado {
        int estilo;
        std::function<bool(const Trazo&, int largo)> dibujo;
    };
    // Style 0 draws nothing, 1 isolated dots, 2 runs of two, 3 dashes of five, 4 the whole edge.
    const QList<Esperado> esperados = {
        {0, [](const Trazo& t, int) { return t.pintados == 0; }},
        {1, [](const Trazo& t, int) { return t.racha == 1 && t.pintados > 0; }},
        {2, [](const Trazo& t, int) { return t.racha == 2; }},
        {3, [](const Trazo& t, int) { return t.racha == 5; }},
        {4, [](const Trazo& t, int largo) { return t.pintados == largo; }},
    };
    for (const bool horizontal : {true, false}) {
        const QString prefijo = horizontal ? QStringLiteral("mnuHorizontal") : QStringLiteral("mnuVertical");
        for (const Esperado& e : esperados) {
            SCOPED_TRACE(qPrintable(prefijo + QString::number(e.estilo)));
            // Each trigger must redraw exactly once, even when the style was already set.
            for (int vez = 0; vez < 2; ++vez) {   // the second time the style is already set
                const int redibujos = g().VecesRedibujada();
                Item(prefijo + QString::number(e.estilo))->trigger();
                EXPECT_EQ(g().VecesRedibujada(), redibujos + 1);
                EXPECT_EQ(static_cast<int>(horizontal ? g().Pintor().lineasHorizontales
                                                      : g().Pintor().lineasVerticales),
                          e.estilo);
            }
            const QRect celda = g().Vista()->visualRect(g().Modelo()->index(0, 0));
            const Trazo t = LeerTrazo(g(), horizontal);
            // The solid style is checked against the edge length of the cell measured here.
            EXPECT_TRUE(e.dibujo(t, horizontal ? celda.width() - 1 : celda.height() - 1))
                << "pintados " << t.pintados << " racha " << t.racha;
        }
    }
}

// Freezing n columns shows the frozen view with logical columns 0 to n-1; 0 hides it; each change
// redraws exactly once.
TEST_F(Reporte, CongelarColumnasYNingunoCeroDescongela) {
    Cargar(kCinco);
    Mostrar();
    QTableView* congelada = g().VistaCongelada();
    // Logical indexes of the frozen view's shown sections, in visual order.
    const auto visibles = [congelada] {
        QList<int> r;
        for (int v = 0; v < congelada->horizontalHeader()->count(); ++v) {
            const int l = congelada->horizontalHeader()->logicalIndex(v);
            if (!congelada->horizontalHeader()->isSectionHidden(l)) r << l;
        }
        return r;
    };
    // Counts go up, down, to none and back, so each one is reached from a different count.
    const QList<std::pair<int, QList<int>>> pasos = {{2, {0, 1}}, {3, {0, 1, 2}}, {1, {0}}, {0, {}}, {3, {0, 1, 2}},
                                                     {0, {}}};
    for (const auto& [cantidad, columnas] : pasos) {
        SCOPED_TRACE(cantidad);
        const int redibujos = g().VecesRedibujada();
        Item(QStringLiteral("mnuCongelar%1").arg(cantidad))->trigger();
        QApplication::processEvents();
        // ColumnasCongeladas follows the item.
        EXPECT_EQ(g().ColumnasCongeladas(), cantidad);
        EXPECT_EQ(g().VecesRedibujada(), redibujos + 1);
        EXPECT_EQ(congelada->isVisible(), cantidad > 0);
        if (cantidad > 0) {
            EXPECT_EQ(visibles(), columnas);
            int ancho = 0;
            for (int c : columnas)
                ancho += g().Encabezado()->sectionSize(c);
            // The frozen view is its columns' summed width plus 2 pixels.
            EXPECT_EQ(congelada->width(), ancho + 2);
        }
    }
    // Frozen columns follow a column moved by the user.
    Item(QStringLiteral("mnuCongelar1"))->trigger();
    // After dragging column 2 to the front, the one frozen column is column 2, not column 0.
    g().Encabezado()->moveSection(2, 0);
    EXPECT_EQ(visibles(), QList<int>{2});
}

// A long constant description makes column 4 wrap once multiline is on.
TEST_F(Reporte, VariasLineasCortaLaColumnaCuatroYCambiaLaAlturaDeLasFilas) {
    Cargar(QStringLiteral("select menu, Usuario, Accion, Importe, "
                          "'una descripcion bastante larga para ocupar varias lineas en una columna angosta' "
                          "as Descripcion from ss_auditoria where menu <= 3"));
    Mostrar();
    QAction* a = Item(QStringLiteral("mnuVariasLineas"));
    ASSERT_NE(g().Columna(4), nullptr);
    // Narrowed to 80 pixels so the text cannot fit on one line.
    g().Encabezado()->resizeSection(4, 80);
    // Height of a single-line row, the baseline for every check below.
    const int linea = g().Vista()->rowHeight(0);
    EXPECT_FALSE(a->isChecked());
    EXPECT_TRUE(g().Pintor().alturaFijaFilas);
    for (const bool varias : {true, false, true}) {
        SCOPED_TRACE(varias);
        a->trigger();
        EXPECT_EQ(a->isChecked(), varias);
        EXPECT_EQ(g().Pintor().alturaFijaFilas, !varias);
        // Only column 4 gets word-wrap alignment; column 3 stays at 0.
        EXPECT_EQ(g().Columna(4)->alineacion, varias ? audit::kAlineacionCorteDePalabra : 0);
        EXPECT_EQ(g().Columna(3)->alineacion, 0);
        EXPECT_EQ(g().Encabezado()->sectionSize(4), 80);   // populating again keeps the user's width
        for (int f = 0; f < 3; ++f) {
            // A wrapped row must be taller than two lines; with multiline off, every row returns
            // to one line.
            if (varias)
                EXPECT_GT(g().Vista()->rowHeight(f), 2 * linea) << f;
            else
                EXPECT_EQ(g().Vista()->rowHeight(f), linea) << f;
        }
    }
    // Without a column of index 4 only the row height changes.
    ventana->SetConsulta(QStringLiteral("select Usuario from ss_auditoria where menu <= 2"));
    ventana->CargarReporte();
    a->trigger();
    // Multiline was left on by the loop, so this trigger turns it off.
    EXPECT_FALSE(a->isChecked());
    EXPECT_TRUE(g().Pintor().alturaFijaFilas);
}

// Vista1 and the field selector do nothing; loading from a string is enabled only once a string
// was saved, and even then neither redraws nor changes the rows. None of them raises a dialog.
TEST_F(Reporte, ItemsSinEfectoYGuardarEnCadena) {
    Cargar(kCinco);
    QAction* cargar = Item(QStringLiteral("mnuCargarCadena"));
    EXPECT_FALSE(cargar->isEnabled());
    const int redibujos = g().VecesRedibujada();
    for (const char* nombre : {"mnuVista1", "mnuSelectorCampo"})
        Item(QString::fromLatin1(nombre))->trigger();
    Item(QStringLiteral("mnuGuardarCadena"))->trigger();
    // Saving enables loading.
    EXPECT_TRUE(cargar->isEnabled());
    cargar->trigger();
    EXPECT_EQ(g().VecesRedibujada(), redibujos);
    EXPECT_EQ(g().Registros().size(), 5);
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty());

    // The automatic format item toggles its mark and redraws once each time.
    QAction* formato = Item(QStringLiteral("mnuFormatoAutomatico"));
    for (const bool marcado : {true, false}) {
        formato->trigger();
        EXPECT_EQ(formato->isChecked(), marcado);
    }
    EXPECT_EQ(g().VecesRedibujada(), redibujos + 2);
}

// Every Archivos item goes through the dialog seam: page setup, print preview and print.
TEST_F(Reporte, ArchivosPasaPorLosDialogos) {
    Cargar(kCinco);
    auto& dialogos = entorno().Dialogos();
    // Page setup: the answer becomes the grid's page; a cancel changes nothing.
    dialogos.Responder(QVariantMap{{"tamano", static_cast<int>(QPageSize::A5)},
                                   {"orientacion", static_cast<int>(QPageLayout::Landscape)},
                                   {"margenes", QVariantList{5.0, 6.0, 7.0, 8.0}}});
    Item(QStringLiteral("mnuConfigurarPagina"))->trigger();
    ASSERT_EQ(dialogos.preguntas.size(), 1);
    EXPECT_EQ(dialogos.preguntas[0].tipo, QStringLiteral("ConfiguracionPaginaReporte"));
    // The question proposes the grid's current page, A4, not the answer.
    EXPECT_EQ(dialogos.preguntas[0].datos.value("tamano").toInt(), static_cast<int>(QPageSize::A4));
    // The answer became the grid's page layout.
    EXPECT_EQ(g().DisposicionPagina().pageSize().id(), QPageSize::A5);
    EXPECT_EQ(g().DisposicionPagina().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(g().DisposicionPagina().margins(QPageLayout::Millimeter), QMarginsF(5, 6, 7, 8));
    Item(QStringLiteral("mnuConfigurarPagina"))->trigger();
    EXPECT_EQ(g().DisposicionPagina().pageSize().id(), QPageSize::A5);

    // Print preview: its fixed title, place and size, and the grid to draw.
    dialogos.preguntas.clear();
    Item(QStringLiteral("mnuVistaPreviaImpresion"))->trigger();
    ASSERT_EQ(dialogos.preguntas.size(), 1);
    const ui::Pregunta& previa = dialogos.preguntas[0];
    EXPECT_EQ(previa.tipo, QStringLiteral("VistaPreviaReporte"));
    EXPECT_EQ(previa.datos.value("titulo").toString(), audit::FrmPrincipalCli23::kTituloVistaPrevia);
    EXPECT_EQ(g().TituloVistaPrevia, audit::FrmPrincipalCli23::kTituloVistaPrevia);
    // The preview asks for its window at 100, 200 with size 800 by 600, and is handed the grid
    // itself to draw.
    EXPECT_EQ(previa.datos.value("izquierda").toInt(), 100);
    EXPECT_EQ(previa.datos.value("arriba").toInt(), 200);
    EXPECT_EQ(previa.datos.value("ancho").toInt(), 800);
    EXPECT_EQ(previa.datos.value("alto").toInt(), 600);
    EXPECT_EQ(previa.datos.value("grilla").value<QObject*>(), &g());

    // Print: the printer is asked for first; a cancel prints nothing.
    dialogos.preguntas.clear();
    Item(QStringLiteral("mnuImprimir"))->trigger();
    ASSERT_EQ(dialogos.preguntas.size(), 1);
    EXPECT_EQ(dialogos.preguntas[0].tipo, QStringLiteral("Impresora"));
    // A printer that does not exist is told, not a crash.
    dialogos.preguntas.clear();
    // A printer name the system lacks: Imprimir returns false after two questions, the printer
    // choice and a notice naming the printer.
    dialogos.Responder(QVariantMap{{"impresora", "Impresora que no existe"}});
    EXPECT_FALSE(g().Imprimir(0));
    ASSERT_EQ(dialogos.preguntas.size(), 2);
    EXPECT_TRUE(dialogos.preguntas[1].texto.contains(QStringLiteral("No se imprimió nada")));
    EXPECT_TRUE(dialogos.preguntas[1].texto.contains(QStringLiteral("\"Impresora que no existe\"")));
}

// The grid's print preview opens as every preview of the program does: the
// whole screen, the page as wide as the window; the place the menu asks for
// is the one it goes back to.
TEST_F(Reporte, LaVistaPreviaAbreEnPantallaCompleta) {
    Cargar(kCinco);
    // Calculada opens the real dialog for each question, so the preview window itself appears.
    entorno().Dialogos().Responder(
        ui::DialogosGuionados::Calculada([](const ui::Pregunta& p) { return p.ventana(p.datos); }));
    bool maximizada = false;
    QPrintPreviewWidget::ZoomMode modo = QPrintPreviewWidget::CustomZoom;
    QRect normal;
    // The hook reads the open dialog's state and rejects it, which ends the modal preview.
    AlAparecer<QPrintPreviewDialog> vista([&](QPrintPreviewDialog* d) {
        maximizada = d->isMaximized();
        if (auto* paginas = d->findChild<QPrintPreviewWidget*>()) modo = paginas->zoomMode();
        normal = d->normalGeometry();
        d->reject();
    });
    Item(QStringLiteral("mnuVistaPreviaImpresion"))->trigger();
    EXPECT_TRUE(vista.visto);
    EXPECT_FALSE(vista.cerradoPorVigia);
    EXPECT_TRUE(maximizada);
    EXPECT_EQ(modo, QPrintPreviewWidget::FitToWidth);
    // Its normal geometry keeps the 800 by 600 the menu asked for, the size it returns to when it
    // leaves full screen.
    EXPECT_EQ(normal.size(), QSize(800, 600));
}

// On a spooler with one printer and no default: a name it does not have, or
// none, prints nowhere and says which printers there are; the printer chosen
// gets the grid, and "print to file" a PDF without any job.
TEST_F(Reporte, ImprimeSoloEnLaImpresoraElegida) {
    // A CUPS scheduler for the test; Motivo holds why it is unavailable, and then the test is
    // skipped with that reason.
    const prueba::PlanificadorCups cups;
    if (!cups.Motivo().isEmpty()) GTEST_SKIP() << "sin planificador CUPS: " << cups.Motivo().toStdString();
    Cargar(kCinco);
    auto& dialogos = entorno().Dialogos();
    // The notice must list the installed queue, quoted.
    const QString instaladas = QStringLiteral("\"%1\"").arg(QLatin1String(prueba::PlanificadorCups::kCola));
    // An unknown name and an empty one both print nothing and name the queue; only the unknown
    // name is repeated in the notice.
    for (const QString& nombre : {QStringLiteral("Impresora que no existe"), QString()}) {
        SCOPED_TRACE(nombre.toStdString());
        dialogos.preguntas.clear();
        dialogos.Responder(QVariantMap{{"impresora", nombre}});
        EXPECT_FALSE(g().Imprimir(0));
        ASSERT_EQ(dialogos.preguntas.size(), 2);
        EXPECT_TRUE(dialogos.preguntas[1].texto.contains(instaladas)) << qPrintable(dialogos.preguntas[1].texto);
        if (!nombre.isEmpty()) {
            EXPECT_TRUE(dialogos.preguntas[1].texto.contains(nombre));
        }
    }
    // Neither refusal may have put a job on the queue.
    QString espera = cups.EsperarTrabajos(0);
    ASSERT_TRUE(espera.isEmpty()) << qPrintable(espera);
    EXPECT_TRUE(cups.Trabajos().isEmpty());

    dialogos.preguntas.clear();
    // Naming the queue prints with only the printer question, and its single job is a PDF holding
    // the caption Descripcion.
    dialogos.Responder(QVariantMap{{"impresora", QString::fromLatin1(prueba::PlanificadorCups::kCola)}});
    EXPECT_TRUE(g().Imprimir(0));
    EXPECT_EQ(dialogos.preguntas.size(), 1);
    espera = cups.EsperarTrabajos(1);
    ASSERT_TRUE(espera.isEmpty()) << qPrintable(espera);
    ASSERT_EQ(cups.Trabajos().size(), 1);
    EXPECT_TRUE(prueba::TextoDePdf(cups.Trabajos().first()).contains(QStringLiteral("Descripcion")));

    const QString archivo = entorno().Ruta(QStringLiteral("grilla.pdf"));
    // Printing to a file writes a PDF and sends no second job to the queue.
    dialogos.Responder(QVariantMap{{"archivo", archivo}});
    EXPECT_TRUE(g().Imprimir(0));
    EXPECT_TRUE(prueba::TextoDePdf(archivo).contains(QStringLiteral("Descripcion")));
    espera = cups.EsperarTrabajos(1);
    ASSERT_TRUE(espera.isEmpty()) << qPrintable(espera);
    EXPECT_EQ(cups.Trabajos().size(), 1);
}

// Beside a default printer that cannot print near the paper's edge (the
// stock page of cups-filters' PDF printer), the demo's audit rows lie across
// one and the same page in the preview, on the queue and in the "print to
// file" PDF, as many pages each and the same texts; each job bears the
// window's title.
TEST_F(Reporte, VistaPreviaColaYArchivoTienenUnaMismaPagina) {
    // Predeterminar returns an empty text on success; the bordered queue then becomes the default
    // printer.
    const prueba::PlanificadorCups cups(true);
    if (!cups.Motivo().isEmpty()) GTEST_SKIP() << "sin planificador CUPS: " << cups.Motivo().toStdString();
    const QString cola = QString::fromLatin1(prueba::PlanificadorCups::kColaConBordes);
    const QString predeterminada = cups.Predeterminar(prueba::PlanificadorCups::kColaConBordes);
    ASSERT_TRUE(predeterminada.isEmpty()) << qPrintable(predeterminada);
    // All audit rows, every column: the load lays the page across, as checked next.
    Cargar(QStringLiteral("select * from ss_auditoria order by fechaHora"));
    ASSERT_EQ(g().DisposicionPagina().orientation(), QPageLayout::Landscape);
    // Splits a PDF's text at form feeds, drops blank pages and collapses whitespace, so pages
    // compare as text.
    const auto hojas = [](const QString& pdf) {
        QStringList r;
        for (const QString& p : prueba::TextoDePdf(pdf).split(QLatin1Char('\f')))
            if (!p.trimmed().isEmpty()) r << p.simplified();
        return r;
    };

    // The preview as its window opens it, on the default printer.
    QPrinter impresora(QPrinter::HighResolution);
    ASSERT_EQ(impresora.printerName(), cola);
    QPrintPreviewWidget vista(&impresora);
    // The preview paints through the grid's own ImprimirEn.
    QObject::connect(&vista, &QPrintPreviewWidget::paintRequested, &g(), [this](QPrinter* p) { g().ImprimirEn(p); });
    vista.updatePreview();
    EXPECT_EQ(impresora.pageLayout().orientation(), QPageLayout::Landscape);
    // A4 across in points: 842 by 595.
    EXPECT_EQ(impresora.pageLayout().fullRect(QPageLayout::Point).size().toSize(), QSize(842, 595));
    const int paginas = vista.pageCount();
    // At least two pages, so page breaks are compared too.
    ASSERT_GE(paginas, 2);

    // Its print button, the printer dialog's queue, and its file.
    vista.print();
    auto& dialogos = entorno().Dialogos();
    dialogos.Responder(QVariantMap{{"impresora", cola}});
    ASSERT_TRUE(g().Imprimir(0));
    const QString archivo = entorno().Ruta(QStringLiteral("grilla.pdf"));
    dialogos.Responder(QVariantMap{{"archivo", archivo}});
    ASSERT_TRUE(g().Imprimir(0));
    // The file is A4 across in points too.
    EXPECT_EQ(prueba::TamanoPaginaPdf(archivo), QStringLiteral("842x595"));
    const QStringList enArchivo = hojas(archivo);
    // The file has as many pages as the preview.
    EXPECT_EQ(enArchivo.size(), paginas);
    const QString espera = cups.EsperarTrabajos(2);
    ASSERT_TRUE(espera.isEmpty()) << qPrintable(espera);
    // Two jobs: the preview's print and Imprimir to the queue.
    ASSERT_EQ(cups.Trabajos().size(), 2);
    for (const QString& trabajo : cups.Trabajos()) {
        // Both jobs hold the file's pages, text for text, and each is titled after the window.
        EXPECT_EQ(hojas(trabajo), enArchivo);
        EXPECT_EQ(prueba::PlanificadorCups::TituloDe(trabajo), ventana->windowTitle());
    }
}

// Beside a printer whose own paper is Letter: the grid's page setup opens on
// the grid's page; its preview opens on the page chosen there, and its
// orientation buttons lay the grid out anew; a range with none of its pages
// is told and leaves the preview open; its print button sends the page shown.
// The printer's properties answered by the print command send theirs.
TEST_F(Reporte, PaginaElegidaEnCadaDialogoLlegaAlTrabajo) {
    // A Letter queue made the default; the grid's page must win over the printer's paper.
    const prueba::PlanificadorCups cups(false, true);
    if (!cups.Motivo().isEmpty()) GTEST_SKIP() << "sin planificador CUPS: " << cups.Motivo().toStdString();
    const QString carta = QString::fromLatin1(prueba::PlanificadorCups::kColaCarta);
    ASSERT_TRUE(cups.Predeterminar(prueba::PlanificadorCups::kColaCarta).isEmpty());
    Cargar(kCinco);
    auto& dialogos = entorno().Dialogos();
    // Each call makes a fresh answer that opens the real dialog for the question.
    const auto real = [] { return ui::DialogosGuionados::Calculada([](const ui::Pregunta& p) { return p.ventana(p.datos); }); };
    // Five columns fit upright, so the load keeps portrait.
    ASSERT_EQ(g().DisposicionPagina().orientation(), QPageLayout::Portrait);

    QPageLayout mostrada;
    {
        dialogos.Responder(real());
        // The hook records the page the dialog opened with, picks landscape and accepts.
        AlAparecer<QPageSetupDialog> configurar([&](QPageSetupDialog* d) {
            mostrada = prueba::PaginaMostrada(d);
            prueba::ElegirOrientacion(d, QPageLayout::Landscape);
            d->accept();
        });
        // Accepted here, so ConfigurarPagina must report true.
        ASSERT_TRUE(g().ConfigurarPagina());
    }
    // The dialog opened on the grid's upright A4 with a 10 mm left margin, not on the Letter
    // queue's paper, and the grid took the landscape choice.
    EXPECT_EQ(mostrada.pageSize().id(), QPageSize::A4);
    EXPECT_EQ(mostrada.orientation(), QPageLayout::Portrait);
    EXPECT_EQ(mostrada.margins(QPageLayout::Millimeter).left(), 10);
    EXPECT_EQ(g().DisposicionPagina().pageSize().id(), QPageSize::A4);
    ASSERT_EQ(g().DisposicionPagina().orientation(), QPageLayout::Landscape);

    int apaisada = 0, vertical = 0;
    bool abiertaTrasElRango = false;
    QString aviso;
    {
        dialogos.Responder(real());
        // The preview must open on the landscape A4 just chosen; switching to portrait lays the
        // grid out anew. Pages 50 to 60 are none of the preview's: printing them warns and keeps
        // the preview open; printing all pages then sends one job.
        AlAparecer<QPrintPreviewDialog> vista(
            [&](QPrintPreviewDialog* d) {
                auto* paginas = d->findChild<QPrintPreviewWidget*>();
                EXPECT_EQ(d->printer()->pageLayout().orientation(), QPageLayout::Landscape);
                EXPECT_EQ(d->printer()->pageLayout().pageSize().id(), QPageSize::A4);
                apaisada = paginas->pageCount();
                prueba::BotonDeVistaPrevia(*d, "Portrait")->trigger();
                vertical = paginas->pageCount();
                d->printer()->setPrintRange(QPrinter::PageRange);
                d->printer()->setFromTo(50, 60);
                EXPECT_TRUE(prueba::PulsarYResponder<QPrintDialog>(prueba::BotonDeVistaPrevia(*d, "Print"),
                                                                   [](QPrintDialog*) {}));
                abiertaTrasElRango = d->isVisible();
                aviso = dialogos.preguntas.isEmpty() ? QString() : dialogos.preguntas.last().texto;
                d->printer()->setPrintRange(QPrinter::AllPages);
                EXPECT_TRUE(prueba::PulsarYResponder<QPrintDialog>(prueba::BotonDeVistaPrevia(*d, "Print"),
                                                                   [](QPrintDialog*) {}));
                if (d->isVisible()) d->reject();
            },
            30000);
        Item(QStringLiteral("mnuVistaPreviaImpresion"))->trigger();
        EXPECT_TRUE(vista.visto);
    }
    EXPECT_TRUE(abiertaTrasElRango);
    // The warning equals RangoPaginas' text for 50 to 60 against the portrait page count.
    EXPECT_EQ(aviso, report::RangoPaginas({50, 60}).SinPaginas(vertical));
    EXPECT_GE(apaisada, 1);
    // The orientation chosen in the preview stays with the grid.
    EXPECT_EQ(g().DisposicionPagina().orientation(), QPageLayout::Portrait);
    QString espera = cups.EsperarTrabajos(1);
    ASSERT_TRUE(espera.isEmpty()) << qPrintable(espera);
    ASSERT_EQ(cups.Trabajos().size(), 1);
    // One job only, A4 upright: 595 by 842 points.
    EXPECT_EQ(prueba::PlanificadorCups::OpcionDe(cups.Trabajos().last(), QStringLiteral("media")), QStringLiteral("A4"));
    EXPECT_EQ(prueba::TamanoPaginaPdf(cups.DocumentoRecibido(cups.Trabajos().last())), QStringLiteral("595x842"));
    // Its page count matches the portrait preview.
    EXPECT_EQ(prueba::PaginasDePdf(cups.Trabajos().last()), vertical);

    dialogos.preguntas.clear();
    // Legal across with 10 mm margins, answered as the printer's properties.
    const QPageLayout legal(QPageSize(QPageSize::Legal), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                            QPageLayout::Millimeter);
    dialogos.Responder(QVariantMap{{"impresora", carta}, {"pagina", QVariant::fromValue(legal)}});
    // Imprimir succeeds with one question asked.
    ASSERT_TRUE(g().Imprimir(0));
    ASSERT_EQ(dialogos.preguntas.size(), 1);
    const QPageLayout preguntada = dialogos.preguntas[0].datos.value("pagina").value<QPageLayout>();
    // The question offered the grid's upright A4.
    EXPECT_EQ(preguntada.orientation(), QPageLayout::Portrait);
    EXPECT_EQ(preguntada.pageSize().id(), QPageSize::A4);
    espera = cups.EsperarTrabajos(2);
    ASSERT_TRUE(espera.isEmpty()) << qPrintable(espera);
    // The job follows the answer: Legal media, 1008 by 612 points, across.
    EXPECT_EQ(prueba::PlanificadorCups::OpcionDe(cups.Trabajos().last(), QStringLiteral("media")), QStringLiteral("Legal"));
    EXPECT_EQ(prueba::TamanoPaginaPdf(cups.DocumentoRecibido(cups.Trabajos().last())), QStringLiteral("1008x612"));
}

// The demo's audit rows, every column: far wider together than an upright
// A4 page. Unless a page was chosen, the grid lies the page across; the short
// columns (user, date and time, voucher type and id, and the other short
// texts) print whole on one line, and the long texts wrap in their cells,
// every word of them printed. On an upright page chosen by the user a short
// text that does not fit wraps whole too. No value is cut anywhere.
TEST_F(Reporte, LaImpresionNoCortaNingunValor) {
    Cargar(QStringLiteral("select * from ss_auditoria order by fechaHora"));
    // At least 40 rows, so the print runs over several pages.
    ASSERT_GE(g().Registros().size(), 40);
    const QStringList cortas = {"fechaHora", "Usuario", "Equipo", "Programa", "Ventana", "Accion",
                                "TC", "IdComprobante", "Importe", "menu"};
    const QStringList largas = {"Descripcion", "Observaciones"};
    // Finds the column by caption, ignoring case, and returns the value formatted as the grid
    // shows it, whitespace collapsed.
    const auto valor = [&](const audit::RegistroReporte& r, const QString& titulo) {
        for (const audit::ColumnaReporte& c : g().Columnas())
            if (c.titulo.compare(titulo, Qt::CaseInsensitive) == 0) return audit::TextoValorReporte(r.Valor(c.indice), c).simplified();
        ADD_FAILURE() << "sin columna " << titulo.toStdString();
        return QString();
    };
    // Prints to a PDF file through ImprimirEn, which must report at least one page, and returns
    // the PDF's text.
    const auto imprimir = [&](const QString& nombre) {
        QPrinter impresora(QPrinter::HighResolution);
        impresora.setOutputFormat(QPrinter::PdfFormat);
        const QString ruta = entorno().Ruta(nombre);
        impresora.setOutputFileName(ruta);
        EXPECT_GE(g().ImprimirEn(&impresora), 1);
        return prueba::TextoDePdf(ruta);
    };
    // Every word of the value is printed: whole, or split where the cell
    // ends when it is longer than a long column's least width.
    const auto palabrasEnteras = [](const QString& texto, const QString& v) {
        for (const QString& palabra : v.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (palabra.size() <= 16 ? !texto.contains(palabra)
                                     : !texto.contains(palabra.left(10)) || !texto.contains(palabra.right(3)))
                return false;
        return true;
    };

    // The load laid the page across, the columns being wider than an upright page.
    ASSERT_EQ(g().DisposicionPagina().orientation(), QPageLayout::Landscape);
    const QString texto = imprimir(QStringLiteral("grilla_demo.pdf"));
    ASSERT_FALSE(texto.isEmpty());
    // Every caption is printed.
    for (const QString& titulo : cortas + largas) EXPECT_TRUE(texto.contains(titulo)) << qPrintable(titulo);
    for (const audit::RegistroReporte& r : g().Registros()) {
        for (const QString& titulo : cortas) {
            const QString v = valor(r, titulo);
            // Short values print on one line, so the whole value must appear; empty values are
            // skipped.
            EXPECT_TRUE(v.isEmpty() || texto.contains(v)) << qPrintable(titulo + QStringLiteral(": ") + v);
        }
        for (const QString& titulo : largas) {
            const QString v = valor(r, titulo);
            EXPECT_TRUE(palabrasEnteras(texto, v)) << qPrintable(titulo + QStringLiteral(": ") + v);
        }
    }
    // No ellipsis character and no "..." anywhere: nothing was cut.
    EXPECT_FALSE(texto.contains(QChar(0x2026)));
    EXPECT_FALSE(texto.contains(QStringLiteral("...")));

    // The same page turned upright: short values may wrap too, so every column is checked word by
    // word.
    QPageLayout vertical = g().DisposicionPagina();
    vertical.setOrientation(QPageLayout::Portrait);
    g().SetDisposicionPagina(vertical);
    const QString enVertical = imprimir(QStringLiteral("grilla_vertical.pdf"));
    ASSERT_FALSE(enVertical.isEmpty());
    for (const audit::RegistroReporte& r : g().Registros())
        for (const QString& titulo : cortas + largas)
            EXPECT_TRUE(palabrasEnteras(enVertical, valor(r, titulo))) << qPrintable(titulo + QStringLiteral(": ") + valor(r, titulo));
    EXPECT_FALSE(enVertical.contains(QChar(0x2026)));
}

// The window as its demo opens it: the first 300 of the demo's audit rows,
// every column. On an upright A4, Letter or Legal page the short columns
// wrap whole: no word of theirs is split, not even a type code stored
// right-aligned ("  FC", never "  F" over "C").
class ReporteDeLaDemo : public Reporte {
protected:
    // 50000 audit rows in the demo environment, so the top 300 below exist.
    prueba::OpcionesEntorno Opciones() const override {
        prueba::OpcionesEntorno o;
        o.filasAuditoria = 50000;
        return o;
    }
};

TEST_F(ReporteDeLaDemo, EnPapelVerticalNingunaPalabraCortaSeParte) {
    Cargar(QStringLiteral("select top 300 * from ss_auditoria order by fechaHora"));
    // Exactly the 300 rows asked for.
    ASSERT_EQ(g().Registros().size(), 300);
    const QStringList cortas = {"fechaHora", "Usuario", "Equipo", "Programa", "Ventana", "Accion",
                                "TC", "IdComprobante", "Importe", "menu"};
    // How often each word of the short columns is printed.
    QHash<QString, int> palabras;
    // Counts each word of the short columns across the 300 rows, formatted as the grid shows them.
    for (const audit::RegistroReporte& r : g().Registros())
        for (const audit::ColumnaReporte& c : g().Columnas())
            if (cortas.contains(c.titulo, Qt::CaseInsensitive))
                for (const QString& p : audit::TextoValorReporte(r.Valor(c.indice), c).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    ++palabras[p];
    // At least one FC occurs, so the right-aligned type code is exercised.
    ASSERT_GT(palabras.value(QStringLiteral("FC")), 0);
    // Each upright paper with 10 mm margins, the same file overwritten each time.
    for (const QPageSize::PageSizeId papel : {QPageSize::A4, QPageSize::Letter, QPageSize::Legal}) {
        SCOPED_TRACE(QPageSize(papel).key().toStdString());
        g().SetDisposicionPagina(
            QPageLayout(QPageSize(papel), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        QPrinter impresora(QPrinter::HighResolution);
        impresora.setOutputFormat(QPrinter::PdfFormat);
        const QString ruta = entorno().Ruta(QStringLiteral("vertical.pdf"));
        impresora.setOutputFileName(ruta);
        // ImprimirEn returns the pages printed, at least one.
        ASSERT_GE(g().ImprimirEn(&impresora), 1);
        const QString texto = prueba::TextoDePdf(ruta);
        ASSERT_FALSE(texto.isEmpty());
        for (auto p = palabras.cbegin(); p != palabras.cend(); ++p) {
            // A whole-word match: not preceded or followed by a word character, slash, colon, dot,
            // comma or hyphen, so a fragment of a split word, or a piece of a date or number, is
            // not taken for the word.
            const QRegularExpression entera(QStringLiteral("(?<![\\w/:.,-])") + QRegularExpression::escape(p.key()) +
                                                QStringLiteral("(?![\\w/:.,-])"),
                                            QRegularExpression::UseUnicodePropertiesOption);
            // Each word must be found whole at least as often as the grid holds it.
            EXPECT_GE(texto.count(entera), p.value()) << qPrintable(p.key());
        }
    }
}

TEST_F(Reporte, SalirCierraLaVentana) {
    Cargar(kCinco);
    Mostrar();
    ASSERT_TRUE(ventana->isVisible());
    // Salir hides the window.
    Item(QStringLiteral("mnuSalir"))->trigger();
    EXPECT_FALSE(ventana->isVisible());
}

// The window starts titled Reporte at 814 by 494. Panels are found by key ignoring case, each
// named with its upper-case key; after the load every panel is empty.
TEST_F(Reporte, VentanaBarraDeEstadoYRedimensionar) {
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Reporte"));
    EXPECT_EQ(ventana->size(), QSize(814, 494));
    for (const char* clave : {"VERSION", "SERVER", "BASEDEDATOS", "USUARIO", "CAJA", "MENSAJE"}) {
        QLabel* panel = ventana->Panel(QString::fromLatin1(clave).toLower());
        ASSERT_NE(panel, nullptr) << clave;
        EXPECT_EQ(panel->objectName(), QString::fromLatin1(clave));
    }
    // There is no FECHA panel.
    EXPECT_EQ(ventana->Panel(QStringLiteral("FECHA")), nullptr);
    Cargar(kCinco);
    for (const char* clave : {"VERSION", "SERVER", "BASEDEDATOS", "USUARIO", "CAJA", "MENSAJE"})
        EXPECT_TRUE(ventana->Panel(QString::fromLatin1(clave))->text().isEmpty());
    Mostrar();
    // At each size, even a very small one, the grid fills the central widget from its top-left
    // corner and ends above the status bar.
    for (const QSize tam : {QSize(1000, 700), QSize(500, 300), QSize(120, 90)}) {
        SCOPED_TRACE(tam.width());
        ventana->resize(tam);
        QApplication::processEvents();
        const QRect grilla = g().geometry();
        EXPECT_EQ(grilla.topLeft(), QPoint(0, 0));
        EXPECT_EQ(grilla.size(), ventana->centralWidget()->size());
        // Nothing under the status bar.
        EXPECT_LE(g().mapTo(ventana.get(), QPoint(0, grilla.height())).y(), ventana->StatusBar->y());
    }
}

// The load through the program's own start-up: connection and log-in from
// the command line, then an empty query.
class ReporteConInicio : public prueba::PruebaConDemo {};

// Form_Load with the real start-up: connection and log-in come from the command line, and with no
// query the grid stays empty until one is set.
TEST_F(ReporteConInicio, CargarEjecutaElInicioDelPrograma) {
    // Start-up state and database instances are reset so this start-up runs from nothing.
    startup::ReiniciarEstadoInicio();
    db::ReiniciarInstanciasDB();
    entorno().App().lineaComandos =
        QStringLiteral("@Server=PC/sqlite:1433; @DbName=DEMO; @Usuario=ADMINISTRADOR; @Password=admin; @Caja=1;");
    // A request to end the program throws its exit code, so it surfaces in the test instead of
    // ending the process.
    entorno().App().alTerminar = [](int codigo) { throw codigo; };
    {
        // Scoped so the window is destroyed before the banner is closed and the instances reset.
        audit::FrmPrincipalCli23 ventana;
        ventana.Form_Load();
        // The start-up opened the connection and logged in the command line's user.
        EXPECT_TRUE(db::gDB().gOpenFlag);
        EXPECT_EQ(db::sesion().gUsuarioLogeado, QStringLiteral("ADMINISTRADOR"));
        EXPECT_TRUE(ventana.wndReportControl->Columnas().isEmpty());
        ventana.SetConsulta(kCinco);
        ventana.CargarReporte();
        // A query set afterwards loads its five rows as usual.
        EXPECT_EQ(ventana.wndReportControl->Registros().size(), 5);
    }
    // Closes the start-up banner and resets the instances again, so the next test starts without
    // this one's.
    startup::CartelCerrar();
    db::ReiniciarInstanciasDB();
}

}  // namespace
