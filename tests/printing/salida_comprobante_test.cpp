// The voucher printer's output against the recording report engine: the
// payment footer, the destination and printer of the run, the copies with
// their files, labels and sub-reports, the caller's own report, the kitchen
// road and the step runner's answers to a failing print.
#include "printing/apoyo_comandera.h"
#include "printing/apoyo_despacho.h"
#include "printing/apoyo_impresion.h"
#include "printing/impresion_comprobante.h"
#include "printing/reporte_archivo.h"

#include "db/db_dll.h"
#include "platform/ado/connection.h"

#include "platform/ui/regional.h"
#include "startup/estado_inicio.h"
#include "support/dialogos_guionados.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using printing::ArgumentosImpresion;
using printing::ComprobantePreparado;

// Drives printing::SalidaComprobante and printing::ImprimirComprobante against a recording report
// engine, then checks what was asked of it. The Salida fixture gives each test a kit::DLL_Print,
// dummy .rpt files, fixed regional settings and a DSN. Args and Preparado build the caller's
// arguments and the prepared voucher, and Salir runs one output. Motor() records each print
// request in pedidos and each closing code in finales. Table-driven tests call Limpiar before each
// case so requests, dialog questions and loaded formulas don't carry over; database rows do.
// SalidaComandera installs its own recording engine for the kitchen-printer road.
const QString kFormula = QStringLiteral("{AUX_MV_CPTE.IDCOMPROBANTE} = '000900000001A'");

class Salida : public prueba::ImpresionConDemo {
protected:
    // Points pPathSistema at the test folder with a trailing slash and writes the five layouts the
    // cases name, so file checks find them. The current regional settings are saved and replaced
    // by a default Regional until TearDown puts them back.
    void SetUp() override {
        ImpresionConDemo::SetUp();
        dll.pPathSistema = entorno().Carpeta() + QLatin1Char('/');
        for (const char* n : {"uno", "dos", "tres", "cuatro", "elegido"}) Escribir(QLatin1String(n) + ".rpt", "x");
        regional_ = ui::regional();
        ui::EstablecerRegional(ui::Regional{});
        // The run's connection string, which each print request must carry as its conexion.
        startup::gCadenaDSN = QStringLiteral("DSN=demo");
    }
    void TearDown() override {
        ui::EstablecerRegional(regional_);
        ImpresionConDemo::TearDown();
    }
    // Full path of a layout in the test folder. Impresos compares only base names, so this path
    // reads back as the bare name.
    QString Archivo(const QString& nombre) { return entorno().Ruta(nombre + QStringLiteral(".rpt")); }
    // reporteSolicitado is the type trimmed, so '  ND' asks for 'ND'. A destino of -1 leaves the
    // choice to the configured destination, as the destination cases trace.
    static ArgumentosImpresion Args(const QString& tc, qint16 destino = -1) {
        ArgumentosImpresion a;
        a.tc = tc;
        a.idComprobante = QStringLiteral("000900000001A");
        a.reporteSolicitado = tc.trimmed();
        a.destino = destino;
        return a;
    }
    // Builds a prepared voucher with one layout per copy position; an empty name in archivos
    // leaves an empty path at that position. The printer text holds a name and a detail split at
    // '|'.
    ComprobantePreparado Preparado(qint16 copias, const QString& destino,
                                   const QStringList& archivos = {"uno", "dos", "tres", "cuatro"}) {
        ComprobantePreparado p;
        p.cantCopias = copias;
        p.destinoDefault = destino;
        p.impresora = QStringLiteral("Laser | bandeja 2");
        p.razonSocial = QStringLiteral("O'Higgins S.A.");
        p.ingresosBrutos = QStringLiteral("901-2");
        p.inicioActividades = QStringLiteral("01/03/1999");
        p.domicilio = QStringLiteral("Bv. Oroño 850");
        p.formulaDireccion = QStringLiteral("Direccion = 'Bv. Oroño 850'");
        p.formulaLocalidad = QStringLiteral(" Localidad= 'Rosario'");
        p.formulaCodigoPostal = QStringLiteral("CodigoPostal= '2000'");
        p.formulaTelefono = QStringLiteral("Telefono= 'Telefono:4567890'");
        // The trailing empty entry is not loaded into the dll, since only NombreEmpresa reaches
        // dll.Formulas(). An invoice footer is inserted before this entry.
        p.formulasEncabezado = QStringList{QStringLiteral("NombreEmpresa = 'X'"), QString()};
        p.reporte.formulaSeleccion = kFormula;
        p.reporte.camposOrden = QStringList{QStringLiteral("+{AUX_MV_CPTE.ID}")};
        p.reporte.archivoReporte = Archivo(QStringLiteral("uno"));
        p.reporte.archivosCopia.clear();
        for (const QString& n : archivos) p.reporte.archivosCopia << (n.isEmpty() ? QString() : Archivo(n));
        return p;
    }
    void Salir(ArgumentosImpresion& a, ComprobantePreparado& p) {
        printing::EjecutorPasos pasos;
        printing::SalidaComprobante(a, p, pasos, &dll);
    }
    // The printed files by name ("uno", "dos", ...).
    QStringList Impresos() {
        QStringList r;
        // completeBaseName drops the folder and '.rpt', so a request for the 'uno' layout reads
        // 'uno' and a bare 'RETIGAN' reads itself.
        for (const kit::SolicitudReporte& s : Motor().pedidos) r << QFileInfo(s.reporte).completeBaseName();
        return r;
    }
    // The formula texts a print carried beyond the loaded list.
    QStringList Propias(const kit::SolicitudReporte& s) { return s.formulas.mid(dll.Formulas().size()); }
    QStringList Etiquetas() {
        QStringList r;
        // One entry per request, with its own formulas joined by ';'. When a request carries a
        // single label, its entry is just that label.
        for (const kit::SolicitudReporte& s : Motor().pedidos) r << Propias(s).join(QLatin1Char(';'));
        return r;
    }
    // A setting of the keyed settings table.
    void Ajustar(const char* clave, const char* valor) {
        // Deleting first keeps one row per key, so a case can change a setting that the previous
        // case wrote.
        Ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '%1'").arg(QLatin1String(clave)));
        Ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('%1', '%2')")
                     .arg(QLatin1String(clave), QLatin1String(valor)));
    }
    void Limpiar() {
        Motor().pedidos.clear();
        Motor().finales.clear();
        entorno().Dialogos().preguntas.clear();
        // Replacing the dll drops its loaded formulas and destination, so the system path has to
        // be set again.
        dll = kit::DLL_Print();
        dll.pPathSistema = entorno().Carpeta() + QLatin1Char('/');
    }

    kit::DLL_Print dll;

