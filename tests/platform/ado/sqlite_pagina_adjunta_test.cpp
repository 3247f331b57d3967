// What the record layer learns of a source whose condition reads a database
// attached to the grid's connection (directly, or through a temporary view
// over it), or that is such a view: another connection commits there, and
// the database under that name is detached and another one attached, while
// the grid loads and pages. Every count and every page is the engine's
// answer to the statement as written at that moment; the count kept with
// nothing committed since still answers, and a source of the main database
// alone is still learnt with a database attached.
//
// VQ_SEMILLA=n runs that one seed.
#include "fuentes_grilla.h"
#include "motores.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/colaciones.h"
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

// The main database's table "aud", and each attached one's "u".
QString Tabla(const QString& t) {
    return QStringLiteral("CREATE TABLE %1 (fechaHora DATETIME COLLATE SQLFECHA NOT NULL, Usuario VARCHAR(50) COLLATE "
                          "SQLSRV, Accion VARCHAR(60) COLLATE SQLSRV, menu INT NOT NULL UNIQUE);"
                          "CREATE INDEX ix_%1_fecha ON %1 (fechaHora); CREATE INDEX ix_%1_usuario ON %1 (Usuario, fechaHora);")
        .arg(t);
}

using Fuente = prueba_ado::FuenteGrilla;

const Fuente kFuentes[] = {
    {"aud", "menu IN (SELECT menu FROM extra.u)", "Usuario", false},
    // A temporary view over it, in the condition and as the source.
    {"aud", "Usuario IN (SELECT Usuario FROM tu WHERE Accion IS NOT NULL)", "fechaHora", true},
    {"tu", "", "Usuario", false},
    {"tu", "Accion LIKE 'a%'", "fechaHora", true},
    // The main database alone.
    {"aud", "Usuario >= 'B'", "Usuario", false},
    {"aud", "", "fechaHora", false},
};

QString Pagina(const Fuente& f, qint64 salto) { return prueba_ado::PaginaGrilla(f, kTam, salto); }
QString Cuenta(const Fuente& f) { return prueba_ado::CuentaGrilla(f); }

// The grid's connection with EXTRA_A attached as "extra" and the temporary
// view "tu" over its table "u"; EXTRA_B has a table of the same schema (the
// same schema version) and other rows. Each database has a connection of another
// workstation.
class BaseAdjunta : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(entorno.Valido());
        entorno.App().ahora = QDateTime(QDate(2024, 1, 1), QTime(0, 4));
        ASSERT_TRUE(cnn.Open(prueba_ado::CadenaSqlite(QStringLiteral("ADJ"), QStringLiteral("ANA")))) << Error().toStdString();
        cnn.SetCommandTimeout(5);
        const QString bases[] = {QStringLiteral("ADJ"), QStringLiteral("EXTRA_A"), QStringLiteral("EXTRA_B")};
        for (int i = 0; i < 3; ++i) {
            archivos_[i] = ado::SqliteBackend::ArchivoBase(bases[i]);
            ASSERT_EQ(sqlite3_open(QFile::encodeName(archivos_[i]).constData(), &otras_[i]), SQLITE_OK);
            ado::sqlite::RegistrarColaciones(otras_[i]);
            sqlite3_busy_timeout(otras_[i], 2000);
            Correr(otras_[i], QStringLiteral("PRAGMA journal_mode=WAL"));
            Correr(otras_[i], Tabla(i == 0 ? QStringLiteral("aud") : QStringLiteral("u")));
        }
        Adjuntar(1);
        Propia(QStringLiteral("CREATE TEMP VIEW tu AS SELECT * FROM extra.u"));
    }
    void TearDown() override {
        for (sqlite3* db : otras_) sqlite3_close(db);
    }

    void Correr(sqlite3* db, const QString& sql) {
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
        EXPECT_EQ(rc, SQLITE_OK) << error << "\n" << qPrintable(sql);
        sqlite3_free(error);
    }
    void Propia(const QString& sql) { EXPECT_TRUE(cnn.Execute(sql)) << qPrintable(sql) << ": " << Error().toStdString(); }
    QString Error() const { return cnn.errors().Count() > 0 ? cnn.errors().Item(0).Description : QString(); }
    // EXTRA_A (1) or EXTRA_B (2) as "extra", in place of the one attached.
    void Adjuntar(int cual) {
        if (adjunta_ > 0) Propia(QStringLiteral("DETACH DATABASE extra"));
        Propia(QStringLiteral("ATTACH DATABASE '%1' AS extra").arg(archivos_[cual]));
        adjunta_ = cual;
    }

    int Azar(int desde, int hasta) { return std::uniform_int_distribution<int>(desde, hasta)(azar_); }
    // Values from a few, so that every sort column has ties; a null where the column takes one.
    QString Alta(const QString& tabla, int menu) {
        static const char* const kUsuarios[] = {"NULL", "'ANA'", "'ana '", "'BETO'", "'CARLOS'", "'Ángel'"};
        static const char* const kAcciones[] = {"NULL", "'Alta'", "'Baja'", "'alta'"};
        return QStringLiteral("INSERT OR IGNORE INTO %1 (fechaHora, Usuario, Accion, menu) VALUES "
                              "('2024-01-01 00:%2:00', %3, %4, %5)")
            .arg(tabla)
            .arg(Azar(0, 5), 2, 10, QLatin1Char('0'))
            .arg(QString::fromUtf8(kUsuarios[Azar(0, 5)]), QString::fromUtf8(kAcciones[Azar(0, 3)]))
            .arg(menu);
    }
    // A commit of another workstation: rows added (under keys main's table
    // has too, or new ones), changed or deleted.
    void Escribir(int cual) {
        sqlite3* db = otras_[cual];
        const QString t = cual == 0 ? QStringLiteral("aud") : QStringLiteral("u");
        const int k = Azar(0, 5);
        if (k < 3) {
            QStringList altas;
            for (int i = Azar(1, 6); i > 0; --i) altas << Alta(t, Azar(1, menu_ + 10));
            Correr(db, altas.join(QLatin1Char(';')));
            menu_ += 4;
        } else if (k < 4) {
            Correr(db, QStringLiteral("UPDATE %1 SET Usuario = NULL, Accion = 'alta' WHERE menu % 5 = %2").arg(t).arg(Azar(0, 4)));
        } else {
            Correr(db, QStringLiteral("DELETE FROM %1 WHERE menu % 4 = %2 AND rowid % 3 = %3").arg(t).arg(Azar(0, 3)).arg(Azar(0, 2)));
        }
    }

    QString Leer(const QString& sql, bool comoEscrita = false) { return prueba_ado::LeerComoGrilla(cnn, sql, comoEscrita); }
    // A load: its count through the layer against the statement as written.
    qint64 Cargar(const Fuente& f) {
        const QString leida = Leer(Cuenta(f));
        EXPECT_EQ(leida.toStdString(), Leer(Cuenta(f), true).toStdString());
        return leida.toLongLong();
    }
    void Comparar(const Fuente& f, qint64 salto) {
        const QString sql = Pagina(f, salto);
        EXPECT_EQ(Leer(sql).toStdString(), Leer(sql, true).toStdString()) << "salto " << salto;
    }
    // The work a load does, on the layer's clock moved at each reading.
    qint64 Trabajo(const Fuente& f) {
        reloj.reloj.porLectura = 1;
        const QDateTime antes = entorno.App().ahora;
        Leer(Cuenta(f));
        reloj.reloj.porLectura = 0;
        return antes.msecsTo(entorno.App().ahora);
    }

    prueba_ado::Entorno entorno;
    prueba::ConRelojCapa reloj{entorno.App()};
    ado::Connection cnn;
    QString archivos_[3];
    sqlite3* otras_[3] = {};   // main, EXTRA_A, EXTRA_B
    int adjunta_ = 0;
    std::mt19937 azar_{20240305};
    int menu_ = 0;
};

