// The selection formula, sort field and report files each voucher type gets,
// against a recording report file choice.
#include "platform/kit/dll_print.h"
#include "platform/report/formula_seleccion.h"
#include "printing/formula_tipo.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Checks `ElegirFormulaYReporte`, which for one voucher fills a `ReporteElegido` with selection
// formula, sort fields, report file, copy files and destination, and may change the destination of
// the `DLL_Print` it is given. Each case builds a `VoucherAImprimir` from the shared id and keys.
// It seeds the choice with a previous formula, two sort fields and a report name. It passes a
// `PedirReporte` callback from `EleccionRegistrada` that logs each request and answers with a path
// built from the requested name. The `Casos` table gives the expected formula, first sort field,
// requests and file per type, and `report::TraducirFormula` must accept every formula produced.
const QString kId = QStringLiteral("000100001234A");
// It differs from `kSeccion` only in case, so each expected text shows which key it took. Sales
// formulas and the work-order authorisation carry this one. Receipts, payment orders and the
// third-party and settlement requests carry `kSeccion`.
const QString kClave = QStringLiteral("equipo-3|ana");     // the voucher builder's key
const QString kSeccion = QStringLiteral("EQUIPO-3|ANA");   // the receipt builder's key

// Answers every request with a file named after it and records the request
// as "name|workstation text|voucher id".
struct EleccionRegistrada {
    QStringList pedidos;
    printing::PedirReporte Pedir() {
        // Each copy slot k gets "/r/<name>-<k+1>.rpt" and the main file is "/r/<name>.rpt". For
        // example, request "  FC-A" yields "/r/  FC-A.rpt" and copies "/r/  FC-A-1.rpt" onward.
        return [this](const QString& nombre, const QString& textoPC, QStringList& copias, const QString& id) {
            pedidos << nombre + QLatin1Char('|') + textoPC + QLatin1Char('|') + id;
            for (int k = 0; k < copias.size(); ++k)
                copias[k] = QStringLiteral("/r/%1-%2.rpt").arg(nombre).arg(k + 1);
            return QStringLiteral("/r/") + nombre + QStringLiteral(".rpt");
        };
    }
};

// One voucher type's inputs (type, seeded formula and report, the several-vouchers and stock
// flags) followed by its expected results.
struct Caso {
    const char* nombre;
    QString tc;
    QString formulaInicial;
    QString reporteInicial;
    bool varios;
    bool stock;
    QString formula;
    QString orden0;          // element 0 of the sort fields afterwards
    // Expected request log, in call order, as "name|workstation text|id".
    QStringList pedidos;
    QString archivo;
};

QString Ventas(const QString& tc4) {
    // The sales filter: the padded type, the id, complement 0 and the lower-case workstation key.
    return QStringLiteral(" {V_MV_CPTE.TC} = '") + tc4 +
           QStringLiteral("' AND {V_MV_CPTE.IDCOMPROBANTE} = '000100001234A' AND {V_MV_CPTE.IDCOMPLEMENTO} = 0 AND "
                          "{Aux_MV_CPte.USUARIO} = 'equipo-3|ana'");
}

// All four kitchen-order types expect this same formula, which trims the type and compares with
// "PE".
const QString kComanda = QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '000100001234A' AND Trim({V_MV_CPTE.TC}) = 'PE'");
// Seeded as the first sort field, so a case expecting it shows the field was untouched, and an
// empty expectation shows it was cleared.
const QString kOrdenPrevio = QStringLiteral("+{Previo.Campo}");

