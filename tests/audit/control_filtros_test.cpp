// The view selector control on the demo database: its list read from the
// saved-view rows, the favourite, and the gear.
#include "audit/apoyo_demo.h"
#include "audit/control_filtros.h"
#include "db/db_dll.h"

#include <QComboBox>
#include <QLabel>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The entry the list always ends with, after every saved view; a gear click makes it the combo's
// text.
const QString kConfigurar = QStringLiteral("CONFIGURAR VISTA");

class Control : public prueba::AuditConDemo {
protected:
    void SetUp() override {
        AuditConDemo::SetUp();
        // Each case writes its own rows.
        db::gDB().EjecutaConsultaSQL(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE LIKE 'CC%'"));
    }
    // Inserts one configuration row in group TPV; key and program both go through SQLValue with a
    // quote, so the names with apostrophes in the cases below can be written.
    void Fila(const QString& clave, const QString& programa) {
        db::gDB().EjecutaConsultaSQL(
            QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, GRUPO, POLITICANEGOCIO) VALUES (") +
            db::gDB().SQLValue(clave, QStringLiteral("'")) + QLatin1Char(',') +
            db::gDB().SQLValue(programa, QStringLiteral("'")) + QStringLiteral(", 'TPV', 0)"));
    }
    // Every item text of the combo in order, so a check covers the whole list including the
    // trailing configure entry.
    static QStringList Lista(const QComboBox* c) {
        QStringList r;
        for (int i = 0; i < c->count(); ++i)
            r << c->itemText(i);
        return r;
    }
};

// One list case: the rows written, the executable name the control runs under, the views expected
// before the configure entry, and the combo's text afterwards (the favourite, or empty).
struct CasoLista {
    const char* nombre;
    QString programa;                               // the executable's name
    QList<std::pair<QString, QString>> filas;       // key, program
    QStringList vistas;                             // before "CONFIGURAR VISTA"
    QString texto;
};

TEST_F(Control, ListaYFavoritaDeLasFilas) {
    const QString p = QStringLiteral("vqauditoria");
    // Rules the cases fix: a "CC_" key names a view and "CC_FAV_" its favourite, but a lower-case
    // prefix leaves "fav_Mia" as a plain view; "CCX" has no underscore and is no view, and
    // "CC_FAVORITOS" is a view. Only rows whose program equals the executable name count. Names
    // are trimmed, the last favourite row wins, and a favourite with no view of its own still
    // becomes the text though it is not listed.
    const QList<CasoLista> casos = {
        {"sin vistas", p, {}, {}, QString()},
        {"vistas y favorita", p,
         {{"CC_Completa", p}, {"CC_FAV_Completa", p}, {"CC_Altas y bajas", p}},
         {"Completa", "Altas y bajas"}, "Completa"},
        {"la ultima favorita gana", p,
         {{"CC_FAV_Una", p}, {"CC_Una", p}, {"CC_Dos", p}, {"CC_FAV_Dos", p}}, {"Una", "Dos"}, "Dos"},
        {"favorita sin su vista", p, {{"CC_FAV_Borrada", p}, {"CC_Otra", p}}, {"Otra"}, "Borrada"},
        {"prefijo de favorita en minusculas es una vista", p,
         {{"cc_fav_Mia", p}, {"CC_Mia", p}}, {"fav_Mia", "Mia"}, QString()},
        {"vista de otro programa no se lista", p,
         {{"CC_Ajena", "otroprograma"}, {"CC_FAV_Ajena", "otroprograma"}, {"CC_Propia", p}}, {"Propia"}, QString()},
        {"blancos alrededor del nombre", p, {{"CC_  Con blancos  ", p}, {"CC_FAV_ Con blancos", p}},
         {"Con blancos"}, "Con blancos"},
        {"clave sin guion bajo no es una vista", p, {{"CCX", p}, {"CC_Si", p}}, {"Si"}, QString()},
        {"vista que empieza con FAV", p, {{"CC_FAVORITOS", p}}, {"FAVORITOS"}, QString()},
        {"programa con apostrofo", QStringLiteral("vq'aud"),
         {{"CC_Suya", "vq'aud"}, {"CC_Otra", p}}, {"Suya"}, QString()},
        {"programa hostil no abre la condicion", QStringLiteral("x' OR '1'='1"),
         {{"CC_Propia", p}}, {}, QString()},
    };
    for (const CasoLista& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Cleared per case so one case's rows never reach the next.
        db::gDB().EjecutaConsultaSQL(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE LIKE 'CC%'"));
        for (const auto& [clave, programa] : c.filas)
            Fila(clave, programa);
        entorno().App().nombreEjecutable = c.programa;
        audit::ControlFiltros control;
        // A stale item and text are put in first: loading must replace both, not add to them, and
        // a case with no favourite leaves the text empty.
        control.cboVista->addItem(QStringLiteral("queda de antes"));
        control.cboVista->setEditText(QStringLiteral("queda de antes"));
        control.CargarVista();
        EXPECT_EQ(Lista(control.cboVista), QStringList(c.vistas) << kConfigurar);
        EXPECT_EQ(control.cboVista->currentText(), c.texto);
    }
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty());
}

// CargarVista reads the table on every call: a second load lists the row added meanwhile and takes
// up its new favourite.
TEST_F(Control, CargarDeNuevoLeeLasFilasDeAhora) {
    Fila(QStringLiteral("CC_Primera"), QStringLiteral("vqauditoria"));
    audit::ControlFiltros control;
    control.CargarVista();
    EXPECT_EQ(Lista(control.cboVista), (QStringList{"Primera", kConfigurar}));
    Fila(QStringLiteral("CC_Segunda"), QStringLiteral("vqauditoria"));
    Fila(QStringLiteral("CC_FAV_Segunda"), QStringLiteral("vqauditoria"));
    control.CargarVista();
    EXPECT_EQ(Lista(control.cboVista), (QStringList{"Primera", "Segunda", kConfigurar}));
    EXPECT_EQ(control.cboVista->currentText(), QStringLiteral("Segunda"));
}

// A gear click sets the text to the configure entry; a second click changes nothing more, so the
// text-change signal fires once.
TEST_F(Control, ElEngranajePoneConfigurarVistaYNadaMas) {
    Fila(QStringLiteral("CC_Una"), QStringLiteral("vqauditoria"));
    Fila(QStringLiteral("CC_FAV_Una"), QStringLiteral("vqauditoria"));
    audit::ControlFiltros control;
    control.CargarVista();
    const QStringList antes = Lista(control.cboVista);
    int cambios = 0;
    QObject::connect(control.cboVista, &QComboBox::currentTextChanged, [&] { ++cambios; });
    control.ImgConfig->click();
    EXPECT_EQ(control.cboVista->currentText(), kConfigurar);
    control.ImgConfig->click();
    EXPECT_EQ(control.cboVista->currentText(), kConfigurar);
    EXPECT_EQ(Lista(control.cboVista), antes);   // the list is not read again
    EXPECT_EQ(cambios, 1);
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty());   // no designer, no question
}

