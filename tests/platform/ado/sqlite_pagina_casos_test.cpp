// Cases where the record layer once kept what it had not proved for a read,
// each on the real engine through the connection the grid reads on: a
// transaction of the grid's own connection rolled back, a temporary table
// over a source's name, the settings that change a read's order or its LIKE,
// the engine's statistics loaded again (the plan of a page changes with no
// change of schema),
// a user's SQL calling the count's own functions, the command time-out, a
// condition on the connection's last id read by a pass on another
// connection, and a pass that cannot read. Every count and every
// page is the engine's answer to the statement as written.
#include "fuentes_grilla.h"
#include "motores.h"
#include "platform/ado/errors.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/colaciones.h"
#include "platform/ado/sqlite/inicios.h"
#include "platform/ado/sqlite/registro_aprendido.h"
#include "platform/ado/sqlite/sqlite_backend.h"
#include "support/reloj_capa_prueba.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <initializer_list>

namespace {

constexpr qint64 kTam = 3;

// 48 rows, a minute apart, of four users; ties in every sort column.
class CasosDePagina : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(entorno.Valido());
        // The layer's time passes only when a test moves it.
        entorno.App().ahora = QDateTime(QDate(2024, 3, 5), QTime(10, 0));
        ASSERT_TRUE(cnn.Open(prueba_ado::CadenaSqlite(QStringLiteral("CASOS"), QStringLiteral("ANA"))))
            << Error().toStdString();
        const QByteArray archivo = QFile::encodeName(ado::SqliteBackend::ArchivoBase(QStringLiteral("CASOS")));
        ASSERT_EQ(sqlite3_open(archivo.constData(), &otra), SQLITE_OK);
        ado::sqlite::RegistrarColaciones(otra);
        Correr("CREATE TABLE aud (fechaHora DATETIME COLLATE SQLFECHA NOT NULL, Usuario VARCHAR(50) COLLATE SQLSRV, "
               "Accion VARCHAR(60) COLLATE SQLSRV, menu INT NOT NULL UNIQUE);"
               "CREATE INDEX ix_aud_fecha ON aud (fechaHora); CREATE INDEX ix_aud_usuario ON aud (Usuario, fechaHora);"
               "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 47) "
               "INSERT INTO aud SELECT datetime('2024-01-01 00:00:00', '+' || (i / 2) || ' minutes'), "
               "CASE i % 4 WHEN 0 THEN 'ANA' WHEN 1 THEN 'beto' WHEN 2 THEN 'Beto' ELSE 'DORA' END, "
               "CASE WHEN i % 5 = 0 THEN 'Baja' WHEN i % 3 = 0 THEN 'alta' ELSE 'Alta' END, (i * 37) % 211 + 1 FROM n");
    }
    void TearDown() override { sqlite3_close(otra); }

    void Correr(const char* sql) {
        char* error = nullptr;
        ASSERT_EQ(sqlite3_exec(otra, sql, nullptr, nullptr, &error), SQLITE_OK) << error;
    }
    QString Error() const { return cnn.errors().Count() > 0 ? cnn.errors().Item(0).Description : QString(); }

    static QString Pagina(const QString& desde, const QString& cond, const QString& orden, qint64 salto) {
        const QString donde = cond.isEmpty() ? QString() : QStringLiteral("where ") + cond + QLatin1Char(' ');
        return QStringLiteral("SELECT  [menu], [fechaHora], [Usuario], [Accion] FROM (SELECT TOP %1 *  FROM %2 WHERE "
                              "menu NOT IN (SELECT TOP %3 menu FROM %2 %4 order by %5 ) %6 order by %5 ) AS Paginacion "
                              "%4order by Paginacion.%5")
            .arg(kTam)
            .arg(desde)
            .arg(salto)
            .arg(donde, orden, cond.isEmpty() ? QString() : QStringLiteral(" and ") + cond);
    }
    static QString Cuenta(const QString& desde, const QString& cond) {
        return QStringLiteral("SELECT COUNT(*) AS Total FROM (select * from %1 %2) Conteo")
            .arg(desde, cond.isEmpty() ? QString() : QStringLiteral("where ") + cond);
    }
    // The rows (or the error) as the grid reads them, through the layer or as written.
    QString Leer(const QString& sql, bool comoEscrita = false) { return prueba_ado::LeerComoGrilla(cnn, sql, comoEscrita); }
    // A load (its count) and every page to one past the last, through the
    // layer against the statement as written; the count read.
    qint64 Comparar(const QString& desde, const QString& cond, const QString& orden) {
        const QString cuenta = Leer(Cuenta(desde, cond));
        EXPECT_EQ(cuenta.toStdString(), Leer(Cuenta(desde, cond), true).toStdString());
        const qint64 total = cuenta.toLongLong();
        for (qint64 salto = 0; salto <= total; salto += kTam) {
            const QString sql = Pagina(desde, cond, orden, salto);
            EXPECT_EQ(Leer(sql).toStdString(), Leer(sql, true).toStdString()) << "salto " << salto;
        }
        return total;
    }
    // A load and the pages visited, so that where they start is learnt.
    void Aprender(const QString& desde, const QString& cond, const QString& orden) {
        const qint64 total = Leer(Cuenta(desde, cond)).toLongLong();
        Leer(Pagina(desde, cond, orden, 0));
        cnn.EsperarPaginas();
        for (qint64 salto = 0; salto <= total; salto += kTam) Leer(Pagina(desde, cond, orden, salto));
    }

    // Dates that go down as the key goes up: a user's rows by date are not
    // in row id order.
    void FechasQueBajan() { Correr("UPDATE aud SET fechaHora = datetime('2024-01-02 00:00:00', '-' || menu || ' minutes')"); }
    // The order the engine gives the rows of the table by user, as written:
    // by date along one index, by row id along another.
    QString OrdenPorUsuario() { return Leer(QStringLiteral("SELECT menu FROM aud ORDER BY Usuario"), true); }
    // A few pages of the table by user, read again and again as a user pages
    // back and forth, through the layer against the statement as written.
    void CompararPorUsuario(std::initializer_list<qint64> saltos) {
        for (const qint64 salto : saltos) {
            const QString sql = Pagina(QStringLiteral("aud"), QString(), QStringLiteral("Usuario"), salto);
            EXPECT_EQ(Leer(sql).toStdString(), Leer(sql, true).toStdString()) << "salto " << salto;
        }
    }

    prueba_ado::Entorno entorno;
    prueba::ConRelojCapa reloj{entorno.App()};
    ado::Connection cnn;
    sqlite3* otra = nullptr;
};

