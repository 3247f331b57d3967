// The start-up window end to end on the demo database: start-up through the
// seams, the view list, the user and date conditions, the grid's pages and
// "Ver  Comprobante".
#include "audit/apoyo_reemplazos.h"
#include "audit/apoyo_texto.h"
#include "audit/apoyo_ventana.h"
#include "audit/fh_ocx.h"
#include "audit/frm_filtros.h"
#include "audit/frm_principal.h"
#include "audit/programa.h"
#include "audit/tramvel.h"
#include "db/db_dll.h"
#include "db/sesion.h"
#include "grid/modelo_grilla.h"
#include "grid/vq_db_grid.h"
#include "platform/ado/recordset.h"
#include "printdata/reimpresion.h"
#include "startup/barra_estado.h"
#include "startup/dialogos_inicio.h"
#include "startup/estado_inicio.h"
#include "support/entorno_prueba.h"
#include "support/tecleo_fecha.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <gtest/gtest.h>

namespace {

struct Pedido {
    QString tc, id;
};

// The dispatcher with its builders and printer replaced by one that notes
// what reaches the printer.
printdata::ConstructoresReimpresion Anotador(QList<Pedido>* pedidos) {
    printdata::ConstructoresReimpresion c;
    c.comprobantes = [](QString&, QString&, QString&, QString&, QString&, qint16&, QString&, QString&, QString&,
                        QString&, QList<qint64>&, QStringList&, QString&, QVariant&) {};
    c.recibos = [](QString&, QString&, QString&, QString&, QString& cuenta, QStringList&, qint32&, qint32&) {
        EXPECT_TRUE(cuenta.isEmpty());
    };
    c.imprimir = [pedidos](printing::ArgumentosImpresion& a) { pedidos->append({a.tc, a.idComprobante}); };
    return c;
}

class Principal : public prueba::VentanaEnDemo {
protected:
    prueba::OpcionesEntorno Opciones() const override {
        prueba::OpcionesEntorno o;
        // With the window's page size of 4000, these rows load as two pages: 4000 on the first and
        // 500 on the second.
        o.filasAuditoria = 4500;   // more than one page of 4000
        return o;
    }
    // Installs an empty set of builders, so the recorder that a test installs doesn't stay
    // installed after it. That recorder points at a list local to that test.
    void TearDown() override {
        printdata::InstalarConstructoresReimpresion({});
        VentanaEnDemo::TearDown();
    }
    // Writes both ends straight into the two boxes, then runs the first box's lost-focus handler,
    // as leaving the box would. Passing two empty strings leaves the query with no date condition,
    // as the test with no user and no dates shows.
    void Fechas(const QString& desde, const QString& hasta) {
        ventana->FhOcx1->txtFechas(0)->setText(desde);
        ventana->FhOcx1->txtFechas(1)->setText(hasta);
        ventana->FhOcx1->txtFechas_LostFocus(0);
    }
};

// Start-up state: the window title, an open database, the logged-in user, the view list, today's
// range, an empty grid with pages of 4000, the grid's menus and the hidden "Ver  Comprobante"
// button.
TEST_F(Principal, CargaEnOrdenSinFilasHastaElegirVista) {
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("INFORME DE AUDITORIA"));
    EXPECT_TRUE(db::gDB().gOpenFlag);
    EXPECT_EQ(db::sesion().gUsuarioLogeado, QStringLiteral("ADMINISTRADOR"));
    QStringList vistas;
    for (int i = 0; i < ventana->cboVista->count(); ++i)
        vistas << ventana->cboVista->itemText(i);
    // Three saved views plus the closing entry that opens the designer rather than naming a view.
    EXPECT_EQ(vistas.size(), 4);
    EXPECT_EQ(vistas.last(), QStringLiteral("CONFIGURAR VISTA"));
    EXPECT_EQ(ventana->cboVista->currentText(), QStringLiteral("Completa"));
    EXPECT_GT(ventana->cmdUsuario->count(), 1);
    // The user box offers names but starts with none chosen, so the first run has no user
    // condition.
    EXPECT_EQ(ventana->cmdUsuario->currentText(), QString());
    // The environment's reference date stands for today, and both ends of the range start on it.
    const QString hoy = prueba::EntornoPrueba::Referencia().date().toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(ventana->FhOcx1->Fh_Desde, hoy);
    EXPECT_EQ(ventana->FhOcx1->Fh_Hasta, hoy);
    EXPECT_FALSE(ventana->sbStatusBar->Panel(QStringLiteral("BASEDEDATOS"))->text().isEmpty());
    EXPECT_EQ(ventana->sbStatusBar->Panel(QStringLiteral("VERSION"))->text(), QStringLiteral(VQ_VERSION_MOSTRADA));
    // The version panel shows the built-in version, never the all-zero placeholder text.
    EXPECT_NE(ventana->sbStatusBar->Panel(QStringLiteral("VERSION"))->text(), QStringLiteral("V.0.0.0"));
    // Start-up loads no rows: nothing runs until a view is chosen or executed.
    EXPECT_TRUE(ventana->VqDbGrid1->SQL().trimmed().isEmpty());
    EXPECT_EQ(ventana->VqDbGrid1->PageSize(), 4000);
    // The grid is restored with the default search scope and sort mode, marked in their menus.
    auto textos = [](const QMenu* menu) {
        QStringList t;
        for (const QAction* a : menu->actions()) t << a->text();
        return t;
    };
    // The "» " prefix marks the active choice: searching all pages and single-column sorting.
    EXPECT_EQ(textos(ventana->VqDbGrid1->MenuBuscar),
              (QStringList{QString::fromUtf8("Buscar en Página Actual"),
                           QString::fromUtf8("» Buscar en todas las Páginas")}));
    EXPECT_EQ(textos(ventana->VqDbGrid1->MenuOrden),
              (QStringList{QString::fromUtf8("» Ordemaniento Individual"),
                           QString::fromUtf8("Ordenamiento Múltiple")}));
    // The button stays hidden while the grid has no rows; once a query loads rows it is visible.
    EXPECT_TRUE(ventana->cmdReimprimir->isHidden());
    EXPECT_EQ(ventana->cmdReimprimir->text(), QStringLiteral("Ver  Comprobante"));
}

