// A small window showing the paged grid on the demo audit table, so the grid
// can be seen and used before the start-up window exists.
//   vqgrid_demo [filas]   (the demo database is made in the data folder when missing)
#include "app/base_demo.h"
#include "grid/vq_db_grid.h"
#include "platform/ui/limite_archivo.h"
#include "platform/ui/traducciones_qt.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    ui::IgnorarSenalLimiteArchivo();
    QApplication app(argc, argv);
    ui::CargarTraduccionesQt();
    if (!app_demo::AbrirBaseDemo(argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 0)) return 1;

    QMainWindow ventana;
    ventana.setWindowTitle(QStringLiteral("INFORME DE AUDITORIA - grilla"));
    auto* grilla = new grid::VqDbGrid(&ventana);
    ventana.setCentralWidget(grilla);
    ventana.resize(1000, 600);
    ventana.show();
    grilla->SetPrimaryKey(QStringLiteral("menu"));
    grilla->SetSQL(QStringLiteral("select * from ss_auditoria order by fechaHora"));
    grilla->LoadVqDBGrid();
    return app.exec();
}
