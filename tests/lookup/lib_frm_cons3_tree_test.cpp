// The tree lookup dialog over the demo database: how it builds its levels,
// what a tick reaches, what accept and cancel return, F5 and the search box,
// driven offscreen with keys and clicks.
#include "lookup/lib_frm_cons3_tree.h"

#include "db/db_dll.h"
#include "platform/ado/recordset.h"
#include "platform/ui/dialogos.h"
#include "startup/frm_acceso.h"
#include "support/entorno_prueba.h"
#include "support/textos_hostiles.h"
#include "lookup/eventos_usuario.h"
#include "support/dialogos_guionados.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using lookup::Lib_FrmCons3Tree;

// Drives Lib_FrmCons3Tree against the demo SQLite database, both offscreen and through the real
// modal dialog. Each test fills the T_ARBOL table and sets SQL, plus CheckBoxes, CampoDevuelto or
// ValorDevuelto where needed. It then either calls Cargar and NuevaBusquedaF5 directly, or runs
// the dialog through Mostrar with a scripted user that presses keys and clicks. Results are read
// back through NodosEnOrden, Nodo (keyed by "A" plus the node's code), CodigoNodo, check states,
// the dialog result and the Valores, ValorDevuelto and CmpsDevueltos fields. Prompts the dialog
// raises are captured by entorno().Dialogos(), and the answers queued there with Responder choose
// which error path the code takes. SetUp resets the database instances and opens the connection
// before creating T_ARBOL; TearDown resets them again.
class ArbolConsulta : public prueba::PruebaConDemo {
protected:
    void SetUp() override {
        PruebaConDemo::SetUp();
        // If the base setup already hit a fatal assertion, stop before touching the database.
        if (HasFatalFailure()) return;
        // Resets the database instances before gDB() is configured, so the server and database
        // name below apply to this test's connection.
        db::ReiniciarInstanciasDB();
        db::DB_Dll& d = db::gDB();
        d.gServidor = QStringLiteral("sqlite");
        d.gDBName = QStringLiteral("DEMO");
        d.OpenServerADODB(false, 3, QString(), false, false, startup::VentanaAcceso);
        // Every test needs an open connection, so a failed open stops here rather than at the
        // first Execute.
        ASSERT_TRUE(d.gOpenFlag);
        // ORDEN fixes the order in which the tree statement reads rows, and Filas numbers them
        // from 1 in the order given.
        Ejecutar(QStringLiteral("CREATE TABLE T_ARBOL (ORDEN INT, CODIGO VARCHAR(20) COLLATE SQLSRV, "
                                "Descripcion VARCHAR(50) COLLATE SQLSRV)"));
    }
    void TearDown() override {
        db::ReiniciarInstanciasDB();
        PruebaConDemo::TearDown();
    }
    void Ejecutar(const QString& sql) {
        // The failing statement is streamed into the assertion message.
        ASSERT_TRUE(db::gDB().gCnn->Execute(sql)) << qPrintable(sql);
    }
    // Rows of T_ARBOL in this order, each "code" or "code|description".
    void Filas(const QStringList& filas) {
        // Pre-incremented when used, so the first row gets ORDEN 1.
        int orden = 0;
        for (const QString& f : filas) {
            const QStringList partes = f.split(QLatin1Char('|'));
            // A row without a '|' gets "Rubro " plus its code as its description; for example "10"
            // is stored as ("10", "Rubro 10").
            const QString descripcion = partes.size() > 1 ? partes[1] : QStringLiteral("Rubro ") + partes[0];
            // Both values pass through SQLValue with a single-quote delimiter; the F5 test inserts
            // "Harina de O'Brien" this way.
            Ejecutar(QStringLiteral("INSERT INTO T_ARBOL VALUES (%1, %2, %3)")
                         .arg(++orden)
                         .arg(db::gDB().SQLValue(partes[0], QStringLiteral("'")),
                              db::gDB().SQLValue(descripcion, QStringLiteral("'"))));
        }
    }
    static QString SentenciaArbol() {
        // Ordering by ORDEN makes the nodes appear in the order the rows were given to Filas.
        return QStringLiteral("select CODIGO, Descripcion from T_ARBOL order by ORDEN");
    }
    // The code of each node's parent, by node code, in the order added.
    static QStringList Padres(const Lib_FrmCons3Tree& f) {
        QStringList padres;
        for (const QTreeWidgetItem* n : f.NodosEnOrden()) {
            // The root is skipped because it has no parent. A node hanging straight from the root
            // prints as "1<", since the root's code is empty.
            if (!n->parent()) continue;
            padres << f.CodigoNodo(n) + QStringLiteral("<") + f.CodigoNodo(n->parent());
        }
        return padres;
    }
    // Runs the real dialog modally; `usuario` plays the user once it is shown.
    static int Mostrar(Lib_FrmCons3Tree& f, const std::function<void()>& usuario) {
        // A zero-delay timer fires only once exec() runs its event loop, so the script runs
        // against the shown dialog.
        QTimer::singleShot(0, &f, [&] {
            usuario();
            // If the script left the dialog open, reject it so exec() returns and the test cannot
            // hang.
            if (f.isVisible()) f.reject();
        });
        // Returns QDialog::Accepted or QDialog::Rejected, whichever the script or the fallback
        // reject produced.
        return f.exec();
    }
};

