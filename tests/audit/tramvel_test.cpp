// The user-access report form: its controls, the user list, the date check,
// the lookups, keys and the toolbar.
#include "audit/apoyo_ventana.h"
#include "audit/barra_reporte.h"
#include "audit/tramvel_apoyo.h"
#include "db/db_dll.h"
#include "support/dialogos_guionados.h"
#include "support/tecleo_fecha.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QSet>
#include <QTextEdit>
#include <QToolButton>

namespace {

using prueba::FormularioReporte;

QStringList Elementos(const QComboBox* c) {
    QStringList r;
    for (int i = 0; i < c->count(); ++i) r << c->itemText(i);
    return r;
}

void Tecla(QWidget* w, int tecla, const QString& texto = QString()) {
    QKeyEvent k(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
    QApplication::sendEvent(w, &k);
}

void Clic(QWidget* w, Qt::MouseButton boton) {
    QMouseEvent m(QEvent::MouseButtonPress, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), boton, boton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &m);
}

void Enfocar(QWidget* w) {
    w->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
}

using FormularioUsuarios = FormularioReporte;

TEST_F(FormularioUsuarios, ListaTodosMenosElSoporteRecortadosYEnElOrdenDeLaBase) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Reporte Control de Acceso Usuarios"));
    EXPECT_EQ(form->UsuarioExcluido, QStringLiteral("SUPERVISOR QUORVEX JQ"));
    EXPECT_EQ(Elementos(form->Cmb_U0),
              (QStringList{"ADMINISTRADOR", "ANA", "O'BRIEN", "MARTA", "CARLOS"}));
    EXPECT_TRUE(form->Cmb_U0->currentText().isEmpty());
    EXPECT_EQ(Elementos(form->Cmb_Tipo_Accion),
              (QStringList{"Alta", "Baja", QString::fromUtf8("Modificación"), "Eliminados",
                           QString::fromUtf8("Autorización de Ordenes de Compra Bloqueadas")}));
    EXPECT_EQ(form->Cmb_Tipo_Accion->currentIndex(), -1);
    EXPECT_FALSE(form->chkDetallado->isChecked());
    EXPECT_FALSE(form->frmComprobante->isEnabled());
    EXPECT_FALSE(form->TBarRep1->HabilitarConsulta());

    // A padded name is trimmed and a NULL name is no entry; the support user
    // is the installation's setting, compared as a literal.
    db::gDB().EjecutaConsultaSQL(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE) VALUES ('  PEDRO  ')"));
    db::gDB().EjecutaConsultaSQL(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE) VALUES (NULL)"));
    ASSERT_TRUE(entorno().FijarInstalacion(QStringLiteral("UsuarioSoporte"), QStringLiteral("O'BRIEN")));
    audit::Tramvel otro;
    otro.Form_Load();
    EXPECT_EQ(Elementos(otro.Cmb_U0),
              (QStringList{"ADMINISTRADOR", "ANA", "MARTA", "CARLOS", "SUPERVISOR QUORVEX JQ", "PEDRO"}));
    EXPECT_TRUE(Preguntas().isEmpty());
}

