// Work kept in the view designer: every edit a user can make to a view marks
// it changed, and leaving a changed view ("&Salir", Esc, the close box,
// "Nueva  ", another view chosen) asks whether to save it; the answer is
// honoured.
#include "audit/apoyo_disenador.h"
#include "support/dialogos_guionados.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

using audit::FrmFiltrosVentana;
using Edicion = std::function<void(FrmFiltrosVentana&)>;

// Name of a saved view that the tests open, edit and then check in TA_CONFIGURACION. Every
// "unchanged" check compares against its stored value.
const QString kVista = QStringLiteral("Facturas ANA");
// The exact question expected whenever work on kVista is left unsaved. PreguntasDeCambios matches
// only its opening words, so each test compares the full text separately.
const QString kPregunta = QStringLiteral("Hay cambios sin grabar en la vista Facturas ANA, -Desea grabarlos ahora?");

// Every test sets the fixture's guion to a script that acts on the designer while it is open. It
// then calls ventana->ImgConfig_Click() and checks the recorded dialogs and the configuration
// table afterwards.
class CambiosSinGrabar : public prueba::DisenadorEnDemo {
protected:
    // Reads the VALORAUX stored under the key CC_ followed by the view name. QList::value(0)
    // yields an empty QString when no row matches, so a view never saved reads as empty.
    QString Guardada(const QString& vista = kVista) {
        return Columna(QStringLiteral("SELECT VALORAUX FROM TA_CONFIGURACION WHERE CLAVE = 'CC_") + vista +
                       QStringLiteral("'"))
            .value(0);
    }
    // Keeps only the recorded questions that start with the unsaved-changes wording. Name prompts
    // and other messages asked along the way are left out.
    QList<ui::Pregunta> PreguntasDeCambios() {
        QList<ui::Pregunta> r;
        for (const ui::Pregunta& p : entorno().Dialogos().preguntas)
            if (p.texto.startsWith(QStringLiteral("Hay cambios sin grabar")))
                r << p;
        return r;
    }
    // Clears both the recorded questions and the queued answers, then queues the given answers in
    // order. Each dialog the designer shows consumes the next one, so the order must match the
    // order of the questions. For example, {kCancelar, kNo} answers "&Salir" first and then Esc.
    void Responder(std::initializer_list<int> respuestas) {
        entorno().Dialogos().preguntas.clear();
        entorno().Dialogos().respuestas.clear();
        for (int r : respuestas)
            entorno().Dialogos().Responder(r);
    }
    // The view chosen from the list, as the user does.
    static void Abrir(FrmFiltrosVentana& v, const QString& vista = kVista) {
        ClicEnItem(v.LstVistas, vista);
        // Because Abrir is a helper, a failing ASSERT here returns only from Abrir, and the
        // calling script goes on. The gtest failure is still recorded.
        ASSERT_EQ(v.lblTitulo->text(), vista);
        ASSERT_FALSE(v.HayCambios());
    }
    static void Comentar(FrmFiltrosVentana& v) {
        // Moving to the end makes the typed text an append. The comment then ends in " revisadas",
        // which later checks rely on.
        v.TxtComentario->moveCursor(QTextCursor::End);
        prueba::Escribir(v.TxtComentario, QStringLiteral(" revisadas"));
    }
    static void Cerrar(FrmFiltrosVentana& v) {
        // The close event goes to the QWindow, as a close-box click does, rather than through
        // QWidget::close.
        QCloseEvent cierre;
        QCoreApplication::sendEvent(v.windowHandle(), &cierre);
    }
};