TEST_F(Principal, FavoritaUsuarioYRangoDanLaMismaPaginaQueLaBase) {
    const QDate ref = prueba::EntornoPrueba::Referencia().date();
    const QString usuario = QStringLiteral("ANA");
    // ANA must be one of the offered users, or the comparisons below would prove nothing.
    ASSERT_GE(ventana->cmdUsuario->findText(usuario), 0);
    ventana->cmdUsuario->setEditText(usuario);
    Fechas(ref.addDays(-20).toString(QStringLiteral("dd/MM/yyyy")), ref.toString(QStringLiteral("dd/MM/yyyy")));
    ventana->CmdEjecutar_Click();

    // The direct query covers whole days with ISO dates. For example, with a reference date of
    // 2024-03-21 the range runs from 2024-03-01 00:00:00 through 2024-03-21 23:59:59.
    const QString condicion = QStringLiteral(" WHERE Usuario = 'ANA' AND fechaHora >= '") +
                              ref.addDays(-20).toString(Qt::ISODate) + QStringLiteral(" 00:00:00' AND fechaHora <= '") +
                              ref.toString(Qt::ISODate) + QStringLiteral(" 23:59:59'");
    const QList<qint64> esperadas = Menus(QStringLiteral("SELECT menu FROM ss_auditoria") + condicion);
    ASSERT_FALSE(esperadas.isEmpty());
    // Fewer than 4000 rows means one page, so the page can be compared with the whole result.
    ASSERT_LT(esperadas.size(), 4000);
    EXPECT_EQ(ventana->VqDbGrid1->TotalRegistros(), esperadas.size());
    EXPECT_EQ(ventana->VqDbGrid1->UltimaPagina(), 1);
    const QList<qint64> pagina = MenusDeLaPagina();
    // Compared as sets because the page is ordered newest first, unlike the direct query. The size
    // check that follows catches any row loaded twice.
    EXPECT_EQ(QSet<qint64>(pagina.begin(), pagina.end()), QSet<qint64>(esperadas.begin(), esperadas.end()));
    EXPECT_EQ(pagina.size(), esperadas.size());
    EXPECT_FALSE(ventana->cmdReimprimir->isHidden());
    EXPECT_EQ(ventana->VqDbGrid1->PrimaryKey(), QStringLiteral("menu"));
    // The window's statement puts the user first, then the dates in dd/MM/yyyy form, against the
    // view's table, newest first.
    EXPECT_TRUE(ventana->VqDbGrid1->SQL().startsWith(
        QStringLiteral("select * from [VTP_vqauditoria_Completa] where (Usuario =  'ANA') and (fechaHora >= '") +
        ref.addDays(-20).toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" 00:00:00'  and fechaHora <=   '") +
        ref.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" 23:59:59')  order by  [fechaHora]  desc")))
        << qPrintable(ventana->VqDbGrid1->SQL());

    // "Ver  Comprobante" hands over the seventh and eighth data columns of the row.
    QList<Pedido> pedidos;
    // Installed only after the load, so from here on any print request lands in this test's list.
    printdata::InstalarConstructoresReimpresion(Anotador(&pedidos));
    const grid::ModeloGrilla& g = ventana->VqDbGrid1->Grilla();
    // Row 0 holds the captions, and data rows start at 1.
    EXPECT_EQ(g.TextMatrix(0, 7), QStringLiteral("TC"));
    EXPECT_EQ(g.TextMatrix(0, 8), QStringLiteral("IdComprobante"));
    int conComprobante = 0, sinComprobante = 0;
    // The scan stops once it has found one row with both voucher columns filled and one with
    // either column empty.
    for (int f = 1; f <= g.FilasDatos() && (conComprobante == 0 || sinComprobante == 0); ++f) {
        const bool tiene = !g.TextMatrix(f, 7).isEmpty() && !g.TextMatrix(f, 8).isEmpty();
        // Keeps the first row found of each kind, skipping later rows of a kind already found.
        if ((tiene && conComprobante) || (!tiene && sinComprobante))
            continue;
        (tiene ? conComprobante : sinComprobante) = f;
    }
    ASSERT_GT(conComprobante, 0);
    ventana->VqDbGrid1->SetRow(conComprobante);
    ventana->cmdReimprimir_Click();
    ASSERT_EQ(pedidos.size(), 1);
    // The type reaches the printer trimmed, while the id reaches it as shown.
    EXPECT_EQ(pedidos[0].tc, g.TextMatrix(conComprobante, 7).trimmed());
    EXPECT_EQ(pedidos[0].id, g.TextMatrix(conComprobante, 8));
    // The demo data may hold no row without a voucher, so this check runs only when one was found.
    if (sinComprobante > 0) {
        ventana->VqDbGrid1->SetRow(sinComprobante);
        ventana->cmdReimprimir_Click();
        // No new request reaches the printer; only the warning appears.
        EXPECT_EQ(pedidos.size(), 1);
        EXPECT_EQ(entorno().Dialogos().preguntas.last().texto, QStringLiteral("No se puede ver el Comprobante"));
    }
}

