// The column chooser driven as a user would, and the "Columnas" button on
// the demo audit table.
#include "apoyo_grid.h"
#include "grilla_prueba.h"
#include "db/db_dll.h"
#include "grid/frm_campos.h"
#include "grid/modelo_grilla.h"
#include "grid/vq_db_grid.h"
#include "startup/frm_acceso.h"
#include "support/dialogos_guionados.h"

#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

const QString kCampos = QStringLiteral("[fechaHora]|[usuario]|[importe]|[equipo]|[menu]|menu|");

// Sets the chooser's inputs before Form_Load because the load reads gCampos, gCamposSel and
// gOrdinalSel to build the list.
struct Chooser {
    grid::FrmCampos f;
    Chooser(const QString& sel = {}, const QString& ord = {}) {
        f.gCampos = kCampos;
        f.gCamposSel = sel;
        f.gOrdinalSel = ord;
        f.Form_Load();
    }
    // Renders each row as its text plus "*" when it is checked, so one comparison covers both the
    // order and the marks.
    QStringList Lista() const {
        QStringList r;
        for (int i = 0; i < f.LstLista->count(); ++i)
            r << f.LstLista->item(i)->text() + (f.LstLista->item(i)->checkState() == Qt::Checked ? "*" : "");
        return r;
    }
    void Marcar(int fila) { f.LstLista->item(fila)->setCheckState(Qt::Checked); }
};

// With nothing chosen, all five bracketed names appear unchecked. The trailing unbracketed "menu"
// is not a row but the retained key. Applying leaves the selection and ordinals empty, while
// gCamposOrden still lists every row and then the key.
TEST(FrmCampos, PrimerUsoListaTodoSinMarcarYAplicarVacio) {
    Chooser c;
    EXPECT_EQ(c.Lista(), (QStringList{"fechaHora", "usuario", "importe", "equipo", "menu"}));
    EXPECT_TEXTO(c.f.ClaveRetenida(), "menu");
    c.f.CmdAplica->click();
    EXPECT_FALSE(c.f.Cancelar);
    EXPECT_TEXTO(c.f.gCamposSel, "");
    EXPECT_TEXTO(c.f.gOrdinalSel, "");
    EXPECT_TEXTO(c.f.gCamposOrden, "[fechaHora], [usuario], [importe], [equipo], [menu], [menu]");
}

// Rows are 0-based but ordinals are 1-based: ticking rows 1 and 3 gives "2|4|", and the key [menu]
// is appended to the selected names.
TEST(FrmCampos, MarcarSegundoYCuartoDaPosicionesYClave) {
    Chooser c;
    c.Marcar(1);
    c.Marcar(3);
    c.f.CmdAplica->click();
    EXPECT_TEXTO(c.f.gOrdinalSel, "2|4|");
    EXPECT_TEXTO(c.f.gCamposSel, "[usuario], [equipo], [menu]");
}

// CmdAll both ticks and applies, so the outputs are filled and Cancelar is false without a click
// on CmdAplica.
TEST(FrmCampos, TodosMarcaYAplica) {
    Chooser c;
    c.f.CmdAll->click();
    EXPECT_TEXTO(c.f.gOrdinalSel, "1|2|3|4|5|");
    EXPECT_TEXTO(c.f.gCamposSel, "[fechaHora], [usuario], [importe], [equipo], [menu], [menu]");
    EXPECT_FALSE(c.f.Cancelar);
}

TEST(FrmCampos, LaEleccionVaPrimeroMarcadaYEnSuOrden) {
    // A prior choice puts its columns first, checked and in its own order, and the remaining ones
    // follow in kCampos order. The unbracketed "menu" in the selection does not become a row.
    Chooser c(QStringLiteral("[importe], [usuario], menu"), QStringLiteral("1|2|"));
    EXPECT_EQ(c.Lista(), (QStringList{"importe*", "usuario*", "fechaHora", "equipo", "menu"}));
    EXPECT_TEXTO(c.f.ClaveRetenida(), "menu");
}