private:
    ui::Regional regional_;
};

// The configured destination picks the code, the printer and whether reports
// print at all; the run is closed with 30 on every road.
TEST_F(Salida, DestinoConfiguradoYSuImpresora) {
    // Traced from the rows: the configured text is matched ignoring case. 'Impresora' gives 1,
    // 'e-m@ail' gives 2, and 'Pantalla', 'ninguno' or an empty text give 0. The printer text
    // splits at its first '|' and each side is trimmed, so 'HP|a|b' gives 'HP' and 'a|b'; names
    // pass only with code 1. 'Selectivo' prints nothing, and a bare 'controlador fiscal:' prints
    // only under rv_demorada. A non-negative destino argument overrides the configured one.
    struct Caso {
        const char* destinoDefault;
        qint16 destino;           // the argument
        const char* ejecutable;
        qint16 codigo;            // what the caller and the engine see
        bool imprime;
        const char* impresora;    // configured text
        const char* nombre;
        const char* detalle;
    } const casos[] = {
        {"Pantalla", -1, "vqauditoria", 0, true, "Laser|b", "", ""},
        {"impresora", -1, "vqauditoria", 1, true, "Laser | bandeja 2 ", "Laser", "bandeja 2"},
        {"IMPRESORA", -1, "vqauditoria", 1, true, "  Laser  ", "Laser", ""},
        {"Impresora", -1, "vqauditoria", 1, true, "   ", "", ""},
        {"Impresora", -1, "vqauditoria", 1, true, "HP|a|b", "HP", "a|b"},
        {"e-m@ail", -1, "vqauditoria", 2, true, "Laser|b", "", ""},
        {"ninguno", -1, "vqauditoria", 0, true, "Laser|b", "", ""},
        {"Selectivo", -1, "vqauditoria", 0, false, "Laser|b", "", ""},
        {"controlador fiscal:", -1, "vqauditoria", 0, false, "Laser|b", "", ""},
        {"Controlador Fiscal:", -1, "rv_demorada", 0, true, "Laser|b", "", ""},
        {"Controlador Fiscal: Epson", -1, "vqauditoria", 0, true, "Laser|b", "", ""},
        {"", -1, "vqauditoria", 0, true, "Laser|b", "", ""},
        {"Impresora", 2, "vqauditoria", 2, true, "Laser|b", "", ""},
        {"Pantalla", 1, "vqauditoria", 1, true, "Laser|b", "Laser", "b"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.destinoDefault);
        Limpiar();
        // The executable name is part of the choice, as the two 'controlador fiscal:' rows show.
        entorno().App().nombreEjecutable = QLatin1String(c.ejecutable);
        ArgumentosImpresion a = Args(QStringLiteral("  ND"), c.destino);
        ComprobantePreparado p = Preparado(1, QLatin1String(c.destinoDefault));
        p.impresora = QLatin1String(c.impresora);
        Salir(a, p);
        EXPECT_EQ(a.destino, c.codigo) << "the caller sees the code taken";
        EXPECT_EQ(dll.Destino, c.codigo);
        EXPECT_EQ(dll.Formulas(), QStringList{QStringLiteral("NombreEmpresa = 'X'")});
        // Closing code 30 comes once per run, even when the destination prints nothing.
        EXPECT_EQ(Motor().finales, QList<qint16>{30});
        ASSERT_EQ(Motor().pedidos.size(), c.imprime ? 1 : 0);
        if (!c.imprime) continue;
        const kit::SolicitudReporte& s = Motor().pedidos.first();
        EXPECT_EQ(s.destino, c.codigo);
        EXPECT_EQ(s.impresora, QLatin1String(c.nombre));
        EXPECT_EQ(s.impresoraReporte, QLatin1String(c.nombre));
        EXPECT_EQ(s.impresoraDetalle, QLatin1String(c.detalle));
        EXPECT_EQ(s.formulaSeleccion, kFormula);
        EXPECT_EQ(s.camposOrden, QStringList{QStringLiteral("+{AUX_MV_CPTE.ID}")});
        EXPECT_EQ(s.conexion, QStringLiteral("DSN=demo"));
    }
}