TEST_F(ArbolConsulta, ElArbolAutomaticoCuelgaCadaFilaDelPrefijoMasLargo) {
    // Each expected list begins with "<", the root's own entry; Padres never yields that entry, so
    // it is dropped before comparing. In the first case "100" hangs from "10" rather than "1",
    // because "10" is the longest prefix added before it.
    struct Caso {
        QStringList filas;
        QStringList padres;
    } const casos[] = {
        {{"1", "10", "100", "2"}, {"<", "1<", "10<1", "100<10", "2<"}},
        // A parent that comes later cannot take its children.
        {{"100", "1"}, {"<", "100<", "1<"}},
        // Prefixes compare without regard to case; the code stays as read.
        {{"ab", "AB1 ", "b"}, {"<", "ab<", "AB1 <ab", "b<"}},
        {{}, {"<"}},
    };
    // Each case empties T_ARBOL and builds a fresh dialog, so no node carries over between cases.
    for (const Caso& c : casos) {
        Ejecutar(QStringLiteral("DELETE FROM T_ARBOL"));
        Filas(c.filas);
        Lib_FrmCons3Tree f;
        f.SQL = SentenciaArbol();
        // Cargar builds the tree without showing the dialog.
        f.Cargar();
        QStringList esperado = c.padres;
        esperado.removeFirst();
        EXPECT_EQ(Padres(f), esperado) << qPrintable(c.filas.join(','));
        // The root exists even when the statement returns no rows, as the last case shows.
        ASSERT_FALSE(f.NodosEnOrden().empty());
        const QTreeWidgetItem* raiz = f.NodosEnOrden().front();
        EXPECT_EQ(raiz->text(0), QStringLiteral("Consulta..."));
        // Only the root starts expanded; every node below it starts collapsed.
        EXPECT_TRUE(raiz->isExpanded());
        for (std::size_t i = 1; i < f.NodosEnOrden().size(); ++i) EXPECT_FALSE(f.NodosEnOrden()[i]->isExpanded());
        // The automatic tree leaves SQL as given, unlike the families tree, which replaces it.
        EXPECT_EQ(f.SQL, SentenciaArbol()) << "the automatic tree keeps the statement";
    }
}

TEST_F(ArbolConsulta, ElTextoDelNodoEsCodigoGuionDescripcion) {
    // '7  ' keeps its two trailing spaces and '8' has a NULL description.
    Ejecutar(QStringLiteral("INSERT INTO T_ARBOL VALUES (1, '7  ', 'Siete'), (2, '8', NULL)"));
    Lib_FrmCons3Tree f;
    f.SQL = SentenciaArbol();
    f.Cargar();
    // The node key keeps the trailing spaces, so it is "A7  ", not "A7".
    ASSERT_NE(f.Nodo(QStringLiteral("A7  ")), nullptr);
    // Code as read, then " - ", then the description: "7  " plus " - Siete" gives "7   - Siete".
    EXPECT_EQ(f.Nodo(QStringLiteral("A7  "))->text(0), QStringLiteral("7   - Siete"));
    ASSERT_NE(f.Nodo(QStringLiteral("A8")), nullptr);
    // A NULL description leaves nothing after the dash.
    EXPECT_EQ(f.Nodo(QStringLiteral("A8"))->text(0), QStringLiteral("8 - "));
}

TEST_F(ArbolConsulta, LasFamiliasCuelganDeSuPariente) {
    // The result must not depend on gEsAdmin, so both values are checked.
    for (const bool administrador : {false, true}) {
        db::gDB().gEsAdmin = administrador;
        Lib_FrmCons3Tree f;
        f.SQL = QStringLiteral("select IdFamilia, Descripcion from V_TA_FAMILIAS");
        f.Cargar();
        // A families statement is swapped for SentenciaFamilias, whatever columns the original
        // statement selected.
        EXPECT_EQ(f.SQL, Lib_FrmCons3Tree::SentenciaFamilias());
        // Family codes grow two characters per level, and each code hangs from the family whose
        // code it extends.
        EXPECT_EQ(Padres(f), QStringList({"01<", "0101<01", "010101<0101", "010102<0101", "0102<01", "010201<0102",
                                          "02<", "0201<02", "0202<02", "03<"}))
            << "administrador " << administrador;
        // The description comes from the demo families data.
        EXPECT_EQ(f.Nodo(QStringLiteral("A0101"))->text(0), QStringLiteral("0101 - Almacén"));
    }
}

TEST_F(ArbolConsulta, UnaSentenciaQueNoAbreDejaSoloLaRaiz) {
    Lib_FrmCons3Tree f;
    // NO_EXISTE is not a table, so the statement cannot open.
    f.SQL = QStringLiteral("select CODIGO, Descripcion from NO_EXISTE");
    f.Cargar();
    // Only the root remains.
    EXPECT_EQ(f.NodosEnOrden().size(), 1u);
    ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1) << "the database object reports it";
    // A statement with a single column cannot name a description.
    entorno().Dialogos().preguntas.clear();
    // Two rows, and each one fails against the single-column statement.
    Filas({"1", "2"});
    // One Ignorar answer is queued per row, so the load continues past each report.
    entorno().Dialogos().Responder(ui::kIgnorar);
    entorno().Dialogos().Responder(ui::kIgnorar);
    f.SQL = QStringLiteral("select CODIGO from T_ARBOL");
    f.Cargar();
    // Both rows are read, yet neither becomes a node, because no description column exists.
    EXPECT_EQ(f.NodosEnOrden().size(), 1u);
    EXPECT_EQ(entorno().Dialogos().preguntas.size(), 2) << "one report per row";
}