TEST(FrmCampos, MoverConservaLaMarcaYNoSaleDeLosExtremos) {
    Chooser c;
    c.Marcar(2);   // importe
    // The move buttons act on the current row, so it is set before each click.
    c.f.LstLista->setCurrentRow(2);
    c.f.ImgSube->click();
    EXPECT_EQ(c.Lista(), (QStringList{"fechaHora", "importe*", "usuario", "equipo", "menu"}));
    EXPECT_EQ(c.f.LstLista->currentRow(), 1);
    // The current row followed the move to 1, so two moves down take importe from row 1 to row 3.
    c.f.ImgBaja->click();
    c.f.ImgBaja->click();
    EXPECT_EQ(c.Lista(), (QStringList{"fechaHora", "usuario", "equipo", "importe*", "menu"}));
    // Moving up from row 0 or down from the last row leaves the list unchanged.
    c.f.LstLista->setCurrentRow(0);
    c.f.ImgSube->click();
    c.f.LstLista->setCurrentRow(4);
    c.f.ImgBaja->click();
    EXPECT_EQ(c.Lista(), (QStringList{"fechaHora", "usuario", "equipo", "importe*", "menu"}));
    c.f.CmdAplica->click();
    // The ordinal reflects the position after moving (row 3 is ordinal 4), not the original order
    // in kCampos.
    EXPECT_TEXTO(c.f.gOrdinalSel, "4|");
    EXPECT_TEXTO(c.f.gCamposOrden, "[fechaHora], [usuario], [equipo], [importe], [menu], [menu]");
}

TEST(FrmCampos, CerrarCancelaYMostrarDevuelveElMapa) {
    Chooser c;
    c.f.ImgCancelar->click();
    EXPECT_TRUE(c.f.Cancelar);
    EXPECT_TEXTO(c.f.ImgCancelar->toolTip(), "Cerrar");
    EXPECT_TEXTO(c.f.windowTitle(), "Seleccionar Columnas");
}