// Each caption on its control, the controls of a line left to right without
// a caption running into the next one, the groups top to bottom; after the
// load a caption wider than its place (other fonts) grows and the control
// beside it gives way, keeping its right edge.
TEST_F(FormularioReporte, ControlesEnSuLugarYOrdenDeTabulacion) {
    audit::Tramvel d;
    const struct {
        QWidget* control;
        const char* texto;
    } casos[] = {
        {d.Frame1, "Usuario"},        {d.Label1[0], "Desde"},     {d.Cmb_U0, ""},
        {d.Frame2, "Fecha"},          {d.Label1[1], "Desde"},     {d.txtFields[0], ""},
        {d.Label2_1, "Hasta"},        {d.txtFields[1], ""},       {d.chkDetallado, "Detallar acciones"},
        {d.frmComprobante, "Comprobante"}, {d.Label4_0, "Tipo"},  {d.txtFields[3], ""},
        {d.Label4_6, "Nro."},         {d.txtFields[2], ""},       {d.txtFields[5], ""},
        {d.txtFields[4], ""},         {d.Label1[2], "Tipo de Acción"}, {d.Cmb_Tipo_Accion, ""},
        {d.TBarRep1, ""},
    };
    // The form and the frames and lists along its width widen only by what a
    // whole date needs in the date boxes (fonts wider than the designed one).
    const int sobra = form->width() - d.width();
    EXPECT_GE(sobra, 0);
    EXPECT_EQ(form->height(), d.height());
    const QSet<QString> ensanchados{"TBarRep1", "Frame1", "Frame2", "frmComprobante", "Cmb_U", "Cmb_Tipo_Accion"};
    const QSet<QWidget*> fechas{d.txtFields[0], d.txtFields[1]};
    for (const auto& c : casos) {
        const auto* cargado = form->findChild<QWidget*>(c.control->objectName());
        ASSERT_NE(cargado, nullptr);
        EXPECT_EQ(cargado->parentWidget()->objectName(), c.control->parentWidget()->objectName())
            << qPrintable(c.control->objectName());
        EXPECT_EQ(cargado->y(), c.control->y()) << qPrintable(c.control->objectName());
        EXPECT_EQ(cargado->height(), c.control->height()) << qPrintable(c.control->objectName());
        if (!qobject_cast<QLabel*>(c.control) && !qobject_cast<QCheckBox*>(c.control) && !fechas.contains(c.control)) {
            const int mas = ensanchados.contains(c.control->objectName()) ? sobra : 0;
            EXPECT_EQ(cargado->geometry().right(), c.control->geometry().right() + mas)
                << qPrintable(c.control->objectName());
        }
        QString texto;
        if (auto* l = qobject_cast<QLabel*>(c.control)) texto = l->text();
        if (auto* g = qobject_cast<QGroupBox*>(c.control)) texto = g->title();
        if (auto* k = qobject_cast<QCheckBox*>(c.control)) texto = k->text();
        EXPECT_EQ(texto, QString::fromUtf8(c.texto)) << qPrintable(c.control->objectName());
    }

    // Where a control's content ends: a one-line caption ends with its text.
    auto finContenido = [](const QWidget* w) {
        const auto* l = qobject_cast<const QLabel*>(w);
        return l && !l->wordWrap() ? l->x() + l->sizeHint().width() : w->x() + w->width();
    };
    const QList<QList<QWidget*>> lineas{
        {form->Label1[0], form->Cmb_U0},
        {form->Label1[1], form->txtFields[0], form->Label2_1, form->txtFields[1]},
        {form->Label4_0, form->txtFields[3]},
        {form->Label4_6, form->txtFields[2], form->txtFields[5], form->txtFields[4]},
        {form->Label1[2], form->Cmb_Tipo_Accion},
    };
    for (const QList<QWidget*>& linea : lineas) {
        for (qsizetype i = 1; i < linea.size(); ++i) {
            const QWidget* antes = linea[i - 1];
            const QWidget* despues = linea[i];
            const QString par = antes->objectName() + QStringLiteral(" / ") + despues->objectName();
            EXPECT_EQ(antes->parentWidget(), despues->parentWidget()) << qPrintable(par);
            EXPECT_LE(finContenido(antes), despues->x()) << qPrintable(par);
            // On one line: each one's middle within the other's height.
            EXPECT_TRUE(antes->y() <= despues->geometry().center().y() &&
                        despues->geometry().center().y() <= antes->geometry().bottom()) << qPrintable(par);
        }
    }
    // The groups one under the other, sharing at most a border line.
    const QList<QWidget*> columna{form->TBarRep1, form->Frame1, form->Frame2, form->chkDetallado,
                                  form->frmComprobante};
    for (qsizetype i = 1; i < columna.size(); ++i)
        EXPECT_GE(columna[i]->y(), columna[i - 1]->geometry().bottom()) << qPrintable(columna[i]->objectName());

    // Data field, lookup tag and length of each box of the array.
    const struct {
        const char* campo;
        const char* etiqueta;
        int largo;
    } cajas[] = {{"fecha_desde", "FECHA", 10}, {"fecha_hasta", "FECHA", 10}, {"Sucursal", "", 4},
                 {"TC", "V_TA_CPTE", 4},        {"Letra", "", 1},              {"Numero", "", 8}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(form->Caja(QString::fromLatin1(cajas[i].campo).toUpper()), form->txtFields[i]);
        EXPECT_EQ(form->txtFields[i]->property("etiqueta").toString(), QLatin1String(cajas[i].etiqueta));
        EXPECT_EQ(form->txtFields[i]->maxLength(), cajas[i].largo);
    }
    EXPECT_TRUE(form->txtFields[0]->font().bold());
    EXPECT_EQ(form->Caja(QStringLiteral("nada")), nullptr);

    // Tab order; the voucher boxes take no focus while their frame is off.
    Mostrar();
    const QList<QWidget*> completo{form->Cmb_U0,       form->txtFields[0], form->txtFields[1],
                                   form->chkDetallado, form->txtFields[3], form->txtFields[2],
                                   form->txtFields[5], form->txtFields[4], form->Cmb_Tipo_Accion};
    auto recorrer = [&](int pasos) {
        QList<QWidget*> vistos;
        Enfocar(form->Cmb_U0);
        for (int i = 0; i < pasos; ++i) {
            vistos << QApplication::focusWidget();
            Tecla(QApplication::focusWidget(), Qt::Key_Tab);
            QApplication::processEvents();
        }
        return vistos;
    };
    EXPECT_EQ(recorrer(5), (QList<QWidget*>{form->Cmb_U0, form->txtFields[0], form->txtFields[1],
                                            form->chkDetallado, form->Cmb_U0}));
    form->chkDetallado->setChecked(true);
    EXPECT_EQ(recorrer(9), completo);
}