TEST_F(Principal, SinUsuarioNiFechasPaginaDe4000) {
    Fechas(QString(), QString());
    ventana->cboVista->setEditText(QStringLiteral("Completa"));
    ventana->CmdEjecutar_Click();
    // The count comes back as one row; value(0) reads it, or gives 0 if there is none.
    const qint64 total = Menus(QStringLiteral("SELECT count(*) FROM ss_auditoria")).value(0);
    ASSERT_GT(total, 4000);
    EXPECT_EQ(ventana->VqDbGrid1->TotalRegistros(), total);
    // 4500 rows at 4000 per page make two pages, and the first page is full.
    EXPECT_EQ(ventana->VqDbGrid1->UltimaPagina(), 2);
    EXPECT_EQ(ventana->VqDbGrid1->Grilla().FilasDatos(), 4000);
    // Newest first: the page holds the 4000 latest rows.
    const QList<qint64> pagina = MenusDeLaPagina();
    // Only rows strictly newer than the 4000th newest are checked. Rows sharing its timestamp
    // could fall on either page.
    const QList<qint64> ultimas = Menus(QStringLiteral(
        "SELECT menu FROM ss_auditoria WHERE fechaHora > (SELECT fechaHora FROM ss_auditoria ORDER BY fechaHora DESC "
        "LIMIT 1 OFFSET 3999)"));
    const QSet<qint64> enPagina(pagina.begin(), pagina.end());
    for (qint64 m : ultimas)
        EXPECT_TRUE(enPagina.contains(m)) << m;
}

