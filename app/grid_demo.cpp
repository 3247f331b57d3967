// A small window showing the paged grid on the demo audit table, so the grid
// can be seen and used before the start-up window exists.
//   vqgrid_demo [filas]   (the demo database is made in the data folder when missing)
#include "db/db_dll.h"
#include "demo/generador.h"
#include "grid/vq_db_grid.h"
#include "platform/ui/aplicacion.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString carpeta = ui::app().CarpetaDatos();
    if (!QFileInfo::exists(QDir(carpeta).filePath(QStringLiteral("DEMO.sqlite")))) {
        demo::OpcionesDemo opciones;
        opciones.carpeta = carpeta;
        if (argc > 1) opciones.filasAuditoria = QString::fromLocal8Bit(argv[1]).toInt();
        QString error;
        if (!demo::CrearBasesDemo(opciones, &error)) {
            std::fprintf(stderr, "No se pudo crear la base de demostración: %s\n", qPrintable(error));
            return 1;
        }
    }
    db::gDB().OpenServerADODB(false, ado::adUseClient, demo::CadenaConexionDemo(QStringLiteral("DEMO")), false, true);
    if (!db::gDB().gOpenFlag) return 1;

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
