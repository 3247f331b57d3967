// A grid page read on the embedded engine beside another connection that
// commits: whatever falls between the statements of the read (the check of
// what changed, the count, where the pages start, the page itself), the page
// is the statement as written at one moment, in WAL and in rollback journal
// mode, with the table keeping its mark of what was appended or not. A count
// kept for the pages holds for the rows it counted, and a condition that
// reads the clock or chance keeps nothing.
#include "motores.h"
#include "platform/ado/cursor.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/colaciones.h"
#include "platform/ado/sqlite/lecturas_volatiles.h"
#include "platform/ado/sqlite/seguimiento.h"
#include "platform/ado/sqlite/sqlite_backend.h"

#include <QFile>
#include <QStringList>
#include <QVector>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <iterator>
#include <utility>

namespace {

using ado::PasoLectura;

constexpr qint64 kTam = 7;

struct Fuente {
    const char* nombre;
    const char* desde;       // table or view
    const char* condicion;   // the host's condition, "" for none
    const char* columna;     // the sort column
    bool descendente;
};

const Fuente kFuentes[] = {
    {"Tabla", "aud", "", "fechaHora", false},
    {"Condicion", "aud", "menu % 3 <> 0", "fechaHora", true},
    {"VistaGuardada", "[VTP_vqauditoria_Altas]", "", "fechaHora", false},
    {"OrdenUsuario", "aud", "", "Usuario", false},
};

// With a span of dates going down, as the "Completa" view reads them.
const Fuente kDescendente = {"DescendenteConFechas", "aud", "fechaHora >= '2024-01-01 00:05:00'", "fechaHora", true};

QString Orden(const Fuente& f, const QString& nombre) {
    return nombre + (f.descendente ? QStringLiteral(" desc") : QString());
}

// The page after `salto` rows as the grid writes it: the host's condition
// inside the derived table and on it.
QString Pagina(const Fuente& f, qint64 salto, qint64 tam = kTam) {
    const QString cond = QString::fromUtf8(f.condicion), columna = QString::fromUtf8(f.columna);
    const QString donde = cond.isEmpty() ? QString() : QStringLiteral("where ") + cond + QLatin1Char(' ');
    const QString orden = QStringLiteral(" order by ") + Orden(f, columna) + QLatin1Char(' ');
    return QStringLiteral("SELECT  [menu], [fechaHora], [Usuario] FROM (SELECT TOP %1 *  FROM %2 WHERE menu NOT IN "
                          "(SELECT TOP %3 menu FROM %2 %4%5) %6%5) AS Paginacion %4order by %7")
        .arg(tam)
        .arg(QString::fromUtf8(f.desde))
        .arg(salto)
        .arg(donde, orden, cond.isEmpty() ? QString() : QStringLiteral(" and ") + cond,
             Orden(f, QStringLiteral("Paginacion.") + columna));
}

// The grid's count of the host's rows.
QString Cuenta(const Fuente& f) {
    return QStringLiteral("SELECT COUNT(*) AS Total FROM (select * from %1 %2) Conteo")
        .arg(QString::fromUtf8(f.desde),
             *f.condicion ? QStringLiteral("where ") + QString::fromUtf8(f.condicion) : QString());
}

struct Modo {
    const char* diario;   // the journal mode
    bool seguida;         // the table keeps its mark
};

// An audit table of 61 rows, a minute apart, with a saved view over it; the
// engine's connection `cnn` and another one, `otra`, that commits on its own.
class PaginaInstantanea : public ::testing::TestWithParam<Modo> {
protected:
    void SetUp() override {
        ASSERT_TRUE(entorno.Valido());
        ASSERT_TRUE(cnn.Open(prueba_ado::CadenaSqlite(QStringLiteral("INSTANTANEA"))))
            << cnn.errors().Item(0).Description.toStdString();
        // The journal mode can change only while no other connection is open.
        ASSERT_TRUE(cnn.Execute(QStringLiteral("PRAGMA journal_mode='%1'").arg(QString::fromUtf8(GetParam().diario))))
            << cnn.errors().Item(0).Description.toStdString();
        const QByteArray archivo = QFile::encodeName(ado::SqliteBackend::ArchivoBase(QStringLiteral("INSTANTANEA")));
        ASSERT_EQ(sqlite3_open(archivo.constData(), &otra), SQLITE_OK);
        ado::sqlite::RegistrarColaciones(otra);
        // Its commits need not reach the disk: the tests commit a lot.
        Correr("PRAGMA synchronous=OFF");
        Correr("CREATE TABLE aud (fechaHora DATETIME COLLATE SQLFECHA NOT NULL, Usuario VARCHAR(50) COLLATE SQLSRV, "
               "Accion VARCHAR(60) COLLATE SQLSRV, menu INT NOT NULL UNIQUE);"
               "CREATE INDEX ix_aud_fecha ON aud (fechaHora); CREATE INDEX ix_aud_usuario ON aud (Usuario);"
               "CREATE VIEW [VTP_vqauditoria_Altas] AS SELECT [fechaHora], [Usuario], [Accion], [menu] FROM [aud] "
               "WHERE [Accion] <> 'Baja';"
               "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 60) "
               "INSERT INTO aud SELECT datetime('2024-01-01 00:00:00', '+' || i || ' minutes'), "
               "CASE i % 4 WHEN 0 THEN 'ANA' WHEN 1 THEN 'BETO' WHEN 2 THEN 'CARLOS' ELSE 'DORA' END, "
               "CASE WHEN i % 5 = 0 THEN 'Baja' ELSE 'Alta' END, (i * 37) % 211 + 1 FROM n");
        if (GetParam().seguida) {
            QString error;
            ASSERT_TRUE(ado::sqlite::InstalarSeguimiento(otra, QStringLiteral("aud"), &error)) << error.toStdString();
        }
    }
    void TearDown() override {
        cnn.SetObservadorLecturas({});
        sqlite3_close(otra);
    }

