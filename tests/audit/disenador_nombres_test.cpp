// View names, deletes and stored texts as users and other programs give
// them, and the start-up window's view list around the designer: each case
// drives the real designer and the real start-up window on the demo database.
#include "audit/apoyo_disenador.h"
#include "audit/fh_ocx.h"
#include "grid/vq_db_grid.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using audit::FrmFiltrosVentana;

class NombresYListas : public prueba::DisenadorEnDemo {
protected:
    void SetUp() override {
        DisenadorEnDemo::SetUp();
        ventana->FhOcx1->txtFechas(0)->setText(QStringLiteral("01/01/2000"));
        ventana->FhOcx1->txtFechas(1)->setText(
            prueba::EntornoPrueba::Referencia().date().toString(QStringLiteral("dd/MM/yyyy")));
        ventana->FhOcx1->txtFechas_LostFocus(0);
        todas = Columna(QStringLiteral("SELECT count(*) FROM ss_auditoria")).value(0).toLongLong();
    }
    // A view saved through the designer with its default fields.
    void Grabar(const QString& nombre) {
        guion = [&](FrmFiltrosVentana& v) {
            Nombrar(v, nombre);
            v.cmdOK->click();
            v.cmdCancel->click();
        };
        ventana->ImgConfig_Click();
        guion = nullptr;
    }
    // A view of ANA's rows saved under `nombre` with "&Grabar y Ejecutar",
    // the work done under a draft name and `nombre` typed last.
    void GrabarDeAna(const QString& nombre) {
        guion = [&](FrmFiltrosVentana& v) {
            Nombrar(v, QStringLiteral("Borrador"));
            Pestana(v, 2);
            Criterio(v, QStringLiteral("Usuario"), QStringLiteral("Igual a"), QStringLiteral("ANA"));
            Pestana(v, 0);
            Nombrar(v, nombre);
            v.CmdEjecutar->click();
            if (v.isVisible())
                SalirSinGrabar(v);
        };
        ventana->ImgConfig_Click();
        guion = nullptr;
    }
    qint64 DeAna() {
        return Columna(QStringLiteral("SELECT count(*) FROM ss_auditoria WHERE Usuario = 'ANA'")).value(0).toLongLong();
    }
    // The name typed in the designer and "Borrar", answering Yes to its question.
    void Borrar(const QString& nombre) {
        entorno().Dialogos().Responder(ui::DialogosGuionados::Calculada([](const ui::Pregunta& p) {
            return QVariant(p.texto.contains(QString::fromUtf8("¿Esta seguro")) ? ui::kSi : ui::kNo);
        }));
        guion = [&](FrmFiltrosVentana& v) {
            Nombrar(v, nombre);
            v.cmdBorrar->click();
            v.cmdCancel->click();
        };
        ventana->ImgConfig_Click();
        guion = nullptr;
        entorno().Dialogos().respuestas.clear();
    }
    // The start-up window runs the view typed in its combo; the rows it shows.
    qint64 Ejecutar(const QString& nombre) {
        ventana->VqDbGrid1->SetSQL(QString());
        ventana->cboVista->setEditText(nombre);
        ventana->CmdEjecutar_Click();
        return ventana->VqDbGrid1->TotalRegistros();
    }
    QStringList ListaPrincipal() const {
        QStringList r;
        for (int i = 0; i < ventana->cboVista->count(); ++i)
            r << ventana->cboVista->itemText(i);
        return r;
    }
    static bool PestanasDisponibles(const FrmFiltrosVentana& v) {
        return v.SSTab1->isTabEnabled(1) && v.SSTab1->isTabEnabled(2) && v.SSTab1->isTabEnabled(3) &&
               v.CmdSiguiente->isEnabled() && v.cmdOK->isEnabled();
    }
    static bool PestanasCerradas(const FrmFiltrosVentana& v) {
        return !v.SSTab1->isTabEnabled(1) && !v.SSTab1->isTabEnabled(2) && !v.SSTab1->isTabEnabled(3) &&
               !v.CmdSiguiente->isEnabled() && !v.cmdOK->isEnabled();
    }
    // What every tab shows, control by control.
    static QStringList Pestanas(const FrmFiltrosVentana& v) {
        const audit::PestanaFiltros& p = *v.Filtros;
        auto elegidos = [](const QListWidget* l) {
            QStringList r;
            for (const QListWidgetItem* i : l->selectedItems())
                r << i->text();
            return r.join(QLatin1Char(','));
        };
        QStringList disponibles;
        for (int i = 0; i < v.SSTab1->count(); ++i)
            disponibles << QString::number(v.SSTab1->isTabEnabled(i));
        return {v.cboFiltros->currentText(),
                QString::number(v.chkfavorito->isChecked()),
                QString::number(v.ChkPideFiltros->isChecked()),
                v.TxtComentario->toPlainText(),
                v.LblInfo->text(),
                Textos(v.lstTodos).join(QLatin1Char(',')),
                Textos(v.lstSeleccionados).join(QLatin1Char(',')),
                Filas(p.wndReportControl).join(QLatin1Char(';')),
                elegidos(p.lstFields),
                QString::number(p.OptOrden[1]->isChecked()),
                v.txtConsulta->toPlainText(),
                QString::number(v.chkAvanzada->isChecked()),
                disponibles.join(QString()),
                QString::number(v.SSTab1->currentIndex())};
    }