// An expected file without the "/r/" prefix means no request was made and the seeded report name
// stayed, as for "STK5CLIENTE", "retiva" and "ZZ". The stock cases log a "STK5" request before the
// type's own. A stock type with no own file, such as "  AJ", ends on "/r/STK5.rpt".
std::vector<Caso> Casos() {
    // Reading "factura": the type is "  FC", with no seeded formula, report "FC" and both flags
    // false. It expects `Ventas("  FC")`, the seeded sort field kept, and one request "  FC-A"
    // with an empty workstation text and the id, which yields "/r/  FC-A.rpt". With `varios` set,
    // only the type clause is left.
    std::vector<Caso> c = {
        {"factura", "  FC", "", "FC", false, false, Ventas("  FC"), kOrdenPrevio, {"  FC-A||000100001234A"},
         "/r/  FC-A.rpt"},
        {"factura_minusculas", "  fc", "", "fc", false, false, Ventas("  fc"), kOrdenPrevio,
         {"  fc-A||000100001234A"}, "/r/  fc-A.rpt"},
        {"factura_varios", "  FC", "", "FC", true, false, " {V_MV_CPTE.TC} = '  FC'", kOrdenPrevio,
         {"  FC-A||000100001234A"}, "/r/  FC-A.rpt"},
        {"orden_produccion", "  OP", "", "OP", false, false,
         " {V_MV_CPTE.TC} = '  OP' AND {V_MV_CPTE.IDCOMPROBANTE} = '000100001234A' ", "+{V_Mv_CpteInsumos.Id}",
         {"  OP-A||"}, "/r/  OP-A.rpt"},
        {"orden_produccion_formula_previa", "  OP", "{X.Y} = '1'", "OP", false, false,
         "{X.Y} = '1' AND  {V_MV_CPTE.TC} = '  OP' AND {V_MV_CPTE.IDCOMPROBANTE} = '000100001234A' ",
         "+{V_Mv_CpteInsumos.Id}", {"  OP-A||"}, "/r/  OP-A.rpt"},
        {"parte_consumo", "  PE", "", "PE", false, false, "", "", {"ParteConsumoPE||"}, "/r/ParteConsumoPE.rpt"},
        {"remito_interno", "  IR", "", "IR", false, false,
         " Trim({V_MV_STOCK.TC}) = 'IR' AND {V_MV_STOCK.IDCOMPROBANTE} = '000100001234A' ", "", {"IR-OC||"},
         "/r/IR-OC.rpt"},
        {"comanda", " PEC", "", "PEC", false, false, kComanda, kOrdenPrevio, {"COMANDA||"}, "/r/COMANDA.rpt"},
        {"comanda_cocina", "PECO", "", "PECO", false, false, kComanda, kOrdenPrevio, {"COMANDA_COCINA||"},
         "/r/COMANDA_COCINA.rpt"},
        {"comanda_bar", "PEBA", "", "PEBA", false, false, kComanda, kOrdenPrevio, {"COMANDA_BAR||"},
         "/r/COMANDA_BAR.rpt"},
        {"comanda_bar2", "PEBR", "", "PEBR", false, false, kComanda, kOrdenPrevio, {"COMANDA_BAR2||"},
         "/r/COMANDA_BAR2.rpt"},
        {"terceros", "  T3", "", "T3", false, false,
         "(Trim({v_mv_cpte.tc}) = 'OT') and ({V_MV_CPTE.IDCOMPROBANTE} = '000100001234A' )", kOrdenPrevio,
         {"RP_MV_3ros|EQUIPO-3|ANA|"}, "/r/RP_MV_3ros.rpt"},
        {"terceros_varios_conserva", "  T3", "{X.Y} = '1'", "T3", true, false, "{X.Y} = '1'", kOrdenPrevio,
         {"RP_MV_3ros|EQUIPO-3|ANA|"}, "/r/RP_MV_3ros.rpt"},
        {"liquidacion_reemplaza", "  LQ", "{X.Y} = '1'", "LQ", true, false,
         "{V_MV_CPTE.IDCOMPROBANTE} = '000100001234A' AND Trim({V_MV_CPTE.TC}) = 'OT'", kOrdenPrevio,
         {"RP_Liq_Com|EQUIPO-3|ANA|"}, "/r/RP_Liq_Com.rpt"},
        {"stk5", "STK5", "", "STK5", false, false, "", kOrdenPrevio, {"STK5-A||"}, "/r/STK5-A.rpt"},
        {"stk7_cliente", "STK7", "", "STK5CLIENTE", false, false, "", kOrdenPrevio, {}, "STK5CLIENTE"},
        {"orden_pago_opg", "OPG", "", "LiqOPG", false, false,
         "{V_MV_CPTE.TC} = ' OPG' AND  {V_MV_CPTE.IDCOMPROBANTE} = '000100001234A' and {AUX_MV_CPTE.USUARIO} = "
         "'EQUIPO-3|ANA'",
         kOrdenPrevio, {"OPG-A||"}, "/r/OPG-A.rpt"},
        {"orden_pago_opg_retencion", "OPG", "{X.Y} = '1'", "retiva", false, false,
         "{V_MV_CPTE.TC} = ' OPG' AND  {V_MV_CPTE.IDCOMPROBANTE} = '000100001234A'", kOrdenPrevio, {}, "retiva"},
        {"orden_pago_pg", "PG", "{X.Y} = '1'", "LiqOPG", false, false,
         "{AUX_MV_CPTE.TC} = '  PG' AND {AUX_MV_CPTE.USUARIO} = 'EQUIPO-3|ANA' AND  {AUX_MV_CPTE.IDCOMPROBANTE} = "
         "'000100001234A' AND {AUX_MV_CPTE.IDCOMPLEMENTO} = 0",
         kOrdenPrevio, {"LiqOPG||"}, "/r/LiqOPG.rpt"},
        {"orden_pago_pgfp_retencion", "PGFP", "", "RETIGAN", false, false,
         "{V_MV_CPTE.TC} = 'PGFP' AND  {V_MV_CPTE.IDCOMPROBANTE} = '000100001234A'", kOrdenPrevio, {"RETIGAN||"},
         "/r/RETIGAN.rpt"},
        {"recibo", "CB", "", "CB", false, false,
         " {AUX_MV_CPTE.TC} = '  CB' AND  {AUX_MV_CPTE.IDCOMPROBANTE} = '000100001234A' AND "
         "{AUX_MV_CPTE.IDCOMPLEMENTO} = 0 AND  {AUX_MV_CPTE.USUARIO} = 'EQUIPO-3|ANA'",
         "", {"CB-A||"}, "/r/CB-A.rpt"},
        {"recibo_varios_filtra_igual", "cbfp", "", "cbfp", true, false,
         " {AUX_MV_CPTE.TC} = 'cbfp' AND  {AUX_MV_CPTE.IDCOMPROBANTE} = '000100001234A' AND "
         "{AUX_MV_CPTE.IDCOMPLEMENTO} = 0 AND  {AUX_MV_CPTE.USUARIO} = 'EQUIPO-3|ANA'",
         "", {"cbfp-A||"}, "/r/cbfp-A.rpt"},
        {"autorizacion_ot", "AutOt", "", "AutOt", false, false,
         " {V_MV_CPTE.TC} = '  OT' AND {V_MV_CPTE.IDCOMPROBANTE} = '000100001234A' AND {V_MV_CPTE.IDCOMPLEMENTO} = 0 "
         "AND {Aux_MV_CPte.USUARIO} = 'equipo-3|ana'",
         "+{Aux_Mv_Cpte.ID}", {"AutOT||"}, "/r/AutOT.rpt"},
        {"compras_varios_filtra_igual", " FCC", "", "FCC", true, false,
         "{C_MV_CPTE.IDCOMPROBANTE} = '000100001234A' AND Trim({C_MV_CPTE.TC}) = 'FCC'", kOrdenPrevio,
         {" FCC-A||"}, "/r/ FCC-A.rpt"},
        {"tipo_sin_fila", "  ZZ", "{X.Y} = '1'", "ZZ", false, false, "{X.Y} = '1'", kOrdenPrevio, {}, "ZZ"},
        {"stock_y_remito_interno", "  IR", "", "IR", false, true,
         " {V_MV_STOCK.TC} = '  IR' AND {V_MV_STOCK.IDCOMPROBANTE} = '000100001234A'  AND  Trim({V_MV_STOCK.TC}) = "
         "'IR' AND {V_MV_STOCK.IDCOMPROBANTE} = '000100001234A' ",
         "", {"STK5||", "IR-OC||"}, "/r/IR-OC.rpt"},
        {"stock_stk7", "STK7", "", "STK7", false, true,
         " {V_MV_STOCK.TC} = 'STK7' AND {V_MV_STOCK.IDCOMPROBANTE} = '000100001234A' ", "", {"STK5||", "STK7-A||"},
         "/r/STK7-A.rpt"},
        {"stock_sin_fila", "  AJ", "", "AJ", true, true, " {V_MV_STOCK.TC} = '  AJ'", "", {"STK5||"},
         "/r/STK5.rpt"},
    };
    // Every other type of the sales row filters like the invoice.
    for (const char* tc : {"  OT", "  PR", "  RM", " FCE", "  NC", "NCFP", "  ND", "  FP", "  NP", "  GF", "  TK",
                           "TKFC", " REC", "EEFC", "EENC", "EEND"}) {
        const QString t = QString::fromLatin1(tc);
        // The seeded report name is the trimmed type, and the request is the padded type plus "-A"
        // carrying the voucher id.
        c.push_back({tc, t, "", t.trimmed(), false, false, Ventas(t), kOrdenPrevio,
                     {t + QStringLiteral("-A||000100001234A")}, QStringLiteral("/r/") + t + QStringLiteral("-A.rpt")});
    }
    for (const char* tc : {" RMC", "  OC", " NCC", "LNCC", "NCCP", " NDC", "LNDC", " FPC", "LQCO"}) {
        const QString t = QString::fromLatin1(tc);
        // Purchase types filter on `C_MV_CPTE` with the trimmed type, and their request carries no
        // id.
        c.push_back({tc, t, "", t.trimmed(), false, false,
                     QStringLiteral("{C_MV_CPTE.IDCOMPROBANTE} = '000100001234A' AND Trim({C_MV_CPTE.TC}) = '") +
                         t.trimmed() + QLatin1Char('\''),
                     kOrdenPrevio, {t + QStringLiteral("-A||")}, QStringLiteral("/r/") + t + QStringLiteral("-A.rpt")});
    }
    return c;
}

