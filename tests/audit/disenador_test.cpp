// The view designer driven as a user drives it, from "CONFIGURAR VISTA" in
// the start-up window on the demo database.
#include "audit/apoyo_disenador.h"
#include "audit/fh_ocx.h"
#include "audit/sql_vista.h"
#include "grid/modelo_grilla.h"
#include "grid/vq_db_grid.h"
#include "platform/ado/backend.h"
#include "platform/ado/connection.h"
#include "support/dialogos_guionados.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QScreen>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using audit::FrmFiltrosVentana;

const QString kSep = QString(audit::kSeparadorVista);

// Fixture for the view-designer tests. Each test assigns `guion`, a callback that receives the
// designer dialog, and then opens the designer from the window. Values the tests read inside the
// dialog are captured by reference and checked after it closes, because an ASSERT inside the
// lambda leaves only the lambda.
class Disenador : public prueba::DisenadorEnDemo {
protected:
    // Seeds 600 audit rows; every other option keeps its default. The
    // `ASSERT_FALSE(esperadas.isEmpty())` guards in the tests depend on these rows matching their
    // filters.
    prueba::OpcionesEntorno Opciones() const override {
        prueba::OpcionesEntorno o;
        o.filasAuditoria = 600;
        return o;
    }
    // The whole demo period, so the window's date condition keeps every row.
    void TodasLasFechas() {
        const QDate ref = prueba::EntornoPrueba::Referencia().date();
        // The from-date is far before any demo row. The to-date is the environment's reference
        // day, written in the dd/MM/yyyy form the box expects.
        ventana->FhOcx1->txtFechas(0)->setText(QStringLiteral("01/01/2000"));
        ventana->FhOcx1->txtFechas(1)->setText(ref.toString(QStringLiteral("dd/MM/yyyy")));
        // setText raises no focus event, so the lost-focus handler of the first box is called by
        // hand for the window to take up the new range.
        ventana->FhOcx1->txtFechas_LostFocus(0);
    }
};

TEST_F(Disenador, CreaGrabaReabreYEjecutaUnaVista) {
    TodasLasFechas();
    // Filled inside the dialog and compared after ImgConfig_Click returns, once the dialog is
    // gone.
    QStringList reabierta, filasReabiertas;
    QString ordenReabierto;
    bool descendente = false;
    guion = [&](FrmFiltrosVentana& v) {
        Nombrar(v, QStringLiteral("Altas ajenas"));
        Pestana(v, 1);
        ASSERT_EQ(v.SSTab1->currentIndex(), 1);
        // Accion is moved with the ">" button and Descripcion by double-click, so both ways of
        // moving a field are covered.
        ASSERT_TRUE(Elegir(v.lstTodos, QStringLiteral("Accion")));
        v.CmdAgregarCampo->click();
        DobleClicEnItem(v.lstTodos, QStringLiteral("Descripcion"));
        // Accion one place up, before fechaHora... and the arrows keep it chosen.
        ASSERT_TRUE(Elegir(v.lstSeleccionados, QStringLiteral("Accion")));
        // The list starts as usuario, fechahora, menu, Accion, Descripcion. Two presses take
        // Accion from index 3 to 2 and then to 1, which gives the order asserted in `reabierta`.
        v.cmdSubir->click();
        v.cmdSubir->click();
        EXPECT_EQ(v.lstSeleccionados->currentItem()->text(), QStringLiteral("Accion"));
        Pestana(v, 2);
        ASSERT_EQ(v.SSTab1->currentIndex(), 2);
        // With no fifth argument the row is the first one, so no connector is chosen yet.
        Criterio(v, QStringLiteral("Accion"), QStringLiteral("Igual a"), QStringLiteral("Alta"));
        // Passing true picks "Y" as the connector. It lands in the Accion row's last column, and
        // the newest row's column stays empty, as `filasReabiertas` expects.
        Criterio(v, QStringLiteral("Usuario"), QStringLiteral("Es distinto a"), QStringLiteral("ANA"), true);
        // Orders by menu. OptOrden[1] is the button read back below as `descendente`, so the run
        // is expected as ORDER BY menu DESC.
        ASSERT_TRUE(Elegir(v.Filtros->lstFields, QStringLiteral("menu")));
        v.Filtros->OptOrden[1]->click();
        // "&Grabar" saves and resets the dialog, so everything read after this point comes back
        // from storage.
        v.cmdOK->click();
        // Saved: the dialog is empty again and lists the view.
        EXPECT_EQ(v.cboFiltros->currentText(), QString());
        EXPECT_EQ(v.SSTab1->currentIndex(), 0);
        // Clicking the saved view reloads it. The fields, criteria and order are captured here to
        // prove the round trip.
        ClicEnItem(v.LstVistas, QStringLiteral("Altas ajenas"));
        EXPECT_EQ(v.lblTitulo->text(), QStringLiteral("Altas ajenas"));
        reabierta = Textos(v.lstSeleccionados);
        filasReabiertas = Filas(v.Filtros->wndReportControl);
        Pestana(v, 2);
        ordenReabierto = v.Filtros->CampoOrdenElegido();
        descendente = v.Filtros->OptOrden[1]->isChecked();
        // "&Grabar y Ejecutar" saves again, closes the dialog and runs the view in the window.
        v.CmdEjecutar->click();
    };
    ventana->ImgConfig_Click();
    // `mostrado` counts how many times the designer was shown; one opening covers both saves.
    EXPECT_EQ(mostrado, 1);
    EXPECT_EQ(reabierta, (QStringList{QStringLiteral("usuario"), QStringLiteral("Accion"), QStringLiteral("fechahora"),
                                      QStringLiteral("menu"), QStringLiteral("Descripcion")}));
    EXPECT_EQ(filasReabiertas, (QStringList{QStringLiteral("Accion|Igual a|Alta| Y"),
                                            QStringLiteral("usuario|Es distinto a|ANA|")}));
    EXPECT_EQ(ordenReabierto, QStringLiteral("menu"));
    EXPECT_TRUE(descendente);
    // One confirmation, for "&Grabar"; "&Grabar y Ejecutar" saves silently.
    ASSERT_EQ(Preguntas(QStringLiteral("Grabado correctamente")), 1);
    // Every recorded "Grabado correctamente" is a timed notice titled ATENCION that lasts one
    // second.
    for (const ui::Pregunta& p : entorno().Dialogos().preguntas) {
        if (p.texto != QStringLiteral("Grabado correctamente"))
            continue;
        EXPECT_EQ(p.tipo, QStringLiteral("MensajeTemporizado"));
        EXPECT_EQ(p.titulo, QStringLiteral("ATENCION"));
        EXPECT_EQ(p.segundos, 1);
    }

    // The window ran the view: first page and count as the database gives them.
    const QList<qint64> esperadas = Menus(QStringLiteral(
        "SELECT menu FROM ss_auditoria WHERE Accion = 'Alta' AND Usuario <> 'ANA' ORDER BY menu DESC"));
    ASSERT_FALSE(esperadas.isEmpty());
    EXPECT_EQ(ventana->VqDbGrid1->TotalRegistros(), esperadas.size());
    // The grid's first page is compared with the first 4000 expected ids. With fewer rows, mid
    // returns the whole list.
    EXPECT_EQ(MenusDeLaPagina(), esperadas.mid(0, 4000));
    // The gear read the list again: the new view is in it and, running, is the text.
    EXPECT_EQ(ventana->cboVista->currentText(), QStringLiteral("Altas ajenas"));
    EXPECT_GE(ventana->cboVista->findText(QStringLiteral("Altas ajenas")), 0);
    // Its SQL view selects the fields in the chosen order.
    ado::Recordset rs;
    // The SQL view is named VTP_vqauditoria_ plus the view name with its space dropped, so "Altas
    // ajenas" becomes Altasajenas.
    db::gDB().AbrirRecordset(QStringLiteral("SELECT * FROM VTP_vqauditoria_Altasajenas"), rs);
    ASSERT_EQ(rs.State(), ado::adStateOpen);
    QStringList columnas;
    for (int i = 0; i < rs.FieldCount(); ++i)
        columnas << rs.Fields(i)->Name();
    // The columns carry the table's own spelling (Usuario, fechaHora) in the order chosen in the
    // designer, even though the list showed them in lower case.
    EXPECT_EQ(columnas, (QStringList{QStringLiteral("Usuario"), QStringLiteral("Accion"), QStringLiteral("fechaHora"),
                                     QStringLiteral("menu"), QStringLiteral("Descripcion")}));
}