// A statement read as the engine reads it: a second statement hidden after
// a parameter never runs, and a search joined to a parameter is refused.
TEST_F(ArbolConsulta, UnaSegundaSentenciaOUnParametroDelMotorNoCorren) {
    Filas({"1|Harina", "2|Azúcar"});
    Lib_FrmCons3Tree f;
    // After the parameter @a(') comes a semicolon and a DELETE. The dialog refuses the statement
    // with a note about a single statement and adds no node.
    f.SQL = QStringLiteral("select CODIGO, Descripcion from T_ARBOL where (@a(') ) ; DELETE FROM T_ARBOL --')");
    f.Cargar();
    EXPECT_EQ(f.NodosEnOrden().size(), 1u);
    ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
    EXPECT_TRUE(entorno().Dialogos().preguntas[0].texto.contains(QStringLiteral("una sola sentencia")))
        << qPrintable(entorno().Dialogos().preguntas[0].texto);
    // T_ARBOL still holds both rows, so the DELETE never ran.
    ado::Recordset rs;
    ASSERT_TRUE(rs.Open(QStringLiteral("SELECT COUNT(*) FROM T_ARBOL"), *db::gDB().gCnn));
    EXPECT_EQ(rs.Valor(0).toInt(), 2);

    entorno().Dialogos().preguntas.clear();
    // Two parameters, @a and @b, surround an OR 1=1. Joining the search text to this statement is
    // refused because @a has no value.
    const QString sentencia =
        QStringLiteral("select CODIGO, Descripcion from T_ARBOL where CODIGO = '9' or @a(') ) OR 1=1 OR ( @b(')");
    f.SQL = sentencia;
    f.CmbSearch()->setEditText(QStringLiteral("harina"));
    // Abortar answers the refusal prompt.
    entorno().Dialogos().Responder(ui::kAbortar);
    f.NuevaBusquedaF5();
    // The refused search leaves SQL exactly as it was, and the tree still holds only the root.
    EXPECT_EQ(f.SQL, sentencia);
    EXPECT_EQ(f.NodosEnOrden().size(), 1u);
    ASSERT_FALSE(entorno().Dialogos().preguntas.isEmpty());
    EXPECT_TRUE(entorno().Dialogos().preguntas[0].texto.contains(
        QString::fromUtf8("La búsqueda no se puede aplicar: el parámetro \"@a(')\" no tiene valor.")))
        << qPrintable(entorno().Dialogos().preguntas[0].texto);
}

TEST_F(ArbolConsulta, UnCodigoRepetidoPasaPorElDialogoDeError) {
    struct Caso {
        int respuesta;
        QStringList padres;
    } const casos[] = {
        {ui::kIgnorar, {"1<", "2<"}},   // the row is skipped, the next ones come
        {ui::kAbortar, {"1<"}},         // the tree stays as far as it was built
    };
    // The second "1" is the repeated code; "2" shows whether the load goes on past it.
    Filas({"1", "1", "2"});
    for (const Caso& c : casos) {
        entorno().Dialogos().preguntas.clear();
        // The queued answer decides the outcome: Ignorar skips the repeated row and keeps loading,
        // while Abortar stops with only "1" built.
        entorno().Dialogos().Responder(c.respuesta);
        Lib_FrmCons3Tree f;
        f.SQL = SentenciaArbol();
        f.Cargar();
        EXPECT_EQ(Padres(f), c.padres);
        ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
        // The prompt's title names ArmarTreeVAutomatico, the routine reporting the repeated code.
        EXPECT_TRUE(entorno().Dialogos().preguntas[0].titulo.contains(QStringLiteral("ArmarTreeVAutomatico")))
            << qPrintable(entorno().Dialogos().preguntas[0].titulo);
    }
}

TEST_F(ArbolConsulta, LaMarcaBajaSeisGeneraciones) {
    // Each code extends the previous one by one character, so they form a chain eight nodes deep
    // under the root, with "2" beside it.
    Filas({"1", "12", "123", "1234", "12345", "123456", "1234567", "12345678", "2"});
    Lib_FrmCons3Tree f;
    f.SQL = SentenciaArbol();
    f.CheckBoxes = true;
    Mostrar(f, [&] {
        f.TreeV()->setCurrentItem(f.Nodo(QStringLiteral("A1")));
        f.TreeV()->setFocus();
        // Space toggles the current node's check. Ticking "1" reaches six generations below it
        // ("12" through "1234567") and stops before "12345678".
        prueba::Tecla(f.TreeV(), Qt::Key_Space);
        for (const char* c : {"1", "12", "123", "1234", "12345", "123456", "1234567"})
            EXPECT_EQ(f.Nodo(QStringLiteral("A") + QLatin1String(c))->checkState(0), Qt::Checked) << c;
        EXPECT_EQ(f.Nodo(QStringLiteral("A12345678"))->checkState(0), Qt::Unchecked) << "seventh generation";
        EXPECT_EQ(f.Nodo(QStringLiteral("A2"))->checkState(0), Qt::Unchecked);
        // Clearing reaches the same nodes; the seventh generation keeps its own tick.
        f.Nodo(QStringLiteral("A12345678"))->setCheckState(0, Qt::Checked);
        // The second Space clears "1" and the same six generations beneath it.
        prueba::Tecla(f.TreeV(), Qt::Key_Space);
        for (const char* c : {"1", "12", "123", "1234", "12345", "123456", "1234567"})
            EXPECT_EQ(f.Nodo(QStringLiteral("A") + QLatin1String(c))->checkState(0), Qt::Unchecked) << c;
        EXPECT_EQ(f.Nodo(QStringLiteral("A12345678"))->checkState(0), Qt::Checked);
    });
}