TEST_F(Principal, CondicionesYOtrosComandos) {
    struct Caso {
        const char* usuario;
        const char* desde;
        const char* hasta;
        const char* sql;   // empty: nothing loaded
    } casos[] = {
        {"O'Neil", "", "01/01/2024", "select * from [VTP_vqauditoria_Completa] where (Usuario =  'O''Neil')  order by  [fechaHora]  desc"},
        {"", "1/2/2024", "2024-02-03", "select * from [VTP_vqauditoria_Completa] where (fechaHora >= '01/02/2024 00:00:00'  and fechaHora <=   '03/02/2024 23:59:59')  order by  [fechaHora]  desc"},
        {"", "31/02/2024", "01/03/2024", ""},
    };
    // Each case starts from an empty statement and no messages, so what is seen belongs to that
    // case alone. The cases cover these points. A quote in the user's name is doubled. A range
    // with only its end gives no date condition. Short and ISO dates both become dd/MM/yyyy. 31/02
    // is refused with one message.
    for (const auto& c : casos) {
        ventana->VqDbGrid1->SetSQL(QString());
        entorno().Dialogos().preguntas.clear();
        ventana->cboVista->setEditText(QStringLiteral("Completa"));
        ventana->cmdUsuario->setEditText(QString::fromUtf8(c.usuario));
        Fechas(QString::fromLatin1(c.desde), QString::fromLatin1(c.hasta));
        ventana->CmdEjecutar_Click();
        // An empty expected statement means the case must load nothing and raise exactly one
        // message.
        if (*c.sql) {
            EXPECT_EQ(ventana->VqDbGrid1->SQL().trimmed(), QString::fromUtf8(c.sql));
        } else {
            EXPECT_TRUE(ventana->VqDbGrid1->SQL().trimmed().isEmpty());
            ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
            EXPECT_EQ(entorno().Dialogos().preguntas[0].texto, QString::fromUtf8("Debe ingresar un formato de fecha válido!!!"));
        }
    }

    // A typed name that is not a saved view runs nothing.
    ventana->VqDbGrid1->SetSQL(QString());
    entorno().Dialogos().preguntas.clear();
    // A name typed into the box that matches no saved view.
    ventana->cboVista->setEditText(QStringLiteral("No existe"));
    ventana->CmdEjecutar_Click();
    EXPECT_TRUE(ventana->VqDbGrid1->SQL().trimmed().isEmpty());
    ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
    // The message names the view that was not found.
    EXPECT_TRUE(entorno().Dialogos().preguntas[0].texto.contains(QStringLiteral("No existe")));

    // The gear: the designer on its first tab, nothing asked, and the list
    // read again.
    entorno().Dialogos().preguntas.clear();
    // A saved view's name is typed first, so the check below shows that the list was read again.
    ventana->cboVista->setEditText(QStringLiteral("Facturas ANA"));
    QList<int> pestanas;
    {
        // The scripted designer notes the tab it opens on. It lives only through the click.
        const prueba::DisenadorGuionado disenador([&pestanas](audit::FrmFiltros&, int p) { pestanas << p; });
        ventana->ImgConfig_Click();
    }
    EXPECT_EQ(pestanas, QList<int>{0});
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty());
    // Once the list is read again, the box is back on "Completa", and nothing has run.
    EXPECT_EQ(ventana->cboVista->currentText(), QStringLiteral("Completa"));
    EXPECT_TRUE(ventana->VqDbGrid1->SQL().trimmed().isEmpty());

    // "Reporte" opens the report form beside the window, asking nothing;
    // "Ver  Comprobante" with no rows says it cannot show one.
    entorno().Dialogos().preguntas.clear();
    ventana->cmdReporte_Click();
    // The report form exists after the click, is visible and is not modal, so the main window
    // stays usable.
    ASSERT_NE(audit::Tramvel::Instancia(), nullptr);
    EXPECT_TRUE(audit::Tramvel::Instancia()->isVisible());
    EXPECT_FALSE(audit::Tramvel::Instancia()->isModal());
    // The grid is still empty here, so there is no row whose voucher could be shown.
    ventana->cmdReimprimir_Click();
    ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
    EXPECT_EQ(entorno().Dialogos().preguntas[0].texto, QStringLiteral("No se puede ver el Comprobante"));
    EXPECT_EQ(entorno().Dialogos().preguntas[0].titulo, QStringLiteral("Aviso al operador"));

    // "Salir" ends the program at once.
    EXPECT_THROW(ventana->CmdSalir_Click(), int);
    EXPECT_EQ(entorno().App().ultimoCodigo, 0);
}