// Runs once answering Yes and once answering No to the unsaved-changes question raised by picking
// another view.
TEST_F(Disenador, CambiosSinGrabarAlElegirOtraVista) {
    struct Caso {
        const char* nombre;
        int respuesta;
    } casos[] = {{"Si", ui::kSi}, {"No", ui::kNo}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The stored definition of the view Completa lives under the key "CC_" plus its name. It
        // is read before the case so the two outcomes can be compared.
        const QStringList antes = Columna(QStringLiteral("SELECT VALORAUX FROM TA_CONFIGURACION WHERE CLAVE = "
                                                         "'CC_Completa'"));
        // Clears the questions and answers left over from the previous case, then queues the
        // single answer this case gives.
        entorno().Dialogos().preguntas.clear();
        entorno().Dialogos().respuestas.clear();
        entorno().Dialogos().Responder(c.respuesta);
        QString titulo, nombre;
        QStringList campos;
        QString quitado;
        int preguntasTrasSegunda = 0;
        guion = [&](FrmFiltrosVentana& v) {
            ClicEnItem(v.LstVistas, QStringLiteral("Completa"));
            ASSERT_EQ(v.lblTitulo->text(), QStringLiteral("Completa"));
            EXPECT_FALSE(v.HayCambios());
            v.SSTab1->setCurrentIndex(1);
            ASSERT_GT(v.lstTodos->count(), 0);
            ASSERT_GT(v.lstSeleccionados->count(), 2);
            // The first two entries are the mandatory usuario and fechahora, so item 2 is the
            // first field that can be removed. The ASSERT_GT above ensures it exists.
            quitado = v.lstSeleccionados->item(2)->text();
            DobleClicEnItem(v.lstSeleccionados, quitado);
            EXPECT_TRUE(v.HayCambios());
            // Picking another view while edits are pending raises the question, naming Completa.
            ClicEnItem(v.LstVistas, QStringLiteral("Altas y bajas"));
            titulo = v.lblTitulo->text();
            nombre = v.cboFiltros->currentText();
            campos = Textos(v.lstSeleccionados);
            // Saved or dropped, the work is gone: the next pick asks nothing.
            ClicEnItem(v.LstVistas, QStringLiteral("Facturas ANA"));
            // The phrase also matches the longer question text, so a count of one means the third
            // pick asked nothing more.
            preguntasTrasSegunda = Preguntas(QStringLiteral("Hay cambios sin grabar"));
            v.cmdCancel->click();
        };
        // Typing "CONFIGURAR VISTA" as the view and pressing run opens the designer instead of
        // running a view.
        ventana->cboVista->setEditText(QStringLiteral("CONFIGURAR VISTA"));
        ventana->CmdEjecutar_Click();
        ASSERT_GE(entorno().Dialogos().preguntas.size(), 1);
        const ui::Pregunta& p = entorno().Dialogos().preguntas.first();
        EXPECT_EQ(p.texto, QStringLiteral("Hay cambios sin grabar en la vista Completa, -Desea grabarlos ahora?"));
        EXPECT_EQ(p.titulo, QStringLiteral("Atencion"));
        // The style is the sum of the Yes/No button flag and the question-icon flag.
        EXPECT_EQ(p.estilo, ui::kSiNo + ui::kIconoPregunta);
        const QStringList despues = Columna(QStringLiteral("SELECT VALORAUX FROM TA_CONFIGURACION WHERE CLAVE = "
                                                           "'CC_Completa'"));
        // On Yes the dialog saves Completa and stays on it instead of loading "Altas y bajas".
        if (c.respuesta == ui::kSi) {
            // Completa saved without the field; the dialog stays on it.
            EXPECT_EQ(titulo, QStringLiteral("Completa"));
            EXPECT_EQ(nombre, QStringLiteral("Completa"));
            EXPECT_FALSE(campos.contains(quitado));
            // Each stored field is an "@C" line ended by CRLF. The removed field's line is present
            // before the save and gone after it.
            EXPECT_TRUE(antes.value(0).contains(QStringLiteral("@C") + quitado + QStringLiteral("\r\n")));
            EXPECT_FALSE(despues.value(0).contains(QStringLiteral("@C") + quitado + QStringLiteral("\r\n")));
            EXPECT_EQ(Preguntas(QStringLiteral("Grabado correctamente")), 1);
            EXPECT_EQ(preguntasTrasSegunda, 1);
        } else {
            // On No nothing is written, and the dialog moves to the view that was picked.
            EXPECT_EQ(despues, antes);
            EXPECT_EQ(titulo, QStringLiteral("Altas y bajas"));
            EXPECT_EQ(nombre, QStringLiteral("Altas y bajas"));
            EXPECT_EQ(preguntasTrasSegunda, 1);
            EXPECT_EQ(Preguntas(QStringLiteral("Grabado correctamente")), 0);
        }
        // "&Salir" runs nothing.
        EXPECT_TRUE(ventana->VqDbGrid1->SQL().trimmed().isEmpty());
    }
}