// The grid counts over the attached database (through its table and through
// a temporary view), another workstation commits there: each load of the
// grid is the engine's count, 5, then 12, then 2; another database attached
// under the name gives its own. With nothing committed, the count kept
// answers (the engine does not count again).
TEST_F(BaseAdjunta, LaCuentaSigueLasConfirmacionesDeLaBaseAdjunta) {
    QStringList filas;
    for (int menu = 1; menu <= 3000; ++menu)
        filas << QStringLiteral("('2024-01-01 00:00:00', 'ANA', 'Alta', %1)").arg(menu);
    Correr(otras_[0], QStringLiteral("INSERT INTO aud VALUES ") + filas.join(QLatin1Char(',')));
    Correr(otras_[2], "INSERT INTO u VALUES ('2024-01-01 00:00:00', 'BETO', 'Alta', 7)");
    const struct {
        Fuente fuente;
        qint64 cuentas[4];   // at first, after 7 rows added, after 10 deleted, with EXTRA_B
    } casos[] = {
        {{"aud", "menu IN (SELECT menu FROM extra.u)", "Usuario", false}, {5, 12, 2, 1}},
        {{"aud", "menu IN (SELECT menu FROM tu)", "Usuario", false}, {5, 12, 2, 1}},
        {{"tu", "", "Usuario", false}, {5, 12, 2, 1}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.fuente.desde) + " " + c.fuente.condicion);
        Correr(otras_[1], "DELETE FROM u; INSERT INTO u VALUES ('2024-01-01 00:00:00', 'BETO', 'Alta', 1), "
                          "('2024-01-01 00:00:00', 'BETO', NULL, 2), ('2024-01-01 00:00:00', NULL, 'Alta', 3), "
                          "('2024-01-01 00:00:00', 'BETO', 'alta', 4), ('2024-01-01 00:00:00', 'BETO', 'Baja', 5)");
        Adjuntar(1);
        EXPECT_EQ(Cargar(c.fuente), c.cuentas[0]);
        Comparar(c.fuente, kTam);
        EXPECT_EQ(Cargar(c.fuente), c.cuentas[0]);
        Correr(otras_[1], "INSERT INTO u SELECT fechaHora, Usuario, Accion, menu + 5 FROM u WHERE menu <= 5;"
                          "INSERT INTO u SELECT fechaHora, Usuario, Accion, menu + 10 FROM u WHERE menu <= 2");
        for (int i = 0; i < 2; ++i) EXPECT_EQ(Cargar(c.fuente), c.cuentas[1]);
        Comparar(c.fuente, kTam);
        Correr(otras_[1], "DELETE FROM u WHERE menu > 2");
        for (int i = 0; i < 2; ++i) EXPECT_EQ(Cargar(c.fuente), c.cuentas[2]);
        Adjuntar(2);
        EXPECT_EQ(Cargar(c.fuente), c.cuentas[3]);
        Comparar(c.fuente, 0);
        Adjuntar(1);
        EXPECT_EQ(Cargar(c.fuente), c.cuentas[2]);
    }
    // A count that reads every row of the main table is kept while nothing
    // is committed anywhere, and counted again after a commit in the attached one.
    const Fuente f{"aud", "Accion IN (SELECT Accion FROM extra.u)", "Usuario", false};
    EXPECT_EQ(Cargar(f), 3000);
    Comparar(f, kTam);
    const qint64 guardada = Trabajo(f);
    Correr(otras_[1], "UPDATE u SET Usuario = 'ZOE'");
    const qint64 contando = Trabajo(f);
    EXPECT_GT(contando, 10 * guardada) << contando << " " << guardada;
    EXPECT_EQ(Cargar(f), 3000);
    Correr(otras_[1], "UPDATE u SET Accion = 'Baja'");
    EXPECT_EQ(Cargar(f), 0);
    EXPECT_LT(10 * Trabajo(f), contando);
}

