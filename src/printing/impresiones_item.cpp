#include "printing/impresiones_item.h"

#include "db/db_dll.h"
#include "platform/ado/recordset.h"
#include "platform/ado/tipos.h"
#include "platform/kit/dll_print.h"
#include "platform/kit/texto.h"
#include "printing/formula_tipo.h"
#include "printing/impresion_comprobante.h"
#include "printing/impresion_reporte.h"

namespace printing {

namespace {

QString Literal(const QString& valor) { return db::gDB().SQLValue(valor, QStringLiteral("'")); }

// "(columna = '  10' or columna = '  20')", or empty without a code.
QString CondicionCodigos(const QString& columna, const QString& lista) {
    const kit::Texto texto;
    QStringList comparaciones;
    for (const QString& parte : lista.split(QLatin1Char(','))) {
        if (parte.trimmed().isEmpty()) continue;
        comparaciones << columna + QStringLiteral(" = ") + Literal(texto.FormatoCodigo(parte.trimmed(), 4));
    }
    if (comparaciones.isEmpty()) return QString();
    return QLatin1Char('(') + comparaciones.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

QString ConsultaItems(const CopiaDeNota& c, const QString& filtro) {
    // Stored types are right-aligned; the note may arrive either way.
    return QStringLiteral(
               "SELECT a.TC, a.IDCOMPROBANTE, a.unegocio, b.IDARTICULO, b.descripcion, c.idrubro FROM V_MV_Cpte a "
               "LEFT JOIN V_MV_CpteInsumos b ON a.TC = b.TC AND a.IDCOMPROBANTE = b.IDCOMPROBANTE "
               "AND a.IDCOMPLEMENTO = b.IDCOMPLEMENTO "
               "LEFT JOIN V_MA_ARTICULOS c ON b.IDARTICULO = c.IDARTICULO "
               "WHERE LTRIM(RTRIM(a.TC)) = ") +
           Literal(c.tc.trimmed()) + QStringLiteral(" AND a.IDCOMPROBANTE = ") + Literal(c.idComprobante) +
           QStringLiteral(" AND ") + filtro;
}

}  // namespace

QString FiltroDeArea(const QString& valorAux) {
    const QString limpio = valorAux.trimmed();
    const qsizetype barra = limpio.indexOf(QLatin1Char('|'));
    if (limpio.isEmpty() || barra < 0) return QString();
    const QString rubros = CondicionCodigos(QStringLiteral("c.idrubro"), limpio.left(barra));
    const QString unidades = CondicionCodigos(QStringLiteral("a.unegocio"), limpio.mid(barra + 1));
    if (!rubros.isEmpty() && !unidades.isEmpty()) return rubros + QStringLiteral(" and ") + unidades;
    return rubros.isEmpty() ? unidades : rubros;
}

bool ImpresionesPorItem(const CopiaDeNota& copia, kit::DLL_Print& dllPrint, EjecutorPasos& pasos) {
    const kit::Texto texto;
    ado::Recordset areas;
    if (!pasos([&] {
            db::gDB().AbrirRecordset(
                QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE CLAVE LIKE 'NPS_IMPRESION_%'"), areas);
        }))
        return false;
    if (areas.State() != ado::adStateOpen) return true;
    for (; !areas.Eof(); areas.MoveNext()) {
        const QString filtro = FiltroDeArea(texto.ValorCampo(areas.Valor(QStringLiteral("VALORAUX"))));
        if (filtro.isEmpty()) continue;
        const QString impresora = texto.ValorCampo(areas.Valor(QStringLiteral("VALOR")));

        QStringList condiciones;
        if (!pasos([&] {
                condiciones.clear();
                ado::Recordset items;
                db::gDB().AbrirRecordset(ConsultaItems(copia, filtro), items);
                if (items.State() != ado::adStateOpen) return;
                for (; !items.Eof(); items.MoveNext())
                    condiciones << QStringLiteral(" {AUX_MV_CPTE.IDARTICULO}=") +
                                       LiteralFormula(texto.ValorCampo(items.Valor(QStringLiteral("IDARTICULO"))).trimmed()) +
                                       QLatin1Char(' ');
            }))
            return false;
        if (condiciones.isEmpty()) continue;

        if (!pasos([&] { AsignarImpresora(dllPrint, impresora); })) return false;
        const QString formula =
            copia.formulaSeleccion + QStringLiteral(" and (") + condiciones.join(QStringLiteral(" or ")) + QStringLiteral(") ");
        if (!pasos([&] { ImprimirArchivo(dllPrint, copia.archivo, copia.camposOrden, formula, ExtrasLeyenda(copia.leyenda)); })) return false;
    }
    return true;
}

}  // namespace printing
