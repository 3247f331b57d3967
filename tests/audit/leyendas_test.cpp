// Every caption of every window and dialog the program shows is shown whole:
// a button's or label's text, measured with the widget's own font, fits the
// room its style leaves for it. Checked with the font of the platform and
// with a larger one, since users' font setups differ.
#include "audit/apoyo_disenador.h"
#include "audit/control_filtros.h"
#include "audit/fh_ocx.h"
#include "audit/frm_principal_cli23.h"
#include "audit/frm_visualiza_txt.h"
#include "audit/tramvel.h"
#include "grid/frm_campos.h"
#include "grid/vq_db_grid.h"
#include "lookup/lib_frm_cons3.h"
#include "lookup/lib_frm_cons3_tree.h"
#include "startup/dll_display.h"
#include "startup/frm_acceso.h"
#include "startup/mostrar_mensaje.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

QString SinMnemonico(QString t) {
    t.replace(QStringLiteral("&&"), QString(QChar(0xE000)));
    t.remove(QLatin1Char('&'));
    return t.replace(QChar(0xE000), QLatin1Char('&'));
}

// The room the style leaves for a button's text.
QRect LugarDelTexto(const QAbstractButton* b) {
    QStyleOptionButton o;
    o.initFrom(b);
    o.text = b->text();
    o.icon = b->icon();
    o.iconSize = b->iconSize();
    QRect r;
    if (qobject_cast<const QCheckBox*>(b))
        r = b->style()->subElementRect(QStyle::SE_CheckBoxContents, &o, b);
    else if (qobject_cast<const QRadioButton*>(b))
        r = b->style()->subElementRect(QStyle::SE_RadioButtonContents, &o, b);
    else if (qobject_cast<const QPushButton*>(b))
        r = b->style()->subElementRect(QStyle::SE_PushButtonContents, &o, b);
    else
        r = b->contentsRect().adjusted(3, 3, -3, -3);
    // An icon beside the text takes its share of the width; one above it, none.
    const auto* herramienta = qobject_cast<const QToolButton*>(b);
    const bool encima = herramienta && herramienta->toolButtonStyle() == Qt::ToolButtonTextUnderIcon;
    if (!b->icon().isNull() && !encima && !qobject_cast<const QCheckBox*>(b) && !qobject_cast<const QRadioButton*>(b))
        r.setLeft(r.left() + b->iconSize().width() + 4);
    return r;
}

// "name: text (needs W x H, has w x h)" for each cut caption under `raiz`.
QStringList Cortadas(QWidget* raiz, const QString& ventana) {
    QStringList r;
    QList<QWidget*> widgets = raiz->findChildren<QWidget*>();
    widgets.prepend(raiz);
    for (QWidget* w : widgets) {
        if (!w->isVisibleTo(raiz) && w != raiz)
            continue;
        QString texto;
        QRect lugar;
        bool ajusta = false;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (auto* t = qobject_cast<QToolButton*>(w); t && t->toolButtonStyle() == Qt::ToolButtonIconOnly)
                continue;
            texto = SinMnemonico(b->text());
            lugar = LugarDelTexto(b);
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
                continue;
            texto = l->text();
            const int m = l->margin() + qMax(0, l->indent());
            lugar = l->contentsRect().adjusted(m, l->margin(), -m, -l->margin());
            ajusta = l->wordWrap();
        } else {
            continue;
        }
        if (texto.trimmed().isEmpty())
            continue;
        const QFontMetrics fm(w->font());
        int ancho = 0, alto = 0;
        if (ajusta) {
            // Each word must fit a line, and the lines the room's height.
            for (const QString& palabra : texto.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                ancho = qMax(ancho, fm.horizontalAdvance(palabra));
            alto = fm.boundingRect(QRect(0, 0, qMax(1, lugar.width()), 100000), Qt::TextWordWrap, texto).height();
        } else {
            const QStringList lineas = texto.split(QLatin1Char('\n'));
            for (const QString& linea : lineas)
                ancho = qMax(ancho, fm.horizontalAdvance(linea));
            alto = fm.height() * int(lineas.size());
        }
        // A text may touch its room's edge; it must not pass it.
        if (ancho > lugar.width() || alto > lugar.height() + 2)
            r << ventana + QStringLiteral(" / ") + w->metaObject()->className() + QLatin1Char(' ') + w->objectName() +
                     QStringLiteral(": \"") + texto.left(60) + QStringLiteral("\" needs ") + QString::number(ancho) +
                     QLatin1Char('x') + QString::number(alto) + QStringLiteral(", has ") +
                     QString::number(lugar.width()) + QLatin1Char('x') + QString::number(lugar.height());
    }
    return r;
}

