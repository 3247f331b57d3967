// The voucher printer's preparation on the demo database: company data and
// header formulas, the entries-only and stock roads, the printer
// configuration and electronic copies, and its one error handler.
#include "audit/apoyo_demo.h"
#include "printing/apoyo_despacho.h"
#include "platform/kit/dll_print.h"
#include "printing/asientos_impresion.h"
#include "printing/impresion_comprobante.h"
#include "support/dialogos_guionados.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The voucher id that SetUp inserts for both the FC and the CB rows and that Args passes on every
// call; the journal-entry lines and the no-entries message expected below repeat it.
const QString kId = QStringLiteral("009900000001A");

// Each service hook records what the printer asked for in string lists, and the fixture's members
// hold those lists, so tests compare the calls made rather than any printed output.
class ImpresionComprobante : public prueba::AuditConDemo {
protected:
    void SetUp() override {
        AuditConDemo::SetUp();
        // Both voucher rows carry the padded business unit '   2'. The AJ type is registered under
        // the STOCK system, which is what makes esStock true for AJ alone in
        // FormulasDeEncabezadoPorTipo.
        Ejecutar({"INSERT INTO V_MV_CPTE (TC, IdComprobante, IdComplemento, UNegocio) VALUES "
                  "('  FC', '009900000001A', 0, '   2'), ('  CB', '009900000001A', 0, '   2')",
                  "INSERT INTO TA_COMPROBANTES (CODIGO, DESCRIPCION, SISTEMA) VALUES "
                  "('  AJ', 'Ajuste de stock', 'STOCK')"});
        servicios.dllPrint = &dll;
        // The report-name service records each name requested into pedidos, so
        // FacturaLlegaALaSalida can expect exactly one request, "  FC-A".
        servicios.nombreReporte = prueba::ReporteRegistrado(pedidos);
        // Records "type|letter" on every call, then fills printer, copies and destination with
        // fixed values. The third qint16 is never touched.
        servicios.impresoraComprobante = [this](const QString& tc, const QString& letra, QString& impresora,
                                                qint16& copias, qint16&, QString& destino) {
            configuraciones << tc + QLatin1Char('|') + letra;
            if (falla) {
                // The failure is copied and cleared before it is thrown, so a retried call finds
                // none and succeeds. With Retry this gives two recorded configurations and 3
                // copies.
                auto f = *falla;
                falla.reset();
                throw f;
            }
            impresora = QStringLiteral("Laser|bandeja 2");
            copias = 3;
            destino = QStringLiteral("Pantalla");
        };
        // One line per journal-entry request: type, id, date, and "cc" only when the cost-centre
        // flag is set.
        servicios.imprimirAsientos = [this](const QString& tc, const QString& id, const QString& fecha, bool cc) {
            asientos << QStringLiteral("%1|%2|%3|%4").arg(tc, id, fecha, cc ? QStringLiteral("cc") : QString());
        };
        // Keeps the prepared voucher and the final arguments without printing anything. salida
        // stays empty whenever the printer stops before this last step.
        servicios.salida = [this](printing::ArgumentosImpresion& a, printing::ComprobantePreparado& p,
                                  printing::EjecutorPasos&) {
            salida = p;
            salidaArgs = a;
        };
    }
    void Ejecutar(std::initializer_list<const char*> sentencias) {
        // ASSERT_TRUE returns only from this helper. A failed statement skips the statements after
        // it, while the calling test keeps running.
        for (const char* s : sentencias) ASSERT_TRUE(db::gDB().gCnn->Execute(QString::fromUtf8(s))) << s;
    }
    // The dispatcher's arguments for a voucher.
    static printing::ArgumentosImpresion Args(const QString& tc, const QString& reporte) {
        // Only the type, the id and the requested report are set; fecha, opcion, formulas and
        // unaSolaCopia keep their defaults unless a test sets them.
        printing::ArgumentosImpresion a;
        a.tc = tc;
        a.idComprobante = kId;
        a.reporteSolicitado = reporte;
        return a;
    }
    // The names of the header formulas ("" for an empty element).
    static QStringList Nombres(const QStringList& formulas) {
        QStringList n;
        // Takes the text before the first '=' and trims it. For example, "Localidad= 'Rosario'"
        // gives "Localidad", and an empty element gives "".
        for (const QString& f : formulas) n << f.section(QLatin1Char('='), 0, 0).trimmed();
        return n;
    }