// First creates a favourite view and its SQL view, then deletes it while checking each
// confirmation.
TEST_F(Disenador, BorrarQuitaLaVistaSuFavoritaYSuVistaSql) {
    guion = [&](FrmFiltrosVentana& v) {
        Nombrar(v, QStringLiteral("Temporal"));
        // Marking the view as favourite stores a second key, CC_FAV_ plus the name, next to the
        // view's own key.
        v.chkfavorito->click();
        v.cmdOK->click();
        v.cmdCancel->click();
    };
    ventana->ImgConfig_Click();
    // The LIKE pattern catches both keys; CC_FAV_ sorts before CC_Temporal.
    ASSERT_EQ(Claves(QStringLiteral("CC%Temporal")),
              (QStringList{QStringLiteral("CC_FAV_Temporal"), QStringLiteral("CC_Temporal")}));
    ASSERT_TRUE(ExisteObjeto(QStringLiteral("VTP_vqauditoria_Temporal")));
    // The start-up window preselects the favourite.
    EXPECT_EQ(ventana->cboVista->currentText(), QStringLiteral("Temporal"));

    entorno().Dialogos().preguntas.clear();
    // The opening notice takes no answer from the queue, so No goes to the first delete
    // confirmation and Yes to the second. The ExisteObjeto check inside the script confirms that
    // the SQL view survives the No.
    entorno().Dialogos().Responder(ui::kNo);
    entorno().Dialogos().Responder(ui::kSi);
    QStringList listaFinal;
    guion = [&](FrmFiltrosVentana& v) {
        // Without a name: the operator is told to choose one.
        v.cmdBorrar->click();
        ClicEnItem(v.LstVistas, QStringLiteral("Temporal"));
        EXPECT_TRUE(v.chkfavorito->isChecked());
        v.cmdBorrar->click();   // No
        EXPECT_TRUE(ExisteObjeto(QStringLiteral("VTP_vqauditoria_Temporal")));
        v.cmdBorrar->click();   // Yes
        listaFinal = Textos(v.LstVistas);
        v.cmdCancel->click();
    };
    ventana->ImgConfig_Click();
    const auto& preguntas = entorno().Dialogos().preguntas;
    // Three recorded questions: the notice and two confirmations.
    ASSERT_EQ(preguntas.size(), 3);
    EXPECT_EQ(preguntas[0].tipo, QStringLiteral("MensajeTemporizado"));
    EXPECT_EQ(preguntas[0].texto, QStringLiteral("Para poder eliminar un consulata debe de selecionar una"));
    EXPECT_EQ(preguntas[0].titulo, QStringLiteral("Aviso al operador"));
    EXPECT_EQ(preguntas[0].estilo, 64);
    EXPECT_EQ(preguntas[0].segundos, 0);
    // Both confirmations use the same text, style and title; only the answer differs.
    for (int i : {1, 2}) {
        EXPECT_EQ(preguntas[i].texto, QString::fromUtf8("¿Esta seguro de eliminar la consulta Temporal ?"));
        EXPECT_EQ(preguntas[i].estilo, ui::kSiNo + ui::kIconoInformacion);
        EXPECT_EQ(preguntas[i].titulo, QStringLiteral("Aviso al operador"));
    }
    // Deleting removes the view's key, its favourite key and its SQL view. It also takes the view
    // out of the dialog's list and out of the start-up combo.
    EXPECT_EQ(Claves(QStringLiteral("CC%Temporal")), QStringList());
    EXPECT_FALSE(ExisteObjeto(QStringLiteral("VTP_vqauditoria_Temporal")));
    EXPECT_FALSE(listaFinal.contains(QStringLiteral("Temporal")));
    EXPECT_TRUE(listaFinal.contains(QStringLiteral("Completa")));
    EXPECT_EQ(ventana->cboVista->findText(QStringLiteral("Temporal")), -1);
}

