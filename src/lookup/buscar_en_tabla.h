#pragma once
// The generic lookup launcher: a form names the table its field's values come
// from; the launcher knows which column to show and which key and further
// column come back, and runs the lookup through the shared lookup object.
#include <QString>

namespace lookup {

// The column rules alone: sets `CamposMostrar`, `CampoDevuelto` and
// `CampoExtra` for the tables the family knows (and renames the voucher-type
// view); any other name keeps what the caller gave.
void ReglasBuscarEnTabla(QString& Tabla, QString& CamposMostrar, QString& CampoDevuelto, QString& CampoExtra);

// True when the lookup runs through the mask file: "consultas.qxv" is in the
// program folder and this program is none of the siblings that never use it.
bool RutaMascaraAbierta();

// The lookup. On return `CampoDevuelto` holds the chosen key (empty after a
// cancel) and `CampoExtra` the chosen row's further column when one came back.
void BuscarEnTabla(QString& Tabla, QString& CamposMostrar, QString& CampoDevuelto, QString& CampoExtra,
                   bool UsarSinMascara, QString& Where);

}  // namespace lookup
