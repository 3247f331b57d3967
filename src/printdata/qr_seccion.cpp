// The voucher's row of AUX_MV_CPTEQR: its tax-authority QR image, the tax
// authority's logo and the company logo with the logo placement.
#include "printdata/contexto.h"
#include "printdata/lecturas.h"
#include "printdata/logos.h"
#include "printdata/qr_comprobante.h"
#include "printdata/secciones.h"

#include "db/db_dll.h"
#include "platform/kit/texto.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/regional.h"
#include "startup/ajustes_inicio.h"
#include "startup/configuracion.h"

#include <optional>

namespace printdata {

namespace {

// Removes hyphens, blanks and slashes: "12-345/6" becomes "123456".
QString SinSeparadores(const QString& texto) {
    return kit::Texto().QuitarCaracter(texto, QLatin1Char('-'), QLatin1Char(' '), QLatin1Char('/'));
}

// Currency and rate of the voucher's QR data.
void MonedaYCotizacion(const Comprobante& v, DatosQR& d) {
    QString codigo = v.moneda.trimmed();
    // A blank or "0" currency code counts as code 1, the local one, which keeps "PES" and a rate
    // of "1".
    if (codigo.isEmpty() || codigo == QLatin1String("0")) codigo = QStringLiteral("1");
    d.moneda = QStringLiteral("PES");
    d.cotizacion = QStringLiteral("1");
    if (codigo == QLatin1String("1")) return;
    kit::Texto t;
    // Other currencies take the authority's code from ta_monedas, looked up by the code as
    // FormatoCodigo shapes it to 4; a blank result falls back to "DOL".
    d.moneda = db::gDB()
                   .DatosTabla(QStringLiteral("ta_monedas"), t.FormatoCodigo(codigo, 4), QStringLiteral("CodigoAfip"),
                               QStringLiteral("Codigo"), QVariant(8), QString(), true, false)
                   .trimmed();
    if (d.moneda.isEmpty()) d.moneda = QStringLiteral("DOL");
    // The tax authority reads the rate the voucher was made at: the day's
    // quotation stands in only for a voucher that carries none.
    const QVariant propia = v.Campo(QStringLiteral("Cotizacion"));
    // The voucher's own rate counts only when it reads as a number above zero; it is then padded
    // to 13 integer digits and 6 decimals.
    if (const std::optional<double> tasa = kit::Texto().Numero(t.ValorCampo(propia)); tasa && *tasa > 0) {
        d.cotizacion = FormatearNumero(t.ValorCampo(propia), 13, 6);
        return;
    }
    // The engine reads the workstation's date text on both sides alike.
    const QString dia = LiteralTexto(v.Campo(QStringLiteral("Fecha")).toDate().toString(ui::regional().fechaCorta));
    const QString mismoDia = QStringLiteral("DBO.FN_SOLO_FECHA(FECHA_HORA) = DBO.FN_SOLO_FECHA(") + dia +
                             QStringLiteral(")");
    ado::Recordset rs;
    // Takes the day's row with the highest ID; a failed read leaves the rate at "1".
    if (!AbrirLectura(QStringLiteral("SELECT top 1 * FROM TA_COTIZACION WITH(NOLOCK) WHERE ") + mismoDia +
                          QStringLiteral(" AND ID = (SELECT MAX(ID) AS ELID FROM TA_COTIZACION WHERE ") + mismoDia +
                          QStringLiteral(" )"),
                      rs))
        return;
    // The rate sits in a column named MONEDA plus the currency code, such as MONEDA2 for code 2; a
    // missing or null value also leaves "1".
    const QVariant tasa = rs.Valor(QStringLiteral("MONEDA") + codigo);
    if (tasa.isValid() && !tasa.isNull()) d.cotizacion = FormatearNumero(t.ValorCampo(tasa), 13, 6);
}

DatosQR Datos(const Comprobante& v) {
    kit::Texto t;
    DatosQR d;
    d.fecha = v.Campo(QStringLiteral("Fecha")).toDate().toString(QStringLiteral("yyyy-MM-dd"));
    // The issuer printed on the voucher: its business unit's tax number.
    d.cuit = SinSeparadores(startup::CuitEmpresa(t.ValorCampo(v.Campo(QStringLiteral("UNegocio")))));
    d.puntoVenta = v.sucursal.toInt();
    d.tipoComprobante = CodigoTipoComprobante(v.tc, v.letra, v.facturaCredito);
    d.numero = v.numero.toLongLong();
    d.importe = FormatearNumero(t.ValorCampo(v.Campo(QStringLiteral("Importe"))), 13, 2);
    MonedaYCotizacion(v, d);
    d.tipoDocumento = CodigoTipoDocumento(t.ValorCampo(v.Campo(QStringLiteral("documentotipo"))));
    d.documento = SinSeparadores(t.ValorCampo(v.Campo(QStringLiteral("DOCUMENTONUMERO"))));
    d.autorizacion = v.cae.trimmed();
    return d;
}

// A refused image path is told once per build.
void AvisarRuta(Contexto& c, const QString& motivo) {
    // An empty reason means the path was accepted; each distinct reason shows only once, since it
    // is remembered in the context's set.
    if (motivo.isEmpty() || c.rutasAvisadas.contains(motivo)) return;
    c.rutasAvisadas.insert(motivo);
    ui::dialogos().Mensaje(motivo, ui::kSoloAceptar + ui::kIconoExclamacion, QStringLiteral("Aviso al Operador"));
}

void Cargar(Contexto& c, ado::Recordset& rs, const QString& campo, const QString& ruta) {
    // A column the recordset lacks loads nothing and, with no reason set, shows no message.
    ado::Field* f = rs.Fields(campo);
    QString motivo;
    if (f) CargarArchivoEnCampoPorPartes(*f, ruta, &motivo);
    AvisarRuta(c, motivo);
}

}  // namespace

void SeccionQR(Contexto& c) {
    const Comprobante& v = c.cpte;
    // The image is built before any write; an empty one still gets a row, with blank image
    // columns.
    const QByteArray imagen = ImagenQR(TextoQR(Datos(v)));

    const QString afip = QStringLiteral("AFIP.PNG");
    QString logo = RutaAbsoluta(startup::Cfg(QStringLiteral("RutaImagenes"))) + QStringLiteral("logo.jpg");
    QString motivo;
    // The refusal reason, if any, is shown once; then a logo file that cannot be read is dropped.
    RutaPermitida(logo, &motivo);
    AvisarRuta(c, motivo);
    if (!PuedeLeerArchivo(logo)) logo.clear();

    // The user name is cut to the column's width so the DELETE matches the value the insert below
    // stores.
    const QString usuario = c.anchos.Cortar(QStringLiteral("Usuario"), c.usuario);
    // Removing the previous row for this user and voucher first keeps one QR row each; a failed
    // delete aborts and nothing is added.
    c.pasos.Ejecutar(QStringLiteral("DELETE AUX_MV_CPTEQR WHERE USUARIO = ") + LiteralTexto(usuario) +
                     QStringLiteral(" AND TC = ") + LiteralTexto(v.tc) + QStringLiteral(" AND IDCOMPROBANTE = ") +
                     LiteralTexto(v.id));
    if (c.Abortado()) return;

    ado::Recordset rs;
    // TOP 0 opens an empty, updatable recordset used only for AddNew; if it cannot be opened the
    // section ends here without a row.
    db::gDB().AbrirRecordset(QStringLiteral("SELECT TOP 0 * FROM AUX_MV_CPTEQR"), rs, nullptr, ado::adOpenDynamic,
                             ado::adLockOptimistic, -1, true);
    if (rs.State() == ado::adStateClosed) return;
    rs.AddNew();
    const auto poner = [&rs](const QString& campo, const QVariant& valor) {
        if (ado::Field* f = rs.Fields(campo)) f->SetValue(valor);
    };
    poner(QStringLiteral("Usuario"), usuario);
    poner(QStringLiteral("TC"), v.tc);
    poner(QStringLiteral("IdComprobante"), v.id);
    poner(QStringLiteral("muestra_logo"), c.ubicacionLogo);
    if (imagen.isEmpty()) {
        // Without a QR image both image columns get zero-length data.
        poner(QStringLiteral("QR_AFIP"), QByteArray("", 0));
        poner(QStringLiteral("IMG_AFIP"), QByteArray("", 0));
    } else {
        poner(QStringLiteral("QR_AFIP"), imagen);
        // The tax authority's logo comes from the file named by afip, and only alongside a QR
        // image.
        Cargar(c, rs, QStringLiteral("IMG_AFIP"), afip);
    }
    if (logo.isEmpty()) {
        poner(QStringLiteral("muestra_logo"), QStringLiteral("NO"));
    } else if (c.ubicacionLogo.trimmed() != QLatin1String("NO")) {
        Cargar(c, rs, QStringLiteral("LOGO_EMPRESA"), logo);
    }
    // Update goes through Intentar, so its failure reaches the error dialog and can abort the
    // build; the recordset is closed either way.
    c.pasos.Intentar([&rs] { return rs.Update(); });
    db::gDB().CierraRecordset(rs);
}

}  // namespace printdata
