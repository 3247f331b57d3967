// The window "Reporte" over the first audit rows of the demo database.
//   vqreporte_demo [filas]   (the demo database is made in the data folder when missing)
// With VQ_CAPTURA set to a file name the window is drawn into that PNG file
// and the program ends. VQ_ITEMS names menu items to choose after the load
// ("mnuCongelar2,mnuGruposNegrita"), VQ_AGRUPAR the columns to group by ("1,3").
#include "app/base_demo.h"
#include "audit/frm_principal_cli23.h"
#include "audit/grilla_reporte.h"
#include "platform/ui/limite_archivo.h"
#include "platform/ui/traducciones_qt.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    ui::IgnorarSenalLimiteArchivo();
    QApplication app(argc, argv);
    ui::CargarTraduccionesQt();
    const int filas = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 300;
    if (!app_demo::AbrirBaseDemo()) return 1;

    audit::FrmPrincipalCli23 ventana;
    ventana.IniciarAplicacion = [] {};   // the demo database is already open
    ventana.SetConsulta(QStringLiteral("select top %1 * from ss_auditoria order by fechaHora").arg(qMax(1, filas)));
    ventana.Form_Load();
    ventana.show();
    for (const QString& c : qEnvironmentVariable("VQ_AGRUPAR").split(QLatin1Char(','), Qt::SkipEmptyParts))
        ventana.wndReportControl->AgruparPor(c.toInt());
    for (const QString& nombre : qEnvironmentVariable("VQ_ITEMS").split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (QAction* item = ventana.Item(nombre.trimmed())) item->trigger();
    const QString captura = qEnvironmentVariable("VQ_CAPTURA");
    if (!captura.isEmpty()) {
        QTimer::singleShot(500, &ventana, [&ventana, captura] {
            ventana.grab().save(captura);
            QApplication::quit();
        });
    }
    return app.exec();
}
