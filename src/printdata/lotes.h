#pragma once
// Batch and serial numbers of an item line: "|"-separated lists, the second
// one giving an amount per entry of the first.
#include <QString>
#include <QStringList>

namespace printdata {

struct Contexto;

// The entries of a "|"-separated list, trimmed, followed by one empty element
// (n entries give n + 1 elements). A leading "|" is dropped; two "|" in a row
// give an empty entry.
void Cuenta_Series_Y_Lotes(const QString& Lista, QStringList& Arreglo);

// The entries of the batch list whose matching amount is above zero, each
// followed by one blank; the empty text when none is kept.
QString Cuenta_Series_Lotes(QString Lista, QString Cantidades);

// The batch text extended with its dispatch record ("<lote> /<controlado>/Orig.<descripción>"),
// or unchanged when the batch has none.
QString ArmarTextoDespacho(const QString& texto);
// Writes the current voucher's "XX" row of the batch's dispatch record, once per text.
void GrabaDespacho(Contexto& c, const QString& texto);
// Writes the current voucher's "ZZ" row with the batch summary.
void GrabaResumenLotes(Contexto& c, const QString& resumen);

}  // namespace printdata