    qint64 todas = 0;
};

// Issue: a delete of a name that is not in the list dropped the SQL view of
// the saved view whose name differs from it only in blanks.
TEST_F(NombresYListas, BorrarSoloQuitaLaVistaDelNombreBorrado) {
    struct Caso {
        const char* guardada;   // saved through the designer
        const char* ajena;      // a second row written by another program (legacy), or null
        const char* borrar;     // the name typed and deleted
        bool borra;
        bool vistaSqlQueda;
    } casos[] = {
        {"Solo ANA", nullptr, "SoloANA", false, true},
        {"Solo LUIS", "SoloLUIS", "SoloLUIS", true, true},
        {"Solo PEDRO", nullptr, "solo pedro", true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.borrar);
        const QString guardada = QString::fromLatin1(c.guardada);
        Grabar(guardada);
        if (c.ajena)
            db::gDB().EjecutaConsultaSQL(
                QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, VALORAUX, GRUPO, POLITICANEGOCIO) "
                               "SELECT 'CC_") + QString::fromLatin1(c.ajena) +
                QStringLiteral("', VALOR, VALORAUX, GRUPO, 0 FROM TA_CONFIGURACION WHERE CLAVE = 'CC_") + guardada +
                QStringLiteral("'"));
        QString sinBlancos = guardada;
        sinBlancos.remove(QLatin1Char(' '));
        const QString vistaSql = QStringLiteral("VTP_vqauditoria_") + sinBlancos;
        ASSERT_TRUE(ExisteObjeto(vistaSql));
        entorno().Dialogos().preguntas.clear();
        entorno().Dialogos().Responder(ui::kSi);
        QStringList lista;
        guion = [&](FrmFiltrosVentana& v) {
            Nombrar(v, QString::fromLatin1(c.borrar));
            v.cmdBorrar->click();
            lista = Textos(v.LstVistas);
            v.cmdCancel->click();
        };
        ventana->ImgConfig_Click();
        EXPECT_EQ(Preguntas(QString::fromUtf8("no está guardada. No se borró nada.")), c.borra ? 0 : 1);
        EXPECT_EQ(Preguntas(QString::fromUtf8("¿Esta seguro de eliminar")), c.borra ? 1 : 0);
        entorno().Dialogos().respuestas.clear();
        EXPECT_FALSE(lista.contains(QString::fromLatin1(c.borrar), Qt::CaseInsensitive));
        EXPECT_EQ(lista.contains(guardada), guardada.compare(QString::fromLatin1(c.borrar), Qt::CaseInsensitive) != 0);
        EXPECT_EQ(ExisteObjeto(vistaSql), c.vistaSqlQueda);
        // The view left in the list still runs.
        if (c.vistaSqlQueda) {
            EXPECT_EQ(Ejecutar(guardada), todas);
            EXPECT_EQ(Preguntas(QStringLiteral("no existe la tabla")), 0);
        }
    }
}

