// Peak memory of the grid showing a saved view of 2 381 audit rows sorted
// by a text it shows (Nota) of 5, 50 or 100 kB, beside plain
// SQLite reading the same rows. Each case runs in a fresh process (this
// program run again with the case named), which reports its RSS high-water
// mark (VmHWM of /proc/self/status) at its end, the rows it read and the
// keys of those rows in their order: both sides must give the same keys in
// the same order.
//   grilla     the grid (1000 x 600, offscreen) loads the view and paints it
//   recorrida  the same, then read down the whole page a screen at a time
//   sqlite     plain SQLite steps through the same rows in the same order,
//              every column read as text, and keeps nothing
//   guarda     the same, keeping every column's text (its UTF-8 bytes, one
//              block per row): the least a program showing the page holds
// Keys of 20 letters give what each case costs besides the long texts; what
// each case grows by past that is set beside what plain SQLite keeping the
// rows grows by.
// Then ("orden", also alone: bench_memoria orden) a table of 2 000 rows with
// a note of 1 MB, shown 20 rows a page and sorted by the note with the sort
// image, the user moving to pages 2, 3 and 4 (each time until what the grid
// reads on its own is over), beside plain SQLite reading page 4 as a slice
// of that order (ORDER BY Nota, menu LIMIT 20 OFFSET 60): the peak RSS and
// the seconds of each move; both must give the same keys in the same order.
//   VQ_BENCH_DIR   folder under which each length's database is made once
//                  (default <temp>/vq_bench_memoria)
#include "bench/carpeta_bench.h"
#include "bench/sqlite_plano.h"
#include "db/db_dll.h"
#include "demo/generador.h"
#include "grid/modelo_grilla.h"
#include "grid/vq_db_grid.h"
#include "platform/ado/connection.h"
#include "startup/frm_acceso.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScrollBar>
#include <QTableView>

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kFilas = 2381;
const int kLargos[] = {20, 5000, 50000, 100000};
const QString kVista = QStringLiteral("VTP_vqauditoria_Largos");
// As the audit window runs a saved view, with its stored order.
const QString kSentencia = QStringLiteral("SELECT * FROM [VTP_vqauditoria_Largos]  order by  Nota  asc");

QString gRaiz;   // VQ_BENCH_DIR as given

QString Carpeta(int largo) { return QDir(gRaiz).filePath(QString::number(largo)); }

// The program and data folder of the length's database, made when missing.
std::unique_ptr<bench::CarpetaBench> Instalar(int largo) {
    qputenv("VQ_BENCH_DIR", Carpeta(largo).toUtf8());
    auto carpeta = std::make_unique<bench::CarpetaBench>(QString(), kFilas);
    qputenv("VQ_BENCH_DIR", gRaiz.toUtf8());
    return carpeta;
}

QString Base(int largo) { return QDir(Carpeta(largo)).filePath(QStringLiteral("DEMO.sqlite")); }