// Every kind of edit, then "&Salir" answered Cancelar (the dialog and the
// work stay), then Esc answered No (the dialog goes, nothing is saved).
TEST_F(CambiosSinGrabar, CadaEdicionMarcaLaVistaYSalirPregunta) {
    // Each case names an edit, the tab (SSTab1 index) the edit happens on, and the edit itself.
    const struct Caso {
        const char* nombre;
        int pestana;
        Edicion editar;
    } casos[] = {
        {"comentario", 0, [](FrmFiltrosVentana& v) { Comentar(v); }},
        {"favorita", 0, [](FrmFiltrosVentana& v) { v.chkfavorito->click(); }},
        {"pedir filtros", 0, [](FrmFiltrosVentana& v) { v.ChkPideFiltros->click(); }},
        {"consulta avanzada", 3, [](FrmFiltrosVentana& v) { v.chkAvanzada->click(); }},
        {"consulta escrita", 3,
         [](FrmFiltrosVentana& v) {
             v.txtConsulta->moveCursor(QTextCursor::End);
             prueba::Escribir(v.txtConsulta, QStringLiteral(" "));
         }},
        {"sentido del orden", 2, [](FrmFiltrosVentana& v) { v.Filtros->OptOrden[0]->click(); }},
        {"campo de orden", 2, [](FrmFiltrosVentana& v) { ClicEnItem(v.Filtros->lstFields, QStringLiteral("menu")); }},
        {"criterio agregado", 2,
         [](FrmFiltrosVentana& v) { Criterio(v, QStringLiteral("Accion"), QStringLiteral("Igual a"), QStringLiteral("Alta")); }},
        {"criterio quitado", 2,
         [](FrmFiltrosVentana& v) {
             // Row 1 is removed, so the view is assumed to hold at least two criteria.
             v.Filtros->wndReportControl->selectRow(1);
             v.Filtros->CmdBorraCriterio->click();
         }},
        {"criterio reescrito", 2,
         [](FrmFiltrosVentana& v) { v.Filtros->wndReportControl->item(0, 2)->setText(QStringLiteral("MARTA")); }},
        {"campo agregado", 1,
         [](FrmFiltrosVentana& v) {
             ASSERT_TRUE(Elegir(v.lstTodos, QStringLiteral("Observaciones")));
             v.CmdAgregarCampo->click();
         }},
        {"campo quitado", 1,
         [](FrmFiltrosVentana& v) {
             ASSERT_TRUE(Elegir(v.lstSeleccionados, QStringLiteral("Equipo")));
             v.cmdEliminarCampo->click();
         }},
        {"todos los campos", 1, [](FrmFiltrosVentana& v) { v.cmdTodosCampos->click(); }},
        {"ningun campo", 1, [](FrmFiltrosVentana& v) { v.cmdEliminarTodos->click(); }},
        {"campo subido", 1,
         [](FrmFiltrosVentana& v) {
             ASSERT_TRUE(Elegir(v.lstSeleccionados, QStringLiteral("Equipo")));
             v.cmdSubir->click();
         }},
        {"campo bajado", 1,
         [](FrmFiltrosVentana& v) {
             ASSERT_TRUE(Elegir(v.lstSeleccionados, QStringLiteral("Equipo")));
             v.cmdBajar->click();
         }},
        {"doble clic", 1, [](FrmFiltrosVentana& v) { DobleClicEnItem(v.lstSeleccionados, QStringLiteral("Equipo")); }},
    };
    // Must be non-empty, or the "nothing was saved" check at the end of each round could pass for
    // a view that was never stored.
    const QString antes = Guardada();
    ASSERT_FALSE(antes.isEmpty());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Two answers per round: Cancelar for "&Salir", then No for Esc. Any other number of
        // questions leaves an answer unused or missing.
        Responder({ui::kCancelar, ui::kNo});
        bool seQuedo = false;
        guion = [&](FrmFiltrosVentana& v) {
            Abrir(v);
            // Abrir leaves the dialog on tab 0, so only the other tabs need switching to. The
            // assert then confirms the switch took effect.
            if (c.pestana > 0)
                Pestana(v, c.pestana);
            ASSERT_EQ(v.SSTab1->currentIndex(), c.pestana);
            c.editar(v);
            EXPECT_TRUE(v.HayCambios());
            v.cmdCancel->click();
            // Taken right after "&Salir" answered Cancelar: the designer must still be shown and
            // still hold the edit.
            seQuedo = v.isVisible() && v.HayCambios();
            prueba::Tecla(v.SSTab1, Qt::Key_Escape);
            // Hides the dialog if Esc did not close it, so ImgConfig_Click returns and the
            // expectations below report the failure.
            if (v.isVisible())
                v.hide();
        };
        ventana->ImgConfig_Click();
        EXPECT_TRUE(seQuedo);
        const QList<ui::Pregunta> preguntas = PreguntasDeCambios();
        // One question from "&Salir" and one from Esc. The same text, title and Yes/No/Cancel
        // style are required for both.
        ASSERT_EQ(preguntas.size(), 2);
        for (const ui::Pregunta& p : preguntas) {
            EXPECT_EQ(p.texto, kPregunta);
            EXPECT_EQ(p.titulo, QStringLiteral("Atencion"));
            EXPECT_EQ(p.estilo, ui::kSiNoCancelar + ui::kIconoPregunta);
        }
        EXPECT_EQ(Guardada(), antes);
        // The grid's SQL stays empty because leaving without saving runs no view.
        EXPECT_TRUE(ventana->VqDbGrid1->SQL().trimmed().isEmpty());
    }
}