TEST_F(FormularioReporte, DetallarHabilitaElComprobanteYLoDeshabilitaConservandoLosValores) {
    form->chkDetallado->click();
    EXPECT_TRUE(form->frmComprobante->isEnabled());
    Caja("Numero")->setText(QStringLiteral("123"));
    form->Cmb_Tipo_Accion->setCurrentIndex(1);
    form->chkDetallado->click();
    EXPECT_FALSE(form->frmComprobante->isEnabled());
    EXPECT_EQ(Caja("Numero")->text(), QStringLiteral("123"));
    EXPECT_EQ(form->Cmb_Tipo_Accion->currentText(), QStringLiteral("Baja"));
    form->HabilitarComprobante(form->Cmb_Tipo_Accion);
    EXPECT_FALSE(form->frmComprobante->isEnabled());
}

TEST_F(FormularioReporte, ValidacionDeFechas) {
    const QString incorrecta = QStringLiteral("La fecha ingresada no es correcta!!");
    const QString mayor = QStringLiteral("La fecha desde es mayor que la fecha Hasta");
    const struct {
        const char* desde;
        const char* hasta;
        int validada;   // index of the box checked
        const QString* mensaje;
    } casos[] = {
        {"", "", 0, nullptr},
        {"  ", "", 1, nullptr},
        {"31/02/2024", "", 0, &incorrecta},
        {"1/3/2024", "", 0, nullptr},
        {"", "hoy", 1, &incorrecta},
        {"", "31/12/2024", 1, nullptr},
        {"02/03/2024", "01/03/2024", 1, &mayor},
        {"01/03/2024", "01/03/2024", 1, nullptr},
        {"2024-03-01", "02/03/2024", 1, nullptr},
        // A Desde that is no date has its own check; the Hasta passes.
        {"31/02/2024", "01/03/2024", 1, nullptr},
        // Only the dates are checked when Enter is pressed.
        {"31/02/2024", "", 5, nullptr},
    };
    Mostrar();
    form->chkDetallado->setChecked(true);
    for (const auto& c : casos) {
        Preguntas().clear();
        Caja("FECHA_DESDE")->setText(QString::fromLatin1(c.desde));
        Caja("FECHA_HASTA")->setText(QString::fromLatin1(c.hasta));
        Caja("Numero")->setText(QStringLiteral("abc"));
        QLineEdit* caja = form->txtFields[c.validada];
        Enfocar(caja);
        Tecla(caja, Qt::Key_Return, QStringLiteral("\r"));
        QApplication::processEvents();
        const std::string id = std::string(c.desde) + " / " + c.hasta + " #" + std::to_string(c.validada);
        EXPECT_EQ(form->CampoInvalido, c.mensaje != nullptr) << id;
        if (c.mensaje) {
            ASSERT_EQ(Preguntas().size(), 1) << id;
            EXPECT_EQ(Preguntas()[0].texto, *c.mensaje) << id;
            EXPECT_EQ(Preguntas()[0].titulo, QStringLiteral("Aviso al operador...")) << id;
            EXPECT_EQ(Preguntas()[0].estilo, ui::kSoloAceptar + ui::kIconoInformacion) << id;
            EXPECT_EQ(QApplication::focusWidget(), caja) << id;   // the box keeps the focus
        } else {
            EXPECT_TRUE(Preguntas().isEmpty()) << id;
            EXPECT_NE(QApplication::focusWidget(), caja) << id;   // Enter moved on
        }
    }
}

