// Demo vouchers, receipts and payment orders reprinted through the real
// print-data builders: the selection formula the printer chooses picks
// exactly the rows the builder wrote for this workstation (and no other
// workstation's), read by the report engine's formula reader and run on the
// demo database.
#include "audit/apoyo_demo.h"
#include "printing/apoyo_despacho.h"
#include "platform/ado/backend.h"
#include "platform/ado/connection.h"
#include "platform/kit/dll_print.h"
#include "platform/kit/texto.h"
#include "platform/report/formula_seleccion.h"
#include "printdata/generador_comprobantes.h"
#include "printdata/recibo_generador.h"
#include "printdata/reimpresion.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// Runs the real reprint dispatcher and builders. It records which report is requested and captures
// the prepared voucher rather than printing it.
class ReimpresionDemo : public prueba::AuditConDemo {
protected:
    void SetUp() override {
        AuditConDemo::SetUp();
        // The workstation name holds a pipe and an apostrophe, so the selection formula must quote
        // it correctly to match this workstation's rows.
        startup::gSeccionPC = QStringLiteral("EQUIPO-3|O'BRIEN");
        servicios_.dllPrint = &dll_;
        servicios_.nombreReporte = prueba::ReporteRegistrado(pedidos);
        // The output step only keeps a copy of the prepared voucher. The test later reads its
        // selection formula.
        servicios_.salida = [this](printing::ArgumentosImpresion&, printing::ComprobantePreparado& p,
                                   printing::EjecutorPasos&) { preparado = p; };
        printdata::ConstructoresReimpresion c;
        c.comprobantes = printdata::GeneraAuxiliarComprobantes;
        c.recibos = printdata::GeneraAuxiliarRecibo_PagoCobranza;
        c.imprimir = [this](printing::ArgumentosImpresion& a) { printing::ImprimirComprobante(a, servicios_); };
        // The builders in place before are kept and put back in TearDown, so other suites see
        // their own dispatch.
        anteriores_ = printdata::InstalarConstructoresReimpresion(std::move(c));
    }
    void TearDown() override {
        printdata::InstalarConstructoresReimpresion(std::move(anteriores_));
        AuditConDemo::TearDown();
    }
    // The first value of a statement with bound values.
    QVariant Valor(const QString& sql, const QVector<QVariant>& valores = {}) {
        // Runs with bound values and expects success. It returns an invalid QVariant when no row
        // comes back.
        ado::Resultado r;
        EXPECT_TRUE(db::gDB().gCnn->EjecutarParametros(sql, valores, r)) << qPrintable(sql);
        return r.filas.isEmpty() ? QVariant() : r.filas.first().value(0);
    }

    std::optional<printing::ComprobantePreparado> preparado;
    QStringList pedidos;

private:
    kit::DLL_Print dll_;
    printing::ServiciosImpresion servicios_;
    printdata::ConstructoresReimpresion anteriores_;
};

TEST_F(ReimpresionDemo, LaFormulaEligeLasFilasDelConstructor) {
    const QString factura =
        Valor(QStringLiteral("SELECT IdComprobante FROM V_MV_CPTE WHERE TC = '  FC' ORDER BY ID LIMIT 1")).toString();
    ASSERT_FALSE(factura.isEmpty()) << "the demo has invoices";
    // tcDevuelto is the type as the dispatcher leaves it in its in-out argument: " fc" is
    // right-justified to four characters keeping its case, and " PG " is trimmed. An invoice's
    // report name takes the id's letter, the thirteenth character.
    struct Caso {
        QString tc;
        QString id;
        QString tcDevuelto;
        QString reporte;
        QString tablas;     // what the formula reads
    } casos[] = {
        {" fc", factura, "  fc", "  fc-" + factura.mid(12, 1), "V_MV_CPTE, AUX_MV_CPTE"},
        {"cb", "000700000001X", "cb", "cb-X", "AUX_MV_CPTE"},
        {"CBCT", "000700000002X", "CBCT", "CBCT-X", "AUX_MV_CPTE"},
        {"CBFP", "000700000003X", "CBFP", "CBFP-X", "AUX_MV_CPTE"},
        {" PG ", "000700000001X", "PG", "LiqOPG", "AUX_MV_CPTE"},
        {"PGFP", "000700000001X", "PGFP", "LiqOPG", "AUX_MV_CPTE"},
        {"OPG", "000700000001X", "OPG", "OPG-X", "V_MV_CPTE, AUX_MV_CPTE"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(qPrintable(c.tc + QLatin1Char('/') + c.id));
        preparado.reset();
        pedidos.clear();
        // Another workstation's rows stay out of the print.
        Valor(QStringLiteral("INSERT INTO AUX_MV_CPTE (USUARIO, TC, IDCOMPROBANTE, IDCOMPLEMENTO) VALUES (?, ?, ?, 0)"),
              {QStringLiteral("OTRO|PUESTO"), kit::Texto().FormatoCodigo(c.tc, 4), c.id});
        QString tc = c.tc;
        printdata::ReimprimirComprobante(tc, c.id, QString());
        EXPECT_EQ(tc, c.tcDevuelto);
        EXPECT_EQ(pedidos, QStringList{c.reporte});
        ASSERT_TRUE(preparado.has_value());

        // Counts the rows the builder wrote under this workstation's name; the formula must pick
        // exactly these.
        const qint64 escritas = Valor(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE USUARIO = ?"),
                                      {startup::gSeccionPC})
                                    .toLongLong();
        ASSERT_GT(escritas, 0);
        QString error;
        report::OpcionesFormula opciones;
        opciones.colacionTextos = QStringLiteral("SQLSRV");
        // The formula is translated to SQL with SQL Server text collation. Each column maps to
        // [table].[column], so the count runs over the tables the case lists.
        const auto condicion = report::TraducirFormula(
            preparado->reporte.formulaSeleccion,
            [](const QString& t, const QString& col) {
                return std::optional<QString>(QLatin1Char('[') + t + QStringLiteral("].[") + col + QLatin1Char(']'));
            },
            error, opciones);
        ASSERT_TRUE(condicion.has_value()) << qPrintable(error);
        const qint64 elegidas =
            Valor(QStringLiteral("SELECT COUNT(*) FROM ") + c.tablas + QStringLiteral(" WHERE ") + condicion->sql,
                  condicion->parametros)
                .toLongLong();
        // Equal counts show the formula takes every row of this workstation and none of the other
        // one.
        EXPECT_EQ(elegidas, escritas) << qPrintable(preparado->reporte.formulaSeleccion);
    }
}

}  // namespace
