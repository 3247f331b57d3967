// A search finds what the cells show: over a table of every column kind the
// suite declares (texts, codes, long texts, dates, whole numbers, amounts,
// money, reals, BIT, an untyped column, and the image and long text the grid
// leaves out), with awkward and random values and a few the file lets
// another program write, and over a view that computes some of them. For
// each column and "Todos": a text a cell shows, a part of one, and texts no
// cell shows; on the page (the cells marked, the last search's only) and
// over all pages (every page's rows), against the cells the grid shows of
// the whole table.
#include "apoyo_grid.h"
#include "grilla_prueba.h"
#include "db/db_dll.h"
#include "grid/busqueda.h"
#include "grid/modelo_grilla.h"
#include "grid/vq_db_grid.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sql/tokenizador.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace {

using Celdas = std::map<QString, QString>;   // column -> the text its cell shows

constexpr qint32 kTam = 4;

QString Numero(double d) { return QString::number(d, 'g', 17); }

class BusquedaMostrada : public prueba::DemoConImportes {
protected:
    void SetUp() override {
        DemoConImportes::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Ejecutar(
            "CREATE TABLE t_clases (menu INT NOT NULL UNIQUE, Texto VARCHAR(40) COLLATE SQLSRV, "
            "Codigo CHAR(6) COLLATE SQLSRV, Nota TEXT COLLATE SQLSRV, Fecha DATETIME COLLATE SQLFECHA, Entero INT, "
            "Numero INTEGER, Importe DECIMAL(18,2), Dinero MONEY, Cotizacion REAL, Flotante FLOAT, Activo BIT, "
            "Suelto, Foto IMAGE, Largo NTEXT COLLATE SQLSRV)"));
        // The untyped column's first value is bytes; a whole number column
        // holds a date's text, amounts texts that are no number.
        const char* const filas[] = {
            "1, 'Ana', 'FC', '2024-03-05 14:30:15', '2024-03-05 14:30:15', 12, 9007199254740993, 12.5, 1234.5678, "
            "12.5, 1e20, 1, X'414243', X'00', 'largo'",
            "2, 'MARIANA', '  FC', 'nada', '2024-03-05 00:00:00', -2, 0, -12.5, -0.004, 0.1, 1e-7, 0, "
            "'texto 12,5', NULL, NULL",
            "3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL",
            "4, 'O''Brien 50%', 'NC', '', '2023-12-31 23:59:59', '2024-03-05', -9, 0, 0, -0.5, 0.30000000000000004, 5, "
            "42, NULL, NULL",
            "5, 'Óscar', 'RC', 'Ñandú', '2024-02-29 12:00:00', 2147483647, -1, 2.675, 987654321.99, 1234567.891, "
            "-3.25, 'true', 2.675, NULL, NULL",
            "6, 'ana', 'FC', 'Mar', '2025-01-01 00:00:00', 0, 7, 'abc', '12,50', 3, 100, 'false', "
            "'2024-03-05 14:30:15', NULL, NULL",
            "7, 'x_y', '[a]', '0,00', '2024-03-05 09:15:00', 7, 123456789012, -0.001, -1234567.8, 1e-30, -0.0, 0, "
            "-7.5e-5, NULL, NULL",
        };
        for (const char* f : filas)
            ASSERT_TRUE(Ejecutar((QStringLiteral("INSERT INTO t_clases VALUES (") + QString::fromUtf8(f) + u')').toUtf8()))
                << f;
        // Random values of every numeric kind, reproducible from the seed.
        QRandomGenerator azar(semilla_);
        for (int menu = 8; menu <= 14; ++menu) {
            double real = (azar.generateDouble() - 0.5) * std::pow(10.0, azar.bounded(-8, 16));
            if (real == 0) real = 0.5;
            const double importe = double(qint64(azar.bounded(-2000000, 2000000))) / 1000.0;
            ASSERT_TRUE(Ejecutar(QStringLiteral("INSERT INTO t_clases (menu, Texto, Entero, Importe, Dinero, Cotizacion, "
                                                "Flotante, Activo, Suelto) VALUES (%1, 'r%2', %3, %4, %5, %6, %7, %8, %9)")
                                     .arg(menu)
                                     .arg(azar.bounded(1000))
                                     .arg(qint64(azar.bounded(-100000, 100000)))
                                     .arg(Numero(importe), Numero(importe / 7), Numero(real), Numero(1 / real))
                                     .arg(azar.bounded(2))
                                     .arg(Numero(real * 3))
                                     .toUtf8()));
        }
        ASSERT_TRUE(Ejecutar("CREATE VIEW VTP_Clases AS SELECT menu, Texto || '' AS TextoCalc, LTRIM(Nota) AS NotaL, "
                             "Importe, Cotizacion, Activo, Suelto, Entero, Fecha FROM t_clases"));
    }
    bool Ejecutar(const QByteArray& sql) { return db::gDB().gCnn->Execute(QString::fromUtf8(sql)); }

    // Every row the grid shows of the whole query, by its key.
    std::map<QString, Celdas> Todo(grid::VqDbGrid& g) {
        std::map<QString, Celdas> filas;
        for (qint32 p = 1; p <= g.UltimaPagina(); ++p) {
            g.CargarPagina(p);
            for (const auto& [menu, celdas] : Pagina(g)) filas[menu] = celdas;
        }
        return filas;
    }
    // The rows of the page on screen.
    static std::map<QString, Celdas> Pagina(const grid::VqDbGrid& g) {
        const grid::ModeloGrilla& m = g.Grilla();
        const int menu = g.IndexColGrid(QStringLiteral("menu"));
        std::map<QString, Celdas> filas;
        for (int r = 1; r < m.Rows(); ++r) {
            if (m.TextMatrix(r, menu).isEmpty()) continue;   // the empty grid's row
            Celdas c;
            for (int col = 1; col < m.Cols(); ++col) c[m.TextMatrix(0, col)] = m.TextMatrix(r, col);
            filas[m.TextMatrix(r, menu)] = c;
        }
        return filas;
    }
    static bool EsFecha(const QString& columna) { return columna == QLatin1String("Fecha"); }
    // Whether a cell of `columna` showing `celda` is one a search of `texto` finds.
    static bool Encuentra(const QString& columna, const QString& celda, const QString& texto) {
        if (!EsFecha(columna)) return celda.contains(texto, Qt::CaseInsensitive);
        const std::optional<QDate> dia = grid::FechaBuscada(texto);
        return dia && celda == dia->toString(QStringLiteral("dd/MM/yyyy"));
    }
    void Buscar(grid::VqDbGrid& g, const QString& columna, const QString& texto) {
        g.CboFiltroCampo->setCurrentIndex(g.CboFiltroCampo->findText(columna));
        ASSERT_GE(g.CboFiltroCampo->currentIndex(), 0) << columna.toStdString();
        g.txtBuscar->setText(texto);
        g.Toolbar1_ButtonClick(QStringLiteral("BUSCAR"));
    }

    // The table over every column and "Todos", on the page and over all pages.
    // (One grid for a whole test: a grid that goes closes the shared connection.)
    void ProbarBusquedas(grid::VqDbGrid& g, const QString& fuente) {
        prueba::PrepararGrilla(g, kTam, QStringLiteral("select * from [%1] order by menu").arg(fuente));
        g.LoadVqDBGrid();
        const std::map<QString, Celdas> filas = Todo(g);
        ASSERT_EQ(qsizetype(filas.size()), g.TotalRegistros());
        ASSERT_TRUE(entorno().Dialogos().preguntas.isEmpty())
            << "ningún valor impide leer la tabla: " << entorno().Dialogos().preguntas.value(0).texto.toStdString();
        QStringList columnas;
        for (int i = 1; i < g.CboFiltroCampo->count(); ++i) columnas << g.CboFiltroCampo->itemText(i);
        ASSERT_FALSE(columnas.contains(QStringLiteral("Foto")));
        ASSERT_FALSE(columnas.contains(QStringLiteral("Largo")));
        if (fuente == QLatin1String("t_clases")) {
            ASSERT_TRUE(columnas.contains(QStringLiteral("Suelto")));
        }

        QRandomGenerator azar(semilla_);
        const QStringList fijos{QStringLiteral(","),    QStringLiteral("0,00"),      QStringLiteral("e+"),
                                QStringLiteral("E-"),   QStringLiteral("Verdadero"), QStringLiteral("falso"),
                                QStringLiteral("1"),    QStringLiteral("0"),         QStringLiteral("-"),
                                QStringLiteral("."),    QStringLiteral("12,50"),     QStringLiteral("2,5"),
                                QStringLiteral("12.5"), QStringLiteral("Mar  5"),    QStringLiteral("2024-03-05"),
                                QStringLiteral("05/03/2024"), QStringLiteral("%"),   QStringLiteral("_"),
                                QStringLiteral("[a]"),  QStringLiteral("zz-nada")};
        for (const QString& columna : QStringList{QStringLiteral("Todos")} + columnas) {
            // Texts cells of that column show, whole and in part.
            QStringList textos = fijos;
            std::vector<QString> vistas;
            for (const auto& [menu, celdas] : filas)
                for (const auto& [c, t] : celdas)
                    if (!t.isEmpty() && (columna == QLatin1String("Todos") || c == columna)) vistas.push_back(t);
            for (int k = 0; k < 4 && !vistas.empty(); ++k) {
                const QString t = vistas[size_t(azar.bounded(int(vistas.size())))];
                textos << t;
                if (t.size() > 2) textos << t.mid(1, t.size() - 2);
            }
            textos.removeDuplicates();
            for (const QString& tecleado : std::as_const(textos)) {
                // The search box's text is searched without its blanks at either end.
                const QString texto = tecleado.trimmed();
                if (EsFecha(columna) && !grid::FechaBuscada(texto)) continue;   // asks for a date
                const std::string id = fuente.toStdString() + ", " + columna.toStdString() + ": \"" +
                                       texto.toStdString() + "\" (semilla " + std::to_string(semilla_) + ")";
                std::set<QString> esperadas;
                for (const auto& [menu, celdas] : filas)
                    for (const auto& [c, t] : celdas)
                        if ((columna == QLatin1String("Todos") || c == columna) && Encuentra(c, t, texto))
                            esperadas.insert(menu);

                // Over all pages.
                g.Toolbar1_ButtonMenuClick(2);
                g.Toolbar1_ButtonClick(QStringLiteral("ACTUALIZAR"));
                Buscar(g, columna, tecleado);
                std::set<QString> halladas;
                for (qint32 p = 1; g.TotalRegistros() > 0 && p <= g.UltimaPagina(); ++p) {
                    g.CargarPagina(p);
                    for (const auto& [menu, celdas] : Pagina(g)) halladas.insert(menu);
                }
                EXPECT_EQ(halladas, esperadas) << id;
                EXPECT_EQ(g.TotalRegistros(), qint64(esperadas.size())) << id;

                // On the first page: that search's cells, not the last one's.
                g.Toolbar1_ButtonClick(QStringLiteral("ACTUALIZAR"));
                g.Toolbar1_ButtonMenuClick(1);
                Buscar(g, columna == QLatin1String("Todos") ? columna : QStringLiteral("Todos"), QStringLiteral("a"));
                Buscar(g, columna, tecleado);
                const grid::ModeloGrilla& m = g.Grilla();
                for (int r = 1; r < m.Rows(); ++r)
                    for (int c = 1; c < m.Cols(); ++c) {
                        const bool debe = (columna == QLatin1String("Todos") || m.TextMatrix(0, c) == columna) &&
                                          m.TextMatrix(r, c).contains(texto, Qt::CaseInsensitive);
                        EXPECT_EQ(m.CellBackColor(r, c) == grid::kColorCoincidencia, debe)
                            << id << " en la página, celda " << r << "," << c;
                    }
            }
        }
        EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty());
    }

    unsigned semilla_ = qEnvironmentVariableIsSet("VQ_SEMILLA") ? qEnvironmentVariableIntValue("VQ_SEMILLA")
                                                                  : QRandomGenerator::global()->bounded(1000000);
};