// Copy k prints the file of position min(k, 4) with its label; the preview
// shows a repeated file once; a missing file is told once and skipped.
TEST_F(Salida, CopiasConSusArchivosYLeyendas) {
    const QString o = QStringLiteral("Encabezado = 'ORIGINAL'");
    const QString d = QStringLiteral("Encabezado = 'DUPLICADO'");
    const QString t = QStringLiteral("Encabezado = 'TRIPLICADO'");
    // Traced: six copies print positions 1, 2, 3, 4, 4, 4 with ORIGINAL, DUPLICADO, then
    // TRIPLICADO. Zero copies print one, and a negative count prints none. On screen, a copy whose
    // file matches the copy before it is skipped, so {uno, dos, uno} all show but {uno, uno, uno}
    // shows once; the printer prints every repeat. A missing file is skipped with one notice,
    // however many copies name it.
    struct Caso {
        const char* que;
        qint16 copias;
        const char* destino;
        QStringList archivos;
        QStringList impresos;
        QStringList etiquetas;
        QStringList faltantes;
    } const casos[] = {
        {"seis copias", 6, "Impresora", {"uno", "dos", "tres", "cuatro"},
         {"uno", "dos", "tres", "cuatro", "cuatro", "cuatro"}, {o, d, t, t, t, t}, {}},
        {"cero es una", 0, "Impresora", {"uno", "dos", "tres", "cuatro"}, {"uno"}, {o}, {}},
        {"negativa ninguna", -2, "Impresora", {"uno", "dos", "tres", "cuatro"}, {}, {}, {}},
        {"pantalla repetida", 3, "Pantalla", {"uno", "uno", "uno", "uno"}, {"uno"}, {o}, {}},
        {"pantalla alterna", 3, "Pantalla", {"uno", "dos", "uno", "uno"}, {"uno", "dos", "uno"}, {o, d, t}, {}},
        {"impresora repetida", 3, "Impresora", {"uno", "uno", "uno", "uno"}, {"uno", "uno", "uno"}, {o, d, t}, {}},
        {"falta la segunda", 3, "Impresora", {"uno", "falta", "tres", "cuatro"}, {"uno", "tres"}, {o, t}, {"falta"}},
        {"falta en pantalla", 3, "Pantalla", {"uno", "falta", "uno", "uno"}, {"uno", "uno"}, {o, t}, {"falta"}},
        {"falta en todas: un solo aviso", 5, "Impresora", {"falta", "falta", "falta", "falta"}, {}, {}, {"falta"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Limpiar();
        ArgumentosImpresion a = Args(QStringLiteral("  ND"));
        ComprobantePreparado p = Preparado(c.copias, QLatin1String(c.destino), c.archivos);
        Salir(a, p);
        EXPECT_EQ(Impresos(), c.impresos);
        EXPECT_EQ(Etiquetas(), c.etiquetas);
        QStringList avisos;
        for (const ui::Pregunta& q : entorno().Dialogos().preguntas) {
            EXPECT_EQ(q.titulo, QStringLiteral("Atención"));
            EXPECT_EQ(q.estilo, ui::kSoloAceptar + ui::kIconoInformacion);
            avisos << q.texto;
        }
        QStringList esperados;
        // The expected notice names the full path of the missing layout.
        for (const QString& f : c.faltantes) esperados << QStringLiteral("No se encuentra el Formulario ") + Archivo(f);
        EXPECT_EQ(avisos, esperados);
        // A missing layout does not stop the run from closing with 30.
        EXPECT_EQ(Motor().finales, QList<qint16>{30});
    }
}

// Which file, formulas and sub-reports a copy carries by type and report.
TEST_F(Salida, SubreportesYFormulasPorTipo) {
    const QStringList series{"RP_CPTESER", "RP_CpteObs"};
    // For an electronic voucher, the five header formulas are rewritten from the prepared data.
    // They hold the company name with its quote doubled, then the gross-income number, the start
    // date and the address, and finally the copy label in CodigoPostal, with a trailing space.
    const QStringList electronica{"NombreEmpresa='O''Higgins S.A.'", "Localidad='Ingresos Brutos: 901-2'",
                                  "Direccion='Inicio de Actividades: 01/03/1999'", "Encabezado='Bv. Oroño 850'",
                                  "CodigoPostal='ORIGINAL' "};
    // For T3 and lq, the header is the configured company name (the 'Nombre' setting written
    // below). It is followed by the prepared address, town, postcode and phone formulas as they
    // are.
    const QStringList empresa{"Empresa='Demo Software'", "Direccion = 'Bv. Oroño 850'", " Localidad= 'Rosario'",
                              "CodigoPostal= '2000'", "Telefono= 'Telefono:4567890'"};
    // Traced from the rows: FCC and ' nccp' (trimmed, any case) carry the series sub-reports. An
    // FC asked as retigan or RETSUSS prints the layout named in archivoReporte with no formulas.
    // OPG with 'si' carries OPGSR, OP with 'SI' carries opSub, and PG asked as LiqOPG with 'NO'
    // carries none. An electronic FC gets the rewritten header and a plain FC only its ORIGINAL
    // label. T3 and lq get the company header even when electronic.
    struct Caso {
        const char* tc;
        const char* reporte;    // as the caller asked
        const char* pagosConSubreporte;
        bool electronica;
        const char* impreso;
        QStringList formulas;
        QStringList subreportes;
    } const casos[] = {
        {"FCC", "FCC", "", false, "uno", {}, series},
        {" nccp", "NCCP", "", false, "uno", {}, series},
        {"  FC", "retigan", "", false, "RETIGAN", {}, {}},
        {"  FC", "RETSUSS", "", false, "RETSUSS", {}, {}},
        {"OPG", "OPG", "si", false, "uno", {}, {"OPGSR"}},
        {"PG", "LiqOPG", "NO", false, "uno", {}, {}},
        {"  OP", "OP", "SI", false, "uno", {}, {"opSub"}},
        {"  FC", "FC", "", true, "uno", electronica, {}},
        {"  FC", "FC", "", false, "uno", {"Encabezado = 'ORIGINAL'"}, {}},
        {"  T3", "T3", "", true, "uno", empresa, {}},
        {"lq", "LQ", "", false, "uno", empresa, {}},
    };
    Ajustar("Nombre", "Demo Software");
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tc) + "/" + c.reporte);
        Limpiar();
        // Written for each case, since Limpiar doesn't touch the database.
        Ajustar("ImpresionPagosConSubReporte", c.pagosConSubreporte);
        ArgumentosImpresion a = Args(QLatin1String(c.tc));
        a.reporteSolicitado = QLatin1String(c.reporte);
        ComprobantePreparado p = Preparado(1, QStringLiteral("Pantalla"));
        p.esElectronica = c.electronica;
        // A bare name, not a path, so Impresos reads it back unchanged.
        if (QLatin1String(c.impreso) != QLatin1String("uno")) p.reporte.archivoReporte = QLatin1String(c.impreso);
        Salir(a, p);
        ASSERT_EQ(Motor().pedidos.size(), 1);
        EXPECT_EQ(Impresos(), QStringList{QLatin1String(c.impreso)});
        EXPECT_EQ(Propias(Motor().pedidos.first()), c.formulas);
        EXPECT_EQ(Motor().pedidos.first().subreportes, c.subreportes);
    }
}

