// A voucher prints only from a whole build. With a fault at each step of the
// build of an invoice and of a receipt, injected through the record layer or
// met for real in the engine, every "Ver Comprobante" either prints exactly
// the voucher's rows, or prints nothing, says why and leaves the rows of the
// voucher built before.
#include "printdata/pasos.h"
#include "printdata/recibo_apoyo.h"
#include "printdata/reimpresion.h"

namespace {

using Falla = ado::Connection::Falla;

struct Cpte {
    const char* tc;
    const char* id;
};
const Cpte kFactura{"FC", "000500000001A"};
const Cpte kRecibo{"CB", "000700000001X"};

struct CasoFalla {
    const char* nombre;
    Falla falla;
};

class ConstruccionEntera : public prueba::RecibosConDemo {
protected:
    void SetUp() override {
        RecibosConDemo::SetUp();
        printdata::ConstructoresReimpresion c;
        c.comprobantes = printdata::GeneraAuxiliarComprobantes;
        c.recibos = printdata::GeneraAuxiliarRecibo_PagoCobranza;
        c.imprimir = [this](printing::ArgumentosImpresion&) { ++impresiones_; };
        anteriores_ = printdata::InstalarConstructoresReimpresion(std::move(c));
    }
    void TearDown() override {
        printdata::InstalarConstructoresReimpresion(std::move(anteriores_));
        RecibosConDemo::TearDown();
    }
    // "Ver Comprobante" of `c`; true when it printed.
    bool Ver(const Cpte& c) {
        const int antes = impresiones_;
        QString tc = QString::fromLatin1(c.tc);
        printdata::ReimprimirComprobante(tc, QString::fromLatin1(c.id), QString());
        return impresiones_ > antes;
    }
    ui::DialogosGuionados& D() { return entorno().Dialogos(); }
    void Limpiar() {
        D().preguntas.clear();
        D().respuestas.clear();
    }
    QString Preguntas() {
        QStringList r;
        for (const auto& p : D().preguntas) r << p.titulo + QStringLiteral(": ") + p.texto;
        return r.join(QLatin1Char('\n'));
    }
    int Con(const QString& texto) {
        int n = 0;
        for (const auto& p : D().preguntas) n += p.texto.contains(texto) ? 1 : 0;
        return n;
    }
    // The rows of the voucher built before, then `c` built with the engine
    // made to fail by `preparar` (undone by `deshacer`); every question is
    // answered Cancel, which leaves. Checks the outcome; true when it printed.
    // With `respuestaPerdida` the link may go after the engine committed:
    // the rows left are then the old ones or the new ones, never a mix.
    bool Intento(const Cpte& c, const Cpte& otro, const QStringList& completas,
                 const std::function<void()>& preparar, const std::function<void()>& deshacer,
                 bool respuestaPerdida = false) {
        Limpiar();
        EXPECT_TRUE(Ver(otro));
        const QStringList antes = Renglones();
        Limpiar();
        preparar();
        const bool impreso = Ver(c);
        deshacer();
        EXPECT_TRUE(db::gDB().gOpenFlag);
        EXPECT_FALSE(db::gDB().gCnn->EnTransaccion());
        if (impreso && D().preguntas.isEmpty()) {
            EXPECT_EQ(Renglones(), completas);
        } else if (impreso) {
            // A setting read before the build failed and was told (the
            // build then runs on its blank value): nothing of the build did.
            for (const auto& p : D().preguntas) {
                EXPECT_FALSE(p.titulo.contains(QStringLiteral("GeneraAuxiliar"))) << qPrintable(Preguntas());
                EXPECT_FALSE(p.texto.contains(QStringLiteral("No se pudo preparar"))) << qPrintable(Preguntas());
            }
        } else {
            // The previous voucher's rows, untouched; the operator told why.
            const QStringList quedan = Renglones();
            if (respuestaPerdida && quedan != antes) {
                EXPECT_EQ(quedan, completas);
            } else {
                EXPECT_EQ(quedan, antes);
            }
            EXPECT_GE(D().preguntas.size(), 1);
            EXPECT_LE(D().preguntas.size(), 2) << qPrintable(Preguntas());
        }
        return impreso;
    }

