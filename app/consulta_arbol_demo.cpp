// The tree lookup as a user meets it, over the demo database: the family tree
// (or the chart of accounts with --cuentas), one choice or several ticks.
// What was chosen is printed when the dialog closes.
//   vqconsulta_arbol_demo [--carpeta CARPETA] [--cuentas] [--marcas]
// CARPETA holds DEMO.sqlite (made there when missing); by default the data folder.
#include "app/base_demo.h"
#include "lookup/lib_cls_cons3.h"
#include "platform/ui/limite_archivo.h"
#include "platform/ui/traducciones_qt.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    ui::IgnorarSenalLimiteArchivo();
    QApplication app(argc, argv);
    ui::CargarTraduccionesQt();
    const QStringList args = QApplication::arguments();
    const qsizetype iCarpeta = args.indexOf(QStringLiteral("--carpeta"));
    if (iCarpeta > 0 && iCarpeta + 1 < args.size()) qputenv("VQ_HOME", QFile::encodeName(args[iCarpeta + 1]));
    const bool cuentas = args.contains(QStringLiteral("--cuentas"));
    const bool marcas = args.contains(QStringLiteral("--marcas"));

    if (!app_demo::AbrirBaseDemo()) return 1;

    lookup::Lib_ClsCons3& consultas = lookup::gConsultas();
    consultas.CampoDevuelto = cuentas ? QStringLiteral("CODIGO") : QStringLiteral("IDFAMILIA");
    consultas.Checks = marcas;
    QString clave, busqueda, where, opcional, defecto;
    bool arbol = true;
    consultas.ConsultaSearch(cuentas ? QStringLiteral("select CODIGO, DESCRIPCION from MA_CUENTAS order by CODIGO")
                                     : QStringLiteral("select * from v_ta_familias"),
                             nullptr, clave, busqueda, where, opcional, arbol, defecto);

    std::printf("ValorDevuelto: %s\n", qPrintable(consultas.ValorDevuelto.toString()));
    if (consultas.Valores) {
        QStringList valores;
        for (const QVariant& v : *consultas.Valores) valores << v.toString();
        std::printf("Valores: %s\n", qPrintable(valores.join(QStringLiteral(", "))));
    }
    return 0;
}