// A report named by the caller prints once, with its own table of formulas
// and sub-reports; a missing one is told and the run still closes.
TEST_F(Salida, ReporteElegidoPorElLlamador) {
    const QStringList series{"RP_CPTESER", "RP_CpteObs"};
    // Traced from the rows: a chosen layout prints once though three copies are asked, with no
    // copy label. FCC still carries the series sub-reports, but NCCP and OP carry none. An FC
    // whose archivoReporte is RETIVA prints RETIVA instead, while RETSUSS does not take over. An
    // electronic FC gets the rewritten header with an empty CodigoPostal. A missing choice prints
    // nothing but its message.
    struct Caso {
        const char* tc;
        const char* opcion;
        bool electronica;
        const char* archivoReporte;
        QStringList impresos;
        QStringList formulas;
        QStringList subreportes;
        bool aviso;
    } const casos[] = {
        {"  ND", "elegido", false, "", {"elegido"}, {}, {}, false},
        {"  ND", "falta", false, "", {}, {}, {}, true},
        {"  ND", " todos ", false, "", {"uno"}, {"Encabezado = 'ORIGINAL'"}, {}, false},
        {"FCC", "elegido", false, "", {"elegido"}, {}, series, false},
        {"NCCP", "elegido", false, "", {"elegido"}, {}, {}, false},
        {"  FC", "elegido", false, "RETIVA", {"RETIVA"}, {}, {}, false},
        {"  FC", "elegido", false, "RETSUSS", {"elegido"}, {}, {}, false},
        {"  OP", "elegido", false, "", {"elegido"}, {}, {}, false},
        {"  FC", "elegido", true, "", {"elegido"},
         {"NombreEmpresa='O''Higgins S.A.'", "Localidad='Ingresos Brutos: 901-2'",
          "Direccion='Inicio de Actividades: 01/03/1999'", "Encabezado='Bv. Oroño 850'", "CodigoPostal=''"},
         {},
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tc) + "/" + c.opcion);
        Limpiar();
        ArgumentosImpresion a = Args(QLatin1String(c.tc));
        const QString opcion = QLatin1String(c.opcion);
        a.opcion = opcion.trimmed() == QLatin1String("todos") ? opcion : Archivo(opcion);
        ComprobantePreparado p = Preparado(3, QStringLiteral("Pantalla"), {"uno", "uno", "uno", "uno"});
        p.esElectronica = c.electronica;
        if (*c.archivoReporte) p.reporte.archivoReporte = QLatin1String(c.archivoReporte);
        Salir(a, p);
        EXPECT_EQ(Impresos(), c.impresos);
        if (!Motor().pedidos.isEmpty()) {
            EXPECT_EQ(Propias(Motor().pedidos.first()), c.formulas);
            EXPECT_EQ(Motor().pedidos.first().subreportes, c.subreportes);
        }
        EXPECT_EQ(Mensajes(),
                  c.aviso ? QStringList{QStringLiteral("No se encuentra el Formulario ") + Archivo(opcion)}
                          : QStringList{});
        EXPECT_EQ(Motor().finales, QList<qint16>{30});
    }
}