// The formula as the report engine reads it (every field known).
std::optional<report::CondicionSql> Leida(const QString& formula, QString& error) {
    return report::TraducirFormula(
        formula, [](const QString& t, const QString& col) { return std::optional<QString>(t + QLatin1Char('.') + col); },
        error);
}

printing::VoucherAImprimir Voucher(const Caso& c) {
    // The complement is "0" and the letter "A", as the expected formulas and request names assume.
    printing::VoucherAImprimir v;
    v.tc = c.tc;
    v.idComprobante = kId;
    v.complemento = QStringLiteral("0");
    v.letra = QStringLiteral("A");
    v.variosComprobantes = c.varios;
    v.esStock = c.stock;
    v.claveEquipo = kClave;
    v.seccionPC = kSeccion;
    return v;
}

TEST(FormulaTipo, CadaTipoTieneSuFormulaOrdenYReporte) {
    for (const Caso& c : Casos()) {
        SCOPED_TRACE(c.nombre);
        EleccionRegistrada registro;
        printing::ReporteElegido e;
        e.formulaSeleccion = c.formulaInicial;
        // Two sort fields are seeded so a test can see whether the choice keeps, replaces or
        // clears the first one.
        e.camposOrden = QStringList{kOrdenPrevio, QStringLiteral("+{Otro.Campo}")};
        e.archivoReporte = c.reporteInicial;
        kit::DLL_Print dll;
        // Starts from the mail destination so any change made by the choice is visible.
        dll.Destino = kit::DLL_Print::DestinoCorreo;
        printing::ElegirFormulaYReporte(Voucher(c), e, registro.Pedir(), dll);

        EXPECT_EQ(e.formulaSeleccion, c.formula);
        ASSERT_FALSE(e.camposOrden.isEmpty());
        EXPECT_EQ(e.camposOrden[0], c.orden0);
        EXPECT_EQ(registro.pedidos, c.pedidos);
        EXPECT_EQ(e.archivoReporte, c.archivo);
        // Only the kitchen order sets the destination (no configured one: the screen).
        const bool comanda = c.tc.trimmed().compare(QLatin1String("PEC"), Qt::CaseInsensitive) == 0;
        EXPECT_EQ(dll.Destino, comanda ? kit::DLL_Print::DestinoPantalla : kit::DLL_Print::DestinoCorreo);

        // The report engine reads every formula the choice writes.
        QString error;
        EXPECT_TRUE(Leida(e.formulaSeleccion, error).has_value()) << qPrintable(error);
    }
}

