// A statement that waits for another connection's write lock: the wait runs
// on the application's clock, shows itself after a moment with its progress,
// can be cancelled, still ends at the command time-out, and nothing the
// events pumped meanwhile start runs on the waiting connection.
#include "motores.h"
#include "platform/ado/tipos.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>
#include <functional>
#include <vector>

using namespace ado;

namespace {

// The wait's window on screen; null when none.
QDialog* VentanaEspera() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("EsperaOtraConexion") && w->isVisible()) return qobject_cast<QDialog*>(w);
    return nullptr;
}

// What the operator saw at one round of the wait.
struct Ronda {
    qint64 desdeMs = 0;   // waited when the round began
    bool visible = false;
    int valor = -1;
    int maximo = -1;
    QString texto;
};

class EsperaDeBloqueo : public prueba_ado::PruebaSqlite {
protected:
    void SetUp() override {
        PruebaSqlite::SetUp();
        Ejecutar({QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, c VARCHAR(10))")});
        App().ahora = QDateTime(QDate(2024, 3, 5), QTime(10, 0));
        ASSERT_TRUE(otra.Open(cnn.ConnectionString()));
        App().alPausar = [this](int ms) {
            Ronda r;
            r.desdeMs = inicio_.msecsTo(App().ahora) - ms;
            r.visible = VentanaEspera() != nullptr;
            if (QDialog* v = VentanaEspera()) {
                r.valor = v->findChild<QProgressBar*>()->value();
                r.maximo = v->findChild<QProgressBar*>()->maximum();
                r.texto = v->findChildren<QLabel*>().last()->text();
            }
            rondas.push_back(r);
            if (alRonda) alRonda(r);
        };
    }
    void TearDown() override {
        App().alPausar = nullptr;
        App().alProcesarEventos = nullptr;
        if (otra.EnTransaccion()) otra.RollbackTrans();
    }
    ui::AplicacionPrueba& App() { return entorno.App(); }

    // The other connection takes the write lock; the next statement of this
    // one starts waiting now.
    void Bloquear(int id) {
        ASSERT_TRUE(otra.BeginTrans());
        ASSERT_TRUE(otra.Execute(QStringLiteral("INSERT INTO t (id, c) VALUES (%1, 'otra')").arg(id)));
        rondas.clear();
        App().esperasBloqueo = 0;
        inicio_ = App().ahora;
    }
    qint64 Esperado() { return inicio_.msecsTo(App().ahora); }
    int Filas(const QString& c) {
        return Escalar(QStringLiteral("SELECT COUNT(*) FROM t WHERE c = '%1'").arg(c)).toInt();
    }

    Connection otra;
    std::vector<Ronda> rondas;
    std::function<void(const Ronda&)> alRonda;

private:
    QDateTime inicio_;
};

// The window shows once the wait has lasted the moment, never before, and its
// bar and text follow the clock; the lock freed, the statement runs and
// nothing is left on screen.
TEST_F(EsperaDeBloqueo, SeMuestraTrasUnMomentoYAvanzaConElReloj) {
    const struct {
        qint64 liberarMs;
        bool seVe;
    } casos[] = {{0, false}, {120, false}, {450, false}, {3000, true}};
    int id = 1;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.liberarMs);
        Bloquear(id++);
        alRonda = [&](const Ronda&) {
            if (otra.EnTransaccion() && Esperado() >= caso.liberarMs) {
                EXPECT_TRUE(otra.CommitTrans());
            }
        };
        ASSERT_TRUE(cnn.Execute(QStringLiteral("INSERT INTO t (id, c) VALUES (%1, 'esta')").arg(100 + id)))
            << cnn.errors().Item(0).Description.toStdString();
        alRonda = nullptr;
        ASSERT_FALSE(rondas.empty());
        bool vista = false;
        int anterior = 0;
        for (const Ronda& r : rondas) {
            EXPECT_EQ(r.visible, r.desdeMs >= 500) << r.desdeMs;
            if (!r.visible) continue;
            vista = true;
            EXPECT_EQ(r.maximo, 300);   // the 30 s of the command time-out
            EXPECT_EQ(r.valor, int(r.desdeMs / 100));
            EXPECT_GE(r.valor, anterior);
            anterior = r.valor;
            EXPECT_EQ(r.texto, QStringLiteral("Esperó %1 de 30 segundos.").arg(r.desdeMs / 1000));
        }
        EXPECT_EQ(vista, caso.seVe);
        if (caso.seVe) {
            EXPECT_GE(anterior, 29);
        }
        EXPECT_EQ(VentanaEspera(), nullptr);
        EXPECT_EQ(App().esperasBloqueo, 1);
        EXPECT_FALSE(App().esperando);
        EXPECT_EQ(Filas(QStringLiteral("esta")), id - 1);
    }
    // Without a lock nothing waits and nothing shows.
    rondas.clear();
    App().esperasBloqueo = 0;
    ASSERT_TRUE(cnn.Execute(QStringLiteral("INSERT INTO t (id, c) VALUES (999, 'libre')")));
    EXPECT_TRUE(rondas.empty());
    EXPECT_EQ(App().esperasBloqueo, 0);
}

