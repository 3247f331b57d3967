// The grid's controls as a user works them: the page-size box, the toolbar
// menus, the sorted column's header under every skin, the page label and
// the buttons shown while loading.
#include "grid/apoyo_grid.h"
#include "grid/frm_campos.h"
#include "grid/grilla_prueba.h"
#include "grid/modelo_grilla.h"
#include "grid/vq_db_grid.h"
#include "startup/skin.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QImage>
#include <QTableView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyleOptionToolButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class GridEnUso : public prueba::GrillaDemoCargada {
protected:
    void Tecla(QWidget* w, int tecla, const QString& texto = {}) {
        QKeyEvent e(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
        QApplication::sendEvent(w, &e);
    }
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
        g->show();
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

// Under a skin, as the window shows it.
class GridEnForma : public GridEnUso {
protected:
    void Mostrar(int skin) {
        g->setParent(&forma);
        g->show();
        forma.setStyleSheet(startup::HojaEstiloSkin(skin));
        forma.resize(1000, 600);
        forma.show();
        QApplication::processEvents();
    }
    void TearDown() override {
        if (g) g->setParent(nullptr);
        GrillaDemoCargada::TearDown();
    }
    QToolButton* Boton(QToolBar* barra) {
        return qobject_cast<QToolButton*>(barra->widgetForAction(barra->actions().value(0)));
    }
    // The menu that a press at `punto` of the button opens, closed again.
    QWidget* MenuAlPulsar(QToolButton* boton, QPoint punto) {
        QWidget* abierto = nullptr;
        QTimer::singleShot(0, [&abierto] {
            abierto = QApplication::activePopupWidget();
            if (abierto) abierto->close();
        });
        QMouseEvent pulsa(QEvent::MouseButtonPress, punto, boton->mapToGlobal(punto), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(boton, &pulsa);
        QMouseEvent suelta(QEvent::MouseButtonRelease, punto, boton->mapToGlobal(punto), Qt::LeftButton,
                           Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(boton, &suelta);
        return abierto;
    }
    QWidget forma;
};

// "Buscar" searches at a click and opens the scope menu at its arrow; the
// sort button, which has no action of its own, opens its menu at a click.
// Every button of both bars is shown whole inside its bar.
TEST_F(GridEnForma, MenusSeAbrenConUnClicYLasBarrasNoSeCortan) {
    for (int skin = 1; skin <= 5; ++skin) {
        Mostrar(skin);
        QToolButton* orden = Boton(g->Toolbar2);
        QToolButton* buscar = Boton(g->Toolbar1);
        ASSERT_TRUE(orden && buscar);
        EXPECT_EQ(orden->popupMode(), QToolButton::InstantPopup);
        EXPECT_EQ(buscar->popupMode(), QToolButton::MenuButtonPopup);
        EXPECT_EQ(MenuAlPulsar(orden, orden->rect().center()), g->MenuOrden) << "skin " << skin;
        QStyleOptionToolButton opcion;
        opcion.initFrom(buscar);
        opcion.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
        opcion.features = QStyleOptionToolButton::MenuButtonPopup | QStyleOptionToolButton::HasMenu;
        opcion.rect = buscar->rect();
        const QRect flecha = buscar->style()->subControlRect(QStyle::CC_ToolButton, &opcion,
                                                              QStyle::SC_ToolButtonMenu, buscar);
        EXPECT_EQ(MenuAlPulsar(buscar, flecha.center()), g->MenuBuscar) << "skin " << skin;

        for (QToolBar* barra : {g->Toolbar1, g->Toolbar2}) {
            const QRect marco = barra->parentWidget()->rect();
            EXPECT_TRUE(marco.contains(barra->geometry()))
                << "skin " << skin << ": " << barra->y() << "+" << barra->height() << " in " << marco.height();
            for (QAction* a : barra->actions()) {
                const QWidget* b = barra->widgetForAction(a);
                ASSERT_NE(b, nullptr);
                EXPECT_TRUE(b->isVisible()) << a->text().toStdString() << " skin " << skin;
                EXPECT_GE(b->width(), b->sizeHint().width()) << a->text().toStdString() << " skin " << skin;
                EXPECT_GE(b->height(), b->sizeHint().height()) << a->text().toStdString() << " skin " << skin;
            }
        }

        // "Cancelar carga...", shown while the pages are counted, shows its caption whole.
        g->CmdCancel->show();
        QApplication::processEvents();
        EXPECT_GE(g->CmdCancel->width(), g->CmdCancel->sizeHint().width()) << "skin " << skin;
        EXPECT_GE(g->CmdCancel->height(), g->CmdCancel->sizeHint().height()) << "skin " << skin;
        EXPECT_LE(g->CmdCancel->geometry().bottom(), g->FrmFiltros->height()) << "skin " << skin;
        g->CmdCancel->hide();
        g->setParent(nullptr);
    }
}

// The page label keeps one font from page to page, and its text fits.
TEST_F(GridEnForma, EtiquetaDePaginaConUnaSolaFuente) {
    Mostrar(4);
    g->SetPageSize(1);
    g->CargarPaginas();
    ASSERT_EQ(g->UltimaPagina(), 60);
    const QFont fuente = g->lblPaginas->font();
    for (int pagina = 1; pagina <= 12; ++pagina) {
        EXPECT_EQ(g->lblPaginas->font(), fuente) << pagina;
        EXPECT_TRUE(g->lblPaginas->text().endsWith(QStringLiteral("%1 de 60").arg(pagina))) << pagina;
        EXPECT_LE(QFontMetrics(g->lblPaginas->font()).horizontalAdvance(g->lblPaginas->text()),
                  g->lblPaginas->contentsRect().width())
            << pagina;
        g->CmdSiguiente_Click();
    }
    g->SetPageSize(10);
    g->CargarPaginas();
    EXPECT_EQ(g->lblPaginas->font(), fuente);
}

// The column chooser's hint shows whole in its place.
TEST(FrmCamposTexto, ElConsejoCabeEnSuLugar) {
    grid::FrmCampos f;
    const QFontMetrics medidas(f.Label2->font());
    EXPECT_LE(medidas.horizontalAdvance(f.Label2->text()), f.Label2->width());
    EXPECT_LE(medidas.height(), f.Label2->height());
    EXPECT_EQ(f.Label2->text().simplified(), QString::fromUtf8("Control o Mayúscula para selección Múltiple"));
}

// The page-number box shows its whole border at a fractional screen scale,
// wherever the window puts it. The scale is the process's own, so the check
// runs in a child of this test program.
TEST_F(GridEnForma, EtiquetaDePaginaConSuBordeEnteroAEscalaFraccionaria) {
    if (prueba::EnHijaEscalada()) return;
    Mostrar(4);
    QLabel* l = g->lblPaginas;
    for (int desplazamiento = 0; desplazamiento < 20; ++desplazamiento) {
        g->move(0, desplazamiento);
        const QImage img = forma.grab().toImage();
        const double r = img.devicePixelRatio();
        ASSERT_GT(r, 1.3);
        const QRect caja(l->mapTo(&forma, QPoint(0, 0)), l->size());
        // The device rows of the box's last logical row hold its bottom line.
        int tinta = 0;
        for (int y = int((caja.bottom()) * r); y < int((caja.bottom() + 1) * r + 0.999) && y < img.height(); ++y) {
            int enFila = 0;
            for (int x = int((caja.left() + 4) * r); x < int((caja.right() - 3) * r); ++x)
                if (qGray(img.pixel(x, y)) < 100) ++enFila;
            tinta = qMax(tinta, enFila);
        }
        EXPECT_GT(tinta, int((caja.width() - 8) * r * 0.9)) << "desplazamiento " << desplazamiento;
    }
}

}  // namespace