TEST_F(BusquedaMostrada, EnLaTablaYEnUnaVistaQueCalcula) {
    grid::VqDbGrid g;
    ProbarBusquedas(g, QStringLiteral("t_clases"));
    ProbarBusquedas(g, QStringLiteral("VTP_Clases"));
}

// What the cells of the awkward rows show: a value its column's type cannot
// hold shows as stored, beside the other rows; bytes as letters.
TEST_F(BusquedaMostrada, ValoresQueElTipoNoAdmiteSeMuestranComoEstan) {
    grid::VqDbGrid g;
    prueba::PrepararGrilla(g, 20, QStringLiteral("select * from [t_clases] order by menu"));
    g.LoadVqDBGrid();
    ASSERT_EQ(g.TotalRegistros(), 14);
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty());
    const std::map<QString, Celdas> filas = Pagina(g);
    const struct {
        const char* menu;
        const char* columna;
        const char* muestra;
    } casos[] = {
        {"6", "Importe", "abc"},         {"6", "Dinero", "12,50"},       {"1", "Importe", "12,50"},
        {"5", "Importe", "2,68"},        {"2", "Dinero", "0,00"},        {"4", "Entero", "2024-03-05"},
        {"1", "Suelto", "ABC"},          {"2", "Suelto", "texto 12,5"},  {"5", "Suelto", "2,675"},
        {"1", "Flotante", "100000000000000000000"},                      {"4", "Activo", "Verdadero"},
        {"5", "Activo", "Verdadero"},    {"6", "Activo", "Falso"},       {"2", "Activo", "Falso"},
        {"1", "Numero", "9007199254740993"},                             {"7", "Flotante", "0"},
    };
    for (const auto& c : casos)
        EXPECT_TEXTO(filas.at(QString::fromLatin1(c.menu)).at(QString::fromLatin1(c.columna)), QString::fromUtf8(c.muestra))
            << c.menu << " " << c.columna;
}