// Invoices end their formula list with how the customer paid: empty texts and
// zero amounts keep their blanks, amounts print with the decimal comma.
TEST_F(Salida, PieDePaginaDeLasFacturas) {
    // The same rows as the summary tests: a CBCT receipt applied to invoice 0009-00000001-A, plus
    // its debit lines.
    const auto aplicar = [this](const char* numero) {
        Ejecutar(QStringLiteral("INSERT INTO MV_APLICACION (TC, IdComprobante, Sucursal, Numero, Letra, TCO_ORIGEN, "
                                "IDCOMPROBANTE_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE) VALUES "
                                "('CBCT', '0009%1X', '0009', '%1', 'X', '  FC', '000900000001A', '0009', '00000001', "
                                "'A', 1)")
                     .arg(QLatin1String(numero)));
    };
    const auto linea = [this](const char* numero, const char* cuenta, const char* importe) {
        Ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, [DEBE-HABER], IMPORTE) "
                                "VALUES ('CBCT', '0009', '%1', 'X', '%2', 'D', %3)")
                     .arg(QLatin1String(numero), QLatin1String(cuenta), QLatin1String(importe)));
    };
    // The cases build on each other: Limpiar leaves the database alone. So the third case's card
    // line joins the second case's application and cash line, giving 'Caja 100 Tarjetas a cobrar
    // 50,25'. Each empty text or zero amount keeps its blank, which is why the trailing spaces
    // shrink as parts fill. Lowercase 'fc' still gets the footer; ND gets none.
    struct Caso {
        const char* tc;
        std::function<void()> datos;
        QString pie;   // empty: no footer
    } const casos[] = {
        {"  FC", [] {}, QStringLiteral("PieDePagina = '       '")},
        {"  FC", [&] { aplicar("00000101"); linea("00000101", "1.1.01.01", "100"); },
         QStringLiteral("PieDePagina = 'Su pago: Caja 100      '")},
        {"fc", [&] { linea("00000101", "1.1.01.05", "50.25"); },
         QStringLiteral("PieDePagina = 'Su pago: Caja 100 Tarjetas a cobrar 50,25    '")},
        {"  ND", [] {}, QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tc);
        Limpiar();
        c.datos();
        ArgumentosImpresion a = Args(QLatin1String(c.tc));
        ComprobantePreparado p = Preparado(1, QStringLiteral("Pantalla"));
        Salir(a, p);
        QStringList esperada{QStringLiteral("NombreEmpresa = 'X'")};
        if (!c.pie.isEmpty()) esperada << c.pie;
        // The footer is inserted into the prepared header list, just before its trailing empty
        // entry.
        EXPECT_EQ(p.formulasEncabezado, esperada + QStringList{QString()});
        EXPECT_EQ(dll.Formulas(), esperada);
        EXPECT_EQ(Motor().pedidos.size(), 1);
    }
}

