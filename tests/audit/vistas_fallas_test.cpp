// Saving and deleting a view with a fault at every step: the stored rows and
// the SQL view are the old ones or the new ones, never a mix, and the
// operator hears "Grabado correctamente" only when everything was written.
#include "audit/apoyo_demo.h"
#include "audit/ejecutor_script.h"
#include "audit/frm_filtros.h"
#include "audit/sql_vista.h"
#include "db/sesion.h"

#include <gtest/gtest.h>

namespace {

using Falla = ado::Connection::Falla;

const QString kVista = QStringLiteral("Por usuario");
const QString kVistaSql = QStringLiteral("VTP_vqauditoria_Porusuario");

struct CasoFalla {
    const char* nombre;
    Falla falla;
};

const CasoFalla kFallas[] = {
    {"EnlacePerdido", Falla::Perdida},
    {"EscrituraRechazada", Falla::Rechazo},
    {"DiscoLleno", Falla::DiscoLleno},
    {"BaseBloqueada", Falla::Bloqueo},
};

class VistasConFallas : public prueba::AuditConDemo, public ::testing::WithParamInterface<CasoFalla> {
protected:
    void SetUp() override {
        AuditConDemo::SetUp();
        tmp_ = qgetenv("TMP");
        qputenv("TMP", entorno().Carpeta().toLocal8Bit());
        db::sesion().gUsuarioLogeado = QStringLiteral("ADMINISTRADOR");
        abridor_ = audit::AbridorLogScript();
        audit::AbridorLogScript() = [](const QString&) {};
    }
    void TearDown() override {
        audit::AbridorLogScript() = abridor_;
        qputenv("TMP", tmp_);
        AuditConDemo::TearDown();
    }
    static audit::FrmFiltros Disenador(const QString& usuario) {
        audit::FrmFiltros f;
        f.Tabla = QStringLiteral("ss_auditoria");
        f.cboFiltros = kVista;
        f.vista.tabla = QStringLiteral("ss_auditoria");
        f.vista.campos = {QStringLiteral("fechaHora"), QStringLiteral("Usuario")};
        f.vista.criterios = {{QStringLiteral("usuario"), QStringLiteral("Igual a"), usuario, QString()}};
        f.GrabarSinAviso = false;
        return f;
    }
    // What a view's save or delete touches: its rows (key and criterion
    // value) and what its SQL view selects.
    QString Estado() {
        QStringList r;
        ado::Recordset rs;
        db::gDB().AbrirRecordset(QStringLiteral("SELECT CLAVE, VALOR, VALORAUX FROM TA_CONFIGURACION WHERE CLAVE "
                                                "LIKE 'CC%Por usuario' ORDER BY CLAVE"),
                                 rs);
        for (; rs.State() == ado::adStateOpen && !rs.Eof(); rs.MoveNext()) {
            const audit::DefinicionVista d = audit::LeerDefinicionVista(rs.Valor(2).toString());
            r << rs.Valor(0).toString() + QLatin1Char('|') + rs.Valor(1).toString() + QLatin1Char('|') +
                     (d.criterios.isEmpty() ? QString() : d.criterios.first().valor);
        }
        const QStringList filas = Columna(QStringLiteral("SELECT count(*) || '/' || min(Usuario) || '/' || "
                                                         "max(Usuario) FROM ") + kVistaSql);
        r << (ExisteObjeto(kVistaSql) ? filas.value(0) : QStringLiteral("sin vista"));
        return r.join(QLatin1Char(';'));
    }
    int Avisos(const QString& texto) {
        int n = 0;
        for (const auto& p : entorno().Dialogos().preguntas)
            n += p.texto.contains(texto) ? 1 : 0;
        return n;
    }
    void Preparar(const QString& usuario, bool favorita) {
        audit::FrmFiltros f = Disenador(usuario);
        f.GrabarSinAviso = true;
        ASSERT_TRUE(f.GrabarVista(favorita));
        entorno().Dialogos().preguntas.clear();
    }