// A search that finds nothing shows the empty grid and its count, also
// after a sort; the next search is read from the host, and says so: what it
// finds is what a first search finds.
TEST_F(BusquedaMostrada, TrasUnaBusquedaVaciaLaSiguienteLeeLaConsulta) {
    grid::VqDbGrid g;
    prueba::PrepararGrilla(g, kTam, QStringLiteral("select * from [t_clases] order by menu"));
    g.LoadVqDBGrid();
    Buscar(g, QStringLiteral("Texto"), QStringLiteral("ana"));
    const qint64 ana = g.TotalRegistros();
    ASSERT_EQ(ana, 3);   // Ana, MARIANA, ana
    Buscar(g, QStringLiteral("Todos"), QStringLiteral("zz-nada"));
    EXPECT_EQ(g.TotalRegistros(), 0);
    EXPECT_TRUE(Pagina(g).empty());
    g.SetRow(1);
    g.SetCol(g.IndexColGrid(QStringLiteral("Texto")));
    g.ImgOrdenAsc_Click();
    EXPECT_TRUE(Pagina(g).empty()) << "nunca las filas sin el filtro";
    for (int vez = 0; vez < 2; ++vez) {
        Buscar(g, QStringLiteral("Texto"), QStringLiteral("ana"));
        EXPECT_EQ(g.TotalRegistros(), ana) << vez;
        Buscar(g, QStringLiteral("Texto"), QStringLiteral("zz-nada"));
        EXPECT_EQ(g.TotalRegistros(), 0) << vez;
    }
    // An empty search after one that found nothing reads the whole host.
    g.txtBuscar->setText(QString());
    entorno().Dialogos().Responder(QVariant());   // the input box cancelled
    g.Toolbar1_ButtonClick(QStringLiteral("BUSCAR"));
    EXPECT_EQ(g.TotalRegistros(), 14);
}

}  // namespace
