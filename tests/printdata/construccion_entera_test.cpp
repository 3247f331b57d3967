// A voucher prints only from a whole build. With a fault at each step of the
// build of an invoice A, a receipt and a payment order (a write the engine
// refuses, a full disk, a lock or a lost link, injected through the record
// layer or met for real in the engine) and whatever the operator answers,
// "Ver Comprobante" either prints the voucher as a clean build does, or prints
// nothing, says once that it is not printed and leaves the work tables as the
// build before left them.
#include "printdata/pasos.h"
#include "printdata/recibo_apoyo.h"
#include "printdata/reimpresion.h"
#include "support/dialogos_guionados.h"

#include <QApplication>
#include <QPushButton>
#include <memory>
#include <stdexcept>

namespace {

using Falla = ado::Connection::Falla;

struct Cpte {
    const char* tc;
    const char* id;
};
const Cpte kFactura{"FC", "000500000001A"};
const Cpte kRecibo{"CB", "000700000001X"};
const Cpte kOrdenPago{"PG", "000700000001X"};

const QString kNoImpreso = QStringLiteral("No se pudo preparar el comprobante para imprimir");
const QString kOtroPuesto = QStringLiteral("OTRO|PUESTO");

// How the operator answers the error dialogs (Abort/Retry/Ignore).
enum class Guion {
    Ignorar,
    Abortar,
    ReintentarYDesistir,   // Retry twice, the fault met again each time, then Abort
    ReintentarConExito,    // Retry, and the step then succeeds
};

class ConstruccionEntera : public prueba::RecibosConDemo {
protected:
    void SetUp() override {
        RecibosConDemo::SetUp();
        printdata::ConstructoresReimpresion c;
        c.comprobantes = printdata::GeneraAuxiliarComprobantes;
        c.recibos = printdata::GeneraAuxiliarRecibo_PagoCobranza;
        c.imprimir = [this](printing::ArgumentosImpresion& a) {
            ++impresiones_;
            impreso_ = QStringList{a.tc, a.idComprobante, a.complemento, a.reporteSolicitado}.join(QLatin1Char('|')) +
                       QLatin1Char('\n') + a.formulas.join(QLatin1Char('\n'));
        };
        anteriores_ = printdata::InstalarConstructoresReimpresion(std::move(c));
        // Another workstation's rows are never touched.
        Ejecutar(QStringLiteral("INSERT INTO AUX_MV_CPTE (USUARIO, TC, IDCOMPROBANTE, IDCOMPLEMENTO, Tipo) VALUES ('") +
                 kOtroPuesto + QStringLiteral("', '  FC', '000500000001A', 0, 'M')"));
        Ejecutar(QStringLiteral("INSERT INTO AUX_MV_CPTEQR (USUARIO, TC, IDCOMPROBANTE) VALUES ('") + kOtroPuesto +
                 QStringLiteral("', '  FC', '000500000001A')"));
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
    static bool PreguntaDeError(const ui::Pregunta& p) { return (p.estilo & 0xF) == ui::kAbortarReintentarIgnorar; }
    int PreguntasDeError() {
        int n = 0;
        for (const auto& p : D().preguntas) n += PreguntaDeError(p) ? 1 : 0;
        return n;
    }

    // Both work tables as this and the other workstations see them; with
    // `conClaves` the rows' own identity too, so a row written again differs.
    QString Tablas(bool conClaves) {
        const QString id = conClaves ? QStringLiteral("ID, ") : QString();
        const QString rowid = conClaves ? QStringLiteral("rowid, ") : QString();
        return (Filas(QStringLiteral("SELECT ") + id +
                     QStringLiteral("Usuario, TC, IdComprobante, IdComplemento, Tipo, Seccion, Encabezado, "
                                    "PieDePagina, FormaDePago, IMPORTEENLETRAS, Columna1, Columna2, Columna3, "
                                    "Columna4, Columna5, Columna6, Columna7, Columna8, Columna9, Columna10, Columna11, "
                                    "Columna12, Columna13, Columna14, Columna15, Columna16, Columna17, "
                                    "CANTIDAD_ORIGEN FROM AUX_MV_CPTE ORDER BY ID")) +
               Filas(QStringLiteral("SELECT ") + rowid +
                     QStringLiteral("Usuario, TC, IdComprobante, muestra_logo, length(QR_AFIP), length(IMG_AFIP), "
                                    "length(LOGO_EMPRESA) FROM AUX_MV_CPTEQR ORDER BY rowid")))
            .join(QLatin1Char('\n'));
    }

    // Answers every error dialog by `guion`, re-arming `falla` for a retry
    // that is to fail again, and every other question with its first button.
    void Responder(Guion guion, Falla falla) {
        auto reintentos = std::make_shared<int>(0);
        for (int i = 0; i < 40; ++i)
            D().Responder(ui::DialogosGuionados::Calculada([=](const ui::Pregunta& p) -> QVariant {
                if (!PreguntaDeError(p)) return (p.estilo & 0xF) == ui::kSiNo ? ui::kSi : ui::kAceptar;
                switch (guion) {
                case Guion::Ignorar: return ui::kIgnorar;
                case Guion::Abortar: return ui::kAbortar;
                case Guion::ReintentarConExito: return ui::kReintentar;
                case Guion::ReintentarYDesistir:
                    if ((*reintentos)++ >= 2) return ui::kAbortar;
                    db::gDB().gCnn->SimularFalla(0, falla);
                    return ui::kReintentar;
                }
                return ui::kCancelar;
            }));
    }

    // `c` built with operation `k` of the shared connection failing as
    // `falla`; true when the fault was met.
    bool ConFalla(const Cpte& c, int k, Falla falla, Guion guion) {
        Limpiar();
        Responder(guion, falla);
        db::gDB().gCnn->SimularFalla(k, falla);
        impresoAhora_ = Ver(c);
        const bool alcanzada = !db::gDB().gCnn->FallaPendiente();
        db::gDB().gCnn->SimularFalla(-1, falla);
        // The connection is usable again and holds no transaction.
        EXPECT_TRUE(db::gDB().gOpenFlag);
        EXPECT_FALSE(db::gDB().gCnn->EnTransaccion());
        return alcanzada;
    }

    int impresiones_ = 0;
    bool impresoAhora_ = false;
    QString impreso_;   // what the printer was handed last

private:
    printdata::ConstructoresReimpresion anteriores_;
};

struct CasoFalla {
    const char* nombre;
    Falla falla;
    Guion guion;
};

class ConstruccionConFallas : public ConstruccionEntera, public ::testing::WithParamInterface<CasoFalla> {};

// The fault after k = 0, 1, 2, ... good operations, until the build runs to
// its end without meeting it: every operation of the build is a step that fails.
TEST_P(ConstruccionConFallas, NadaSeImprimeDeUnaConstruccionIncompleta) {
    const CasoFalla caso = GetParam();
    for (const auto& [c, otro] : {std::pair{kFactura, kRecibo}, std::pair{kRecibo, kFactura},
                                  std::pair{kOrdenPago, kFactura}}) {
        Limpiar();
        ASSERT_TRUE(Ver(c));
        const QString limpias = Tablas(false);
        const QString impresoLimpio = impreso_;
        ASSERT_TRUE(Ver(otro));
        QString antes = Tablas(true);
        ASSERT_NE(Tablas(false), limpias);
        int k = 0;
        for (; k < 400; ++k) {
            SCOPED_TRACE(testing::Message() << caso.nombre << " " << c.tc << " con la falla tras " << k
                                            << " operaciones\n" << qPrintable(Preguntas()));
            if (!ConFalla(c, k, caso.falla, caso.guion)) {
                // Past the build's last step: the clean build.
                EXPECT_TRUE(impresoAhora_);
                EXPECT_EQ(Tablas(false), limpias);
                break;
            }
            // A retry that succeeds goes on as if nothing failed; only a
            // failure no question was asked of (a lost link, the transaction's
            // start or its commit) ends the build then.
            if (caso.guion == Guion::ReintentarConExito && PreguntasDeError() > 0) {
                EXPECT_TRUE(impresoAhora_);
                EXPECT_EQ(Con(kNoImpreso), 0);
                EXPECT_EQ(Tablas(false), limpias);
                EXPECT_EQ(impreso_, impresoLimpio);
                antes = Tablas(true);
                continue;
            }
            EXPECT_FALSE(impresoAhora_);
            EXPECT_EQ(Con(kNoImpreso), 1);
            const QString quedan = Tablas(true);
            // A link lost after the engine committed: the rows are the old
            // ones or the new ones, never a mix.
            if (caso.falla == Falla::PerdidaTrasEjecutar && quedan != antes) {
                EXPECT_EQ(Tablas(false), limpias);
                ASSERT_TRUE(Ver(otro));
                antes = Tablas(true);
            } else {
                EXPECT_EQ(quedan, antes);
            }
            if (caso.falla == Falla::Perdida && PreguntasDeError() == 0) {
                // Inside the build a lost link asks nothing and is told once.
                EXPECT_EQ(D().preguntas.size(), 1);
                EXPECT_EQ(Con(QStringLiteral("se perdió la conexión")), 1);
            }
            if (caso.guion == Guion::ReintentarYDesistir && PreguntasDeError() > 0) {
                // The retried step met the fault again, twice.
                EXPECT_GE(PreguntasDeError(), 3);
            }
        }
        EXPECT_LT(k, 400);
        // Every write, read, begin and commit of the build was met.
        EXPECT_GT(k, 20);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fallas, ConstruccionConFallas,
    ::testing::Values(CasoFalla{"EscrituraRechazadaIgnorar", Falla::Rechazo, Guion::Ignorar},
                      CasoFalla{"EscrituraRechazadaAbortar", Falla::Rechazo, Guion::Abortar},
                      CasoFalla{"EscrituraRechazadaReintentarYDesistir", Falla::Rechazo, Guion::ReintentarYDesistir},
                      CasoFalla{"EscrituraRechazadaReintentarConExito", Falla::Rechazo, Guion::ReintentarConExito},
                      CasoFalla{"EnlacePerdidoIgnorar", Falla::Perdida, Guion::Ignorar},
                      CasoFalla{"EnlacePerdidoAbortar", Falla::Perdida, Guion::Abortar},
                      CasoFalla{"EnlacePerdidoReintentarYDesistir", Falla::Perdida, Guion::ReintentarYDesistir},
                      CasoFalla{"EnlacePerdidoTrasEjecutar", Falla::PerdidaTrasEjecutar, Guion::Abortar},
                      CasoFalla{"DiscoLlenoIgnorar", Falla::DiscoLleno, Guion::Ignorar},
                      CasoFalla{"BaseBloqueadaReintentarYDesistir", Falla::Bloqueo, Guion::ReintentarYDesistir}),
    [](const ::testing::TestParamInfo<CasoFalla>& i) { return std::string(i.param.nombre); });

// The engine's own refusals: a read-only database, a full disk, a database
// another connection holds for writing (the wait for it given up at the
// time-out, or cancelled).
TEST_F(ConstruccionEntera, FallasRealesDelMotor) {
    ado::Connection otra;
    ASSERT_TRUE(entorno().Abrir(otra));
    ado::Connection& cnn = *db::gDB().gCnn;
    const int espera = cnn.CommandTimeout();
    const QDateTime reloj = entorno().App().ahora;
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
        // The operator cancels the wait for the other connection.
        {"EsperaCancelada",
         [&] {
             ASSERT_TRUE(otra.BeginTrans());
             entorno().App().ahora = prueba::EntornoPrueba::Referencia();
             entorno().App().alProcesarEventos = [] {
                 for (QWidget* w : QApplication::topLevelWidgets())
                     if (w->objectName() == QLatin1String("EsperaOtraConexion") && w->isVisible())
                         w->findChild<QPushButton*>(QStringLiteral("Cancelar"))->click();
             };
         },
         [&] {
             entorno().App().alProcesarEventos = nullptr;
             entorno().App().ahora = reloj;
             ASSERT_TRUE(otra.RollbackTrans());
         },
         "se canceló la espera mientras otra conexión tenía bloqueada la base de datos", false},
    };
    for (const Caso& caso : casos) {
        for (const auto& [c, otro] : {std::pair{kFactura, kRecibo}, std::pair{kRecibo, kFactura}}) {
            if (caso.soloFactura && qstrcmp(c.tc, kFactura.tc) != 0) continue;
            {
                // Both answers that give up, one per voucher.
                const int respuesta = c.tc == kFactura.tc ? ui::kIgnorar : ui::kAbortar;
                SCOPED_TRACE(testing::Message() << caso.nombre << " " << c.tc << " " << respuesta);
                Limpiar();
                ASSERT_TRUE(Ver(otro));
                const QString antes = Tablas(true);
                Limpiar();
                for (int i = 0; i < 10; ++i) D().Responder(respuesta);
                caso.preparar();
                const bool impreso = Ver(c);
                caso.deshacer();
                EXPECT_FALSE(impreso);
                EXPECT_EQ(Tablas(true), antes);
                EXPECT_FALSE(db::gDB().gCnn->EnTransaccion());
                // Said once, by whoever met it first: no statement refused by
                // the engine is passed over; and once that nothing prints.
                EXPECT_EQ(Con(QString::fromUtf8(caso.motivo)), 1) << qPrintable(Preguntas());
                EXPECT_EQ(Con(kNoImpreso), 1) << qPrintable(Preguntas());
            }
        }
    }
    // The engine as before: it builds and prints.
    Limpiar();
    EXPECT_TRUE(Ver(kRecibo));
    EXPECT_TRUE(D().preguntas.isEmpty()) << qPrintable(Preguntas());
}

// Whatever leaves a build, an exception too, undoes it and says so once;
// nothing of it reaches the caller.
TEST_F(ConstruccionEntera, UnaExcepcionDeshaceLaConstruccion) {
    ASSERT_TRUE(Ver(kFactura));
    const QString antes = Tablas(true);
    Limpiar();
    printdata::Pasos pasos(QStringLiteral("GeneraAuxiliarComprobantes"));
    bool entera = true;
    EXPECT_NO_THROW(entera = pasos.Construir([&] {
        pasos.Ejecutar(QStringLiteral("DELETE AUX_MV_CPTE WHERE USUARIO = '") + Puesto() + QLatin1Char('\''));
        throw std::runtime_error("sin memoria");
    }));
    EXPECT_FALSE(entera);
    EXPECT_FALSE(printdata::UltimaConstruccionCompleta());
    EXPECT_FALSE(db::gDB().gCnn->EnTransaccion());
    EXPECT_EQ(Tablas(true), antes);
    ASSERT_EQ(D().preguntas.size(), 1);
    EXPECT_EQ(D().preguntas.front().texto,
              QStringLiteral("No se pudo preparar el comprobante para imprimir: error inesperado (sin memoria). "
                             "No se imprime."));
}

}  // namespace
