#pragma once
// The reprint dispatcher: prints one existing voucher again from its type and
// id. It splits the id, has the print-data builder of the voucher's family
// write this workstation's rows of the work table and hands the voucher to
// the voucher printer, unless the build was not complete (the builder said
// why). A receipt's setting of lines that cannot be read leaves it unbuilt and
// unprinted, with the same one message. It traps no errors of its own.
#include "printing/impresion_comprobante.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace printdata {

// The builders and the printer the dispatcher calls; an empty one is the
// program's own (tests put recorders in their place).
struct ConstructoresReimpresion {
    // Vouchers: aligns `TC` in place to four characters and writes the rows
    // (the voucher builder's own signature: one voucher when the range and
    // list arguments are empty).
    std::function<void(QString& TC, QString& Sucursal, QString& Numero, QString& Letra, QString& DesdeComplemento,
                       qint16& LineasTitulo, QString& HastaSucursal, QString& HastaNumero, QString& HastaLetra,
                       QString& HastaComplemento, QList<qint64>& ListaIds, QStringList& ListaComprobantes,
                       QString& IdTarea, QVariant& Acumular)>
        comprobantes;
    // Receipts and payment orders: writes the rows and fills `Formulas` from
    // position 1 on.
    std::function<void(QString& TC, QString& Sucursal, QString& Numero, QString& Letra, QString& Cuenta,
                       QStringList& Formulas, qint32& Copias, qint32& Items)>
        recibos;
    // The voucher printer (default: ImprimirComprobante).
    std::function<void(printing::ArgumentosImpresion&)> imprimir;
};

// The builders every later ReimprimirComprobante uses; returns the previous ones.
ConstructoresReimpresion InstalarConstructoresReimpresion(ConstructoresReimpresion nuevos);

// `TC` comes back trimmed (receipts and payment orders) or right-aligned to
// four characters by the voucher builder. `IdComprobante` is branch (1-4),
// number (5-12) and letter (13); a shorter id gives shorter parts.
void ReimprimirComprobante(QString& TC, const QString& IdComprobante, const QString& Cuenta);

}  // namespace printdata
