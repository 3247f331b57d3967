// A bounded random run over the checks that read SQL on tokens: the script
// guard, the advanced query check and the saved-view text. The seed is fixed
// so a failure repeats; VQ_SEMILLA_AZAR picks another one.
#include "audit/definicion_vista.h"
#include "audit/sql_vista.h"
#include "audit/texto_script.h"
#include "platform/ado/sql/division.h"
#include "platform/ado/sql/tokenizador.h"

#include "audit/apoyo_texto.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

constexpr int kVueltas = 4000;

quint32 Semilla() {
    bool ok = false;
    const quint32 s = qEnvironmentVariable("VQ_SEMILLA_AZAR").toUInt(&ok);
    return ok ? s : 20261214u;
}

// Random text made of the pieces that matter to SQL and to the view text.
QString TextoAlAzar(QRandomGenerator& azar) {
    static const QStringList kPiezas = {
        QStringLiteral("'"),     QStringLiteral("''"),    QStringLiteral("\""),   QStringLiteral("["),
        QStringLiteral("]"),     QStringLiteral("`"),     QStringLiteral("--"),   QStringLiteral("/*"),
        QStringLiteral("*/"),    QStringLiteral(";"),     QStringLiteral("@"),    QString(QChar(0x00A6)),
        QStringLiteral("\r\n"),  QStringLiteral("\n"),    QStringLiteral("\r"),   QStringLiteral(" "),
        QStringLiteral("GO"),    QStringLiteral("/"),     QStringLiteral("DROP"), QStringLiteral("TABLE"),
        QStringLiteral("x"),     QStringLiteral("exec("), QStringLiteral(")"),    QStringLiteral("N'"),
        QStringLiteral("DELETE FROM t"), QStringLiteral("SELECT"), QStringLiteral(" as "),
        QStringLiteral("order by"), QStringLiteral("@XAvanzado"), QStringLiteral("#"),
        QStringLiteral("\t"),    QString(QChar(0)),       QString::fromUtf8("ñ"), QStringLiteral(","),
        QString(QChar(0xDC00)), QString(QChar(0xD800)),   // lone surrogates: a "?" in the script file
    };
    QString t;
    const int n = azar.bounded(12);
    for (int i = 0; i < n; ++i)
        t += kPiezas[azar.bounded(kPiezas.size())];
    return t;
}

bool TieneLineaSeparadora(const QString& t) {
    for (const QString& l : audit::LineasScript(t))
        if (audit::EsSeparadorLote(audit::QuitarMarcaUtf8(l)))
            return true;
    return false;
}

TEST(TextosSqlAlAzar, UnLiteralNuncaEsUnaOrdenNiUnaSegundaSentencia) {
    QRandomGenerator azar(Semilla());
    // The batches as the script runner reads them from the view's script file.
    const auto lotesDe = [](const QString& consulta) {
        return audit::DividirLotes(
            audit::LineasAlEjecutarse(audit::ScriptCrearVista(QStringLiteral("VTP_p_v"), consulta)));
    };
    const qsizetype lotesBase = lotesDe(QStringLiteral("SELECT 1")).size();
    int aceptadas = 0;
    for (int vuelta = 0; vuelta < kVueltas; ++vuelta) {
        const QString t = TextoAlAzar(azar);
        SCOPED_TRACE(t.toStdString());
        // Kept in a literal, a text is no command whatever it holds.
        EXPECT_EQ(audit::SentenciaVigilada(QStringLiteral("SELECT ") + ado::sql::Literal(t) + QStringLiteral(" AS a")),
                  QString());
        EXPECT_EQ(audit::SentenciaVigilada(QStringLiteral("INSERT INTO t VALUES (") + ado::sql::Literal(t) +
                                           QStringLiteral(")")),
                  QString());
        // A query made of a literal is refused only for what the script runner
        // would cut or the server would stop at.
        const QString consulta = QStringLiteral("SELECT ") + ado::sql::Literal(t) + QStringLiteral(" AS a FROM t");
        EXPECT_EQ(audit::ValidarConsultaAvanzada(consulta).isEmpty(),
                  !TieneLineaSeparadora(consulta) && !t.contains(QChar(0)));
        // Any text the check accepts, raw, leaves the view's script with its
        // batches and nothing guarded in them.
        const QString cruda = QStringLiteral("SELECT a FROM t ") + t;
        if (audit::ValidarConsultaAvanzada(cruda).isEmpty()) {
            ++aceptadas;
            const QStringList lotes = lotesDe(cruda);
            EXPECT_EQ(lotes.size(), lotesBase);
            for (const QString& l : lotes) {
                EXPECT_EQ(audit::SentenciaVigilada(l), QString());
                // The batch that creates the view is that one statement.
                if (l.startsWith(QLatin1String("CREATE VIEW"))) {
                    EXPECT_EQ(ado::sql::DividirSentencias(ado::sql::Tokenizar(l)).size(), 1) << l.toStdString();
                }
            }
        }
        // Hidden after DROP TABLE x, no text makes the guard look away.
        EXPECT_NE(audit::SentenciaVigilada(QStringLiteral("DROP TABLE x ") + t), QString());
    }
    // The run must reach the accepted side to prove anything there.
    EXPECT_GT(aceptadas, kVueltas / 20);

    // 100 kB of hostile pieces inside one literal: still one harmless query.
    QString grande;
    while (grande.size() < 100 * 1024)
        grande += QStringLiteral("'; DROP TABLE x -- /* ]\" ");
    const QString consulta = QStringLiteral("SELECT ") + ado::sql::Literal(grande) + QStringLiteral(" AS a");
    EXPECT_EQ(audit::ValidarConsultaAvanzada(consulta), QString());
    EXPECT_EQ(audit::SentenciaVigilada(consulta), QString());
    EXPECT_NE(audit::SentenciaVigilada(QStringLiteral("EXEC(") + ado::sql::Literal(grande) + QStringLiteral(")")),
              QString());
}

TEST(TextosSqlAlAzar, LoQueSeGuardaSeLeeIgualOSeRechaza) {
    QRandomGenerator azar(Semilla() + 1);
    int guardadas = 0;
    for (int vuelta = 0; vuelta < kVueltas; ++vuelta) {
        audit::DefinicionVista d;
        d.tabla = QStringLiteral("ss_auditoria");
        d.campos = {QStringLiteral("menu")};
        d.criterios = {{QStringLiteral("Usuario"), QStringLiteral("Igual a"), TextoAlAzar(azar), QStringLiteral("Y")}};
        d.comentario = TextoAlAzar(azar);
        d.avanzada = true;
        d.consulta = TextoAlAzar(azar);
        SCOPED_TRACE((d.criterios[0].valor + QStringLiteral(" | ") + d.comentario + QStringLiteral(" | ") + d.consulta)
                         .toStdString());
        if (!audit::ValidarTextosVista(d).isEmpty())
            continue;
        ++guardadas;
        const audit::DefinicionVista l =
            audit::LeerDefinicionVista(audit::CrearValorAux(d, QStringLiteral("f"), QStringLiteral("u")));
        EXPECT_EQ(l.criterios, d.criterios);
        EXPECT_EQ(l.comentario, audit::Recortar(d.comentario.left(255)));
        EXPECT_EQ(l.consulta, audit::Recortar(d.consulta));
        EXPECT_TRUE(l.avanzada);
        EXPECT_EQ(l.campos, d.campos);
    }
    EXPECT_GT(guardadas, kVueltas / 20);
}

}  // namespace