// A payment beyond the currency's range is the overflow in the general error
// dialog, never another number in the footer: Abort prints nothing, Ignore
// prints the invoice without its footer.
TEST_F(Salida, PieDePaginaFueraDeRangoVaAlDialogoGeneral) {
    // The overflow reaches the general error dialog as error 6. Abort loads no formulas and prints
    // nothing. Ignore loads the header without a footer and prints once.
    for (const int respuesta : {ui::kAbortar, ui::kIgnorar}) {
        SCOPED_TRACE(respuesta);
        Limpiar();
        Ejecutar(QStringLiteral("INSERT INTO MV_APLICACION (TC, IdComprobante, Sucursal, Numero, Letra, TCO_ORIGEN, "
                                "IDCOMPROBANTE_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE) VALUES "
                                "('CBCT', '000900000101X', '0009', '00000101', 'X', '  FC', '000900000001A', '0009', "
                                "'00000001', 'A', 1)"));
        Ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, [DEBE-HABER], IMPORTE) "
                                "VALUES ('CBCT', '0009', '00000101', 'X', '1.1.01.01', 'D', 1000000000000000)"));
        entorno().Dialogos().Responder(respuesta);
        ArgumentosImpresion a = Args(QStringLiteral("  FC"));
        ComprobantePreparado p = Preparado(1, QStringLiteral("Pantalla"));
        Salir(a, p);
        ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
        EXPECT_EQ(entorno().Dialogos().preguntas.first().texto,
                  QStringLiteral("Ha ocurrido el Siguiente Error (6) Desbordamiento"));
        EXPECT_EQ(dll.Formulas(), respuesta == ui::kIgnorar ? QStringList{QStringLiteral("NombreEmpresa = 'X'")}
                                                           : QStringList{});
        EXPECT_EQ(Motor().pedidos.size(), respuesta == ui::kIgnorar ? 1 : 0);
    }
}

// A failing print asks the general error dialog: Retry prints again, Ignore
// goes on with the next copy, any other answer leaves without closing the run.
TEST_F(Salida, ImpresionQueFallaReintentaIgnoraOSale) {
    // Motor().errores holds one failure, which the first request takes. Retry asks for 'uno' again
    // and then 'dos', and Ignore moves on to 'dos'. Abort and Cancel stop after the failed 'uno',
    // with no closing 30. The failed request is recorded in pedidos too. The single question
    // carries the engine's message, and its title names ImprimirComprobante.
    struct Caso {
        int respuesta;
        QStringList impresos;
        QList<qint16> finales;
    } const casos[] = {
        {ui::kReintentar, {"uno", "uno", "dos"}, {30}},
        {ui::kIgnorar, {"uno", "dos"}, {30}},
        {ui::kAbortar, {"uno"}, {}},
        {ui::kCancelar, {"uno"}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.respuesta);
        Limpiar();
        Motor().errores = {{20510, QStringLiteral("No se pudo abrir el reporte")}};
        entorno().Dialogos().Responder(c.respuesta);
        ArgumentosImpresion a = Args(QStringLiteral("  ND"));
        ComprobantePreparado p = Preparado(2, QStringLiteral("Impresora"));
        Salir(a, p);
        EXPECT_EQ(Impresos(), c.impresos);
        EXPECT_EQ(Motor().finales, c.finales);
        ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
        const ui::Pregunta& q = entorno().Dialogos().preguntas.first();
        EXPECT_TRUE(q.texto.contains(QStringLiteral("No se pudo abrir el reporte"))) << qPrintable(q.texto);
        EXPECT_TRUE(q.titulo.contains(QStringLiteral("ImprimirComprobante"))) << qPrintable(q.titulo);
    }
}

