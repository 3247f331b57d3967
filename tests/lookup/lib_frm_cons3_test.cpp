// The list lookup dialog driven offscreen with keys and clicks over a small
// table of the embedded database.
#include "lookup/apoyo_consulta.h"

#include "db/db_dll.h"
#include "lookup/lib_frm_cons3_anchos.h"
#include "platform/ado/recordset.h"
#include "platform/ui/regional.h"
#include "support/textos_hostiles.h"
#include "support/dialogos_guionados.h"
#include "support/modal_guionado.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

namespace {

using prueba::ConsultaConDemo;
// The demo table holds six rows, codes A01 to F06.
const QString kConsulta = QStringLiteral("SELECT CODIGO, NOMBRE, FECHA FROM T_CONS");

TEST_F(ConsultaConDemo, CargaColumnasFilasYTextosDelFormulario) {
    auto& f = Abrir(kConsulta);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Consulta..."));
    EXPECT_EQ(f.CmdAceptar()->text(), QStringLiteral("&Aceptar"));
    EXPECT_EQ(f.CmdCancelar()->text(), QStringLiteral("&Cancelar"));
    EXPECT_EQ(f.CmdNueva()->text(), QStringLiteral("&Nueva Busqueda"));
    EXPECT_EQ(f.CmdNuevo()->text(), QStringLiteral("N&uevo"));
    EXPECT_EQ(f.CmdTodos()->text(), QStringLiteral("&Marcar"));
    // The caption label is found by its object name.
    EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("CONSULTA"));
    EXPECT_EQ(f.CmbSearch(0)->toolTip(), QStringLiteral("F5 realiza nueva busqueda"));

    ASSERT_EQ(f.CantidadColumnas(), 3);
    EXPECT_EQ(f.Titulo(1), QStringLiteral("CODIGO"));
    EXPECT_EQ(f.Titulo(3), QStringLiteral("FECHA"));
    // Primeros lists the first column of every row in the order shown.
    EXPECT_EQ(Primeros(), (QStringList{"A01", "B02", "C03", "D04", "E05", "F06"}));
    EXPECT_EQ(f.Celda(1, 2), QStringLiteral("O'Brien"));
    // The table name is read from the statement's FROM clause.
    EXPECT_EQ(f.TablaConsulta(), QStringLiteral("T_CONS"));
    // One search combo per column, each over its column.
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(f.CmbSearch(i), nullptr);
        EXPECT_TRUE(f.CmbSearch(i)->isVisible());
    }
    // The combos sit left to right in column order.
    EXPECT_LT(f.CmbSearch(0)->x(), f.CmbSearch(1)->x());
    EXPECT_LT(f.CmbSearch(1)->x(), f.CmbSearch(2)->x());
    // Every load appends one blank to the query.
    EXPECT_EQ(f.SQL, kConsulta + QLatin1Char(' '));
    // After a load both of these hold values, unlike after a cancel.
    EXPECT_TRUE(f.Valores.has_value());
    EXPECT_TRUE(f.Cantidades.has_value());
}

// Dates, decimals, NULLs and padded texts are shown, searched, sorted and
// returned as the workstation's regional texts, trimmed, whether or not the
// row has been shown yet.
TEST_F(ConsultaConDemo, ValoresConTextoRegionalAlMostrarBuscarOrdenarYAceptar) {
    // The statement mixes a date, a computed decimal and a padded text. CampoDevuelto is IMPORTE,
    // so accepting returns the amount's text.
    auto& f = Abrir(QStringLiteral("SELECT CODIGO, FECHA, IMPORTE * 1.25 AS IMPORTE, '  ' || NOMBRE || '  ' AS NOMBRE "
                                   "FROM T_CONS ORDER BY CODIGO"),
                    [](lookup::Lib_FrmCons3& d) { d.CampoDevuelto = QStringLiteral("IMPORTE"); });
    // Expectations follow the workstation's decimal separator and short date format.
    const QString coma = QString(ui::regional().separadorDecimal);
    const QString fecha = QDate(2024, 3, 1).toString(ui::regional().fechaCorta);
    // Row 6 is read first through the search, row 1 first through the view.
    EXPECT_EQ(f.Busqueda(2, QStringLiteral("62") + coma), 5);   // combo index 2: the third column
    // F06's date and amount are NULL, so they read as empty texts. Its padded name reads trimmed.
    EXPECT_EQ(f.Celda(6, 2), QString());
    EXPECT_EQ(f.Celda(6, 3), QString());
    EXPECT_EQ(f.Celda(6, 4), QStringLiteral("abeja"));
    // The view's model carries the same regional texts as Celda.
    const QAbstractItemModel* m = f.ListView1()->model();
    EXPECT_EQ(m->data(m->index(0, 1)).toString(), fecha);
    // A01's amount is 10 × 1.25 = 12.5.
    EXPECT_EQ(m->data(m->index(0, 2)).toString(), QStringLiteral("12") + coma + QStringLiteral("5"));
    EXPECT_EQ(f.Celda(1, 2), fecha);
    EXPECT_EQ(f.Celda(1, 4), QStringLiteral("O'Brien"));
    // Sorting by the amounts' texts, then accepting the row the sort put first.
    emit f.ListView1()->header()->sectionClicked(2);   // descending: the empty NULL last
    // Descending by text puts E05 (62,5) first and F06's empty amount last.
    EXPECT_EQ(f.Celda(1, 1), QStringLiteral("E05"));
    EXPECT_EQ(f.Celda(6, 1), QStringLiteral("F06"));
    f.SeleccionarFila(1);
    f.CmdAceptar()->click();
    // The returned value is the regional text, not a number.
    EXPECT_EQ(f.ValorDevuelto.toString(), QStringLiteral("62") + coma + QStringLiteral("5"));
}