// The window's dates: each box shows a whole date clear of the buttons and
// takes typing; the range typed (short, with a two-digit year) or pasted and
// left with Tab is the one the query uses.
TEST_F(Principal, LasFechasTecleadasFiltranLaConsulta) {
    // The window is shown and activated so that clicks, typing, Tab and paste reach the boxes as
    // they would for a user.
    ventana->show();
    QApplication::setActiveWindow(ventana.get());
    QApplication::processEvents();
    QLineEdit* desde = ventana->FhOcx1->txtFechas(0);
    QLineEdit* hasta = ventana->FhOcx1->txtFechas(1);
    // The date control ends to the left of Frame1, so neither covers the other.
    EXPECT_LT(ventana->FhOcx1->geometry().right(), ventana->Frame1->x());
    for (QLineEdit* caja : {desde, hasta}) {
        // An empty answer means the widest test date, 28/08/2028, shows whole in the box.
        EXPECT_EQ(prueba::FechaCortada(caja, QStringLiteral("28/08/2028")), "");
        prueba::ProbarTecleoFecha(caja);
    }

    prueba::ClicEnCaracter(desde, 0);
    // A short date with a two-digit year. The statement below expects it to become 01/02/2024.
    prueba::TeclearEn(desde, "1/2/24");
    QTest::keyClick(desde, Qt::Key_Tab);
    // Tab must move the focus from the first box to the second, as the range is entered in that
    // order.
    ASSERT_EQ(QApplication::focusWidget(), hasta);
    // A date pasted with dashes. The statement below expects it to become 03/02/2024.
    QGuiApplication::clipboard()->setText(QStringLiteral("3-2-2024"));
    QTest::keyClick(hasta, Qt::Key_V, Qt::ControlModifier);
    // Leaving with Tab commits the pasted text before the query runs.
    QTest::keyClick(hasta, Qt::Key_Tab);
    ventana->cboVista->setEditText(QStringLiteral("Completa"));
    ventana->cmdUsuario->setEditText(QString());
    ventana->CmdEjecutar_Click();
    EXPECT_EQ(ventana->VqDbGrid1->SQL().trimmed(),
              QStringLiteral("select * from [VTP_vqauditoria_Completa] where (fechaHora >= '01/02/2024 00:00:00'  and "
                             "fechaHora <=   '03/02/2024 23:59:59')  order by  [fechaHora]  desc"));
}