    int impresiones_ = 0;

private:
    printdata::ConstructoresReimpresion anteriores_;
};

class ConstruccionConFallas : public ConstruccionEntera, public ::testing::WithParamInterface<CasoFalla> {};

// The fault after k = 0, 1, 2, ... good operations, until the build runs to
// its end without meeting it.
TEST_P(ConstruccionConFallas, NadaSeImprimeDeUnaConstruccionIncompleta) {
    const Falla falla = GetParam().falla;
    const bool perdida = falla == Falla::Perdida || falla == Falla::PerdidaTrasEjecutar;
    for (const auto& [c, otro] : {std::pair{kFactura, kRecibo}, std::pair{kRecibo, kFactura}}) {
        ASSERT_TRUE(Ver(c));
        const QStringList completas = Renglones();
        ASSERT_GT(completas.size(), 2);
        int fallidas = 0;
        bool terminada = false;
        for (int k = 0; k < 400 && !terminada; ++k) {
            SCOPED_TRACE(testing::Message() << GetParam().nombre << " " << c.tc << " tras " << k << " operaciones");
            bool alcanzada = false;
            const bool impreso = Intento(
                c, otro, completas, [&] { db::gDB().gCnn->SimularFalla(k, falla); },
                [&] {
                    alcanzada = !db::gDB().gCnn->FallaPendiente();
                    db::gDB().gCnn->SimularFalla(-1, falla);
                },
                falla == Falla::PerdidaTrasEjecutar);
            if (!alcanzada) {
                EXPECT_TRUE(impreso);
                terminada = true;
            } else if (!impreso) {
                ++fallidas;
                if (perdida) {
                    // One clear message, nothing else.
                    EXPECT_EQ(D().preguntas.size(), 1) << qPrintable(Preguntas());
                    EXPECT_EQ(Con(QStringLiteral("se perdió la conexión")), 1) << qPrintable(Preguntas());
                }
            }
        }
        EXPECT_TRUE(terminada);
        // Every write of the build met the fault on some run.
        EXPECT_GE(fallidas, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Fallas, ConstruccionConFallas,
                         ::testing::Values(CasoFalla{"EnlacePerdido", Falla::Perdida},
                                           CasoFalla{"EnlacePerdidoTrasEjecutar", Falla::PerdidaTrasEjecutar},
                                           CasoFalla{"EscrituraRechazada", Falla::Rechazo},
                                           CasoFalla{"DiscoLleno", Falla::DiscoLleno},
                                           CasoFalla{"BaseBloqueada", Falla::Bloqueo}),
                         [](const ::testing::TestParamInfo<CasoFalla>& i) { return std::string(i.param.nombre); });

// The engine's own refusals: a read-only database, a full disk, a database
// another connection holds for writing.
TEST_F(ConstruccionEntera, FallasRealesDelMotor) {
    ado::Connection otra;
    ASSERT_TRUE(entorno().Abrir(otra));
    ado::Connection& cnn = *db::gDB().gCnn;
    const int espera = cnn.CommandTimeout();
    struct Caso {
        const char* nombre;
        std::function<void()> preparar, deshacer;
        const char* motivo;
        bool soloFactura;   // the receipt's three rows fit in the space the invoice's leave
    };
    const Caso casos[] = {
        {"SoloLectura", [&] { ASSERT_TRUE(cnn.Execute(QStringLiteral("PRAGMA query_only = 1"))); },
         [&] { ASSERT_TRUE(cnn.Execute(QStringLiteral("PRAGMA query_only = 0"))); }, "sólo lectura", false},
        {"DiscoLleno",
         [&] {
             // Not one page more than the file has now, and the work table's
             // last page filled by another workstation's rows.
             ado::Recordset rs;
             ASSERT_TRUE(cnn.Execute(QStringLiteral("VACUUM")));
             ASSERT_TRUE(rs.Open(QStringLiteral("PRAGMA page_count"), cnn));
             ASSERT_TRUE(cnn.Execute(QStringLiteral("PRAGMA max_page_count = ") + rs.Valor(0).toString()));
             int n = 0;
             while (n < 5000 && cnn.Execute(QStringLiteral("INSERT INTO AUX_MV_CPTE (USUARIO, TC, IDCOMPROBANTE, "
                                                           "IDCOMPLEMENTO) VALUES ('OTRO|RELLENO', '  FC', "
                                                           "'000100000001A', 0)")))
                 ++n;
             ASSERT_EQ(cnn.errors().Item(0).Number, ado::kErrDiscoLleno);
         },
         [&] {
             ASSERT_TRUE(cnn.Execute(QStringLiteral("PRAGMA max_page_count = 1073741823")));
             ASSERT_TRUE(cnn.Execute(QStringLiteral("DELETE FROM AUX_MV_CPTE WHERE USUARIO = 'OTRO|RELLENO'")));
         },
         "no queda espacio en el disco", true},
        {"Bloqueada",
         [&] {
             ASSERT_TRUE(otra.BeginTrans());
             cnn.SetCommandTimeout(1);
         },
         [&] {
             cnn.SetCommandTimeout(espera);
             ASSERT_TRUE(otra.RollbackTrans());
         },
         "otra conexión tiene bloqueada la base de datos", false},
    };
    for (const Caso& caso : casos) {
        for (const auto& [c, otro] : {std::pair{kFactura, kRecibo}, std::pair{kRecibo, kFactura}}) {
            if (caso.soloFactura && qstrcmp(c.tc, kFactura.tc) != 0) continue;
            SCOPED_TRACE(testing::Message() << caso.nombre << " " << c.tc);
            ASSERT_TRUE(Ver(c));
            const QStringList completas = Renglones();
            EXPECT_FALSE(Intento(c, otro, completas, caso.preparar, caso.deshacer));
            // Said once, by whoever met it first: no statement refused by the
            // engine is passed over.
            EXPECT_EQ(Con(QString::fromUtf8(caso.motivo)), 1) << qPrintable(Preguntas());
            Limpiar();
        }
    }
    // The engine as before: it builds and prints.
    EXPECT_TRUE(Ver(kRecibo));
}

}  // namespace