// Nobody frees the lock and nobody cancels: the command time-out ends the
// wait as it always did, with the lock's error, on the clock's time.
TEST_F(EsperaDeBloqueo, ElTiempoAgotadoTerminaLaEspera) {
    cnn.SetCommandTimeout(2);
    Bloquear(1);
    EXPECT_FALSE(cnn.Execute(QStringLiteral("INSERT INTO t (id, c) VALUES (2, 'esta')")));
    ASSERT_EQ(cnn.errors().Count(), 1);
    EXPECT_EQ(cnn.errors().Item(0).Number, kErrFallaNoEspecificada);
    EXPECT_EQ(cnn.errors().Item(0).NativeError, kNativoBloqueo);
    EXPECT_TRUE(cnn.errors().Item(0).Description.contains(QStringLiteral("otra conexión tiene bloqueada la base de datos")));
    EXPECT_EQ(Esperado(), 2000);
    EXPECT_TRUE(rondas.back().visible);
    EXPECT_EQ(VentanaEspera(), nullptr);
    EXPECT_FALSE(App().esperando);
    ASSERT_TRUE(otra.RollbackTrans());
    EXPECT_EQ(Filas(QStringLiteral("esta")), 0);
    EXPECT_TRUE(cnn.Execute(QStringLiteral("INSERT INTO t (id, c) VALUES (2, 'esta')")));
}

// "Cancelar" (or Esc) ends the wait at once: the transaction that waited for
// the lock never began, the statement fails as a cancelled one that names
// the lock, and the connection goes on working.
TEST_F(EsperaDeBloqueo, CancelarTerminaLaEsperaYLaConexionSigue) {
    const std::function<void(QDialog*)> maneras[] = {
        [](QDialog* v) { v->findChild<QPushButton*>(QStringLiteral("Cancelar"))->click(); },
        [](QDialog* v) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(v, &esc);
        },
    };
    int id = 1;
    for (const auto& cancelar : maneras) {
        SCOPED_TRACE(id);
        Bloquear(100 + id++);
        alRonda = [&](const Ronda& r) {
            if (r.visible && r.desdeMs >= 1500) {
                cancelar(VentanaEspera());
            }
        };
        EXPECT_FALSE(cnn.BeginTrans());
        alRonda = nullptr;
        ASSERT_EQ(cnn.errors().Count(), 1);
        EXPECT_EQ(cnn.errors().Item(0).Number, kErrOperacionCancelada);
        EXPECT_EQ(cnn.errors().Item(0).NativeError, kNativoBloqueo);
        EXPECT_FALSE(cnn.EnTransaccion());
        EXPECT_LT(Esperado(), 1500 + 100);
        EXPECT_EQ(VentanaEspera(), nullptr);
        EXPECT_FALSE(App().esperando);
        ASSERT_TRUE(otra.RollbackTrans());
        ASSERT_TRUE(cnn.BeginTrans());
        ASSERT_TRUE(cnn.Execute(QStringLiteral("INSERT INTO t (id, c) VALUES (%1, 'esta')").arg(id)));
        ASSERT_TRUE(cnn.CommitTrans());
        EXPECT_EQ(Filas(QStringLiteral("otra")), 0);
        EXPECT_EQ(Filas(QStringLiteral("esta")), id - 1);
    }
}

// What runs while a statement pumps events (a timer, a click that got
// through) cannot use its connection: it is refused at once, changes nothing,
// and the waiting statement goes on with its own errors untouched.
TEST_F(EsperaDeBloqueo, NadaEntraEnLaConexionMientrasEspera) {
    Bloquear(1);
    int intentos = 0;
    App().alProcesarEventos = [&] {
        if (intentos++ > 0) {
            return;
        }
        EXPECT_FALSE(cnn.Execute(QStringLiteral("INSERT INTO t (id, c) VALUES (50, 'dentro')")));
        EXPECT_EQ(cnn.errors().Item(0).Number, kErrConexionOcupada);
        EXPECT_FALSE(cnn.RollbackTrans());
        cnn.Close();
        EXPECT_EQ(cnn.State(), adStateOpen);
    };
    alRonda = [&](const Ronda&) {
        if (otra.EnTransaccion() && Esperado() >= 1000) {
            EXPECT_TRUE(otra.CommitTrans());
        }
    };
    ASSERT_TRUE(cnn.BeginTrans()) << cnn.errors().Item(0).Description.toStdString();
    alRonda = nullptr;
    App().alProcesarEventos = nullptr;
    EXPECT_GT(intentos, 0);
    EXPECT_TRUE(cnn.errors().Empty());
    EXPECT_TRUE(cnn.EnTransaccion());
    ASSERT_TRUE(cnn.Execute(QStringLiteral("INSERT INTO t (id, c) VALUES (2, 'esta')")));
    ASSERT_TRUE(cnn.CommitTrans());
    EXPECT_EQ(Filas(QStringLiteral("dentro")), 0);
    EXPECT_EQ(Filas(QStringLiteral("esta")), 1);

    // The same for a watcher that pumps events while a statement runs.
    bool probado = false;
    cnn.SetVigilante([&] {
        if (!probado) {
            probado = true;
            EXPECT_FALSE(cnn.Execute(QStringLiteral("INSERT INTO t (id, c) VALUES (51, 'dentro')")));
            EXPECT_EQ(cnn.errors().Item(0).Number, kErrConexionOcupada);
        }
        return false;
    });
    EXPECT_EQ(Escalar(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 100000) "
                                     "SELECT max(x) FROM c"))
                  .toInt(),
              100000);
    cnn.SetVigilante({});
    EXPECT_TRUE(probado);
    EXPECT_TRUE(cnn.errors().Empty());
    EXPECT_EQ(Filas(QStringLiteral("dentro")), 0);
}

}  // namespace
