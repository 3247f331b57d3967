// What the record layer learns of a source to read the grid's pages fast
// (where each page starts, how many rows a condition holds) against the
// engine's own answer, while other connections write at random: rows
// appended, updated, replaced and deleted, nulls and ties in every sort
// column that can hold them, the database put back as it was, and writes no
// mark sees (a connection with its triggers turned off, a value written in
// place). Every page read is the statement as written at that moment, and
// every count of a load is the engine's; after a write no mark sees, from
// the next load on.
#include "motores.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/colaciones.h"
#include "platform/ado/sqlite/seguimiento.h"
#include "platform/ado/sqlite/sqlite_backend.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <random>

namespace {

constexpr qint64 kTam = 3;

struct Fuente {
    const char* desde;       // table or view
    const char* condicion;   // the host's condition, "" for none
    const char* columna;     // the sort column
    bool descendente;
};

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
    {"[VTP_vqauditoria_Altas]", "", "fechaHora", false},
    {"[VTP_vqauditoria_Altas]", "", "Usuario", true},
};

// The page after `salto` rows as the grid writes it.
QString Pagina(const Fuente& f, qint64 salto) {
    const QString cond = QString::fromUtf8(f.condicion), columna = QString::fromUtf8(f.columna);
    const QString sentido = f.descendente ? QStringLiteral(" desc") : QString();
    const QString donde = cond.isEmpty() ? QString() : QStringLiteral("where ") + cond + QLatin1Char(' ');
    const QString orden = QStringLiteral(" order by ") + columna + sentido + QLatin1Char(' ');
    return QStringLiteral("SELECT  [menu], [fechaHora], [Usuario], [Accion] FROM (SELECT TOP %1 *  FROM %2 WHERE menu "
                          "NOT IN (SELECT TOP %3 menu FROM %2 %4%5) %6%5) AS Paginacion %4order by Paginacion.%7%8")
        .arg(kTam)
        .arg(QString::fromUtf8(f.desde))
        .arg(salto)
        .arg(donde, orden, cond.isEmpty() ? QString() : QStringLiteral(" and ") + cond, columna, sentido);
}

QString Cuenta(const Fuente& f) {
    return QStringLiteral("SELECT COUNT(*) AS Total FROM (select * from %1 %2) Conteo")
        .arg(QString::fromUtf8(f.desde),
             *f.condicion ? QStringLiteral("where ") + QString::fromUtf8(f.condicion) : QString());
}

struct Modo {
    const char* diario;
    bool seguida;   // the table keeps its mark
};

class PaginasAlAzar : public ::testing::TestWithParam<Modo> {
protected:
    void SetUp() override {
        ASSERT_TRUE(entorno.Valido());
        ASSERT_TRUE(cnn.Open(prueba_ado::CadenaSqlite(QStringLiteral("AZAR"))))
            << cnn.errors().Item(0).Description.toStdString();
        ASSERT_TRUE(cnn.Execute(QStringLiteral("PRAGMA journal_mode='%1'").arg(QString::fromUtf8(GetParam().diario))));
        const QByteArray archivo = QFile::encodeName(ado::SqliteBackend::ArchivoBase(QStringLiteral("AZAR")));
        for (sqlite3** db : {&otra, &ciega}) {
            ASSERT_EQ(sqlite3_open(archivo.constData(), db), SQLITE_OK);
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
               "WHERE [Accion] <> 'Baja';");
        for (int i = 0; i < 60; ++i) Agregar(otra);
        if (GetParam().seguida) {
            QString error;
            ASSERT_TRUE(ado::sqlite::InstalarSeguimiento(otra, QStringLiteral("aud"), &error)) << error.toStdString();
        }
    }
    void TearDown() override {
        sqlite3_close(otra);
        sqlite3_close(ciega);
        sqlite3_close(copia);
    }

    void Correr(sqlite3* db, const QString& sql) {
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
        EXPECT_EQ(rc, SQLITE_OK) << error << "\n" << qPrintable(sql);
        sqlite3_free(error);
    }

