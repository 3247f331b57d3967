// A demo invoice reprinted through the real voucher builder: the selection
// formula the printer chooses picks exactly the rows the builder wrote for
// this workstation, read by the report engine's formula reader and run on
// the demo database.
#include "audit/apoyo_demo.h"
#include "platform/ado/backend.h"
#include "platform/ado/connection.h"
#include "platform/kit/dll_print.h"
#include "platform/report/formula_seleccion.h"
#include "printdata/generador_comprobantes.h"
#include "printing/reimpresion.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// Swaps the reprint builders for the real voucher builder plus ImprimirComprobante, whose output
// step only stores the prepared voucher in `preparado`. TearDown installs whatever builders were
// returned here, so later tests do not keep lambdas that capture this destroyed fixture.
class ReimpresionDemo : public prueba::AuditConDemo {
protected:
    void SetUp() override {
        AuditConDemo::SetUp();
        // The workstation key carries a "|" and a quote, so the builder's rows and the formula's
        // literal must both keep them as plain text.
        startup::gSeccionPC = QStringLiteral("EQUIPO-3|O'BRIEN");
        servicios_.dllPrint = &dll_;
        servicios_.salida = [this](printing::ArgumentosImpresion&, printing::ComprobantePreparado& p,
                                   printing::EjecutorPasos&) { preparado = p; };
        printing::ConstructoresReimpresion c;
        c.comprobantes = printdata::GeneraAuxiliarComprobantes;
        c.imprimir = [this](printing::ArgumentosImpresion& a) { printing::ImprimirComprobante(a, servicios_); };
        anteriores_ = printing::InstalarConstructoresReimpresion(std::move(c));
    }
    void TearDown() override {
        printing::InstalarConstructoresReimpresion(std::move(anteriores_));
        AuditConDemo::TearDown();
    }
    // The first value of a statement with bound values.
    QVariant Valor(const QString& sql, const QVector<QVariant>& valores = {}) {
        ado::Resultado r;
        // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions returning
        // void. An empty result gives an invalid QVariant, which reads as "" or 0.
        EXPECT_TRUE(db::gDB().gCnn->EjecutarParametros(sql, valores, r)) << qPrintable(sql);
        return r.filas.isEmpty() ? QVariant() : r.filas.first().value(0);
    }

    std::optional<printing::ComprobantePreparado> preparado;

private:
    kit::DLL_Print dll_;
    printing::ServiciosImpresion servicios_;
    printing::ConstructoresReimpresion anteriores_;
};

TEST_F(ReimpresionDemo, LaFormulaDeLaFacturaEligeLasFilasDelConstructor) {
    const QString id = Valor(QStringLiteral("SELECT IdComprobante FROM V_MV_CPTE WHERE TC = '  FC' ORDER BY ID LIMIT 1"))
                           .toString();
    ASSERT_FALSE(id.isEmpty()) << "the demo has invoices";
    QString tc = QStringLiteral(" fc");
    // The type goes in lowercase with one leading space. The call rewrites it in place, and the
    // next line checks that it comes back right-aligned to width four with its case kept.
    printing::ReimprimirComprobante(tc, id, QString());
    EXPECT_EQ(tc, QStringLiteral("  fc"));
    ASSERT_TRUE(preparado.has_value());

    // Another workstation's rows stay out of the print.
    Valor(QStringLiteral("INSERT INTO AUX_MV_CPTE (USUARIO, TC, IDCOMPROBANTE, IDCOMPLEMENTO) VALUES (?, ?, ?, 0)"),
          {QStringLiteral("OTRO|PUESTO"), QStringLiteral("  FC"), id});
    // Counted by USUARIO after the other workstation's row is added, so that row is left out of
    // the count the formula must match.
    const qint64 escritas = Valor(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE USUARIO = ?"),
                                  {startup::gSeccionPC}).toLongLong();
    ASSERT_GT(escritas, 0);
    QString error;
    report::OpcionesFormula opciones;
    opciones.colacionTextos = QStringLiteral("SQLSRV");
    // The lambda maps each {table.field} to [table].[field]. An empty optional leaves the reason
    // in `error`.
    const auto condicion = report::TraducirFormula(
        preparado->reporte.formulaSeleccion,
        [](const QString& t, const QString& c) {
            return std::optional<QString>(QLatin1Char('[') + t + QStringLiteral("].[") + c + QLatin1Char(']'));
        },
        error, opciones);
    ASSERT_TRUE(condicion.has_value()) << qPrintable(error);
    // The two tables are joined with no condition of their own, so only the formula restricts
    // them. An equal count shows that it picks just this workstation's rows for this invoice.
    const qint64 elegidas = Valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTE, AUX_MV_CPTE WHERE ") + condicion->sql,
                                  condicion->parametros)
                                .toLongLong();
    EXPECT_EQ(elegidas, escritas) << qPrintable(preparado->reporte.formulaSeleccion);
}

}  // namespace
