#pragma once
// What kind of account a journal line of a receipt or payment order posts to,
// from the chart of accounts (ma_cuentas: MedioDePago, TipoVista) and the
// retention and discount accounts of TA_CUENTASIVA and the settings. Nothing
// is cached: every question runs its own query, through the database object
// (security views, dialect layer), which reports its own failures.
#include "platform/ado/recordset.h"

#include <QString>

namespace printdata {

// The IVA, Ingresos Brutos and Ganancias retention accounts and the discount
// account of receipts (`esCobranza`) or of payments. An empty TA_CUENTASIVA
// gives empty retention accounts and the payments' discount setting.
struct CuentasIVA {
    QString retIVA, retIB, retGan, descuento;
};
CuentasIVA CuentaIVADF(bool EsCobranza);

// The account of `Codigo` (by its alternative code when `PorCodigoOpcional`),
// trying the other column when the first finds nothing. With `Rs` the
// recordset is left on the row found.
bool ExisteCuenta(QString& Codigo, ado::Recordset* Rs, bool SoloLectura, bool& PorCodigoOpcional);

// Payment-method tests: true when the account's MedioDePago is of the kind;
// `Descripcion` receives the account's trimmed description when it exists.
bool EsCuentaEfectivoORetencion(const QString& CodigoOpcional, QString& Descripcion, const QString& Codigo);
bool EsCuentaCheque(const QString& CodigoOpcional, QString& Descripcion, const QString& Codigo);
bool EsCuentaTarjeta(const QString& CodigoOpcional, QString& Descripcion, const QString& Codigo);
bool EsCuentaChequeBanco(const QString& CodigoOpcional, QString& Codigo, QString& Descripcion);
bool EsCuentaMedioDB(const QString& CodigoOpcional, QString& Codigo, QString& Descripcion);
bool EsCuentaMedioDC(const QString& CodigoOpcional, QString& Codigo, QString& Descripcion);

// The account itself when it is a retention account of the kind (RI, RG, RB,
// RO), else the empty text; the empty account asks nothing.
QString VerCuentaRetIVA(const QString& Codigo);
QString VerCuentaRetGanancias(const QString& Codigo);
QString VerCuentaRetIBrutos(const QString& Codigo);
QString VerCuentaRetOtra(const QString& Codigo);

}  // namespace printdata
