// The start-up window closed by the window manager while its grid searches
// over all pages or exports: the close is "Cancelar carga...", the window
// stays until the operation has unwound (its message told), and closes then.
#include "audit/apoyo_ventana.h"
#include "audit/fh_ocx.h"
#include "audit/programa.h"
#include "platform/ui/archivo_provisional.h"
#include "support/archivos_carpeta.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// The window manager's close: through the window's platform side.
void Cerrar(QWidget& w) {
    QCloseEvent cierre;
    QCoreApplication::sendEvent(w.windowHandle(), &cierre);
}

// What the grid shows.
struct Vista {
    QList<qint64> menus;
    qint64 total = 0;
    qint32 pagina = 0, ultima = 0;
    QString filtro;
    bool operator==(const Vista&) const = default;
};

class CierrePrincipal : public prueba::VentanaEnDemo {
protected:
    prueba::OpcionesEntorno Opciones() const override {
        prueba::OpcionesEntorno o;
        o.filasAuditoria = 4500;   // a count long enough to be closed in its course
        return o;
    }
    void SetUp() override {
        VentanaEnDemo::SetUp();
        Completa(*ventana);
        QObject::connect(ventana->VqDbGrid1, &grid::VqDbGrid::PaginaCargada, [this](qint32&) { ++cargas; });
        Pagina2();
        ventana->show();
    }
    // Every row of the view, 1000 a page.
    static void Completa(audit::FrmPrincipal& v) {
        v.FhOcx1->txtFechas(0)->clear();
        v.FhOcx1->txtFechas(1)->clear();
        v.FhOcx1->txtFechas_LostFocus(0);
        v.cboVista->setEditText(QStringLiteral("Completa"));
        v.CmdEjecutar_Click();
        v.VqDbGrid1->SetPageSize(1000);
        v.VqDbGrid1->LoadVqDBGrid();
    }
    // The unfiltered rows' second page.
    void Pagina2() {
        grid::VqDbGrid& g = *ventana->VqDbGrid1;
        if (!g.FiltroBusqueda().isEmpty()) g.Toolbar1_ButtonClick(QStringLiteral("ACTUALIZAR"));
        g.cmdPrimero_Click();
        g.CmdSiguiente_Click();
        cargas = 0;
    }
    void TearDown() override {
        entorno().App().alProcesarEventos = nullptr;
        VentanaEnDemo::TearDown();
    }
    Vista Mirar() {
        grid::VqDbGrid& g = *ventana->VqDbGrid1;
        return {MenusDeLaPagina(), g.TotalRegistros(), g.PaginaActual(), g.UltimaPagina(), g.FiltroBusqueda()};
    }
    // "Todos" holding "ventas", over all pages. Another workstation commits
    // just before: the search counts its rows again (a count kept from the
    // search before would answer at once), so every search pumps alike.
    void Buscar() {
        if (!otra.State()) {
            ASSERT_TRUE(entorno().Abrir(otra));
        }
        ASSERT_TRUE(otra.Execute(QStringLiteral("UPDATE ss_auditoria SET Usuario = Usuario WHERE menu = 1")));
        Buscar(*ventana->VqDbGrid1);
    }
    static void Buscar(grid::VqDbGrid& g) {
        g.CboFiltroCampo->setCurrentIndex(0);
        g.txtBuscar->setText(QStringLiteral("ventas"));
        g.Toolbar1_ButtonClick(QStringLiteral("BUSCAR"));
    }
    int cargas = 0;   // pages shown
    ado::Connection otra;
};

TEST_F(CierrePrincipal, CerrarDuranteLaBusquedaLaCancelaYCierraAlTerminar) {
    // The search as it runs to its end: at each pump, whether its page had
    // reached the grid yet.
    const Vista antes = Mirar();
    ASSERT_EQ(antes.pagina, 2);
    QVector<bool> conPagina;
    entorno().App().alProcesarEventos = [&] { conPagina.append(cargas > 0); };
    Buscar();
    entorno().App().alProcesarEventos = nullptr;
    const Vista buscada = Mirar();
    ASSERT_NE(buscada.total, antes.total);
    ASSERT_GT(conPagina.count(false), 2);
    Pagina2();
    ASSERT_EQ(Mirar(), antes);

    // Closed at each of those moments.
    for (int k = 0; k < conPagina.size(); ++k) {
        SCOPED_TRACE(k);
        entorno().Dialogos().preguntas.clear();
        int bombeos = 0;
        bool siempreVisible = true;
        entorno().App().alProcesarEventos = [&] {
            if (bombeos++ == k) Cerrar(*ventana);
            siempreVisible = siempreVisible && ventana->isVisible() && ventana->VqDbGrid1->isVisible();
        };
        Buscar();
        entorno().App().alProcesarEventos = nullptr;
        EXPECT_TRUE(siempreVisible);
        EXPECT_TRUE(ventana->isVisible());
        EXPECT_EQ(Mirar(), conPagina[k] ? buscada : antes);
        EXPECT_FALSE(ventana->VqDbGrid1->CancelarCarga());
        EXPECT_FALSE(ventana->VqDbGrid1->CmdCancel->isVisible());
        EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty()) << qPrintable(entorno().Dialogos().preguntas.value(0).texto);
        // Unwound, the window closes; the program is not ended under it.
        entorno().App().Avanzar(0);
        EXPECT_FALSE(ventana->isVisible());
        EXPECT_EQ(entorno().App().terminaciones, 0);
        // Back on screen as it was, for the next moment.
        ventana->show();
        Pagina2();
        ASSERT_EQ(Mirar(), antes);
    }
}

