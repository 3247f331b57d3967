// The order note's per-area item prints on the demo database: which
// configured areas match the note's items by category and business unit,
// the restricted selection, the area's printer, and when none are printed.
#include "printing/apoyo_impresion.h"
#include "platform/ado/backend.h"
#include "platform/ado/connection.h"
#include "printing/impresion_comprobante.h"
#include "support/pdf_leido.h"
#include "support/textos_hostiles.h"

#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

namespace {

using printing::ArgumentosImpresion;
using printing::ComprobantePreparado;

const QString kFormula = QStringLiteral("{AUX_MV_CPTE.IDCOMPROBANTE} = '009900000001A'");

// " {AUX_MV_CPTE.IDARTICULO}='A1' " pieces joined as the selection expects.
QString Seleccion(const QStringList& items) {
    QStringList piezas;
    for (QString i : items) piezas << QStringLiteral(" {AUX_MV_CPTE.IDARTICULO}='") + i.replace("'", "''") + "' ";
    return kFormula + QStringLiteral(" and (") + piezas.join(QStringLiteral(" or ")) + QStringLiteral(") ");
}

class ImpresionesItem : public prueba::ImpresionConDemo {
protected:
    void SetUp() override {
        ImpresionConDemo::SetUp();
        dll.pPathSistema = entorno().Carpeta() + QLatin1Char('/');
        for (const char* n : {"nota", "elegido"}) Escribir(QLatin1String(n) + ".rpt", "x");
        Ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE LIKE 'NPS_IMPRESION_%'"));
        Ejecutar(QStringLiteral("INSERT INTO MA_ARTICULOS (IDARTICULO, DESCRIPCION, idrubro) VALUES "
                                "('A1', 'Pizza', '  10'), ('B''2', 'Empanada', '  20'), ('C3', 'Vino', '  30')"));
        Ejecutar(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IdComprobante, IdComplemento, UNegocio) VALUES "
                                "('  NP', '009900000001A', 0, '   1'), ('  NP', '009900000002A', 0, '   1')"));
        Ejecutar(QStringLiteral("INSERT INTO V_MV_CpteInsumos (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, DESCRIPCION) "
                                "VALUES ('  NP', '009900000001A', 0, 'A1', 'Pizza'), "
                                "('  NP', '009900000001A', 0, 'B''2', 'Empanada'), "
                                "('  NP', '009900000001A', 0, 'C3', 'Vino')"));
    }
    void Area(const QString& clave, const QString& valor, const QString& valorAux) {
        ado::Resultado r;
        ASSERT_TRUE(db::gDB().gCnn->EjecutarParametros(
            QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, VALORAUX) VALUES (?, ?, ?)"),
            {clave, valor, valorAux}, r));
    }
    QString Archivo(const char* nombre) { return entorno().Ruta(QLatin1String(nombre) + QStringLiteral(".rpt")); }
    ComprobantePreparado Preparado(qint16 copias, const QString& destino) {
        ComprobantePreparado p;
        p.cantCopias = copias;
        p.destinoDefault = destino;
        p.impresora = QStringLiteral("Laser|b");
        p.reporte.formulaSeleccion = kFormula;
        p.reporte.camposOrden = QStringList{QStringLiteral("+{AUX_MV_CPTE.ID}")};
        p.reporte.archivosCopia = QStringList(4, Archivo("nota"));
        return p;
    }
    void Imprimir(ArgumentosImpresion& a, ComprobantePreparado& p) {
        Motor().pedidos.clear();
        printing::EjecutorPasos pasos;
        printing::SalidaComprobante(a, p, pasos, &dll);
    }
    static ArgumentosImpresion Nota(const char* id = "009900000001A") {
        ArgumentosImpresion a;
        a.tc = QStringLiteral("  NP");
        a.idComprobante = QLatin1String(id);
        a.reporteSolicitado = QStringLiteral("NP");
        a.destino = -1;
        return a;
    }
    // "file|printer|detail|label" of every print.
    QStringList Impresiones() {
        QStringList r;
        for (const kit::SolicitudReporte& s : Motor().pedidos)
            r << QStringList{QFileInfo(s.reporte).completeBaseName(), s.impresora, s.impresoraDetalle,
                             s.formulas.join(QLatin1Char(';'))}
                     .join(QLatin1Char('|'));
        return r;
    }

    kit::DLL_Print dll;
};

