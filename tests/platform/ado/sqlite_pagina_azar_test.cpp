// What the record layer learns of a source to read the grid's pages fast
// (where each page starts, how many rows a condition holds) against the
// engine's own answer, at random but reproducibly from a seed: other
// connections append, update, replace and delete rows (nulls and ties in
// every sort column that can hold them), put the database back as it was,
// write where no mark sees (triggers off, a value written in place), create
// and drop an index; the grid's own connection writes inside transactions it
// commits or rolls back, creates temporary objects over a source's name,
// changes the settings that change what a read returns or the order of its
// walk, analyses its tables, and meets a lock or a lost link; conditions read
// the connection's last actions, its user and the program's clock, and a
// saved view and a condition call the count's own functions. Every page read
// is the statement as written at that moment, and every count of a load is
// the engine's; after a write no mark sees, from the next load on. The run fails when, after it,
// a source's pages are not read from where it learnt they start.
//
// VQ_SEMILLA=n runs that one seed.
#include "fuentes_grilla.h"
#include "motores.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/colaciones.h"
#include "platform/ado/sqlite/seguimiento.h"
#include "platform/ado/sqlite/sqlite_backend.h"
#include "semillas.h"
#include "support/reloj_capa_prueba.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <random>

namespace {

constexpr qint64 kTam = 3;

using Fuente = prueba_ado::FuenteGrilla;

const Fuente kFuentes[] = {
    {"aud", "", "fechaHora", false},
    {"aud", "", "fechaHora", true},
    {"aud", "", "Usuario", false},
    {"aud", "", "Usuario", true},
    {"aud", "", "Accion", false},
    {"aud", "", "Accion", true},
    {"aud", "fechaHora >= '2024-01-01 00:03:00'", "fechaHora", true},
    {"aud", "Usuario = 'ANA'", "fechaHora", false},
    {"aud", "Usuario >= 'B'", "Usuario", false},
    {"aud", "Accion LIKE 'a%'", "Accion", false},
    {"[VTP_vqauditoria_Altas]", "", "fechaHora", false},
    {"[VTP_vqauditoria_Altas]", "", "Usuario", true},
    // What the connection's own state, or the program's clock, answers.
    {"aud", "menu + 0 > last_insert_rowid() - 40", "fechaHora", false},
    {"aud", "menu % 3 <> @@ROWCOUNT", "Usuario", false},
    {"aud", "Usuario <> SYSTEM_USER", "fechaHora", false},
    {"aud", "fechaHora < getdate()", "fechaHora", true},
    // The count's own functions, called by a saved view and by a condition.
    {"[VTP_vqauditoria_Trampa]", "", "fechaHora", false},
    {"aud", "vq_inicio_de_pagina(Usuario) IS NULL", "Usuario", false},
};

// The page after `salto` rows as the grid writes it.
QString Pagina(const Fuente& f, qint64 salto) { return prueba_ado::PaginaGrilla(f, kTam, salto); }
QString Cuenta(const Fuente& f) { return prueba_ado::CuentaGrilla(f); }

struct Modo {
    const char* diario;
    bool seguida;   // the table keeps its mark
};

class PaginasAlAzar : public ::testing::TestWithParam<Modo> {
protected:
    void SetUp() override {
        ASSERT_TRUE(entorno.Valido());
        // The program's clock, for getdate(), and the waits for a lock pass on it at once.
        entorno.App().ahora = QDateTime(QDate(2024, 1, 1), QTime(0, 4));
        ASSERT_TRUE(cnn.Open(prueba_ado::CadenaSqlite(QStringLiteral("AZAR"), QStringLiteral("ANA"))))
            << cnn.errors().Item(0).Description.toStdString();
        cnn.SetCommandTimeout(1);
        ASSERT_TRUE(cnn.Execute(QStringLiteral("PRAGMA journal_mode='%1'").arg(QString::fromUtf8(GetParam().diario))));
        archivo_ = QFile::encodeName(ado::SqliteBackend::ArchivoBase(QStringLiteral("AZAR")));
        for (sqlite3** db : {&otra, &ciega}) {
            ASSERT_EQ(sqlite3_open(archivo_.constData(), db), SQLITE_OK);
            ado::sqlite::RegistrarColaciones(*db);
            sqlite3_busy_timeout(*db, 2000);
        }
        // What it writes, the mark does not see.
        sqlite3_db_config(ciega, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
        Correr(otra, "PRAGMA synchronous=OFF");
        Correr(otra,
               "CREATE TABLE aud (fechaHora DATETIME COLLATE SQLFECHA NOT NULL, Usuario VARCHAR(50) COLLATE SQLSRV, "
               "Accion VARCHAR(60) COLLATE SQLSRV, menu INT NOT NULL UNIQUE);"
               "CREATE INDEX ix_aud_fecha ON aud (fechaHora); CREATE INDEX ix_aud_usuario ON aud (Usuario, fechaHora);"
               "CREATE VIEW [VTP_vqauditoria_Altas] AS SELECT [fechaHora], [Usuario], [Accion], [menu] FROM [aud] "
               "WHERE [Accion] <> 'Baja';"
               "CREATE VIEW [VTP_vqauditoria_Trampa] AS SELECT * FROM [aud] WHERE Usuario = 'ANA' AND "
               "vq_empieza_pagina() = 0;");
        for (int i = 0; i < 60; ++i) Agregar(otra);
        if (GetParam().seguida) {
            QString error;
            ASSERT_TRUE(ado::sqlite::InstalarSeguimiento(otra, QStringLiteral("aud"), &error)) << error.toStdString();
        }
        cnn.SetObservadorLecturas([this](ado::PasoLectura p) { buscadas_ += p == ado::PasoLectura::Buscada; });
    }
    void TearDown() override {
        sqlite3_close(otra);
        sqlite3_close(ciega);
        sqlite3_close(copia);
        sqlite3_close(cerrojo);
    }

    void Correr(sqlite3* db, const QString& sql) {
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
        EXPECT_EQ(rc, SQLITE_OK) << error << "\n" << qPrintable(sql);
        sqlite3_free(error);
    }
    void Propia(const QString& sql) { EXPECT_TRUE(cnn.Execute(sql)) << qPrintable(sql) << ": " << Error().toStdString(); }
    QString Error() const { return cnn.errors().Count() > 0 ? cnn.errors().Item(0).Description : QString(); }

    // Values from a few, so that every sort column has ties; a null now and
    // then where the column takes one.
    // Now and then a number the column keeps as one (its affinity is
    // numeric): the sort places numbers before texts.
    QString Fecha() {
        const int minuto = Azar(0, 9);
        if (minuto == 0) return QStringLiteral("1");
        if (minuto == 9) return QStringLiteral("'2.5'");
        return QStringLiteral("'2024-01-01 00:%1:00'").arg(minuto, 2, 10, QLatin1Char('0'));
    }
    QString Usuario() {
        static const char* const kUsuarios[] = {"NULL", "'ANA'", "'ana '", "'BETO'", "'CARLOS'", "'Ángel'"};
        return QString::fromUtf8(kUsuarios[Azar(0, 5)]);
    }
    QString Accion() {
        static const char* const kAcciones[] = {"NULL", "'Alta'", "'Baja'", "'Modificación'", "'alta'"};
        return QString::fromUtf8(kAcciones[Azar(0, 4)]);
    }
    int Azar(int desde, int hasta) { return std::uniform_int_distribution<int>(desde, hasta)(azar_); }

    QString Alta() {
        return QStringLiteral("INSERT INTO aud (fechaHora, Usuario, Accion, menu) VALUES (%1, %2, %3, %4)")
            .arg(Fecha(), Usuario(), Accion())
            .arg(++menu_);
    }
    void Agregar(sqlite3* db) { Correr(db, Alta()); }
    // Some of the rows, chosen by the test's own chance (the run repeats).
    QStringList Menus(sqlite3* db, int cuantos) {
        QStringList todos;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT menu FROM main.aud ORDER BY menu", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) todos << QString::number(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
        QStringList elegidos;
        for (int i = 0; i < cuantos && !todos.isEmpty(); ++i) elegidos << todos.takeAt(Azar(0, int(todos.size()) - 1));
        return elegidos;
    }
    // A write by another workstation.
    void Escribir(sqlite3* db) {
        const int k = Azar(0, 11);
        if (k < 5) {
            for (int i = Azar(1, 9); i > 0; --i) Agregar(db);
        } else if (k < 7) {
            Correr(db, QStringLiteral("UPDATE aud SET Usuario = %1 WHERE menu % 7 = %2").arg(Usuario()).arg(Azar(0, 6)));
            Correr(db, QStringLiteral("UPDATE aud SET fechaHora = %1, Accion = %2 WHERE menu % 11 = %3")
                           .arg(Fecha(), Accion())
                           .arg(Azar(0, 10)));
        } else if (k < 8) {
            // A row written again under its key: deleted and appended.
            for (const QString& menu : Menus(db, 1))
                Correr(db, QStringLiteral("INSERT OR REPLACE INTO aud (fechaHora, Usuario, Accion, menu) VALUES "
                                          "(%1, %2, %3, %4)")
                               .arg(Fecha(), Usuario(), Accion(), menu));
        } else if (k < 10) {
            Correr(db, QStringLiteral("DELETE FROM aud WHERE menu IN (%1)").arg(Menus(db, Azar(1, 8)).join(QLatin1Char(','))));
        } else {
            // An index made or dropped: the engine's way to the rows changes.
            Correr(db, Azar(0, 1) ? QStringLiteral("CREATE INDEX IF NOT EXISTS ix_aud_accion ON aud (Accion)")
                                  : QStringLiteral("DROP INDEX IF EXISTS ix_aud_accion"));
        }
    }
    // A value written in place, of the same length (an "Alta" made "Baja"
    // or the other way round): no trigger fires. (An indexed column cannot
    // be written so.)
    void EnSuLugar() {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(otra, "SELECT rowid FROM aud WHERE length(Accion) = 4 ORDER BY rowid", -1, &st, nullptr);
        QVector<sqlite3_int64> filas;
        while (sqlite3_step(st) == SQLITE_ROW) filas.append(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
        if (filas.isEmpty()) return;
        const sqlite3_int64 fila = filas.at(Azar(0, int(filas.size()) - 1));
        sqlite3_blob* blob = nullptr;
        // Not where the index of Accion holds the value too.
        if (sqlite3_blob_open(otra, "main", "aud", "Accion", fila, 1, &blob) != SQLITE_OK) return;
        EXPECT_EQ(sqlite3_blob_write(blob, Azar(0, 1) ? "Alta" : "Baja", 4, 0), SQLITE_OK);
        sqlite3_blob_close(blob);
    }

    // The database as it was at an earlier step, put back through the
    // backup API (the first time, that moment is kept).
    void Restaurar() {
        const bool guardar = !copia;
        if (guardar) {
            ASSERT_EQ(sqlite3_open(":memory:", &copia), SQLITE_OK);
        }
        sqlite3_backup* b = guardar ? sqlite3_backup_init(copia, "main", otra, "main")
                                    : sqlite3_backup_init(otra, "main", copia, "main");
        ASSERT_NE(b, nullptr) << sqlite3_errmsg(guardar ? copia : otra);
        EXPECT_EQ(sqlite3_backup_step(b, -1), SQLITE_DONE);
        EXPECT_EQ(sqlite3_backup_finish(b), SQLITE_OK) << sqlite3_errmsg(guardar ? copia : otra);
    }

    // What the grid's connection does on its own between page moves.
    void ObraPropia() {
        switch (Azar(0, 6)) {
        case 0:
        case 1: {
            // A transaction of its own, committed or rolled back, with pages
            // read inside it.
            ASSERT_TRUE(cnn.BeginTrans()) << Error().toStdString();
            for (int i = Azar(1, 3); i > 0; --i) {
                const int k = Azar(0, 2);
                if (k == 0) {
                    Propia(Alta());
                } else if (k == 1) {
                    Propia(QStringLiteral("DELETE FROM aud WHERE menu % 6 = %1").arg(Azar(0, 5)));
                } else {
                    Propia(QStringLiteral("UPDATE aud SET Usuario = %1 WHERE menu % 5 = %2").arg(Usuario()).arg(Azar(0, 4)));
                }
                Comparar(Azar(0, 4));
            }
            if (Azar(0, 1)) {
                EXPECT_TRUE(cnn.CommitTrans()) << Error().toStdString();
            } else {
                EXPECT_TRUE(cnn.RollbackTrans()) << Error().toStdString();
            }
            break;
        }
        case 2:
            // A temporary object takes the name of a source, or goes.
            if (temporal_) {
                Propia(QStringLiteral("DROP TABLE IF EXISTS temp.aud; DROP VIEW IF EXISTS temp.VTP_vqauditoria_Altas"));
                temporal_ = false;
            } else if (Azar(0, 1)) {
                Propia(QStringLiteral("CREATE TEMP TABLE aud AS SELECT * FROM main.aud WHERE menu % 2 = %1").arg(Azar(0, 1)));
                temporal_ = true;
            } else {
                Propia(QStringLiteral("CREATE TEMP VIEW VTP_vqauditoria_Altas AS SELECT * FROM main.aud WHERE "
                                      "Usuario = 'ANA'"));
                temporal_ = true;
            }
            break;
        case 3: {
            // The settings that change what a read returns or how it walks,
            // and the statistics the engine plans by, taken anew.
            const int k = Azar(0, 2);
            Propia(k == 0   ? QStringLiteral("PRAGMA reverse_unordered_selects = %1").arg(Azar(0, 1))
                   : k == 1 ? QStringLiteral("PRAGMA case_sensitive_like = %1").arg(Azar(0, 1))
                            : QStringLiteral("ANALYZE"));
            break;
        }
        case 4:
            // Its last id and its rows changed move, and nothing else does.
            if (Azar(0, 1))
                Propia(QStringLiteral("UPDATE aud SET Usuario = Usuario WHERE 0 = 1"));
            else
                Propia(Alta() + QStringLiteral("; DELETE FROM aud WHERE menu = %1").arg(menu_));
            break;
        case 5:
            // The program's clock moves.
            entorno.App().ahora = entorno.App().ahora.addSecs(60 * Azar(-3, 3));
            break;
        case 6:
            Fallar();
            break;
        }
    }

    // A count or a page read that fails: a lost link (the connection is
    // opened again), a lock the engine reports, or (where a writer holds up
    // readers) another connection that holds the database past the command
    // time-out.
    void Fallar() {
        // (The engine's connection opens a database in WAL mode again.)
        const bool diarioDeshacer = Leer(QStringLiteral("PRAGMA journal_mode")).startsWith(QStringLiteral("delete"));
        const int k = Azar(0, diarioDeshacer ? 2 : 1);
        if (k == 0) cnn.SimularFalla(Azar(0, 1), ado::Connection::Falla::Perdida);
        if (k == 1) cnn.SimularFalla(Azar(0, 1), ado::Connection::Falla::Bloqueo);
        // A temporary table over the table's name is read from the
        // connection's own temporary file, which no other connection locks.
        bool sobreTemporal = false;
        if (k == 2) {
            sobreTemporal = Leer(QStringLiteral("SELECT COUNT(*), 0, 0, 0 FROM temp.sqlite_master WHERE type = 'table' "
                                                "AND name = 'aud'"))
                                .startsWith(QLatin1Char('1'));
            ASSERT_EQ(sqlite3_open(archivo_.constData(), &cerrojo), SQLITE_OK);
            sqlite3_busy_timeout(cerrojo, 2000);
            Correr(cerrojo, "BEGIN EXCLUSIVE");
        }
        const QString primera = Cargar(false);
        Leer(Pagina(*f_, kTam * Azar(1, 4)));
        if (k == 2) {
            if (!sobreTemporal) {
                EXPECT_TRUE(primera.startsWith(QStringLiteral("ERROR"))) << qPrintable(primera);
            }
            sqlite3_close(cerrojo);
            cerrojo = nullptr;
        }
        if (cnn.EnlacePerdido()) {
            // Opened again: its temporary objects and settings are gone.
            cnn.Close();
            ASSERT_TRUE(cnn.Open()) << Error().toStdString();
            cnn.SetCommandTimeout(1);
            temporal_ = false;
        }
        cnn.SimularFalla(-1, ado::Connection::Falla::Perdida);
        ciego_ = false;
    }

    QString Leer(const QString& sql, bool comoEscrita = false) {
        cnn.SetPaginasComoEscritas(comoEscrita);
        ado::Recordset rs;
        QStringList r;
        if (!rs.Open(sql, cnn)) r << QStringLiteral("ERROR ") + Error();
        for (; rs.State() == ado::adStateOpen && !rs.Eof(); rs.MoveNext())
            r << rs.Valor(0).toString() + QLatin1Char('|') + rs.Valor(1).toString() + QLatin1Char('|') +
                     rs.Valor(2).toString() + QLatin1Char('|') + rs.Valor(3).toString();
        cnn.SetPaginasComoEscritas(false);
        return r.join(QLatin1Char(' '));
    }
    // A load of the current source: its count through the layer, checked
    // against the engine's; the count as read (or its error).
    QString Cargar(bool comparar = true) {
        const QString leida = Leer(Cuenta(*f_));
        if (comparar) {
            EXPECT_EQ(leida.toStdString(), Leer(Cuenta(*f_), true).toStdString());
        }
        total_ = leida.section(QLatin1Char('|'), 0, 0).toLongLong();
        return leida;
    }
    // Its temporary objects gone and its order of unordered reads back, the
    // connection loads a source of some pages under a condition and reads it
    // page by page twice: whatever else the walk left (a setting that stops
    // passes on another connection, the journal mode), the pages of the
    // second round but the first are seeks from where it learnt they start.
    void AprendeTrasElRecorrido() {
        Propia(QStringLiteral("DROP TABLE IF EXISTS temp.aud; DROP VIEW IF EXISTS temp.VTP_vqauditoria_Altas"));
        Propia(QStringLiteral("PRAGMA reverse_unordered_selects = 0"));
        temporal_ = false;
        for (int i = 0; i < 30; ++i) Agregar(otra);
        f_ = &kFuentes[6];
        Cargar();
        ciego_ = false;
        cnn.EsperarPaginas();
        const qint64 paginas = (total_ + kTam - 1) / kTam;
        ASSERT_GT(paginas, 4);
        for (int p = 0; p < paginas; ++p) Comparar(p);
        cnn.EsperarPaginas();
        const int antes = buscadas_;
        for (int p = 0; p < paginas; ++p) Comparar(p);
        EXPECT_EQ(buscadas_ - antes, paginas - 1);
    }

    // A page after `paginas` pages, through the layer and as written.
    void Comparar(int paginas) {
        const QString sql = Pagina(*f_, kTam * paginas);
        const QString leidas = Leer(sql), escritas = Leer(sql, true);
        if (!ciego_) {
            ++comparadas_;
            EXPECT_EQ(leidas.toStdString(), escritas.toStdString()) << "salto " << kTam * paginas;
        }
    }

    prueba_ado::Entorno entorno;
    prueba::ConRelojCapa reloj{entorno.App()};
    ado::Connection cnn;
    QByteArray archivo_;
    sqlite3* otra = nullptr;
    sqlite3* ciega = nullptr;
    sqlite3* copia = nullptr;
    sqlite3* cerrojo = nullptr;
    std::mt19937 azar_{20261215};
    int menu_ = 0;
    const Fuente* f_ = &kFuentes[0];
    qint64 total_ = 0;
    bool ciego_ = false;      // a write no mark sees leaves what was learnt wrong until the next load
    bool temporal_ = false;   // a temporary object of the grid's connection stands for a source
    int comparadas_ = 0;
    int buscadas_ = 0;        // pages read as a seek from a learnt start
};

TEST_P(PaginasAlAzar, CadaPaginaYCadaCuentaSonLasDelMotor) {
    for (const unsigned semilla : Semillas()) {
        azar_.seed(semilla);
        f_ = &kFuentes[0];
        Cargar();
        comparadas_ = buscadas_ = 0;
        for (int paso = 0; paso < 400; ++paso) {
            SCOPED_TRACE("VQ_SEMILLA=" + std::to_string(semilla) + ", paso " + std::to_string(paso) + ", " + f_->desde +
                         " " + f_->columna + (f_->descendente ? " desc" : "") + " " + f_->condicion);
            const int k = Azar(0, 99);
            if (k < 40) {
                Comparar(Azar(0, int(total_ / kTam) + 1));
            } else if (k < 48) {
                // A load: the view run again, "Actualizar", or another source.
                if (k < 44) f_ = &kFuentes[Azar(0, int(std::size(kFuentes)) - 1)];
                Cargar();
                ciego_ = false;
            } else if (k < 55) {
                cnn.EsperarPaginas();
            } else if (k < 80) {
                Escribir(otra);
            } else if (k < 82) {
                Restaurar();
            } else if (k < 85) {
                Escribir(ciega);
                ciego_ = ciego_ || GetParam().seguida;
            } else if (k < 86) {
                EnSuLugar();
                ciego_ = ciego_ || GetParam().seguida;
            } else {
                ObraPropia();
            }
            if (HasFatalFailure()) return;
        }
        EXPECT_GT(comparadas_, 60);
        // How often the walk leaves a page learnt depends on its chance (a
        // setting of the connection's own may stop passes for good): after
        // it, the connection still learns where a source's pages start and
        // reads its pages from there.
        SCOPED_TRACE("VQ_SEMILLA=" + std::to_string(semilla) + ", tras el recorrido");
        AprendeTrasElRecorrido();
        if (HasFatalFailure()) return;
    }
}

// Writes no mark sees (rows deleted and changed by a connection with its
// triggers off, a value written in place) after the pages of every source
// were learnt and visited: the view run again shows what the table holds,
// its count and every page.
TEST_P(PaginasAlAzar, LaCargaSiguienteMuestraLoQueHay) {
    for (const Fuente& f : kFuentes) {
        SCOPED_TRACE(std::string(f.desde) + " " + f.columna + (f.descendente ? " desc" : "") + " " + f.condicion);
        f_ = &f;
        Cargar();
        Leer(Pagina(f, 0));
        cnn.EsperarPaginas();
        for (qint64 salto = 0; salto < total_; salto += kTam) Leer(Pagina(f, salto));
        Correr(ciega, QStringLiteral("DELETE FROM aud WHERE menu % 4 = %1; UPDATE aud SET Usuario = 'ZOE', "
                                     "fechaHora = '2024-01-01 00:00:30' WHERE menu % 4 = %2")
                          .arg(Azar(0, 3))
                          .arg(Azar(0, 3)));
        EnSuLugar();
        Cargar();
        for (qint64 salto = 0; salto < total_ + kTam; salto += kTam) Comparar(int(salto / kTam));
        for (int i = 0; i < 20; ++i) Agregar(otra);
    }
}

INSTANTIATE_TEST_SUITE_P(Diarios, PaginasAlAzar,
                         ::testing::Values(Modo{"WAL", true}, Modo{"WAL", false}, Modo{"DELETE", true}),
                         [](const auto& info) {
                             return std::string(info.param.diario) + (info.param.seguida ? "Seguida" : "");
                         });

}  // namespace
