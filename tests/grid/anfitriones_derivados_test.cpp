// Hosts the grid does not page as written (TOP, DISTINCT, LIMIT, OFFSET and
// FETCH, joins, groupings, HAVING with and without GROUP BY, window
// functions and a WINDOW clause, a WITH clause, a compound, a sub-query in
// FROM with its own TOP, a table alias, an aggregate alone) are read whole
// as one derived table: through SetSQL with pages of 10, the count, every
// page, a search over all pages and one on the page are the host's own rows
// as plain SQLite reads the host, over a table of NULLs and ties made from a
// seed (VQ_SEMILLA=n runs that one). Under another connection's writes and
// the grid's own connection's transactions, each page shown is its
// statement's rows at that moment and each load counts the host's rows.
#include "apoyo_grid.h"
#include "grilla_prueba.h"
#include "db/db_dll.h"
#include "grid/consulta_derivada.h"
#include "grid/modelo_grilla.h"
#include "grid/vq_db_grid.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/colaciones.h"
#include "platform/ado/sqlite/sqlite_backend.h"
#include "platform/ado/semillas.h"

#include <QComboBox>
#include <QDateTime>
#include <QPushButton>
#include <QToolButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <random>

namespace {

constexpr qint32 kTam = 10;
constexpr int kFilas = 57;

enum class Clase { Texto, Entero, Fecha };

struct Columna {
    const char* nombre;   // as the grid's header shows it
    Clase clase;
};

// How the host's order places its rows, over the compared columns.
constexpr int kSinOrden = 0;   // in no order: the same rows
constexpr int kTotal = -1;     // in one order only: the same rows in the same order
// (n > 0: by its first n compared columns, ties in any order)

struct Caso {
    const char* nombre;
    const char* anfitrion;          // as the grid is given it
    const char* plano;              // the same rows for plain SQLite: the compared columns, in order
    std::vector<Columna> columnas;  // compared
    int orden;
    const char* buscada;            // the column searched over all pages ("Todos" for every one)
    const char* texto;
};

using Fila = QStringList;

class AnfitrionesDerivados : public prueba::DemoEnGDB {
protected:
    void SetUp() override {
        DemoEnGDB::SetUp();
        if (HasFatalFailure()) return;
        Crear(semilla_);
    }

    bool Ejecutar(const QString& sql) {
        const bool bien = db::gDB().gCnn->Execute(sql);
        EXPECT_TRUE(bien) << qPrintable(sql) << ": " << qPrintable(db::gDB().gCnn->errors().Item(0).Description);
        return bien;
    }

    // Values from a few, so every column has ties; NULLs where it takes them.
    QString Usuario() {
        static const char* const k[] = {"NULL", "'ANA'", "'BETO'", "'CARLOS'", "'Ángel'", "'MARTA'", "'ANA'"};
        return QString::fromUtf8(k[Azar(0, 6)]);
    }
    QString Programa() {
        static const char* const k[] = {"'VENTAS'", "'COMPRAS'", "'FACTURACION'", "NULL", "'VENTAS'"};
        return QString::fromUtf8(k[Azar(0, 4)]);
    }
    QString Fecha() {
        const int d = Azar(0, 4);
        return d == 0 ? QStringLiteral("NULL") : QStringLiteral("'2024-03-0%1 10:00:00'").arg(d);
    }
    QString Puesto() {
        const int p = Azar(0, 5);
        return p == 0 ? QStringLiteral("NULL") : QString::number(p);
    }
    int Azar(int desde, int hasta) { return std::uniform_int_distribution<int>(desde, hasta)(azar_); }
    QString Alta(int menu) {
        return QStringLiteral("INSERT INTO anf (menu, Usuario, Programa, fechaHora, Puesto) VALUES (%1, %2, %3, %4, %5)")
            .arg(menu)
            .arg(Usuario(), Programa(), Fecha(), Puesto());
    }

    void Crear(unsigned semilla) {
        azar_.seed(semilla);
        Ejecutar(QStringLiteral("DROP TABLE IF EXISTS anf"));
        Ejecutar(QStringLiteral("DROP TABLE IF EXISTS prog"));
        Ejecutar(QStringLiteral(
            "CREATE TABLE anf (menu INT NOT NULL UNIQUE, Usuario VARCHAR(20) COLLATE SQLSRV, Programa VARCHAR(20) "
            "COLLATE SQLSRV, fechaHora DATETIME COLLATE SQLFECHA, Puesto INT)"));
        Ejecutar(QStringLiteral("CREATE TABLE prog (Programa VARCHAR(20) COLLATE SQLSRV, Nombre VARCHAR(40) COLLATE "
                                "SQLSRV, menu INT)"));
        Ejecutar(QStringLiteral("INSERT INTO prog VALUES ('VENTAS', 'Ventas al contado', 3), ('COMPRAS', 'Compras', "
                                "4), ('FACTURACION', 'Facturación', 5), ('CAJA', 'Caja diaria', 6)"));
        for (menu_ = 1; menu_ <= kFilas; ++menu_) Ejecutar(Alta(menu_));
    }