// Lays the window out as it will be seen, then measures. With VQ_CAPTURAS
// set to a folder, each window is also saved there as a picture to look at.
QStringList Mirar(QWidget* w, const QString& ventana) {
    w->show();
    QApplication::processEvents();
    const QString carpeta = qEnvironmentVariable("VQ_CAPTURAS");
    if (!carpeta.isEmpty())
        w->grab().save(carpeta + QLatin1Char('/') + ventana + QLatin1Char('_') +
                       QString::number(QFontInfo(w->font()).pointSizeF()) + QStringLiteral(".png"));
    return Cortadas(w, ventana);
}

class Leyendas : public prueba::DisenadorEnDemo, public ::testing::WithParamInterface<double> {
protected:
    void SetUp() override {
        fuenteAnterior_ = QApplication::font();
        QFont f = fuenteAnterior_;
        f.setPointSizeF(f.pointSizeF() * GetParam());
        QApplication::setFont(f);
        DisenadorEnDemo::SetUp();
    }
    void TearDown() override {
        DisenadorEnDemo::TearDown();
        QApplication::setFont(fuenteAnterior_);
    }
    QFont fuenteAnterior_;
};

TEST_P(Leyendas, CadaLeyendaSeVeEntera) {
    QStringList cortadas;
    auto mirar = [&](QWidget* w, const QString& nombre) { cortadas << Mirar(w, nombre); };

    // The start-up window opens maximised: on a common laptop screen, after a
    // view ran.
    ventana->resize(1366, 768);
    ventana->cboVista->setEditText(QStringLiteral("Completa"));
    ventana->CmdEjecutar_Click();
    mirar(ventana.get(), QStringLiteral("FrmPrincipal"));

    // The designer, each tab, with a saved view loaded and in advanced mode.
    guion = [&](audit::FrmFiltrosVentana& v) {
        Nombrar(v, QStringLiteral("Leyendas"));
        for (int i = 0; i < v.SSTab1->count(); ++i) {
            v.SSTab1->setCurrentIndex(i);
            mirar(&v, QStringLiteral("FrmFiltros ") + v.SSTab1->tabText(i));
        }
        v.SSTab1->setCurrentIndex(3);
        v.chkAvanzada->click();
        v.txtConsulta->setPlainText(QStringLiteral("SELECT * FROM ss_auditoria"));
        v.cmdOK->click();
        ClicEnItem(v.LstVistas, QStringLiteral("Leyendas"));
        mirar(&v, QStringLiteral("FrmFiltros avanzada"));
        ClicEnItem(v.LstVistas, QStringLiteral("Completa"));
        mirar(&v, QStringLiteral("FrmFiltros vista cargada"));
        v.cmdCancel->click();
    };
    ventana->ImgConfig_Click();

    {
        audit::ControlFiltros control;
        mirar(&control, QStringLiteral("ControlFiltros"));
    }
    {
        grid::FrmCampos campos;
        campos.gCampos = QStringLiteral("fechaHora|usuario|importe|menu");
        campos.Form_Load();
        mirar(&campos, QStringLiteral("FrmCampos"));
    }
    {
        audit::Tramvel reporte;
        reporte.Form_Load();
        mirar(&reporte, QStringLiteral("Tramvel"));
    }
    {
        audit::FrmVisualizaTxt texto;
        mirar(&texto, QStringLiteral("FrmVisualizaTxt"));
    }
    // The lookup dialogs, list and tree, over the same rows.
    auto consulta = [&]<typename Dialogo>(Dialogo& d, const QString& nombre) {
        d.SQL = QStringLiteral("select Nombre, Descripcion from TA_USUARIOS");
        d.Cargar();
        mirar(&d, nombre);
    };
    {
        lookup::Lib_FrmCons3 lista;
        consulta(lista, QStringLiteral("Lib_FrmCons3"));
        lookup::Lib_FrmCons3Tree arbol;
        consulta(arbol, QStringLiteral("Lib_FrmCons3Tree"));
    }
    {
        startup::frmAcceso& acceso = startup::FormularioAcceso();
        mirar(&acceso, QStringLiteral("frmAcceso"));
        acceso.hide();
    }
    {
        startup::FrmMsgBox caja;
        caja.Mensaje = QStringLiteral("No se puede ver el Comprobante");
        caja.Titulo = QStringLiteral("Aviso al operador");
        caja.ActualizarLeyenda();
        caja.MostrarImagen(64);
        mirar(&caja, QStringLiteral("FrmMsgBox"));
    }
    {
        startup::Dll_Display cartel;
        cartel.CartelInicio(QStringLiteral("Conectando Base de Datos"), true);
        mirar(&cartel.Formulario(), QStringLiteral("Cartel"));
        cartel.CartelCerrar();
    }
    {
        audit::FrmPrincipalCli23 control;
        mirar(&control, QStringLiteral("FrmPrincipalCli23"));
    }
    EXPECT_TRUE(cortadas.isEmpty()) << qPrintable(cortadas.join(QLatin1Char('\n')));
}

INSTANTIATE_TEST_SUITE_P(Fuentes, Leyendas, ::testing::Values(1.0, 1.35));

}  // namespace