// The notice of an area the note has no items of.
QString SinArticulos(const char* id, const char* area) {
    return QStringLiteral("Nota de Pedido %1: la nota no tiene artículos del área %2. No se imprime para esa área.")
        .arg(prueba::NumeroImpreso(QLatin1String(id)), QLatin1String(area));
}

// One configured area: its categories and units select the note's items; the
// note's copy prints once more, on the area's printer, with those items only.
// An area the note has no items of is not printed, and the operator is told;
// a row that names no area (no "|", no code) is no area at all.
TEST_F(ImpresionesItem, AreaEligeLosArticulosDeLaNota) {
    struct Caso {
        const char* valorAux;
        const char* valor;
        const char* id;
        QStringList items;   // empty: no extra print
        const char* impresora;
        const char* detalle;
        bool aviso = false;  // told it has no items
    } const casos[] = {
        {"10,20|", "Cocina | Epson ", "009900000001A", {"A1", "B'2"}, "Cocina", "Epson"},
        {"|1", "", "009900000001A", {"A1", "B'2", "C3"}, "", ""},
        {"10|1", "Barra", "009900000001A", {"A1"}, "Barra", ""},
        {" 30 , |  1 , ", "Bar|x", "009900000001A", {"C3"}, "Bar", "x"},
        {"10|2", "Cocina|Epson", "009900000001A", {}, "", "", true},
        {"10,20", "Cocina|Epson", "009900000001A", {}, "", ""},
        {"", "Cocina|Epson", "009900000001A", {}, "", ""},
        {" | , ", "Cocina|Epson", "009900000001A", {}, "", ""},
        {"40|", "Cocina|Epson", "009900000001A", {}, "", "", true},
        // A note without items matches its unit alone: nothing of it is the area's.
        {"|1", "Caja|t", "009900000002A", {}, "", "", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.valorAux) + " / " + c.id);
        Ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE LIKE 'NPS_IMPRESION_%'"));
        Area(QStringLiteral("NPS_IMPRESION_1"), QLatin1String(c.valor), QLatin1String(c.valorAux));
        entorno().Dialogos().preguntas.clear();
        ArgumentosImpresion a = Nota(c.id);
        ComprobantePreparado p = Preparado(1, QStringLiteral("Pantalla"));
        Imprimir(a, p);
        ASSERT_EQ(Motor().pedidos.size(), c.items.isEmpty() ? 1 : 2);
        EXPECT_EQ(Motor().pedidos.first().formulaSeleccion, kFormula);
        if (c.aviso) {
            ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
            EXPECT_EQ(entorno().Dialogos().preguntas[0].texto, SinArticulos(c.id, "1"));
        } else {
            EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty());
        }
        if (c.items.isEmpty()) continue;
        const kit::SolicitudReporte& s = Motor().pedidos.at(1);
        EXPECT_EQ(s.formulaSeleccion, Seleccion(c.items));
        EXPECT_EQ(QFileInfo(s.reporte).completeBaseName(), QStringLiteral("nota"));
        EXPECT_EQ(s.impresora, QLatin1String(c.impresora));
        EXPECT_EQ(s.impresoraReporte, QLatin1String(c.impresora));
        EXPECT_EQ(s.impresoraDetalle, QLatin1String(c.detalle));
        EXPECT_EQ(s.formulas, QStringList{QStringLiteral("Encabezado = 'ORIGINAL'")});
        EXPECT_EQ(s.camposOrden, QStringList{QStringLiteral("+{AUX_MV_CPTE.ID}")});
        EXPECT_EQ(s.destino, kit::DLL_Print::DestinoPantalla);
    }
}