    void Correr(const char* sql) {
        char* error = nullptr;
        ASSERT_EQ(sqlite3_exec(otra, sql, nullptr, nullptr, &error), SQLITE_OK) << error;
    }

    // Another workstation records one action: a row in the middle of every
    // order and condition (after the ones it added before, among equals).
    // Refused while this connection reads in rollback journal mode (its
    // reader holds the database): then it is committed once the read is
    // over, by Pendientes.
    void Insertar() {
        // Each with a row id of its own, past every one before: the table
        // is appended to, whatever was deleted.
        const QByteArray sql = QStringLiteral("INSERT INTO aud (rowid, fechaHora, Usuario, Accion, menu) "
                                              "VALUES (%2, '2024-01-01 00:30:30', 'BETO', 'Alta', %1)")
                                   .arg(1001 + 3 * insertadas_)
                                   .arg(100000 + insertadas_)
                                   .toUtf8();
        const int rc = sqlite3_exec(otra, sql.constData(), nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            ++insertadas_;
            return;
        }
        ASSERT_EQ(rc & 0xFF, SQLITE_BUSY) << sqlite3_errmsg(otra);
        if (!sqlite3_get_autocommit(otra)) sqlite3_exec(otra, "ROLLBACK", nullptr, nullptr, nullptr);
        pendiente_ = sql;
    }
    void Pendientes() {
        if (pendiente_.isEmpty()) return;
        Correr(pendiente_.constData());
        pendiente_.clear();
        ++insertadas_;
    }
    // One commit by the other connection at `paso` of the next read.
    void ArmarEn(PasoLectura paso) {
        confirmada_ = false;
        cnn.SetObservadorLecturas([this, paso](PasoLectura p) {
            if (p != paso || confirmada_) return;
            confirmada_ = true;
            Insertar();
        });
    }
    bool Desarmar() {
        cnn.SetObservadorLecturas({});
        return std::exchange(confirmada_, false);
    }