TEST(FormulaTipo, ElReciboDejaUnSoloCampoDeOrden) {
    EleccionRegistrada registro;
    printing::ReporteElegido e;
    e.camposOrden = QStringList{kOrdenPrevio, QStringLiteral("+{Otro.Campo}")};
    kit::DLL_Print dll;
    Caso c{"recibo", "CBCT", "", "CBCT", false, false, "", "", {}, ""};
    printing::ElegirFormulaYReporte(Voucher(c), e, registro.Pedir(), dll);
    // The receipt "CBCT" leaves exactly one empty sort field, not an empty list.
    EXPECT_EQ(e.camposOrden, QStringList{QString()});
}

// Copies: the asked files, the "2" variant of an "OT2" request, or one file
// for every copy of a work-order authorisation.
TEST(FormulaTipo, ArchivosDeLasCopias) {
    struct CasoCopias {
        const char* nombre;
        QString tc;
        QString reporteInicial;
        QString archivo;
        QStringList copias;
    } casos[] = {
        {"pedidos", "  FC", "FC", "/r/  FC-A.rpt",
         {"/r/  FC-A-1.rpt", "/r/  FC-A-2.rpt", "/r/  FC-A-3.rpt", "/r/  FC-A-4.rpt"}},
        {"variante_dos", "  OT", " ot2 ", "/r/  OT-A2.rpt",
         {"/r/  OT-A-12.rpt", "/r/  OT-A-22.rpt", "/r/  OT-A-32.rpt", "/r/  OT-A-42.rpt"}},
        {"un_archivo_para_todas", "AUTOT", "AutOt", "/r/AutOT.rpt",
         {"/r/AutOT.rpt", "/r/AutOT.rpt", "/r/AutOT.rpt", "/r/AutOT.rpt"}},
    };
    for (const CasoCopias& c : casos) {
        SCOPED_TRACE(c.nombre);
        EleccionRegistrada registro;
        printing::ReporteElegido e;
        e.archivoReporte = c.reporteInicial;
        kit::DLL_Print dll;
        Caso base{c.nombre, c.tc, "", "", false, false, "", "", {}, ""};
        printing::ElegirFormulaYReporte(Voucher(base), e, registro.Pedir(), dll);
        EXPECT_EQ(e.archivoReporte, c.archivo);
        EXPECT_EQ(e.archivosCopia, c.copias);
    }
}