    kit::DLL_Print dll;
    printing::ServiciosImpresion servicios;
    QStringList pedidos, configuraciones, asientos;
    std::optional<printing::FalloImpresion> falla;
    std::optional<printing::ComprobantePreparado> salida;
    printing::ArgumentosImpresion salidaArgs;
};

TEST_F(ImpresionComprobante, FacturaLlegaALaSalidaConLoPreparado) {
    printing::ArgumentosImpresion a = Args(QStringLiteral("  FC"), QStringLiteral("FC"));
    printing::ImprimirComprobante(a, servicios);
    ASSERT_TRUE(salida.has_value());
    const printing::ComprobantePreparado& p = *salida;
    EXPECT_EQ(p.uNegocio, QStringLiteral("   2"));
    // Seven company lines come first, with the apostrophe in the company name doubled inside the
    // quotes; two empty elements follow when the caller passed no formulas.
    EXPECT_EQ(p.formulasEncabezado,
              (QStringList{QStringLiteral("NombreEmpresa = 'O''Higgins Norte S.R.L.'"),
                           QStringLiteral("Direccion = 'Bv. Oroño 850'"), QStringLiteral("Localidad= 'Rosario'"),
                           QStringLiteral("CodigoPostal= '2000'"), QStringLiteral("Telefono= 'Telefono:0341-4567890'"),
                           QStringLiteral("Condicion IVA= 'IVA:Responsable Inscripto'"),
                           QStringLiteral("CUIT= 'CUIT:30798765432'"), QString(), QString()}));
    EXPECT_EQ(p.formulaDireccion, QStringLiteral("Direccion = 'Bv. Oroño 850'"));
    // The separate locality formula keeps a leading blank that its list element does not have.
    EXPECT_EQ(p.formulaLocalidad, QStringLiteral(" Localidad= 'Rosario'"));
    EXPECT_EQ(p.formulaCodigoPostal, QStringLiteral("CodigoPostal= '2000'"));
    EXPECT_EQ(p.formulaTelefono, QStringLiteral("Telefono= 'Telefono:0341-4567890'"));
    EXPECT_EQ(p.letra, QStringLiteral("A"));
    // The configuration is asked once, with the type still padded and the letter found for the
    // voucher.
    EXPECT_EQ(configuraciones, QStringList{QStringLiteral("  FC|A")});
    EXPECT_EQ(p.impresora, QStringLiteral("Laser|bandeja 2"));
    EXPECT_EQ(p.cantCopias, 3);
    EXPECT_EQ(p.destinoDefault, QStringLiteral("Pantalla"));
    EXPECT_FALSE(p.esElectronica);
    EXPECT_EQ(pedidos, QStringList{QStringLiteral("  FC-A")});
    // The report name is the padded type, a dash and the letter; the file name adds ".rpt".
    EXPECT_EQ(p.reporte.archivoReporte, QStringLiteral("  FC-A.rpt"));
    EXPECT_TRUE(p.reporte.formulaSeleccion.startsWith(QStringLiteral(" {V_MV_CPTE.TC} = '  FC' AND ")));
    // The selection formula is also written back into the caller's arguments.
    EXPECT_EQ(salidaArgs.formulaSeleccion, p.reporte.formulaSeleccion) << "the caller sees the formula";
    EXPECT_TRUE(asientos.isEmpty());
}

// A receipt arrives trimmed and still finds its business unit.
TEST_F(ImpresionComprobante, ReciboEncuentraSuUnidadDeNegocio) {
    printing::ArgumentosImpresion a = Args(QStringLiteral("CB"), QStringLiteral("CB"));
    a.formulas = QStringList{QString(), QStringLiteral("Total = '10'")};
    printing::ImprimirComprobante(a, servicios);
    ASSERT_TRUE(salida.has_value());
    EXPECT_EQ(salida->uNegocio, QStringLiteral("   2"));
    // mid(7) skips the seven company lines. The caller's two formulas follow unchanged, then one
    // empty element.
    EXPECT_EQ(salida->formulasEncabezado.mid(7), (QStringList{QString(), QStringLiteral("Total = '10'"), QString()}));
}