// Every copy gets its areas' prints with its own label, and the voucher's
// printer is set back before the next copy; an area without items is told
// once for the three copies.
TEST_F(ImpresionesItem, CadaCopiaConSusAreas) {
    Area(QStringLiteral("NPS_IMPRESION_COCINA"), QStringLiteral("Cocina|Epson"), QStringLiteral("10|"));
    Area(QStringLiteral("NPS_IMPRESION_POSTRES"), QStringLiteral("Postres|Star"), QStringLiteral("50|"));
    Area(QStringLiteral("NPS_IMPRESION_BARRA"), QStringLiteral("Barra|Star"), QStringLiteral("30|1"));
    ArgumentosImpresion a = Nota();
    ComprobantePreparado p = Preparado(3, QStringLiteral("Impresora"));
    Imprimir(a, p);
    ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
    EXPECT_EQ(entorno().Dialogos().preguntas[0].texto, SinArticulos("009900000001A", "POSTRES"));
    QStringList esperadas;
    for (const char* leyenda : {"ORIGINAL", "DUPLICADO", "TRIPLICADO"}) {
        const QString f = QStringLiteral("Encabezado = '%1'").arg(QLatin1String(leyenda));
        esperadas << "nota|Laser|b|" + f << "nota|Cocina|Epson|" + f << "nota|Barra|Star|" + f;
    }
    EXPECT_EQ(Impresiones(), esperadas);
    EXPECT_EQ(Motor().pedidos.at(1).formulaSeleccion, Seleccion({"A1"}));
    EXPECT_EQ(Motor().pedidos.at(2).formulaSeleccion, Seleccion({"C3"}));
}

// Only the plain print of a note's copy takes the areas' prints.
TEST_F(ImpresionesItem, SinImpresionesPorArticulo) {
    Area(QStringLiteral("NPS_IMPRESION_1"), QStringLiteral("Cocina|Epson"), QStringLiteral("|1"));
    struct Caso {
        const char* que;
        std::function<void(ArgumentosImpresion&, ComprobantePreparado&)> cambio;
        int principales;
        int porArticulo;
    } const casos[] = {
        {"factura electronica", [](ArgumentosImpresion&, ComprobantePreparado& p) { p.esElectronica = true; }, 1, 0},
        {"reporte del llamador",
         [this](ArgumentosImpresion& a, ComprobantePreparado&) { a.opcion = Archivo("elegido"); }, 1, 0},
        {"archivo faltante",
         [this](ArgumentosImpresion&, ComprobantePreparado& p) { p.reporte.archivosCopia[0] = Archivo("falta"); }, 0,
         0},
        // The second copy repeats the first file on the preview: only the first has its areas.
        {"repetida en pantalla", [](ArgumentosImpresion&, ComprobantePreparado& p) { p.cantCopias = 2; }, 1, 1},
        {"otro tipo", [](ArgumentosImpresion& a, ComprobantePreparado&) { a.tc = QStringLiteral("  ND"); }, 1, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        entorno().Dialogos().preguntas.clear();
        ArgumentosImpresion a = Nota();
        ComprobantePreparado p = Preparado(1, QStringLiteral("Pantalla"));
        c.cambio(a, p);
        Imprimir(a, p);
        int principales = 0;
        for (const kit::SolicitudReporte& s : Motor().pedidos) principales += s.formulaSeleccion == kFormula;
        EXPECT_EQ(principales, c.principales);
        EXPECT_EQ(Motor().pedidos.size() - principales, c.porArticulo);
    }
}

// Category and unit lists are outside input: whatever they hold stays a
// literal and the note's rows are untouched.
TEST_F(ImpresionesItem, ListasHostilesNoSonSql) {
    for (const QString& hostil : prueba::TextosHostiles()) {
        SCOPED_TRACE(qPrintable(hostil.left(60)));
        Ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE LIKE 'NPS_IMPRESION_%'"));
        Area(QStringLiteral("NPS_IMPRESION_1"), QStringLiteral("Cocina|Epson"), hostil + QStringLiteral("|") + hostil);
        Area(QStringLiteral("NPS_IMPRESION_2"), QStringLiteral("Cocina|Epson"), QStringLiteral("|") + hostil);
        ArgumentosImpresion a = Nota();
        ComprobantePreparado p = Preparado(1, QStringLiteral("Pantalla"));
        Imprimir(a, p);
        EXPECT_EQ(Motor().pedidos.size(), 1);
        // Neither area has items: told in one box. The database layer refuses
        // a statement holding a NUL with its own message.
        if (!hostil.contains(QChar(0))) {
            ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
            EXPECT_EQ(entorno().Dialogos().preguntas[0].texto, SinArticulos("009900000001A", "1") +
                                                                   QStringLiteral("\r\n\r\n") +
                                                                   SinArticulos("009900000001A", "2"));
        }
        entorno().Dialogos().preguntas.clear();
        EXPECT_EQ(Columna(QStringLiteral("SELECT COUNT(*) FROM V_MV_CpteInsumos WHERE IDCOMPROBANTE = '009900000001A'")),
                  QStringList{QStringLiteral("3")});
    }
}

}  // namespace
