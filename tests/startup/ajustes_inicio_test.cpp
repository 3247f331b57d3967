/*
 * Tests CargarConfiguracion, which reads TA_CONFIGURACION keys into the startup globals and
 * gAjustesInicio. It also tests ObtieneDatosEmpresa, which fills company data for a business unit
 * and sets the IVA condition globals. The fixture seeds two units, an ini naming FACTURACION and
 * PEDIDOS as sales programs, user MARTA, and a white background, so a test can tell whether
 * loading replaced a value. Each case writes only its own keys, so every other global shows its
 * default or a value from MARTA's user row.
 */
#include "base_prueba.h"
#include "startup/ajustes_inicio.h"
#include "startup/estado_inicio.h"

#include <functional>

using namespace startup;

namespace {

class Ajustes : public pruebas::EntornoBase {
protected:
    void SetUp() override {
        pruebas::EntornoBase::SetUp();
        Abrir();
        Ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION"));
        Ejecutar(QStringLiteral("DELETE FROM TA_UNIDADNEGOCIO"));
        // Codes and PDV carry blanks ('   1', ' 003') to show what is trimmed and what is kept.
        // Unit 2 has an empty CUIT, which makes ObtieneDatosEmpresa fall back to the company keys.
        Ejecutar(QStringLiteral("INSERT INTO TA_UNIDADNEGOCIO (codigo, razon_social, Cuit, PDV) VALUES "
                                "('   1', 'Casa Central SA', '30111111118', ' 003'),"
                                "('   2', 'Sucursal sin CUIT', '', '0007')"));
        Escribir(QStringLiteral("vqauditoria.ini"), "[Suite]\nProgramasVentas=FACTURACION, PEDIDOS\n");
        db::sesion().gUsuarioLogeado = QStringLiteral("MARTA");
        // Starting from white lets the defaults test prove that loading sets cyan.
        gCFondo = kColorBlanco;
    }
    // The folder is passed with a trailing slash. gArchivoTareas shows the file name appended
    // straight after it.
    void Cargar() { CargarConfiguracion(Carpeta() + QLatin1Char('/')); }
};

TEST_F(Ajustes, SinClavesRigenLosValoresPorDefecto) {
    Cargar();
    EXPECT_EQ(gTablaConfiguracion, QStringLiteral("ta_configuracion"));
    // With no key, the decimals setting is a single blank, not an empty string.
    EXPECT_EQ(gCantidadDecimales, QStringLiteral(" "));
    EXPECT_TRUE(gAjustesInicio.ModuloOrdenDeTrabajo);
    EXPECT_FALSE(gMaderera);
    EXPECT_FALSE(gUtilizarFechaDia);
    EXPECT_FALSE(db::sesion().gConfidencialidad);
    EXPECT_FALSE(gAjustesInicio.VALIDACODIGOBARRA);
    EXPECT_EQ(gCFondo, kColorCian);
    EXPECT_EQ(gCLetra, 0);
    EXPECT_EQ(gTopDefault, QStringLiteral("1000"));
    EXPECT_EQ(gAjustesInicio.TituloClientes, QString());
    EXPECT_EQ(gAjustesInicio.PERIODO, 0);
    EXPECT_EQ(gCondIvaEmpresa, 1);
    EXPECT_EQ(gArchivoTareas, Carpeta() + QStringLiteral("/VQDOCTareas.qxv"));
    // MARTA's row.
    EXPECT_EQ(gUNegocio, QStringLiteral("   1"));
    // gClasesPUsa comes from the user's row, not from a configuration key.
    EXPECT_EQ(gClasesPUsa, QStringLiteral("1 2 5"));
    EXPECT_FALSE(gUsaFacturaProforma);
}

TEST_F(Ajustes, ReglasDeLectura) {
    struct Caso {
        const char* clave;
        const char* valor;
        std::function<bool()> comprobar;
    };
    // Boolean keys read differently. ModuloOrdenDeTrabajo is trimmed, so " si" is true. MADERERA
    // is false only for blank or NO. UTILIZARFECHADIA is not trimmed, so "SI " is false while "si"
    // is true. RazonSocialPorUneg and VALIDACODIGOBARRA are trimmed and ignore case. Top_Default
    // keeps its blanks. PERIODO takes leading digits ("12abc" gives 12) and gives 0 when out of
    // range. MaxDto reads "1.234,5" as 1234.5, with the dot grouping thousands and the comma as
    // decimal point.
    const Caso casos[] = {
        {"ModuloOrdenDeTrabajo", "no", [] { return !gAjustesInicio.ModuloOrdenDeTrabajo; }},
        {"ModuloOrdenDeTrabajo", " si", [] { return gAjustesInicio.ModuloOrdenDeTrabajo; }},
        {"MADERERA", " ", [] { return !gMaderera; }},
        {"MADERERA", "NO", [] { return !gMaderera; }},
        {"MADERERA", "cualquiera", [] { return gMaderera; }},
        {"UTILIZARFECHADIA", "SI ", [] { return !gUtilizarFechaDia; }},
        {"UTILIZARFECHADIA", "si", [] { return gUtilizarFechaDia; }},
        {"RazonSocialPorUneg", " SI ", [] { return gAjustesInicio.RazonSocialPorUneg; }},
        {"SS_CONFIDENCIALIDAD", "SI", [] { return db::sesion().gConfidencialidad; }},
        {"VALIDACODIGOBARRA", " si ", [] { return gAjustesInicio.VALIDACODIGOBARRA; }},
        {"CFondo", "255", [] { return gCFondo == 255; }},
        {"CLetra", "65280", [] { return gCLetra == 65280; }},
        {"Top_Default", " 50 ", [] { return gTopDefault == QStringLiteral(" 50 "); }},
        {"PERIODO", "12abc", [] { return gAjustesInicio.PERIODO == 12; }},
        {"PERIODO", "70000", [] { return gAjustesInicio.PERIODO == 0; }},
        {"MaxDto", "1.234,5", [] { return gAjustesInicio.MaxDto == 1234.5; }},
        {"MaxDto", "1000000000000000", [] { return gAjustesInicio.MaxDto == 0; }},   // beyond the currency
        {"MaxDtoProforma", "-922337203685477,5807", [] { return gAjustesInicio.MaxDtoProforma < -9.2e14; }},
        {"TituloClientes", "  Clientes  ", [] { return gAjustesInicio.TituloClientes == QStringLiteral("Clientes"); }},
        {"UsaFacturaProforma", "SI", [] { return gUsaFacturaProforma; }},   // MARTA's verproforma is 1
    };
    for (const Caso& c : casos) {
        Ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION"));
        Configurar(QString::fromUtf8(c.clave), QString::fromUtf8(c.valor));
        // Globals are reset between cases so a value left by an earlier case cannot pass the
        // check.
        ReiniciarEstadoInicio();
        // The session flag is cleared as well, so the SS_CONFIDENCIALIDAD case proves that loading
        // set it.
        db::sesion().gConfidencialidad = false;
        Cargar();
        EXPECT_TRUE(c.comprobar()) << c.clave << "=" << c.valor;
    }
}

TEST_F(Ajustes, DecimalesDeLosProgramasDeVentas) {
    struct Caso {
        const char* ejecutable;
        const char* ventas;
        const char* esperado;
    };
    // CantidadDecimalesVentas replaces CantidadDecimales only for a program in ProgramasVentas,
    // matched regardless of case ("facturacion" gives 4). It does not apply when the value is "0"
    // or blank, which fall back to 2. vqauditoria is not a sales program.
    const Caso casos[] = {
        {"vqauditoria", "4", "2"},
        {"facturacion", "4", "4"},
        {"PEDIDOS", "0", "2"},
        {"PEDIDOS", " ", "2"},
    };
    for (const Caso& c : casos) {
        Ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION"));
        Configurar(QStringLiteral("CantidadDecimales"), QStringLiteral("2"));
        Configurar(QStringLiteral("CantidadDecimalesVentas"), QString::fromUtf8(c.ventas));
        app->nombreEjecutable = QString::fromUtf8(c.ejecutable);
        Cargar();
        EXPECT_EQ(gCantidadDecimales, QString::fromUtf8(c.esperado)) << c.ejecutable;
    }
}

TEST_F(Ajustes, UsuarioSinUnidadYProforma) {
    // The key alone is not enough: O'BRIEN's row does not enable the proforma, so the flag stays
    // false.
    Configurar(QStringLiteral("UsaFacturaProforma"), QStringLiteral("SI"));
    db::sesion().gUsuarioLogeado = QStringLiteral("O'BRIEN");
    Cargar();
    EXPECT_EQ(gUNegocio, QStringLiteral("   1"));
    EXPECT_FALSE(gUsaFacturaProforma);
    EXPECT_EQ(gClasesPUsa, QStringLiteral("12"));
}

class DatosEmpresa : public Ajustes {
protected:
    // The company-wide keys give the fallback data, and the _UN_1 keys give unit 1's own. Several
    // values carry blanks to show they are trimmed.
    void SetUp() override {
        Ajustes::SetUp();
        Configurar(QStringLiteral("NOMBRE"), QStringLiteral("Empresa O'Higgins"));
        Configurar(QStringLiteral("cuit"), QStringLiteral("30999999995"));
        Configurar(QStringLiteral("CONDIVAEMPRESA"), QStringLiteral("1"));
        Configurar(QStringLiteral("INICIOACTIVIDADES"), QStringLiteral(" 01/01/2000 "));
        Configurar(QStringLiteral("NROINGRESOSBRUTOS"), QStringLiteral(" 901-1 "));
        Configurar(QStringLiteral("CALLE"), QStringLiteral("Mitre"));
        Configurar(QStringLiteral("NUMERO"), QStringLiteral("10"));
        Configurar(QStringLiteral("INICIO_ACTIVIDADES_UN_1"), QStringLiteral(" 02/02/2002 "));
        Configurar(QStringLiteral("INGRESOS_BRUTOS_UN_1"), QStringLiteral("IB-1"));
        Configurar(QStringLiteral("CONDICIONIVA_UN_1"), QStringLiteral(" 6 "));
    }
    struct Datos {
        // pdv starts as "previo" so a call that never writes it leaves a visible mark.
        QString razon, cuit, inicio, brutos, condicion, pdv = QStringLiteral("previo"), domicilio;
    };
    Datos Obtener(const QString& unidad) {
        Datos d;
        ObtieneDatosEmpresa(unidad, d.razon, d.cuit, d.inicio, d.brutos, d.condicion, d.pdv, d.domicilio);
        return d;
    }
};

TEST_F(DatosEmpresa, UnidadConCuit) {
    // "1" finds the unit stored as '   1'. Razon social and CUIT come from the unit row; start
    // date, gross income number and condition come from the _UN_1 keys, trimmed. PDV is trimmed
    // from ' 003'.
    const Datos d = Obtener(QStringLiteral("1"));
    EXPECT_EQ(d.razon, QStringLiteral("Casa Central SA"));
    EXPECT_EQ(d.cuit, QStringLiteral("30111111118"));
    EXPECT_EQ(d.inicio, QStringLiteral("02/02/2002"));
    EXPECT_EQ(d.brutos, QStringLiteral("IB-1"));
    EXPECT_EQ(d.condicion, QStringLiteral("6"));
    EXPECT_EQ(d.pdv, QStringLiteral("003"));
    // No per-unit address: the company's, as it is joined.
    EXPECT_EQ(d.domicilio, QStringLiteral("Mitre 10     "));
    // The unit's condition is also copied into gCondicionIva and, as a number, into
    // gCondIvaEmpresa.
    EXPECT_EQ(gCondicionIva, QStringLiteral("6"));
    EXPECT_EQ(gCondIvaEmpresa, 6);
}

TEST_F(DatosEmpresa, UnidadSinCuitDesconocidaOVacia) {
    // A unit with an empty CUIT takes every value from the company keys, yet its PDV still comes
    // from its own row.
    const Datos sinCuit = Obtener(QStringLiteral("   2"));
    EXPECT_EQ(sinCuit.razon, QStringLiteral("Empresa O'Higgins"));
    EXPECT_EQ(sinCuit.cuit, QStringLiteral("30999999995"));
    EXPECT_EQ(sinCuit.inicio, QStringLiteral("01/01/2000"));
    EXPECT_EQ(sinCuit.brutos, QStringLiteral("901-1"));
    EXPECT_EQ(sinCuit.condicion, QStringLiteral("1"));
    EXPECT_EQ(sinCuit.pdv, QStringLiteral("0007"));

    // An unknown code gives the company data and leaves pdv untouched.
    const Datos desconocida = Obtener(QStringLiteral("9"));
    EXPECT_EQ(desconocida.razon, QStringLiteral("Empresa O'Higgins"));
    EXPECT_EQ(desconocida.pdv, QStringLiteral("previo"));

    Ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION"));
    Configurar(QStringLiteral("CONDIVAEMPRESA"), QStringLiteral("responsable"));
    // With an empty unit and almost no keys, the razon social is a single blank and the address is
    // eight blanks. A non-numeric CONDIVAEMPRESA stays as text in gCondicionIva but becomes 0 in
    // gCondIvaEmpresa.
    const Datos vacia = Obtener(QString());
    EXPECT_EQ(vacia.razon, QStringLiteral(" "));
    EXPECT_EQ(vacia.domicilio, QString(8, QLatin1Char(' ')));
    EXPECT_EQ(vacia.pdv, QStringLiteral("previo"));
    EXPECT_EQ(gCondicionIva, QStringLiteral("responsable"));
    EXPECT_EQ(gCondIvaEmpresa, 0);
}

}  // namespace