// The date boxes show a whole date beside their calendar button and take
// typing and every paste by one rule (their right button is the date lookup:
// they have no menu); what they then hold is what Enter checks and the
// report reads.
TEST_F(FormularioReporte, LasFechasTomanElTecleoYLoPegado) {
    Mostrar();
    for (const char* campo : {"FECHA_DESDE", "FECHA_HASTA"}) {
        QLineEdit* caja = Caja(campo);
        EXPECT_EQ(prueba::FechaCortada(caja, QStringLiteral("28/08/2028")), "") << campo;
        prueba::ProbarTecleoFecha(caja);
        for (const auto camino : {prueba::Pegado::Teclado, prueba::Pegado::Soltar, prueba::Pegado::BotonMedio})
            prueba::ProbarPegadoFecha(caja, camino);
    }

    // "24" is 2024 (today is 10/06/2024).
    entorno().App().ahora = QDateTime(QDate(2024, 6, 10), QTime(9, 0));
    QLineEdit* desde = Caja("FECHA_DESDE");
    QLineEdit* hasta = Caja("FECHA_HASTA");
    desde->setText(QStringLiteral("01/03/2024"));
    const struct {
        const char* teclas;
        const char* texto;     // what the box holds
        const char* mensaje;   // empty: accepted
    } casos[] = {
        {"29/2", "29/02/____", "La fecha ingresada no es correcta!!"},
        {"29-2-24", "29/02/2024", "La fecha desde es mayor que la fecha Hasta"},
        {"\b", "", ""},
        {"2.3.24", "02/03/2024", ""},
    };
    for (const auto& c : casos) {
        Preguntas().clear();
        prueba::ReemplazarTecleando(hasta, c.teclas);
        QTest::keyClick(hasta, Qt::Key_Return);
        EXPECT_EQ(hasta->text(), QString::fromLatin1(c.texto)) << c.teclas;
        if (*c.mensaje) {
            ASSERT_EQ(Preguntas().size(), 1) << c.teclas;
            EXPECT_EQ(Preguntas()[0].texto, QString::fromLatin1(c.mensaje)) << c.teclas;
        } else {
            EXPECT_TRUE(Preguntas().isEmpty()) << c.teclas;
        }
    }

    // Half typed and printed with the toolbar, whose buttons take no focus:
    // the report reads the whole date.
    form->Cmb_U0->setEditText(QString());
    prueba::ReemplazarTecleando(desde, "1/3/24");
    EXPECT_EQ(desde->text(), QStringLiteral("01/03/24__"));
    Preguntas().clear();
    motor().pedidos.clear();
    QTest::mouseClick(form->TBarRep1->Boton(QStringLiteral("PANTALLA")), Qt::LeftButton);
    EXPECT_TRUE(Preguntas().isEmpty());
    ASSERT_EQ(motor().pedidos.size(), 1);
    EXPECT_EQ(motor().pedidos[0].formulaSeleccion,
              QStringLiteral("{control_acceso.ingreso} >= Date(2024,03,01)  AND {control_acceso.ingreso} <= "
                             "Date(2024,03,02) "));
    EXPECT_EQ(desde->text(), QStringLiteral("01/03/2024"));

    // The calendar button picks its own box's date: the chooser opens on the
    // date the box holds (today when none) and its Cancel keeps the box, the
    // other box untouched. F3 opens it on the box's date too.
    ASSERT_EQ(desde->text(), QStringLiteral("01/03/2024"));
    ASSERT_EQ(hasta->text(), QStringLiteral("02/03/2024"));
    const struct {
        QLineEdit* caja;
        int indice;
        const char* antes;      // null: as it is
        QVariant respuesta;     // invalid: Cancel
        QDate inicial;
        const char* despues;
    } botones[] = {
        {hasta, 1, nullptr, QDate(2024, 3, 9), QDate(2024, 3, 2), "09/03/2024"},
        {desde, 0, nullptr, QVariant(), QDate(2024, 3, 1), "01/03/2024"},
        {hasta, 1, nullptr, QVariant(), QDate(2024, 3, 9), "09/03/2024"},
        {desde, 0, "", QVariant(), QDate(2024, 6, 10), ""},
        {desde, 0, "", QDate(2024, 2, 29), QDate(2024, 6, 10), "29/02/2024"},
        {hasta, 1, "15/__/2024", QVariant(), QDate(2024, 6, 10), "15/__/2024"},
    };
    for (const auto& b : botones) {
        const std::string id = b.caja->objectName().toStdString() + " " + (b.antes ? b.antes : "") + " -> " + b.despues;
        if (b.antes) b.caja->setText(QString::fromLatin1(b.antes));
        QLineEdit* otra = b.caja == desde ? hasta : desde;
        const QString otraAntes = otra->text();
        auto* boton = b.caja->findChild<QToolButton*>();
        ASSERT_NE(boton, nullptr);
        Preguntas().clear();
        entorno().Dialogos().respuestas.clear();
        if (b.respuesta.isValid()) entorno().Dialogos().Responder(b.respuesta);
        QTest::mouseClick(boton, Qt::LeftButton);
        ASSERT_EQ(Preguntas().size(), 1) << id;
        EXPECT_EQ(Preguntas()[0].tipo, QStringLiteral("Fecha")) << id;
        EXPECT_EQ(Preguntas()[0].datos.value("inicial").toDate(), b.inicial) << id;
        EXPECT_EQ(b.caja->text(), QString::fromLatin1(b.despues)) << id;
        EXPECT_EQ(otra->text(), otraAntes) << id;
        EXPECT_EQ(form->CampoActual, b.indice) << id;
        EXPECT_EQ(QApplication::focusWidget(), b.caja) << id;
    }
    Enfocar(desde);
    Preguntas().clear();
    entorno().Dialogos().Responder(QDate(2024, 4, 1));
    QTest::keyClick(desde, Qt::Key_F3);
    ASSERT_EQ(Preguntas().size(), 1);
    EXPECT_EQ(Preguntas()[0].datos.value("inicial").toDate(), QDate(2024, 2, 29));
    EXPECT_EQ(desde->text(), QStringLiteral("01/04/2024"));
}