// At random, reproducibly from a seed: loads and pages of every source, other
// workstations' commits to the attached databases and to the main one (ties
// and nulls in every sort column that takes them), passes on another thread,
// and the attached database detached and another (or the same) attached.
// After the walk, a source of the main database alone is learnt: its pages
// but the first are read from where they start.
TEST_F(BaseAdjunta, CadaCuentaYCadaPaginaSonLasDelMotor) {
    for (const unsigned semilla : Semillas()) {
        azar_.seed(semilla);
        Correr(otras_[0], QStringLiteral("DELETE FROM aud"));
        for (int i = 1; i < 3; ++i) Correr(otras_[i], QStringLiteral("DELETE FROM u"));
        menu_ = 0;
        for (int i = 0; i < 3; ++i)
            for (int n = 0; n < 12; ++n) Escribir(i);
        const Fuente* f = &kFuentes[0];
        qint64 total = Cargar(*f);
        for (int paso = 0; paso < 300; ++paso) {
            SCOPED_TRACE("VQ_SEMILLA=" + std::to_string(semilla) + ", paso " + std::to_string(paso) + ", " + f->desde +
                         " " + f->columna + " " + f->condicion + ", adjunta " + std::to_string(adjunta_));
            const int k = Azar(0, 99);
            if (k < 40) {
                Comparar(*f, kTam * Azar(0, int(total / kTam) + 1));
            } else if (k < 50) {
                if (k < 45) f = &kFuentes[Azar(0, int(std::size(kFuentes)) - 1)];
                total = Cargar(*f);
            } else if (k < 70) {
                Escribir(Azar(1, 2));
            } else if (k < 80) {
                Escribir(0);
            } else if (k < 88) {
                cnn.EsperarPaginas();
            } else if (k < 94) {
                Adjuntar(Azar(1, 2));
            } else {
                // Detached: what reads it fails the same both ways.
                Propia(QStringLiteral("DETACH DATABASE extra"));
                const QString sin = Leer(Cuenta(kFuentes[2]));
                EXPECT_TRUE(sin.startsWith(QStringLiteral("ERROR"))) << qPrintable(sin);
                Cargar(*f);
                adjunta_ = 0;
                Adjuntar(Azar(1, 2));
            }
            if (HasFatalFailure()) return;
        }
        SCOPED_TRACE("VQ_SEMILLA=" + std::to_string(semilla) + ", tras el recorrido");
        for (int i = 0; i < 60; ++i) Correr(otras_[0], Alta(QStringLiteral("aud"), ++menu_ + 1000));
        f = &kFuentes[4];
        total = Cargar(*f);
        cnn.EsperarPaginas();
        const qint64 paginas = (total + kTam - 1) / kTam;
        ASSERT_GT(paginas, 4);
        for (int p = 0; p < paginas; ++p) Comparar(*f, kTam * p);
        cnn.EsperarPaginas();
        int buscadas = 0;
        cnn.SetObservadorLecturas([&](ado::PasoLectura p) { buscadas += p == ado::PasoLectura::Buscada; });
        for (int p = 0; p < paginas; ++p) Comparar(*f, kTam * p);
        cnn.SetObservadorLecturas({});
        EXPECT_EQ(buscadas, paginas - 1);
    }
}

}  // namespace