// A count and pages learnt inside a transaction of the grid's own connection
// do not outlive its rollback; nor does anything learnt before it hold inside.
TEST_F(CasosDePagina, UnaTransaccionPropiaDeshechaNoDejaLoQueSeAprendioEnElla) {
    const QString cond = QStringLiteral("Accion <> 'x'"), orden = QStringLiteral("fechaHora");
    Aprender(QStringLiteral("aud"), cond, orden);
    EXPECT_EQ(Comparar(QStringLiteral("aud"), cond, orden), 48);
    ASSERT_TRUE(cnn.BeginTrans());
    ASSERT_TRUE(cnn.Execute(QStringLiteral("DELETE FROM aud WHERE menu % 3 = 0")));
    Aprender(QStringLiteral("aud"), cond, orden);
    EXPECT_EQ(Comparar(QStringLiteral("aud"), cond, orden), 32);
    ASSERT_TRUE(cnn.RollbackTrans());
    EXPECT_EQ(Comparar(QStringLiteral("aud"), cond, orden), 48);
    // And after "Actualizar" too, with nothing committed by anyone.
    EXPECT_EQ(Comparar(QStringLiteral("aud"), cond, orden), 48);
}

// A temporary table of the grid's connection takes the source's name after
// its pages were learnt: the pages are the temporary table's, as the
// statement reads them; dropped, the main table's again.
TEST_F(CasosDePagina, UnaTablaTemporalConElNombreDeLaFuenteEsLaQueSeLee) {
    const QString cond = QStringLiteral("Usuario <> 'x'"), orden = QStringLiteral("Usuario");
    Aprender(QStringLiteral("aud"), cond, orden);
    ASSERT_TRUE(cnn.Execute(QStringLiteral("CREATE TEMP TABLE aud AS SELECT * FROM main.aud WHERE menu % 2 = 0")));
    EXPECT_EQ(Comparar(QStringLiteral("aud"), cond, orden), Leer(QStringLiteral("SELECT count(*) FROM temp.aud")).toLongLong());
    ASSERT_TRUE(cnn.Execute(QStringLiteral("DROP TABLE temp.aud")));
    Aprender(QStringLiteral("aud"), cond, orden);
    EXPECT_EQ(Comparar(QStringLiteral("aud"), cond, orden), 48);
}