TEST_F(FormularioReporte, ConsultarCampoSegunElCampoActual) {
    entorno().App().ahora = QDateTime(QDate(2024, 6, 10), QTime(9, 0));
    form->chkDetallado->setChecked(true);
    const struct {
        int actual;          // CampoActual
        QVariant respuesta;  // what the date chooser answers
        int cambiada;        // the box that changes, -1 none
        const char* texto;   // its text afterwards
        const char* pedido;  // the question asked, "" none
        QDate inicial;       // where the date chooser starts
    } casos[] = {
        {0, QDate(2024, 3, 5), 0, "05/03/2024", "Fecha", QDate(2024, 6, 10)},
        // Each date box starts from its own date (today when it holds none),
        // and a cancelled chooser leaves it as it was.
        {1, QVariant(), -1, "", "Fecha", QDate(2024, 6, 10)},
        {1, QDate(2024, 3, 31), 1, "31/03/2024", "Fecha", QDate(2024, 6, 10)},
        {1, QVariant(), -1, "", "Fecha", QDate(2024, 3, 31)},
        {0, QVariant(), -1, "", "Fecha", QDate(2024, 3, 5)},
        {2, QDate(2024, 1, 1), -1, "", "", {}},
        {5, QDate(2024, 1, 1), -1, "", "", {}},
    };
    for (const auto& c : casos) {
        Preguntas().clear();
        entorno().Dialogos().respuestas.clear();
        if (c.respuesta.isValid()) entorno().Dialogos().Responder(c.respuesta);
        Caja("TC")->setText(QStringLiteral(" fc "));
        Caja("Sucursal")->setText(QStringLiteral("7"));
        QStringList antes;
        for (QLineEdit* caja : form->txtFields) antes << caja->text();
        form->CampoActual = qint16(c.actual);
        form->TBarRep1_Comando(QStringLiteral("consultar"));
        const std::string id = "campo " + std::to_string(c.actual);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(form->txtFields[i]->text(), i == c.cambiada ? QString::fromLatin1(c.texto) : antes[i])
                << id << " caja " << i;
        if (!*c.pedido) {
            EXPECT_TRUE(Preguntas().isEmpty()) << id;
            continue;
        }
        ASSERT_EQ(Preguntas().size(), 1) << id;
        const ui::Pregunta& p = Preguntas()[0];
        EXPECT_EQ(p.tipo, QLatin1String(c.pedido)) << id;
        EXPECT_EQ(p.datos.value("inicial").toDate(), c.inicial) << id;
    }
}

