/*
 * Builds a print job's title from the voucher type's description and its branch-number. It also
 * swaps that title into the printer object for one scope, and the destructor puts the earlier
 * title back.
 */
#include "printing/titulo_trabajo.h"

#include "db/db_dll.h"
#include "platform/kit/dll_print.h"

namespace printing {

QString TituloComprobante(const QString& tc, const QString& idComprobante) {
    // Stored types are right-aligned, receipts arrive trimmed: the lookup
    // compares the trimmed forms.
    QString descripcion = db::gDB()
                              .DatosTabla(QStringLiteral("V_TA_CPTE"), tc, QStringLiteral("DESCRIPCION"),
                                          QStringLiteral("CODIGO"), 8, QString(), true, true)
                              .trimmed();
    // A type with no description is titled by its trimmed code.
    if (descripcion.isEmpty()) descripcion = tc.trimmed();
    const QString id = idComprobante.trimmed();
    // An id of at least 12 characters shows as branch-number, e.g. "000100000037A" becomes
    // "0001-00000037"; shorter ids appear as given.
    const QString numero = id.size() >= 12 ? id.left(4) + QLatin1Char('-') + id.mid(4, 8) : id;
    return (descripcion + QLatin1Char(' ') + numero).trimmed();
}

TituloDeTrabajo::TituloDeTrabajo(kit::DLL_Print& dllPrint, const QString& titulo)
    : dll_(dllPrint), anterior_(dllPrint.TituloTrabajo) {
    dll_.TituloTrabajo = titulo;
}

TituloDeTrabajo::~TituloDeTrabajo() { dll_.TituloTrabajo = anterior_; }

}  // namespace printing