// The whole printer on the demo: the output loads the prepared formulas, and
// an accounting voucher hands over to its journal entries without them.
TEST_F(Salida, DesdeElImpresorCompleto) {
    // The services stand in for the real lookups. nombreReporte records the name asked and points
    // every copy at 'uno'. impresoraComprobante sets two copies to 'Laser|b' on the printer.
    // imprimirAsientos records the type it is given.
    QStringList pedidos, asientos;
    printing::ServiciosImpresion servicios;
    servicios.dllPrint = &dll;
    servicios.nombreReporte = [&](const QString& nombre, const QString&, QStringList& copias, const QString&) {
        pedidos << nombre;
        for (QString& c : copias) c = Archivo(QStringLiteral("uno"));
        return Archivo(QStringLiteral("uno"));
    };
    servicios.impresoraComprobante = [](const QString&, const QString&, QString& impresora, qint16& copias, qint16&,
                                        QString& destino) {
        impresora = QStringLiteral("Laser|b");
        copias = 2;
        destino = QStringLiteral("Impresora");
    };
    servicios.imprimirAsientos = [&](const QString& tc, const QString&, const QString&, bool) { asientos << tc; };

    ArgumentosImpresion nd = Args(QStringLiteral("  ND"));
    printing::ImprimirComprobante(nd, servicios);
    // 'Impresora' gives destination code 1, which is written back into the caller's arguments.
    EXPECT_EQ(nd.destino, 1);
    EXPECT_EQ(Impresos(), (QStringList{"uno", "uno"}));
    EXPECT_EQ(Etiquetas(), (QStringList{"Encabezado = 'ORIGINAL'", "Encabezado = 'DUPLICADO'"}));
    ASSERT_FALSE(dll.Formulas().isEmpty());
    // The first loaded formula is the company name prepared by the full printer, so the header was
    // loaded before output.
    EXPECT_TRUE(dll.Formulas().first().startsWith(QStringLiteral("NombreEmpresa = '"))) << qPrintable(dll.Formulas().first());
    EXPECT_EQ(Motor().finales, QList<qint16>{30});

    Limpiar();
    servicios.dllPrint = &dll;
    ArgumentosImpresion rn = Args(QStringLiteral("  RN"));
    printing::ImprimirComprobante(rn, servicios);
    // An RN hands over to imprimirAsientos with its type unchanged. No formula is loaded, nothing
    // prints, and the run is not closed.
    EXPECT_EQ(asientos, QStringList{QStringLiteral("  RN")});
    EXPECT_TRUE(Motor().pedidos.isEmpty());
    EXPECT_TRUE(dll.Formulas().isEmpty());
    EXPECT_TRUE(Motor().finales.isEmpty());
}