// Looking around changes nothing: no tab, button or list the user only
// visits asks a question on the way out.
TEST_F(CambiosSinGrabar, MirarSinEditarNoPregunta) {
    // No answers are queued, since none of these actions should ask anything.
    Responder({});
    guion = [&](FrmFiltrosVentana& v) {
        Abrir(v);
        v.CmdSiguiente->click();
        v.CmdSiguiente->click();
        Pestana(v, 3);
        v.cmdGeneraConsulta->click();
        v.CmdAnterior->click();
        v.CmdAnterior->click();
        Pestana(v, 1);
        v.CmdAgregarCampo->click();   // nothing chosen: nothing moves
        v.lstSeleccionados->setCurrentRow(0);
        v.cmdSubir->click();   // already the first
        Pestana(v, 2);
        // With no field chosen, CmdAgregar has nothing to add. The row count taken next shows that
        // no criterion appeared.
        v.Filtros->cboField->setCurrentIndex(-1);
        const int criterios = v.Filtros->wndReportControl->rowCount();
        v.Filtros->CmdAgregar->click();   // no field: no criterion
        EXPECT_EQ(v.Filtros->wndReportControl->rowCount(), criterios);
        Pestana(v, 0);
        // After visiting every tab and pressing buttons that had nothing to act on, the view must
        // still be unchanged. "&Salir" then closes the dialog without a question.
        EXPECT_FALSE(v.HayCambios());
        v.cmdCancel->click();
        EXPECT_FALSE(v.isVisible());
    };
    ventana->ImgConfig_Click();
    EXPECT_TRUE(PreguntasDeCambios().isEmpty());
}