// The control's fixed layout: 388 by 46 pixels, an editable combo, Label1's text with its trailing
// underscores, an empty Label2 and an icon on the gear.
TEST_F(Control, DisposicionDelControl) {
    audit::ControlFiltros control;
    EXPECT_EQ(control.size(), QSize(388, 46));
    EXPECT_TRUE(control.cboVista->isEditable());
    EXPECT_EQ(control.Label1->text(),
              QStringLiteral("  Vista_________________________________________________________"));
    EXPECT_TRUE(control.Label2->text().isEmpty());
    EXPECT_FALSE(control.ImgConfig->icon().isNull());
    // The combo and the gear sit inside the black band, side by side.
    const QRect banda = control.Label2->geometry().united(control.Label1->geometry());
    EXPECT_TRUE(banda.contains(control.cboVista->geometry()));
    EXPECT_TRUE(banda.contains(control.ImgConfig->geometry()));
    // The combo's right edge does not pass the gear's left edge, so the two never overlap.
    EXPECT_LE(control.cboVista->geometry().right(), control.ImgConfig->geometry().left());
}

// With the configuration table dropped the query fails: the list holds only the configure entry
// and the combo's text stays empty.
TEST_F(Control, SinTablaDeConfiguracionQuedaSoloConfigurar) {
    db::gDB().EjecutaConsultaSQL(QStringLiteral("DROP TABLE TA_CONFIGURACION"));
    // Cleared so the check below sees only the question raised by this load.
    entorno().Dialogos().preguntas.clear();
    audit::ControlFiltros control;
    control.CargarVista();
    EXPECT_EQ(Lista(control.cboVista), QStringList{kConfigurar});
    EXPECT_TRUE(control.cboVista->currentText().isEmpty());
    EXPECT_FALSE(entorno().Dialogos().preguntas.isEmpty());   // the database object told the user
}

}  // namespace