    // Runs `operacion` from the old state with the fault after k = 0, 1, 2,
    // ... good operations, until a run no longer reaches the fault. Each run
    // leaves the old or the new state: the old one whenever it fails.
    void RecorrerPasos(const std::function<void()>& restaurar, const std::function<bool()>& operacion,
                       const QString& antes, const QString& despues, const QString& aviso, const QString& exito) {
        int fallidas = 0;
        for (int k = 0; k < 200; ++k) {
            SCOPED_TRACE(testing::Message() << GetParam().nombre << " tras " << k << " operaciones");
            restaurar();
            ASSERT_EQ(Estado(), antes);
            entorno().Dialogos().preguntas.clear();
            db::gDB().gCnn->SimularFalla(k, GetParam().falla);
            const bool ok = operacion();
            const bool alcanzada = !db::gDB().gCnn->FallaPendiente();
            db::gDB().gCnn->SimularFalla(-1, Falla::Perdida);
            ASSERT_TRUE(db::gDB().gOpenFlag);
            ASSERT_FALSE(db::gDB().gCnn->EnTransaccion());
            const int avisosExito = exito.isEmpty() ? 0 : Avisos(exito);
            const QString estado = Estado();
            if (ok) {
                EXPECT_EQ(estado, despues);
                if (!exito.isEmpty()) {
                    EXPECT_EQ(avisosExito, 1);
                }
                if (!alcanzada) {
                    // The fault met every write step on some run.
                    EXPECT_GE(fallidas, 4);
                    return;
                }
                continue;   // met before the transaction, or retried by an answer
            }
            ++fallidas;
            EXPECT_TRUE(alcanzada);
            EXPECT_EQ(estado, antes);
            EXPECT_EQ(avisosExito, 0);
            EXPECT_EQ(Avisos(aviso), 1);
            if (GetParam().falla == Falla::Perdida) {
                // One clear message, nothing else.
                EXPECT_EQ(entorno().Dialogos().preguntas.size(), 1) << qPrintable(Titulos());
                EXPECT_EQ(Avisos(QStringLiteral("se perdió la conexión")), 1);
            }
        }
        FAIL() << "the operation never ran to its end";
    }
    QString Titulos() {
        QStringList r;
        for (const auto& p : entorno().Dialogos().preguntas)
            r << p.titulo + QStringLiteral(": ") + p.texto;
        return r.join(QLatin1Char('\n'));
    }

private:
    QByteArray tmp_;
    std::function<void(const QString&)> abridor_;
};

TEST_P(VistasConFallas, GrabarEsTodoONada) {
    Preparar(QStringLiteral("ANA"), false);
    const QString antes = Estado();
    ASSERT_TRUE(antes.contains(QStringLiteral("CC_Por usuario|vqauditoria|ANA"))) << qPrintable(antes);
    ASSERT_FALSE(antes.contains(QStringLiteral("CC_FAV_")));
    // The new state, from a save without faults on a copy of the old one.
    QString despues;
    {
        Preparar(QStringLiteral("LUIS"), true);
        despues = Estado();
        Preparar(QStringLiteral("ANA"), false);
        ASSERT_EQ(Estado(), antes);
    }
    ASSERT_NE(despues, antes);
    RecorrerPasos([this] { Preparar(QStringLiteral("ANA"), false); },
                  [] { return Disenador(QStringLiteral("LUIS")).GrabarVista(true); }, antes, despues,
                  QStringLiteral("No se grabó la vista"), QStringLiteral("Grabado correctamente"));
}

TEST_P(VistasConFallas, BorrarEsTodoONada) {
    Preparar(QStringLiteral("ANA"), true);
    const QString antes = Estado();
    ASSERT_TRUE(antes.contains(QStringLiteral("CC_FAV_Por usuario"))) << qPrintable(antes);
    RecorrerPasos([this] { Preparar(QStringLiteral("ANA"), true); },
                  [] { return Disenador(QString()).BorrarVista(kVista); }, antes, QStringLiteral("sin vista"),
                  QStringLiteral("No se borró la vista"), QString());
}

INSTANTIATE_TEST_SUITE_P(Fallas, VistasConFallas, ::testing::ValuesIn(kFallas),
                         [](const ::testing::TestParamInfo<CasoFalla>& i) { return std::string(i.param.nombre); });

}  // namespace