TEST_F(Disenador, PestanasSiguienteYAnterior) {
    guion = [&](FrmFiltrosVentana& v) {
        EXPECT_EQ(v.windowTitle(), QString::fromUtf8("Diseñador de Vistas"));
        // The label joins the mandatory fields with the view separator.
        EXPECT_EQ(v.lblobligatorios->text(), QStringLiteral("Campos obligatorios:usuario") + kSep +
                                                 QStringLiteral("fechahora"));
        EXPECT_EQ(Textos(v.lstSeleccionados).mid(0, 2),
                  (QStringList{QStringLiteral("usuario"), QStringLiteral("fechahora")}));
        // The mandatory fields start in the selected list and never appear among the available
        // ones, in any letter case.
        for (const QString& c : Textos(v.lstTodos))
            EXPECT_FALSE(c.compare(QStringLiteral("usuario"), Qt::CaseInsensitive) == 0 ||
                         c.compare(QStringLiteral("fechahora"), Qt::CaseInsensitive) == 0)
                << qPrintable(c);
        // MatchFixedString compares the whole text without regard to case, so this checks that
        // Accion is listed exactly once.
        EXPECT_TRUE(v.lstTodos->findItems(QStringLiteral("Accion"), Qt::MatchFixedString).size() == 1);
        // Without a name only the first tab opens.
        for (int i = 1; i <= 3; ++i)
            EXPECT_FALSE(v.SSTab1->isTabEnabled(i)) << i;
        EXPECT_FALSE(v.CmdSiguiente->isEnabled());
        EXPECT_FALSE(v.cmdOK->isEnabled());
        EXPECT_FALSE(v.CmdAnterior->isEnabled());
        // Asking for a disabled tab leaves the dialog on the first one.
        Pestana(v, 2);
        EXPECT_EQ(v.SSTab1->currentIndex(), 0);
        // The first character of a name opens them; emptying it by typing does not close them.
        v.cboFiltros->setFocus();
        // Escribir types through key events into the focused box, so the dialog reacts as it does
        // to a user typing.
        prueba::Escribir(v.cboFiltros->lineEdit(), QStringLiteral("N"));
        for (int i = 1; i <= 3; ++i)
            EXPECT_TRUE(v.SSTab1->isTabEnabled(i)) << i;
        prueba::Tecla(v.cboFiltros->lineEdit(), Qt::Key_Backspace);
        EXPECT_EQ(v.cboFiltros->currentText(), QString());
        EXPECT_TRUE(v.SSTab1->isTabEnabled(3));
        // Once a name has been typed, "&Grabar" stays enabled even when the box is emptied again.
        EXPECT_TRUE(v.cmdOK->isEnabled());
        prueba::Escribir(v.cboFiltros->lineEdit(), QStringLiteral("Nueva"));
        // "Siguiente >>" walks to "Filtros" and stops there.
        const int esperadas[] = {1, 2, 2};
        for (int paso : esperadas) {
            v.CmdSiguiente->click();
            EXPECT_EQ(v.SSTab1->currentIndex(), paso);
        }
        EXPECT_FALSE(v.CmdSiguiente->isEnabled());
        EXPECT_TRUE(v.CmdAnterior->isEnabled());
        v.CmdAnterior->click();
        EXPECT_EQ(v.SSTab1->currentIndex(), 1);
        v.CmdAnterior->click();
        EXPECT_EQ(v.SSTab1->currentIndex(), 0);
        EXPECT_FALSE(v.CmdAnterior->isEnabled());
        // "Avanzado" only by its caption; showing it writes the generated query.
        Pestana(v, 3);
        ASSERT_EQ(v.SSTab1->currentIndex(), 3);
        // The generated query puts brackets around each name and uses the spacing and lower-case
        // "from" the generator writes.
        EXPECT_TRUE(v.txtConsulta->toPlainText().startsWith(QStringLiteral("SELECT [usuario] , [fechahora] , "
                                                                           "[menu]  from [ss_auditoria]")))
            << qPrintable(v.txtConsulta->toPlainText());
        // Checking the advanced box locks the field and criteria tabs and the generate button,
        // leaving the query editable by hand.
        v.chkAvanzada->click();
        EXPECT_FALSE(v.SSTab1->isTabEnabled(1));
        EXPECT_FALSE(v.SSTab1->isTabEnabled(2));
        EXPECT_FALSE(v.cmdGeneraConsulta->isEnabled());
        // While in advanced mode, a hand-typed query survives a return to its own tab.
        v.txtConsulta->setPlainText(QStringLiteral("SELECT * FROM ss_auditoria"));
        Pestana(v, 3);
        EXPECT_EQ(v.txtConsulta->toPlainText(), QStringLiteral("SELECT * FROM ss_auditoria"));
        // Unchecking the box re-enables the locked tabs and the button, but leaves the typed text
        // in place.
        v.chkAvanzada->click();
        EXPECT_TRUE(v.SSTab1->isTabEnabled(1));
        EXPECT_TRUE(v.cmdGeneraConsulta->isEnabled());
        // With the box clear, going to "Campos a mostrar" replaces the typed query.
        Pestana(v, 1);
        EXPECT_TRUE(v.txtConsulta->toPlainText().startsWith(QStringLiteral("SELECT [usuario]")));
        // ">" without a choice changes nothing; ">>" then "<<" puts every field back.
        const int disponibles = v.lstTodos->count();
        // With no current row and no selection, ">" has nothing to move.
        v.lstTodos->setCurrentRow(-1);
        v.lstTodos->clearSelection();
        v.CmdAgregarCampo->click();
        EXPECT_EQ(v.lstTodos->count(), disponibles);
        const QStringList seleccionados = Textos(v.lstSeleccionados);
        // ">>" empties the available list into the selected one, and "<<" moves every field back,
        // the mandatory ones included, in the order the selected list had.
        v.cmdTodosCampos->click();
        EXPECT_EQ(v.lstTodos->count(), 0);
        const QStringList todos = Textos(v.lstSeleccionados);
        v.cmdEliminarTodos->click();
        EXPECT_EQ(Textos(v.lstTodos), todos);
        EXPECT_EQ(v.lstSeleccionados->count(), 0);
        // The advanced box, the typed query and the fields moved are edits of the view.
        EXPECT_TRUE(v.HayCambios());
        // The available list now holds every field, so it differs from the selection captured
        // before ">>".
        EXPECT_NE(Textos(v.lstTodos), seleccionados);
        SalirSinGrabar(v);
    };
    ventana->ImgConfig_Click();
    EXPECT_EQ(mostrado, 1);
    // `pestanaInicial` records the tab the dialog opened on. A view created from the gear starts
    // on the first tab.
    EXPECT_EQ(pestanaInicial, 0);
}