// Names the engine cannot hold, or that the start-up window reads as its own
// entry, are refused as they are typed and again at any save; others, with
// the letters of the language, are saved and run.
TEST_F(NombresYListas, NombresQueElMotorNoGuardaSeRechazan) {
    const QString noGuarda = QStringLiteral("caracteres que la base de datos no guarda");
    const QString reservado = QString::fromUtf8("está reservado");
    struct Caso {
        QString nombre;
        QString aviso;   // empty: saved and run
    } casos[] = {
        {QString::fromUtf8("Ｖｉｓｔａ"), noGuarda},
        {QString::fromUtf8("Año Ωmega"), noGuarda},
        {QStringLiteral("CONFIGURAR VISTA"), reservado},
        {QStringLiteral("configurar vista"), reservado},
        {QString::fromUtf8("Año ñandú"), QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre.toStdString());
        entorno().Dialogos().preguntas.clear();
        bool cerradas = false, disponibles = false, visibleTrasEjecutar = false;
        guion = [&](FrmFiltrosVentana& v) {
            Nombrar(v, c.nombre);
            cerradas = PestanasCerradas(v);
            disponibles = PestanasDisponibles(v);
            v.CmdEjecutar->click();
            visibleTrasEjecutar = v.isVisible();
            if (v.isVisible())
                v.cmdCancel->click();
        };
        ventana->ImgConfig_Click();
        const QStringList guardada = Claves(QStringLiteral("CC_") + c.nombre);
        if (c.aviso.isEmpty()) {
            EXPECT_TRUE(disponibles);
            EXPECT_FALSE(visibleTrasEjecutar);
            EXPECT_EQ(guardada.size(), 1);
            EXPECT_EQ(ventana->VqDbGrid1->TotalRegistros(), todas);
            EXPECT_EQ(ventana->cboVista->currentText(), c.nombre);
            EXPECT_EQ(Ejecutar(c.nombre), todas);
        } else {
            EXPECT_TRUE(cerradas);
            EXPECT_TRUE(visibleTrasEjecutar);
            EXPECT_EQ(Preguntas(c.aviso), 2);   // on leaving the box and at the save
            EXPECT_EQ(guardada, QStringList());
            EXPECT_EQ(Preguntas(QStringLiteral("[SQLite]")), 0);
        }
    }
}

// Texts written by another program into a view row: an "@" that the writer
// would not put there is part of its value, never an item of its own.
TEST_F(NombresYListas, TextosDeOtroProgramaSeLeenComoLosEscribe) {
    const QString B(audit::kSeparadorVista);
    struct Caso {
        const char* nombre;
        QString texto;
        QString comentario;
        bool avanzada;
        QString consulta;
        QString orden;
        bool descendente;
    } casos[] = {
        {"Ajena 1", QStringLiteral("@Ass_auditoria\r\n@Cusuario\r\n@DNO\r\n@Ynota @XAvanzado @ZSELECT * FROM t\r\n"),
         QStringLiteral("nota @XAvanzado @ZSELECT * FROM t"), false, {}, {}, false},
        {"Ajena 2", QStringLiteral("@Ass_auditoria\r\n@Cusuario\r\n@Ofechahora") + B +
                        QStringLiteral("desc@DNO\r\n@Yescribir a ana@empresa.com\r\n"),
         QStringLiteral("escribir a ana@empresa.com"), false, {}, QStringLiteral("fechahora"), true},
        {"Ajena 3", QStringLiteral("@Ass_auditoria\r\n@DNO\r\n@Y\r\n@XAvanzado\r\n@ZSELECT * FROM ss_auditoria\r\n"),
         QString(), true, QStringLiteral("SELECT * FROM ss_auditoria"), {}, false},
    };
    for (const Caso& c : casos)
        db::gDB().EjecutaConsultaSQL(
            QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, VALORAUX, GRUPO, POLITICANEGOCIO) VALUES "
                           "('CC_") + QString::fromLatin1(c.nombre) + QStringLiteral("', 'vqauditoria', ") +
            audit::LiteralTexto(c.texto) + QStringLiteral(", 'TPV', 0)"));
    guion = [&](FrmFiltrosVentana& v) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            ClicEnItem(v.LstVistas, QString::fromLatin1(c.nombre));
            EXPECT_EQ(v.TxtComentario->toPlainText(), c.comentario);
            EXPECT_EQ(v.chkAvanzada->isChecked(), c.avanzada);
            EXPECT_EQ(v.LBLAVANZADO->isVisible(), c.avanzada);
            if (c.avanzada) {
                EXPECT_EQ(v.txtConsulta->toPlainText(), c.consulta);
            }
            Pestana(v, 2);
            if (!c.avanzada) {
                const QList<QListWidgetItem*> orden = v.Filtros->lstFields->selectedItems();
                EXPECT_EQ(orden.isEmpty() ? QString() : orden.first()->text(), c.orden);
                EXPECT_EQ(v.Filtros->OptOrden[1]->isChecked(), c.descendente);
            }
            Pestana(v, 0);
        }
        v.cmdCancel->click();
    };
    ventana->ImgConfig_Click();
}