// However the calendar is asked for, F3 in a date box or a right click on
// one, it acts on that box: it opens on the date the box holds (today by the
// application's clock when none), Cancel leaves the box as it was and a date
// chosen goes into it; the other box is never touched. A cancelled "Hasta"
// still bounds the report.
TEST_F(FormularioReporte, CadaCaminoAlCalendarioActuaSobreSuCaja) {
    Mostrar();
    entorno().App().ahora = QDateTime(QDate(2026, 6, 16), QTime(9, 0));
    QLineEdit* desde = Caja("FECHA_DESDE");
    QLineEdit* hasta = Caja("FECHA_HASTA");
    const QDate hoy(2026, 6, 16);
    const struct {
        bool f3;             // else the right button
        QLineEdit* caja;
        QWidget* foco;       // where the focus was before (F3 is pressed in the box)
        const char* fecha;   // what the box holds
        QDate inicial;
    } casos[] = {
        {true, hasta, hasta, "10/12/2026", QDate(2026, 12, 10)},
        {true, desde, desde, "01/12/2026", QDate(2026, 12, 1)},
        {true, hasta, hasta, "", hoy},
        {false, hasta, desde, "10/12/2026", QDate(2026, 12, 10)},
        {false, desde, hasta, "01/12/2026", QDate(2026, 12, 1)},
        {false, desde, form->Cmb_U0, "", hoy},
    };
    for (const auto& c : casos) {
        const std::string id = std::string(c.f3 ? "F3 " : "derecho ") + c.caja->objectName().toStdString() + " '" +
                               c.fecha + "'";
        desde->setText(QStringLiteral("01/12/2026"));
        hasta->setText(QStringLiteral("10/12/2026"));
        c.caja->setText(QString::fromLatin1(c.fecha));
        QLineEdit* otra = c.caja == desde ? hasta : desde;
        const QString otraAntes = otra->text();
        Enfocar(c.foco);
        // Cancel first, then a date chosen.
        for (const QVariant& respuesta : {QVariant(), QVariant(QDate(2026, 12, 24))}) {
            Preguntas().clear();
            entorno().Dialogos().respuestas.clear();
            if (respuesta.isValid()) entorno().Dialogos().Responder(respuesta);
            if (c.f3)
                QTest::keyClick(c.caja, Qt::Key_F3);
            else
                Clic(c.caja, Qt::RightButton);
            ASSERT_EQ(Preguntas().size(), 1) << id;
            EXPECT_EQ(Preguntas()[0].tipo, QStringLiteral("Fecha")) << id;
            EXPECT_EQ(Preguntas()[0].datos.value("inicial").toDate(), c.inicial) << id;
            EXPECT_EQ(c.caja->text(), respuesta.isValid() ? QStringLiteral("24/12/2026") : QString::fromLatin1(c.fecha))
                << id;
            EXPECT_EQ(otra->text(), otraAntes) << id;
            EXPECT_EQ(QApplication::focusWidget(), c.caja) << id;
            EXPECT_EQ(form->txtFields[form->CampoActual], c.caja) << id;
        }
    }

    // Away from the boxes F3 consults nothing, whichever box had the focus.
    Enfocar(hasta);
    Enfocar(form->chkDetallado);
    Preguntas().clear();
    QTest::keyClick(form->chkDetallado, Qt::Key_F3);
    EXPECT_TRUE(Preguntas().isEmpty());

    // Cancelled in "Hasta", the report still ends on its date.
    desde->setText(QStringLiteral("01/12/2026"));
    hasta->setText(QStringLiteral("10/12/2026"));
    form->Cmb_U0->setEditText(QString());
    Enfocar(hasta);
    Preguntas().clear();
    entorno().Dialogos().respuestas.clear();
    QTest::keyClick(hasta, Qt::Key_F3);
    motor().pedidos.clear();
    QTest::keyClick(hasta, Qt::Key_F5);
    ASSERT_EQ(motor().pedidos.size(), 1);
    EXPECT_EQ(motor().pedidos[0].formulaSeleccion,
              QStringLiteral("{control_acceso.ingreso} >= Date(2026,12,01)  AND {control_acceso.ingreso} <= "
                             "Date(2026,12,10) "));
}

TEST_F(FormularioReporte, ElFocoDecideLaConsultaYElBotonDerechoConsultaLaCajaPulsada) {
    Mostrar();
    form->chkDetallado->setChecked(true);
    const struct {
        QWidget* control;
        int actual;
        bool consulta;
    } focos[] = {
        {form->txtFields[1], 1, true}, {form->txtFields[2], 2, false}, {form->txtFields[3], 3, true},
        {form->Cmb_U0, 3, false},      {form->txtFields[0], 0, true},  {form->Cmb_Tipo_Accion, 0, false},
        {form->txtFields[1], 1, true}, {form->chkDetallado, 1, false},
    };
    for (const auto& f : focos) {
        Enfocar(f.control);
        EXPECT_EQ(form->CampoActual, f.actual) << qPrintable(f.control->objectName());
        EXPECT_EQ(form->TBarRep1->HabilitarConsulta(), f.consulta) << qPrintable(f.control->objectName());
        EXPECT_EQ(form->TBarRep1->Boton("CONSULTAR")->isEnabled(), f.consulta);
    }
    // Focus on a box selects its text.
    Caja("Numero")->setText(QStringLiteral("123"));
    Enfocar(Caja("Numero"));
    EXPECT_EQ(Caja("Numero")->selectedText(), QStringLiteral("123"));

    // The Desde box had the focus last: a right click on the Hasta box opens
    // the date chooser for the Hasta box, which takes the focus.
    Enfocar(form->txtFields[0]);
    entorno().Dialogos().Responder(QDate(2024, 2, 29));
    Clic(form->txtFields[1], Qt::RightButton);
    ASSERT_EQ(Preguntas().size(), 1);
    EXPECT_EQ(Preguntas()[0].tipo, QStringLiteral("Fecha"));
    EXPECT_EQ(form->txtFields[1]->text(), QStringLiteral("29/02/2024"));
    EXPECT_TRUE(form->txtFields[0]->text().isEmpty());
    EXPECT_EQ(form->CampoActual, 1);
    EXPECT_EQ(QApplication::focusWidget(), form->txtFields[1]);
    // A left click gives the focus to the clicked box.
    Clic(Caja("TC"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(form->CampoActual, 3);
    // The branch box has no lookup: a right click on it asks nothing, also
    // while a date box has the focus.
    for (QWidget* foco : {static_cast<QWidget*>(Caja("Sucursal")), static_cast<QWidget*>(form->txtFields[0])}) {
        Enfocar(foco);
        Preguntas().clear();
        Clic(Caja("Sucursal"), Qt::RightButton);
        EXPECT_TRUE(Preguntas().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), foco);
    }
}

TEST_F(FormularioReporte, TeclasDeLasCajasYDeLasListas) {
    Mostrar();
    form->chkDetallado->setChecked(true);

    // Control characters other than backspace never reach a box.
    Enfocar(Caja("Letra"));
    Tecla(Caja("Letra"), Qt::Key_A, QStringLiteral("a"));
    Tecla(Caja("Letra"), Qt::Key_Tab, QStringLiteral("\x01"));
    EXPECT_EQ(Caja("Letra")->text(), QStringLiteral("a"));

    // The action list ignores typing; Enter moves on; Tab still leaves it.
    Enfocar(form->Cmb_Tipo_Accion);
    for (const int t : {int(Qt::Key_Down), int(Qt::Key_B), int(Qt::Key_End)})
        Tecla(form->Cmb_Tipo_Accion, t, t == Qt::Key_B ? QStringLiteral("b") : QString());
    EXPECT_EQ(form->Cmb_Tipo_Accion->currentIndex(), -1);
    EXPECT_EQ(QApplication::focusWidget(), form->Cmb_Tipo_Accion);
    Tecla(form->Cmb_Tipo_Accion, Qt::Key_Return, QStringLiteral("\r"));
    QApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), form->Cmb_Tipo_Accion);

    // Enter in the user box moves on to the Desde date.
    Enfocar(form->Cmb_U0);
    form->Cmb_U0->setEditText(QStringLiteral("ana"));
    Tecla(QApplication::focusWidget(), Qt::Key_Return, QStringLiteral("\r"));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), form->txtFields[0]);
    EXPECT_EQ(form->Cmb_U0->currentText().toUpper(), QStringLiteral("ANA"));
    EXPECT_EQ(form->Cmb_U0->count(), 5);   // a typed name is no new entry
}

