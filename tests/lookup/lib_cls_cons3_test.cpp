// The lookup object end to end on the engine: what it hands the dialogs, what
// comes back after accept, cancel and multiple choice, and its settings.
#include "apoyo_objeto_consultas.h"
#include "lookup/lib_frm_cons3_tree.h"

#include "support/textos_hostiles.h"
#include "support/dialogos_guionados.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

using namespace lookup;

namespace {

// Fixture with a three-row price table on top of the dialog-scripting base. Each test sets
// properties on the shared lookup object, scripts the dialog with AlMostrar or AlMostrarArbol,
// runs ConsultaSearch, then checks what the dialog was handed (`visto`) and what the object kept
// afterwards.
class ObjetoConsultas : public prueba::ConsultasConDialogo {
protected:
    void SetUp() override {
        ConsultasConDialogo::SetUp();
        // The prices are 10, 5 and 1, so the "PRECIO > 2" condition used below keeps A1 and B2 and
        // leaves out C3.
        Ejecutar(QStringLiteral("CREATE TABLE LK_PRECIOS (CODIGO VARCHAR(4), DESCRIPCION VARCHAR(40), PRECIO INTEGER)"));
        Ejecutar(QStringLiteral("INSERT INTO LK_PRECIOS VALUES ('A1', 'Tornillo', 10), ('B2', 'Arandela', 5), "
                                "('C3', 'Clavo', 1)"));
    }
    // A statement lookup with the caller's arguments.
    void Buscar(Lib_ClsCons3& o, const QString& sql, QString where = QString(), QString clave = QString(),
                QString valoresDefault = QString(), QStringList* cmps = nullptr) {
        // ConsultaSearch fills busqueda and opcional through its reference arguments; both start
        // empty for every call.
        QString busqueda, opcional;
        // False picks the list dialog. The tree tests pass true and get a Lib_FrmCons3Tree
        // instead.
        bool arbol = false;
        o.ConsultaSearch(sql, cmps, clave, busqueda, where, opcional, arbol, valoresDefault);
        // ConsultaSearch rewrites the caller's condition in place: "PRECIO > 2" comes back as "
        // (PRECIO > 2) ". Keeping it here lets the tests read that rewrite.
        whereFinal = where;
        // For a bare table name the object fills this with its search column, DESCRIPCION in the
        // settings test.
        busquedaFinal = busqueda;
    }
    QString whereFinal, busquedaFinal;
};

TEST_F(ObjetoConsultas, EleccionSimpleDevuelveLaClaveYLasColumnasPedidas) {
    Lib_ClsCons3& o = gConsultas();
    // Both of these are inputs for a single lookup. After it, both read empty again.
    o.CampoDevuelto = QStringLiteral("CODIGO");
    o.CmpsDevueltos << QStringLiteral("DESCRIPCION");
    // The script runs once the dialog is shown: it picks the row by its description and accepts.
    AlMostrar([](Lib_FrmCons3& d) {
        d.SeleccionarFila(Fila(d, QStringLiteral("Arandela")));
        d.CmdAceptar()->click();
    });
    // "Ar" is the search text, which reaches the dialog only as FiltroInicial. The column list
    // passed is the object's own CmpsDevueltos.
    Buscar(o, QStringLiteral("select DESCRIPCION, CODIGO from LK_PRECIOS"), QStringLiteral("PRECIO > 2"),
           QStringLiteral("Ar"), QString(), &o.CmpsDevueltos);

    EXPECT_EQ(visto.veces, 1);
    // The statement had no WHERE, so the condition is wrapped in parentheses and appended as "
    // WHERE (PRECIO > 2)".
    EXPECT_EQ(visto.SQL.trimmed(), QStringLiteral("select DESCRIPCION, CODIGO from LK_PRECIOS WHERE (PRECIO > 2)"));
    // Sorting in the list is on here. In the multiple-choice test, whose statement has its own
    // ORDER BY, it is off.
    EXPECT_TRUE(visto.OrdenarPorLwv);
    EXPECT_EQ(visto.FiltroInicial, QStringLiteral("Ar"));
    EXPECT_EQ(visto.CampoDevuelto, QStringLiteral("CODIGO"));
    EXPECT_EQ(visto.gConnString, db::gDB().gConnString);
    EXPECT_EQ(o.gConnString, db::gDB().gConnString);
    EXPECT_EQ(visto.CmpsDevueltos, QStringList{QStringLiteral("DESCRIPCION")});
    EXPECT_EQ(whereFinal, QStringLiteral(" (PRECIO > 2) "));

    // The chosen row is Arandela. Its CODIGO (the CampoDevuelto column) gives B2, and Valores
    // holds the asked columns in order, here only DESCRIPCION.
    EXPECT_EQ(o.ValorDevuelto.toString(), QStringLiteral("B2"));
    ASSERT_TRUE(o.Valores.has_value());
    EXPECT_EQ(*o.Valores, QVariantList{QStringLiteral("Arandela")});
    EXPECT_TRUE(o.CampoDevuelto.isEmpty());
    EXPECT_TRUE(o.CmpsDevueltos.isEmpty());
}

TEST_F(ObjetoConsultas, CancelarDejaElValorVacioYNingunValor) {
    Lib_ClsCons3& o = gConsultas();
    o.CampoDevuelto = QStringLiteral("CODIGO");
    // A value left from an earlier lookup must not survive a cancel.
    o.ValorDevuelto = QStringLiteral("anterior");
    o.CmpsDevueltos << QStringLiteral("DESCRIPCION");
    AlMostrar([](Lib_FrmCons3& d) {
        // A row is selected before cancelling, so the selection cannot leak into the result.
        d.SeleccionarFila(1);
        d.CmdCancelar()->click();
    });
    Buscar(o, QStringLiteral("select DESCRIPCION, CODIGO from LK_PRECIOS"), {}, {}, {}, &o.CmpsDevueltos);
    EXPECT_EQ(visto.veces, 1);
    // On cancel the result is an empty QString, not an invalid QVariant.
    EXPECT_EQ(o.ValorDevuelto.typeId(), QMetaType::QString);
    EXPECT_TRUE(o.ValorDevuelto.toString().isEmpty());
    // A cancel leaves no list at all, which differs from an accept with nothing chosen.
    EXPECT_FALSE(o.Valores.has_value());
    EXPECT_TRUE(o.CampoDevuelto.isEmpty());
    EXPECT_TRUE(o.CmpsDevueltos.isEmpty());
}

TEST_F(ObjetoConsultas, EleccionMultipleAbreSinMarcasYDevuelveLasMarcadas) {
    Lib_ClsCons3& o = gConsultas();
    o.CampoDevuelto = QStringLiteral("CODIGO");
    // Checks turns into the dialog's CheckBoxes (seen in visto) and is reset to false once the
    // lookup ends.
    o.Checks = true;
    AlMostrar([](Lib_FrmCons3& d) {
        // The ticks are made Clavo first, yet the result lists A1 before C3: values follow the
        // list's row order, not the order of the clicks.
        d.Marcar(Fila(d, QStringLiteral("Clavo")), true);
        d.Marcar(Fila(d, QStringLiteral("Tornillo")), true);
        d.CmdAceptar()->click();
    });
    // The caller's defaults would tick A1 at load; the object clears every tick.
    Buscar(o, QStringLiteral("select DESCRIPCION, CODIGO from LK_PRECIOS order by CODIGO"), {}, {},
           QStringLiteral("A1"));
    EXPECT_TRUE(visto.CheckBoxes);
    EXPECT_EQ(visto.ValoresDefault, QStringLiteral("A1"));
    EXPECT_FALSE(visto.OrdenarPorLwv);
    // With "order by CODIGO" the rows are A1 Tornillo, B2 Arandela, C3 Clavo.
    EXPECT_EQ(visto.filas, (QStringList{"Tornillo", "Arandela", "Clavo"}));
    // The default "A1" reaches the dialog, yet no row is ticked when it opens.
    EXPECT_EQ(visto.marcas, (QList<bool>{false, false, false}));
    ASSERT_TRUE(o.Valores.has_value());
    EXPECT_EQ(*o.Valores, (QVariantList{QStringLiteral("A1"), QStringLiteral("C3")}));
    EXPECT_FALSE(o.Checks);
}

TEST_F(ObjetoConsultas, AjustesYLimiteLleganAlDialogoYLasCantidadesVuelven) {
    // "2" becomes "TOP 2" in the built statement. The lowercase "si" still reads as true in
    // UsaConsultaLike.
    Configurar(QStringLiteral("TopConsArt"), QStringLiteral("2"));
    Configurar(QStringLiteral("UsaConsultaLike"), QStringLiteral("si"));
    Configurar(QStringLiteral("MostrarStockenConsultas"), QStringLiteral("SI"));
    // An empty Stk_Nivel1 reads as the number 0, while the deleted Stk_Nivel2 reads as a single
    // blank.
    Configurar(QStringLiteral("Stk_Nivel1"), QString());
    Ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'Stk_Nivel2'"));
    Lib_ClsCons3& o = gConsultas();
    EXPECT_TRUE(o.UsaConsultaLike());
    EXPECT_EQ(o.MuestraStock, QStringLiteral("SI"));
    EXPECT_EQ(o.StkNivel1, QVariant(0));
    EXPECT_EQ(o.StkNivel2.toString(), QStringLiteral(" "));   // a missing key
    // Unlike CampoDevuelto, UsaCantidades is not cleared by a lookup.
    o.UsaCantidades = true;
    o.CampoDevuelto = QStringLiteral("CODIGO");
    AlMostrar([](Lib_FrmCons3& d) {
        // The quantities set before the cancel still come back to the object.
        d.Cantidades = QStringList{QStringLiteral("3")};
        d.CmdCancelar()->click();
    });
    QString clave, busqueda, where, opcional, defecto;
    bool arbol = false;
    // Given only a table name, the object builds the statement itself. Ordered by DESCRIPCION the
    // rows are Arandela (5), Clavo (1), Tornillo (10); TOP 2 keeps the first two, so the first
    // column reads 5 and 1.
    o.ConsultaSearch(QStringLiteral("LK_PRECIOS"), nullptr, clave, busqueda, where, opcional, arbol, defecto);
    EXPECT_EQ(visto.SQL.trimmed(), QStringLiteral("SELECT TOP 2 PRECIO,DESCRIPCION,CODIGO FROM LK_PRECIOS  ORDER BY "
                                                  "DESCRIPCION"));
    EXPECT_EQ(visto.filas, (QStringList{"5", "1"}));
    EXPECT_EQ(busqueda, QStringLiteral("DESCRIPCION"));
    EXPECT_TRUE(visto.CfgUsaConsultaLIKE);
    EXPECT_TRUE(visto.UsaCantidades);
    EXPECT_EQ(visto.MuestraStock, QStringLiteral("SI"));
    EXPECT_EQ(visto.StkNivel1, QVariant(0));
    // A null column list reaches the dialog as no value, not as an empty list.
    EXPECT_FALSE(visto.CmpsDevueltos.has_value());
    EXPECT_EQ(o.Cantidades, QStringList{QStringLiteral("3")});
    EXPECT_TRUE(o.UsaCantidades);   // stays set between lookups
}

TEST_F(ObjetoConsultas, MascaraMalConfiguradaAvisaYTerminaComoCancelada) {
    Lib_ClsCons3& o = gConsultas();
    // With this mask entry for LK_PRECIOS, the lookup shows one information notice and never opens
    // the dialog.
    o.gUsarMascarasConsultas = true;
    o.gRutaMascaraConsultas = Mascaras({{QStringLiteral("UNA"), QStringLiteral("LK_PRECIOS"),
                                         QStringLiteral("|CODIGO|"), {}}});
    o.CampoDevuelto = QStringLiteral("CODIGO");
    o.ValorDevuelto = QStringLiteral("anterior");
    o.CmpsDevueltos << QStringLiteral("DESCRIPCION");
    // What an earlier multiple choice left must not read as this lookup's choice.
    o.Checks = true;
    o.Valores = QVariantList{QStringLiteral("A1")};
    o.Cantidades = QStringList{QStringLiteral("4")};
    // No script is given: the dialog must not appear at all.
    AlMostrar(nullptr);
    Buscar(o, QStringLiteral("LK_PRECIOS"), {}, {}, {}, &o.CmpsDevueltos);
    EXPECT_EQ(visto.veces, 0);
    ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
    const ui::Pregunta& p = entorno().Dialogos().preguntas.first();
    EXPECT_EQ(p.texto, QStringLiteral("Debe configurar la consulta para esta tabla"));
    EXPECT_EQ(p.titulo, QStringLiteral("Aviso al operador"));
    // The style is the sum of the button flag and the icon flag.
    EXPECT_EQ(p.estilo, ui::kSoloAceptar + ui::kIconoInformacion);
    // Every result and every per-lookup input ends as a cancel leaves them.
    EXPECT_TRUE(o.ValorDevuelto.toString().isEmpty());
    EXPECT_TRUE(o.CampoDevuelto.isEmpty());
    EXPECT_TRUE(o.CmpsDevueltos.isEmpty());
    EXPECT_FALSE(o.Valores.has_value());
    EXPECT_FALSE(o.Cantidades.has_value());
    EXPECT_FALSE(o.Checks);
}

TEST_F(ObjetoConsultas, ElArbolRecibeSentenciaCampoYMarcasYDevuelveSuEleccion) {
    Lib_ClsCons3& o = gConsultas();
    o.CampoDevuelto = QStringLiteral("CODIGO");
    // Checks reaches the tree as CheckBoxes. The quantities set here are left alone by the tree
    // path.
    o.Checks = true;
    o.Cantidades = QStringList{QStringLiteral("7")};
    QString sql, campo;
    bool marcas = false;
    AlMostrarArbol([&](Lib_FrmCons3Tree& d) {
        // The tree receives the statement exactly as given, with no WHERE or TOP added.
        sql = d.SQL;
        campo = d.CampoDevuelto;
        marcas = d.CheckBoxes;
        d.ValorDevuelto = QStringLiteral("B2");
        // The tree hands back a QStringList. The object's Valores holds the same texts as a
        // QVariantList.
        d.Valores = QStringList{QStringLiteral("B2"), QStringLiteral("C3")};
    });
    QString clave, busqueda, where, opcional, defecto;
    bool arbol = true;
    o.ConsultaSearch(QStringLiteral("select CODIGO from LK_PRECIOS"), nullptr, clave, busqueda, where, opcional,
                     arbol, defecto);
    EXPECT_EQ(sql, QStringLiteral("select CODIGO from LK_PRECIOS"));
    EXPECT_EQ(campo, QStringLiteral("CODIGO"));
    EXPECT_TRUE(marcas);
    EXPECT_EQ(o.ValorDevuelto.toString(), QStringLiteral("B2"));
    EXPECT_EQ(o.Valores, (QVariantList{QStringLiteral("B2"), QStringLiteral("C3")}));
    EXPECT_EQ(o.Cantidades, QStringList{QStringLiteral("7")});
    // Checks and CampoDevuelto are reset after a tree lookup as well.
    EXPECT_FALSE(o.Checks);
    EXPECT_TRUE(o.CampoDevuelto.isEmpty());
}

TEST_F(ObjetoConsultas, ElArbolSeDescargaDespuesDeCopiarLaEleccion) {
    Lib_ClsCons3& o = gConsultas();
    o.CampoDevuelto = QStringLiteral("idfamilia");
    QString elegido;
    int vaciados = 0;
    QVariant valorAlVaciar;
    AlMostrarArbol([&](Lib_FrmCons3Tree& d) {
        // Cargar fills the tree so a third node exists. An ASSERT inside the lambda only leaves
        // the script, and the test then fails on `elegido`.
        d.Cargar();
        ASSERT_GT(d.NodosEnOrden().size(), 2u);
        d.TreeV()->setCurrentItem(d.NodosEnOrden()[2]);
        elegido = d.CodigoNodo(d.NodosEnOrden()[2]).trimmed();
        // The unload empties the tree while the dialog still stands (its
        // destruction may empty it too, but by then it is no dialog any more),
        // and only after the choice was copied.
        QTreeWidget* arbolVisto = d.TreeV();
        // Each modelReset of the tree's model is one emptying. Only resets while the tree still
        // belongs to the dialog are counted, together with the object's value at that moment.
        QObject::connect(arbolVisto->model(), &QAbstractItemModel::modelReset, arbolVisto, [&, arbolVisto] {
            if (!dynamic_cast<Lib_FrmCons3Tree*>(arbolVisto->window())) return;
            ++vaciados;
            valorAlVaciar = o.ValorDevuelto;
        });
        // The accept handler is called directly, the same path the button would run.
        d.CmdAceptar_Click();
    });
    QString clave, busqueda, where, opcional, defecto;
    bool arbol = true;
    o.ConsultaSearch(QStringLiteral("select * from v_ta_familias"), nullptr, clave, busqueda, where, opcional,
                     arbol, defecto);
    EXPECT_FALSE(elegido.isEmpty());
    EXPECT_EQ(o.ValorDevuelto.toString(), elegido);
    // There is exactly one emptying while the dialog stands, and by then the object already held
    // the choice.
    EXPECT_EQ(vaciados, 1);
    EXPECT_EQ(valorAlVaciar.toString(), elegido);
}

TEST_F(ObjetoConsultas, ElInicioConfiguraElObjetoDeConsultas) {
    // A record the start-up set before the object was installed is kept.
    startup::gConsultas().gRutaMascaraConsultas = QStringLiteral("/x/consultas.qxv");
    startup::gConsultas().gUsarMascarasConsultas = true;
    Lib_ClsCons3& o = gConsultas();
    // The lookup object is the start-up record itself: the same address through its base class, so
    // earlier settings are read back.
    EXPECT_EQ(&static_cast<startup::ConfiguracionConsultas&>(o), &startup::gConsultas());
    EXPECT_EQ(o.gRutaMascaraConsultas, QStringLiteral("/x/consultas.qxv"));
    EXPECT_TRUE(o.gUsarMascarasConsultas);
    // Once installed, the start-up's first use creates the object itself.
    startup::ReemplazarConsultas(nullptr);
    InstalarConsultas();
    EXPECT_NE(dynamic_cast<Lib_ClsCons3*>(&startup::gConsultas()), nullptr);
}

}  // namespace

