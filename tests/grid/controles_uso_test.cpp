// The grid's controls as a user works them: the page-size box, the toolbar
// menus, the sorted column's header under every skin, the page label and
// the buttons shown while loading.
#include "grid/apoyo_grid.h"
#include "grid/grilla_prueba.h"
#include "grid/modelo_grilla.h"
#include "grid/vq_db_grid.h"
#include "startup/skin.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QTableView>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

class GridEnUso : public prueba::DemoEnGDB {
protected:
    void SetUp() override {
        DemoEnGDB::SetUp();
        if (HasFatalFailure()) return;
        g = std::make_unique<grid::VqDbGrid>();
        prueba::PrepararGrilla(*g, 10, QStringLiteral("select * from ss_auditoria order by menu"));
        g->LoadVqDBGrid();
    }
    void TearDown() override {
        g.reset();
        DemoEnGDB::TearDown();
    }
    void Tecla(QWidget* w, int tecla, const QString& texto = {}) {
        QKeyEvent e(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
        QApplication::sendEvent(w, &e);
    }
    std::unique_ptr<grid::VqDbGrid> g;
};

// A size typed into the box applies on Enter or a choice from its list; the
// focus leaving the box applies nothing, even when the text is an item.
TEST_F(GridEnUso, TamanoDePaginaSoloConIntroOEleccion) {
    ASSERT_EQ(g->UltimaPagina(), 6);
    QComboBox* caja = g->CboRegistros;
    caja->setEditText(QStringLiteral("20"));
    QFocusEvent sale(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(caja->lineEdit(), &sale);
    EXPECT_EQ(g->PageSize(), 10);
    EXPECT_EQ(g->UltimaPagina(), 6);

    const int item = caja->findText(QStringLiteral("20"));
    ASSERT_GE(item, 0);
    caja->setCurrentIndex(item);
    emit caja->activated(item);   // the list's choice
    EXPECT_EQ(g->PageSize(), 20);
    EXPECT_EQ(g->UltimaPagina(), 3);

    // Delete edits the text (Backspace is dropped, as any typed non-digit).
    caja->setFocus();
    caja->setEditText(QStringLiteral("50"));
    caja->lineEdit()->setCursorPosition(0);
    Tecla(caja, Qt::Key_Delete, QString(QChar(0x7f)));   // the text X11 gives the key
    Tecla(caja, Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(caja->currentText(), "0");
    Tecla(caja, Qt::Key_5, QStringLiteral("5"));
    EXPECT_EQ(caja->currentText(), "50");
    EXPECT_EQ(g->PageSize(), 20);
    Tecla(caja, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(g->PageSize(), 50);
    EXPECT_EQ(g->UltimaPagina(), 2);
}

// The sorted column's header shows its colour under every skin: pale green
// ascending, pale violet descending; the other headers keep the skin's.
TEST_F(GridEnUso, EncabezadoOrdenadoConSuColorEnCadaPiel) {
    const QColor ascendente(217, 246, 210), descendente(238, 214, 238);
    for (int skin = 1; skin <= 5; ++skin) {
        QWidget forma;
        g->setParent(&forma);
        forma.setStyleSheet(startup::HojaEstiloSkin(skin));
        forma.resize(1000, 600);
        forma.show();
        QHeaderView* encabezado = g->MSFlexGrid1->horizontalHeader();
        auto color = [encabezado](int col) {
            return encabezado->grab().toImage().pixelColor(encabezado->sectionViewportPosition(col) + 3, 3);
        };
        const int col = 2;
        g->SetCol(col);
        g->ImgOrdenAsc_Click();
        QApplication::processEvents();
        EXPECT_EQ(g->ColumnaOrden(), col);
        EXPECT_EQ(color(col), ascendente) << "skin " << skin;
        EXPECT_NE(color(col + 1), ascendente) << "skin " << skin;
        g->SetCol(col);
        g->ImgOrdenDesc_Click();
        QApplication::processEvents();
        EXPECT_EQ(color(col), descendente) << "skin " << skin;
        g->setParent(nullptr);
    }
}

}  // namespace