TEST(BarraReporte, BotonesYTeclasLevantanSusComandos) {
    audit::BarraReporte barra;
    QStringList comandos;
    QObject::connect(&barra, &audit::BarraReporte::Comando, [&](const QString& c) { comandos << c; });
    const struct {
        const char* comando;
        int tecla;
        const char* ayuda;
    } casos[] = {{"PANTALLA", Qt::Key_F5, "F5"},
                 {"IMPRESORA", Qt::Key_F6, "F6"},
                 {"CONSULTAR", Qt::Key_F3, "F3"},
                 {"CERRAR", Qt::Key_F10, "F10"}};
    barra.SetHabilitarConsulta(true);
    for (const auto& c : casos) {
        QToolButton* b = barra.Boton(QLatin1String(c.comando));
        ASSERT_NE(b, nullptr) << c.comando;
        EXPECT_TRUE(b->toolTip().contains(QLatin1String(c.ayuda))) << c.comando;
        EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
        comandos.clear();
        b->click();
        EXPECT_TRUE(barra.ProcesarTecla(c.tecla));
        EXPECT_EQ(comandos, (QStringList{QLatin1String(c.comando), QLatin1String(c.comando)}));
    }
    comandos.clear();
    EXPECT_FALSE(barra.ProcesarTecla(Qt::Key_A));
    EXPECT_FALSE(barra.ProcesarTecla(Qt::Key_Return));
    // Without a lookup for the field, neither its button nor its key consult.
    barra.SetHabilitarConsulta(false);
    EXPECT_FALSE(barra.HabilitarConsulta());
    EXPECT_TRUE(barra.ProcesarTecla(Qt::Key_F3));
    barra.Boton("CONSULTAR")->click();
    EXPECT_TRUE(comandos.isEmpty());
}

// F5 and F6 run the report wherever the focus is, the user box that has it
// when the form opens and the action list included; once each, also from a
// text box, which hands its keys to the toolbar as well.
TEST_F(FormularioReporte, F5YF6DesdeCualquierCampo) {
    Mostrar();
    form->chkDetallado->setChecked(true);
    form->HabilitarComprobante(form->chkDetallado);
    const struct {
        QWidget* campo;
        int tecla;
        qint16 destino;
    } casos[] = {
        {form->Cmb_U0, Qt::Key_F5, kit::DLL_Print::DestinoPantalla},
        {form->Cmb_U0, Qt::Key_F6, kit::DLL_Print::DestinoImpresora},
        {form->Cmb_Tipo_Accion, Qt::Key_F5, kit::DLL_Print::DestinoPantalla},
        {form->txtFields[0], Qt::Key_F6, kit::DLL_Print::DestinoImpresora},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo->objectName().toStdString());
        Enfocar(c.campo);
        ASSERT_TRUE(c.campo->hasFocus());
        motor().pedidos.clear();
        Tecla(QApplication::focusWidget(), c.tecla);
        ASSERT_EQ(motor().pedidos.size(), 1);
        EXPECT_EQ(motor().pedidos.first().destino, c.destino);
    }
}