TEST_F(ArbolConsulta, AceptarConMarcasDevuelveLosCodigosMarcados) {
    // "A " has a trailing space, yet it appears as "A" in every expected list. Its node key is "AA
    // ", while "B" is keyed "AB".
    Filas({"A ", "A01", "ZZ", "B"});
    struct Caso {
        const char* campo;
        QStringList valores;
    } const casos[] = {
        // The root's empty code comes first, then the nodes in the order added.
        {"codigo", {"", "A", "A01", "ZZ"}},
        {"IDFAMILIA", {"", "A", "A01", "ZZ"}},
        // Only codes found in the positions table, as that table holds them.
        {"IdPosicion", {"A", "A01"}},
        {"DESCRIPCION", {}},
    };
    for (const Caso& c : casos) {
        Lib_FrmCons3Tree f;
        f.SQL = SentenciaArbol();
        // With check boxes on, accepting fills Valores with the ticked codes and leaves
        // ValorDevuelto as it was.
        f.CheckBoxes = true;
        f.CampoDevuelto = QString::fromLatin1(c.campo);
        f.ValorDevuelto = QStringLiteral("previo");
        const int resultado = Mostrar(f, [&] {
            f.TreeV()->setCurrentItem(f.NodosEnOrden().front());
            // Ticking the root reaches every node, because all of them sit within six generations
            // of it.
            prueba::Tecla(f.TreeV(), Qt::Key_Space);   // the root ticks every node
            // "B" is unticked, which is why its code is missing from every expected list.
            f.Nodo(QStringLiteral("AB"))->setCheckState(0, Qt::Unchecked);
            prueba::Clic(f.CmdAceptar());
        });
        EXPECT_EQ(resultado, QDialog::Accepted) << c.campo;
        ASSERT_TRUE(f.Valores.has_value());
        EXPECT_EQ(*f.Valores, c.valores) << c.campo;
        // "previo" survives, showing that the checked path never writes ValorDevuelto.
        EXPECT_EQ(f.ValorDevuelto, QVariant(QStringLiteral("previo"))) << c.campo;
    }
}