// A saved view's criteria joined by "O", with or without ask-filters, keep
// the window's user and dates: every page holds the rows of the statement as
// written, once and in order.
TEST_F(Principal, LosCriteriosConOConservanUsuarioYFechas) {
    const QDate ref = prueba::EntornoPrueba::Referencia().date();
    // Builds one criterion row: field, operator, value and the connector to the next row. The last
    // row has an empty connector.
    const auto fila = [](const char* campo, const char* operador, const char* valor, const char* conector) {
        return audit::FilaCriterio{QString::fromUtf8(campo), QString::fromUtf8(operador), QString::fromUtf8(valor),
                                   QString::fromUtf8(conector)};
    };
    const struct {
        const char* nombre;
        bool pideFiltros;
        QList<audit::FilaCriterio> criterios;
        const char* filas;   // the same rows, asked directly
    } casos[] = {
        {"Altas o impresiones", false,
         {fila("Accion", "Igual a", "Alta", " O "), fila("Accion", "Igual a", "Impresión", "")},
         "Accion = 'Alta' OR Accion = 'Impresión'"},
        {"Pide altas o impresiones", true,
         {fila("Accion", "Igual a", "Alta", " O "), fila("Accion", "Igual a", "Impresión", "")},
         "Accion = 'Alta' OR Accion = 'Impresión'"},
        {"Pide altas y equipo o impresiones", true,
         {fila("Accion", "Igual a", "Alta", " Y "), fila("Equipo", "Es distinto a", "NINGUNO", " O "),
          fila("Accion", "Igual a", "Impresión", "")},
         "(Accion = 'Alta' AND Equipo <> 'NINGUNO') OR Accion = 'Impresión'"},
        {"Pide parentesis o altas", true,
         {fila("Descripcion", "Contiene", "(--", " O "), fila("Accion", "Igual a", "Impresión", "")},
         "Descripcion LIKE '%(--%' OR Accion = 'Impresión'"},
    };
    {
        const prueba::DisenadorGuionado disenador;
        for (const auto& c : casos) {
            audit::FrmFiltros f;
            f.Tabla = QStringLiteral("ss_auditoria");
            // The user and date fields are saved as mandatory, joined by the view separator.
            f.CamposObligatorios = QStringLiteral("usuario") + audit::kSeparadorVista + QStringLiteral("fechahora");
            f.GrabarSinAviso = true;
            f.cboFiltros = QString::fromUtf8(c.nombre);
            f.vista.tabla = f.Tabla;
            f.vista.campos = {QStringLiteral("fechaHora"), QStringLiteral("Usuario"), QStringLiteral("Accion"),
                              QStringLiteral("Equipo"), QStringLiteral("Descripcion")};
            f.vista.criterios = c.criterios;
            f.vista.pideFiltros = c.pideFiltros;
            // Sorting by menu makes the pages comparable with a direct query ordered by menu.
            f.vista.campoOrden = QStringLiteral("menu");
            ASSERT_TRUE(f.GrabarVista(false)) << c.nombre;
        }
    }

    const QString desde = ref.addDays(-20).toString(QStringLiteral("dd/MM/yyyy"));
    const QString hasta = ref.toString(QStringLiteral("dd/MM/yyyy"));
    // Small pages force several of them. The assertion below asks for more than 10 rows, so at
    // least three pages.
    const qint32 tam = 5;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The view's criteria must stay grouped before the user and dates are added. Without the
        // parentheses, "Accion = 'Alta' OR Accion = 'Impresión' AND Usuario = 'ANA' …" would bring
        // in every user's "Alta" rows.
        const QList<qint64> esperadas =
            Menus(QStringLiteral("SELECT menu FROM ss_auditoria WHERE (") + QString::fromUtf8(c.filas) +
                  QStringLiteral(") AND Usuario = 'ANA' AND fechaHora >= '") + ref.addDays(-20).toString(Qt::ISODate) +
                  QStringLiteral(" 00:00:00' AND fechaHora <= '") + ref.toString(Qt::ISODate) +
                  QStringLiteral(" 23:59:59' ORDER BY menu"));
        ASSERT_GT(esperadas.size(), 2 * tam);

        entorno().Dialogos().preguntas.clear();
        ventana->VqDbGrid1->SetPageSize(tam);
        ventana->cmdUsuario->setEditText(QStringLiteral("ANA"));
        Fechas(desde, hasta);
        ventana->cboVista->setEditText(QString::fromUtf8(c.nombre));
        {
            const prueba::DisenadorGuionado disenador;   // ask-filters: the stored criteria as they are
            ventana->CmdEjecutar_Click();
        }
        // On failure, the first message is printed.
        EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty()) << qPrintable(entorno().Dialogos().preguntas.value(0).texto);
        EXPECT_EQ(ventana->VqDbGrid1->TotalRegistros(), esperadas.size()) << qPrintable(ventana->VqDbGrid1->SQL());
        // This is ceiling division. For example, 23 rows at 5 per page give (23 + 4) / 5 = 5
        // pages, the last holding 3 rows.
        ASSERT_EQ(ventana->VqDbGrid1->UltimaPagina(), (esperadas.size() + tam - 1) / tam);
        QList<qint64> vistas;
        for (qint32 pagina = 1; pagina <= ventana->VqDbGrid1->UltimaPagina(); ++pagina) {
            // The page box is 0-based, while pages are numbered from 1.
            ventana->VqDbGrid1->cboPagSelect->setCurrentIndex(pagina - 1);
            const QList<qint64> enPagina = MenusDeLaPagina();
            // Page n must hold exactly the n-th slice of five expected rows, in order.
            EXPECT_EQ(enPagina, esperadas.mid((pagina - 1) * tam, tam)) << "página " << pagina;
            vistas << enPagina;
        }
        // The concatenated pages must equal the whole result, so no row is repeated or lost across
        // pages.
        EXPECT_EQ(vistas, esperadas);
    }

    // Criteria whose parentheses do not balance are refused, never joined.
    const QString antes = ventana->VqDbGrid1->SQL();
    entorno().Dialogos().preguntas.clear();
    // This condition closes a parenthesis it never opened, which would let an OR escape its group.
    ventana->CargarGrid(QStringLiteral("VTP_vqauditoria_Completa"), QStringLiteral(" where 1 = 1) or (1 = 1 "), QString());
    ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
    EXPECT_EQ(entorno().Dialogos().preguntas[0].texto,
              QString::fromUtf8("La condición de la vista no se puede aplicar: los paréntesis no están equilibrados."));
    EXPECT_EQ(ventana->VqDbGrid1->SQL(), antes);
    // So are criteria holding a parameter of the engine's, which would read
    // their ") OR 1=1 OR (" as structure beside the user and the dates.
    entorno().Dialogos().preguntas.clear();
    ventana->CargarGrid(QStringLiteral("VTP_vqauditoria_Completa"), QStringLiteral(" where @a(') ) OR 1=1 OR ( @b(') "),
                        QString());
    ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
    EXPECT_EQ(entorno().Dialogos().preguntas[0].texto,
              QString::fromUtf8("La condición de la vista no se puede aplicar: el parámetro \"@a(')\" no tiene valor."));
    EXPECT_EQ(ventana->VqDbGrid1->SQL(), antes);
}