    // Every value of every row of `sql`, in order, read by `lector` (a
    // Recordset or a Cursor).
    template <class Lector>
    QStringList Leer(Lector& lector, const QString& sql) {
        QStringList r;
        if (!lector.Open(sql, cnn)) r << QStringLiteral("ERROR ") + cnn.errors().Item(0).Description;
        for (; lector.State() == ado::adStateOpen && !lector.Eof(); lector.MoveNext())
            r << lector.Valor(0).toString() + QLatin1Char('|') + lector.Valor(1).toString() + QLatin1Char('|') +
                     lector.Valor(2).toString();
        return r;
    }
    QStringList Filas(const QString& sql, bool comoEscrita = false) {
        cnn.SetPaginasComoEscritas(comoEscrita);
        ado::Recordset rs;
        const QStringList r = Leer(rs, sql);
        cnn.SetPaginasComoEscritas(false);
        return r;
    }
    // Every page of `f`, each read by `leer` while the other connection
    // commits at `paso`, against the statement as written just before and
    // just after that commit.
    void CompararConConfirmacion(const Fuente& f, PasoLectura paso,
                                 const std::function<QStringList(const QString&)>& leer) {
        // The rows of the table as they were.
        Correr("DELETE FROM aud WHERE menu > 1000");
        int confirmadas = 0, movidas = 0;
        const qint64 total = Contar(f);
        for (qint64 salto = 0; salto < total + kTam; salto += kTam) {
            // As the grid leaves things before a page: its count run, the
            // first page shown, where the pages start learnt aside.
            Contar(f);
            Filas(Pagina(f, 0));
            cnn.EsperarPaginas();
            // Rows are counted when some were added since what was kept.
            if (paso == PasoLectura::AltasContadas) {
                Insertar();
                Pendientes();
            }
            const QString sql = Pagina(f, salto);
            const QStringList antes = Filas(sql, true);
            ArmarEn(paso);
            const QStringList leida = leer(sql);
            if (Desarmar()) ++confirmadas;
            Pendientes();
            const QStringList despues = Filas(sql, true);
            if (despues != antes) ++movidas;
            EXPECT_TRUE(leida == antes || leida == despues)
                << "salto " << salto << "\nleída:   " << qPrintable(leida.join(QLatin1Char(' ')))
                << "\nantes:   " << qPrintable(antes.join(QLatin1Char(' ')))
                << "\ndespués: " << qPrintable(despues.join(QLatin1Char(' ')));
        }
        EXPECT_GT(confirmadas, 2);
        EXPECT_GT(movidas, 2);
    }
    // The rows of `f` as the other connection counts them: not the grid's
    // count, which is a load of the source and starts it afresh.
    qint64 ContarAparte(const Fuente& f) {
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = QStringLiteral("SELECT count(*) FROM %1 %2")
                                   .arg(QString::fromUtf8(f.desde),
                                        *f.condicion ? QStringLiteral("WHERE ") + QString::fromUtf8(f.condicion)
                                                     : QString())
                                   .toUtf8();
        EXPECT_EQ(sqlite3_prepare_v2(otra, sql.constData(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(otra);
        const qint64 n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
        sqlite3_finalize(st);
        return n;
    }
    qint64 Contar(const Fuente& f) {
        ado::Recordset rs;
        EXPECT_TRUE(rs.Open(Cuenta(f), cnn)) << cnn.errors().Item(0).Description.toStdString();
        return rs.State() == ado::adStateOpen ? rs.Valor(0).toLongLong() : -1;
    }

    prueba_ado::Entorno entorno;
    ado::Connection cnn;
    sqlite3* otra = nullptr;
    int insertadas_ = 0;
    QByteArray pendiente_;
    bool confirmada_ = false;
};

TEST_P(PaginaInstantanea, UnaConfirmacionEntreLosPasosDeLaLecturaNoPartePagina) {
    const struct {
        const char* nombre;
        PasoLectura paso;
    } pasos[] = {{"Comprobada", PasoLectura::Comprobada},
                 {"Contada", PasoLectura::Contada},
                 {"IniciosTomados", PasoLectura::IniciosTomados},
                 {"AltasContadas", PasoLectura::AltasContadas},
                 {"Preparada", PasoLectura::Preparada}};
    // Rows added are counted where the starts learnt aside are kept.
    const bool altasContadas = GetParam().seguida && QByteArray(GetParam().diario) == "WAL";
    for (const Fuente& f : kFuentes) {
        for (const auto& p : pasos) {
            if (p.paso == PasoLectura::AltasContadas && !altasContadas) continue;
            SCOPED_TRACE(std::string(f.nombre) + ", confirmada al paso " + p.nombre);
            CompararConConfirmacion(f, p.paso, [this](const QString& sql) { return Filas(sql); });
        }
    }
}

// Stepped row by row, the page's first row is read inside the read too.
TEST_P(PaginaInstantanea, UnCursorSobreLaPaginaLeeLaMismaInstantanea) {
    for (const Fuente& f : kFuentes) {
        SCOPED_TRACE(f.nombre);
        CompararConConfirmacion(f, PasoLectura::Preparada, [this](const QString& sql) {
            ado::Cursor c;
            return Leer(c, sql);
        });
    }
}

// The grid counts its rows once; another workstation commits between that
// count and the next page: the page is the statement as written now, not
// placed by the count of the rows before.
TEST_P(PaginaInstantanea, LaCuentaGuardadaEsLaDeLasFilasQueConto) {
    for (const Fuente& f : kFuentes) {
        SCOPED_TRACE(f.nombre);
        ArmarEn(PasoLectura::Contada);
        const qint64 total = Contar(f);
        ASSERT_TRUE(Desarmar());
        Pendientes();
        // From the middle to the last page by the grid's count.
        for (qint64 salto = (total / kTam / 2) * kTam; salto < total; salto += kTam) {
            const QString sql = Pagina(f, salto);
            EXPECT_EQ(Filas(sql), Filas(sql, true)) << "salto " << salto;
        }
    }
}

// Rows another workstation adds after the pages' starts were learnt, before
// every row of each order, among them or after them, fewer than a page or
// several pages of them, with a null in every sort column that takes one
// (placed first going up and last going down): every page is the statement
// as written. Where the starts are learnt aside and the table keeps its mark,
// the rows added are counted instead of learning the starts again.
TEST_P(PaginaInstantanea, LasAltasTrasAprenderLasPaginasSeVenEnSuLugar) {
    const struct {
        const char* nombre;
        const char* fecha;
        const char* usuario;   // null for none
    } lugares[] = {{"Antes", "2023-12-31 23:00:00", "'AAA'"},
                   {"EnMedio", "2024-01-01 00:30:30", "'BETO'"},
                   {"Despues", "2024-01-01 02:00:00", "'ZOE'"},
                   {"Nulo", "2024-01-01 00:30:30", "NULL"}};
    const bool colocadas = GetParam().seguida && QByteArray(GetParam().diario) == "WAL";
    int rowid = 1000;
    QVector<Fuente> fuentes(std::begin(kFuentes), std::end(kFuentes));
    fuentes.append(kDescendente);
    fuentes.append({"UsuarioDescendente", "aud", "", "Usuario", true});
    fuentes.append({"OrdenAccion", "aud", "", "Accion", false});
    fuentes.append({"AccionDescendente", "aud", "", "Accion", true});
    for (const Fuente& f : fuentes) {
        for (const auto& l : lugares) {
            for (const int altas : {1, 7, 8, 20}) {
                SCOPED_TRACE(std::string(f.nombre) + ", " + l.nombre + ", " + std::to_string(altas) + " altas");
                Correr("DELETE FROM aud WHERE menu > 1000");
                Contar(f);
                Filas(Pagina(f, 0));
                cnn.EsperarPaginas();
                Filas(Pagina(f, 4 * kTam));
                // Row ids past every one the table held: rows appended.
                for (int i = 0; i < altas; ++i)
                    Correr(QStringLiteral("INSERT INTO aud (rowid, fechaHora, Usuario, Accion, menu) "
                                          "VALUES (%1, '%2', %3, %4, %5)")
                               .arg(++rowid)
                               .arg(QString::fromUtf8(l.fecha), QString::fromUtf8(l.usuario),
                                    i % 3 == 0   ? QStringLiteral("'Baja'")
                                    : i % 3 == 1 ? QStringLiteral("'Alta'")
                                                 : QStringLiteral("NULL"))
                               .arg(2001 + i)
                               .toUtf8()
                               .constData());
                int contadas = 0;
                cnn.SetObservadorLecturas([&](PasoLectura p) { contadas += p == PasoLectura::AltasContadas; });
                // The grid stays on its load while the rows are added.
                const qint64 total = ContarAparte(f);
                for (qint64 salto = kTam; salto < total + kTam; salto += kTam) {
                    const QString sql = Pagina(f, salto);
                    EXPECT_EQ(Filas(sql), Filas(sql, true)) << "salto " << salto;
                }
                cnn.SetObservadorLecturas({});
                if (colocadas) {
                    EXPECT_GT(contadas, 0);
                }
            }
        }
    }
}

// The pass on another connection learns where the pages start after a
// page's read began, once another workstation deleted rows before the page
// and in it: what it learnt is newer than the read and is not used there.
// The page is the statement as written before the deletions or after them,
// and every page after it is the statement as written.
TEST_P(PaginaInstantanea, LoAprendidoDespuesDeEmpezarUnaLecturaNoSirveEnElla) {
    if (QByteArray(GetParam().diario) != "WAL") GTEST_SKIP() << "Sólo en WAL se aprende en otra conexión.";
    Correr("CREATE TEMP TABLE guardadas AS SELECT rowid AS r, * FROM aud");
    for (const Fuente& f : kFuentes) {
        SCOPED_TRACE(f.nombre);
        Correr("DELETE FROM aud; INSERT INTO aud (rowid, fechaHora, Usuario, Accion, menu) "
               "SELECT r, fechaHora, Usuario, Accion, menu FROM temp.guardadas");
        // A load: its first page asks for the pass, which waits for its time.
        const qint64 total = Contar(f);
        Filas(Pagina(f, 0));
        const QString sql = Pagina(f, (total / kTam / 2) * kTam);
        const QStringList antes = Filas(sql, true);
        bool hecho = false;
        cnn.SetObservadorLecturas([&](PasoLectura p) {
            if (p != PasoLectura::Comprobada || hecho) return;
            hecho = true;
            Correr("DELETE FROM aud WHERE menu % 6 = 1");
            cnn.EsperarPaginas();
        });
        const QStringList leida = Filas(sql);
        cnn.SetObservadorLecturas({});
        ASSERT_TRUE(hecho);
        const QStringList despues = Filas(sql, true);
        EXPECT_NE(antes, despues);
        EXPECT_TRUE(leida == antes || leida == despues)
            << "leída:   " << qPrintable(leida.join(QLatin1Char(' '))) << "\nantes:   "
            << qPrintable(antes.join(QLatin1Char(' '))) << "\ndespués: " << qPrintable(despues.join(QLatin1Char(' ')));
        for (qint64 salto = 0; salto < total; salto += kTam) {
            const QString pagina = Pagina(f, salto);
            EXPECT_EQ(Filas(pagina), Filas(pagina, true)) << "salto " << salto;
        }
    }
}

// Once the grid has paged a source, its next count learns where the pages
// start as it counts (a source of a few pages is counted plainly, pages of 7;
// one of many learnt, pages of 1): the count is the rows the statement as
// written holds (none, fewer than a page, a whole number of pages, some
// more), and every page after it is the statement as written, in either
// direction.
TEST_P(PaginaInstantanea, LaCuentaQueAprendeLasPaginasEsLaDeLaSentencia) {
    const char* const condiciones[] = {
        "fechaHora >= '2024-01-01 00:10:00'",
        "fechaHora > '2024-01-01 00:46:00'",                                      // 14 rows: whole pages
        "fechaHora > '2024-01-01 00:50:00' and fechaHora < '2024-01-01 00:53:00'",   // 2 rows
        "fechaHora > '2024-01-02'",                                               // none
        "Usuario = 'ANA'",
        "Accion = 'Alta' and fechaHora <= '2024-01-01 00:40:00'",
    };
    QVector<Fuente> fuentes(std::begin(kFuentes), std::end(kFuentes));
    fuentes.append({"Descendente", "aud", "", "fechaHora", true});
    for (const qint64 tam : {qint64(1), kTam}) {
        for (const Fuente& base : fuentes) {
            for (const char* condicion : condiciones) {
                Fuente f = base;
                if (!*f.condicion) f.condicion = condicion;
                SCOPED_TRACE(std::string(f.nombre) + ": " + f.condicion + ", páginas de " + std::to_string(tam));
                // The grid paged the source before, in that order.
                Filas(Pagina(base, tam, tam));
                const qint64 total = Contar(f);
                cnn.SetPaginasComoEscritas(true);
                EXPECT_EQ(total, Contar(f));
                cnn.SetPaginasComoEscritas(false);
                for (qint64 salto = 0; salto < total + tam; salto += tam) {
                    const QString sql = Pagina(f, salto, tam);
                    EXPECT_EQ(Filas(sql), Filas(sql, true)) << "salto " << salto;
                }
            }
        }
    }
}

// A saved view that shows what happened up to now: every page is the view
// as written at the moment it is read, after the clock moved on too.
TEST_P(PaginaInstantanea, LaVistaDelRelojSeLeeALaHoraDeCadaPagina) {
    Correr("CREATE VIEW [VTP_vqauditoria_Hasta_ahora] AS SELECT [fechaHora], [Usuario], [Accion], [menu] FROM [aud] "
           "WHERE [fechaHora] <= getdate()");
    const Fuente f{"HastaAhora", "[VTP_vqauditoria_Hasta_ahora]", "", "fechaHora", false};
    entorno.App().ahora = QDateTime(QDate(2024, 1, 1), QTime(0, 20));
    const qint64 total = Contar(f);
    ASSERT_EQ(total, 21);
    Filas(Pagina(f, 0));
    cnn.EsperarPaginas();
    for (const int minutos : {0, 20, 60}) {
        entorno.App().ahora = entorno.App().ahora.addSecs(60 * minutos);
        for (qint64 salto = 0; salto < 61 + kTam; salto += kTam) {
            const QString sql = Pagina(f, salto);
            EXPECT_EQ(Filas(sql), Filas(sql, true)) << "salto " << salto << " a las "
                                                    << qPrintable(entorno.App().ahora.toString());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Diarios, PaginaInstantanea,
                         ::testing::Values(Modo{"WAL", false}, Modo{"DELETE", false}, Modo{"WAL", true},
                                           Modo{"DELETE", true}),
                         [](const auto& info) {
                             return std::string(info.param.diario) + (info.param.seguida ? "Seguida" : "");
                         });

// What tells that a statement read the clock or chance: the functions as
// they run, SQLite's 'now' in any spelling, through a view's body too;
// nothing else does.
class RelojYAzar : public prueba_ado::PruebaSqlite {};

TEST_F(RelojYAzar, SeNotanAlCorrer) {
    Ejecutar({QStringLiteral("CREATE TABLE t (f DATETIME, n INT)"),
              QStringLiteral("INSERT INTO t VALUES ('2024-01-01 10:00:00', 1)"),
              QStringLiteral("CREATE VIEW v_hoy AS SELECT * FROM t WHERE f <= CURRENT_TIMESTAMP"),
              QStringLiteral("CREATE VIEW v_fija AS SELECT * FROM t WHERE f <= '2025-01-01'")});
    const struct {
        const char* expresion;
        bool volatil;
    } casos[] = {
        {"getdate()", true},
        {"CURRENT_TIMESTAMP", true},
        {"current_date", true},
        {"datetime('now')", true},
        {"date('NOW', 'localtime')", true},
        {"julianday()", true},
        {"strftime('%s', 'now')", true},
        {"random()", true},
        {"abs(random()) % 2", true},
        {"length(randomblob(4))", true},
        {"(SELECT count(*) FROM v_hoy)", true},
        {"datetime('2024-01-01 10:00:00', '+1 day')", false},
        {"(SELECT max(date(f)) FROM t)", false},
        {"len('abc')", false},
        {"'now'", false},
        {"(SELECT count(*) FROM v_fija)", false},
        {"last_insert_rowid()", true},
        {"changes()", true},
        {"total_changes()", true},
        {"system_user()", false},
    };
    for (const auto& c : casos) {
        const ado::sqlite::LecturasDeSentencia lecturas;
        ado::Recordset rs;
        ASSERT_TRUE(rs.Open(QStringLiteral("SELECT ") + QString::fromUtf8(c.expresion) + QStringLiteral(" AS x"), cnn))
            << c.expresion << ": " << cnn.errors().Item(0).Description.toStdString();
        EXPECT_EQ(lecturas.DelMomento(), c.volatil) << c.expresion;
        // What another connection answers otherwise: the moment's readings and the user.
        EXPECT_EQ(lecturas.DeLaConexion(), c.volatil || QByteArray(c.expresion) == "system_user()") << c.expresion;
    }
}

}  // namespace
