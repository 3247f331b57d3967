// The control as a host sees it: properties, layout, navigation, page size,
// keys, wheel, row numbers and totals.
#include "apoyo_grid.h"
#include "grilla_prueba.h"
#include "db/db_dll.h"
#include "grid/modelo_grilla.h"
#include "grid/rueda_raton.h"
#include "grid/vq_db_grid.h"
#include "platform/kit/sistema.h"
#include "startup/skin.h"
#include "support/dialogos_guionados.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>
#include <QWheelEvent>

#include <algorithm>

#include <limits>
#include <gtest/gtest.h>

namespace {

TEST(GridPropiedades, ValoresInicialesLecturaYEscritura) {
    grid::VqDbGrid g;
    EXPECT_FALSE(g.isEnabled());
    // The design caption shows until the first load: it fits its box too.
    EXPECT_LE(QFontMetrics(g.lblPaginas->font()).horizontalAdvance(g.lblPaginas->text()), g.lblPaginas->width() - 2)
        << g.lblPaginas->text().toStdString();
    EXPECT_EQ(g.PageSize(), 4000);
    EXPECT_EQ(g.PrimaryKey(), "ID");
    EXPECT_EQ(g.Find(), 2);
    g.SetSQL(QStringLiteral("select * from t"));
    EXPECT_EQ(g.SQL(), "select * from t ");

    const QVariantMap escrita = g.WriteProperties();
    EXPECT_FALSE(escrita.contains(QStringLiteral("Find")));
    EXPECT_FALSE(escrita.contains(QStringLiteral("AlignCommandBar")));
    EXPECT_TRUE(escrita.contains(QStringLiteral("AnchoColFijo")));
    EXPECT_TRUE(escrita.contains(QStringLiteral("OcultarOrdenar")));

    grid::VqDbGrid vieja;
    vieja.ReadProperties({{QStringLiteral("SQL"), QStringLiteral("select 1")}});
    EXPECT_EQ(vieja.PageSize(), 5);   // an older set without the key
    EXPECT_TRUE(vieja.AnchoColFijo());
    EXPECT_EQ(vieja.SQL(), "select 1");   // restored as stored

    grid::VqDbGrid copia;
    copia.ReadProperties(escrita);
    EXPECT_EQ(copia.PageSize(), 4000);
    EXPECT_EQ(copia.SQL(), "select * from t ");
    copia.ReadProperties({{QStringLiteral("PageSize"), QStringLiteral("mucho")}, {QStringLiteral("Find"), 1}});
    EXPECT_EQ(copia.PageSize(), 4000);   // a value of the wrong kind leaves it
    EXPECT_EQ(copia.MenuBuscar->actions()[0]->text(), "» Buscar en Página Actual");
    EXPECT_EQ(copia.MenuBuscar->actions()[1]->text(), "Buscar en todas las Páginas");
    copia.SetFind(2);
    EXPECT_EQ(copia.MenuBuscar->actions()[0]->text(), "Buscar en Página Actual");
    EXPECT_EQ(copia.MenuBuscar->actions()[1]->text(), "» Buscar en todas las Páginas");
    copia.SetFind(7);
    EXPECT_EQ(copia.Find(), 7);
    EXPECT_EQ(copia.MenuBuscar->actions()[1]->text(), "» Buscar en todas las Páginas");
}

TEST(GridPropiedades, DistribucionPorAlineaciones) {
    grid::VqDbGrid g;
    g.show();
    g.resize(800, 500);
    const QTableView* v = g.MSFlexGrid1;
    EXPECT_EQ(v->y(), 48);   // design top 720 twips
    EXPECT_EQ(v->width(), 800 - 7);
    EXPECT_EQ(g.FrmComandos->y(), v->y() + v->height() + 7);
    g.SetAlignFilterBar(2);
    g.resize(801, 500);
    EXPECT_EQ(g.FrmFiltros->y(), v->height() + 40);
    const int alto = v->height();
    g.resize(801, 60);   // too low: the grid keeps its height
    EXPECT_EQ(v->height(), alto);
}

// Column widths measure every cell of a page by the length of the text it
// shows, whatever the value's type, and a text written over a value wins.
TEST(ModeloGrillaLargos, ElLargoEsElDelTextoMostrado) {
    const QVariant valores[] = {
        QVariant(qint64(0)), QVariant(qint64(9)), QVariant(qint64(10)), QVariant(qint64(-1)), QVariant(qint64(-10)),
        QVariant(std::numeric_limits<qint64>::max()), QVariant(std::numeric_limits<qint64>::min()), QVariant(-123456),
        QVariant(1234.5), QVariant(QStringLiteral("ñandú ")), QVariant(), QVariant(true),
        QVariant(QDateTime(QDate(2024, 1, 31), QTime(10, 5))),
    };
    QVector<QVector<QVariant>> filas;
    for (const QVariant& v : valores) filas.append(QVector<QVariant>{v, v});
    grid::ModeloGrilla modelo;
    modelo.Enlazar({QStringLiteral("a"), QStringLiteral("b")}, filas);
    // Longer than any value of its column, and a row added below the data.
    modelo.SetTextMatrix(2, 2, QStringLiteral("un texto más largo que cualquier valor"));
    modelo.AgregarFila();
    modelo.SetTextMatrix(modelo.Rows() - 1, 1, QStringLiteral("total de la columna a, más largo"));
    QVector<qsizetype> maximos(modelo.Cols(), 0);
    for (int f = 0; f < modelo.Rows(); ++f)
        for (int c = 0; c < modelo.Cols(); ++c) {
            EXPECT_EQ(modelo.LargoTexto(f, c), modelo.TextMatrix(f, c).size())
                << "fila " << f << " columna " << c << ": " << qPrintable(modelo.TextMatrix(f, c));
            maximos[c] = std::max(maximos[c], modelo.TextMatrix(f, c).size());
        }
    maximos[0] = 0;
    EXPECT_EQ(modelo.LargosMaximos(), maximos);
}

TEST(Rueda, UnaLineaPorVueltaYRegistroUnico) {
    ui::DialogosInstalados instalados(std::make_unique<ui::DialogosGuionados>());
    auto& dialogos = static_cast<ui::DialogosGuionados&>(ui::dialogos());
    QTableView vista;
    grid::ModeloGrilla modelo;
    QVector<QVector<QVariant>> filas;
    for (int i = 0; i < 200; ++i) filas.append(QVector<QVariant>{i});
    modelo.Enlazar({QStringLiteral("n")}, filas);
    vista.setModel(&modelo);
    vista.resize(200, 200);
    vista.show();
    grid::clsMW rueda;
    rueda.InitMouseWheel(vista.viewport());
    auto girar = [&](int distancia) {
        QWheelEvent e(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, distancia), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(vista.viewport(), &e);
    };
    girar(-120);
    girar(-360);
    EXPECT_EQ(vista.verticalScrollBar()->value(), 2);
    girar(120);
    EXPECT_EQ(vista.verticalScrollBar()->value(), 1);
    girar(0);   // no distance counts as upwards
    EXPECT_EQ(vista.verticalScrollBar()->value(), 0);

    rueda.InitMouseWheel(vista.viewport());
    ASSERT_EQ(dialogos.preguntas.size(), 1);
    EXPECT_EQ(dialogos.preguntas[0].texto, "Window handle is already subclassed.");
    EXPECT_EQ(dialogos.preguntas[0].titulo, "Error in clsMW.ssc_Subclass");
    girar(-120);
    EXPECT_EQ(vista.verticalScrollBar()->value(), 1);   // the first one still works
}

class GridCargado : public prueba::GrillaDemoCargada {
protected:
    void Tecla(int tecla) {
        QKeyEvent e(QEvent::KeyPress, tecla, Qt::NoModifier);
        QApplication::sendEvent(g->MSFlexGrid1, &e);
    }
};

TEST_F(GridCargado, EtiquetaBotonesYNumerosDeFila) {
    EXPECT_TRUE(g->isEnabled());
    EXPECT_EQ(g->TotalRegistros(), 60);
    EXPECT_EQ(g->UltimaPagina(), 6);
    EXPECT_EQ(g->cboPagSelect->count(), 6);
    EXPECT_EQ(g->cboPagSelect->itemText(5), "6");
    // The padding blanks give way when the label's one font cannot hold them.
    EXPECT_EQ(g->lblPaginas->text().simplified(), "Página 1 de 6");
    EXPECT_EQ(cargas, 1);
    EXPECT_EQ(g->LblTotalReg->text(), "Total Reg: 10");

    g->cmdPrimero_Click();
    g->CmdAnterior_Click();
    EXPECT_EQ(cargas, 1);   // nothing before page 1
    g->cmdUltimo_Click();
    EXPECT_EQ(g->PaginaActual(), 6);
    EXPECT_EQ(g->Grilla().TextMatrix(1, 0), "51");
    g->CmdSiguiente_Click();
    EXPECT_EQ(cargas, 2);
    g->CmdAnterior_Click();
    EXPECT_EQ(g->lblPaginas->text().simplified(), "Página 5 de 6");
    EXPECT_EQ(g->Grilla().TextMatrix(10, 0), "50");
    EXPECT_GT(g->ColWidth(0), 0);
}

// The fixed design places are narrow for today's fonts: the texts shrink
// to fit instead of being cut off.
TEST_F(GridCargado, LosTextosCabenEnSusLugaresDeDiseno) {
    g->resize(1000, 600);
    g->show();
    g->Grilla().SetRows(12000);
    g->AsignarOrdinal();   // "Total Reg: 11999"
    g->SetPageSize(4000);
    g->CargarPaginas();
    auto cabe = [](const QWidget* w, const QString& texto, int ancho) {
        return QFontMetrics(w->font()).horizontalAdvance(texto) <= ancho;
    };
    struct {
        const QWidget* w;
        QString texto;
        int ancho;
    } casos[] = {
        {g->Label1, g->Label1->text(), g->CboRegistros->x() - g->Label1->x()},
        {g->lblPagSelect, g->lblPagSelect->text(), g->cboPagSelect->x() - g->lblPagSelect->x()},
        {g->LblTotalReg, g->LblTotalReg->text(), g->LblTotalReg->width()},
        {g->lblPaginas, g->lblPaginas->text(), g->lblPaginas->width()},
        // A line edit keeps 2 pixels each side and room for the cursor: a wider text scrolls its
        // first digit out of sight.
        {g->CboRegistros->lineEdit(), g->CboRegistros->currentText(), g->CboRegistros->lineEdit()->width() - 6},
    };
    EXPECT_EQ(g->CboRegistros->currentText(), "4000");
    for (const auto& c : casos) EXPECT_TRUE(cabe(c.w, c.texto, c.ancho)) << c.texto.toStdString();

    // Two-digit page numbers: the padding blanks must not push them out.
    g->SetPageSize(2);
    g->CargarPaginas();
    g->cmdUltimo_Click();
    EXPECT_TRUE(g->lblPaginas->text().endsWith(QStringLiteral("30 de 30")));
    EXPECT_TRUE(cabe(g->lblPaginas, g->lblPaginas->text(), g->lblPaginas->width() - 2))
        << g->lblPaginas->text().toStdString();
}

// The form sets the page size before its skin is loaded and before it is shown.
TEST_F(GridCargado, TamanoDePaginaCabeConLaPielDelFormulario) {
    for (int skin = 1; skin <= 5; ++skin) {
        QWidget forma;
        g->setParent(&forma);
        g->SetPageSize(4000);
        forma.setStyleSheet(startup::HojaEstiloSkin(skin));
        forma.resize(1000, 600);
        forma.show();
        g->CargarPaginas();
        QApplication::processEvents();
        const QLineEdit* campo = g->CboRegistros->lineEdit();
        EXPECT_EQ(campo->text(), "4000");
        EXPECT_LE(QFontMetrics(campo->font()).horizontalAdvance(campo->text()), campo->width() - 6) << "skin " << skin;
        g->setParent(nullptr);
    }
}

// However long a text typed or pasted into the page-size box, its font
// shrinks only while the text is wider than the box: to the smallest for a
// long one, not at all for a long one as narrow as "5"; a short text after
// it gets the design font back.
TEST_F(GridCargado, UnTextoLargoEnElTamanoDePaginaAjustaSuFuente) {
    g->resize(1000, 600);
    g->show();
    QApplication::processEvents();
    QComboBox* caja = g->CboRegistros;
    const qreal diseno = caja->font().pointSizeF();
    ASSERT_GT(diseno, 6);
    const struct {
        QString texto;
        qreal puntos;
    } casos[] = {
        {QStringLiteral("4000 filas por página ").repeated(5000), 6},
        {QStringLiteral("5"), diseno},
        {QString(300, QChar(0x200B)) + QStringLiteral("5"), diseno},
    };
    for (const auto& c : casos) {
        caja->setEditText(c.texto);
        EXPECT_EQ(caja->font().pointSizeF(), c.puntos) << c.texto.size() << " letters";
    }
}

// The grid's skin loader is the start-up one: it reads the user's skin.
TEST_F(GridCargado, CargarSkinLeeElSkinDelUsuario) {
    QFile ini(entorno().Ruta(QStringLiteral("Kr517tx.INI")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[" + startup::SeccionSkin(kit::Sistema().UsuarioEquipo(), db::gDB().gDBName).toUtf8() +
              "]\r\nStyles=2\r\n");
    ini.close();
    startup::gSkin = 0;
    QWidget form;
    g->CargarSkin(&form);
    EXPECT_EQ(startup::gSkin, 2);
    EXPECT_EQ(form.styleSheet(), startup::HojaEstiloSkin(2));
}

TEST_F(GridCargado, TamanoDePaginaEscritoConSusMensajes) {
    auto& dialogos = entorno().Dialogos();
    g->cmdUltimo_Click();   // page 6 of 6
    struct {
        const char* texto;
        qint32 tam;
        const char* mensaje;
    } casos[] = {
        {"0", 1, "El tamaño de la página en registos no puede ser menor a 1 por página."},
        {"", 1, "El tamaño de la página en registos no puede ser menor a 1 por página."},
        {"2500", 2000, "El tamaño de la página en registros no puede superar los 2000 por página."},
        {"2000", 2000, nullptr},
        // A pasted text is read by its leading digits, as a number typed.
        {"abc", 1, "El tamaño de la página en registos no puede ser menor a 1 por página."},
        {"30abc", 30, nullptr},
        {"25", 25, nullptr},
    };
    for (const auto& c : casos) {
        dialogos.preguntas.clear();
        g->CboRegistros->setEditText(QString::fromUtf8(c.texto));
        qint16 enter = 13, mayus = 0;
        g->CboRegistros_KeyDown(enter, mayus);
        EXPECT_EQ(g->PageSize(), c.tam) << c.texto;
        if (c.mensaje) {
            ASSERT_EQ(dialogos.preguntas.size(), 1) << c.texto;
            EXPECT_EQ(dialogos.preguntas[0].texto, QString::fromUtf8(c.mensaje));
            EXPECT_EQ(dialogos.preguntas[0].titulo, "Aviso al Usuario");
            EXPECT_EQ(dialogos.preguntas[0].estilo, ui::kSoloAceptar + ui::kIconoInformacion);
        } else {
            EXPECT_TRUE(dialogos.preguntas.isEmpty()) << c.texto;
        }
        EXPECT_EQ(g->TotalRegistros(), 60);   // the count is kept
    }
    g->cmdUltimo_Click();   // page 3 of 3
    g->CboRegistros->setEditText(QStringLiteral("50"));
    qint16 enter = 13, mayus = 0;
    g->CboRegistros_KeyDown(enter, mayus);
    EXPECT_EQ(g->UltimaPagina(), 2);
    EXPECT_EQ(g->PaginaActual(), 2);   // beyond the last page: the last one

    // Only digits can be typed, and Enter applies them. The keys come to the combo box, which
    // holds the focus and hands them to its line edit past any event filter.
    g->CboRegistros->setEditText(QString());
    g->CboRegistros->setFocus();
    for (const int t : {int(Qt::Key_A), int(Qt::Key_Space), int(Qt::Key_5), int(Qt::Key_Backspace)}) {
        QKeyEvent e(QEvent::KeyPress, t, Qt::NoModifier, t == Qt::Key_5 ? QStringLiteral("5")
                                                         : t == Qt::Key_A ? QStringLiteral("a")
                                                         : t == Qt::Key_Space ? QStringLiteral(" ")
                                                                              : QStringLiteral("\b"));
        QApplication::sendEvent(g->CboRegistros, &e);
    }
    EXPECT_EQ(g->CboRegistros->currentText(), "5");
    QKeyEvent intro(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(g->CboRegistros, &intro);
    EXPECT_EQ(g->PageSize(), 5);
    EXPECT_EQ(g->UltimaPagina(), 12);
}

TEST_F(GridCargado, TeclasDePaginaYSegundaFlecha) {
    Tecla(Qt::Key_PageDown);
    EXPECT_EQ(g->PaginaActual(), 2);
    Tecla(Qt::Key_PageUp);
    EXPECT_EQ(g->PaginaActual(), 1);

    g->SetRow(10);
    Tecla(Qt::Key_Down);
    EXPECT_EQ(g->PaginaActual(), 1);
    g->MSFlexGrid1_Click(3);   // a click between the two does not clear the count
    g->SetRow(10);
    Tecla(Qt::Key_Down);
    EXPECT_EQ(g->PaginaActual(), 2);

    g->SetRow(1);
    Tecla(Qt::Key_Up);
    Tecla(Qt::Key_Down);   // clears the Up count
    g->SetRow(1);
    Tecla(Qt::Key_Up);
    EXPECT_EQ(g->PaginaActual(), 2);
    g->SetRow(1);
    Tecla(Qt::Key_Up);
    EXPECT_EQ(g->PaginaActual(), 1);

    // A host that sets the key code to 0 stops the paging.
    QObject::connect(g.get(), &grid::VqDbGrid::MSFlexGridKeyDown, [](qint16& k, qint16&) { k = 0; });
    Tecla(Qt::Key_PageDown);
    EXPECT_EQ(g->PaginaActual(), 1);
}

TEST_F(GridCargado, FilaResaltadaYColumnasOcultasAlMoverse) {
    g->SetRow(3);
    g->MSFlexGrid1_Click(3);
    EXPECT_EQ(g->prevRow, 3);
    EXPECT_EQ(g->Grilla().CellBackColor(3, 1), QColor(192, 192, 192));
    EXPECT_EQ(g->Col(), g->Grilla().Cols() - 1);
    g->SetRow(5);
    g->MSFlexGrid1_Click(5);
    EXPECT_EQ(g->Grilla().CellBackColor(3, 1), QColor(255, 255, 255));
    g->MSFlexGrid1_Click(0);   // the header neither paints nor moves the mark
    EXPECT_EQ(g->prevRow, 5);

    // A click on a column's header makes that column current, as the flex grid's column
    // selection did: the sort images then sort by it, not by the column the row mark left.
    ASSERT_EQ(g->Grilla().TextMatrix(0, 2), "Usuario");
    emit g->MSFlexGrid1->horizontalHeader()->sectionClicked(2);
    EXPECT_EQ(g->Col(), 2);
    EXPECT_EQ(g->prevRow, 5);
    g->ImgOrdenAsc_Click();
    EXPECT_TRUE(g->OrderBy().contains(QStringLiteral("[Usuario] Asc"))) << g->OrderBy().toStdString();

    // Painting the clicked row moves the current cell to the last column;
    // the view must not jump sideways to show it.
    g->resize(500, 400);
    g->show();
    QScrollBar* horizontal = g->MSFlexGrid1->horizontalScrollBar();
    ASSERT_GT(horizontal->maximum(), 0);
    g->MSFlexGrid1->setCurrentIndex(g->Grilla().index(3, 1));   // the user's click on row 4
    horizontal->setValue(0);
    g->MSFlexGrid1_Click(4);
    EXPECT_EQ(horizontal->value(), 0);

    g->SetCol(2);
    g->SetColWidth(2, 15);
    g->SetColWidth(3, 0);
    qint16 derecha = 39, mayus = 0;
    g->MSFlexGrid1_KeyDown(derecha, mayus);
    EXPECT_EQ(g->Col(), 4);
}

TEST_F(GridCargado, TotalesIntercaladoYBusquedaSinFilas) {
    g->pCamposTotalizar = QStringLiteral("Importe");
    g->pColorIntercalado = true;
    g->gTotalFinal = true;
    g->gLeyendaTot = QStringLiteral("Total");
    g->CargarGrid();
    const grid::ModeloGrilla& m = g->Grilla();
    EXPECT_EQ(m.Rows(), 13);   // 10 rows, the totals row and the final row
    EXPECT_EQ(g->LblTotalReg->text(), "Total Reg: 12");
    const int imp = g->IndexColGrid(QStringLiteral("Importe"));
    EXPECT_EQ(m.TextMatrix(1, imp).size(), 15);
    EXPECT_EQ(m.CellBackColor(11, imp), QColor(255, 255, 0));
    EXPECT_TRUE(m.TextMatrix(11, 0).isEmpty());
    EXPECT_TRUE(m.CellBackColor(2, 1).isValid());
    EXPECT_FALSE(m.CellBackColor(1, 1).isValid());
    EXPECT_EQ(g->gOperacion, "+");
    EXPECT_EQ(m.TextMatrix(12, g->IndexColGrid(g->gColumnaTotalF) - 1), "Total");

    // A search that finds nothing: the empty grid and its count, never the unfiltered rows.
    g->pCamposTotalizar.clear();
    g->gTotalFinal = false;
    g->FiltrarTodasLasPaginas(QStringLiteral("menu < 0"));
    EXPECT_EQ(g->TotalRegistros(), 0);
    EXPECT_EQ(g->Grilla().Rows(), 2);
    EXPECT_TRUE(g->Grilla().TextMatrix(1, 1).isEmpty());
    EXPECT_EQ(g->lblPaginas->text().simplified(), "Página 1 de 1");
    EXPECT_EQ(g->LblTotalReg->text(), "Total Reg: 0");   // the blank row is no record
    EXPECT_EQ(g->FiltroBusqueda(), "menu < 0");
    EXPECT_EQ(g->Grilla().TextMatrix(0, 1), "fechaHora");
}

}  // namespace