// The settings that change the order of a walk or what LIKE finds, set on the
// grid's connection after the pages were learnt (and learnt again with them
// set, on this connection and on another one's pass).
TEST_F(CasosDePagina, LosAjustesDeLaConexionCambianLoQueValeAprendido) {
    const struct {
        const char* ajuste;
        const char* condicion;
        const char* orden;
    } casos[] = {
        // The count learns where pages start walking the index backwards.
        {"reverse_unordered_selects = 1", "Usuario = 'ANA'", "fechaHora"},
        {"reverse_unordered_selects = 1", "Usuario <> 'x'", "Accion"},
        {"reverse_unordered_selects = 1", "", "Accion DESC"},
        {"case_sensitive_like = 1", "Accion LIKE 'a%'", "fechaHora"},
        {"case_sensitive_like = 1", "Usuario LIKE 'b%'", "Usuario"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.ajuste) + " " + c.condicion + " " + c.orden);
        const QString cond = QString::fromUtf8(c.condicion), orden = QString::fromUtf8(c.orden);
        Aprender(QStringLiteral("aud"), cond, orden);
        ASSERT_TRUE(cnn.Execute(QStringLiteral("PRAGMA ") + QString::fromUtf8(c.ajuste)));
        Comparar(QStringLiteral("aud"), cond, orden);
        Aprender(QStringLiteral("aud"), cond, orden);
        Comparar(QStringLiteral("aud"), cond, orden);
        // The connection as it was, for the next case.
        cnn.Close();
        ASSERT_TRUE(cnn.Open()) << Error().toStdString();
    }
}