// Runs against the demo database; each test can inspect the grid's headers and the saved rows in
// TA_CONFIG_FORM.
class ColumnasEnGrilla : public prueba::DemoEnGDB {
protected:
    std::unique_ptr<grid::VqDbGrid> Grilla() {
        auto g = std::make_unique<grid::VqDbGrid>();
        prueba::PrepararGrilla(*g, 10, QStringLiteral("select * from ss_auditoria"));
        // Column choosing is switched on before LoadVqDBGrid so the load takes it into account.
        g->SetColumnas(true);
        g->LoadVqDBGrid();
        return g;
    }
    QStringList Encabezados(const grid::VqDbGrid& g) {
        QStringList r;
        // Column 0 is skipped and the headers are read from row 0.
        for (int c = 1; c < g.Grilla().Cols(); ++c) r << g.Grilla().TextMatrix(0, c);
        return r;
    }
    // Reads VALOR from the first row only, which is why the tests also check that exactly one row
    // exists.
    QString Valor() {
        ado::Recordset rs;
        db::gDB().AbrirRecordset(QStringLiteral("SELECT VALOR FROM TA_CONFIG_FORM"), rs);
        return rs.Valor(0).toString();
    }
    qint64 FilasGuardadas() {
        ado::Recordset rs;
        db::gDB().AbrirRecordset(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIG_FORM"), rs);
        return rs.Valor(0).toLongLong();
    }
};

TEST_F(ColumnasEnGrilla, AplicarCambiaColumnasGuardaYLaProximaCargaLasLee) {
    auto g = Grilla();
    // A descending order is set first so the test can show that applying a column choice drops it.
    g->ImgOrdenDesc_Click();
    // The window answers as FrmCampos would after ticking Usuario and fechaHora.
    entorno().Dialogos().Responder(QVariantMap{{"Cancelar", false},
                                               {"gCamposSel", "[Usuario], [fechaHora], [menu]"},
                                               {"gOrdinalSel", "1|2|"},
                                               {"gCamposOrden", "[Usuario], [fechaHora], [menu]"}});
    // The scripted answer stands in for the chooser. The single recorded question carries a
    // gCampos built from the grid's own columns, ending with the key as "|menu|".
    g->cmdColumnas_Click();
    ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
    const ui::Pregunta& p = entorno().Dialogos().preguntas[0];
    EXPECT_TEXTO(p.tipo, "FrmCampos");
    EXPECT_TRUE(p.datos.value("gCampos").toString().startsWith(QStringLiteral("[fechaHora]|[Usuario]|")));
    EXPECT_TRUE(p.datos.value("gCampos").toString().endsWith(QStringLiteral("|menu|")));

    // CamposSel is '|'-separated; the separators are turned into commas to compare it. fechaHora
    // comes back wrapped in CONVERT with style 103, and the key is left unbracketed.
    EXPECT_TEXTO(g->CamposSel().replace(QLatin1Char('|'), QLatin1Char(',')), "[Usuario], CONVERT(NVARCHAR,[fechaHora],103) AS [fechaHora], menu");
    EXPECT_EQ(Encabezados(*g), (QStringList{"Usuario", "fechaHora", "menu"}));
    EXPECT_EQ(g->OrdenSent(), 0);   // the query's own order again
    EXPECT_EQ(FilasGuardadas(), 1);
    // Only the chosen columns are stored, without the key.
    EXPECT_TEXTO(Valor(), "[Usuario]|[fechaHora]");

    // A second save replaces the row; the next grid reads it.
    entorno().Dialogos().Responder(QVariantMap{{"Cancelar", false},
                                               {"gCamposSel", "[Equipo], [fechaHora], [menu]"},
                                               {"gOrdinalSel", "1|2|"},
                                               {"gCamposOrden", "[Equipo], [fechaHora], [menu]"}});
    g->cmdColumnas_Click();
    EXPECT_EQ(FilasGuardadas(), 1);
    // Dropping the grid and the database instances and then reopening the connection makes the
    // next grid read the stored choice from the table.
    g.reset();
    db::ReiniciarInstanciasDB();
    db::gDB().OpenServerADODB(false, ado::adUseClient, prueba::EntornoPrueba::CadenaConexion(), false, true, startup::VentanaAcceso);
    auto otra = Grilla();
    EXPECT_TEXTO(otra->CamposSel().replace(QLatin1Char('|'), QLatin1Char(',')), "[Equipo], CONVERT(NVARCHAR,[fechaHora],103) AS [fechaHora], menu");
    EXPECT_EQ(Encabezados(*otra), (QStringList{"Equipo", "fechaHora", "menu"}));
}

TEST_F(ColumnasEnGrilla, CerrarSinAplicarNoCambiaNada) {
    auto g = Grilla();
    const QStringList antes = Encabezados(*g);
    // Cancelar true means no other fields are needed: nothing is applied or saved.
    entorno().Dialogos().Responder(QVariantMap{{"Cancelar", true}});
    g->cmdColumnas_Click();
    EXPECT_EQ(Encabezados(*g), antes);
    EXPECT_TRUE(g->CamposSel().isEmpty());
    EXPECT_EQ(FilasGuardadas(), 0);
}

// The link lost at the commit of the choice's save: the row is read back on
// the reopened connection, and the operator hears what happened: saved, not
// saved, or that it cannot be told.
TEST_F(ColumnasEnGrilla, EnlacePerdidoAlConfirmarDiceSiLaEleccionQuedoGrabada) {
    using Falla = ado::Connection::Falla;
    auto g = Grilla();
    ui::DialogosGuionados& dialogos = entorno().Dialogos();
    // Applies a choice of `columna`; with k >= 0, `falla` comes after k more
    // operations from the moment the chooser closes.
    const auto aplicar = [&](const QString& columna, int k, Falla falla) {
        // The list is cleared so that avisos only sees messages from this apply.
        dialogos.preguntas.clear();
        // Calculada runs when the chooser is asked, so the failure is armed at the moment the
        // chooser closes and counts only the operations of the save.
        dialogos.Responder(ui::DialogosGuionados::Calculada([=](const ui::Pregunta&) {
            if (k >= 0) db::gDB().gCnn->SimularFalla(k, falla);
            const QString elegidas = columna + QStringLiteral(", [menu]");
            return QVariant(QVariantMap{
                {"Cancelar", false}, {"gCamposSel", elegidas}, {"gOrdinalSel", "1|"}, {"gCamposOrden", elegidas}});
        }));
        g->cmdColumnas_Click();
        // Disarms the simulated failure so later reads in the test are not affected.
        db::gDB().gCnn->SimularFalla(-1, falla);
    };
    const auto avisos = [&] {
        QStringList r;
        for (const ui::Pregunta& p : dialogos.preguntas)
            if (p.tipo == QLatin1String("Mensaje")) r << p.texto;
        return r;
    };
    // The commit is the last operation of the save: the first k whose lost
    // answer leaves the new choice saved.
    int k = 0;
    // Each round first restores [Usuario] with no failure, then saves [Equipo] with the link lost
    // after k operations. The first k that reports "quedó grabada" marks the commit.
    for (; k < 40; ++k) {
        aplicar(QStringLiteral("[Usuario]"), -1, Falla::Perdida);
        ASSERT_EQ(Valor(), QStringLiteral("[Usuario]"));
        aplicar(QStringLiteral("[Equipo]"), k, Falla::PerdidaTrasEjecutar);
        if (!avisos().filter(QStringLiteral("quedó grabada")).isEmpty()) break;
        // Lost before: "not saved" only when it was not.
        if (!avisos().filter(QStringLiteral("No se grabó")).isEmpty()) {
            // Any "not saved" report before that point must match a table still holding [Usuario].
            EXPECT_EQ(Valor(), QStringLiteral("[Usuario]")) << k;
        }
    }
    // Fails if no k up to 39 reached the commit.
    ASSERT_LT(k, 40);
    EXPECT_EQ(avisos(), QStringList{"Se perdió la conexión con la base de datos al terminar de grabar, pero la "
                                    "elección de columnas quedó grabada."});
    // After the loss the connection was reopened, and the grid shows the new choice.
    EXPECT_TRUE(db::gDB().gOpenFlag);
    EXPECT_EQ(Encabezados(*g), (QStringList{"Equipo", "menu"}));

    // Lost before the commit ran: the transaction is gone with the link.
    aplicar(QStringLiteral("[Usuario]"), -1, Falla::Perdida);
    // Perdida at the same k loses the link before the commit executes, so the transaction is gone.
    aplicar(QStringLiteral("[Equipo]"), k, Falla::Perdida);
    EXPECT_EQ(avisos(), QStringList{"No se grabó la elección de columnas: se perdió la conexión con la base de "
                                    "datos. Se conserva la anterior."});
    EXPECT_TEXTO(Valor(), "[Usuario]");

    // No connection to read it back on.
    aplicar(QStringLiteral("[Usuario]"), -1, Falla::Perdida);
    ado::Connection& cnn = *db::gDB().gCnn;
    const QString cadena = cnn.ConnectionString();
    // The name must be present, or the replace below would leave the connection string working.
    ASSERT_TRUE(cadena.contains(QStringLiteral("DEMO"))) << qPrintable(cadena);
    // Points the connection at a database that is not there, so the read-back after the loss
    // cannot reconnect. The original string is restored right after.
    cnn.SetConnectionString(QString(cadena).replace(QStringLiteral("DEMO"), QStringLiteral("NO_ESTA")));
    aplicar(QStringLiteral("[Equipo]"), k, Falla::PerdidaTrasEjecutar);
    cnn.SetConnectionString(cadena);
    // The page that follows cannot load either, and says so after it.
    ASSERT_FALSE(avisos().isEmpty());
    // Only the first message is checked, since the grid's own reload failure is reported after it.
    EXPECT_TEXTO(avisos().first(), "Se perdió la conexión con la base de datos al terminar de grabar la elección de "
                                   "columnas y no se puede confirmar si quedó grabada: la próxima vez que se abra la "
                                   "grilla mostrará la que haya quedado.");
    // Reconnecting by hand shows the commit had run, because [Equipo] is stored.
    db::gDB().ReintentaConectar();
    ASSERT_TRUE(db::gDB().gOpenFlag);
    EXPECT_TEXTO(Valor(), "[Equipo]");
}

}  // namespace