// Which formulas each kind of voucher gets.
TEST_F(ImpresionComprobante, FormulasDeEncabezadoPorTipo) {
    const QStringList encabezado{"NombreEmpresa", "Direccion", "Localidad", "CodigoPostal", "Telefono"};
    const QStringList impuestos{"Condicion IVA", "CUIT"};
    struct Caso {
        QString tc;
        QString reporte;
        QStringList nombres;
        bool sueltas;
    } casos[] = {
        {"  AJ", "AJ", {""}, false},
        {"  IR", "IR", {"", "X", ""}, true},
        {"  T3", "T3", encabezado + QStringList{"", "X", ""}, true},
        {"  FC", "stk5cliente ", encabezado + QStringList{"", "X", ""}, true},
        {"  FC", "FC", encabezado + impuestos + QStringList{"", "X", ""}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(qPrintable(c.tc + c.reporte));
        // salida is cleared on every pass so that a case which never reaches the output cannot
        // inherit the previous case's voucher.
        salida.reset();
        printing::ArgumentosImpresion a = Args(c.tc, c.reporte);
        a.formulas = QStringList{QString(), QStringLiteral("X = '1'")};
        printing::ImprimirComprobante(a, servicios);
        ASSERT_TRUE(salida.has_value());
        EXPECT_EQ(Nombres(salida->formulasEncabezado), c.nombres);
        EXPECT_EQ(salida->esStock, c.tc == QStringLiteral("  AJ"));
        EXPECT_EQ(!salida->formulaDireccion.isEmpty(), c.sueltas);
        EXPECT_EQ(!salida->formulaTelefono.isEmpty(), c.sueltas);
    }
}

// Accounting vouchers print only their journal entries and the caller learns it.
TEST_F(ImpresionComprobante, ComprobantesContablesSoloImprimenAsientos) {
    struct Caso {
        QString tc;
        QString opcion;
        QString asiento;
    } casos[] = {
        {"  AS", "", "  AS|009900000001A|01/02/2026|"},
        {"  as", "asientos con centro de costo", "  as|009900000001A|01/02/2026|cc"},
        {"  RN", "", "  RN|009900000001A|01/02/2026|"},
        {"NCPE", "Todos", "NCPE|009900000001A|01/02/2026|"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(qPrintable(c.tc));
        asientos.clear();
        configuraciones.clear();
        salida.reset();
        printing::ArgumentosImpresion a = Args(c.tc, c.tc.trimmed());
        a.fecha = QStringLiteral("01/02/2026");
        a.opcion = c.opcion;
        printing::ImprimirComprobante(a, servicios);
        EXPECT_EQ(asientos, QStringList{c.asiento});
        // The printer sets soloAsientos on the caller's own arguments. It skips both the printer
        // setup and the output.
        EXPECT_TRUE(a.soloAsientos);
        EXPECT_FALSE(salida.has_value());
        EXPECT_TRUE(configuraciones.isEmpty());
    }
}

// Electronic invoices take their copies from copias_efactura (0 or missing:
// one); one copy asked for wins; the kitchen order reads the order's setup.
TEST_F(ImpresionComprobante, CopiasYConfiguracionDelTipo) {
    // Only FC has an electronic record, so ND and pec are not electronic and take the hook's 3
    // copies rather than the setting.
    Ejecutar({"INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE) VALUES ('  FC', '009900000001A')"});
    struct Caso {
        QString tc;
        const char* efactura;   // nullptr: setting missing
        bool unaSola;
        qint16 copias;
        bool electronica;
        QString configuracion;
    } casos[] = {
        {"  FC", "2", false, 2, true, "  FC|A"},
        {"  FC", "3,4", false, 3, true, "  FC|A"},
        {"  FC", "0", false, 1, true, "  FC|A"},
        {"  FC", "2,5", false, 2, true, "  FC|A"},
        {"  FC", "-2", false, -2, true, "  FC|A"},
        {"  FC", nullptr, false, 1, true, "  FC|A"},
        {"  FC", "3", true, 1, true, "  FC|A"},
        {"  ND", "3", false, 3, false, "  ND|A"},
        {"pec", "3", false, 3, false, "PE|A"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(qPrintable(c.tc + QString::fromLatin1(c.efactura ? c.efactura : "-")));
        // The key is deleted on every pass so that the nullptr case really finds no setting.
        Ejecutar({"DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'copias_efactura'"});
        if (c.efactura) {
            ASSERT_TRUE(db::gDB().gCnn->Execute(
                QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('copias_efactura', '%1')")
                    .arg(QString::fromLatin1(c.efactura))));
        }
        configuraciones.clear();
        salida.reset();
        printing::ArgumentosImpresion a = Args(c.tc, c.tc.trimmed());
        a.unaSolaCopia = c.unaSola;
        printing::ImprimirComprobante(a, servicios);
        ASSERT_TRUE(salida.has_value());
        EXPECT_EQ(salida->cantCopias, c.copias);
        EXPECT_EQ(salida->esElectronica, c.electronica);
        EXPECT_EQ(configuraciones, QStringList{c.configuracion});
    }
}

// A failing step asks the general error dialog: Retry runs it again, Ignore
// goes on without it, any other answer leaves the printer.
TEST_F(ImpresionComprobante, ReintentarIgnorarOSalir) {
    struct Caso {
        int respuesta;
        int configuraciones;
        bool llegaALaSalida;
        qint16 copias;
    } casos[] = {
        {ui::kReintentar, 2, true, 3},
        {ui::kIgnorar, 1, true, 0},
        {ui::kAbortar, 1, false, 0},
        {ui::kCancelar, 1, false, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.respuesta);
        configuraciones.clear();
        salida.reset();
        // Earlier questions are cleared and the answer is queued before the call, because the
        // handler asks exactly once.
        entorno().Dialogos().preguntas.clear();
        entorno().Dialogos().Responder(c.respuesta);
        // Carries the number 91, the message and the source "Config". The message appears in the
        // question's text and "ImprimirComprobante" in its title.
        falla = printing::FalloImpresion{91, QStringLiteral("La impresora no responde"), QStringLiteral("Config")};
        printing::ArgumentosImpresion a = Args(QStringLiteral("  FC"), QStringLiteral("FC"));
        printing::ImprimirComprobante(a, servicios);
        EXPECT_EQ(configuraciones.size(), c.configuraciones);
        EXPECT_EQ(salida.has_value(), c.llegaALaSalida);
        if (salida) {
            EXPECT_EQ(salida->cantCopias, c.copias);
        }
        ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
        const ui::Pregunta& q = entorno().Dialogos().preguntas.first();
        EXPECT_TRUE(q.texto.contains(QStringLiteral("La impresora no responde"))) << qPrintable(q.texto);
        EXPECT_TRUE(q.titulo.contains(QStringLiteral("ImprimirComprobante"))) << qPrintable(q.titulo);
    }
}

// Without services of its own the printer reads the demo's printer setup of
// the type and letter and asks the program's report file choice.
TEST_F(ImpresionComprobante, ServiciosDelPrograma) {
    // Only the DLL and the output are given, so the configuration, report-name and journal-entry
    // services fall back to the program's own. The demo database sets ND|A to "Facturas|Bandeja
    // 1", 2 copies and "IMPRESORA".
    printing::ServiciosImpresion delPrograma;
    delPrograma.dllPrint = &dll;
    delPrograma.salida = servicios.salida;
    printing::ArgumentosImpresion a = Args(QStringLiteral("  ND"), QStringLiteral("ND"));
    printing::ImprimirComprobante(a, delPrograma);
    ASSERT_TRUE(salida.has_value());
    EXPECT_EQ(salida->impresora, QStringLiteral("Facturas|Bandeja 1"));
    EXPECT_EQ(salida->cantCopias, 2);
    EXPECT_EQ(salida->destinoDefault, QStringLiteral("IMPRESORA"));
    EXPECT_TRUE(salida->reporte.archivoReporte.endsWith(QStringLiteral(".rpt"), Qt::CaseInsensitive))
        << qPrintable(salida->reporte.archivoReporte);
    // The loop passes without checking anything when there are no copy files.
    for (const QString& copia : salida->reporte.archivosCopia)
        EXPECT_TRUE(copia.endsWith(QStringLiteral(".rpt"), Qt::CaseInsensitive)) << qPrintable(copia);

    // An accounting voucher without entries is told so by journal-entry printing.
    salida.reset();
    entorno().Dialogos().preguntas.clear();
    // The demo has no entries for this voucher, so the program's journal-entry printing asks one
    // question with the no-entries message, and the output is never reached.
    printing::ArgumentosImpresion asiento = Args(QStringLiteral("  AS"), QStringLiteral("AS"));
    printing::ImprimirComprobante(asiento, delPrograma);
    EXPECT_FALSE(salida.has_value());
    ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
    EXPECT_EQ(entorno().Dialogos().preguntas.first().texto, printing::MensajeSinAsientos(QStringLiteral("  AS"), kId));
}

}  // namespace
