// The report grid on rows in memory: sorting, grouping by the group-by box,
// collapsing, removing columns, the footer following the columns, editing,
// and printing page by page.
#include "audit/grilla_reporte.h"
#include "audit/grilla_reporte_encabezado.h"
#include "audit/grilla_reporte_modelo.h"
#include "platform/report/rango_paginas.h"
#include "platform/ui/regional.h"
#include "support/casos_rango.h"
#include "support/entorno_prueba.h"
#include "support/escritura_limitada.h"
#include "support/pdf_leido.h"
#include "support/planificador_cups.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QMimeData>
#include <QPrinter>
#include <QRegularExpression>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using audit::GrillaReporte;
using Tipo = audit::ModeloReporte::TipoFila;

TEST(PaginarFilas, NuncaCortaUnaFila) {
    struct Caso {
        const char* nombre;
        QVector<int> alturas;
        int alto;
        QVector<QPair<int, int>> paginas;
    };
    const QList<Caso> casos = {
        {"sin filas", {}, 100, {}},
        {"todo en una", {10, 10, 10}, 100, {{0, 2}}},
        {"justo al borde", {50, 50, 50}, 100, {{0, 1}, {2, 2}}},
        {"la que no cabe pasa entera", {40, 40, 30, 10}, 100, {{0, 1}, {2, 3}}},
        {"mas alta que la pagina va sola", {10, 250, 10}, 100, {{0, 0}, {1, 1}, {2, 2}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(audit::PaginarFilas(c.alturas, c.alto), c.paginas);
    }
}

TEST(ValoresReporte, TextoYOrden) {
    ui::EstablecerRegional(ui::Regional{});
    const QDateTime dt(QDate(2025, 6, 14), QTime(8, 9, 35));
    EXPECT_EQ(audit::TextoValorReporte(dt), QStringLiteral("14/06/2025 08:09:35"));
    EXPECT_EQ(audit::TextoValorReporte(QDateTime(QDate(2025, 6, 14), QTime(0, 0))), QStringLiteral("14/06/2025"));
    EXPECT_EQ(audit::TextoValorReporte(1234.5), QStringLiteral("1234,50"));
    EXPECT_EQ(audit::TextoValorReporte(QVariant()), QString());
    struct Caso {
        QVariant a, b;
        int orden;
    };
    const QList<Caso> casos = {
        {QVariant(), QStringLiteral("a"), -1},
        {QVariant(), QVariant(), 0},
        {9, 10, -1},                                    // numbers by value, not as text
        {qint64(100), 99.5, 1},
        {QStringLiteral("ana"), QStringLiteral("ANA"), 0},
        {QStringLiteral("Beto"), QStringLiteral("ana"), 1},
        {dt, dt.addSecs(-1), 1},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(audit::CompararValoresReporte(c.a, c.b), c.orden) << qPrintable(c.a.toString());
}

class Grilla : public ::testing::Test {
protected:
    void SetUp() override {
        grilla.resize(700, 400);
        grilla.AgregarColumna(0, QStringLiteral("Usuario"), 100, true);
        grilla.AgregarColumna(1, QStringLiteral("Accion"), 100, true);
        grilla.AgregarColumna(2, QStringLiteral("Importe"), 80, false);
        const QList<std::tuple<QString, QString, double>> filas = {
            {"CARLOS", "Alta", 10}, {"ANA", "Baja", 2.5}, {"carlos", "Baja", 7}, {"BETO", "Alta", 100},
            {"ANA", "Alta", 1},
        };
        for (const auto& [u, a, i] : filas) {
            audit::RegistroReporte& r = grilla.AgregarRegistro();
            r.AgregarElemento(u);
            r.AgregarElemento(a);
            r.AgregarElemento(i).editable = true;
        }
        grilla.Poblar();
    }
    QStringList Columna(int c) {
        QStringList r;
        for (int f = 0; f < grilla.Modelo()->rowCount(); ++f) {
            const QModelIndex i = grilla.Modelo()->index(f, 0);
            r << (i.data(audit::ModeloReporte::RolTipo).toInt() == static_cast<int>(Tipo::Grupo)
                      ? QStringLiteral("# ") + i.data().toString()
                      : grilla.Modelo()->index(f, c).data().toString());
        }
        return r;
    }
    void Soltar(QWidget* destino, const QByteArray& tipo, const QByteArray& datos) {
        QMimeData mime;
        mime.setData(QString::fromLatin1(tipo), datos);
        QDragEnterEvent entra(QPoint(5, 5), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(destino, &entra);
        QDropEvent suelta(QPointF(5, 5), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(destino, &suelta);
    }
    prueba::EntornoPrueba entorno{prueba::CarpetaVacia()};
    GrillaReporte grilla;
};

TEST_F(Grilla, ClicEnElTituloOrdenaYElSegundoInvierte) {
    emit grilla.Encabezado()->sectionClicked(0);
    EXPECT_EQ(Columna(0), (QStringList{"ANA", "ANA", "BETO", "CARLOS", "carlos"}));
    emit grilla.Encabezado()->sectionClicked(2);
    EXPECT_EQ(Columna(2), (QStringList{"1,00", "2,50", "7,00", "10,00", "100,00"}));
    emit grilla.Encabezado()->sectionClicked(2);
    EXPECT_EQ(Columna(2), (QStringList{"100,00", "10,00", "7,00", "2,50", "1,00"}));
    EXPECT_EQ(grilla.Encabezado()->sortIndicatorSection(), 2);
    EXPECT_EQ(grilla.Encabezado()->sortIndicatorOrder(), Qt::DescendingOrder);
}

// A small negative amount shows as zero, never "-0,00", in the regional layout.
TEST_F(Grilla, NegativosPequenosSeMuestranComoCero) {
    const struct {
        double valor;
        int digitos;
        const char* texto;
    } casos[] = {
        {-0.001, 2, "0,00"}, {-0.004, 2, "0,00"}, {-0.0049, 2, "0,00"}, {-0.006, 2, "-0,01"},
        {-0.0004, 3, "0,000"}, {-1234.5, 2, "-1234,50"}, {-0.0, 2, "0,00"},
    };
    for (const auto& c : casos) {
        ui::Regional r;
        r.digitosMoneda = c.digitos;
        ui::EstablecerRegional(r);
        EXPECT_EQ(audit::TextoValorReporte(c.valor), QString::fromLatin1(c.texto)) << c.valor;
    }
    ui::EstablecerRegional(ui::Regional{});
    audit::RegistroReporte& r = grilla.AgregarRegistro();
    r.AgregarElemento(QStringLiteral("DORA"));
    r.AgregarElemento(QStringLiteral("Alta"));
    r.AgregarElemento(-0.004);
    grilla.Poblar();
    EXPECT_EQ(Columna(2).last(), QStringLiteral("0,00"));
}

TEST_F(Grilla, SoltarUnTituloEnLaCajaAgrupaYElBotonDesagrupa) {
    Soltar(grilla.Caja(), audit::kMimeColumnaReporte, "1");
    EXPECT_EQ(grilla.Grupos(), QVector<int>{1});
    EXPECT_EQ(Columna(0), (QStringList{"# Accion: Alta (3 elementos)", "CARLOS", "BETO", "ANA",
                                       "# Accion: Baja (2 elementos)", "ANA", "carlos"}));
    // A second level inside the first; headings span the row.
    Soltar(grilla.Caja(), audit::kMimeColumnaReporte, "0");
    EXPECT_EQ(grilla.Grupos(), (QVector<int>{1, 0}));
    EXPECT_EQ(Columna(0).first(3), (QStringList{"# Accion: Alta (3 elementos)", "# Usuario: ANA (1 elemento)", "ANA"}));
    EXPECT_EQ(grilla.Vista()->columnSpan(0, 0), 3);
    EXPECT_EQ(grilla.Modelo()->index(1, 0).data(audit::ModeloReporte::RolNivel).toInt(), 1);
    // Anything else dropped, or a column already grouped, changes nothing.
    Soltar(grilla.Caja(), "text/plain", "2");
    Soltar(grilla.Caja(), audit::kMimeColumnaReporte, "1");
    Soltar(grilla.Caja(), audit::kMimeColumnaReporte, "99");
    EXPECT_EQ(grilla.Grupos(), (QVector<int>{1, 0}));
    // Each grouping column has its button in the box.
    auto* boton = grilla.Caja()->findChild<QToolButton*>(QStringLiteral("grupo_1"));
    ASSERT_NE(boton, nullptr);
    boton->click();
    QApplication::processEvents();
    EXPECT_EQ(grilla.Grupos(), QVector<int>{0});
    EXPECT_EQ(Columna(0).first(2), (QStringList{"# Usuario: ANA (2 elementos)", "ANA"}));
}

TEST_F(Grilla, ColapsarUnGrupoDejaSoloSuEncabezado) {
    grilla.AgruparPor(1);
    ASSERT_TRUE(grilla.AlternarGrupo(0));
    EXPECT_EQ(Columna(0), (QStringList{"# Accion: Alta (3 elementos)", "# Accion: Baja (2 elementos)", "ANA",
                                       "carlos"}));
    EXPECT_TRUE(grilla.Modelo()->index(0, 0).data(audit::ModeloReporte::RolColapsado).toBool());
    EXPECT_FALSE(grilla.AlternarGrupo(2));   // a record is not a heading
    // A click on the heading opens it again.
    emit grilla.Vista()->clicked(grilla.Modelo()->index(0, 1));
    EXPECT_EQ(grilla.Modelo()->rowCount(), 7);
    // Emptied and filled again, the grid starts with nothing collapsed or sorted.
    grilla.AlternarGrupo(0);
    grilla.Limpiar();
    grilla.AgregarColumna(0, QStringLiteral("Accion"), 50, true);
    for (const char* a : {"Baja", "Alta", "Alta"})
        grilla.AgregarRegistro().AgregarElemento(QString::fromLatin1(a));
    grilla.AgruparPor(0);
    EXPECT_EQ(Columna(0), (QStringList{"# Accion: Alta (2 elementos)", "Alta", "Alta", "# Accion: Baja (1 elemento)",
                                       "Baja"}));
    EXPECT_FALSE(grilla.Encabezado()->isSortIndicatorShown());
}

TEST_F(Grilla, AgrupacionAutomaticaSigueAlOrden) {
    grilla.SetAgruparAutomaticamente(true);
    emit grilla.Encabezado()->sectionClicked(0);
    EXPECT_EQ(grilla.Grupos(), QVector<int>{0});
    EXPECT_EQ(Columna(0).first(2), (QStringList{"# Usuario: ANA (2 elementos)", "ANA"}));
    // "CARLOS" and "carlos" are one group, as the sort takes them.
    EXPECT_TRUE(Columna(0).contains(QStringLiteral("# Usuario: CARLOS (2 elementos)")));
    emit grilla.Encabezado()->sectionClicked(1);
    EXPECT_EQ(grilla.Grupos(), QVector<int>{1});
}

TEST_F(Grilla, QuitarColumnasPermisosYAnchos) {
    grilla.SetAjusteAutomaticoColumnas(false);
    EXPECT_TRUE(grilla.QuitarColumna(1));
    EXPECT_TRUE(grilla.Encabezado()->isSectionHidden(1));
    EXPECT_FALSE(grilla.Columnas().at(1).visible);
    grilla.RestaurarColumna(1);
    EXPECT_FALSE(grilla.Encabezado()->isSectionHidden(1));
    grilla.SetPermitirQuitarColumnas(false);
    EXPECT_FALSE(grilla.QuitarColumna(1));
    EXPECT_FALSE(grilla.Encabezado()->isSectionHidden(1));
    // A column made not resizable stays fixed whatever the permission.
    EXPECT_EQ(grilla.Encabezado()->sectionResizeMode(2), QHeaderView::Fixed);
    EXPECT_EQ(grilla.Encabezado()->sectionResizeMode(0), QHeaderView::Interactive);
    grilla.SetPermitirRedimensionarColumnas(false);
    EXPECT_EQ(grilla.Encabezado()->sectionResizeMode(0), QHeaderView::Fixed);
    // The user's width is the column's width from then on.
    grilla.SetPermitirRedimensionarColumnas(true);
    grilla.Encabezado()->resizeSection(0, 150);
    EXPECT_EQ(grilla.Columnas().at(0).ancho, 150);
    grilla.Poblar();
    EXPECT_EQ(grilla.Encabezado()->sectionSize(0), 150);
}

TEST_F(Grilla, AjustarAlContenidoRespetaMinimoYLimite) {
    GrillaReporte g;
    audit::ColumnaReporte& corta = g.AgregarColumna(0, QStringLiteral("A"), 0, true);
    corta.anchoMinimo = 90;
    audit::ColumnaReporte& larga = g.AgregarColumna(1, QStringLiteral("B"), 0, true);
    larga.caracteresMaximos = 10;
    audit::RegistroReporte& r = g.AgregarRegistro();
    r.AgregarElemento(QStringLiteral("x"));
    r.AgregarElemento(QString(200, QLatin1Char('m')));
    g.SetAjustarAlContenido(true);
    g.SetAjusteAutomaticoColumnas(false);
    g.Poblar();
    const int promedio = g.Vista()->fontMetrics().averageCharWidth();
    EXPECT_EQ(g.Columnas().at(0).ancho, 90);
    EXPECT_EQ(g.Columnas().at(1).ancho, 10 * promedio);
    EXPECT_EQ(g.Encabezado()->sectionSize(1), 10 * promedio);
}

TEST_F(Grilla, ElPieSigueALasColumnas) {
    grilla.SetAjusteAutomaticoColumnas(false);
    grilla.SetMostrarPie(true);
    grilla.Encabezado()->resizeSection(1, 133);
    grilla.Encabezado()->moveSection(2, 0);
    grilla.QuitarColumna(0);
    QHeaderView* pie = grilla.Pie();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pie->sectionSize(i), grilla.Encabezado()->sectionSize(i));
        EXPECT_EQ(pie->visualIndex(i), grilla.Encabezado()->visualIndex(i));
        EXPECT_EQ(pie->isSectionHidden(i), grilla.Encabezado()->isSectionHidden(i));
    }
}

TEST_F(Grilla, EditarNecesitaElPermisoYElElemento) {
    const QModelIndex importe = grilla.Modelo()->index(0, 2);
    const QModelIndex usuario = grilla.Modelo()->index(0, 0);
    grilla.SetPermitirEdicion(false);
    EXPECT_FALSE(grilla.Modelo()->setData(importe, 5.0));
    grilla.SetPermitirEdicion(true);
    EXPECT_FALSE(grilla.Modelo()->flags(usuario) & Qt::ItemIsEditable);
    EXPECT_FALSE(grilla.Modelo()->setData(usuario, QStringLiteral("X")));
    EXPECT_TRUE(grilla.Modelo()->setData(importe, 5.0));
    EXPECT_EQ(grilla.Registros().at(0).Valor(2).toDouble(), 5.0);
}

// 300 numbered rows: several A4 pages.
void LlenarNumeradas(GrillaReporte& g) {
    g.AgregarColumna(0, QStringLiteral("N"), 60, true);
    g.AgregarColumna(1, QStringLiteral("Texto"), 200, true);
    for (int i = 0; i < 300; ++i) {
        audit::RegistroReporte& r = g.AgregarRegistro();
        r.AgregarElemento(i);
        r.AgregarElemento(QStringLiteral("fila %1").arg(i));
    }
    g.Poblar();
}

TEST_F(Grilla, ImprimeTodasLasFilasEnPaginasConSuNumero) {
    GrillaReporte g;
    LlenarNumeradas(g);
    const auto paginas = [&](int desde, int hasta, int* dibujadas) {
        QPrinter impresora(QPrinter::HighResolution);
        impresora.setOutputFormat(QPrinter::PdfFormat);
        const QString ruta = entorno.Ruta(QStringLiteral("grilla_%1_%2.pdf").arg(desde).arg(hasta));
        impresora.setOutputFileName(ruta);
        impresora.setPageLayout(g.DisposicionPagina());
        if (desde > 0) impresora.setFromTo(desde, hasta);
        *dibujadas = g.ImprimirEn(&impresora);
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return static_cast<int>(QString::fromLatin1(f.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))));
    };
    int dibujadas = 0;
    const int todas = paginas(0, 0, &dibujadas);
    EXPECT_GT(todas, 2);   // 300 rows do not fit on one A4 page
    EXPECT_EQ(dibujadas, todas);
    EXPECT_EQ(paginas(2, 3, &dibujadas), 2);
    EXPECT_EQ(dibujadas, 2);
    // Landscape pages are shorter: more of them.
    QPageLayout apaisada = g.DisposicionPagina();
    apaisada.setOrientation(QPageLayout::Landscape);
    g.SetDisposicionPagina(apaisada);
    EXPECT_GT(paginas(0, 0, &dibujadas), todas);
}

TEST(RepartirAnchoImpreso, LasColumnasCortasVanEnterasYLasLargasSeRepartenElResto) {
    const struct {
        QVector<int> deseados;
        int disponible;
        QVector<int> minimos;
        QVector<int> esperados;
    } casos[] = {
        {{10, 20, 30}, 100, {}, {10, 20, 30}},             // all fit: each as wanted
        {{10, 500, 20, 400}, 230, {}, {10, 100, 20, 100}},   // the short ones whole
        {{300, 300}, 100, {}, {50, 50}},                   // all long: even shares
        {{30, 45, 500}, 120, {}, {30, 45, 45}},            // a share grows as short ones leave
        {{}, 100, {}, {}},
        // Wider than an even share, a short column is still whole while the
        // long one keeps its least.
        {{60, 500}, 100, {}, {60, 40}},
        {{19, 13, 13, 4, 60, 80}, 100, {10, 13, 13, 4, 16, 16}, {19, 13, 13, 4, 25, 26}},
        // Short of room, the widest short column gives way and shares what is
        // left above the least with the long ones.
        {{19, 13, 13, 4, 60, 80}, 80, {10, 13, 13, 4, 16, 16}, {12, 13, 13, 4, 19, 19}},
        {{40, 40}, 60, {40, 40}, {30, 30}},                // not even the least: shares by it
        {{40, 20}, 48, {30, 10}, {34, 14}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(audit::RepartirAnchoImpreso(c.deseados, c.disponible, c.minimos), c.esperados)
            << c.disponible << ' ' << c.deseados.size();
}

// Columns laid out on screen far wider than their texts, beside a narrow
// one holding long texts: on paper every short value shows whole and the
// long texts take the room the others leave.
TEST_F(Grilla, LaImpresionRepartePorContenidoSinCortarLoCorto) {
    GrillaReporte g;
    g.AgregarColumna(0, QStringLiteral("Fecha"), 8, true);
    for (int c = 1; c <= 8; ++c) g.AgregarColumna(c, QStringLiteral("C%1").arg(c), 120, true);
    g.AgregarColumna(9, QStringLiteral("Detalle"), 10, true);
    const QString largo = QStringLiteral("Cambio del comprobante con una descripción bastante larga %1");
    for (int i = 0; i < 20; ++i) {
        audit::RegistroReporte& r = g.AgregarRegistro();
        r.AgregarElemento(QStringLiteral("09/11/2026 10:%1").arg(i, 2, 10, QLatin1Char('0')));
        for (int c = 1; c <= 8; ++c) r.AgregarElemento(QStringLiteral("v%1-%2").arg(c).arg(i));
        r.AgregarElemento(largo.arg(i));
    }
    g.Poblar();
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setOutputFormat(QPrinter::PdfFormat);
    const QString ruta = entorno.Ruta(QStringLiteral("grilla_contenido.pdf"));
    impresora.setOutputFileName(ruta);
    impresora.setPageLayout(g.DisposicionPagina());
    ASSERT_GE(g.ImprimirEn(&impresora), 1);
    const QString texto = prueba::TextoDePdf(ruta);
    ASSERT_FALSE(texto.isEmpty());
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(texto.contains(QStringLiteral("09/11/2026 10:%1").arg(i, 2, 10, QLatin1Char('0')))) << i;
        for (int c = 1; c <= 8; ++c) EXPECT_TRUE(texto.contains(QStringLiteral("v%1-%2").arg(c).arg(i))) << c << ' ' << i;
        EXPECT_TRUE(texto.contains(largo.arg(i).left(40))) << i;
    }
    EXPECT_TRUE(texto.contains(QStringLiteral("Detalle")));
}

// A column of dates shows them in one form, on screen, in its group
// captions and on paper: with their time when one of them has a time (a row
// at midnight shows "00:00:00"), without it when none has; a value that is
// only a day, or Null, stays as it is. An edit that gives the column its
// first time shows the time on every date of it.
TEST_F(Grilla, CadaColumnaMuestraSusFechasDeUnaSolaForma) {
    ui::EstablecerRegional(ui::Regional{});
    GrillaReporte g;
    g.AgregarColumna(0, QStringLiteral("Cuando"), 100, true);
    g.AgregarColumna(1, QStringLiteral("Dia"), 100, true);
    const QDate d16(2025, 6, 16), d17(2025, 6, 17);
    const QList<QPair<QVariant, QVariant>> filas = {
        {QDateTime(d16, QTime(0, 0)), QDateTime(d16, QTime(0, 0))},
        {QDateTime(d16, QTime(8, 34, 16)), QDateTime(d17, QTime(0, 0))},
        {QVariant(), d17},
    };
    for (const auto& [cuando, dia] : filas) {
        audit::RegistroReporte& r = g.AgregarRegistro();
        r.AgregarElemento(cuando);
        r.AgregarElemento(dia).editable = true;
    }
    g.Poblar();
    const auto columna = [&](int c) {
        QStringList r;
        for (int f = 0; f < g.Modelo()->rowCount(); ++f) r << g.Modelo()->index(f, c).data().toString();
        return r;
    };
    EXPECT_EQ(columna(0), (QStringList{"16/06/2025 00:00:00", "16/06/2025 08:34:16", ""}));
    EXPECT_EQ(columna(1), (QStringList{"16/06/2025", "17/06/2025", "17/06/2025"}));

    QPrinter impresora(QPrinter::HighResolution);
    impresora.setOutputFormat(QPrinter::PdfFormat);
    const QString ruta = entorno.Ruta(QStringLiteral("grilla_fechas.pdf"));
    impresora.setOutputFileName(ruta);
    ASSERT_GE(g.ImprimirEn(&impresora), 1);
    const QString texto = prueba::TextoDePdf(ruta);
    ASSERT_FALSE(texto.isEmpty());
    EXPECT_TRUE(texto.contains(QStringLiteral("16/06/2025 00:00:00"))) << qPrintable(texto);
    EXPECT_TRUE(texto.contains(QStringLiteral("16/06/2025 08:34:16"))) << qPrintable(texto);
    EXPECT_EQ(texto.count(QStringLiteral("17/06/2025")), 2) << qPrintable(texto);
    EXPECT_EQ(texto.count(QStringLiteral(":")), 4) << qPrintable(texto);   // the two times, no other

    g.AgruparPor(0);
    QStringList grupos;
    for (int f = 0; f < g.Modelo()->rowCount(); ++f)
        if (g.Modelo()->index(f, 0).data(audit::ModeloReporte::RolTipo).toInt() == static_cast<int>(Tipo::Grupo))
            grupos << g.Modelo()->index(f, 0).data().toString();
    EXPECT_EQ(grupos, (QStringList{QString::fromUtf8("Cuando: (vacío) (1 elemento)"),
                                   "Cuando: 16/06/2025 00:00:00 (1 elemento)",
                                   "Cuando: 16/06/2025 08:34:16 (1 elemento)"}));
    g.QuitarGrupo(0);

    g.SetPermitirEdicion(true);
    ASSERT_TRUE(g.Modelo()->setData(g.Modelo()->index(0, 1), QDateTime(d16, QTime(23, 59, 59)), Qt::EditRole));
    EXPECT_EQ(columna(1), (QStringList{"16/06/2025 23:59:59", "17/06/2025 00:00:00", "17/06/2025"}));
}

using prueba::CasoRango;
using prueba::CasosRango;

class RangoGrilla : public Grilla {
protected:
    void SetUp() override {
        Grilla::SetUp();
        LlenarNumeradas(g);
        entorno.Dialogos().Responder(QVariantMap{{"archivo", ruta}});
        ASSERT_TRUE(g.Imprimir(0));
        n = prueba::PaginasDePdf(ruta);
        ASSERT_GE(n, 3);
    }
    // Prints through the printer dialog's answer over a file that holds
    // "lo que habia"; checks the message of a range with no page, and that
    // the file kept its bytes.
    void Imprimir(const CasoRango& c, QVariantMap respuesta) {
        auto& dialogos = entorno.Dialogos();
        dialogos.preguntas.clear();
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("lo que habia");
        f.close();
        respuesta.insert("desde", c.desde);
        respuesta.insert("hasta", c.hasta);
        dialogos.Responder(respuesta);
        const bool impreso = g.Imprimir(0);
        if (c.paginas > 0) {
            EXPECT_TRUE(impreso);
            EXPECT_EQ(dialogos.preguntas.size(), 1);
            return;
        }
        EXPECT_FALSE(impreso);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("lo que habia"));
        ASSERT_EQ(dialogos.preguntas.size(), 2);
        EXPECT_EQ(dialogos.preguntas[1].texto, report::RangoPaginas({c.desde, c.hasta}).SinPaginas(n));
    }
    static QStringList Paginas(const QString& pdf) {
        QStringList p = prueba::TextoDePdf(pdf).split(QLatin1Char('\f'));
        while (!p.isEmpty() && p.last().trimmed().isEmpty()) p.removeLast();
        return p;
    }
    void RevisarPaginas(const QString& pdf, const CasoRango& c) {
        const QStringList paginas = Paginas(pdf);
        ASSERT_EQ(paginas.size(), c.paginas);
        for (int i = 0; i < c.paginas; ++i)
            EXPECT_TRUE(paginas.at(i).contains(QStringLiteral("Página %1 de %2").arg(c.primera + i).arg(n))) << i;
    }

    GrillaReporte g;
    const QString ruta = entorno.Ruta(QStringLiteral("rango.pdf"));
    int n = 0;
};

// A range with none of the grid's pages says so once, fails and leaves the
// file as it was; one running past the end prints the pages up to the end.
TEST_F(RangoGrilla, AUnArchivo) {
    for (const CasoRango& c : CasosRango(n)) {
        SCOPED_TRACE(c.nombre);
        Imprimir(c, {{"archivo", ruta}});
        if (c.paginas > 0) RevisarPaginas(ruta, c);
    }
}

// The preview's print button prints the range its printer dialog set on the
// preview's printer: none of the grid's pages, no file and the message.
TEST_F(RangoGrilla, DesdeLaVistaPrevia) {
    for (const CasoRango& c : CasosRango(n)) {
        if (c.hasta > 0 && c.desde > c.hasta) continue;   // a printer's range never runs backwards
        SCOPED_TRACE(c.nombre);
        auto& dialogos = entorno.Dialogos();
        dialogos.preguntas.clear();
        const QString pdf = entorno.Ruta(QStringLiteral("previa_%1.pdf").arg(c.desde));
        const int hasta = c.hasta > 0 ? c.hasta : 9999;
        {
            QPrinter impresora(QPrinter::HighResolution);
            impresora.setOutputFormat(QPrinter::PdfFormat);
            impresora.setOutputFileName(pdf);
            impresora.setPageLayout(g.DisposicionPagina());
            impresora.setPrintRange(QPrinter::PageRange);
            impresora.setFromTo(c.desde, hasta);
            EXPECT_EQ(g.ImprimirEn(&impresora), c.paginas);
        }
        if (c.paginas > 0) {
            EXPECT_TRUE(dialogos.preguntas.isEmpty());
            RevisarPaginas(pdf, c);
        } else {
            EXPECT_FALSE(QFileInfo::exists(pdf));
            ASSERT_EQ(dialogos.preguntas.size(), 1);
            EXPECT_EQ(dialogos.preguntas[0].texto, report::RangoPaginas({c.desde, hasta}).SinPaginas(n));
        }
    }
}

// On a private spooler: a range with none of the grid's pages sends no job.
TEST_F(RangoGrilla, ALaCola) {
    const prueba::PlanificadorCups cups;
    if (!cups.Motivo().isEmpty()) GTEST_SKIP() << "sin planificador CUPS: " << cups.Motivo().toStdString();
    int trabajos = 0;
    for (const CasoRango& c : CasosRango(n)) {
        SCOPED_TRACE(c.nombre);
        Imprimir(c, {{"impresora", QString::fromLatin1(prueba::PlanificadorCups::kCola)}});
        if (c.paginas > 0) ++trabajos;
        const QString espera = cups.EsperarTrabajos(trabajos);
        ASSERT_TRUE(espera.isEmpty()) << qPrintable(espera);
        ASSERT_EQ(cups.Trabajos().size(), trabajos);
        if (c.paginas > 0) RevisarPaginas(cups.Trabajos().last(), c);
    }
}

// "Print to file" past the size a file may have for this user, a queue its
// administrator stopped, a spooler that does not answer: each is told once,
// with its reason; the file there keeps its bytes and nothing reaches the
// queue.
TEST_F(RangoGrilla, LoQueNoSeImprimeSeDiceUnaVez) {
    auto& dialogos = entorno.Dialogos();
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("lo que habia");
    }
    const QStringList antes = QDir(entorno.Carpeta()).entryList(QDir::Files | QDir::Hidden);
    dialogos.preguntas.clear();
    dialogos.Responder(QVariantMap{{"archivo", ruta}});
    {
        const prueba::LimiteTamano limite(4096);
        EXPECT_FALSE(g.Imprimir(0));
    }
    ASSERT_EQ(dialogos.preguntas.size(), 2);
    EXPECT_EQ(dialogos.preguntas[1].texto,
              QStringLiteral("No se pudo imprimir en el archivo %1: el archivo supera el tamaño que el sistema permite.")
                  .arg(QDir::toNativeSeparators(ruta)));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("lo que habia"));
    EXPECT_EQ(QDir(entorno.Carpeta()).entryList(QDir::Files | QDir::Hidden), antes);

    const prueba::PlanificadorCups cups;
    if (!cups.Motivo().isEmpty()) GTEST_SKIP() << "sin planificador CUPS: " << cups.Motivo().toStdString();
    const QString cola = QString::fromLatin1(prueba::PlanificadorCups::kCola);
    ASSERT_TRUE(cups.Rechazar(prueba::PlanificadorCups::kCola, QStringLiteral("Fuera de servicio")).isEmpty());
    dialogos.preguntas.clear();
    dialogos.Responder(QVariantMap{{"impresora", cola}});
    EXPECT_FALSE(g.Imprimir(0));
    ASSERT_EQ(dialogos.preguntas.size(), 2);
    EXPECT_EQ(dialogos.preguntas[1].texto,
              QStringLiteral("La impresora \"%1\" no acepta trabajos (Fuera de servicio): no se imprimió nada.").arg(cola));

    // A spooler stuck (stopped) is told within the installation's seconds,
    // once, and the grid's own words do not repeat what it says.
    {
        QFile instalacion(entorno.Ruta(QStringLiteral("vqauditoria.ini")));
        ASSERT_TRUE(instalacion.open(QIODevice::WriteOnly | QIODevice::Truncate));
        instalacion.write("[Impresoras]\nEsperaSegundos=3\n");
    }
    ASSERT_TRUE(cups.Aceptar(prueba::PlanificadorCups::kCola).isEmpty());
    cups.Suspender();
    dialogos.preguntas.clear();
    dialogos.Responder(QVariantMap{{"impresora", cola}});
    EXPECT_FALSE(g.Imprimir(0));
    cups.Continuar();
    ASSERT_EQ(dialogos.preguntas.size(), 2);
    EXPECT_EQ(dialogos.preguntas[1].texto,
              QStringLiteral("No se imprimió nada en la impresora \"%1\": el servicio de impresión de este equipo "
                             "(CUPS) no responde.")
                  .arg(cola));
    const QString espera = cups.EsperarTrabajos(0);
    ASSERT_TRUE(espera.isEmpty()) << qPrintable(espera);
    EXPECT_TRUE(cups.Trabajos().isEmpty());
}

}  // namespace