// Issue: a name refused only at save let the user fill the tabs under it,
// and its correction then reset them. The name is checked as it is entered:
// the tabs stay closed, and the corrected name keeps the work.
TEST_F(NombresYListas, NombreRechazadoAlEscribirloYSuCorreccionGuardaElTrabajo) {
    db::gDB().EjecutaConsultaSQL(QStringLiteral(
        "INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, GRUPO, POLITICANEGOCIO) VALUES ('CC_De otro', 'otro', 'TPV', 0)"));
    struct Caso {
        QString nombre;
        QString aviso;
    } casos[] = {
        {QStringLiteral("O'Neil"), QString::fromUtf8("sólo puede tener letras")},
        {QString(200, QLatin1Char('x')), QStringLiteral("demasiado largo")},
        {QStringLiteral("Com pleta"), QStringLiteral("se confunde con la vista \"Completa\"")},
        {QStringLiteral("De otro"), QStringLiteral("ya es de una vista de otro programa (otro)")},
        {QStringLiteral("FAV_x"), QStringLiteral("no puede comenzar con \"FAV_\"")},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre.left(20).toStdString());
        entorno().Dialogos().preguntas.clear();
        const QString corregida = QStringLiteral("Corregida ") + QString::number(++n);
        bool cerradas = false, trabajoIntacto = false, abiertas = false;
        QStringList trabajo;
        guion = [&](FrmFiltrosVentana& v) {
            Nombrar(v, QStringLiteral("Borrador ") + QString::number(n));
            v.TxtComentario->setPlainText(QStringLiteral("nota"));
            Pestana(v, 1);
            ASSERT_TRUE(Elegir(v.lstTodos, QStringLiteral("Accion")));
            v.CmdAgregarCampo->click();
            Pestana(v, 2);
            Criterio(v, QStringLiteral("Usuario"), QStringLiteral("Igual a"), QStringLiteral("ANA"));
            Pestana(v, 0);
            trabajo = Pestanas(v);
            Nombrar(v, c.nombre);
            cerradas = PestanasCerradas(v);
            QStringList ahora = Pestanas(v);
            trabajoIntacto = ahora.mid(1, 11) == trabajo.mid(1, 11);
            Nombrar(v, corregida);
            abiertas = PestanasDisponibles(v);
            ahora = Pestanas(v);
            EXPECT_EQ(ahora.mid(1, 11), trabajo.mid(1, 11));
            v.cmdOK->click();
            v.cmdCancel->click();
        };
        ventana->ImgConfig_Click();
        EXPECT_TRUE(cerradas);
        EXPECT_TRUE(trabajoIntacto);
        EXPECT_TRUE(abiertas);
        EXPECT_EQ(Preguntas(c.aviso), 1);
        EXPECT_EQ(Preguntas(QStringLiteral("Grabado correctamente")), 1);
        const audit::DefinicionVista d = audit::LeerDefinicionVista(
            Columna(QStringLiteral("SELECT VALORAUX FROM TA_CONFIGURACION WHERE CLAVE = ") +
                    audit::LiteralTexto(QStringLiteral("CC_") + corregida))
                .value(0));
        EXPECT_EQ(d.comentario, QStringLiteral("nota"));
        EXPECT_TRUE(d.campos.contains(QStringLiteral("Accion")));
        ASSERT_EQ(d.criterios.size(), 1);
        EXPECT_EQ(d.criterios[0].valor, QStringLiteral("ANA"));
    }
}