namespace {

TEST_F(ObjetoConsultas, ElDialogoRealSeMuestraModalYDevuelveLaFilaElegida) {
    Lib_ClsCons3& o = gConsultas();
    o.CampoDevuelto = QStringLiteral("CODIGO");
    bool visto = false;
    // Buscar blocks in the modal loop, so this zero-delay timer runs inside it. If the active
    // modal widget is not the lookup dialog, nothing is done and `visto` stays false.
    QTimer::singleShot(0, [&visto] {
        auto* d = qobject_cast<Lib_FrmCons3*>(QApplication::activeModalWidget());
        if (!d) return;
        visto = d->isVisible();
        d->SeleccionarFila(Fila(*d, QStringLiteral("Clavo")));
        d->CmdAceptar()->click();
    });
    Buscar(o, QStringLiteral("select DESCRIPCION, CODIGO from LK_PRECIOS"));
    EXPECT_TRUE(visto);
    // Clavo's code is C3.
    EXPECT_EQ(o.ValorDevuelto.toString(), QStringLiteral("C3"));
}

TEST_F(ObjetoConsultas, UnaClaveHostilSoloEsElTextoDeLaPrimeraBusqueda) {
    Lib_ClsCons3& o = gConsultas();
    const QString sql = QStringLiteral("select DESCRIPCION, CODIGO from LK_PRECIOS");
    for (const QString& hostil : prueba::TextosHostilesCortos()) {
        SCOPED_TRACE(hostil.left(40).toStdString());
        // The recorded dialog state is cleared for each text so earlier runs cannot satisfy the
        // checks.
        visto = {};
        QString enCaja;
        AlMostrar([&enCaja](Lib_FrmCons3& d) {
            // The script reads the combo's starting text, presses F5 with it, then cancels.
            enCaja = d.CmbSearch(0)->currentText();
            QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
            QApplication::sendEvent(d.CmbSearch(0), &f5);
            d.CmdCancelar()->click();
        });
        o.CampoDevuelto = QStringLiteral("CODIGO");
        Buscar(o, sql, {}, hostil);
        // The hostile key never enters the statement handed to the dialog; it travels only as
        // FiltroInicial.
        EXPECT_EQ(visto.SQL.trimmed(), sql);
        EXPECT_EQ(visto.FiltroInicial, hostil);
        // Blank keys are not compared with the combo text.
        if (!hostil.trimmed().isEmpty()) {
            EXPECT_EQ(enCaja, hostil);
        }
        EXPECT_TRUE(o.ValorDevuelto.toString().isEmpty());
    }
    // After every text the table still has its three rows, and the audit table's count does not
    // begin with '0'.
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM LK_PRECIOS")), QStringList{QStringLiteral("3")});
    EXPECT_FALSE(Filas(QStringLiteral("SELECT COUNT(*) FROM ss_auditoria")).value(0).startsWith(QLatin1Char('0')));
}

}  // namespace