// A changed comment, and each way out answered Yes: the view is saved with it.
TEST_F(CambiosSinGrabar, SiGrabaLaVistaAntesDeDejarla) {
    // sigueAbierto marks the ways out that keep the designer open after saving ("Nueva  " and
    // another view). Choosing another view offers only Yes/No, with no Cancelar.
    const struct Caso {
        const char* nombre;
        Edicion salir;
        int estilo;
        bool sigueAbierto;
    } casos[] = {
        {"Salir", [](FrmFiltrosVentana& v) { v.cmdCancel->click(); }, ui::kSiNoCancelar, false},
        {"Esc", [](FrmFiltrosVentana& v) { prueba::Tecla(v.SSTab1, Qt::Key_Escape); }, ui::kSiNoCancelar, false},
        {"cierre", [](FrmFiltrosVentana& v) { Cerrar(v); }, ui::kSiNoCancelar, false},
        {"Nueva", [](FrmFiltrosVentana& v) { v.CmdNueva->click(); }, ui::kSiNoCancelar, true},
        {"otra vista", [](FrmFiltrosVentana& v) { ClicEnItem(v.LstVistas, QStringLiteral("Completa")); }, ui::kSiNo,
         true},
    };
    int vuelta = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A different comment each round, "Revisada 1" through "Revisada 5", so each save is
        // checked against its own text and not against an earlier round's.
        const QString comentario = QStringLiteral("Revisada %1").arg(++vuelta);
        Responder({ui::kSi});
        guion = [&](FrmFiltrosVentana& v) {
            Abrir(v);
            // Selecting everything first makes the typed text replace the saved comment instead of
            // appending to it.
            v.TxtComentario->selectAll();
            prueba::Escribir(v.TxtComentario, comentario);
            c.salir(v);
            EXPECT_EQ(v.isVisible(), c.sigueAbierto);
            // After Yes the work counts as saved, so the extra "&Salir" below for the cases that
            // stay open asks nothing more. That keeps the count at exactly one question.
            EXPECT_FALSE(v.HayCambios());
            if (c.sigueAbierto) {
                v.cmdCancel->click();
                EXPECT_FALSE(v.isVisible());
            }
        };
        ventana->ImgConfig_Click();
        const QList<ui::Pregunta> preguntas = PreguntasDeCambios();
        ASSERT_EQ(preguntas.size(), 1);
        EXPECT_EQ(preguntas[0].texto, kPregunta);
        EXPECT_EQ(preguntas[0].estilo, c.estilo + ui::kIconoPregunta);
        // The stored value holds "@Y" followed by the comment.
        EXPECT_TRUE(Guardada().contains(QStringLiteral("@Y") + comentario)) << qPrintable(Guardada());
    }
}

// No drops the work: the other view is loaded as saved, and leaving it
// later asks nothing.
TEST_F(CambiosSinGrabar, NoDescartaYCargaLaOtraVista) {
    const QString antes = Guardada();
    // A single No, answering the question raised by choosing Completa.
    Responder({ui::kNo});
    QString comentario;
    guion = [&](FrmFiltrosVentana& v) {
        Abrir(v);
        Comentar(v);
        ClicEnItem(v.LstVistas, QStringLiteral("Completa"));
        EXPECT_EQ(v.lblTitulo->text(), QStringLiteral("Completa"));
        // Read after No, this must be Completa's stored comment, not anything carried over from
        // the discarded edit.
        comentario = v.TxtComentario->toPlainText();
        EXPECT_FALSE(v.HayCambios());
        v.cmdCancel->click();
        EXPECT_FALSE(v.isVisible());
    };
    ventana->ImgConfig_Click();
    EXPECT_EQ(comentario, QStringLiteral("Todas las acciones registradas"));
    // Only the switch asked. Leaving Completa untouched afterwards adds no question, and Facturas
    // ANA keeps its stored value.
    EXPECT_EQ(PreguntasDeCambios().size(), 1);
    EXPECT_EQ(Guardada(), antes);
}

// Work on a new view is saved under its own name when another view is
// chosen, never over the view chosen before it.
TEST_F(CambiosSinGrabar, UnaVistaNuevaSeGrabaConSuNombre) {
    const QString antes = Guardada();
    Responder({ui::kSi});
    guion = [&](FrmFiltrosVentana& v) {
        Abrir(v);
        // "Nueva  " starts a view, which Nombrar names Revision. The favourite mark and the
        // comment are then work on Revision, not on Facturas ANA.
        v.CmdNueva->click();
        Nombrar(v, QStringLiteral("Revision"));
        v.chkfavorito->click();
        Comentar(v);
        ClicEnItem(v.LstVistas, QStringLiteral("Completa"));
        // After Yes, the designer still shows Revision, both in the title and in the name box.
        EXPECT_EQ(v.lblTitulo->text(), QStringLiteral("Revision"));
        EXPECT_EQ(v.cboFiltros->currentText(), QStringLiteral("Revision"));
        v.cmdCancel->click();
    };
    ventana->ImgConfig_Click();
    const QList<ui::Pregunta> preguntas = PreguntasDeCambios();
    ASSERT_EQ(preguntas.size(), 1);
    EXPECT_EQ(preguntas[0].texto, QStringLiteral("Hay cambios sin grabar en la vista Revision, -Desea grabarlos ahora?"));
    EXPECT_EQ(Guardada(), antes);
    EXPECT_TRUE(Guardada(QStringLiteral("Revision")).contains(QStringLiteral("@Yrevisadas")))
        << qPrintable(Guardada(QStringLiteral("Revision")));
    // The favourite mark is stored under Revision's own CC_FAV_ key.
    EXPECT_EQ(Claves(QStringLiteral("CC_FAV_Revision")), QStringList{QStringLiteral("CC_FAV_Revision")});
}