// A save refused for any reason changes nothing on the tabs, and stores nothing.
TEST_F(NombresYListas, GrabacionRechazadaNoCambiaLasPestanas) {
    struct Caso {
        const char* que;
        QString aviso;
        std::function<void(FrmFiltrosVentana&)> provocar;
        bool ejecutar;   // "&Grabar y Ejecutar" rather than "&Grabar"
        int avisos = 1;
    } casos[] = {
        // Told on leaving the box and again at the save.
        {"nombre", QString::fromUtf8("sólo puede tener letras"),
         [](FrmFiltrosVentana& v) { Nombrar(v, QStringLiteral("Lle'na")); }, true, 2},
        {"criterio fuera de los campos", QStringLiteral("no está entre los campos a mostrar"),
         [](FrmFiltrosVentana& v) { v.ChkPideFiltros->click(); }, false},
        {"comentario", QStringLiteral("El comentario no puede contener \"@\"."),
         [](FrmFiltrosVentana& v) { v.TxtComentario->setPlainText(QStringLiteral("ana@empresa")); }, false},
        {"consulta", QStringLiteral("no puede contener \";\""),
         [](FrmFiltrosVentana& v) {
             Pestana(v, 3);
             v.chkAvanzada->click();
             v.txtConsulta->setPlainText(QStringLiteral("SELECT 1; SELECT 2"));
         },
         true},
        {"motor", QStringLiteral("No se grabó la vista"),
         [](FrmFiltrosVentana& v) {
             Pestana(v, 3);
             v.chkAvanzada->click();
             v.txtConsulta->setPlainText(QStringLiteral("SELECT * FROM no_existe"));
         },
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        entorno().Dialogos().preguntas.clear();
        QStringList antes, despues;
        guion = [&](FrmFiltrosVentana& v) {
            Nombrar(v, QStringLiteral("Llena"));
            v.chkfavorito->click();
            v.TxtComentario->setPlainText(QStringLiteral("nota"));
            Pestana(v, 1);
            ASSERT_TRUE(Elegir(v.lstTodos, QStringLiteral("Accion")));
            v.CmdAgregarCampo->click();
            Pestana(v, 2);
            Criterio(v, QStringLiteral("Descripcion"), QStringLiteral("Contiene"), QStringLiteral("alta"));
            Criterio(v, QStringLiteral("Usuario"), QStringLiteral("Igual a"), QStringLiteral("ANA"), false);
            ASSERT_TRUE(Elegir(v.Filtros->lstFields, QStringLiteral("fechaHora")));
            v.Filtros->OptOrden[1]->click();
            Pestana(v, 3);
            Pestana(v, 0);
            c.provocar(v);
            antes = Pestanas(v);
            (c.ejecutar ? v.CmdEjecutar : v.cmdOK)->click();
            despues = Pestanas(v);
            EXPECT_TRUE(v.isVisible());
            SalirSinGrabar(v);
        };
        ventana->ImgConfig_Click();
        EXPECT_EQ(despues, antes);
        EXPECT_EQ(Preguntas(c.aviso), c.avisos);
        EXPECT_EQ(Claves(QStringLiteral("CC%Llena")), QStringList());
        EXPECT_FALSE(ExisteObjeto(QStringLiteral("VTP_vqauditoria_Llena")));
    }
}

// Issue: the start-up window kept a deleted view in its list, and showed the
// favourite while the view just saved ran. The list follows every save and
// delete of the designer, by the gear or by the list's designer entry.
TEST_F(NombresYListas, LaListaDeLaVentanaSigueAlDisenador) {
    struct Caso {
        bool porEngranaje;
        const char* borrar;   // deleted in the designer, then "&Salir"
        const char* nueva;    // saved with "&Grabar y Ejecutar"
    } casos[] = {
        {true, "Altas y bajas", nullptr},
        {false, "Facturas ANA", nullptr},
        {true, nullptr, "Nueva por engranaje"},
        {false, nullptr, "Nueva por lista"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.borrar ? c.borrar : c.nueva);
        entorno().Dialogos().Responder(ui::kSi);
        guion = [&](FrmFiltrosVentana& v) {
            if (c.borrar) {
                ClicEnItem(v.LstVistas, QString::fromLatin1(c.borrar));
                v.cmdBorrar->click();
                v.cmdCancel->click();
            } else {
                Nombrar(v, QString::fromLatin1(c.nueva));
                v.CmdEjecutar->click();
            }
        };
        if (c.porEngranaje)
            ventana->ImgConfig_Click();
        else
            ASSERT_TRUE(Escoger(ventana->cboVista, QStringLiteral("CONFIGURAR VISTA")));
        entorno().Dialogos().respuestas.clear();
        const QStringList lista = ListaPrincipal();
        EXPECT_EQ(lista.last(), QStringLiteral("CONFIGURAR VISTA"));
        if (c.borrar) {
            EXPECT_FALSE(lista.contains(QString::fromLatin1(c.borrar)));
            EXPECT_EQ(ventana->cboVista->currentText(), QStringLiteral("Completa"));
        } else {
            const QString nueva = QString::fromLatin1(c.nueva);
            EXPECT_TRUE(lista.contains(nueva));
            EXPECT_EQ(ventana->cboVista->currentText(), nueva);
            EXPECT_TRUE(ventana->VqDbGrid1->SQL().contains(QStringLiteral("VTP_vqauditoria_") +
                                                           QString(nueva).remove(QLatin1Char(' '))));
            // The view that runs stays the text when the designer is left without running one.
            guion = [](FrmFiltrosVentana& v) { v.cmdCancel->click(); };
            ventana->ImgConfig_Click();
            EXPECT_EQ(ventana->cboVista->currentText(), nueva);
        }
    }
}

}  // namespace