    // Values from a few, so that every sort column has ties; a null now and
    // then where the column takes one.
    QString Fecha() { return QStringLiteral("'2024-01-01 00:%1:00'").arg(Azar(0, 9), 2, 10, QLatin1Char('0')); }
    QString Usuario() {
        static const char* const kUsuarios[] = {"NULL", "'ANA'", "'ana '", "'BETO'", "'CARLOS'", "'Ángel'"};
        return QString::fromUtf8(kUsuarios[Azar(0, 5)]);
    }
    QString Accion() {
        static const char* const kAcciones[] = {"NULL", "'Alta'", "'Baja'", "'Modificación'"};
        return QString::fromUtf8(kAcciones[Azar(0, 3)]);
    }
    int Azar(int desde, int hasta) { return std::uniform_int_distribution<int>(desde, hasta)(azar_); }

    void Agregar(sqlite3* db) {
        Correr(db, QStringLiteral("INSERT INTO aud (fechaHora, Usuario, Accion, menu) VALUES (%1, %2, %3, %4)")
                       .arg(Fecha(), Usuario(), Accion())
                       .arg(++menu_));
    }
    // A write by another workstation.
    void Escribir(sqlite3* db) {
        const int k = Azar(0, 9);
        if (k < 5) {
            for (int i = Azar(1, 9); i > 0; --i) Agregar(db);
        } else if (k < 7) {
            Correr(db, QStringLiteral("UPDATE aud SET Usuario = %1 WHERE menu % 7 = %2").arg(Usuario()).arg(Azar(0, 6)));
            Correr(db, QStringLiteral("UPDATE aud SET fechaHora = %1, Accion = %2 WHERE menu % 11 = %3")
                           .arg(Fecha(), Accion())
                           .arg(Azar(0, 10)));
        } else if (k < 8) {
            // A row written again under its key: deleted and appended.
            Correr(db, QStringLiteral("INSERT OR REPLACE INTO aud (fechaHora, Usuario, Accion, menu) SELECT %1, %2, %3, "
                                      "menu FROM aud ORDER BY random() LIMIT 1")
                           .arg(Fecha(), Usuario(), Accion()));
        } else {
            Correr(db, QStringLiteral("DELETE FROM aud WHERE menu % 5 = %1 AND rowid IN (SELECT rowid FROM aud "
                                      "ORDER BY random() LIMIT %2)")
                           .arg(Azar(0, 4))
                           .arg(Azar(1, 8)));
        }
    }
    // A value written in place, of the same length (an "Alta" made "Baja"
    // or the other way round): no trigger fires. (An indexed column cannot
    // be written so.)
    void EnSuLugar() {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(otra, "SELECT rowid FROM aud WHERE length(Accion) = 4 ORDER BY random() LIMIT 1", -1, &st,
                           nullptr);
        const bool hay = sqlite3_step(st) == SQLITE_ROW;
        const sqlite3_int64 fila = hay ? sqlite3_column_int64(st, 0) : 0;
        sqlite3_finalize(st);
        if (!hay) return;
        sqlite3_blob* blob = nullptr;
        ASSERT_EQ(sqlite3_blob_open(otra, "main", "aud", "Accion", fila, 1, &blob), SQLITE_OK) << sqlite3_errmsg(otra);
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

    QStringList Filas(const QString& sql, bool comoEscrita) {
        cnn.SetPaginasComoEscritas(comoEscrita);
        ado::Recordset rs;
        QStringList r;
        if (!rs.Open(sql, cnn)) r << QStringLiteral("ERROR ") + cnn.errors().Item(0).Description;
        for (; rs.State() == ado::adStateOpen && !rs.Eof(); rs.MoveNext())
            r << rs.Valor(0).toString() + QLatin1Char('|') + rs.Valor(1).toString() + QLatin1Char('|') +
                     rs.Valor(2).toString() + QLatin1Char('|') + rs.Valor(3).toString();
        cnn.SetPaginasComoEscritas(false);
        return r;
    }
    qint64 Contar(const Fuente& f, bool comoEscrita) {
        cnn.SetPaginasComoEscritas(comoEscrita);
        ado::Recordset rs;
        EXPECT_TRUE(rs.Open(Cuenta(f), cnn)) << cnn.errors().Item(0).Description.toStdString();
        cnn.SetPaginasComoEscritas(false);
        return rs.State() == ado::adStateOpen ? rs.Valor(0).toLongLong() : -1;
    }

    prueba_ado::Entorno entorno;
    ado::Connection cnn;
    sqlite3* otra = nullptr;
    sqlite3* ciega = nullptr;
    sqlite3* copia = nullptr;
    std::mt19937 azar_{20261215};
    int menu_ = 0;
};

TEST_P(PaginasAlAzar, CadaPaginaYCadaCuentaSonLasDelMotor) {
    for (const unsigned semilla : {1u, 2u, 3u}) {
        azar_.seed(semilla);
        const Fuente* f = &kFuentes[0];
        qint64 total = Contar(*f, false);
        // A write no mark sees leaves what was learnt wrong until the next load.
        bool ciego = false;
        int comparadas = 0;
        for (int paso = 0; paso < 300; ++paso) {
            SCOPED_TRACE("semilla " + std::to_string(semilla) + ", paso " + std::to_string(paso) + ", " + f->desde +
                         " " + f->columna + (f->descendente ? " desc" : "") + " " + f->condicion);
            const int k = Azar(0, 99);
            if (k < 40) {
                const qint64 salto = kTam * Azar(0, int(total / kTam) + 1);
                const QString sql = Pagina(*f, salto);
                const QStringList leidas = Filas(sql, false);
                const QStringList escritas = Filas(sql, true);
                ASSERT_FALSE(escritas.value(0).startsWith(QStringLiteral("ERROR"))) << qPrintable(escritas.value(0));
                if (!ciego) {
                    ++comparadas;
                    EXPECT_EQ(leidas.join(QLatin1Char(' ')).toStdString(), escritas.join(QLatin1Char(' ')).toStdString())
                        << "salto " << salto;
                }
            } else if (k < 48) {
                // A load: the view run again, "Actualizar", or another source.
                if (k < 44) f = &kFuentes[Azar(0, int(std::size(kFuentes)) - 1)];
                total = Contar(*f, false);
                EXPECT_EQ(total, Contar(*f, true));
                ciego = false;
            } else if (k < 56) {
                cnn.EsperarPaginas();
            } else if (k < 90) {
                Escribir(otra);
            } else if (k < 92) {
                Restaurar();
            } else if (k < 96) {
                Escribir(ciega);
                ciego = ciego || GetParam().seguida;
            } else {
                EnSuLugar();
                ciego = ciego || GetParam().seguida;
            }
        }
        EXPECT_GT(comparadas, 40);
    }
}

// Writes no mark sees (rows deleted and changed by a connection with its
// triggers off, a value written in place) after the pages of every source
// were learnt and visited: the view run again shows what the table holds,
// its count and every page.
TEST_P(PaginasAlAzar, LaCargaSiguienteMuestraLoQueHay) {
    for (const Fuente& f : kFuentes) {
        SCOPED_TRACE(std::string(f.desde) + " " + f.columna + (f.descendente ? " desc" : "") + " " + f.condicion);
        qint64 total = Contar(f, false);
        Filas(Pagina(f, 0), false);
        cnn.EsperarPaginas();
        for (qint64 salto = 0; salto < total; salto += kTam) Filas(Pagina(f, salto), false);
        Correr(ciega, QStringLiteral("DELETE FROM aud WHERE menu % 4 = %1; UPDATE aud SET Usuario = 'ZOE', "
                                     "fechaHora = '2024-01-01 00:00:30' WHERE menu % 4 = %2")
                          .arg(Azar(0, 3))
                          .arg(Azar(0, 3)));
        EnSuLugar();
        total = Contar(f, false);
        EXPECT_EQ(total, Contar(f, true));
        for (qint64 salto = 0; salto < total + kTam; salto += kTam) {
            const QString sql = Pagina(f, salto);
            EXPECT_EQ(Filas(sql, false).join(QLatin1Char(' ')).toStdString(),
                      Filas(sql, true).join(QLatin1Char(' ')).toStdString())
                << "salto " << salto;
        }
        for (int i = 0; i < 20; ++i) Agregar(otra);
    }
}

INSTANTIATE_TEST_SUITE_P(Diarios, PaginasAlAzar,
                         ::testing::Values(Modo{"WAL", true}, Modo{"WAL", false}, Modo{"DELETE", true}),
                         [](const auto& info) {
                             return std::string(info.param.diario) + (info.param.seguida ? "Seguida" : "");
                         });

}  // namespace