// Work on a view not named yet ("Nueva  ", a comment, a field) is asked
// about on every way out; "Sí" asks for the name and saves under it. The
// title names the work in hand.
TEST_F(CambiosSinGrabar, ElTrabajoSinNombreTambienSePregunta) {
    const QString pregunta = QStringLiteral("Hay cambios sin grabar en la vista nueva, -Desea grabarlos ahora?");
    const QString kNombre = QStringLiteral("Nombre de la vista nueva:");
    const QString kGrabada = QStringLiteral("Grabado correctamente");
    const struct Caso {
        const char* nombre;
        Edicion salir;
        int estilo;
        // The queued answers in order: button codes for questions and messages, and strings for
        // the name prompt. A null QVariant answers the prompt with no value; that case expects
        // nothing saved and the dialog left open.
        QVariantList respuestas;
        const char* grabada;   // the view saved; null: none
        bool sigueAbierto;
        QStringList pedidos;   // the texts of what was asked after the question
    } casos[] = {
        {"Salir, Cancelar", [](FrmFiltrosVentana& v) { v.cmdCancel->click(); }, ui::kSiNoCancelar,
         {ui::kCancelar}, nullptr, true, {}},
        {"Esc, No", [](FrmFiltrosVentana& v) { prueba::Tecla(v.SSTab1, Qt::Key_Escape); }, ui::kSiNoCancelar,
         {ui::kNo}, nullptr, false, {}},
        {"cierre, Sí", [](FrmFiltrosVentana& v) { Cerrar(v); }, ui::kSiNoCancelar,
         {ui::kSi, QStringLiteral("Revision nueva")}, "Revision nueva", false, {kNombre, kGrabada}},
        {"Nueva, Sí sin nombre", [](FrmFiltrosVentana& v) { v.CmdNueva->click(); }, ui::kSiNoCancelar,
         {ui::kSi, QVariant()}, nullptr, true, {kNombre}},
        {"Salir, Sí, nombres rechazados", [](FrmFiltrosVentana& v) { v.cmdCancel->click(); }, ui::kSiNoCancelar,
         {ui::kSi, QStringLiteral("  "), ui::kAceptar, QStringLiteral("Mala@vista"), ui::kAceptar, kVista, ui::kNo,
          QStringLiteral("Borrador final")},
         "Borrador final", false,
         {kNombre, QStringLiteral("Escriba el nombre de la vista."), kNombre,
          QString::fromUtf8("sólo puede tener letras"), kNombre, QStringLiteral("Ya hay una vista Facturas ANA"),
          kNombre, kGrabada}},
        {"otra vista, Sí", [](FrmFiltrosVentana& v) { ClicEnItem(v.LstVistas, QStringLiteral("Altas y bajas")); },
         ui::kSiNo, {ui::kSi, QStringLiteral("Desde otra")}, "Desde otra", true, {kNombre, kGrabada}},
        {"Grabar y Ejecutar", [](FrmFiltrosVentana& v) { v.CmdEjecutar->click(); }, -1,
         {QStringLiteral("Ejecutada")}, "Ejecutada", false, {kNombre}},
    };
    const QString antes = Guardada();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Responder({});
        for (const QVariant& r : c.respuestas)
            entorno().Dialogos().Responder(r);
        // Keys before the round, so a save can be checked to add exactly one CC_ key and a
        // non-save to add none.
        const QStringList vistasAntes = Claves(QStringLiteral("CC_%"));
        QString tituloNueva, tituloFinal, comentario;
        QStringList campos;
        bool cambios = false, visible = false;
        guion = [&](FrmFiltrosVentana& v) {
            // "Nueva  " keeps the order of the view before it: one on a field
            // every view shows, so the new view runs.
            Abrir(v, QStringLiteral("Completa"));
            v.CmdNueva->click();
            tituloNueva = v.lblTitulo->text();
            Comentar(v);
            // A name typed opens the tabs; typed away again, the work has none.
            v.cboFiltros->setFocus();
            // Typing "x" and erasing it leaves the name box empty, so the work under test has no
            // name at all.
            prueba::Escribir(v.cboFiltros->lineEdit(), QStringLiteral("x"));
            prueba::Tecla(v.cboFiltros->lineEdit(), Qt::Key_Backspace);
            Pestana(v, 1);
            ASSERT_EQ(v.SSTab1->currentIndex(), 1);
            // Double-clicking moves Observaciones into the selected fields. It is one of the edits
            // checked after saving as "@CObservaciones".
            DobleClicEnItem(v.lstTodos, QStringLiteral("Observaciones"));
            Pestana(v, 0);
            ASSERT_TRUE(v.cboFiltros->currentText().isEmpty());
            ASSERT_TRUE(v.HayCambios());
            c.salir(v);
            visible = v.isVisible();
            cambios = v.HayCambios();
            tituloFinal = v.lblTitulo->text();
            comentario = v.TxtComentario->toPlainText();
            campos = Textos(v.lstSeleccionados);
            // The cases that stay open are closed with SalirSinGrabar. It raises the same question
            // again, which the loop below uses as its stopping point.
            if (v.isVisible()) {
                SalirSinGrabar(v);
                EXPECT_FALSE(v.isVisible());
            }
        };
        ventana->ImgConfig_Click();
        EXPECT_EQ(tituloNueva, QStringLiteral("Vista nueva"));
        EXPECT_EQ(visible, c.sigueAbierto);
        const QList<ui::Pregunta> preguntas = PreguntasDeCambios();
        if (c.estilo < 0) {
            EXPECT_TRUE(preguntas.isEmpty());
        } else {
            ASSERT_GE(preguntas.size(), 1);
            EXPECT_EQ(preguntas[0].texto, pregunta);
            EXPECT_EQ(preguntas[0].estilo, c.estilo + ui::kIconoPregunta);
        }
        // What was asked after the question, in order.
        QStringList pedidos;
        // Prompts are collected only after the first unsaved-changes question. For estilo -1 there
        // is none, so collection starts at once.
        bool tras = c.estilo < 0;
        for (const ui::Pregunta& p : entorno().Dialogos().preguntas) {
            if (p.texto == pregunta) {
                if (tras) break;   // SalirSinGrabar's own question
                tras = true;
                continue;
            }
            if (tras) pedidos << p.texto;
        }
        ASSERT_EQ(pedidos.size(), c.pedidos.size()) << pedidos.join(QLatin1Char('|')).toStdString();
        for (int i = 0; i < pedidos.size(); ++i)
            EXPECT_TRUE(pedidos[i].contains(c.pedidos[i]))
                << pedidos[i].toStdString();
        for (const ui::Pregunta& p : entorno().Dialogos().preguntas) {
            // Every name prompt, in every case, has the title "Grabar vista".
            if (p.tipo == QStringLiteral("Entrada")) {
                EXPECT_EQ(p.titulo, QStringLiteral("Grabar vista"));
            }
        }
        // Cancelar, or a name prompt left without a value, must keep the work exactly as it was:
        // the comment, the added field and the "Vista nueva" title.
        if (c.sigueAbierto && !c.grabada) {
            // Stayed: the work is there as it was.
            EXPECT_TRUE(cambios);
            EXPECT_TRUE(comentario.endsWith(QStringLiteral(" revisadas")));
            EXPECT_TRUE(campos.contains(QStringLiteral("Observaciones")));
            EXPECT_EQ(tituloFinal, QStringLiteral("Vista nueva"));
        }
        EXPECT_EQ(Guardada(), antes);
        if (c.grabada) {
            // The saved view holds both the comment, stored without its leading space, and the
            // field added.
            const QString g = Guardada(QString::fromUtf8(c.grabada));
            EXPECT_TRUE(g.contains(QStringLiteral("@Yrevisadas"))) << qPrintable(g);
            EXPECT_TRUE(g.contains(QStringLiteral("@CObservaciones"))) << qPrintable(g);
            if (c.sigueAbierto) {
                EXPECT_EQ(tituloFinal, QString::fromUtf8(c.grabada));
            }
            // A save adds exactly one key matching CC_%; a refused or cancelled one leaves the
            // list unchanged.
            EXPECT_EQ(Claves(QStringLiteral("CC_%")).size(), vistasAntes.size() + 1);
        } else {
            EXPECT_EQ(Claves(QStringLiteral("CC_%")), vistasAntes);
        }
    }
    // "&Grabar y Ejecutar" ran the view it saved.
    EXPECT_TRUE(ventana->VqDbGrid1->SQL().contains(QStringLiteral("Ejecutada"))) << qPrintable(ventana->VqDbGrid1->SQL());
}