// Names that differ in letter case are one view exactly when the engine
// takes their SQL views as one object: then the second save rewrites the
// view; otherwise the settings key, which cannot hold both, refuses it.
// Either way each key keeps one SQL view, a run runs the key's latest
// definition and a delete leaves no SQL view behind.
TEST_F(NombresYListas, MayusculasSegunLaReglaDeNombresDelMotor) {
    const qint64 deAna = DeAna();
    ASSERT_GT(deAna, 0);
    ASSERT_LT(deAna, todas);
    struct Caso {
        QString primera, segunda;
        bool unaVista;
    } casos[] = {
        {QStringLiteral("Ventas"), QStringLiteral("VENTAS"), true},
        {QString::fromUtf8("Ñandú"), QString::fromUtf8("ñandú"), false},
        {QString::fromUtf8("Ÿx"), QString::fromUtf8("ÿx"), false},
        {QString::fromUtf8("Šx"), QString::fromUtf8("šx"), false},
        {QString::fromUtf8("Éxito"), QString::fromUtf8("éxito"), false},
    };
    const QString choca = QStringLiteral("choca con la vista");
    const QString noGuardada = QString::fromUtf8("no está guardada");
    // The SQL views of either name, whatever their letter case.
    auto vistasSql = [&](const Caso& c) {
        QStringList r;
        for (const QString& n : Columna(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view'")))
            if (n.compare(QStringLiteral("VTP_vqauditoria_") + c.primera, Qt::CaseInsensitive) == 0)
                r << n;
        return r;
    };
    auto claves = [&](const QString& nombre) {
        return Columna(QStringLiteral("SELECT CLAVE FROM TA_CONFIGURACION WHERE CLAVE = ") +
                       audit::LiteralTexto(QStringLiteral("CC_") + nombre));
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.segunda.toStdString());
        Grabar(c.primera);
        ASSERT_EQ(vistasSql(c).size(), 1);
        // The second name, with a definition of its own.
        entorno().Dialogos().preguntas.clear();
        GrabarDeAna(c.segunda);
        const qint64 ultima = c.unaVista ? deAna : todas;
        EXPECT_EQ(claves(c.primera), QStringList{QStringLiteral("CC_") + c.primera});
        EXPECT_EQ(claves(c.segunda), QStringList{QStringLiteral("CC_") + c.primera});
        EXPECT_EQ(vistasSql(c).size(), 1) << vistasSql(c).join(QLatin1Char(',')).toStdString();
        // Told on leaving the box and at the save, naming the saved view.
        EXPECT_EQ(Preguntas(choca + QStringLiteral(" \"") + c.primera + QLatin1Char('"')), c.unaVista ? 0 : 2);
        EXPECT_EQ(Ejecutar(c.primera), ultima);
        entorno().Dialogos().preguntas.clear();
        if (c.unaVista) {
            EXPECT_EQ(Ejecutar(c.segunda), ultima);
        } else {
            // Not a saved view: it runs nothing, and deletes nothing.
            Ejecutar(c.segunda);
            EXPECT_TRUE(ventana->VqDbGrid1->SQL().trimmed().isEmpty());
            EXPECT_EQ(Preguntas(noGuardada), 1);
            entorno().Dialogos().preguntas.clear();
            Borrar(c.segunda);
            EXPECT_EQ(Preguntas(noGuardada), 1);
            EXPECT_EQ(Preguntas(QString::fromUtf8("¿Esta seguro")), 0);
            // A host asking the designer's delete directly is refused too.
            EXPECT_FALSE(audit::FrmFiltros().BorrarVista(c.segunda));
            EXPECT_EQ(Preguntas(noGuardada), 2);
            EXPECT_EQ(claves(c.primera).size(), 1);
            EXPECT_EQ(vistasSql(c).size(), 1);
            EXPECT_EQ(Ejecutar(c.primera), ultima);
        }
        entorno().Dialogos().preguntas.clear();
        Borrar(c.unaVista ? c.segunda : c.primera);
        EXPECT_EQ(Preguntas(QString::fromUtf8("¿Esta seguro")), 1);
        EXPECT_EQ(claves(c.primera), QStringList());
        EXPECT_EQ(vistasSql(c), QStringList());
    }
}

// Names that differ in blanks share one SQL view exactly when the engine
// takes the two SQL view names as one object: then the second is refused;
// otherwise each is a view of its own, runs its own definition and takes
// only its own SQL view when deleted.
TEST_F(NombresYListas, BlancosYMayusculasSegunLaReglaDeNombresDelMotor) {
    const qint64 deAna = DeAna();
    struct Caso {
        QString primera, segunda;
        bool seConfunde;
    } casos[] = {
        {QStringLiteral("Ventas"), QStringLiteral("VEN TAS"), true},
        {QString::fromUtf8("Ñandú"), QString::fromUtf8("ñan dú"), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.segunda.toStdString());
        Grabar(c.primera);
        entorno().Dialogos().preguntas.clear();
        GrabarDeAna(c.segunda);
        EXPECT_EQ(Preguntas(QStringLiteral("se confunde con la vista \"") + c.primera + QLatin1Char('"')),
                  c.seConfunde ? 2 : 0);
        EXPECT_EQ(Claves(QStringLiteral("CC_") + c.segunda).size(), c.seConfunde ? 0 : 1);
        EXPECT_EQ(Ejecutar(c.primera), todas);
        if (!c.seConfunde) {
            EXPECT_EQ(Ejecutar(c.segunda), deAna);
            // Deleting the second leaves the first whole.
            Borrar(c.segunda);
            EXPECT_EQ(Claves(QStringLiteral("CC_") + c.segunda), QStringList());
            EXPECT_FALSE(ExisteObjeto(audit::NombreVistaSql(c.segunda, QStringLiteral("vqauditoria"))));
            EXPECT_TRUE(ExisteObjeto(audit::NombreVistaSql(c.primera, QStringLiteral("vqauditoria"))));
            EXPECT_EQ(Ejecutar(c.primera), todas);
        }
    }
}
