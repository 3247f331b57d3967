// Header and footer notes, and the columns every row of a voucher carries:
// amount in words, header text and payment form.
#include "printdata/aviso_letras.h"
#include "printdata/contexto.h"
#include "printdata/lecturas.h"
#include "printdata/secciones.h"

#include "db/db_dll.h"
#include "platform/kit/texto.h"
#include "platform/report/dibujo_reporte.h"
#include "printing/importe_letras.h"
#include "startup/configuracion.h"

#include <optional>

namespace printdata {

namespace {

// The first note of a kind ("EN" header, "PP" footer); none when the voucher has none.
std::optional<QString> PrimeraNota(const Contexto& c, bool encabezado) {
    ado::Recordset rs;
    const QString sql = QStringLiteral("SELECT * FROM V_MV_CPTE_Observ ") + c.cpte.filtro +
                        (encabezado ? QStringLiteral(" AND Tipo_Obs = 'EN' ") : QStringLiteral(" AND (Tipo_Obs = 'PP')"));
    if (!AbrirLectura(sql, rs)) return std::nullopt;
    return TextoCampo(rs, QStringLiteral("Observacion"));
}

// An update of one column of every row of the current voucher.
void ActualizarFilas(Contexto& c, const QString& columna, const QString& texto) {
    c.pasos.Ejecutar(QStringLiteral("UPDATE ") + TablaTrabajo() + QStringLiteral(" SET ") + columna +
                     QStringLiteral(" = ") + LiteralTexto(c.anchos.Cortar(columna, texto)) + c.CondicionFilas());
}

}  // namespace

void SeccionEncabezado(Contexto& c) {
    if (!c.idTarea.isEmpty()) return;
    // A note with apostrophes goes in as a literal like any other.
    const QString nota = PrimeraNota(c, true).value_or(QStringLiteral("."));
    FilaTrabajo fila = c.Fila();
    fila.Texto(QStringLiteral("Tipo"), QStringLiteral("")).Texto(QStringLiteral("Encabezado"), nota);
    c.Insertar(fila);
}

void SeccionPie(Contexto& c) {
    if (!c.idTarea.isEmpty()) return;
    const std::optional<QString> nota = PrimeraNota(c, false);
    if (!nota) return;
    FilaTrabajo fila = c.Fila();
    fila.Texto(QStringLiteral("Tipo"), QStringLiteral("")).Texto(QStringLiteral("PieDePagina"), *nota);
    c.Insertar(fila);
}

void SeccionImporteEnLetras(Contexto& c) {
    kit::Texto texto;
    const QString moneda = texto.ValorCampo(c.cpte.Campo(QStringLiteral("Moneda")));
    const QString importe = texto.ValorCampo(c.cpte.Campo(QStringLiteral("Importe")));
    // A voucher without a stored total prints no figure beside "Total:"; its
    // words say nothing either, where they would otherwise say "cero".
    if (importe.trimmed().isEmpty()) {
        ActualizarFilas(c, QStringLiteral("IMPORTEENLETRAS"), QStringLiteral(" "));
        return;
    }
    QString palabraMoneda = QStringLiteral("Pesos");
    if (texto.TextoAMoneda(moneda) > 1)
        palabraMoneda = db::gDB().DatosTabla(QStringLiteral("ta_monedas"), texto.FormatoCodigo(moneda, 4),
                                             QStringLiteral("Descripcion"), QStringLiteral("Codigo"), QVariant(8),
                                             QString(), true, false);
    // The words say the amount the figures print: rounded to cents by the
    // rule the report rounds its numbers by.
    const std::optional<double> valor = report::NumeroCelda(c.cpte.Campo(QStringLiteral("Importe")));
    const QString centavos = valor ? printing::ImporteEnCentavos(*valor) : importe;
    bool escrito = true;
    const QString palabras =
        printing::ImporteALetras(centavos, 0, palabraMoneda, QStringLiteral("Centavos"), &escrito);
    // An amount too large to spell prints without words, and the operator hears why.
    if (!escrito)
        AvisarImporteSinLetras(c.cpte.tc, c.cpte.id,
                               report::TextoCelda(c.cpte.Campo(QStringLiteral("Importe")), report::Formato::Numero, 2));
    ActualizarFilas(c, QStringLiteral("IMPORTEENLETRAS"), QLatin1Char(' ') + palabras);
}

void SeccionTextoEncabezado(Contexto& c) {
    if (!c.idTarea.isEmpty()) return;
    ActualizarFilas(c, QStringLiteral("Encabezado"), PrimeraNota(c, true).value_or(QStringLiteral(".")));
}

void SeccionFormaDePago(Contexto& c) {
    kit::Texto texto;
    const QString unidad = texto.ValorCampo(c.cpte.Campo(QStringLiteral("UNegocio")));
    if (unidad.isEmpty()) return;
    const QString forma =
        texto.Cortar(startup::CfgAux(QStringLiteral("FormaDePago_UN_") + unidad.trimmed()).trimmed(), 250);
    if (forma.isEmpty()) return;
    ActualizarFilas(c, QStringLiteral("FormaDePago"), forma);
}

}  // namespace printdata