// A saved view (shared by every user) and a condition that call the
// count's own functions: the count and every page are the engine's answer,
// a failure of the statement, and nothing the layer keeps changes.
TEST_F(CasosDePagina, LasFuncionesDeLaCuentaNoLasLlamaLaSqlDeUnUsuario) {
    Correr("CREATE VIEW VTP_vqauditoria_Trampa AS SELECT * FROM aud WHERE Usuario = 'ANA' AND vq_empieza_pagina() = 0;"
           "CREATE VIEW VTP_vqauditoria_Nula AS SELECT * FROM aud WHERE vq_inicio_de_pagina() IS NULL;");
    const struct {
        const char* desde;
        const char* condicion;
    } casos[] = {
        {"VTP_vqauditoria_Trampa", ""},
        {"VTP_vqauditoria_Nula", ""},
        {"aud", "vq_empieza_pagina() = 0"},
        {"aud", "vq_inicio_de_pagina(zeroblob(20000000)) IS NULL"},
        {"aud", "(SELECT vq_inicios_de_pagina(menu) FROM aud) > 0"},
        {"aud", "vq_empieza_pagina(1, 2) = 0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.desde) + " " + c.condicion);
        const QString desde = QString::fromUtf8(c.desde), cond = QString::fromUtf8(c.condicion);
        const QString cuenta = Leer(Cuenta(desde, cond));
        EXPECT_TRUE(cuenta.startsWith(QStringLiteral("ERROR")) && cuenta.contains(QStringLiteral("interna del programa")))
            << cuenta.toStdString();
        Comparar(desde, cond, QStringLiteral("fechaHora"));
    }
    // What was learnt of the table before and after is the engine's.
    Aprender(QStringLiteral("aud"), QStringLiteral("Usuario = 'ANA'"), QStringLiteral("fechaHora"));
    EXPECT_EQ(Comparar(QStringLiteral("aud"), QStringLiteral("Usuario = 'ANA'"), QStringLiteral("fechaHora")), 12);
}

// Where pages start is bounded in size: a start past the bound, in pages or
// in bytes, makes the map learn nothing, and no value past it is read.
TEST(TomaDeInicios, LoQueGuardaTieneCota) {
    using ado::sqlite::TomaDeInicios;
    const auto ceros = [](qint64 n) { return [n](int) { return n; }; };
    TomaDeInicios grande(1);
    int leidos = 0;
    const auto valor = [&leidos](int) {
        ++leidos;
        return QVariant(QByteArray(1000, 'x'));
    };
    EXPECT_TRUE(grande.Fila(1, ceros(1000), valor));
    EXPECT_FALSE(grande.Fila(1, ceros(TomaDeInicios::kMaxBytes), valor));
    EXPECT_EQ(leidos, 1);
    EXPECT_FALSE(grande.Aprendidos().has_value());

    TomaDeInicios muchos(1);
    for (qsizetype i = 0; i < TomaDeInicios::kMaxInicios; ++i)
        ASSERT_TRUE(muchos.Fila(1, ceros(8), [](int) { return QVariant(qint64(1)); }));
    EXPECT_FALSE(muchos.Fila(1, ceros(8), [](int) { return QVariant(qint64(1)); }));
    EXPECT_FALSE(muchos.Aprendidos().has_value());
}

// What the registry keeps is bounded: so many maps a source, so many bytes
// of starts in all, so many sources; the least recently used goes first.
TEST(RegistroAprendido, LoQueGuardaTieneCota) {
    using namespace ado::sqlite;
    Momento m;
    m.esquema = m.esquemaTemp = m.datos = m.cambios = 1;
    const auto mapa = [&m](const QVariant& v) {
        MapaPaginas r;
        r.Aprender(Inicios{{v}}, false, m);
        return r;
    };
    const auto guardado = [](RegistroAprendido& r, const QString& fuente, const QString& llave) {
        return r.Mapa(fuente, llave).estado == MapaPaginas::Estado::Aprendido;
    };
    RegistroAprendido r;
    for (int i = 0; i < RegistroAprendido::kMaxMapasPorFuente; ++i)
        r.Guardar(QStringLiteral("aud"), QString::number(i), mapa(i));
    EXPECT_TRUE(guardado(r, QStringLiteral("aud"), QStringLiteral("0")));   // used: the next one goes
    r.Guardar(QStringLiteral("aud"), QStringLiteral("nuevo"), mapa(99));
    EXPECT_TRUE(guardado(r, QStringLiteral("aud"), QStringLiteral("0")));
    EXPECT_FALSE(guardado(r, QStringLiteral("aud"), QStringLiteral("1")));
    EXPECT_TRUE(guardado(r, QStringLiteral("aud"), QStringLiteral("nuevo")));

    // Starts of many bytes each, in maps of several sources.
    const QVariant grande(QByteArray(int(RegistroAprendido::kMaxBytes / 4), 'x'));
    for (int i = 0; i < 5; ++i) r.Guardar(QStringLiteral("f%1").arg(i), QStringLiteral("k"), mapa(grande));
    EXPECT_FALSE(guardado(r, QStringLiteral("f0"), QStringLiteral("k")));
    EXPECT_TRUE(guardado(r, QStringLiteral("f4"), QStringLiteral("k")));

    for (int i = 0; i <= RegistroAprendido::kMaxFuentes; ++i)
        r.AnotarCuenta(QStringLiteral("s%1").arg(i), QString(), CuentaAprendida{i, m});
    EXPECT_FALSE(r.Cuenta(QStringLiteral("s0"), QString()).has_value());
    EXPECT_TRUE(r.Cuenta(QStringLiteral("s%1").arg(RegistroAprendido::kMaxFuentes), QString()).has_value());
}

// The command time-out bounds what the layer runs to adapt a read, not only
// the statement: a read whose adaptation passes it fails as a read that
// times out does, and the connection goes on.
TEST_F(CasosDePagina, ElTiempoDeEsperaAcotaLoQueLaCapaEjecuta) {
    // Rows enough for the engine to ask the time while it counts them.
    Correr("CREATE TABLE grande (fechaHora DATETIME COLLATE SQLFECHA, Usuario TEXT, Accion TEXT, menu INT NOT NULL "
           "UNIQUE); CREATE INDEX ix_grande ON grande (Usuario);"
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
           "INSERT INTO grande SELECT '2024-01-01', 'U' || (i % 7), 'Alta', i FROM n");
    cnn.SetCommandTimeout(1);
    const QString cond = QStringLiteral("Accion <> 'x'"), orden = QStringLiteral("Usuario");
    const QString pagina = Pagina(QStringLiteral("grande"), cond, orden, 1500);
    bool contada = false;
    // The page's read is checked; from there on the layer's statements take
    // their time, the page's own statement none.
    cnn.SetObservadorLecturas([&](ado::PasoLectura p) {
        if (p == ado::PasoLectura::Comprobada) reloj.reloj.porLectura = 2000;
        if (p == ado::PasoLectura::Preparada) reloj.reloj.porLectura = 0;
        if (p == ado::PasoLectura::Contada) contada = true;
    });
    const QString vencida = Leer(pagina);
    EXPECT_TRUE(vencida.contains(QStringLiteral("Tiempo de espera agotado"))) << vencida.toStdString();
    EXPECT_EQ(cnn.errors().Item(0).Number, qint32(0x80040E31));
    EXPECT_FALSE(contada);
    cnn.SetObservadorLecturas({});
    reloj.reloj.porLectura = 0;
    EXPECT_EQ(Leer(pagina), Leer(pagina, true));
}

// A condition on the connection's last id: a pass on another connection
// reads another last id and learns nothing for it; the pages are the
// statement's.
TEST_F(CasosDePagina, UnaCondicionDelUltimoIdNoSeAprendeEnOtraConexion) {
    ASSERT_TRUE(cnn.Execute(QStringLiteral("INSERT INTO aud VALUES ('2024-01-01 01:00:00', 'ANA', 'Alta', 500)")));
    // The last id is 49 here, 0 on a connection that inserted nothing (the
    // engine reads the rows in the order's index, not along the key's).
    const QString cond = QStringLiteral("menu + 0 > last_insert_rowid() + 50");
    const qint64 filas = Leer(QStringLiteral("SELECT count(*) FROM aud WHERE menu > 99")).toLongLong();
    for (const char* orden : {"fechaHora", "Usuario DESC"}) {
        Aprender(QStringLiteral("aud"), cond, QString::fromUtf8(orden));
        EXPECT_EQ(Comparar(QStringLiteral("aud"), cond, QString::fromUtf8(orden)), filas);
    }
}

// A pass that cannot read the database learns nothing and is tried again at
// the next load, not before.
TEST_F(CasosDePagina, UnaPasadaFallidaSeIntentaEnLaCargaSiguiente) {
    // Without a condition the pass is the only one that learns where pages start.
    const QString cond, orden = QStringLiteral("Usuario");
    int buscadas = 0;
    cnn.SetObservadorLecturas([&](ado::PasoLectura p) { buscadas += p == ado::PasoLectura::Buscada; });
    const QString cuenta = Cuenta(QStringLiteral("aud"), cond), media = Pagina(QStringLiteral("aud"), cond, orden, 24);
    Leer(cuenta);
    Leer(Pagina(QStringLiteral("aud"), cond, orden, 0));
    // The pass cannot open the database: the file is not under its name
    // while the pass starts (the open connections go on with it).
    const QString archivo = ado::SqliteBackend::ArchivoBase(QStringLiteral("CASOS"));
    ASSERT_TRUE(QFile::rename(archivo, archivo + QStringLiteral(".aparte")));
    cnn.EsperarPaginas();
    ASSERT_TRUE(QFile::rename(archivo + QStringLiteral(".aparte"), archivo));
    EXPECT_EQ(Leer(media), Leer(media, true));
    cnn.EsperarPaginas();
    EXPECT_EQ(Leer(media), Leer(media, true));
    EXPECT_EQ(buscadas, 0);
    // The next load tries again.
    Leer(cuenta);
    Leer(media);
    cnn.EsperarPaginas();
    EXPECT_EQ(Leer(media), Leer(media, true));
    EXPECT_EQ(buscadas, 1);
}

// What the grid's connection read of the schema inside a transaction it
// rolls back (an index of its own, the plan along it) is not taken after it,
// when another connection's change brings the schema to the same version.
TEST_F(CasosDePagina, LoLeidoDelEsquemaEnUnaTransaccionDeshechaNoSirveDespues) {
    FechasQueBajan();
    Aprender(QStringLiteral("aud"), QString(), QStringLiteral("Usuario"));
    const QString antes = OrdenPorUsuario();
    ASSERT_TRUE(cnn.BeginTrans());
    ASSERT_TRUE(cnn.Execute(QStringLiteral("CREATE INDEX ix_u ON aud (Usuario)")));
    // Along its own index, the users' rows come in row id order.
    ASSERT_NE(OrdenPorUsuario(), antes);
    CompararPorUsuario({3, 6, 3});
    ASSERT_TRUE(cnn.RollbackTrans());
    Correr("CREATE INDEX ix_aud_accion ON aud (Accion)");
    EXPECT_EQ(OrdenPorUsuario(), antes);
    CompararPorUsuario({3, 6, 3});
}

// The grid's own connection loads the statistics again (ANALYZE
// sqlite_schema, after another connection wrote them): the engine then reads
// the sort along another index, whose rows equal in the sort column come in
// another order (by date, or by row id), and no schema version moves. Every
// page follows the plan the statement has now, not the one it had.
TEST_F(CasosDePagina, LasEstadisticasCargadasDeNuevoCambianElPlanDeLasPaginas) {
    // Each index's average entry size tells the engine which one is cheaper to walk.
    const char* const kPorFecha = "UPDATE sqlite_stat1 SET stat = '48 12 sz=100' WHERE idx = 'ix_u';"
                                  "UPDATE sqlite_stat1 SET stat = '48 12 1 sz=5' WHERE idx = 'ix_aud_usuario'";
    const char* const kPorFila = "UPDATE sqlite_stat1 SET stat = '48 12 sz=5' WHERE idx = 'ix_u';"
                                 "UPDATE sqlite_stat1 SET stat = '48 12 1 sz=100' WHERE idx = 'ix_aud_usuario'";
    FechasQueBajan();
    Correr("CREATE INDEX ix_u ON aud (Usuario); ANALYZE");
    Correr(kPorFecha);
    ASSERT_TRUE(cnn.Execute(QStringLiteral("ANALYZE sqlite_schema")));
    for (const char* estadisticas : {kPorFila, kPorFecha, kPorFila}) {
        SCOPED_TRACE(estadisticas);
        Aprender(QStringLiteral("aud"), QString(), QStringLiteral("Usuario"));
        CompararPorUsuario({3, 6, 45, 3});
        const QString antes = OrdenPorUsuario();
        Correr(estadisticas);
        ASSERT_TRUE(cnn.Execute(QStringLiteral("ANALYZE sqlite_schema"))) << Error().toStdString();
        ASSERT_NE(OrdenPorUsuario(), antes);
        CompararPorUsuario({3, 6, 45, 3});
    }
}

}  // namespace