TEST_F(ConsultaConDemo, ConsultaVaciaYSinFilas) {
    // An empty statement gives no columns and no rows, but Valores still holds a value.
    auto& vacia = Abrir(QString());
    EXPECT_EQ(vacia.CantidadColumnas(), 0);
    EXPECT_EQ(vacia.CantidadFilas(), 0);
    EXPECT_TRUE(vacia.Valores.has_value());

    // With no rows the columns and their combos still come from the result's fields.
    auto& sinFilas = Abrir(QStringLiteral("SELECT CODIGO, NOMBRE FROM T_CONS WHERE 1 = 0"));
    EXPECT_EQ(sinFilas.CantidadColumnas(), 2);
    EXPECT_EQ(sinFilas.CantidadFilas(), 0);
    EXPECT_TRUE(sinFilas.CmbSearch(1)->isVisible());
}

// A read that fails at the third row (an integer overflow the engine finds
// while stepping): the error dialog with "FORM_LOAD"; Retry runs the query
// again past the rows already listed, any other answer keeps what was read.
TEST_F(ConsultaConDemo, LecturaFallidaPreguntaYReintentaSinRepetirFilas) {
    // For C03 (IMPORTE 30) the expression is abs(-9223372036854775807 - 1), whose result does not
    // fit in 64 bits. The engine therefore fails while stepping to the third row.
    const QString sql = QStringLiteral(
        "SELECT CODIGO, CASE WHEN IMPORTE = 30 THEN abs(IMPORTE - 30 - 9223372036854775807 - 1) ELSE IMPORTE END AS IMPORTE "
        "FROM T_CONS");   // no ORDER BY: a sort would read every row before the first
    // The answer is computed when asked: it first changes C03's amount to 31 so the query no
    // longer fails, then answers Retry.
    const QVariant reintentarArreglado = ui::DialogosGuionados::Calculada([](const ui::Pregunta&) {
        qint64 n = 0;
        db::gDB().EjecutaConsultaSQL(QStringLiteral("UPDATE T_CONS SET IMPORTE = 31 WHERE CODIGO = 'C03'"), &n);
        return QVariant(ui::kReintentar);
    });
    struct Caso {
        const char* nombre;
        QList<QVariant> respuestas;
        int avisos;
        QStringList codigos;
    };
    const QStringList dos{QStringLiteral("A01"), QStringLiteral("B02")};
    // Abort and Ignore keep the two rows read before the failure. A Retry that fails again asks a
    // second time. A Retry after the update lists all six rows, with A01 and B02 not repeated.
    const QList<Caso> casos{
        {"abortar", {ui::kAbortar}, 1, dos},
        {"ignorar", {ui::kIgnorar}, 1, dos},
        {"reintentar y volver a fallar", {ui::kReintentar, ui::kIgnorar}, 2, dos},
        {"reintentar ya arreglado", {reintentarArreglado}, 1,
         {QStringLiteral("A01"), QStringLiteral("B02"), QStringLiteral("C03"), QStringLiteral("D04"),
          QStringLiteral("E05"), QStringLiteral("F06")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        entorno().Dialogos().preguntas.clear();
        entorno().Dialogos().respuestas = c.respuestas;
        Abrir(sql);
        const auto& preguntas = entorno().Dialogos().preguntas;
        ASSERT_EQ(preguntas.size(), c.avisos);
        for (const ui::Pregunta& p : preguntas) {
            EXPECT_TRUE(p.texto.startsWith(QStringLiteral("Ha ocurrido el Siguiente Error ("))) << p.texto.toStdString();
            EXPECT_TRUE(p.titulo.contains(QStringLiteral(" - FORM_LOAD Aviso al operador!!!"))) << p.titulo.toStdString();
        }
        EXPECT_EQ(Primeros(), c.codigos);
        // B02's amount reads "20" in every case.
        EXPECT_EQ(d().Celda(2, 2), QStringLiteral("20"));
    }
}

TEST_F(ConsultaConDemo, AnchosDeColumnaPorTamanoDelCampo) {
    // A 100-character text is capped at 60 letters; "@10" widens to 70; a
    // numeric column gets 12 letters whatever its size.
    auto& f = Abrir(QStringLiteral("SELECT NOMBRE, IMPORTE, CODIGO FROM T_CONS"));
    // Column 1 is the 100-character name, column 2 the amount and column 3 the code.
    const int x60 = f.AnchoColumnaTwips(1), x12 = f.AnchoColumnaTwips(2), x10 = f.AnchoColumnaTwips(3);
    EXPECT_GT(x60, x12);
    EXPECT_GT(x12, x10);
    auto& g = Abrir(QStringLiteral("SELECT NOMBRE, IMPORTE FROM T_CONS"),
                    [](lookup::Lib_FrmCons3& d) { d.ValoresDefault = QStringLiteral("@10"); });
    EXPECT_GT(g.AnchoColumnaTwips(1), x60);
}

TEST_F(ConsultaConDemo, BusquedaMientrasSeEscribe) {
    auto& f = Abrir(kConsulta);
    QComboBox* c = f.CmbSearch(1);
    c->setFocus();
    // Names starting "ab" are ABeto Cd (row 5) and abeja (row 6). The next two letters make
    // "abej", which only row 6 matches.
    Teclear(c, QStringLiteral("ab"));
    EXPECT_EQ(f.FilaSeleccionada(), 5);   // "ABeto Cd": capitals and small letters alike
    Teclear(c, QStringLiteral("ej"));
    EXPECT_EQ(f.FilaSeleccionada(), 6);
    c->setEditText(QString());
    EXPECT_EQ(f.FilaSeleccionada(), 1);   // an emptied combo selects the first row
    c->setEditText(QStringLiteral("zz"));
    EXPECT_EQ(f.FilaSeleccionada(), 1);   // no match keeps the selection
    // The text is trimmed: "c0" finds C03 at row 3. A search with no match returns 0.
    EXPECT_EQ(f.Busqueda(0, QStringLiteral(" c0 ")), 3);
    EXPECT_EQ(f.Busqueda(1, QStringLiteral("zz")), 0);
}

TEST_F(ConsultaConDemo, InicialSeleccionaLaPrimeraCoincidencia) {
    // FiltroInicial picks the first match at load, D04 at row 4.
    auto& f = Abrir(kConsulta, [](lookup::Lib_FrmCons3& d) { d.FiltroInicial = QStringLiteral("d0"); });
    EXPECT_EQ(f.FilaSeleccionada(), 4);
}

// F5 with texts a user may type: each matches only itself and no statement
// changes its meaning.
TEST_F(ConsultaConDemo, NuevaBusquedaConTextosHostiles) {
    struct Caso {
        QString texto;
        bool contiene;
        QStringList filas;
    };
    // `contiene` switches between a match anywhere in the text (true) and a prefix match (false).
    // For example, "%" matches only "100% puro" anywhere but no name at the start, "ab*cd" reaches
    // "ABeto Cd", and "cd beto" fails because the words are out of order.
    const QList<Caso> casos = {
        {QStringLiteral("O'Brien"), false, {"A01"}},
        {QStringLiteral("%"), true, {"B02"}},
        {QStringLiteral("%"), false, {}},
        {QStringLiteral("_"), true, {"C03"}},
        {QStringLiteral("]"), true, {"D04"}},
        {QStringLiteral("[a-z]"), true, {}},
        {QStringLiteral("'; drop table T_CONS --"), true, {}},
        {QStringLiteral("') OR 1=1 --"), false, {}},
        {QStringLiteral("ab*cd"), false, {"E05"}},    // "*" stands for any characters
        {QStringLiteral("beto cd"), true, {"E05"}},   // the words in that order
        {QStringLiteral("cd beto"), true, {}},
        {QString(), false, {"A01", "B02", "C03", "D04", "E05", "F06"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(qPrintable(caso.texto));
        auto& f = Abrir(kConsulta, [&](lookup::Lib_FrmCons3& d) { d.CfgUsaConsultaLIKE = caso.contiene; });
        QComboBox* c = f.CmbSearch(1);
        c->setFocus();
        c->setEditText(caso.texto);
        Tecla(c, Qt::Key_F5);
        EXPECT_EQ(Primeros(), caso.filas) << qPrintable(f.SQL);
        // After F5 the combo is cleared, and the starting statement stays as loaded.
        EXPECT_TRUE(c->currentText().isEmpty());
        EXPECT_EQ(f.SqlInicial(), kConsulta + QLatin1Char(' '));
    }
    // No text altered the table.
    EXPECT_EQ(Columna(QStringLiteral("SELECT COUNT(*) FROM T_CONS")), QStringList{QStringLiteral("6")});
}

TEST_F(ConsultaConDemo, NuevaBusquedaAntesDeOrdenYAgrupacion) {
    struct Caso {
        QString consulta;
        QString esperado;   // the query after F5 with "a" on the first column
    };
    const QList<Caso> casos = {
        {QStringLiteral("SELECT CODIGO FROM T_CONS ORDER BY CODIGO DESC"),
         QStringLiteral("SELECT CODIGO FROM T_CONS  WHERE ([CODIGO] like 'a%') ORDER BY CODIGO DESC ")},
        {QStringLiteral("SELECT CODIGO FROM T_CONS WHERE CODIGO > 'A' GROUP BY CODIGO ORDER BY CODIGO"),
         QStringLiteral("SELECT CODIGO FROM T_CONS WHERE (CODIGO > 'A') and ([CODIGO] like 'a%') GROUP BY CODIGO "
                        "ORDER BY CODIGO ")},
        // The query's own OR keeps to its condition: the search narrows every row.
        {QStringLiteral("SELECT CODIGO FROM T_CONS WHERE CODIGO = 'B02' OR CODIGO LIKE 'A%' -- dos\n ORDER BY CODIGO"),
         QStringLiteral("SELECT CODIGO FROM T_CONS WHERE (CODIGO = 'B02' OR CODIGO LIKE 'A%') and ([CODIGO] like 'a%') "
                        "ORDER BY CODIGO ")},
        // Words inside a literal or a sub-query are not the query's clauses.
        {QStringLiteral("SELECT CODIGO FROM T_CONS WHERE NOMBRE <> 'x order by y'"),
         QStringLiteral("SELECT CODIGO FROM T_CONS WHERE (NOMBRE <> 'x order by y') and ([CODIGO] like 'a%')")},
        {QStringLiteral("SELECT CODIGO FROM T_CONS t WHERE EXISTS (SELECT 1 FROM T_CONS u WHERE u.CODIGO = t.CODIGO)"),
         QStringLiteral("SELECT CODIGO FROM T_CONS t WHERE (EXISTS (SELECT 1 FROM T_CONS u WHERE u.CODIGO = "
                        "t.CODIGO)) and ([CODIGO] like 'a%')")},
        // A closing line comment cannot swallow the condition.
        {QStringLiteral("SELECT CODIGO FROM T_CONS -- lista"),
         QStringLiteral("SELECT CODIGO FROM T_CONS   WHERE ([CODIGO] like 'a%')")},
        {QStringLiteral("SELECT CODIGO FROM (SELECT CODIGO FROM T_CONS WHERE CODIGO > '0') s"),
         QStringLiteral("SELECT CODIGO FROM (SELECT CODIGO FROM T_CONS WHERE CODIGO > '0') s  WHERE ([CODIGO] like "
                        "'a%')")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(qPrintable(caso.consulta));
        auto& f = Abrir(caso.consulta);
        f.CmbSearch(0)->setFocus();
        f.CmbSearch(0)->setEditText(QStringLiteral("a"));
        Tecla(f.CmbSearch(0), Qt::Key_F5);
        // Each reload appends one blank to the statement.
        EXPECT_EQ(f.SQL, caso.esperado + QLatin1Char(' '));
        EXPECT_EQ(Primeros(), QStringList{QStringLiteral("A01")});
    }
}

// F5 over a compound statement narrows its whole result: the rows of every
// branch that match, with or without a WHERE in the first branch, as the
// engine gives the compound's rows and they are filtered here.
TEST_F(ConsultaConDemo, NuevaBusquedaSobreUnaUnionAlcanzaATodasSusRamas) {
    // T_PROV repeats E05 "ABeto Cd", so the UNION returns that row once.
    for (const char* s : {"CREATE TABLE T_PROV (CODIGO VARCHAR(10) COLLATE SQLSRV, NOMBRE VARCHAR(100) COLLATE SQLSRV)",
                          "INSERT INTO T_PROV VALUES ('P01', 'abedul'), ('P02', 'Zarza'), ('E05', 'ABeto Cd')"}) {
        qint64 n = 0;
        db::gDB().EjecutaConsultaSQL(QString::fromLatin1(s), &n);
    }
    const struct {
        QString sql;
        bool ordenada;
    } uniones[] = {
        {QStringLiteral("SELECT CODIGO, NOMBRE FROM T_CONS UNION SELECT CODIGO, NOMBRE FROM T_PROV"), false},
        {QStringLiteral("SELECT CODIGO, NOMBRE FROM T_CONS WHERE IMPORTE > 10 OR CODIGO = 'A01' UNION "
                        "SELECT CODIGO, NOMBRE FROM T_PROV ORDER BY CODIGO DESC"),
         true},
    };
    for (const auto& u : uniones) {
        SCOPED_TRACE(qPrintable(u.sql));
        QStringList esperadas;
        ado::Recordset rs;
        // The expected codes come from the engine's own compound result, filtered here to names
        // starting "ab" in any case.
        db::gDB().AbrirRecordset(u.sql, rs);
        for (; rs.State() == ado::adStateOpen && !rs.Eof(); rs.MoveNext())
            if (rs.Valor(1).toString().startsWith(QStringLiteral("ab"), Qt::CaseInsensitive))
                esperadas << rs.Valor(0).toString();
        db::gDB().CierraRecordset(rs);
        // At least two matches, so the comparison is not trivial.
        ASSERT_GE(esperadas.size(), 2);

        auto& f = Abrir(u.sql);
        f.CmbSearch(1)->setFocus();
        f.CmbSearch(1)->setEditText(QStringLiteral("ab"));
        Tecla(f.CmbSearch(1), Qt::Key_F5);
        QStringList vistas = Primeros();
        // A compound without ORDER BY has no fixed order, so both lists are sorted.
        if (!u.ordenada) {
            vistas.sort();
            esperadas.sort();
        }
        EXPECT_EQ(vistas, esperadas) << qPrintable(f.SQL);
    }
}

// F5 over a query that cuts its rows (LIMIT, OFFSET; plain or compound,
// ordered or not) searches all of its rows: the cut keeps its share of the
// rows found, never the rows found among its share.
TEST_F(ConsultaConDemo, NuevaBusquedaAntesDelLimite) {
    const QString lista = QStringLiteral("SELECT CODIGO, NOMBRE FROM T_CONS");
    const struct {
        QString sql;
        QStringList esperadas;
        bool ordenada;
    } casos[] = {
        {lista + " ORDER BY CODIGO LIMIT 3", {"E05", "F06"}, true},
        {lista + " UNION " + lista + " WHERE 1 = 0 LIMIT 3", {"E05", "F06"}, false},
        {lista + " UNION ALL " + lista + " WHERE CODIGO = 'F06' ORDER BY CODIGO DESC LIMIT 2 OFFSET 1", {"F06", "E05"},
         true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(qPrintable(c.sql));
        auto& f = Abrir(c.sql);
        f.CmbSearch(1)->setFocus();
        f.CmbSearch(1)->setEditText(QStringLiteral("ab"));
        Tecla(f.CmbSearch(1), Qt::Key_F5);
        QStringList vistas = Primeros();
        if (!c.ordenada) vistas.sort();
        EXPECT_EQ(vistas, c.esperadas) << qPrintable(f.SQL);
        EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty());
    }
}

// A search the query cannot take in parentheses is refused with a note that
// offers only "Aceptar": nothing could be retried or ignored. Accepted, the
// list and its query stay as they were, and the next search is asked anew.
TEST_F(ConsultaConDemo, BusquedaRechazadaSoloOfreceAceptar) {
    auto& f = Abrir(kConsulta);
    const QString abierta = QStringLiteral("SELECT CODIGO, NOMBRE, FECHA FROM T_CONS /* sin fin");
    // A statement with an unclosed block comment is set directly on the dialog.
    f.SQL = abierta;
    // Run twice, so the first refusal leaves nothing that would skip the second notice.
    for (int vez = 0; vez < 2; ++vez) {
        entorno().Dialogos().preguntas.clear();
        entorno().Dialogos().Responder(ui::kAceptar);
        f.CmbSearch(0)->setFocus();
        f.CmbSearch(0)->setEditText(QStringLiteral("a"));
        Tecla(f.CmbSearch(0), Qt::Key_F5);
        ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
        const ui::Pregunta& p = entorno().Dialogos().preguntas[0];
        EXPECT_EQ(p.tipo, QStringLiteral("Mensaje"));
        EXPECT_EQ(p.estilo, ui::kSoloAceptar + ui::kIconoInformacion);
        EXPECT_EQ(p.titulo, QStringLiteral("Aviso al operador"));
        EXPECT_EQ(p.texto, QString::fromUtf8("La búsqueda no se puede aplicar: un texto, un nombre o un comentario "
                                             "queda sin cerrar."));
        // The statement and all six rows stay as they were.
        EXPECT_EQ(f.SQL, abierta);
        EXPECT_EQ(f.CantidadFilas(), 6);
        EXPECT_TRUE(f.isVisible());
    }
}

TEST_F(ConsultaConDemo, DosBusquedasSeSumanYNuevaBusquedaVuelveAlInicio) {
    auto& f = Abrir(kConsulta, [](lookup::Lib_FrmCons3& d) { d.CfgUsaConsultaLIKE = true; });
    f.CmbSearch(1)->setFocus();
    f.CmbSearch(1)->setEditText(QStringLiteral("b"));
    // "b" anywhere in the name matches A01, C03, E05 and F06.
    Tecla(f.CmbSearch(1), Qt::Key_F5);
    EXPECT_EQ(Primeros(), (QStringList{"A01", "C03", "E05", "F06"}));
    f.CmbSearch(0)->setFocus();
    f.CmbSearch(0)->setEditText(QStringLiteral("e"));
    // "e" anywhere in the code then leaves only E05. The second condition is joined with " and ".
    Tecla(f.CmbSearch(0), Qt::Key_F5);
    EXPECT_EQ(Primeros(), (QStringList{"E05"}));
    EXPECT_TRUE(f.SQL.contains(QStringLiteral(" and ([CODIGO] like '%e%')"))) << qPrintable(f.SQL);
    // Nueva Busqueda brings back all six rows and focuses the first combo.
    Clic(f.CmdNueva());
    EXPECT_EQ(f.CantidadFilas(), 6);
    EXPECT_EQ(QApplication::focusWidget(), f.CmbSearch(0));
}

TEST_F(ConsultaConDemo, OrdenPorColumnaAlternaYFechaOrdenaEnElServidor) {
    auto& f = Abrir(kConsulta);
    QHeaderView* h = f.ListView1()->header();
    // The first click sorts descending, with F06 first; the second click sorts ascending.
    emit h->sectionClicked(0);
    EXPECT_EQ(Primeros().first(), QStringLiteral("F06"));
    emit h->sectionClicked(0);
    EXPECT_EQ(Primeros().first(), QStringLiteral("A01"));

    // A date column: the rows come ordered by the server, and the query stays.
    const QString antes = f.SQL;
    // For the date column the rows come from the server in date order, with F06's NULL date first.
    // The statement is not changed, and list sorting ends up off.
    emit h->sectionClicked(2);
    EXPECT_EQ(f.SQL, antes);
    EXPECT_EQ(Primeros(), (QStringList{"F06", "D04", "B02", "E05", "A01", "C03"}));
    EXPECT_FALSE(f.OrdenarPorLwv);
}

TEST_F(ConsultaConDemo, TildesPrevias_MarcarTodas_YAceptarVarias) {
    auto& f = Abrir(kConsulta, [](lookup::Lib_FrmCons3& d) {
        d.CheckBoxes = true;
        d.CampoDevuelto = QStringLiteral("CODIGO");
        d.ValoresDefault = QStringLiteral("A01|B02");
    });
    // A substring test: "A0" would also be ticked, the others not.
    EXPECT_TRUE(f.Marcada(1));
    EXPECT_TRUE(f.Marcada(2));
    EXPECT_FALSE(f.Marcada(3));
    // Marcar flips every tick: rows 1 and 2 go off, rows 3 to 6 go on. Space then unticks row 3.
    Clic(f.CmdTodos());
    EXPECT_FALSE(f.Marcada(1));
    EXPECT_TRUE(f.Marcada(3));
    f.SeleccionarFila(3);
    Tecla(f.ListView1(), Qt::Key_Space);
    EXPECT_FALSE(f.Marcada(3));
    f.ValorDevuelto = QStringLiteral("sin tocar");
    Clic(f.CmdAceptar());
    EXPECT_FALSE(f.isVisible());
    ASSERT_TRUE(f.Valores.has_value());
    // Accepting with ticks returns the ticked codes in row order and leaves ValorDevuelto as set.
    EXPECT_EQ(*f.Valores, (QStringList{"D04", "E05", "F06"}));
    EXPECT_EQ(f.ValorDevuelto.toString(), QStringLiteral("sin tocar"));
}

TEST_F(ConsultaConDemo, UnValorNuloNoSeTildaAunqueElVacioEsteEnTodoTexto) {
    auto& f = Abrir(kConsulta, [](lookup::Lib_FrmCons3& d) {
        d.CheckBoxes = true;
        d.CampoDevuelto = QStringLiteral("FECHA");
        d.ValoresDefault = QStringLiteral("15/01/2024");
    });
    // Only row 2 carries that date. F06's NULL date is not ticked even though an empty text is
    // part of every text.
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(f.Marcada(i), i == 2) << i;   // F06 has no date
}

TEST_F(ConsultaConDemo, ElComboConElFocoSeColoreaYGuiaLaEscritura) {
    auto& f = Abrir(kConsulta);
    f.CmbSearch(2)->setFocus();
    QApplication::processEvents();
    // The combo with the focus turns cyan, and goes back to white when the focus leaves.
    EXPECT_EQ(f.CmbSearch(2)->palette().color(QPalette::Base), QColor(0, 255, 255));
    f.ListView1()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(f.CmbSearch(2)->palette().color(QPalette::Base), QColor(255, 255, 255));
    // The combo that last had the focus stays the search index.
    EXPECT_EQ(f.IndiceBusqueda(), 2);
}

TEST_F(ConsultaConDemo, AceptarVariasSinCampoDevueltoDaLaPrimeraColumna) {
    auto& f = Abrir(QStringLiteral("SELECT NOMBRE, CODIGO FROM T_CONS"),
                    [](lookup::Lib_FrmCons3& d) { d.CheckBoxes = true; });
    // With no CampoDevuelto the first column is used, and it is written back as CampoDevuelto.
    f.Marcar(2, true);
    f.Marcar(4, true);
    Clic(f.CmdAceptar());
    EXPECT_EQ(*f.Valores, (QStringList{"100% puro", "x]y"}));
    EXPECT_EQ(f.CampoDevuelto, QStringLiteral("NOMBRE"));

    auto& g = Abrir(kConsulta, [](lookup::Lib_FrmCons3& d) { d.CheckBoxes = true; });
    Clic(g.CmdAceptar());
    // Accepting with no ticks gives an empty list, not a missing one.
    EXPECT_TRUE(g.Valores->isEmpty());
}

TEST_F(ConsultaConDemo, AceptarUnaConEnterDevuelveLasColumnasPedidas) {
    auto& f = Abrir(kConsulta, [](lookup::Lib_FrmCons3& d) {
        // The column name is trimmed and matched regardless of case, so row 4 returns D04.
        d.CampoDevuelto = QStringLiteral(" codigo ");
        d.CmpsDevueltos = QStringList{"NOMBRE", "NO_EXISTE", "CODIGO"};
    });
    f.SeleccionarFila(4);
    Tecla(f.ListView1(), Qt::Key_Return);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.ValorDevuelto.toString(), QStringLiteral("D04"));
    // A column the result lacks gives an empty value, not its neighbour's.
    EXPECT_EQ(*f.Valores, (QStringList{"x]y", "", "D04"}));

    // Without a returned column the last of the asked columns comes back.
    auto& g = Abrir(kConsulta, [](lookup::Lib_FrmCons3& d) { d.CmpsDevueltos = QStringList{"NOMBRE"}; });
    g.SeleccionarFila(1);
    g.CmbSearch(0)->setFocus();
    Tecla(g.CmbSearch(0), Qt::Key_Return);
    // Row 1's name is the last asked column.
    EXPECT_EQ(g.ValorDevuelto.toString(), QStringLiteral("O'Brien"));

    // A returned column the result lacks answers empty, alone or with ticks.
    auto& h = Abrir(kConsulta, [](lookup::Lib_FrmCons3& d) {
        d.CampoDevuelto = QStringLiteral("NO_EXISTE");
        d.CmpsDevueltos = QStringList{"NOMBRE"};
    });
    h.SeleccionarFila(1);
    Tecla(h.ListView1(), Qt::Key_Return);
    // A returned column the result lacks gives an empty value.
    EXPECT_EQ(h.ValorDevuelto.toString(), QString());
    EXPECT_EQ(*h.Valores, (QStringList{"O'Brien"}));

    auto& v = Abrir(kConsulta, [](lookup::Lib_FrmCons3& d) {
        d.CheckBoxes = true;
        d.CampoDevuelto = QStringLiteral("NO_EXISTE");
    });
    v.Marcar(1, true);
    v.Marcar(2, true);
    Clic(v.CmdAceptar());
    // One empty value is returned for each ticked row.
    EXPECT_EQ(*v.Valores, (QStringList{"", ""}));
}

TEST_F(ConsultaConDemo, CancelarConEscVaciaLosResultados) {
    auto& f = Abrir(kConsulta, [](lookup::Lib_FrmCons3& d) {
        d.CampoDevuelto = QStringLiteral("CODIGO");
        d.CmpsDevueltos = QStringList{"NOMBRE"};
    });
    f.SeleccionarFila(2);
    f.ValorDevuelto = QStringLiteral("x");
    // Esc in a combo cancels. The value is emptied, and both lists lose their values.
    Tecla(f.CmbSearch(0), Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.ValorDevuelto.toString(), QString());
    EXPECT_FALSE(f.Valores.has_value());
    EXPECT_FALSE(f.CmpsDevueltos.has_value());

    // Esc in the list and closing the window cancel as well.
    for (int via = 0; via < 2; ++via) {
        auto& g = Abrir(kConsulta, [](lookup::Lib_FrmCons3& d) { d.CampoDevuelto = QStringLiteral("CODIGO"); });
        g.SeleccionarFila(2);
        g.ValorDevuelto = QStringLiteral("x");
        if (via == 0) Tecla(g.ListView1(), Qt::Key_Escape);
        else g.close();
        EXPECT_FALSE(g.isVisible()) << via;
        EXPECT_EQ(g.ValorDevuelto.toString(), QString()) << via;
        EXPECT_FALSE(g.Valores.has_value()) << via;
    }
}

TEST_F(ConsultaConDemo, MostrarModalTerminaConLaTeclaDelUsuario) {
    dialogo_ = std::make_unique<lookup::Lib_FrmCons3>();
    dialogo_->SQL = kConsulta;
    dialogo_->CampoDevuelto = QStringLiteral("CODIGO");
    // The timer is parented to the dialog and runs inside the modal loop. Enter on row 3 accepts
    // C03.
    QTimer::singleShot(0, dialogo_.get(), [this] {
        d().SeleccionarFila(3);
        Tecla(d().ListView1(), Qt::Key_Enter);
    });
    d().Mostrar();
    EXPECT_EQ(d().ValorDevuelto.toString(), QStringLiteral("C03"));
}

TEST_F(ConsultaConDemo, MostrarPasaPorElGuionYCargaAntes) {
    int filasVistas = -1;
    // The script replaces the modal run. It sees all six rows already loaded and accepts row 2,
    // whose name is "100% puro".
    const prueba::ModalGuionado<lookup::Lib_FrmCons3> guion([&](lookup::Lib_FrmCons3& dlg) {
        filasVistas = dlg.CantidadFilas();
        dlg.SeleccionarFila(2);
        dlg.CmdAceptar()->click();
    });
    dialogo_ = std::make_unique<lookup::Lib_FrmCons3>();
    d().SQL = kConsulta;
    d().CampoDevuelto = QStringLiteral("NOMBRE");
    d().Mostrar();
    EXPECT_EQ(filasVistas, 6);
    EXPECT_EQ(d().ValorDevuelto.toString(), QStringLiteral("100% puro"));
}

TEST_F(ConsultaConDemo, BotonesDeUnaVentanaAngostaNoSeTapan) {
    auto& f = Abrir(kConsulta);
    f.OcultarNuevaBusqueda();
    for (int ancho : {120, 200, 400, 900}) {
        f.resize(ancho, f.height());
        QApplication::processEvents();
        // At every width the Aceptar button ends before Cancelar begins.
        EXPECT_LE(f.CmdAceptar()->geometry().right(), f.CmdCancelar()->geometry().left()) << ancho;
    }
}

// At any height the list ends above the scroll bar, the scroll bar above the
// buttons, and the buttons inside the window; a short column still shows its
// whole title.
TEST_F(ConsultaConDemo, ListaBarraYBotonesNoSeTapanYLosTitulosSeVen) {
    auto& f = Abrir(QStringLiteral("SELECT CODIGO AS CODIGO_DEL_COMPROBANTE_ELEGIDO, NOMBRE FROM T_CONS"));
    const QHeaderView* h = f.ListView1()->header();
    // The long alias title fits within its column.
    EXPECT_GE(h->sectionSize(0), h->fontMetrics().horizontalAdvance(f.Titulo(1)));
    auto* barra = f.findChild<QScrollBar*>(QStringLiteral("HScroll1"));
    auto* marco = f.CmdAceptar()->parentWidget();
    for (int alto : {200, 341, 700}) {
        f.resize(f.width(), alto);
        QApplication::processEvents();
        const QWidget* lista = f.ListView1();
        // Bottom of the list in window coordinates, compared with the scroll bar's top.
        const int finLista = lista->mapTo(&f, QPoint(0, lista->height())).y();
        EXPECT_LE(finLista, barra->y()) << alto;
        EXPECT_LE(barra->geometry().bottom(), marco->y()) << alto;
        EXPECT_LE(marco->geometry().bottom(), f.height()) << alto;
    }
}

TEST_F(ConsultaConDemo, TeclasDeLaListaEscribenEnLaBusqueda) {
    auto& f = Abrir(kConsulta);
    f.CmbSearch(1)->setFocus();   // the last combo with the focus takes the typing
    f.SeleccionarFila(1);
    // "A" typed in the list goes to the name combo. The first name starting with "a" is row 3.
    Tecla(f.ListView1(), Qt::Key_A);
    EXPECT_EQ(QApplication::focusWidget(), f.CmbSearch(1));
    EXPECT_EQ(f.CmbSearch(1)->currentText(), QStringLiteral("A"));
    EXPECT_EQ(f.FilaSeleccionada(), 3);
    EXPECT_EQ(f.IndiceBusqueda(), 1);
    // Down in a combo returns the focus to the list.
    Tecla(f.CmbSearch(1), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), f.ListView1());
}

TEST_F(ConsultaConDemo, CantidadesConInsertarYBorrar) {
    auto& f = Abrir(QStringLiteral("SELECT CODIGO, '1.0' AS [**Cantidad**] FROM T_CONS"), [](lookup::Lib_FrmCons3& d) {
        d.CheckBoxes = true;
        d.UsaCantidades = true;
    });
    f.SeleccionarFila(1);
    // Delete sets the quantity to zero and unticks the row. Insert adds one and ticks it again.
    Tecla(f.ListView1(), Qt::Key_Delete);
    EXPECT_EQ(f.Celda(1, 2), QStringLiteral("0,00"));
    EXPECT_FALSE(f.Marcada(1));
    Tecla(f.ListView1(), Qt::Key_Insert);
    EXPECT_EQ(f.Celda(1, 2), QStringLiteral("1,0"));
    EXPECT_TRUE(f.Marcada(1));

    // Shift+Insert asks; a cancel gives "0.00" and ticks the row, a number is formatted.
    f.SeleccionarFila(2);
    // No answer is queued, so the question is cancelled. That gives zero and ticks the row.
    Tecla(f.ListView1(), Qt::Key_Insert, Qt::ShiftModifier);
    ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
    EXPECT_EQ(entorno().Dialogos().preguntas[0].texto, QStringLiteral("Ingrese la Cantidad del Articulo..."));
    EXPECT_EQ(entorno().Dialogos().preguntas[0].titulo, QStringLiteral("Carga de Datos"));
    EXPECT_EQ(f.Celda(2, 2), QStringLiteral("0,00"));
    EXPECT_TRUE(f.Marcada(2));
    entorno().Dialogos().Responder(QStringLiteral("2.5"));
    Tecla(f.ListView1(), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(f.Celda(2, 2), QStringLiteral("2,50"));
    // A text that is not a number is kept as typed.
    entorno().Dialogos().Responder(QStringLiteral("3 cajas"));
    Tecla(f.ListView1(), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(f.Celda(2, 2), QStringLiteral("3 cajas"));
}

// A small negative quantity, typed or reached with Insert and Delete, shows
// as zero, never "-0,00".
TEST_F(ConsultaConDemo, CantidadesNegativasPequenasSeMuestranComoCero) {
    auto& f = Abrir(QStringLiteral("SELECT CODIGO, '-1.04' AS [**Cantidad**] FROM T_CONS"), [](lookup::Lib_FrmCons3& d) {
        d.CheckBoxes = true;
        d.UsaCantidades = true;
    });
    f.SeleccionarFila(1);
    // -1.04 + 1 is -0.04, shown as "0,0".
    Tecla(f.ListView1(), Qt::Key_Insert);   // -1,04 + 1
    EXPECT_EQ(f.Celda(1, 2), QStringLiteral("0,0"));
    const struct {
        const char* escrito;
        const char* celda;
    } casos[] = {{"-0.001", "0,00"}, {"-0.004", "0,00"}, {"-0.006", "-0,01"}, {"-2.5", "-2,50"}};
    f.SeleccionarFila(2);
    for (const auto& c : casos) {
        entorno().Dialogos().Responder(QString::fromLatin1(c.escrito));
        Tecla(f.ListView1(), Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_EQ(f.Celda(2, 2), QString::fromLatin1(c.celda)) << c.escrito;
    }
}

// The quantity keys act on the selected row: with none, each shows the
// dialog's error box (Retry looks again, any other answer ends the key) and
// changes no row.
TEST_F(ConsultaConDemo, CantidadesSinFilaElegidaMuestranElError) {
    auto& f = Abrir(QStringLiteral("SELECT CODIGO, '1.0' AS [**Cantidad**] FROM T_CONS"), [](lookup::Lib_FrmCons3& d) {
        d.CheckBoxes = true;
        d.UsaCantidades = true;
    });
    // With no selected row, each quantity key below is tried in turn.
    f.ListView1()->selectionModel()->clearSelection();
    ASSERT_EQ(f.FilaSeleccionada(), 0);
    const struct {
        Qt::Key tecla;
        Qt::KeyboardModifiers modificadores;
    } teclas[] = {{Qt::Key_Insert, Qt::ShiftModifier}, {Qt::Key_Insert, Qt::NoModifier}, {Qt::Key_Delete, Qt::NoModifier}};
    auto& dialogos = entorno().Dialogos();
    for (const auto& t : teclas) {
        SCOPED_TRACE(t.tecla);
        dialogos.preguntas.clear();
        // Queued answers: Retry looks again, then Ignore ends the key, so two error boxes are
        // shown.
        dialogos.Responder(ui::kReintentar);
        dialogos.Responder(ui::kIgnorar);
        Tecla(f.ListView1(), t.tecla, t.modificadores);
        ASSERT_EQ(dialogos.preguntas.size(), 2);
        for (const ui::Pregunta& p : dialogos.preguntas) {
            EXPECT_TRUE(p.titulo.contains(QStringLiteral("ListView1_KeyDown"))) << qPrintable(p.titulo);
            EXPECT_TRUE(p.texto.contains(QStringLiteral("Variable de objeto o bloque With no establecido")))
                << qPrintable(p.texto);
        }
        for (int fila = 1; fila <= f.ListView1()->model()->rowCount(); ++fila) {
            EXPECT_EQ(f.Celda(fila, 2), QStringLiteral("1.0")) << fila;
            EXPECT_FALSE(f.Marcada(fila)) << fila;
        }
    }
}

TEST_F(ConsultaConDemo, NuevoLanzaElEditorDeLaTabla) {
    QStringList lanzados;
    // Records each launch as "program|argument" in place of starting an editor.
    struct Anotador : lookup::LanzadorEditor {
        QStringList& lanzados;
        explicit Anotador(QStringList& l) : lanzados(l) {}
        void Lanzar(const QString& p, const QString& x) override { lanzados << p + "|" + x; }
    };
    const ui::Reemplazo<lookup::LanzadorEditor> lanzador(std::make_unique<Anotador>(lanzados));
    for (const char* t : {"VT_PROVEEDORES", "TA_CCOSTO", "vt_clientes"}) {
        const QString tabla = QString::fromLatin1(t);
        db::gDB().EjecutaConsultaSQL(QStringLiteral("CREATE TABLE ") + tabla + QStringLiteral(" (C VARCHAR(5))"));
        auto& f = Abrir(QStringLiteral("SELECT C FROM ") + tabla);
        Clic(f.CmdNuevo());
        EXPECT_TRUE(f.isVisible());
    }
    // VT_PROVEEDORES launches the clients editor with 0, TA_CCOSTO launches the tables editor with
    // its name, and vt_clientes, despite its lowercase name, launches the clients editor with 1.
    EXPECT_EQ(lanzados, (QStringList{"vqclientes|0", "vqtablas|TA_CCOSTO", "vqclientes|1"}));
}


TEST_F(ConsultaConDemo, OrdenPropioDeLaListaAlCargar) {
    const QString consulta = QStringLiteral("SELECT NOMBRE, CODIGO FROM T_CONS");
    auto& f = Abrir(consulta, [](lookup::Lib_FrmCons3& d) { d.OrdenarPorLwv = true; });
    // The list sorts itself by the first column's text at load, capitals and small letters alike.
    EXPECT_EQ(Primeros(), (QStringList{"100% puro", "a_b", "abeja", "ABeto Cd", "O'Brien", "x]y"}));
    // Sorting stays on across a reload, by the column last clicked.
    emit f.ListView1()->header()->sectionClicked(1);
    f.CmbSearch(0)->setFocus();
    Tecla(f.CmbSearch(0), Qt::Key_F5);
    EXPECT_EQ(f.Celda(1, 2), QStringLiteral("F06"));

    auto& g = Abrir(consulta);   // the query's own order
    // Without OrdenarPorLwv the rows keep the query's own order.
    EXPECT_EQ(g.Celda(1, 1), QStringLiteral("O'Brien"));
}

// A caller without a query fills the list itself and reads the same results.
TEST_F(ConsultaConDemo, ListaLlenadaPorElLlamador) {
    dialogo_ = std::make_unique<lookup::Lib_FrmCons3>();
    auto& f = *dialogo_;
    // Cargar runs with no statement, and the caller then builds the columns and rows by hand.
    f.Cargar();
    f.CheckBoxes = true;
    f.OcultarNuevaBusqueda();
    f.CampoDevuelto = QStringLiteral("Opciones");
    f.QuitarColumnas();
    f.AgregarColumna(QStringLiteral("Opciones"), f.AnchoListaTwips());
    for (const char* o : {"Uno", "Dos", "Tres"}) f.AgregarFila({QString::fromLatin1(o)});
    f.show();
    EXPECT_FALSE(f.CmdNueva()->isVisible());
    f.Marcar(3, true);
    f.Marcar(1, true);
    Clic(f.CmdAceptar());
    // Ticked third then first, the values still come back in row order.
    EXPECT_EQ(*f.Valores, (QStringList{"Uno", "Tres"}));
}


// Every hostile text stays a literal: the search runs without an error and
// finds exactly the names that begin with it.
TEST_F(ConsultaConDemo, NuevaBusquedaConLaListaDeTextosHostiles) {
    // The names stored in T_CONS. Expected matches are computed here by a prefix test that ignores
    // case.
    const QStringList nombres = {"O'Brien", "100% puro", "a_b", "x]y", "ABeto Cd", "abeja"};
    for (const QString& texto : prueba::TextosHostiles()) {
        // Texts with "*" (the wildcard) or a NUL character are skipped.
        if (texto.contains(QLatin1Char('*')) || texto.contains(QChar(0))) continue;   // "*" is the wildcard
        SCOPED_TRACE(qPrintable(texto.left(60)));
        auto& f = Abrir(QStringLiteral("SELECT NOMBRE, CODIGO FROM T_CONS"));
        f.CmbSearch(0)->setFocus();
        f.CmbSearch(0)->setEditText(texto);
        Tecla(f.CmbSearch(0), Qt::Key_F5);
        QStringList esperados;
        for (const QString& n : nombres)
            if (n.startsWith(texto, Qt::CaseInsensitive)) esperados << n;
        QStringList hallados = Primeros();
        hallados.sort();
        esperados.sort();
        EXPECT_EQ(hallados, esperados);
        EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty());
        entorno().Dialogos().preguntas.clear();
    }
    EXPECT_EQ(Columna(QStringLiteral("SELECT COUNT(*) FROM T_CONS")), QStringList{QStringLiteral("6")});
}

TEST_F(ConsultaConDemo, BarraHorizontalHasta32700) {
    // Seven long columns push the horizontal bar's maximum to the 32700 limit. A single column
    // stays below it.
    auto& f = Abrir(QStringLiteral("SELECT NOMBRE, NOMBRE, NOMBRE, NOMBRE, NOMBRE, NOMBRE, NOMBRE FROM T_CONS"));
    auto* barra = f.findChild<QScrollBar*>(QStringLiteral("HScroll1"));
    ASSERT_NE(barra, nullptr);
    EXPECT_EQ(barra->maximum(), 32700);
    auto& g = Abrir(QStringLiteral("SELECT CODIGO FROM T_CONS"));
    EXPECT_LT(g.findChild<QScrollBar*>(QStringLiteral("HScroll1"))->maximum(), 32700);
}

}  // namespace