long PicoKb() {
    QFile estado(QStringLiteral("/proc/self/status"));
    if (!estado.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& linea : estado.readAll().split('\n'))
        if (linea.startsWith("VmHWM:")) return linea.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The keys in order, folded into one number.
quint64 Plegar(quint64 h, qint64 clave) { return (h ^ quint64(clave)) * 0x100000001B3ULL; }

// The demo's 2 381 audit rows copied to a table of their own with a note
// (Nota) `largo` letters long, all different from the start, some accented,
// and the saved view over them; made once.
bool Preparar(int largo) {
    if (!Instalar(largo)->Valida()) return false;
    {
        const bench::ConexionPlana plana(Base(largo));
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = QStringLiteral("SELECT count(*), min(length(Nota)) FROM [%1]").arg(kVista).toUtf8();
        const bool hecha = sqlite3_prepare_v2(plana.Base(), sql.constData(), -1, &st, nullptr) == SQLITE_OK &&
                           sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) == kFilas &&
                           sqlite3_column_int(st, 1) == largo;
        sqlite3_finalize(st);
        if (hecha) return true;
    }
    const std::string n = std::to_string(largo), vista = kVista.toStdString();
    const std::string script =
        "DROP VIEW IF EXISTS " + vista + "; DROP TABLE IF EXISTS vq_bench_largos;\n"
        "CREATE TABLE vq_bench_largos (fechaHora DATETIME COLLATE SQLFECHA NOT NULL, Usuario VARCHAR(50) COLLATE "
        "SQLSRV, Programa VARCHAR(50) COLLATE SQLSRV, Accion VARCHAR(60) COLLATE SQLSRV, Importe DECIMAL(18,2), menu "
        "INT NOT NULL UNIQUE, Nota TEXT COLLATE SQLSRV);\n"
        "INSERT INTO vq_bench_largos SELECT fechaHora, Usuario, Programa, Accion, Importe, menu, substr(printf('Nota "
        "%07d: ', (menu * 7919) % 1000003) || replace(printf('%.*c', " + n +
        ", 'x'), 'x', 'Alta de factura A 0001 en Facturación. '), 1, " + n +
        ") FROM ss_auditoria;\n"
        "CREATE VIEW " + vista + " AS SELECT * FROM vq_bench_largos WHERE Accion IS NOT NULL;\n";
    QString error;
    if (!bench::EjecutarPlano(Base(largo), script, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    return true;
}

struct Medida {
    long picoKb = -1;
    qint64 filas = 0;
    quint64 claves = 0;
    qint64 bytes = 0;   // the texts read, in UTF-8
};

void Informar(const Medida& m) {
    std::printf("pico_kb=%ld filas=%lld claves=%llu bytes=%lld\n", m.picoKb, qint64(m.filas),
                static_cast<unsigned long long>(m.claves), qint64(m.bytes));
}

// Plain SQLite: the view in its order, every column of every row read as
// text; with `guardar`, each row's texts kept one after another.
int CasoPlano(int largo, bool guardar) {
    const bench::ConexionPlana plana(Base(largo));
    sqlite3_stmt* st = nullptr;
    const QByteArray sql =
        QStringLiteral("SELECT * FROM [%1] ORDER BY Nota, menu").arg(kVista).toUtf8();
    if (sqlite3_prepare_v2(plana.Base(), sql.constData(), -1, &st, nullptr) != SQLITE_OK) return 1;
    int menu = -1;
    for (int c = 0; c < sqlite3_column_count(st); ++c)
        if (qstricmp(sqlite3_column_name(st, c), "menu") == 0) menu = c;
    Medida m;
    std::vector<std::unique_ptr<char[]>> filas;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const int columnas = sqlite3_column_count(st);
        qint64 fila = 0;
        for (int c = 0; c < columnas; ++c) {
            sqlite3_column_text(st, c);
            fila += sqlite3_column_bytes(st, c) + 1;
        }
        if (guardar) {
            auto copia = std::make_unique_for_overwrite<char[]>(size_t(fila));
            char* p = copia.get();
            for (int c = 0; c < columnas; ++c) {
                const int n = sqlite3_column_bytes(st, c);
                if (n > 0) std::memcpy(p, sqlite3_column_text(st, c), size_t(n));
                p[n] = '\0';
                p += n + 1;
            }
            filas.push_back(std::move(copia));
        }
        m.bytes += fila;
        ++m.filas;
        m.claves = Plegar(m.claves, sqlite3_column_int64(st, menu));
    }
    sqlite3_finalize(st);
    m.picoKb = PicoKb();
    Informar(m);
    return 0;
}

// The rows the grid shows and their keys, in the grid's order.
Medida FilasMostradas(const grid::VqDbGrid& g) {
    Medida m;
    const grid::ModeloGrilla& modelo = g.Grilla();
    const int menu = g.IndexColGrid(QStringLiteral("menu"));
    for (int r = 1; r <= modelo.FilasDatos(); ++r) {
        ++m.filas;
        m.claves = Plegar(m.claves, modelo.TextMatrix(r, menu).toLongLong());
    }
    return m;
}

// The demo database opened, and a grid over `sql` shown and loaded as the
// audit window does.
std::unique_ptr<grid::VqDbGrid> GrillaCargada(int filasPagina, const QString& sql) {
    db::ReiniciarInstanciasDB();
    db::gDB().OpenServerADODB(false, ado::adUseClient, demo::CadenaConexionDemo(QStringLiteral("DEMO")), false, true,
                              startup::VentanaAcceso);
    auto g = std::make_unique<grid::VqDbGrid>();
    g->resize(1000, 600);
    g->show();
    g->SetPageSize(filasPagina);
    g->SetPrimaryKey(QStringLiteral("menu"));
    g->SetSQL(sql);
    g->LoadVqDBGrid();
    QApplication::processEvents();
    return g;
}

// The grid as the audit window shows the view, then, with `recorrer`, read
// down the page a screen at a time.
int CasoGrilla(int argc, char** argv, int largo, bool recorrer) {
    QApplication app(argc, argv);
    const auto carpeta = Instalar(largo);
    auto g = GrillaCargada(4000, kSentencia);
    QApplication::processEvents();
    if (recorrer) {
        QScrollBar* barra = g->MSFlexGrid1->verticalScrollBar();
        for (int v = 0;; v += barra->pageStep()) {
            barra->setValue(qMin(v, barra->maximum()));
            QApplication::processEvents();
            if (v >= barra->maximum()) break;
        }
    }
    db::gDB().gCnn->EsperarPaginas();
    Medida m = FilasMostradas(*g);
    m.picoKb = PicoKb();
    Informar(m);
    return 0;
}

// ---- a sort by a long text, page by page ----------------------------------------------

constexpr int kFilasOrden = 2000;
constexpr int kLargoOrden = 1 << 20;
constexpr int kFilasPagina = 20;
constexpr int kPaginasOrden = 4;

QString CarpetaOrden() { return QDir(gRaiz).filePath(QStringLiteral("orden")); }
QString BaseOrden() { return QDir(CarpetaOrden()).filePath(QStringLiteral("DEMO.sqlite")); }

std::unique_ptr<bench::CarpetaBench> InstalarOrden() {
    qputenv("VQ_BENCH_DIR", CarpetaOrden().toUtf8());
    auto carpeta = std::make_unique<bench::CarpetaBench>(QString(), 100);
    qputenv("VQ_BENCH_DIR", gRaiz.toUtf8());
    return carpeta;
}

// The table of long notes, made once: every note different from its start.
bool PrepararOrden() {
    if (!InstalarOrden()->Valida()) return false;
    {
        const bench::ConexionPlana plana(BaseOrden());
        sqlite3_stmt* st = nullptr;
        const bool hecha =
            sqlite3_prepare_v2(plana.Base(), "SELECT count(*), min(length(Nota)) FROM vq_bench_orden", -1, &st,
                               nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) == kFilasOrden &&
            sqlite3_column_int(st, 1) == kLargoOrden;
        sqlite3_finalize(st);
        if (hecha) return true;
    }
    const std::string n = std::to_string(kLargoOrden);
    const std::string script =
        "DROP TABLE IF EXISTS vq_bench_orden;\n"
        "CREATE TABLE vq_bench_orden (menu INT NOT NULL UNIQUE, Usuario VARCHAR(50) COLLATE SQLSRV, "
        "Importe DECIMAL(18,2), Nota TEXT COLLATE SQLSRV);\n"
        "WITH RECURSIVE f(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM f WHERE i < " + std::to_string(kFilasOrden) +
        ") INSERT INTO vq_bench_orden SELECT i, 'USUARIO' || (i % 7), i * 1.25, substr(printf('Nota %07d: ', "
        "(i * 7919) % 1000003) || replace(printf('%.*c', " + n + ", 'x'), 'x', 'Alta de factura A 0001 en "
        "Facturación. '), 1, " + n + ") FROM f;\n";
    QString error;
    if (!bench::EjecutarPlano(BaseOrden(), script, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    return true;
}

struct MedidaOrden {
    Medida m;
    QList<double> segundos;   // of each move
};

void InformarOrden(const Medida& m, const QList<double>& segundos) {
    QStringList s;
    for (const double x : segundos) s << QString::number(x, 'f', 2);
    std::printf("pico_kb=%ld filas=%lld claves=%llu bytes=%lld segundos=%s\n", m.picoKb, qint64(m.filas),
                static_cast<unsigned long long>(m.claves), qint64(m.bytes), qPrintable(s.join(u',')));
}

// Plain SQLite: page 4 of the order as a slice, every column read as text.
int CasoOrdenPlano() {
    const bench::ConexionPlana plana(BaseOrden());
    QElapsedTimer reloj;
    reloj.start();
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = QStringLiteral("SELECT * FROM vq_bench_orden ORDER BY Nota, menu LIMIT %1 OFFSET %2")
                               .arg(kFilasPagina)
                               .arg(kFilasPagina * (kPaginasOrden - 1))
                               .toUtf8();
    if (sqlite3_prepare_v2(plana.Base(), sql.constData(), -1, &st, nullptr) != SQLITE_OK) return 1;
    Medida m;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            sqlite3_column_text(st, c);
            m.bytes += sqlite3_column_bytes(st, c);
        }
        ++m.filas;
        m.claves = Plegar(m.claves, sqlite3_column_int64(st, 0));
    }
    sqlite3_finalize(st);
    m.picoKb = PicoKb();
    InformarOrden(m, {double(reloj.nsecsElapsed()) / 1e9});
    return 0;
}

// The grid sorted by the note with its sort image, moved to pages 2 to 4.
int CasoOrdenGrilla(int argc, char** argv) {
    QApplication app(argc, argv);
    const auto carpeta = InstalarOrden();
    auto g = GrillaCargada(kFilasPagina, QStringLiteral("select * from [vq_bench_orden]"));
    QList<double> segundos;
    QElapsedTimer reloj;
    reloj.start();
    g->SetRow(1);
    g->SetCol(g->IndexColGrid(QStringLiteral("Nota")));
    g->ImgOrdenAsc_Click();
    QApplication::processEvents();
    db::gDB().gCnn->EsperarPaginas();
    segundos << double(reloj.nsecsElapsed()) / 1e9;
    for (int pagina = 2; pagina <= kPaginasOrden; ++pagina) {
        reloj.restart();
        g->CmdSiguiente_Click();
        QApplication::processEvents();
        db::gDB().gCnn->EsperarPaginas();
        segundos << double(reloj.nsecsElapsed()) / 1e9;
    }
    Medida m = FilasMostradas(*g);
    if (g->PaginaActual() != kPaginasOrden) m.filas = -1;
    m.picoKb = PicoKb();
    InformarOrden(m, segundos);
    return 0;
}

double Mb(long kb) { return double(kb) / 1024.0; }

// One case in a fresh process.
Medida Correr(const QString& caso, int largo, QList<double>* segundosOrden = nullptr) {
    QProcess hijo;
    hijo.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--caso"), caso, QString::number(largo)});
    Medida m;
    if (!hijo.waitForFinished(-1) || hijo.exitCode() != 0) {
        std::fprintf(stderr, "%s %d: %s\n", qPrintable(caso), largo, hijo.readAllStandardError().constData());
        return m;
    }
    for (const QByteArray& campo : hijo.readAllStandardOutput().trimmed().split(' ')) {
        const QList<QByteArray> kv = campo.split('=');
        if (kv.size() != 2) continue;
        if (kv[0] == "pico_kb") m.picoKb = kv[1].toLong();
        if (kv[0] == "filas") m.filas = kv[1].toLongLong();
        if (kv[0] == "claves") m.claves = kv[1].toULongLong();
        if (kv[0] == "bytes") m.bytes = kv[1].toLongLong();
        if (kv[0] == "segundos" && segundosOrden) {
            segundosOrden->clear();
            for (const QByteArray& x : kv[1].split(',')) *segundosOrden << x.toDouble();
        }
    }
    return m;
}

// The long sort's two cases, side by side; false when they read other keys.
bool CompararOrden() {
    if (!PrepararOrden()) return false;
    QList<double> plano, grilla;
    const Medida p = Correr(QStringLiteral("orden_sqlite"), 0, &plano);
    const Medida g = Correr(QStringLiteral("orden_grilla"), 0, &grilla);
    std::printf("\nOrden por un texto de %d MB en %d filas, páginas de %d, hasta la página %d (RSS, MB; segundos):\n",
                kLargoOrden >> 20, kFilasOrden, kFilasPagina, kPaginasOrden);
    const auto lista = [](const QList<double>& l) {
        QStringList s;
        for (const double x : l) s << QString::number(x, 'f', 2);
        return s.join(QStringLiteral(" "));
    };
    std::printf("  SQLite (la página %d)  %8.1f   %s\n", kPaginasOrden, Mb(p.picoKb), qPrintable(lista(plano)));
    std::printf("  grilla                 %8.1f   %s (orden, página 2, 3, 4)\n", Mb(g.picoKb), qPrintable(lista(grilla)));
    if (p.filas != kFilasPagina || g.filas != p.filas || g.claves != p.claves) {
        std::fprintf(stderr, "la grilla y SQLite no leyeron las mismas filas de la página %d\n", kPaginasOrden);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    gRaiz = qEnvironmentVariable("VQ_BENCH_DIR", QDir::tempPath() + QStringLiteral("/vq_bench_memoria"));
    qputenv("VQ_BENCH_DIR", gRaiz.toUtf8());
    if (argc == 4 && qstrcmp(argv[1], "--caso") == 0) {
        const QByteArray caso(argv[2]);
        const int largo = QByteArray(argv[3]).toInt();
        if (caso == "sqlite" || caso == "guarda") return CasoPlano(largo, caso == "guarda");
        if (caso == "orden_sqlite") return CasoOrdenPlano();
        if (caso == "orden_grilla") return CasoOrdenGrilla(argc, argv);
        return CasoGrilla(argc, argv, largo, caso == "recorrida");
    }
    QCoreApplication app(argc, argv);
    if (argc == 2 && qstrcmp(argv[1], "orden") == 0) return CompararOrden() ? 0 : 1;
    for (const int largo : kLargos)
        if (!Preparar(largo)) return 1;
    std::printf("Pico de memoria (RSS, MB) de la vista guardada de %d filas ordenada por un texto que muestra, "
                "cada caso en un proceso propio;\n"
                "Δ: sobre el mismo caso con claves de %d letras, ÷ lo que crece SQLite guardando las filas:\n",
                kFilas, kLargos[0]);
    std::printf("  %8s %9s | %8s %8s | %8s %9s | %8s %10s\n", "clave", "textos", "SQLite", "guarda", "grilla",
                "recorrida", "Δgrilla", "Δrecorrida");
    bool iguales = true;
    Medida base[3];
    for (const int largo : kLargos) {
        const Medida lee = Correr(QStringLiteral("sqlite"), largo), guarda = Correr(QStringLiteral("guarda"), largo),
                     grilla = Correr(QStringLiteral("grilla"), largo),
                     recorrida = Correr(QStringLiteral("recorrida"), largo);
        for (const Medida* m : {&guarda, &grilla, &recorrida})
            if (m->filas != lee.filas || m->claves != lee.claves || lee.filas != kFilas) iguales = false;
        if (largo == kLargos[0]) {
            base[0] = guarda, base[1] = grilla, base[2] = recorrida;
            std::printf("  %6d B %6.1f MB | %8.1f %8.1f | %8.1f %9.1f |\n", largo, double(lee.bytes) / (1 << 20),
                        Mb(lee.picoKb), Mb(guarda.picoKb), Mb(grilla.picoKb), Mb(recorrida.picoKb));
            continue;
        }
        const double crece = double(guarda.picoKb - base[0].picoKb);
        std::printf("  %6d B %6.1f MB | %8.1f %8.1f | %8.1f %9.1f | %8.2f %10.2f\n", largo,
                    double(lee.bytes) / (1 << 20), Mb(lee.picoKb), Mb(guarda.picoKb), Mb(grilla.picoKb),
                    Mb(recorrida.picoKb), double(grilla.picoKb - base[1].picoKb) / crece,
                    double(recorrida.picoKb - base[2].picoKb) / crece);
    }
    if (!iguales) {
        std::fprintf(stderr, "la grilla y SQLite no leyeron las mismas filas en el mismo orden\n");
        return 1;
    }
    return CompararOrden() ? 0 : 1;
}