// The kitchen order "PEC" takes the printer when its type's destination is
// the printer, and the screen otherwise (the caller's destination kept).
TEST(FormulaTipo, DestinoDeLaComanda) {
    struct CasoDestino {
        const char* destinoDefault;
        qint16 destino;
        qint16 dll;
    } casos[] = {
        {"Impresora", kit::DLL_Print::DestinoImpresora, kit::DLL_Print::DestinoImpresora},
        {"IMPRESORA", kit::DLL_Print::DestinoImpresora, kit::DLL_Print::DestinoImpresora},
        {"Pantalla", -1, kit::DLL_Print::DestinoPantalla},
        {"", -1, kit::DLL_Print::DestinoPantalla},
        {"Comandera : Barra", -1, kit::DLL_Print::DestinoPantalla},
    };
    for (const CasoDestino& c : casos) {
        SCOPED_TRACE(c.destinoDefault);
        EleccionRegistrada registro;
        printing::ReporteElegido e;
        e.destino = -1;
        kit::DLL_Print dll;
        dll.Destino = kit::DLL_Print::DestinoCorreo;
        Caso base{"PEC", "pec", "", "", false, false, "", "", {}, ""};
        printing::VoucherAImprimir v = Voucher(base);
        v.destinoDefault = QString::fromLatin1(c.destinoDefault);
        printing::ElegirFormulaYReporte(v, e, registro.Pedir(), dll);
        EXPECT_EQ(e.destino, c.destino);
        EXPECT_EQ(dll.Destino, c.dll);
    }
}

// Values are formula literals: an apostrophe in the id or the workstation key
// cannot end the literal, and a complement that is no number stays a value.
TEST(FormulaTipo, LosValoresNoCierranElLiteral) {
    EleccionRegistrada registro;
    printing::ReporteElegido e;
    kit::DLL_Print dll;
    Caso base{"hostil", "  FC", "", "", false, false, "", "", {}, ""};
    printing::VoucherAImprimir v = Voucher(base);
    v.idComprobante = QStringLiteral("0001' OR '1'='1");
    v.complemento = QStringLiteral("0 OR 1=1");
    v.claveEquipo = QStringLiteral("o'brien|x");
    printing::ElegirFormulaYReporte(v, e, registro.Pedir(), dll);
    EXPECT_EQ(e.formulaSeleccion,
              QStringLiteral(" {V_MV_CPTE.TC} = '  FC' AND {V_MV_CPTE.IDCOMPROBANTE} = '0001'' OR ''1''=''1' AND "
                             "{V_MV_CPTE.IDCOMPLEMENTO} = '0 OR 1=1' AND {Aux_MV_CPte.USUARIO} = 'o''brien|x'"));
    QString error;
    const auto condicion = Leida(e.formulaSeleccion, error);
    ASSERT_TRUE(condicion.has_value()) << qPrintable(error);
    // The four literals (type, id, complement and key) become bound parameters, and the id comes
    // back with its single apostrophes restored.
    EXPECT_EQ(condicion->parametros.size(), 4);
    EXPECT_TRUE(condicion->parametros.contains(QVariant(QStringLiteral("0001' OR '1'='1"))));
}

}  // namespace
