#pragma once
// The tax authority's invoice QR code of a voucher: its data, the text the
// code carries and the PNG image stored in AUX_MV_CPTEQR.
#include <QByteArray>
#include <QDate>
#include <QString>

namespace printdata {

// The digits of a number in the workstation's notation, without separator:
// the integer part zero-padded to `enteros` digits (never cut; a "-" in
// front of a negative), the decimals padded with zeros or cut (not rounded)
// to `decimales`. "1234,5" with 13 and 2 gives "000000000123450".
QString FormatearNumero(const QString& numero, int enteros, int decimales);

// "," or ".": the decimal separator of the workstation's regional settings.
QString SeparadorDecimal();

// The tax authority's voucher-type code: invoice, debit and credit note
// (types FC, ND, NC and their variants such as FCE) by letter A 1/2/3, B 6/7/8,
// C 11/12/13, M 51/52/53, E 19/20/21; credit invoices A 201/202/203, B 206/207/208,
// C 211/212/213. 0 for any other type or letter.
int CodigoTipoComprobante(const QString& tc, const QString& letra, bool facturaCredito);

// The tax authority's document-type code of a stored document type: the code
// itself when it is one (CUIT 80, CUIL 86, CDI 87, passport 94, DNI 96, final
// consumer 99) or the document's name; 99 (final consumer) for anything else.
int CodigoTipoDocumento(const QString& documentoTipo);

// The thirteen values of a voucher's QR code, as texts in their printed form.
struct DatosQR {
    int version = 1;
    QString fecha;           // "yyyy-MM-dd"
    QString cuit;            // digits of the company's tax number
    int puntoVenta = 0;
    int tipoComprobante = 0;
    qint64 numero = 0;
    QString importe;         // 13 integer digits and 2 decimals, no separator
    QString moneda;          // "PES", "DOL" or the currency's own code
    QString cotizacion;      // "1", or 13 integer digits and 6 decimals
    int tipoDocumento = 99;
    QString documento;       // digits of the receiver's document
    QString tipoAutorizacion = QStringLiteral("A");
    QString autorizacion;    // the CAE, empty when none
};

// The text the code carries: the tax authority's address followed by
// "?p=" and the data as JSON in base 64. Amounts are written as decimal
// numbers; a value that is not all digits is written as a JSON text.
QString TextoQR(const DatosQR& d);

// The code of `texto` as a PNG image (black modules on white, with the quiet
// zone); empty when the text cannot be encoded.
QByteArray ImagenQR(const QString& texto);

// The day from which electronic vouchers print with the QR code: the setting
// "FechaInicioeFacQR" read as "dd/MM/yyyy", 1 March 2021 when it is blank.
// An invalid date when the setting is not such a date.
QDate FechaInicioQR();

}  // namespace printdata
