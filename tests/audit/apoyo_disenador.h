#pragma once
// The start-up window on the demo database with the real view designer
// installed; a test drives the designer's window as a user would inside
// `guion`, which runs while the window is "modal" (shown offscreen).
#include "audit/apoyo_consultas.h"
#include "audit/apoyo_reemplazos.h"
#include "audit/apoyo_ventana.h"
#include "audit/dialogo_criterios.h"
#include "audit/ejecutor_script.h"
#include "audit/frm_filtros.h"
#include "audit/frm_filtros_ventana.h"
#include "lookup/eventos_usuario.h"
#include "platform/ado/recordset.h"
#include "support/dialogos_guionados.h"
#include "support/modal_guionado.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <optional>

namespace prueba {

class DisenadorEnDemo : public VentanaEnDemo {
protected:
    void SetUp() override {
        VentanaEnDemo::SetUp();
        abridor_.emplace();
        modal_.emplace([this](audit::FrmFiltrosVentana& v) {
            ++mostrado;
            pestanaInicial = v.SSTab1->currentIndex();
            v.show();
            if (guion)
                guion(v);
            // Every script leaves the dialog by one of its ways out.
            EXPECT_FALSE(v.isVisible()) << "the dialog is still on screen";
            v.hide();
        });
    }
    void TearDown() override {
        modal_.reset();
        abridor_.reset();
        VentanaEnDemo::TearDown();
    }

    // ---- a user's gestures ---------------------------------------------------------------
    // Types a view name and leaves the name box.
    static void Nombrar(audit::FrmFiltrosVentana& v, const QString& nombre) {
        v.cboFiltros->setFocus();
        v.cboFiltros->lineEdit()->selectAll();
        Tecla(v.cboFiltros->lineEdit(), Qt::Key_Delete);
        Escribir(v.cboFiltros->lineEdit(), nombre);
        QFocusEvent sale(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(v.cboFiltros, &sale);
    }
    // A click on a tab's caption; an unavailable tab does not open.
    static void Pestana(audit::FrmFiltrosVentana& v, int i) {
        QTabBar* barra = v.SSTab1->tabBar();
        Clic(barra, barra->tabRect(i).center());
    }
    static bool Elegir(QListWidget* lista, const QString& texto) {
        const QList<QListWidgetItem*> items = lista->findItems(texto, Qt::MatchFixedString);
        if (items.isEmpty())
            return false;
        lista->setCurrentItem(items.first(), QItemSelectionModel::ClearAndSelect);
        return true;
    }
    // Chooses an item of a drop-down list as the user does (the list's pick).
    static bool Escoger(QComboBox* combo, const QString& texto) {
        const int i = combo->findText(texto, Qt::MatchStartsWith);
        if (i < 0)
            return false;
        combo->setCurrentIndex(i);
        emit combo->activated(i);
        return true;
    }
    // One criterion through the entry controls and "Agregar".
    static void Criterio(audit::FrmFiltrosVentana& v, const QString& campo, const QString& operador,
                         const QString& valor, bool conY = true) {
        audit::PestanaFiltros& p = *v.Filtros;
        EXPECT_TRUE(Escoger(p.cboField, campo)) << qPrintable(campo);
        EXPECT_TRUE(Escoger(p.cboOperator, operador)) << qPrintable(operador);
        p.cboValue->setEditText(valor);
        if (p.optyo[0]->isVisible() || p.optyo[1]->isVisible())
            (conY ? p.optyo[0] : p.optyo[1])->click();
        p.CmdAgregar->click();
    }
    // The item of a list that shows `texto`, scrolled into view; null when none.
    static QListWidgetItem* Visible(QListWidget* lista, const QString& texto) {
        const QList<QListWidgetItem*> items = lista->findItems(texto, Qt::MatchFixedString);
        EXPECT_FALSE(items.isEmpty()) << qPrintable(texto);
        if (items.isEmpty())
            return nullptr;
        lista->scrollToItem(items.first());
        return items.first();
    }
    static void ClicEnItem(QListWidget* lista, const QString& texto) {
        if (QListWidgetItem* item = Visible(lista, texto))
            Clic(lista->viewport(), lista->visualItemRect(item).center());
    }
    static void DobleClicEnItem(QListWidget* lista, const QString& texto) {
        if (QListWidgetItem* item = Visible(lista, texto))
            DobleClic(lista->viewport(), lista->visualItemRect(item).center());
    }
    static QStringList Textos(const QListWidget* lista) {
        QStringList r;
        for (int i = 0; i < lista->count(); ++i)
            r << lista->item(i)->text();
        return r;
    }
    static QStringList Filas(const QTableWidget* grilla) {
        QStringList r;
        for (int f = 0; f < grilla->rowCount(); ++f) {
            QStringList celdas;
            for (int c = 0; c < grilla->columnCount(); ++c)
                celdas << grilla->item(f, c)->text();
            r << celdas.join(QLatin1Char('|'));
        }
        return r;
    }

    // "&Salir" leaving the work unsaved: the question about unsaved changes,
    // when the dialog asks it, is answered No.
    void SalirSinGrabar(audit::FrmFiltrosVentana& v) {
        ui::DialogosGuionados& d = entorno().Dialogos();
        const qsizetype preguntas = d.preguntas.size();
        d.Responder(ui::kNo);
        v.cmdCancel->click();
        // Not asked: the answer is left for no later question.
        if (d.preguntas.size() == preguntas)
            d.respuestas.removeLast();
    }

    // ---- the database --------------------------------------------------------------------
    QStringList Columna(const QString& sql) { return ColumnaDeConsulta(sql); }
    bool ExisteObjeto(const QString& nombre) { return ExisteObjetoEnBase(nombre); }
    QStringList Claves(const QString& patron) {
        return Columna(QStringLiteral("SELECT CLAVE FROM TA_CONFIGURACION WHERE CLAVE LIKE '") + patron +
                       QStringLiteral("' ORDER BY CLAVE"));
    }
    int Preguntas(const QString& texto) {
        int n = 0;
        for (const ui::Pregunta& p : entorno().Dialogos().preguntas)
            n += p.texto.contains(texto) ? 1 : 0;
        return n;
    }

    std::function<void(audit::FrmFiltrosVentana&)> guion;
    int mostrado = 0;
    int pestanaInicial = -1;
    // The designer's window shown through `guion`; reset, it runs its own
    // modal loop.
    std::optional<ModalGuionado<audit::FrmFiltrosVentana>> modal_;

private:
    std::optional<AbridorGuionado> abridor_;
};

}  // namespace prueba
