/*
 * Looks up the printer setup of a voucher type and letter in TA_CONFIG_IMP_CPTE, and splits a
 * configured printer text into name and detail. ObtieneImpresoraComprobante queries first with the
 * workstation's key and falls back to the row whose USUARIO is null. It then reads the text
 * columns directly and the two counts through LeerEntero, which turns a count outside 16 bits into
 * an error for the general error dialog. The recordset is closed on every path out.
 */
#include "printing/config_impresora.h"

#include "db/db_dll.h"
#include "platform/ado/recordset.h"
#include "platform/ado/tipos.h"
#include "platform/kit/sistema.h"
#include "platform/kit/texto.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/dialogos.h"
#include "startup/aviso_error.h"
#include "startup/numeros.h"

#include <optional>

namespace printing {

namespace {

// The routine name shown in the error dialog.
const QString kRutina = QStringLiteral("ObtieneImpresoraComprobante");

// A stored count as a 16-bit number; an error when it does not fit.
std::optional<startup::ErrorRutina> LeerEntero(const kit::Texto& texto, const ado::Recordset& rs,
                                               const QString& columna, qint16& destino) {
    // A stored number is read as it is, not through the regional format.
    const QVariant valor = rs.Valor(columna);
    // Numeric column types become fixed six-decimal text before Entero16, so 3.0 becomes
    // "3.000000" with no regional separator; other types go through ValorCampo.
    const bool numero = valor.typeId() == QMetaType::Double || valor.typeId() == QMetaType::Float ||
                        valor.typeId() == QMetaType::LongLong || valor.typeId() == QMetaType::Int;
    const std::optional<qint16> n =
        startup::Entero16(numero ? QString::number(valor.toDouble(), 'f', 6) : texto.ValorCampo(valor));
    // Any value Entero16 rejects is reported as error 6, Desbordamiento, under the executable's
    // name, and destino is left untouched.
    if (!n) return startup::ErrorRutina{6, QStringLiteral("Desbordamiento"), ui::app().NombreEjecutable()};
    destino = *n;
    return std::nullopt;
}

}  // namespace

void ObtieneImpresoraComprobante(const QString& TC, const QString& Letra, QString& Impresora, qint16& CantCopias,
                                 qint16& CantLineas, QString& DestinoDefault, QString& Usuario) {
    // Only a blank key is replaced, and through the reference the caller keeps the built key for
    // later calls.
    if (Usuario.trimmed().isEmpty()) {
        const kit::Sistema sistema;
        Usuario = sistema.NombreEquipo() + QLatin1Char('|') + sistema.UsuarioEquipo();
    }
    db::DB_Dll& base = db::gDB();
    const kit::Texto texto;
    const QString comilla = QStringLiteral("'");
    // The stored type is right-aligned; both sides trimmed so "PE" finds "  PE".
    const QString consulta = QStringLiteral("SELECT * FROM TA_CONFIG_IMP_CPTE with(nolock) WHERE LTRIM(RTRIM(TC)) = ") +
                             base.SQLValue(TC.trimmed(), comilla) + QStringLiteral(" AND LETRA = ") +
                             base.SQLValue(Letra, comilla);
    ado::Recordset rs;
    // The workstation row comes first. If that open failed or found nothing, the same recordset is
    // reopened on the shared default row.
    base.AbrirRecordset(consulta + QStringLiteral(" AND USUARIO = ") + base.SQLValue(Usuario, comilla), rs);
    if (rs.State() != ado::adStateOpen || rs.Eof())
        base.AbrirRecordset(consulta + QStringLiteral(" AND USUARIO IS NULL"), rs);
    // With no row in either query, CantLineas and DestinoDefault keep whatever the caller passed
    // in.
    if (rs.State() != ado::adStateOpen || rs.Eof()) {
        Impresora.clear();
        CantCopias = 0;
        base.CierraRecordset(rs);
        return;
    }
    Impresora = texto.ValorCampo(rs.Valor(QStringLiteral("Impresora"))).trimmed();
    // References into the out-parameters let one loop fill both counts.
    const struct {
        const char* columna;
        qint16& destino;
    } numeros[] = {{"CantCopias", CantCopias}, {"CantLineas", CantLineas}};
    for (const auto& n : numeros) {
        // Retry rereads the same column of the same row. Ignore keeps the count as it was and
        // moves on. Any other answer closes the recordset and leaves, so DestinoDefault is not
        // read.
        for (;;) {
            const std::optional<startup::ErrorRutina> error =
                LeerEntero(texto, rs, QString::fromLatin1(n.columna), n.destino);
            if (!error) break;
            const int respuesta = startup::AvisoError(*error, startup::kBotonesAviso, kRutina);
            if (respuesta == ui::kReintentar) continue;
            if (respuesta == ui::kIgnorar) break;
            base.CierraRecordset(rs);
            return;
        }
    }
    DestinoDefault = texto.ValorCampo(rs.Valor(QStringLiteral("DestinoDefault"))).trimmed();
    base.CierraRecordset(rs);
}

ImpresoraConfigurada PartirImpresora(const QString& impresora) {
    // Only the first "|" splits: "P1|COM1|x" gives name "P1" and detail "COM1|x", and an empty
    // text gives two empty parts.
    const qsizetype barra = impresora.indexOf(QLatin1Char('|'));
    if (barra < 0) return {impresora.trimmed(), QString()};
    return {impresora.left(barra).trimmed(), impresora.mid(barra + 1).trimmed()};
}

}  // namespace printing