// Every caption shows whole inside its place, and every control lies inside
// its container (the toolbar reaches past the edges by design and keeps its
// buttons inside).
TEST_F(FormularioReporte, NadaQuedaCortado) {
    Mostrar();
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(form.get()) || w->isWindow() || w == form->TBarRep1) continue;
        QWidget* padre = w->parentWidget();
        if (padre->inherits("QComboBox") || padre->inherits("QLineEdit")) continue;
        if (padre == form->TBarRep1) {
            EXPECT_TRUE(form->rect().contains(w->geometry().translated(padre->pos()))) << qPrintable(w->objectName());
            continue;
        }
        EXPECT_TRUE(padre->rect().contains(w->geometry())) << qPrintable(w->objectName());
        if (auto* l = qobject_cast<QLabel*>(w)) {
            const int alto = l->wordWrap() ? l->heightForWidth(l->width()) : l->sizeHint().height();
            EXPECT_LE(alto, l->height()) << qPrintable(l->objectName());
            if (!l->wordWrap()) {
                EXPECT_LE(l->sizeHint().width(), l->width()) << qPrintable(l->objectName());
            }
        }
        if (auto* k = qobject_cast<QCheckBox*>(w)) {
            EXPECT_LE(k->sizeHint().width(), k->width());
        }
    }
    for (QToolButton* b : form->TBarRep1->findChildren<QToolButton*>())
        EXPECT_GE(b->width(), b->sizeHint().width()) << qPrintable(b->objectName());
}

}  // namespace

namespace {

class ReporteDesdeLaVentana : public prueba::VentanaEnDemo {};

TEST_F(ReporteDesdeLaVentana, CerrarOcultaYReporteLoMuestraConSusValores) {
    ventana->show();
    ventana->cmdReporte_Click();
    audit::Tramvel* form = audit::Tramvel::Instancia();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->isWindow());
    EXPECT_FALSE(form->isModal());
    EXPECT_EQ(form->parentWidget(), ventana.get());
    EXPECT_EQ(form->Cmb_U0->count(), 5);

    form->Cmb_U0->setEditText(QStringLiteral("MARTA"));
    form->Caja(QStringLiteral("FECHA_DESDE"))->setText(QStringLiteral("01/03/2024"));
    form->chkDetallado->setChecked(true);
    form->Caja(QStringLiteral("Numero"))->setText(QStringLiteral("55"));
    form->TBarRep1->Boton(QStringLiteral("CERRAR"))->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(ventana->isVisible());

    ventana->cmdReporte_Click();
    EXPECT_EQ(audit::Tramvel::Instancia(), form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Cmb_U0->currentText(), QStringLiteral("MARTA"));
    EXPECT_EQ(form->Caja(QStringLiteral("FECHA_DESDE"))->text(), QStringLiteral("01/03/2024"));
    EXPECT_TRUE(form->frmComprobante->isEnabled());
    EXPECT_EQ(form->Caja(QStringLiteral("Numero"))->text(), QStringLiteral("55"));
    EXPECT_EQ(form->Cmb_U0->count(), 5);   // the list is filled once
}

TEST_F(ReporteDesdeLaVentana, ElVisorDelRegistroSeCierraConCadaComando) {
    QFile log(entorno().Ruta(QStringLiteral("VQELI.LOG")));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.write("ELIMINADO FC 0001-00000001\r\n");
    log.close();
    ventana->cmdReporte_Click();
    audit::Tramvel* form = audit::Tramvel::Instancia();
    ASSERT_NE(form, nullptr);
    form->MostrarLogEliminados();
    ASSERT_NE(form->Visor(), nullptr);
    EXPECT_TRUE(form->Visor()->isVisible());
    EXPECT_EQ(form->Visor()->windowTitle(), QString::fromUtf8("Visualización de textos  (VQELI.LOG)"));
    EXPECT_TRUE(form->Visor()->txtTexto()->toPlainText().contains(QStringLiteral("0001-00000001")));
    form->TBarRep1_Comando(QStringLiteral("otra"));
    EXPECT_FALSE(form->Visor()->isVisible());
    EXPECT_TRUE(form->isVisible());
}

TEST_F(ReporteDesdeLaVentana, CerrarLaVentanaDelReporteTerminaElPrograma) {
    entorno().App().alTerminar = nullptr;   // recorded only
    ventana->show();
    ventana->cmdReporte_Click();
    QPointer<audit::Tramvel> form = audit::Tramvel::Instancia();
    ASSERT_TRUE(form);
    form->MostrarLogEliminados();
    QPointer<audit::FrmVisualizaTxt> visor = form->Visor();
    form->close();
    EXPECT_EQ(entorno().App().terminaciones, 1);
    EXPECT_EQ(entorno().App().ultimoCodigo, 0);
    EXPECT_EQ(audit::Tramvel::Instancia(), nullptr);
    EXPECT_FALSE(visor);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form);
}

}  // namespace
