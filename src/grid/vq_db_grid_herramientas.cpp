// The grid's tools: the scope and sort-mode menus, the sort images and the
// "Columnas" button.
#include "grid/busqueda.h"
#include "grid/marca_menu.h"
#include "grid/vq_db_grid.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace grid {

void VqDbGrid::ConectarHerramientas() {
    ConectarBusqueda(*this);
    const auto acciones = MenuOrden->actions();
    for (int i = 0; i < acciones.size(); ++i)
        connect(acciones[i], &QAction::triggered, this, [this, i] { Toolbar2_ButtonMenuClick(i + 1); });
    connect(ImgOrdenAsc, &QToolButton::clicked, this, [this] { ImgOrdenAsc_Click(); });
    connect(ImgOrdenDesc, &QToolButton::clicked, this, [this] { ImgOrdenDesc_Click(); });
    connect(ImgOrdenN, &QToolButton::clicked, this, [this] { ImgOrdenN_Click(); });
    connect(cmdColumnas, &QPushButton::clicked, this, [this] { cmdColumnas_Click(); });
}

// The new scope or mode is stored directly: the host is not told.
void VqDbGrid::Toolbar1_ButtonMenuClick(int posicion) {
    if (const auto v = ElegirEntrada(MenuBuscar, posicion)) find_ = *v;
}

void VqDbGrid::Toolbar2_ButtonMenuClick(int posicion) {
    if (const auto v = ElegirEntrada(MenuOrden, posicion)) order_ = *v;
}

void VqDbGrid::ImgOrdenAsc_Click() {
    ordenSent_ = 1;
    CargarGrid();
}

void VqDbGrid::ImgOrdenDesc_Click() {
    ordenSent_ = 2;
    CargarGrid();
}

void VqDbGrid::ImgOrdenN_Click() {
    ordenSent_ = 0;
    CargarGrid();
}

}  // namespace grid
