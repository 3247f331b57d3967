#pragma once
// The voucher print-data builder: for one voucher, a range or a list of them
// (any type but collection receipts and payment orders) it writes the rows of
// the work table AUX_MV_CPTE that the voucher reports print, under this
// workstation's key, in print order: each voucher's header note, tasks (or
// the diary of one task), items with their dispatch and batch rows, the
// pending supplies of a delivery note's origin order, other concepts and
// footer note, each section under its title rows; then the amount in words,
// header text and payment form of every row of the voucher. Each voucher also
// gets its row of AUX_MV_CPTEQR (QR image and logos) for this workstation.
//
// All arguments are by reference. `TC` comes back in its width-4 form
// ("  FC"); with "Todo" the vouchers are chosen by `ListaIds` alone, each
// built under its own type, and `TC` comes back as the first one's type
// (empty when none). With the range and list arguments empty it builds the
// one voucher given by `Sucursal`, `Numero`, `Letra` and `DesdeComplemento`.
// `Acumular` false first deletes this workstation's rows. The build, from its
// first setting read to its last row, is one transaction (see Pasos): a failed
// write asks Abort/Retry/Ignore through the general error dialog; Retry runs
// it again, any other answer ends the build and undoes it, leaving the
// previous rows, and so does a read that did not in the end succeed or a lost
// link; the operator hears once that the voucher is not printed. Whether it
// committed is UltimaConstruccionCompleta(). An image path that leaves the
// program folder is refused with a message, once per build. Nothing else
// reaches the caller.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace printdata {

void GeneraAuxiliarComprobantes(QString& TC, QString& Sucursal, QString& Numero, QString& Letra,
                                QString& DesdeComplemento, qint16& LineasTitulo, QString& HastaSucursal,
                                QString& HastaNumero, QString& HastaLetra, QString& HastaComplemento,
                                QList<qint64>& ListaIds, QStringList& ListaComprobantes, QString& IdTarea,
                                QVariant& Acumular);

// One voucher, as the reprint dispatcher asks for it: this workstation's rows
// of the work table written again, three title lines.
void GeneraAuxiliarUnComprobante(const QString& TC, const QString& IdComprobante);

// The WHERE clause choosing the vouchers of V_MV_CPTE; `tc` in its width-4
// form, `todo` for the type "Todo". Every value goes in as an SQL literal.
struct SeleccionComprobantes {
    QString tc;
    bool todo = false;
    QString desdeId, hastaId;       // branch, number and letter joined
    qint64 desdeComplemento = 0;
    qint64 hastaComplemento = 0;
    QList<qint64> ids;              // ID of V_MV_CPTE
    QStringList comprobantes;       // voucher ids
};
QString CondicionSeleccion(const SeleccionComprobantes& s);

}  // namespace printdata