// Closed while the rows are written or while the workbook is packed (the
// close then reaches the export's own event loop): nothing is written under
// the name, the previous workbook keeps its content, the message says how
// many records had been read, and the window closes after it.
TEST_F(CierrePrincipal, CerrarDuranteLaExportacionNoGrabaNadaYCierraAlTerminar) {
    const QString carpeta = entorno().Ruta(QStringLiteral("libros"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QString destino = QDir(carpeta).filePath(QStringLiteral("informe.xlsx"));
    grid::VqDbGrid& g = *ventana->VqDbGrid1;
    const Vista antes = Mirar();
    ui::AplicacionPrueba& app = entorno().App();
    const struct {
        const char* nombre;
        bool empaquetando;
        const char* leidos;
    } casos[] = {{"leyendo", false, "^[1-9]\\d{0,2}$"}, {"empaquetando", true, "^4\\.500$"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        prueba::Grabar(destino, "anterior");
        entorno().Dialogos().preguntas.clear();
        int bombeos = 0;
        bool siempreVisible = true, visibleAlAvisar = false;
        app.alProcesarEventos = [&] {
            app.ahora = app.ahora.addSecs(1);
            if (++bombeos == 3 && !c.empaquetando) Cerrar(*ventana);
            siempreVisible = siempreVisible && ventana->isVisible();
        };
        const ui::ObservadorEtapas previo = ui::ObservarEtapas([&](ui::EtapaArchivo etapa, const QString&) {
            if (etapa == ui::EtapaArchivo::Cerrando && c.empaquetando)
                QCoreApplication::postEvent(ventana->windowHandle(), new QCloseEvent);
        });
        entorno().Dialogos().Responder(ui::DialogosGuionados::Calculada([&](const ui::Pregunta&) {
            visibleAlAvisar = ventana->isVisible();
            return QVariant(ui::kAceptar);
        }));
        g.ExportarExcelPorRsOSCX(g.SQLConteo(), false, QString(), QString(), destino, g.PicMsg, 0, QString());
        ui::ObservarEtapas(previo);
        app.alProcesarEventos = nullptr;

        EXPECT_TRUE(siempreVisible);
        EXPECT_TRUE(visibleAlAvisar);
        EXPECT_TRUE(ventana->isVisible());
        ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^Se canceló la exportación tras leer ([\\d.]+) registros: no se grabó "
                                              "el libro\\. El archivo anterior quedó como estaba\\.$"))
                .match(entorno().Dialogos().preguntas[0].texto);
        ASSERT_TRUE(m.hasMatch()) << qPrintable(entorno().Dialogos().preguntas[0].texto);
        EXPECT_TRUE(QRegularExpression(QString::fromLatin1(c.leidos)).match(m.captured(1)).hasMatch())
            << qPrintable(m.captured(1));
        EXPECT_EQ(prueba::Contenido(destino), QByteArray("anterior"));
        EXPECT_EQ(prueba::Archivos(carpeta), QStringList{QStringLiteral("informe.xlsx")});
        EXPECT_FALSE(g.CancelarCarga());
        EXPECT_TRUE(g.CmdCancel->isHidden());
        EXPECT_EQ(Mirar(), antes);

        app.Avanzar(0);
        EXPECT_FALSE(ventana->isVisible());
        EXPECT_EQ(app.terminaciones, 0);
        ventana->show();
    }
}

// The program running: closed during the search, the window stays until the
// search has unwound, and its close then ends the program (the last window).
TEST_F(CierrePrincipal, CerrarDuranteLaBusquedaTerminaElProgramaAlFinal) {
    ventana.reset();
    db::ReiniciarInstanciasDB();
    ui::AplicacionPrueba& app = entorno().App();
    bool buscada = false, visibleAlTerminar = false, ultima = false;
    QObject contexto;   // what is left of the test's timers ends with it
    QTimer::singleShot(0, &contexto, [&] {
        audit::FrmPrincipal* p = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<audit::FrmPrincipal*>(w); f && f->isVisible()) p = f;
        if (!p) {
            QApplication::quit();
            return;
        }
        Completa(*p);
        const qint64 total = p->VqDbGrid1->TotalRegistros();
        int bombeos = 0;
        app.alProcesarEventos = [&] {
            if (bombeos++ == 2) Cerrar(*p);
        };
        Buscar(*p->VqDbGrid1);
        app.alProcesarEventos = nullptr;
        buscada = p->VqDbGrid1->TotalRegistros() == total;   // cancelled: the count as it was
        visibleAlTerminar = p->isVisible();
        app.Avanzar(0);
        // The test's own way out, should the close have left the loop running.
        QTimer::singleShot(0, &contexto, [] { QApplication::quit(); });
    });
    ASSERT_TRUE(QGuiApplication::quitOnLastWindowClosed());
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, &contexto, [&] { ultima = true; });
    EXPECT_EQ(audit::EjecutarPrograma(), 0);
    EXPECT_TRUE(buscada);
    EXPECT_TRUE(visibleAlTerminar);
    EXPECT_TRUE(ultima);
    EXPECT_EQ(app.terminaciones, 0);
}

}  // namespace