TEST_F(Disenador, SalirEscYCerrarNoEjecutanNada) {
    struct Caso {
        const char* nombre;
        // Each case's way of leaving the dialog after the view has been saved.
        std::function<void(FrmFiltrosVentana&)> salir;
    } casos[] = {
        {"Salir", [](FrmFiltrosVentana& v) { v.cmdCancel->click(); }},
        {"Esc", [](FrmFiltrosVentana& v) { prueba::Tecla(&v, Qt::Key_Escape); }},
        {"cierre", [](FrmFiltrosVentana& v) { v.close(); }},
        // With an empty name nothing is saved and there is no view to run.
        {"Grabar y Ejecutar sin nombre",
         [](FrmFiltrosVentana& v) {
             // With the name cleared, "&Grabar y Ejecutar" has no view to save or run.
             v.cboFiltros->setEditText(QString());
             v.CmdEjecutar->click();
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        guion = [&](FrmFiltrosVentana& v) {
            // Each case saves under its own name, so exactly one key per case is expected.
            Nombrar(v, QStringLiteral("Guardada ") + QString::fromLatin1(c.nombre));
            v.cmdOK->click();
            c.salir(v);
        };
        ventana->ImgConfig_Click();
        // Saved, but nothing runs.
        EXPECT_EQ(Claves(QStringLiteral("CC_Guardada ") + QString::fromLatin1(c.nombre)).size(), 1);
        EXPECT_TRUE(ventana->VqDbGrid1->SQL().trimmed().isEmpty());
        // The reprint button is shown only after a run, so it stays hidden.
        EXPECT_TRUE(ventana->cmdReimprimir->isHidden());
    }
}

TEST_F(Disenador, VistaQuePideFiltrosAbreEnSusCriterios) {
    TodasLasFechas();
    guion = [&](FrmFiltrosVentana& v) {
        Nombrar(v, QStringLiteral("Por usuario"));
        // A view that asks for filters opens the designer on its criteria when it is run, as
        // `pestanaInicial` shows below.
        v.ChkPideFiltros->click();
        Pestana(v, 2);
        // Its criteria filter the SQL view, which holds only the fields shown.
        Criterio(v, QStringLiteral("Descripcion"), QStringLiteral("Contiene"), QStringLiteral("x"));
        // The criterion on Descripcion was refused, so the table stays empty and one message names
        // the field.
        EXPECT_EQ(v.Filtros->wndReportControl->rowCount(), 0);
        EXPECT_EQ(Preguntas(QString::fromUtf8("El campo \"Descripcion\" no está entre los campos a mostrar")), 1);
        Criterio(v, QStringLiteral("Usuario"), QStringLiteral("Igual a"), QStringLiteral("ANA"));
        v.cmdOK->click();
        v.cmdCancel->click();
    };
    ventana->ImgConfig_Click();
    // The name's space is dropped: "Por usuario" becomes Porusuario.
    ASSERT_TRUE(ExisteObjeto(QStringLiteral("VTP_vqauditoria_Porusuario")));

    struct Caso {
        const char* nombre;
        bool ejecutar;   // "&Grabar y Ejecutar" instead of "&Salir"
    } casos[] = {{"Salir", false}, {"Grabar y Ejecutar", true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Reset per case so each run is expected to show the designer exactly once.
        mostrado = 0;
        QStringList filas;
        guion = [&](FrmFiltrosVentana& v) {
            // Read before the cell is edited, so both cases see the stored value ANA, since the
            // Salir case saved nothing.
            filas = Filas(v.Filtros->wndReportControl);
            EXPECT_TRUE(v.ChkPideFiltros->isChecked());
            EXPECT_EQ(v.cboFiltros->currentText(), QStringLiteral("Por usuario"));
            // The user changes the value in its cell.
            v.Filtros->wndReportControl->item(0, 2)->setText(QStringLiteral("O'BRIEN"));
            (c.ejecutar ? v.CmdEjecutar : v.cmdCancel)->click();
        };
        // "&Salir" asks about the changed value: not saved.
        entorno().Dialogos().preguntas.clear();
        // The No is queued only for "&Salir". "&Grabar y Ejecutar" saves without asking.
        if (!c.ejecutar)
            entorno().Dialogos().Responder(ui::kNo);
        // Running this view from the window opens the designer on tab 2, its criteria.
        ventana->cboVista->setEditText(QStringLiteral("Por usuario"));
        ventana->CmdEjecutar_Click();
        EXPECT_EQ(Preguntas(QStringLiteral("Hay cambios sin grabar en la vista Por usuario")), c.ejecutar ? 0 : 1);
        EXPECT_EQ(mostrado, 1);
        EXPECT_EQ(pestanaInicial, 2);
        EXPECT_EQ(filas, QStringList{QStringLiteral("usuario|Igual a|ANA|")});
        // Both exits run the view with the edited value, but only "&Grabar y Ejecutar" stores it.
        const qint64 deObrien =
            Columna(QStringLiteral("SELECT count(*) FROM ss_auditoria WHERE Usuario = 'O''BRIEN'")).value(0).toLongLong();
        ASSERT_GT(deObrien, 0);
        EXPECT_EQ(ventana->VqDbGrid1->TotalRegistros(), deObrien);
    }
    // "&Grabar y Ejecutar" stored the changed value.
    EXPECT_TRUE(Columna(QStringLiteral("SELECT VALORAUX FROM TA_CONFIGURACION WHERE CLAVE = 'CC_Por usuario'"))
                    .value(0)
                    .contains(QStringLiteral("O'BRIEN")));
}

}  // namespace

namespace {

class EntradaDeCriterios : public prueba::DisenadorEnDemo {};

TEST_F(EntradaDeCriterios, OperadoresConectoresValoresYBorrado) {
    // A known clipboard text, compared at the end, shows that deleting criteria never touches the
    // clipboard.
    QApplication::clipboard()->setText(QStringLiteral("del usuario"));
    guion = [&](audit::FrmFiltrosVentana& v) {
        audit::PestanaFiltros& p = *v.Filtros;
        Nombrar(v, QStringLiteral("Entrada"));
        Pestana(v, 2);
        ASSERT_EQ(v.SSTab1->currentIndex(), 2);
        // Seven operator rows: the words filled to 47 characters, then the symbol.
        const QStringList simbolos = {QStringLiteral("="), QStringLiteral("<>"), QStringLiteral(">"),
                                      QStringLiteral(">="), QStringLiteral("<"), QStringLiteral("<="),
                                      QStringLiteral("Like")};
        // The operator combo holds seven rows. Each is 47 characters of padded words, then "| "
        // and the symbol: "=" gives 47 + 2 + 1 = 50 characters.
        ASSERT_EQ(p.cboOperator->count(), 7);
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(p.cboOperator->itemText(i).mid(47), QStringLiteral("| ") + simbolos[i]) << i;
            EXPECT_EQ(p.cboOperator->itemText(i).size(), 49 + simbolos[i].size()) << i;
        }
        // The padding is trailing, so trimming the first 47 characters yields the words.
        EXPECT_EQ(p.cboOperator->itemText(0).left(47).trimmed(), QStringLiteral("Igual a"));
        EXPECT_EQ(p.cboOperator->currentIndex(), 0);
        // The connector options stay hidden until there is a row to join.
        EXPECT_FALSE(p.optyo[0]->isVisible());
        // "Agregar" without a field adds nothing, and so changes nothing.
        EXPECT_FALSE(v.HayCambios());
        p.CmdAgregar->click();
        EXPECT_EQ(p.wndReportControl->rowCount(), 0);
        EXPECT_FALSE(v.HayCambios());
        // The option chosen when a row is added joins it to the row before.
        Criterio(v, QStringLiteral("Usuario"), QStringLiteral("Es menor que"), QStringLiteral("M"));
        EXPECT_TRUE(p.optyo[0]->isVisible());
        // With false, the "O" connector is chosen and written into the usuario row. With true on
        // the next call, "Y" goes into the Accion row.
        Criterio(v, QStringLiteral("Accion"), QStringLiteral("Contiene"), QStringLiteral("a"), false);
        Criterio(v, QStringLiteral("Equipo"), QStringLiteral("Igual a"), QStringLiteral("PC1"), true);
        EXPECT_EQ(Filas(p.wndReportControl),
                  (QStringList{QStringLiteral("usuario|Es menor que|M| O "), QStringLiteral("Accion|Contiene|a| Y "),
                               QStringLiteral("Equipo|Igual a|PC1| ")}));
        // Removing the middle row leaves the first row's connector; the last is blanked.
        p.wndReportControl->selectRow(1);
        p.CmdBorraCriterio->click();
        EXPECT_EQ(Filas(p.wndReportControl),
                  (QStringList{QStringLiteral("usuario|Es menor que|M| O "), QStringLiteral("Equipo|Igual a|PC1|")}));
        p.wndReportControl->selectAll();
        p.CmdBorraCriterio->click();
        EXPECT_EQ(p.wndReportControl->rowCount(), 0);
        // Once shown, the connector options stay visible after every row is deleted.
        EXPECT_TRUE(p.optyo[0]->isVisible());
        // Possible values: each listed once per press, sorted; another field empties the list.
        ASSERT_TRUE(Escoger(p.cboField, QStringLiteral("Usuario")));
        // The values come from the database: one entry per distinct non-blank user, sorted, with
        // the first one chosen.
        p.cmdGetValues->click();
        const int valores = p.cboValue->count();
        const QStringList usuarios = Columna(QStringLiteral(
            "SELECT DISTINCT Usuario FROM ss_auditoria WHERE trim(ifnull(Usuario, '')) <> '' ORDER BY Usuario"));
        EXPECT_EQ(valores, usuarios.size());
        EXPECT_EQ(p.cboValue->currentText(), p.cboValue->itemText(0));
        // A second press appends the list again instead of replacing it, doubling the count.
        p.cmdGetValues->click();
        EXPECT_EQ(p.cboValue->count(), 2 * valores);
        ASSERT_TRUE(Escoger(p.cboField, QStringLiteral("Accion")));
        // Choosing another field empties the value list.
        EXPECT_EQ(p.cboValue->count(), 0);
        // The cell editors offer their column's choices.
        Criterio(v, QStringLiteral("Usuario"), QStringLiteral("Igual a"), QStringLiteral("ANA"));
        struct Celda {
            int columna;
            QStringList opciones;
            QString elegida;
        } celdas[] = {
            {1,
             {QStringLiteral("Igual a"), QStringLiteral("Es distinto a  "), QStringLiteral("Es mayor que   "),
              QStringLiteral("Es mayor o igual a"), QStringLiteral("Es menor o igual a  "),
              QStringLiteral("Contiene   ")},
             QStringLiteral("Contiene   ")},
            {3, {QStringLiteral("Y"), QStringLiteral("O")}, QStringLiteral("O")},
        };
        for (const Celda& c : celdas) {
            // Opens the cell's editor; it is the only combo box found in the viewport.
            p.wndReportControl->edit(p.wndReportControl->model()->index(0, c.columna));
            auto* editor = p.wndReportControl->viewport()->findChild<QComboBox*>();
            ASSERT_NE(editor, nullptr) << c.columna;
            QStringList opciones;
            for (int i = 0; i < editor->count(); ++i)
                opciones << editor->itemText(i);
            EXPECT_EQ(opciones, c.opciones);
            // The choice is committed with Return, as a user would do.
            editor->setCurrentIndex(editor->findText(c.elegida));
            prueba::Tecla(editor, Qt::Key_Return);
            // The view commits and closes the editor on its next turn; the
            // closed editor goes before the next one opens.
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // The operator cell keeps the editor text with its trailing spaces, and the connector cell
        // gets a bare "O".
        EXPECT_EQ(Filas(p.wndReportControl), QStringList{QStringLiteral("usuario|Contiene   |ANA|O")});
        p.wndReportControl->selectAll();
        p.CmdBorraCriterio->click();
        // A value typed into its cell is checked as one typed in the box.
        Criterio(v, QStringLiteral("Importe"), QStringLiteral("Es mayor que"), QStringLiteral("10"));
        // Typing a non-number into the value cell of a numeric field is rejected: the cell returns
        // to 10 and one message is recorded.
        p.wndReportControl->item(0, 2)->setText(QStringLiteral("diez"));
        EXPECT_EQ(Filas(p.wndReportControl), QStringList{QStringLiteral("Importe|Es mayor que|10| ")});
        EXPECT_EQ(Preguntas(QString::fromUtf8("El valor debe ser un número.")), 1);
        SalirSinGrabar(v);
    };
    ventana->ImgConfig_Click();
    // Deleting criteria leaves the clipboard alone.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("del usuario"));
}

// Two long values that differ only in the middle are told apart in the list:
// it opens as wide as its longest value, nothing cut.
TEST_F(EntradaDeCriterios, LaListaDePosiblesValoresMuestraCadaValorEntero) {
    // The two values differ only in the branch digits near the end, so a list that cut the text
    // would show them alike.
    const QStringList largos = {QStringLiteral("Alta de Comprobante de Venta en la sucursal central 0002-00000001"),
                                QStringLiteral("Alta de Comprobante de Venta en la sucursal central 0005-00000001")};
    int menu = 990000;
    for (const QString& d : largos) {
        ado::Resultado r;
        ASSERT_TRUE(db::gDB().gCnn->EjecutarParametros(
            QStringLiteral("INSERT INTO ss_auditoria (fechaHora, Usuario, Descripcion, menu) "
                           "VALUES ('2024-01-15 10:00:00', 'ANA', ?, ?)"),
            {d, menu++}, r));
    }
    guion = [&](audit::FrmFiltrosVentana& v) {
        audit::PestanaFiltros& p = *v.Filtros;
        Nombrar(v, QStringLiteral("Valores largos"));
        Pestana(v, 2);
        ASSERT_TRUE(Escoger(p.cboField, QStringLiteral("Descripcion")));
        p.cmdGetValues->click();
        // Each long value must be listed whole.
        for (const QString& d : largos) ASSERT_GE(p.cboValue->findText(d), 0) << qPrintable(d);
        p.cboValue->showPopup();
        QAbstractItemView* lista = p.cboValue->view();
        EXPECT_EQ(lista->textElideMode(), Qt::ElideNone);
        // The popup is wider than the text of the longest value, wider than the combo itself, and
        // no wider than the screen's free area.
        EXPECT_GT(lista->width(), lista->fontMetrics().horizontalAdvance(largos[0]));
        EXPECT_GT(lista->width(), p.cboValue->width());
        EXPECT_LE(lista->width(), p.cboValue->screen()->availableGeometry().width());
        p.cboValue->hidePopup();
        v.cmdCancel->click();
    };
    ventana->ImgConfig_Click();
}

}  // namespace

namespace {

class NombresYCargas : public prueba::DisenadorEnDemo {};

TEST_F(NombresYCargas, SalirDelNombreSoloReiniciaConUnNombreNuevo) {
    struct Caso {
        const char* nombre;
        bool reinicia;
    } casos[] = {{"Nueva vista", true}, {"configuracion_vista", false}, {"Completa", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        guion = [&](audit::FrmFiltrosVentana& v) {
            // Work in the dialog that a reset clears: a comment and a moved field.
            Nombrar(v, QStringLiteral("Borrador"));
            // A comment and a removed field are the work that a reset would clear.
            v.TxtComentario->setPlainText(QStringLiteral("nota"));
            ASSERT_TRUE(Elegir(v.lstSeleccionados, QStringLiteral("usuario")));
            v.cmdEliminarCampo->click();
            // The count after usuario was removed; a reset brings usuario back, making the list
            // one longer.
            const int seleccionados = v.lstSeleccionados->count();
            // A message box or another window taking the focus is no leaving of the box.
            v.cboFiltros->lineEdit()->setText(QStringLiteral("Otra"));
            // A focus-out with ActiveWindowFocusReason mimics a message box or another window
            // taking the focus; the comment must survive it.
            QFocusEvent aOtraVentana(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(v.cboFiltros, &aOtraVentana);
            EXPECT_EQ(v.TxtComentario->toPlainText(), QStringLiteral("nota"));
            Nombrar(v, QString::fromLatin1(c.nombre));
            EXPECT_EQ(v.cboFiltros->currentText(), QString::fromLatin1(c.nombre));
            // Only a reset empties the comment.
            EXPECT_EQ(v.TxtComentario->toPlainText().isEmpty(), c.reinicia);
            EXPECT_EQ(v.lstSeleccionados->count(), c.reinicia ? seleccionados + 1 : seleccionados);
            // Leaving the same name again keeps what was done since.
            v.TxtComentario->setPlainText(QStringLiteral("otra nota"));
            // Leaving the box again with an unchanged name does nothing, so the new comment stays.
            Nombrar(v, QString::fromLatin1(c.nombre));
            EXPECT_EQ(v.TxtComentario->toPlainText(), QStringLiteral("otra nota"));
            // Leaving the box never loads a saved view: the title names the
            // work in hand.
            EXPECT_EQ(v.lblTitulo->text(), c.reinicia ? QString::fromLatin1(c.nombre) : QStringLiteral("Borrador"));
            EXPECT_TRUE(v.SSTab1->isTabEnabled(1));
            SalirSinGrabar(v);
        };
        ventana->ImgConfig_Click();
    }
}

TEST_F(NombresYCargas, UnaPestanaElegidaTrasElNombreNoSePierde) {
    int pestana = -1;
    QString nombre;
    guion = [&](audit::FrmFiltrosVentana& v) {
        // The dialog is made the active window so that focus moves between its widgets as it would
        // for a user.
        QApplication::setActiveWindow(&v);
        v.cboFiltros->setFocus();
        prueba::Escribir(v.cboFiltros->lineEdit(), QStringLiteral("Recorrido"));
        // The name box is left for the tab clicked: the new name resets the
        // dialog, the tab stays open and the work there stays.
        Pestana(v, 1);
        ASSERT_TRUE(Elegir(v.lstTodos, QStringLiteral("Accion")));
        // A real mouse click on the chosen item, after the reset, before the field is added.
        prueba::Clic(v.lstTodos->viewport(), v.lstTodos->visualItemRect(v.lstTodos->currentItem()).center());
        v.CmdAgregarCampo->click();
        pestana = v.SSTab1->currentIndex();
        nombre = v.cboFiltros->currentText();
        EXPECT_TRUE(v.lstSeleccionados->findItems(QStringLiteral("Accion"), Qt::MatchFixedString).size() == 1);
        SalirSinGrabar(v);
    };
    ventana->ImgConfig_Click();
    EXPECT_EQ(pestana, 1);
    EXPECT_EQ(nombre, QStringLiteral("Recorrido"));
}

TEST_F(NombresYCargas, LosCamposObligatoriosVuelvenAntesDeGrabar) {
    guion = [&](audit::FrmFiltrosVentana& v) {
        Nombrar(v, QStringLiteral("Sin obligatorios"));
        Pestana(v, 1);
        // Removes everything, mandatory fields included, and then adds only Accion.
        v.cmdEliminarTodos->click();
        ASSERT_TRUE(Elegir(v.lstTodos, QStringLiteral("Accion")));
        v.CmdAgregarCampo->click();
        EXPECT_EQ(Textos(v.lstSeleccionados), QStringList{QStringLiteral("Accion")});
        v.cmdOK->click();
        v.cmdCancel->click();
    };
    ventana->ImgConfig_Click();
    // On save the missing fields return after the chosen one: Accion, then usuario, fechahora and
    // menu, joined with the view separator.
    EXPECT_EQ(audit::CamposVista(Columna(QStringLiteral("SELECT VALORAUX FROM TA_CONFIGURACION WHERE CLAVE = "
                                                        "'CC_Sin obligatorios'"))
                                     .value(0)),
              (QStringList{QStringLiteral("Accion"), QStringLiteral("usuario"), QStringLiteral("fechahora"),
                           QStringLiteral("menu")})
                  .join(audit::kSeparadorVista));
}

TEST_F(NombresYCargas, VistaAvanzadaSeCargaEnModoAvanzado) {
    const QString consulta = QStringLiteral("SELECT *\nFROM ss_auditoria\nWHERE Accion = 'Alta'");
    guion = [&](audit::FrmFiltrosVentana& v) {
        Nombrar(v, QStringLiteral("Manual"));
        Pestana(v, 3);
        v.chkAvanzada->click();
        v.txtConsulta->setPlainText(consulta);
        v.cmdOK->click();
        // After "&Grabar" the dialog is reset, so the advanced label hides.
        EXPECT_FALSE(v.LBLAVANZADO->isVisible());
        // Reloading the view restores advanced mode and the hand-written query.
        ClicEnItem(v.LstVistas, QStringLiteral("Manual"));
        EXPECT_TRUE(v.chkAvanzada->isChecked());
        EXPECT_EQ(v.txtConsulta->toPlainText(), consulta);
        EXPECT_TRUE(v.LBLAVANZADO->isVisible());
        EXPECT_EQ(v.LBLAVANZADO->text(), QStringLiteral("Modo Avanzado"));
        EXPECT_FALSE(v.SSTab1->isTabEnabled(1));
        EXPECT_FALSE(v.SSTab1->isTabEnabled(2));
        EXPECT_TRUE(v.SSTab1->isTabEnabled(3));
        EXPECT_FALSE(v.cmdGeneraConsulta->isEnabled());
        // The info label gives the SQL view's real name and its source table.
        EXPECT_TRUE(v.LblInfo->text().contains(QStringLiteral("Nombre real: VTP_vqauditoria_Manual\nTabla Origen: "
                                                              "ss_auditoria")))
            << qPrintable(v.LblInfo->text());
        // Another view loads out of the mode.
        ClicEnItem(v.LstVistas, QStringLiteral("Completa"));
        EXPECT_FALSE(v.chkAvanzada->isChecked());
        EXPECT_FALSE(v.LBLAVANZADO->isVisible());
        EXPECT_TRUE(v.SSTab1->isTabEnabled(1));
        v.cmdCancel->click();
    };
    ventana->ImgConfig_Click();
    // The SQL view returns as many rows as its hand-written condition does on the table.
    EXPECT_EQ(Columna(QStringLiteral("SELECT count(*) FROM VTP_vqauditoria_Manual")),
              Columna(QStringLiteral("SELECT count(*) FROM ss_auditoria WHERE Accion = 'Alta'")));
}

// An advanced view in the suite's dialect: INTERSECT read before UNION,
// "alias = expression" and an alias after END name their columns.
TEST_F(Disenador, VistaAvanzadaEnElDialectoDaSusFilas) {
    TodasLasFechas();
    const QString lista = QStringLiteral(
        "SELECT menu, Usuario = Usuario, fechaHora, CASE WHEN Importe > 0 THEN 'con importe' ELSE 'sin importe' "
        "END Clase FROM ss_auditoria");
    // The query is built as Alta UNION Baja INTERSECT ANA-rows, each part with the same select
    // list.
    const QString consulta = lista + QStringLiteral(" WHERE Accion = 'Alta'\nUNION ") + lista +
                             QStringLiteral(" WHERE Accion = 'Baja'\nINTERSECT ") + lista +
                             QStringLiteral(" WHERE Usuario = 'ANA'");
    guion = [&](audit::FrmFiltrosVentana& v) {
        Nombrar(v, QStringLiteral("Dialecto"));
        Pestana(v, 3);
        v.chkAvanzada->click();
        v.txtConsulta->setPlainText(consulta);
        v.CmdEjecutar->click();
    };
    ventana->ImgConfig_Click();
    // INTERSECT binds first, so the expected result is Alta rows plus the Baja rows of ANA.
    const QList<qint64> esperadas = Menus(QStringLiteral(
        "SELECT menu FROM ss_auditoria WHERE Accion = 'Alta' OR (Accion = 'Baja' AND Usuario = 'ANA') ORDER BY menu"));
    ASSERT_FALSE(esperadas.isEmpty());
    // Reading left to right would give (Alta or Baja) for ANA. This check ensures that reading
    // yields a different count, so the test can tell the two apart.
    ASSERT_NE(esperadas.size(), Menus(QStringLiteral("SELECT menu FROM ss_auditoria WHERE Accion IN ('Alta', 'Baja') "
                                                     "AND Usuario = 'ANA'")).size());
    EXPECT_EQ(ventana->VqDbGrid1->TotalRegistros(), esperadas.size());
    // Filtering on Usuario and Clase proves that both aliases name real columns of the SQL view.
    // For ANA this includes her Alta and her Baja rows.
    EXPECT_EQ(Columna(QStringLiteral("SELECT count(*) FROM VTP_vqauditoria_Dialecto WHERE Usuario = 'ANA' "
                                     "AND Clase IN ('con importe', 'sin importe')")),
              Columna(QStringLiteral("SELECT count(*) FROM ss_auditoria WHERE (Accion = 'Alta' OR Accion = 'Baja') "
                                     "AND Usuario = 'ANA'")));
}

}  // namespace

namespace {

class DisenadorModal : public prueba::DisenadorEnDemo {};

TEST_F(DisenadorModal, ElDialogoModalTerminaConSusSalidas) {
    // The window's own modal loop, ended by the user's "&Grabar y Ejecutar".
    modal_.reset();
    // Filled inside the modal loop and checked after ImgConfig_Click returns.
    QString modal;
    // A zero-delay timer fires only once an event loop runs, which here is the dialog's own modal
    // loop, so the active modal widget is the designer.
    QTimer::singleShot(0, ventana.get(), [&] {
        auto* v = qobject_cast<audit::FrmFiltrosVentana*>(QApplication::activeModalWidget());
        ASSERT_NE(v, nullptr);
        modal = v->windowTitle();
        ClicEnItem(v->LstVistas, QStringLiteral("Completa"));
        // This press ends the modal loop, and ImgConfig_Click then returns.
        v->CmdEjecutar->click();
    });
    ventana->ImgConfig_Click();
    EXPECT_EQ(modal, QString::fromUtf8("Diseñador de Vistas"));
    // Without TodasLasFechas the window's own date range applies, so the count matches the rows
    // dated on or after the reference day.
    EXPECT_EQ(ventana->VqDbGrid1->TotalRegistros(),
              Columna(QStringLiteral("SELECT count(*) FROM ss_auditoria WHERE fechaHora >= '") +
                      prueba::EntornoPrueba::Referencia().date().toString(Qt::ISODate) + QStringLiteral("'"))
                  .value(0)
                  .toLongLong());
}

}  // namespace