    // The host's rows as plain SQLite reads them, each cell as the grid shows it.
    QVector<Fila> Plano(const QString& sql, const std::vector<Columna>& columnas) {
        sqlite3* db = nullptr;
        const QByteArray archivo = QFile::encodeName(ado::SqliteBackend::ArchivoBase(QStringLiteral("DEMO")));
        EXPECT_EQ(sqlite3_open_v2(archivo.constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        ado::sqlite::RegistrarColaciones(db);
        sqlite3_stmt* st = nullptr;
        QVector<Fila> filas;
        const int rc = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
        EXPECT_EQ(rc, SQLITE_OK) << sqlite3_errmsg(db) << "\n" << qPrintable(sql);
        while (rc == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
            Fila f;
            for (int i = 0; i < int(columnas.size()); ++i) {
                if (sqlite3_column_type(st, i) == SQLITE_NULL) {
                    f << QString();
                    continue;
                }
                const QString v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
                f << (columnas[size_t(i)].clase == Clase::Fecha
                          ? QDateTime::fromString(v, QStringLiteral("yyyy-MM-dd HH:mm:ss")).toString(QStringLiteral("dd/MM/yyyy"))
                          : v);
            }
            filas << f;
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        return filas;
    }

    // The compared columns of the page on screen.
    static QVector<Fila> Mostradas(const grid::VqDbGrid& g, const std::vector<Columna>& columnas) {
        QVector<Fila> filas;
        const grid::ModeloGrilla& m = g.Grilla();
        for (int r = 1; r < m.Rows(); ++r) {
            Fila f;
            bool vacia = true;
            for (const Columna& c : columnas) {
                const int col = g.IndexColGrid(QString::fromUtf8(c.nombre));
                f << (col > 0 && col < m.Cols() ? m.TextMatrix(r, col) : QStringLiteral("<sin columna>"));
                vacia = vacia && f.last().isEmpty();
            }
            if (!vacia || g.TotalRegistros() > 0) filas << f;
        }
        return filas;
    }
    // Every page, in order.
    static QVector<Fila> Todas(grid::VqDbGrid& g, const std::vector<Columna>& columnas) {
        QVector<Fila> filas;
        for (qint32 p = 1; g.TotalRegistros() > 0 && p <= g.UltimaPagina(); ++p) {
            g.CargarPagina(p);
            EXPECT_EQ(g.PaginaActual(), p);
            const QVector<Fila> pagina = Mostradas(g, columnas);
            EXPECT_EQ(pagina.size(), std::min<qint64>(kTam, g.TotalRegistros() - qint64(p - 1) * kTam)) << "página " << p;
            filas += pagina;
        }
        return filas;
    }

    // The grid's rows are the host's: the same rows, in its order.
    static void Comparar(QVector<Fila> vistas, QVector<Fila> esperadas, int orden, const std::string& id) {
        ASSERT_EQ(vistas.size(), esperadas.size()) << id;
        if (orden == kTotal) {
            for (qsizetype i = 0; i < vistas.size(); ++i)
                ASSERT_EQ(vistas[i].join(u'|').toStdString(), esperadas[i].join(u'|').toStdString()) << id << ", fila " << i;
            return;
        }
        for (qsizetype i = 0; orden > 0 && i < vistas.size(); ++i)
            ASSERT_EQ(vistas[i].mid(0, orden).join(u'|').toStdString(), esperadas[i].mid(0, orden).join(u'|').toStdString())
                << id << ", fila " << i;
        const auto menor = [](const Fila& a, const Fila& b) { return a.join(u'\x1f') < b.join(u'\x1f'); };
        std::sort(vistas.begin(), vistas.end(), menor);
        std::sort(esperadas.begin(), esperadas.end(), menor);
        EXPECT_EQ(vistas, esperadas) << id;
    }

    static void Buscar(grid::VqDbGrid& g, const QString& columna, const QString& texto) {
        g.CboFiltroCampo->setCurrentIndex(g.CboFiltroCampo->findText(columna));
        ASSERT_GE(g.CboFiltroCampo->currentIndex(), 0) << columna.toStdString();
        g.txtBuscar->setText(texto);
        g.Toolbar1_ButtonClick(QStringLiteral("BUSCAR"));
    }

    void Probar(grid::VqDbGrid& g, const Caso& c) {
        const std::string id = std::string(c.nombre) + " (semilla " + std::to_string(semilla_) + ")";
        SCOPED_TRACE(id);
        entorno().Dialogos().preguntas.clear();
        prueba::PrepararGrilla(g, kTam, QString::fromUtf8(c.anfitrion));
        g.LoadVqDBGrid();
        ASSERT_TRUE(g.Derivado().has_value());
        ASSERT_TRUE(entorno().Dialogos().preguntas.isEmpty()) << qPrintable(entorno().Dialogos().preguntas.value(0).texto);
        const QVector<Fila> filas = Plano(QString::fromUtf8(c.plano), c.columnas);
        ASSERT_FALSE(filas.isEmpty());
        // The count and every page.
        EXPECT_EQ(g.TotalRegistros(), filas.size());
        EXPECT_EQ(g.UltimaPagina(), (filas.size() + kTam - 1) / kTam);
        Comparar(Todas(g, c.columnas), filas, c.orden, id + ", páginas");

        // A search over all pages: the host's rows whose cell shows the text.
        const QString columna = QString::fromUtf8(c.buscada), texto = QString::fromUtf8(c.texto);
        QVector<Fila> halladas;
        for (const Fila& f : filas) {
            bool si = false;
            for (size_t i = 0; i < c.columnas.size(); ++i)
                if (columna == QLatin1String("Todos") || columna == QLatin1String(c.columnas[i].nombre))
                    si = si || f[qsizetype(i)].contains(texto, Qt::CaseInsensitive);
            if (si) halladas << f;
        }
        g.Toolbar1_ButtonMenuClick(2);
        Buscar(g, columna, texto);
        EXPECT_EQ(g.TotalRegistros(), halladas.size()) << id << ", búsqueda";
        Comparar(Todas(g, c.columnas), halladas, c.orden, id + ", búsqueda");
        EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty()) << qPrintable(entorno().Dialogos().preguntas.value(0).texto);

        // A search on the page: the cells of the page that show the text.
        g.Toolbar1_ButtonClick(QStringLiteral("ACTUALIZAR"));
        EXPECT_EQ(g.TotalRegistros(), filas.size());
        const qint32 pagina = std::min<qint32>(2, g.UltimaPagina());
        g.CargarPagina(pagina);
        if (c.orden == kTotal) {
            EXPECT_EQ(Mostradas(g, c.columnas), filas.mid((pagina - 1) * kTam, kTam));
        }
        g.Toolbar1_ButtonMenuClick(1);
        Buscar(g, QStringLiteral("Todos"), QStringLiteral("a"));
        const grid::ModeloGrilla& m = g.Grilla();
        int marcadas = 0;
        for (int r = 1; r < m.Rows(); ++r)
            for (int col = 1; col < m.Cols(); ++col) {
                const bool debe = m.TextMatrix(r, col).contains(QLatin1Char('a'), Qt::CaseInsensitive);
                EXPECT_EQ(m.CellBackColor(r, col) == grid::kColorCoincidencia, debe) << id << ", celda " << r << "," << col;
                marcadas += debe;
            }
        EXPECT_EQ(g.TotalRegistros(), filas.size()) << "la búsqueda en la página no recuenta";
        EXPECT_EQ(g.PaginaActual(), pagina);
        g.Toolbar1_ButtonMenuClick(2);
    }

    std::mt19937 azar_;
    int menu_ = 0;
    unsigned semilla_ = Semillas().front();
};

const Caso kCasos[] = {
    {"Top", "SELECT TOP 15 menu, Usuario, Programa FROM anf ORDER BY Usuario, menu",
     "SELECT menu, Usuario, Programa FROM anf ORDER BY Usuario, menu LIMIT 15",
     {{"menu", Clase::Entero}, {"Usuario", Clase::Texto}, {"Programa", Clase::Texto}}, kTotal, "Usuario", "a"},
    {"TopTodas", "SELECT TOP 15 * FROM anf ORDER BY menu", "SELECT menu, Usuario, fechaHora FROM anf ORDER BY menu LIMIT 15",
     {{"menu", Clase::Entero}, {"Usuario", Clase::Texto}, {"fechaHora", Clase::Fecha}}, kTotal, "Usuario", "ana"},
    {"Distinct", "SELECT DISTINCT Usuario, Programa FROM anf", "SELECT DISTINCT Usuario, Programa FROM anf",
     {{"Usuario", Clase::Texto}, {"Programa", Clase::Texto}}, kSinOrden, "Programa", "VENTA"},
    {"DistinctOrdenada", "SELECT DISTINCT Usuario, Programa FROM anf ORDER BY Programa DESC",
     "SELECT DISTINCT Programa, Usuario FROM anf ORDER BY Programa DESC",
     {{"Programa", Clase::Texto}, {"Usuario", Clase::Texto}}, 1, "Todos", "ar"},
    {"Limit", "select menu, Usuario, fechaHora from anf order by fechaHora, menu limit 23",
     "select menu, Usuario, fechaHora from anf order by fechaHora, menu limit 23",
     {{"menu", Clase::Entero}, {"Usuario", Clase::Texto}, {"fechaHora", Clase::Fecha}}, kTotal, "Usuario", "ANA"},
    {"OffsetFetch", "select menu, Programa, Puesto from anf order by Puesto desc, menu offset 7 rows fetch next 25 rows only",
     "select menu, Programa, Puesto from anf order by Puesto desc, menu limit 25 offset 7",
     {{"menu", Clase::Entero}, {"Programa", Clase::Texto}, {"Puesto", Clase::Entero}}, kTotal, "Programa", "COMPRA"},
    {"Join",
     "SELECT a.menu, a.Usuario, p.Nombre FROM anf a JOIN prog p ON p.Programa = a.Programa ORDER BY a.fechaHora DESC, "
     "a.menu",
     "SELECT a.menu, a.Usuario, p.Nombre FROM anf a JOIN prog p ON p.Programa = a.Programa ORDER BY a.fechaHora DESC, "
     "a.menu",
     {{"menu", Clase::Entero}, {"Usuario", Clase::Texto}, {"Nombre", Clase::Texto}}, kTotal, "Nombre", "fact"},
    {"JoinTodas", "select * from anf a left join prog p on p.Programa = a.Programa order by a.menu",
     "select a.menu, a.Usuario, p.Nombre from anf a left join prog p on p.Programa = a.Programa order by a.menu",
     {{"menu", Clase::Entero}, {"Usuario", Clase::Texto}, {"Nombre", Clase::Texto}}, kTotal, "Todos", "ana"},
    {"Agrupada", "SELECT Usuario, count(*) AS Cantidad FROM anf GROUP BY Usuario ORDER BY Cantidad DESC, Usuario",
     "SELECT count(*) AS Cantidad, Usuario FROM anf GROUP BY Usuario ORDER BY Cantidad DESC, Usuario",
     {{"Cantidad", Clase::Entero}, {"Usuario", Clase::Texto}}, kTotal, "Usuario", "a"},
    {"AgrupadaSinAlias", "SELECT Programa, count(*) FROM anf GROUP BY Programa ORDER BY 2 DESC, 1",
     "SELECT count(*), Programa FROM anf GROUP BY Programa ORDER BY 1 DESC, 2",
     {{"count(*)", Clase::Entero}, {"Programa", Clase::Texto}}, kTotal, "Todos", "1"},
    {"Having",
     "SELECT Usuario, Programa, count(*) AS n FROM anf GROUP BY Usuario, Programa HAVING count(*) > 1 ORDER BY "
     "Usuario, Programa",
     "SELECT Usuario, Programa, count(*) AS n FROM anf GROUP BY Usuario, Programa HAVING count(*) > 1 ORDER BY "
     "Usuario, Programa",
     {{"Usuario", Clase::Texto}, {"Programa", Clase::Texto}, {"n", Clase::Entero}}, kTotal, "Usuario", "an"},
    {"HavingSinGroupBy", "SELECT count(*) AS n, max(menu) AS mayor FROM anf HAVING count(*) > 1",
     "SELECT count(*) AS n, max(menu) AS mayor FROM anf HAVING count(*) > 1",
     {{"n", Clase::Entero}, {"mayor", Clase::Entero}}, kTotal, "n", "5"},
    {"OrdenQueNoSeMuestra", "SELECT Usuario FROM anf GROUP BY Usuario ORDER BY max(menu) DESC",
     "SELECT Usuario FROM anf GROUP BY Usuario ORDER BY max(menu) DESC", {{"Usuario", Clase::Texto}}, kTotal, "Usuario",
     "o"},
    {"Ventana", "SELECT menu, Usuario, row_number() OVER (ORDER BY menu) AS rn FROM anf ORDER BY menu",
     "SELECT rn, menu, Usuario FROM (SELECT menu, Usuario, row_number() OVER (ORDER BY menu) AS rn FROM anf) ORDER BY menu",
     {{"rn", Clase::Entero}, {"menu", Clase::Entero}, {"Usuario", Clase::Texto}}, kTotal, "Usuario", "marta"},
    {"ClausulaWindow", "SELECT menu, sum(Puesto) OVER w AS s FROM anf WINDOW w AS (ORDER BY menu) ORDER BY menu",
     "SELECT menu, sum(Puesto) OVER w AS s FROM anf WINDOW w AS (ORDER BY menu) ORDER BY menu",
     {{"menu", Clase::Entero}, {"s", Clase::Entero}}, kTotal, "s", "1"},
    {"With",
     "WITH x AS (SELECT * FROM anf WHERE Puesto IS NOT NULL) SELECT menu, Usuario, Puesto FROM x ORDER BY Puesto DESC, "
     "menu",
     "SELECT menu, Usuario, Puesto FROM anf WHERE Puesto IS NOT NULL ORDER BY Puesto DESC, menu",
     {{"menu", Clase::Entero}, {"Usuario", Clase::Texto}, {"Puesto", Clase::Entero}}, kTotal, "Todos", "beto"},
    {"WithTodas", "WITH x AS (SELECT * FROM anf) SELECT * FROM x", "SELECT menu, Usuario FROM anf",
     {{"menu", Clase::Entero}, {"Usuario", Clase::Texto}}, kSinOrden, "Usuario", "car"},
    {"Compuesta", "SELECT menu, Usuario FROM anf WHERE Puesto > 2 UNION SELECT menu, Nombre FROM prog ORDER BY 2, 1",
     "SELECT Usuario, menu FROM (SELECT menu, Usuario FROM anf WHERE Puesto > 2 UNION SELECT menu, Nombre FROM prog) "
     "ORDER BY 1, 2",
     {{"Usuario", Clase::Texto}, {"menu", Clase::Entero}}, kTotal, "Usuario", "c"},
    {"SubconsultaConTop", "SELECT * FROM (SELECT TOP 20 menu, Usuario FROM anf ORDER BY menu DESC) q",
     "SELECT * FROM (SELECT menu, Usuario FROM anf ORDER BY menu DESC LIMIT 20) q",
     {{"menu", Clase::Entero}, {"Usuario", Clase::Texto}}, kSinOrden, "Usuario", "ngel"},
    {"AliasDeTabla", "select a.menu, a.Usuario from anf a where a.Puesto > 1 order by a.Usuario desc, a.menu",
     "select a.Usuario, a.menu from anf a where a.Puesto > 1 order by a.Usuario desc, a.menu",
     {{"Usuario", Clase::Texto}, {"menu", Clase::Entero}}, kTotal, "Usuario", "ANA"},
    {"EntreParentesis", "(SELECT menu, Usuario FROM anf WHERE Puesto > 3) ORDER BY menu DESC",
     "SELECT menu, Usuario FROM anf WHERE Puesto > 3 ORDER BY menu DESC",
     {{"menu", Clase::Entero}, {"Usuario", Clase::Texto}}, kTotal, "Usuario", "a"},
    {"AgregadoSolo", "select count(*) as n from anf where Puesto is null",
     "select count(*) as n from anf where Puesto is null", {{"n", Clase::Entero}}, kTotal, "Todos", "1"},
};

TEST_F(AnfitrionesDerivados, CuentaPaginasYBusquedasSonLasFilasDelAnfitrion) {
    // One grid for every seed: the last grid to go closes the shared connection.
    grid::VqDbGrid g;
    for (const unsigned semilla : Semillas()) {
        semilla_ = semilla;
        Crear(semilla);
        for (const Caso& c : kCasos) {
            Probar(g, c);
            if (HasFatalFailure()) return;
        }
    }
}

// Under another connection's writes (NULLs and ties in every column the
// hosts order by), the grid's own connection's transactions, index changes
// and a setting that changes the walk of unordered rows, and a page that
// meets a lock: each page shown is its statement's rows at that moment,
// read as written; each load counts the host's rows and its pages are the
// host's rows as plain SQLite reads them.
TEST_F(AnfitrionesDerivados, BajoEscriturasAjenasYPropiasCadaPaginaEsLaDelMomento) {
    ado::Connection otra;
    ASSERT_TRUE(entorno().Abrir(otra)) << qPrintable(entorno().Error());
    ado::Connection& propia = *db::gDB().gCnn;
    const auto escribir = [&](ado::Connection& cnn, const QString& sql) {
        EXPECT_TRUE(cnn.Execute(sql)) << qPrintable(sql) << ": " << qPrintable(cnn.errors().Item(0).Description);
    };
    const auto escrituras = [&](ado::Connection& cnn) {
        for (int i = Azar(0, 2); i > 0; --i) escribir(cnn, Alta(++menu_));
        escribir(cnn, QStringLiteral("UPDATE anf SET Usuario = %1, Puesto = %2 WHERE menu % 7 = %3")
                          .arg(Usuario(), Puesto())
                          .arg(Azar(0, 6)));
        escribir(cnn, QStringLiteral("UPDATE anf SET fechaHora = %1, Programa = %2 WHERE menu % 5 = %3")
                          .arg(Fecha(), Programa())
                          .arg(Azar(0, 4)));
        if (Azar(0, 2) == 0) escribir(cnn, QStringLiteral("DELETE FROM anf WHERE menu % 11 = %1").arg(Azar(0, 10)));
    };
    const char* const nombres[] = {"Join", "Agrupada", "Top", "With", "WithTodas", "Compuesta"};
    grid::VqDbGrid g;
    for (const unsigned semilla : Semillas()) {
        semilla_ = semilla;
        Crear(semilla);
        for (const char* nombre : nombres) {
            const Caso& c = *std::find_if(std::begin(kCasos), std::end(kCasos),
                                          [&](const Caso& k) { return qstrcmp(k.nombre, nombre) == 0; });
            const std::string id = std::string(c.nombre) + " (semilla " + std::to_string(semilla) + ")";
            SCOPED_TRACE(id);
            prueba::PrepararGrilla(g, kTam, QString::fromUtf8(c.anfitrion));
            g.LoadVqDBGrid();
            // Shows a page now (the page on screen is read again).
            const auto mostrar = [&](qint32 pagina) {
                if (pagina == g.PaginaActual()) g.CargarGrid();
                else g.CargarPagina(pagina);
            };
            // The page on screen against its statement run as written now.
            const auto comoEscrita = [&](const std::string& paso) {
                propia.SetPaginasComoEscritas(true);
                ado::Recordset rs;
                QVector<Fila> escritas;
                EXPECT_TRUE(rs.Open(g.UltimaSentencia(), propia)) << paso << ": " << qPrintable(g.UltimaSentencia());
                for (; rs.State() == ado::adStateOpen && !rs.Eof(); rs.MoveNext()) {
                    Fila f;
                    for (const Columna& k : c.columnas) f << rs.Valor(QString::fromUtf8(k.nombre)).toString();
                    escritas << f;
                }
                propia.SetPaginasComoEscritas(false);
                EXPECT_EQ(Mostradas(g, c.columnas), escritas) << id << ", " << paso;
            };
            for (int paso = 0; paso < 24; ++paso) {
                const std::string p = "paso " + std::to_string(paso);
                const qint32 pagina = Azar(1, std::max<qint32>(1, g.UltimaPagina()));
                switch (Azar(0, 9)) {
                case 0: case 1: case 2:
                    escrituras(otra);
                    break;
                case 3: {
                    // Its own transaction: the pages read what it wrote, until it ends.
                    ASSERT_TRUE(propia.BeginTrans());
                    escrituras(propia);
                    mostrar(pagina);
                    comoEscrita(p + ", en la transacción");
                    ASSERT_TRUE(Azar(0, 1) ? propia.CommitTrans() : propia.RollbackTrans());
                    mostrar(std::max<qint32>(1, g.UltimaPagina() + 1 - pagina));
                    comoEscrita(p + ", tras la transacción");
                    break;
                }
                case 4:
                    escribir(propia, Azar(0, 1) ? QStringLiteral("CREATE INDEX IF NOT EXISTS ix_anf_usuario ON anf (Usuario)")
                                                : QStringLiteral("DROP INDEX IF EXISTS ix_anf_usuario"));
                    escribir(propia, QStringLiteral("PRAGMA reverse_unordered_selects = %1").arg(Azar(0, 1)));
                    break;
                case 5: {
                    // A page that meets a lock leaves the one shown.
                    const QVector<Fila> antes = Mostradas(g, c.columnas);
                    const qint32 actual = g.PaginaActual();
                    propia.SimularFalla(0, ado::Connection::Falla::Bloqueo);
                    entorno().Dialogos().Responder(3);
                    g.CargarPagina(actual == 1 ? std::min<qint32>(2, g.UltimaPagina()) : 1);
                    if (propia.FallaPendiente()) {   // no page to move to
                        propia.SimularFalla(-1, ado::Connection::Falla::Bloqueo);
                        entorno().Dialogos().respuestas.clear();
                    }
                    EXPECT_EQ(Mostradas(g, c.columnas), antes) << p;
                    EXPECT_EQ(g.PaginaActual(), actual) << p;
                    break;
                }
                case 6: case 7:
                    mostrar(pagina);
                    comoEscrita(p);
                    break;
                default: {
                    // A load counts the host's rows now, and its pages are them.
                    g.Toolbar1_ButtonClick(QStringLiteral("ACTUALIZAR"));
                    const QVector<Fila> filas = Plano(QString::fromUtf8(c.plano), c.columnas);
                    ASSERT_EQ(g.TotalRegistros(), filas.size()) << p;
                    Comparar(Todas(g, c.columnas), filas, c.orden, id + ", " + p);
                    break;
                }
                }
                if (HasFatalFailure()) return;
            }
            escribir(propia, QStringLiteral("PRAGMA reverse_unordered_selects = 0"));
        }
    }
    EXPECT_TRUE(entorno().Dialogos().respuestas.isEmpty());
}

// Statements users met, shown as they met them.
TEST_F(AnfitrionesDerivados, LoQueElAnfitrionDiceEsLoQueSeMuestra) {
    grid::VqDbGrid g;
    // TOP kept: 15 rows in 2 pages, the second the menus 11 to 15.
    prueba::PrepararGrilla(g, kTam, QStringLiteral("SELECT TOP 15 * FROM anf ORDER BY menu"));
    g.SetColumnas(true);
    g.LoadVqDBGrid();
    EXPECT_EQ(g.TotalRegistros(), 15);
    EXPECT_EQ(g.UltimaPagina(), 2);
    // Its rows are sorted as any; the column choice is a table's, not a derived table's.
    EXPECT_FALSE(g.ImgOrdenDesc->isHidden());
    EXPECT_TRUE(g.cmdColumnas->isHidden());
    g.CargarPagina(2);
    EXPECT_EQ(prueba::ColumnaMostrada(g, QStringLiteral("menu")), QStringList({"11", "12", "13", "14", "15"}));
    // DISTINCT kept, and no column of the table added.
    prueba::PrepararGrilla(g, kTam, QStringLiteral("SELECT DISTINCT Usuario, Programa FROM anf"));
    g.LoadVqDBGrid();
    const QVector<Fila> distintas = Plano(QStringLiteral("SELECT DISTINCT Usuario, Programa FROM anf"),
                                          {{"Usuario", Clase::Texto}, {"Programa", Clase::Texto}});
    EXPECT_EQ(g.TotalRegistros(), distintas.size());
    EXPECT_EQ(g.Grilla().Cols(), 3) << "número de fila, Usuario y Programa";
    EXPECT_EQ(g.IndexColGrid(QStringLiteral("menu")), g.Grilla().Cols()) << "sin columna menu";
    // A window function over the host's rows: page 2 numbers 11 to 20.
    prueba::PrepararGrilla(g, kTam,
                           QStringLiteral("SELECT menu, row_number() OVER (ORDER BY menu) AS rn FROM anf ORDER BY menu"));
    g.LoadVqDBGrid();
    g.CargarPagina(2);
    EXPECT_EQ(prueba::ColumnaMostrada(g, QStringLiteral("rn")).join(u' '),
              QStringLiteral("11 12 13 14 15 16 17 18 19 20"));
    // The search goes after the cut: the 15 first rows' ANA, not the table's.
    prueba::PrepararGrilla(g, kTam, QStringLiteral("SELECT * FROM anf ORDER BY menu LIMIT 15"));
    g.LoadVqDBGrid();
    Buscar(g, QStringLiteral("Usuario"), QStringLiteral("ANA"));
    EXPECT_EQ(g.TotalRegistros(),
              Plano(QStringLiteral("SELECT Usuario FROM (SELECT * FROM anf ORDER BY menu LIMIT 15) WHERE Usuario = 'ANA'"),
                    {{"Usuario", Clase::Texto}})
                  .size());
    for (const QString& u : prueba::ColumnaMostrada(g, QStringLiteral("Usuario"))) EXPECT_EQ(u, QStringLiteral("ANA"));
    for (const QString& m : prueba::ColumnaMostrada(g, QStringLiteral("menu"))) EXPECT_LE(m.toInt(), 15);
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty()) << qPrintable(entorno().Dialogos().preguntas.value(0).texto);
    // An order a DISTINCT cannot keep over its rows is refused, and said once.
    prueba::PrepararGrilla(g, kTam, QStringLiteral("SELECT DISTINCT Usuario FROM anf ORDER BY menu"));
    g.LoadVqDBGrid();
    ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
    EXPECT_TRUE(entorno().Dialogos().preguntas.first().texto.contains(QString::fromUtf8(
        "El orden de la consulta no se puede aplicar: el ORDER BY de una consulta con DISTINCT solo puede nombrar "
        "columnas del resultado.")))
        << qPrintable(entorno().Dialogos().preguntas.first().texto);
    EXPECT_EQ(g.TotalRegistros(), 0);
    EXPECT_EQ(g.PaginaActual(), 0);
}

// A search that cannot be read (the count, or its first page, meets a lock;
// the error dialog answered) leaves the rows, the page and the count that
// were shown; the next search reads the host.
TEST_F(AnfitrionesDerivados, UnaBusquedaQueNoSePuedeLeerDejaLoQueSeMostraba) {
    grid::VqDbGrid g;
    prueba::PrepararGrilla(g, kTam, QStringLiteral("SELECT a.menu, a.Usuario, p.Nombre FROM anf a JOIN prog p ON "
                                                   "p.Programa = a.Programa ORDER BY a.menu"));
    g.LoadVqDBGrid();
    g.CargarPagina(2);
    const std::vector<Columna> columnas{{"menu", Clase::Entero}, {"Usuario", Clase::Texto}};
    const QVector<Fila> antes = Mostradas(g, columnas);
    const qint64 total = g.TotalRegistros();
    const QString etiqueta = g.lblPaginas->text();
    ASSERT_EQ(antes.size(), kTam);
    for (const int previas : {0, 1}) {
        SCOPED_TRACE(previas == 0 ? "la cuenta" : "la página");
        db::gDB().gCnn->SimularFalla(previas, ado::Connection::Falla::Bloqueo);
        entorno().Dialogos().Responder(3);   // "Anular"
        Buscar(g, QStringLiteral("Usuario"), QStringLiteral("a"));
        EXPECT_FALSE(db::gDB().gCnn->FallaPendiente());
        EXPECT_EQ(Mostradas(g, columnas), antes);
        EXPECT_EQ(g.TotalRegistros(), total);
        EXPECT_EQ(g.PaginaActual(), 2);
        EXPECT_EQ(g.lblPaginas->text(), etiqueta);
        EXPECT_TRUE(g.FiltroBusqueda().isEmpty());
    }
    Buscar(g, QStringLiteral("Usuario"), QStringLiteral("ANA"));
    EXPECT_EQ(g.TotalRegistros(),
              Plano(QStringLiteral("SELECT a.menu FROM anf a JOIN prog p ON p.Programa = a.Programa WHERE a.Usuario = 'ANA'"),
                    {{"menu", Clase::Entero}})
                  .size());
}

// The user's sort over a derived table sorts the host's rows by the value,
// page after page.
TEST_F(AnfitrionesDerivados, ElOrdenDelUsuarioOrdenaLasFilasDelAnfitrion) {
    grid::VqDbGrid g;
    prueba::PrepararGrilla(g, kTam, QStringLiteral("SELECT TOP 40 menu, Usuario, fechaHora FROM anf ORDER BY menu"));
    g.LoadVqDBGrid();
    const std::vector<Columna> columnas{{"fechaHora", Clase::Fecha}, {"menu", Clase::Entero}};
    g.SetRow(1);
    g.SetCol(g.IndexColGrid(QStringLiteral("fechaHora")));
    g.ImgOrdenDesc_Click();
    Comparar(Todas(g, columnas),
             Plano(QStringLiteral("SELECT fechaHora, menu FROM (SELECT * FROM anf ORDER BY menu LIMIT 40) ORDER BY "
                                  "fechaHora DESC"),
                   columnas),
             1, "fechaHora descendente");
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty()) << qPrintable(entorno().Dialogos().preguntas.value(0).texto);
}

// A host that pages as written keeps its road: the window's views, and a
// host with its own condition and order, are no derived table.
TEST_F(AnfitrionesDerivados, LasVistasDeLaVentanaSePaginanComoSeEscriben) {
    for (const char* sql : {"select * from [VTP_vqauditoria_Altas] where (Usuario =  'ANA') and ((fechaHora >= "
                            "'01/12/2026 00:00:00'  and fechaHora <=   '31/12/2026 23:59:59'))  order by  fechaHora  asc ",
                            "select * from [VTP_x]  ", "select menu, Usuario as [Quien] from ss_auditoria where menu in "
                            "(select menu from ss_auditoria group by menu) order by Quien "})
        EXPECT_EQ(grid::ComoLeerHost(QString::fromUtf8(sql)), grid::LecturaHost::ComoEscrita) << sql;
    EXPECT_EQ(grid::ComoLeerHost(QStringLiteral("exec sp_lista ")), grid::LecturaHost::SinPaginar);
}

}  // namespace