// A view runs on a choice from the list, on Enter or on "Ejecutar"; the focus
// leaving the box (also to its own list) runs nothing, even on a view's name.
TEST_F(Principal, LaVistaCorreSoloAlElegirla) {
    int cargas = 0;
    // Counts loaded pages through the grid's signal, so any run, even a failed one, is noticed.
    QObject::connect(ventana->VqDbGrid1, &grid::VqDbGrid::PaginaCargada, [&cargas](qint32&) { ++cargas; });
    QComboBox* caja = ventana->cboVista;
    ASSERT_EQ(caja->currentText(), QStringLiteral("Completa"));
    // Focus leaves for the next widget, for a mouse click elsewhere, and for the box's own popup
    // list.
    for (const Qt::FocusReason razon : {Qt::TabFocusReason, Qt::MouseFocusReason, Qt::PopupFocusReason}) {
        QFocusEvent sale(QEvent::FocusOut, razon);
        QApplication::sendEvent(caja->lineEdit(), &sale);
    }
    // Nor does the wheel turned over the box while the focus is elsewhere.
    ASSERT_FALSE(caja->hasFocus());
    // One notch of the wheel downward over the box, while another widget has the focus.
    QWheelEvent rueda(QPointF(5, 5), caja->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(caja, &rueda);
    EXPECT_EQ(caja->currentText(), QStringLiteral("Completa"));
    EXPECT_EQ(cargas, 0);
    EXPECT_TRUE(ventana->VqDbGrid1->SQL().trimmed().isEmpty());

    // Sends a Return key press, with its "\r" text, straight to the combo box.
    auto intro = [caja] {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(caja, &e);
    };
    intro();
    EXPECT_EQ(cargas, 1);
    EXPECT_FALSE(ventana->VqDbGrid1->SQL().trimmed().isEmpty());

    // Enter on a name that is no saved view: its message, once, and nothing run.
    entorno().Dialogos().preguntas.clear();
    caja->setEditText(QStringLiteral("No existe"));
    intro();
    // The unknown name loads nothing, so the count stays at the earlier single load.
    EXPECT_EQ(cargas, 1);
    ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
    EXPECT_TRUE(entorno().Dialogos().preguntas[0].texto.contains(QStringLiteral("No existe")));

    const int item = caja->findText(QStringLiteral("Completa"));
    // setCurrentIndex alone doesn't count as the user's choice; the emitted activated signal does.
    caja->setCurrentIndex(item);
    emit caja->activated(item);   // the list's choice
    EXPECT_EQ(cargas, 2);
    // "Ejecutar" runs the view again even when it is the same one, adding a third load.
    ventana->CmdEjecutar_Click();
    EXPECT_EQ(cargas, 3);
}

TEST_F(Principal, LaVentanaNoCreceConSusPanelesAlRedimensionar) {
    ventana->show();
    // The window shrinks and then grows back, and must keep exactly the requested width each time.
    for (const QSize tam : {QSize(1366, 760), QSize(1024, 600), QSize(1366, 760)}) {
        ventana->resize(tam);
        // Several passes of the event loop let deferred layout and resize events settle before
        // anything is measured.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_EQ(ventana->width(), tam.width());
        int suma = 0;
        // Panels are numbered from 1 to kPaneles, and together they must fit inside the status
        // bar.
        for (int i = 1; i <= startup::BarraEstado::kPaneles; ++i)
            suma += ventana->sbStatusBar->Panel(i)->width();
        EXPECT_LE(suma, ventana->sbStatusBar->width());
        EXPECT_LE(ventana->VqDbGrid1->geometry().right(), ventana->width());
    }
}

TEST_F(Principal, LaEtiquetaDelUsuarioNoQuedaTapada) {
    const QLabel* etiqueta = ventana->lblUsuario;
    // Being at least as wide as its size hint means the label's text isn't clipped.
    EXPECT_GE(etiqueta->width(), etiqueta->sizeHint().width());
    EXPECT_LT(etiqueta->geometry().right(), ventana->cmdUsuario->x());
    // The combo keeps its right edge, clear of the date control.
    EXPECT_LT(ventana->cmdUsuario->geometry().right(), ventana->FhOcx1->x());
}

TEST_F(Principal, EjecutarProgramaMuestraLaVentanaMaximizada) {
    // The fixture's window and database instances are dropped, so EjecutarPrograma builds
    // everything from scratch.
    ventana.reset();
    db::ReiniciarInstanciasDB();
    bool vista = false;
    // A zero-delay timer fires once the program's event loop runs. It checks the shown main window
    // and then quits, which lets EjecutarPrograma return.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* p = qobject_cast<audit::FrmPrincipal*>(w);
            if (p && p->isVisible()) {
                vista = p->windowState().testFlag(Qt::WindowMaximized) &&
                        p->cboVista->currentText() == QStringLiteral("Completa");
            }
        }
        QApplication::quit();
    });
    EXPECT_EQ(audit::EjecutarPrograma(), 0);
    EXPECT_TRUE(vista);
}

}  // namespace