// The title names the view the work belongs to.
TEST_F(CambiosSinGrabar, ElTituloNombraElTrabajoEnCurso) {
    QStringList titulos;
    guion = [&](FrmFiltrosVentana& v) {
        // Before any view is chosen, the title already reads "Vista nueva".
        titulos << v.lblTitulo->text();
        Abrir(v);
        titulos << v.lblTitulo->text();
        v.CmdNueva->click();
        titulos << v.lblTitulo->text();
        Nombrar(v, QStringLiteral("Revision"));
        titulos << v.lblTitulo->text();
        v.cmdCancel->click();
    };
    ventana->ImgConfig_Click();
    EXPECT_EQ(titulos, QStringList({QStringLiteral("Vista nueva"), kVista, QStringLiteral("Vista nueva"),
                                    QStringLiteral("Revision")}));
    // Merely naming a new view with nothing else done is not a change, so "&Salir" asks nothing.
    EXPECT_TRUE(PreguntasDeCambios().isEmpty());
}

// Work begun before it has a name keeps what was done when it is named, and
// is then asked about under that name.
TEST_F(CambiosSinGrabar, NombrarElTrabajoNoLoBorra) {
    Responder({ui::kSi});
    QString comentario, titulo;
    guion = [&](FrmFiltrosVentana& v) {
        Abrir(v, QStringLiteral("Completa"));
        v.CmdNueva->click();
        Comentar(v);
        // Nombrar comes after the comment, so it must not clear the work already done.
        Nombrar(v, QStringLiteral("Revision"));
        comentario = v.TxtComentario->toPlainText();
        titulo = v.lblTitulo->text();
        EXPECT_TRUE(v.HayCambios());
        v.cmdCancel->click();
        EXPECT_FALSE(v.isVisible());
    };
    ventana->ImgConfig_Click();
    EXPECT_EQ(comentario, QStringLiteral(" revisadas"));
    EXPECT_EQ(titulo, QStringLiteral("Revision"));
    const QList<ui::Pregunta> preguntas = PreguntasDeCambios();
    ASSERT_EQ(preguntas.size(), 1);
    // The question uses the name given, not the untitled wording.
    EXPECT_EQ(preguntas[0].texto, QStringLiteral("Hay cambios sin grabar en la vista Revision, -Desea grabarlos ahora?"));
    EXPECT_TRUE(Guardada(QStringLiteral("Revision")).contains(QStringLiteral("@Yrevisadas")));
}

}  // namespace