TEST_F(ArbolConsulta, AceptarUnNodoLoBuscaEnSuTablaMaestra) {
    // The cost centre is stored as lowercase "x1" and the account as "X1"; the CODIGO case returns
    // "x1", so cost centres are searched first.
    Ejecutar(QStringLiteral("INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES ('x1', 'Centro x1')"));
    Ejecutar(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('X1', 'Cuenta X1')"));
    // The node codes cover a cost centre, an account, a family, a position and one code found in
    // no table.
    Filas({"X1", "1.1.01.01", "0101", "A01", "NADA"});
    struct Caso {
        const char* campo;
        const char* nodo;
        QVariant valor;
    } const casos[] = {
        {"codigo", "AX1", QStringLiteral("x1")},                // cost centres before accounts
        {"CODIGO", "A1.1.01.01", QStringLiteral("1.1.01.01")},  // then the accounts
        {"CODIGO", "ANADA", QString()},
        {"CODIGO", "A", QString()},                              // the root's empty code
        {"IdFamilia", "A0101", QStringLiteral("0101")},
        {"IDPOSICION", "AA01", QStringLiteral("A01")},
        {"IDPOSICION", "A0101", QString()},
        {"DESCRIPCION", "A0101", QStringLiteral("previo")},      // no table: unchanged
    };
    for (const Caso& c : casos) {
        Lib_FrmCons3Tree f;
        f.SQL = SentenciaArbol();
        f.CampoDevuelto = QString::fromLatin1(c.campo);
        f.ValorDevuelto = QStringLiteral("previo");
        const int resultado = Mostrar(f, [&] {
            QTreeWidgetItem* nodo = f.Nodo(QString::fromLatin1(c.nodo));
            ASSERT_NE(nodo, nullptr) << c.nodo;
            // Scrolls first so the node has a visible rectangle to click.
            f.TreeV()->scrollToItem(nodo);
            const QRect r = f.TreeV()->visualItemRect(nodo);
            // The single click makes the node current, then the double-click accepts it.
            prueba::Clic(f.TreeV()->viewport(), r.center());
            prueba::DobleClic(f.TreeV()->viewport(), r.center());
        });
        EXPECT_EQ(resultado, QDialog::Accepted) << c.campo << " " << c.nodo;
        EXPECT_EQ(f.ValorDevuelto, c.valor) << c.campo << " " << c.nodo;
    }
}

TEST_F(ArbolConsulta, AceptarSinNodoElegidoPreguntaYNoCierraAlAbortar) {
    Filas({"1"});
    Lib_FrmCons3Tree f;
    f.SQL = SentenciaArbol();
    f.CampoDevuelto = QStringLiteral("CODIGO");
    entorno().Dialogos().Responder(ui::kAbortar);
    Mostrar(f, [&] {
        // With no current item, Aceptar has nothing to look up.
        f.TreeV()->setCurrentItem(nullptr);
        // The click raises a prompt; with Abortar queued, the dialog stays open and the title
        // names CmdAceptar_Click.
        prueba::Clic(f.CmdAceptar());
        EXPECT_TRUE(f.isVisible());
        ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
        EXPECT_TRUE(entorno().Dialogos().preguntas[0].titulo.contains(QStringLiteral("CmdAceptar_Click")));
    });
}

TEST_F(ArbolConsulta, CancelarDejaElValorVacioYSinValores) {
    Filas({"1", "2"});
    // Three ways to leave the dialog: the Cancelar button, Escape in the tree, and close(). Each
    // is run against a fresh dialog.
    for (const auto& cancelar : std::vector<std::function<void(Lib_FrmCons3Tree&)>>{
             [](Lib_FrmCons3Tree& f) { prueba::Clic(f.CmdCancelar()); },
             [](Lib_FrmCons3Tree& f) { prueba::Tecla(f.TreeV(), Qt::Key_Escape); },
             [](Lib_FrmCons3Tree& f) { f.close(); },
         }) {
        Lib_FrmCons3Tree f;
        f.SQL = SentenciaArbol();
        f.CheckBoxes = true;
        f.CampoDevuelto = QStringLiteral("CODIGO");
        // The preset values show that cancelling clears ValorDevuelto, Valores and CmpsDevueltos,
        // even after a node was ticked.
        f.ValorDevuelto = QStringLiteral("previo");
        f.CmpsDevueltos = QStringList{QStringLiteral("x")};
        const int resultado = Mostrar(f, [&] {
            f.Nodo(QStringLiteral("A1"))->setCheckState(0, Qt::Checked);
            cancelar(f);
        });
        EXPECT_EQ(resultado, QDialog::Rejected);
        EXPECT_EQ(f.ValorDevuelto, QVariant(QString()));
        EXPECT_FALSE(f.Valores.has_value());
        EXPECT_FALSE(f.CmpsDevueltos.has_value());
    }
}

TEST_F(ArbolConsulta, EscribirEnLaBusquedaEligeElPrimerNodoQueEmpiezaAsi) {
    // The rows are added in the order 10, 1, 100, 2, so the first match on a prefix is decided by
    // that order.
    Filas({"10|Bebidas", "1|Alimentos", "100|Aceites", "2|Consumo"});
    Lib_FrmCons3Tree f;
    f.SQL = SentenciaArbol();
    Mostrar(f, [&] {
        struct Caso {
            const char* texto;
            const char* nodo;
        } const casos[] = {
            {"con", "A"},      // the root's description part is "Consulta..."
            {"1", "A10"},      // the first node added with that code prefix
            {"ACE", "A100"},   // descriptions too, without regard to case
            {"zz", "A100"},    // no match: the choice stays
            {"", "A"},
        };
        for (const Caso& c : casos) {
            // Selecting all first makes the typed text replace the box's contents.
            f.CmbSearch()->lineEdit()->selectAll();
            if (*c.texto)
                prueba::Escribir(f.CmbSearch()->lineEdit(), QString::fromLatin1(c.texto));
            else
                prueba::Tecla(f.CmbSearch()->lineEdit(), Qt::Key_Backspace);
            ASSERT_NE(f.TreeV()->currentItem(), nullptr) << c.texto;
            // mid(1) drops the "A" from the node key, leaving the code that CodigoNodo returns.
            EXPECT_EQ(f.CodigoNodo(f.TreeV()->currentItem()), QString::fromLatin1(c.nodo).mid(1)) << c.texto;
        }
        // Down leaves the box for the tree; Enter accepts the chosen node.
        prueba::Escribir(f.CmbSearch()->lineEdit(), QStringLiteral("alim"));
        prueba::Tecla(f.CmbSearch()->lineEdit(), Qt::Key_Down);
        EXPECT_EQ(f.focusWidget(), f.TreeV());
        f.CampoDevuelto = QStringLiteral("CODIGO");
        // Adds a cost centre with code "1", so the CODIGO lookup on Enter finds "1".
        Ejecutar(QStringLiteral("INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES ('1', 'Uno')"));
        // Enter in the tree accepts the chosen node, which is "1".
        prueba::Tecla(f.TreeV(), Qt::Key_Return);
    });
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(f.ValorDevuelto, QVariant(QStringLiteral("1")));
}

TEST_F(ArbolConsulta, IntroEnLaBusquedaAceptaElNodoHallado) {
    Filas({"1|Alimentos", "2|Bebidas"});
    Ejecutar(QStringLiteral("INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES ('2', 'Dos')"));
    Lib_FrmCons3Tree f;
    f.SQL = SentenciaArbol();
    f.CampoDevuelto = QStringLiteral("Codigo");
    const int resultado = Mostrar(f, [&] {
        // "beb" chooses node "2", whose description is "Bebidas".
        prueba::Escribir(f.CmbSearch()->lineEdit(), QStringLiteral("beb"));
        // Return accepts straight from the search box. The CODIGO lookup finds cost centre "2", so
        // the result is "2".
        prueba::Tecla(f.CmbSearch()->lineEdit(), Qt::Key_Return);
    });
    EXPECT_EQ(resultado, QDialog::Accepted);
    EXPECT_EQ(f.ValorDevuelto, QVariant(QStringLiteral("2")));
}

TEST_F(ArbolConsulta, F5AgregaLaDescripcionAntesDelOrden) {
    Filas({"1|Harina de O'Brien", "2|Azúcar", "3|Harina común"});
    Lib_FrmCons3Tree f;
    // The 'order by' inside the string literal must not be taken for the statement's own ORDER BY
    // clause.
    f.SQL = QStringLiteral("select CODIGO, Descripcion from T_ARBOL where CODIGO <> 'order by' order by ORDEN");
    Mostrar(f, [&] {
        prueba::Escribir(f.CmbSearch()->lineEdit(), QStringLiteral("harina"));
        prueba::Tecla(f.CmbSearch()->lineEdit(), Qt::Key_F5);
        // The existing WHERE is wrapped in parentheses, and the description filter is added before
        // ORDER BY.
        EXPECT_EQ(f.SQL, QStringLiteral("select CODIGO, Descripcion from T_ARBOL where (CODIGO <> 'order by') and "
                                        "(Descripcion like '%harina%') order by ORDEN"));
        // F5 clears the search box once it has run.
        EXPECT_TRUE(f.CmbSearch()->currentText().isEmpty());
        EXPECT_EQ(Padres(f), QStringList({"1<", "3<"}));
        // The quote is doubled inside the literal. The second search narrows the already narrowed
        // statement, so only row 1 remains.
        prueba::Escribir(f.CmbSearch()->lineEdit(), QStringLiteral("O'B"));
        prueba::Tecla(f.CmbSearch()->lineEdit(), Qt::Key_F5);
        EXPECT_TRUE(f.SQL.endsWith(QStringLiteral(" and (Descripcion like '%O''B%') order by ORDEN"))) << qPrintable(f.SQL);
        EXPECT_EQ(Padres(f), QStringList({"1<"}));
    });
    // Without a WHERE or an ORDER BY of its own (only inside a subquery).
    f.SQL = QStringLiteral("select * from (select CODIGO, Descripcion from T_ARBOL where ORDEN > 0 order by ORDEN) x");
    f.CmbSearch()->setEditText(QStringLiteral("azú"));
    f.NuevaBusquedaF5();
    EXPECT_TRUE(f.SQL.endsWith(QStringLiteral(") x WHERE (Descripcion like '%azú%')"))) << qPrintable(f.SQL);
    EXPECT_EQ(Padres(f), QStringList({"2<"}));
    // A statement that cuts its rows is searched among all of them, before its cut.
    f.SQL = QStringLiteral("select CODIGO, Descripcion from T_ARBOL order by CODIGO desc limit 1 offset 1");
    f.CmbSearch()->setEditText(QStringLiteral("harina"));
    f.NuevaBusquedaF5();
    EXPECT_EQ(Padres(f), QStringList({"1<"})) << qPrintable(f.SQL);
    // The statement's own OR keeps to its condition: the search narrows every row.
    f.SQL = QStringLiteral("select CODIGO, Descripcion from T_ARBOL where CODIGO = '2' or ORDEN > 0 order by ORDEN");
    f.CmbSearch()->setEditText(QStringLiteral("harina"));
    f.NuevaBusquedaF5();
    EXPECT_EQ(Padres(f), QStringList({"1<", "3<"})) << qPrintable(f.SQL);
    // A statement that would take the search into its open comment is not
    // searched: a note with "Aceptar" only, since nothing could be retried,
    // and the tree stays as it was.
    const QString abierta = QStringLiteral("select CODIGO, Descripcion from T_ARBOL order by ORDEN /* sin fin");
    f.SQL = abierta;
    const QStringList antes = Padres(f);
    f.CmbSearch()->setEditText(QStringLiteral("harina"));
    // Aceptar answers the note, the only button it offers.
    entorno().Dialogos().Responder(ui::kAceptar);
    f.NuevaBusquedaF5();
    EXPECT_EQ(f.SQL, abierta);
    EXPECT_EQ(Padres(f), antes);
    ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
    const ui::Pregunta& p = entorno().Dialogos().preguntas[0];
    // The note shows only Aceptar with an information icon, under the title "Aviso al operador".
    EXPECT_EQ(p.estilo, ui::kSoloAceptar + ui::kIconoInformacion);
    EXPECT_EQ(p.titulo, QStringLiteral("Aviso al operador"));
    EXPECT_EQ(p.texto,
              QString::fromUtf8("La búsqueda no se puede aplicar: un texto, un nombre o un comentario queda sin cerrar."));
}

TEST_F(ArbolConsulta, F5BuscaLoEscritoTalCual) {
    // The descriptions hold %, _ and [ ], so each search must match them as plain characters.
    Filas({"1|Descuento 50%", "2|Descuento 50 pesos", "3|caja_chica", "4|cajaXchica", "5|[A] estante"});
    struct Caso {
        const char* escrito;
        QStringList padres;
    } const casos[] = {
        {"50%", {"1<"}},
        {"a_c", {"3<"}},
        {"[a]", {"5<"}},
        {"%", {"1<"}},
    };
    for (const Caso& c : casos) {
        Lib_FrmCons3Tree f;
        f.SQL = QStringLiteral("select CODIGO, Descripcion from T_ARBOL group by CODIGO, Descripcion order by CODIGO");
        f.Cargar();
        f.CmbSearch()->setEditText(QString::fromUtf8(c.escrito));
        f.NuevaBusquedaF5();
        EXPECT_EQ(Padres(f), c.padres) << c.escrito << ": " << qPrintable(f.SQL);
    }
    // None of these searches may raise a prompt.
    EXPECT_EQ(entorno().Dialogos().preguntas.size(), 0);
}

// F5 over a compound statement narrows its whole result: the nodes are the
// compound's rows, as the engine gives them, whose description holds what
// was typed, from every branch and past the first branch's WHERE.
TEST_F(ArbolConsulta, F5SobreUnaUnionAlcanzaATodasSusRamas) {
    // Row 1 fails the first branch's WHERE (ORDEN > 1 or CODIGO = '3'), but it reaches the union
    // through T_ARBOL2.
    Filas({"1|caja chica", "2|Caja grande", "3|estante", "4|cajon"});
    Ejecutar(QStringLiteral("CREATE TABLE T_ARBOL2 (CODIGO VARCHAR(20) COLLATE SQLSRV, Descripcion VARCHAR(50) "
                            "COLLATE SQLSRV)"));
    Ejecutar(QStringLiteral("INSERT INTO T_ARBOL2 VALUES ('7', 'caja fuerte'), ('8', 'mesa'), ('1', 'caja chica')"));
    const QString compuesta = QStringLiteral("select CODIGO, Descripcion from T_ARBOL where ORDEN > 1 or CODIGO = '3' "
                                             "union select CODIGO, Descripcion from T_ARBOL2 order by CODIGO");
    QStringList esperados;
    ado::Recordset rs;
    ASSERT_TRUE(rs.Open(compuesta, *db::gDB().gCnn));
    // The expected codes come from running the compound statement itself and keeping the rows
    // whose description contains "caja" in any case.
    for (; !rs.Eof(); rs.MoveNext())
        if (rs.Valor(1).toString().contains(QStringLiteral("caja"), Qt::CaseInsensitive))
            esperados << rs.Valor(0).toString();
    rs.Close();
    // "1" appears once because the union merges the identical "1|caja chica" rows. "cajon" does
    // not contain "caja".
    ASSERT_EQ(esperados, (QStringList{"1", "2", "7"}));

    Lib_FrmCons3Tree f;
    f.SQL = compuesta;
    f.Cargar();
    f.CmbSearch()->setEditText(QStringLiteral("caja"));
    f.NuevaBusquedaF5();
    QStringList nodos;
    for (const QTreeWidgetItem* n : f.NodosEnOrden())
        if (n->parent()) nodos << f.CodigoNodo(n);
    EXPECT_EQ(nodos, esperados) << qPrintable(f.SQL);
    EXPECT_EQ(entorno().Dialogos().preguntas.size(), 0);
}

TEST_F(ArbolConsulta, F5ConTextoHostilNoCambiaLaSentencia) {
    Filas({"1|Harina"});
    // Each text from TextosHostiles runs through F5 against a fresh tree holding only "Harina".
    for (const QString& hostil : prueba::TextosHostiles()) {
        auto& preguntas = entorno().Dialogos().preguntas;
        preguntas.clear();
        Lib_FrmCons3Tree f;
        f.SQL = SentenciaArbol();
        f.Cargar();
        f.CmbSearch()->setEditText(hostil);
        f.NuevaBusquedaF5();
        // No text matches "Harina", so only the root remains.
        EXPECT_EQ(f.NodosEnOrden().size(), 1u) << qPrintable(hostil.left(40));
        // Only the database's own refusal of a NUL character may speak.
        if (hostil.contains(QChar(0)))
            EXPECT_EQ(preguntas.size(), 1);
        else
            for (const ui::Pregunta& p : preguntas) ADD_FAILURE() << qPrintable(p.texto);
    }
    // ss_auditoria must still exist and hold rows after every search.
    ado::Recordset rs;
    ASSERT_TRUE(rs.Open(QStringLiteral("SELECT COUNT(*) FROM ss_auditoria"), *db::gDB().gCnn));
    EXPECT_GT(rs.Valor(0).toInt(), 0);
}

TEST_F(ArbolConsulta, F5EnFamiliasYNuevaBusquedaRehacenElArbol) {
    Lib_FrmCons3Tree f;
    f.SQL = QStringLiteral("select * from v_ta_familias");
    f.CheckBoxes = true;
    Mostrar(f, [&] {
        prueba::Escribir(f.CmbSearch()->lineEdit(), QStringLiteral("bebidas"));
        prueba::Tecla(f.CmbSearch()->lineEdit(), Qt::Key_F5);
        // F5 on a families tree keeps SentenciaFamilias and rebuilds the whole tree, the root plus
        // ten families, rather than narrowing it.
        EXPECT_EQ(f.SQL, Lib_FrmCons3Tree::SentenciaFamilias());
        EXPECT_EQ(f.NodosEnOrden().size(), 11u) << "the whole family tree again";
        // A marker in Valores shows whether rebuilding touches the collection.
        f.Valores->append(QStringLiteral("guardado"));
        // CmdNueva rebuilds the tree: check states are cleared while Valores is kept.
        prueba::Clic(f.CmdNueva());
        EXPECT_EQ(f.NodosEnOrden().size(), 11u);
        EXPECT_EQ(f.NodosEnOrden()[1]->checkState(0), Qt::Unchecked);
        EXPECT_EQ(*f.Valores, QStringList({QStringLiteral("guardado")})) << "rebuilding keeps the values";
    });
}

// A tree whose node removal fails the first `fallas` times.
class ArbolQueFalla : public Lib_FrmCons3Tree {
public:
    int fallas = 0;
    int intentos = 0;

protected:
    void QuitarNodos() override {
        // Counts every call, including the ones that throw.
        ++intentos;
        if (fallas > 0) {
            --fallas;
            throw std::runtime_error("No se pudo vaciar el árbol");
        }
        // Once the failures are used up, the base method empties the tree.
        Lib_FrmCons3Tree::QuitarNodos();
    }
};

TEST_F(ArbolConsulta, UnaFallaAlCargarPasaPorElAvisoDeErrores) {
    Filas({"1", "10"});
    struct Caso {
        int respuesta;
        int intentos;
        std::size_t nodos;   // the tree as far as it was built
    } const casos[] = {
        {ui::kReintentar, 2, 3u},   // the step runs again and the load goes on
        {ui::kIgnorar, 1, 3u},      // the step is skipped, the builder still runs
        {ui::kAbortar, 1, 0u},      // the load stops there
    };
    for (const Caso& c : casos) {
        entorno().Dialogos().preguntas.clear();
        entorno().Dialogos().Responder(c.respuesta);
        ArbolQueFalla f;
        f.fallas = 1;
        f.SQL = SentenciaArbol();
        f.Cargar();
        EXPECT_EQ(f.intentos, c.intentos) << c.respuesta;
        EXPECT_EQ(f.NodosEnOrden().size(), c.nodos) << c.respuesta;
        ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1u) << c.respuesta;
        const ui::Pregunta& p = entorno().Dialogos().preguntas[0];
        // The prompt's title names FORM_LOAD, and its text carries the exception's message.
        EXPECT_TRUE(p.titulo.contains(QStringLiteral("FORM_LOAD"))) << qPrintable(p.titulo);
        EXPECT_TRUE(p.texto.contains(QStringLiteral("No se pudo vaciar el árbol"))) << qPrintable(p.texto);
        // Valores is created before the failing step, so even Abortar leaves it set.
        EXPECT_TRUE(f.Valores.has_value()) << "the new collection came before the failing step";
    }
}

