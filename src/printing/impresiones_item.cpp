/*
 * Prints one copy of a note once for each configured area. The configuration rows with keys
 * starting "NPS_IMPRESION_" give, in VALORAUX, category codes and business-unit codes separated by
 * "|", and in VALOR the area's printer text. For each area, the note's matching items become
 * IDARTICULO conditions joined to the copy's selection formula. The report goes to the area's
 * printer only when it selects rows; an area without items gets a notice instead. Every read and
 * print runs under the caller's EjecutorPasos, and false means the print must be left.
 */
#include "printing/impresiones_item.h"

#include "db/db_dll.h"
#include "platform/ado/recordset.h"
#include "platform/ado/tipos.h"
#include "platform/kit/dll_print.h"
#include "platform/kit/texto.h"
#include "printing/formula_tipo.h"
#include "printing/impresion_comprobante.h"
#include "printing/impresion_reporte.h"
#include "printing/reporte_archivo.h"

#include <cstring>

namespace printing {

namespace {

QString Literal(const QString& valor) { return db::gDB().SQLValue(valor, QStringLiteral("'")); }

// "(columna = '  10' or columna = '  20')", or empty without a code.
QString CondicionCodigos(const QString& columna, const QString& lista) {
    // Empty parts are skipped, so "10,,20" gives two comparisons. Each code is formatted to four
    // characters as stored.
    const kit::Texto texto;
    QStringList comparaciones;
    for (const QString& parte : lista.split(QLatin1Char(','))) {
        if (parte.trimmed().isEmpty()) continue;
        comparaciones << columna + QStringLiteral(" = ") + Literal(texto.FormatoCodigo(parte.trimmed(), 4));
    }
    if (comparaciones.isEmpty()) return QString();
    return QLatin1Char('(') + comparaciones.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

// The left joins return a row even for a voucher without items. Its IDARTICULO is then null, and
// the caller skips it.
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

// The area's name: its key after "NPS_IMPRESION_" (the whole key when nothing follows).
QString NombreDeArea(const QString& clave) {
    // "NPS_IMPRESION_X" gives "X".
    const QString nombre = clave.trimmed().mid(int(std::strlen("NPS_IMPRESION_"))).trimmed();
    return nombre.isEmpty() ? clave.trimmed() : nombre;
}

// Told once for the whole print, whatever its copies.
void AvisarAreaSinArticulos(const kit::DLL_Print& dllPrint, const QString& area) {
    RondaAvisos::Avisar(dllPrint.TituloTrabajo + QStringLiteral(": la nota no tiene artículos del área ") + area +
                        QStringLiteral(". No se imprime para esa área."));
}

}  // namespace

// Traced: "10,20|1" gives the category comparisons joined by " and " to the unit comparisons. With
// one side empty only the other remains. A text without "|", or with both sides empty, gives an
// empty filter, and the area is skipped.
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
    // A configuration query that did not open leaves nothing to print, and that is no failure.
    if (areas.State() != ado::adStateOpen) return true;
    for (; !areas.Eof(); areas.MoveNext()) {
        const QString filtro = FiltroDeArea(texto.ValorCampo(areas.Valor(QStringLiteral("VALORAUX"))));
        if (filtro.isEmpty()) continue;
        const QString impresora = texto.ValorCampo(areas.Valor(QStringLiteral("VALOR")));
        const QString area = NombreDeArea(texto.ValorCampo(areas.Valor(QStringLiteral("CLAVE"))));

        // An item the note does not have (the unit matched, no item did)
        // selects nothing: only the area's own items make its print.
        QStringList condiciones;
        if (!pasos([&] {
                // Cleared because Retry runs this lambda again, and the conditions would otherwise
                // be listed twice.
                condiciones.clear();
                ado::Recordset items;
                db::gDB().AbrirRecordset(ConsultaItems(copia, filtro), items);
                if (items.State() != ado::adStateOpen) return;
                for (; !items.Eof(); items.MoveNext()) {
                    const QString articulo = texto.ValorCampo(items.Valor(QStringLiteral("IDARTICULO"))).trimmed();
                    if (articulo.isEmpty()) continue;
                    condiciones << QStringLiteral(" {AUX_MV_CPTE.IDARTICULO}=") + LiteralFormula(articulo) +
                                       QLatin1Char(' ');
                }
            }))
            return false;
        if (condiciones.isEmpty()) {
            AvisarAreaSinArticulos(dllPrint, area);
            continue;
        }

        if (!pasos([&] { AsignarImpresora(dllPrint, impresora); })) return false;
        // The copy's own formula is kept and narrowed: formula and ( {AUX_MV_CPTE.IDARTICULO}='a'
        // or ... ).
        const QString formula =
            copia.formulaSeleccion + QStringLiteral(" and (") + condiciones.join(QStringLiteral(" or ")) + QStringLiteral(") ");
        // An empty form would go to the area as if it had work: none prints.
        bool sinFilas = false;
        const bool seguir = pasos([&] {
            ImprimirSiHayFilas(dllPrint, sinFilas, copia.archivo, copia.camposOrden, formula, ExtrasLeyenda(copia.leyenda));
        });
        // Here the area had items, but the report selected none of the work table's rows.
        if (sinFilas) AvisarAreaSinArticulos(dllPrint, area);
        // Leaving here skips the remaining areas.
        if (!seguir) return false;
    }
    return true;
}

}  // namespace printing