// The read of the layout's row fails, through the whole printer and the real
// choice. Ignored, the choice goes on as for a missing row (the
// "<type>-<letter>.rpt" layout) and the voucher prints; left, the one message
// says it is not printed; either way the run is ended.
TEST_F(Salida, LecturaDelDisenoQueFallaIgnoradaOAbortada) {
    using Falla = ado::Connection::Falla;
    ado::Connection& cnn = *db::gDB().gCnn;
    // Sets the general layout row for ND-A to 'elegido' and removes any electronic row for the
    // invoice. ND-A.rpt is written as the layout used when that row can't be read.
    Ejecutar(QStringLiteral("DELETE FROM TA_REPORTES WHERE NOMBRE = 'ND-A'"));
    Ejecutar(QStringLiteral("INSERT INTO TA_REPORTES (NOMBRE, Archivo, Archivo2, Archivo3, Archivo4) VALUES "
                            "('ND-A', 'elegido', '', '', '')"));
    Ejecutar(QStringLiteral("DELETE FROM V_MV_CPTE_ELECTRONICOS WHERE IDCOMPROBANTE = '000900000001A'"));
    Escribir("ND-A.rpt", "x");
    // The read's own error question always comes first, titled with AbrirRecordset. Retry reads
    // the row again and prints 'elegido'. Ignore falls back to ND-A.rpt. Abort prints nothing and
    // adds the not-printed message. All three still end with 30.
    struct Caso {
        int respuesta;
        QStringList impresos;
        QStringList mensajes;   // after the read's own question
    } const casos[] = {
        {ui::kReintentar, {"elegido"}, {}},
        {ui::kIgnorar, {"ND-A"}, {}},
        {ui::kAbortar, {}, {QStringLiteral("No se pudo preparar el comprobante para imprimir. No se imprime.")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.respuesta);
        Limpiar();
        printing::ServiciosImpresion servicios;
        servicios.dllPrint = &dll;
        servicios.impresoraComprobante = [](const QString&, const QString&, QString&, qint16& copias, qint16&,
                                            QString& destino) {
            copias = 1;
            destino = QStringLiteral("Pantalla");
        };
        // The electronic check and this workstation's row read well; the
        // general row's read fails.
        servicios.nombreReporte = [&](const QString& nombre, const QString& textoPC, QStringList& copias,
                                      const QString& id) {
            // Armed inside each call, so the failure lands on the row reads of
            // printing::NombreReporte, as the comment above describes.
            cnn.SimularFalla(2, Falla::Rechazo);
            printing::ArchivosCopia archivos;
            const QString archivo = printing::NombreReporte(nombre, textoPC, &archivos, id);
            copias = QStringList(archivos.begin(), archivos.end());
            return archivo;
        };
        entorno().Dialogos().Responder(c.respuesta);
        // The bare type, with the voucher's letter A, makes the fallback layout 'ND-A'.
        ArgumentosImpresion a = Args(QStringLiteral("ND"));
        printing::ImprimirComprobante(a, servicios);
        // The armed failure has been used up by the run.
        EXPECT_FALSE(cnn.FallaPendiente());
        cnn.SimularFalla(-1, Falla::Rechazo);
        EXPECT_EQ(Impresos(), c.impresos);
        EXPECT_EQ(Motor().finales, QList<qint16>{30});
        const QList<ui::Pregunta>& preguntas = entorno().Dialogos().preguntas;
        ASSERT_EQ(preguntas.size(), 1 + c.mensajes.size());
        EXPECT_TRUE(preguntas.first().titulo.contains(QStringLiteral("AbrirRecordset"))) << qPrintable(preguntas.first().titulo);
        for (int k = 0; k < c.mensajes.size(); ++k) EXPECT_EQ(preguntas[k + 1].texto, c.mensajes[k]);
    }
}

// An order whose destination names the kitchen printer sends the ticket and
// prints no report.
class SalidaComandera : public prueba::ComanderaConDemo {
protected:
    // Installs a MotorGrabador and keeps the engine it replaced, which TearDown reinstalls. motor_
    // is a non-owning pointer to the installed engine.
    void SetUp() override {
        ComanderaConDemo::SetUp();
        auto motor = std::make_unique<prueba::MotorGrabador>();
        motor_ = motor.get();
        anterior_ = kit::InstalarMotorReportes(std::move(motor));
    }
    void TearDown() override {
        kit::InstalarMotorReportes(std::move(anterior_));
        ComanderaConDemo::TearDown();
    }
    prueba::MotorGrabador* motor_ = nullptr;

private:
    std::unique_ptr<kit::MotorReportes> anterior_;
};

// A PEBA order sends its ticket, with its item, to the BARRA printer exactly once and never to
// COCINA. It raises no dialog and makes no report request. The run still closes with 30, and the
// caller sees destination 0.
TEST_F(SalidaComandera, PedidoDeBarraSaleEnLaComandera) {
    kit::DLL_Print dll;
    QStringList pedidos;
    printing::ServiciosImpresion servicios;
    servicios.dllPrint = &dll;
    servicios.nombreReporte = prueba::ReporteRegistrado(pedidos);
    ArgumentosImpresion a;
    a.tc = QStringLiteral("PEBA");
    a.idComprobante = QStringLiteral("000500000001X");
    a.reporteSolicitado = QStringLiteral("PEBA");
    a.destino = -1;
    printing::ImprimirComprobante(a, servicios);
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty());
    const QByteArray bytes = registro.Todo();
    EXPECT_EQ(bytes.count("** BARRA **"), 1) << bytes.toStdString();
    EXPECT_FALSE(bytes.contains("** COCINA **"));
    EXPECT_TRUE(bytes.contains("Vino tinto malbec")) << bytes.toStdString();
    EXPECT_TRUE(motor_->pedidos.isEmpty());
    EXPECT_EQ(motor_->finales, QList<qint16>{30});
    EXPECT_EQ(a.destino, 0);
}

}  // namespace
