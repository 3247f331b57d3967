// The list lookup dialog over a table of the demo database, so it can be seen
// and used before the report form that opens it exists. Prints the chosen
// values when the dialog closes.
//   vqconsulta_demo [sentencia] [--marcas]   (VQ_HOME: folder of DEMO.sqlite)
#include "app/base_demo.h"
#include "lookup/lib_frm_cons3.h"
#include "platform/ui/limite_archivo.h"
#include "platform/ui/traducciones_qt.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    ui::IgnorarSenalLimiteArchivo();
    QApplication app(argc, argv);
    ui::CargarTraduccionesQt();
    QString sentencia = QStringLiteral("SELECT CODIGO, DESCRIPCION, SISTEMA, LETRAS FROM V_TA_CPTE");
    bool marcas = false;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--marcas")) marcas = true;
        else sentencia = a;
    }
    if (!app_demo::AbrirBaseDemo()) return 1;

    lookup::Lib_FrmCons3 dialogo;
    dialogo.SQL = sentencia;
    dialogo.CampoDevuelto = QStringLiteral("CODIGO");
    dialogo.CheckBoxes = marcas;
    dialogo.CfgUsaConsultaLIKE = true;
    dialogo.Mostrar();
    if (marcas && dialogo.Valores) std::printf("%s\n", qPrintable(dialogo.Valores->join(QLatin1Char(','))));
    else std::printf("%s\n", qPrintable(dialogo.ValorDevuelto.toString()));
    dialogo.Descargar();
    return 0;
}