TEST_F(ArbolConsulta, DescargarVaciaElArbolOAvisaAlOperador) {
    Filas({"1", "10"});
    ArbolQueFalla f;
    f.SQL = SentenciaArbol();
    f.Cargar();
    ASSERT_EQ(f.NodosEnOrden().size(), 3u);
    f.fallas = 1;
    // The failing removal raises a critical note with only Aceptar; its text is exactly the
    // exception's message.
    f.Descargar();
    ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1u);
    const ui::Pregunta& p = entorno().Dialogos().preguntas[0];
    EXPECT_EQ(p.texto, QStringLiteral("No se pudo vaciar el árbol"));
    // Note the capital O, unlike the F5 note's "Aviso al operador".
    EXPECT_EQ(p.titulo, QStringLiteral("Aviso al Operador"));
    EXPECT_EQ(p.estilo, ui::kSoloAceptar + ui::kIconoCritico);
    // With no failures left, Descargar empties both the node list and the widget without another
    // prompt.
    f.Descargar();
    EXPECT_TRUE(f.NodosEnOrden().empty());
    EXPECT_EQ(f.TreeV()->topLevelItemCount(), 0);
    EXPECT_EQ(entorno().Dialogos().preguntas.size(), 1u);
    // Shown again, the unloaded dialog loads afresh.
    Mostrar(f, [&] { EXPECT_EQ(f.NodosEnOrden().size(), 3u); });
}

TEST_F(ArbolConsulta, AlMostrarseLaCajaDeBusquedaTieneElFoco) {
    Filas({"1", "2|Bebidas"});
    Lib_FrmCons3Tree f;
    f.SQL = SentenciaArbol();
    const auto comprobar = [&] {
        // Lets the focus change that follows show() arrive before checking.
        QCoreApplication::processEvents();
        EXPECT_EQ(f.focusWidget(), f.CmbSearch());
        // What the user types first goes to the search box, not to the tree.
        QWidget* destino = QApplication::focusWidget() ? QApplication::focusWidget() : f.focusWidget();
        ASSERT_NE(destino, nullptr);
        prueba::Escribir(destino, QStringLiteral("beb"));
        EXPECT_EQ(f.CmbSearch()->currentText(), QStringLiteral("beb"));
        ASSERT_NE(f.TreeV()->currentItem(), nullptr);
        // "beb" chooses node "2", because its description starts that way.
        EXPECT_EQ(f.CodigoNodo(f.TreeV()->currentItem()), QStringLiteral("2"));
    };
    Mostrar(f, comprobar);
    // Shown again after the user left the box for the tree.
    f.CmbSearch()->setEditText(QString());
    Mostrar(f, [&] {
        // Moving focus to the tree, then hiding and showing again, must return focus to the search
        // box.
        f.TreeV()->setFocus();
        f.hide();
        f.show();
        comprobar();
    });
}

TEST_F(ArbolConsulta, LaVentanaTieneSusTextos) {
    Lib_FrmCons3Tree f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Consulta..."));
    EXPECT_EQ(f.CmdAceptar()->text(), QStringLiteral("&Aceptar"));
    EXPECT_EQ(f.CmdCancelar()->text(), QStringLiteral("&Cancelar"));
    EXPECT_EQ(f.CmdNueva()->text(), QStringLiteral("&Nueva Busqueda"));
    EXPECT_EQ(f.CmbSearch()->toolTip(), QStringLiteral("F5 realiza nueva busqueda"));
    // Aceptar is the default button.
    EXPECT_TRUE(f.CmdAceptar()->isDefault());
}

}  // namespace
