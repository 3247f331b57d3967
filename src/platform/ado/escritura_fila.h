#pragma once
// The statement that writes a recordset's edited row back to its table.
// Internal to the layer.
#include "platform/ado/backend.h"
#include "platform/ado/field.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace ado {

// The table a row is written to, and how its names are written: quoted
// exactly as they are when the engine named the table, else only when they
// must be.
struct DestinoFila {
    QString tabla;
    bool deMotor = false;

    bool Conocido() const { return !tabla.isEmpty(); }
    QString Nombre(const QString& nombre) const;
    // A column without a known table is taken as the destination's.
    bool Contiene(const Columna& c) const;
    // The destination's column named `nombre` (its base name when known).
    bool EsColumna(const Columna& c, const QString& nombre) const;
    QString ColumnaSql(const Columna& c) const;
};

// The table every column comes from, else the one the statement reads (one
// table after FROM, no join nor union); unknown when neither.
DestinoFila DestinoDeLaFila(const QVector<Columna>& columnas, const QString& fuente);

// What a field writes: a date column's text as the date it reads as.
QVariant ValorAEscribir(const Columna& columna, const Field& campo);

struct Escritura {
    QString sql;
    QVector<QVariant> valores;   // one for each "?" in order
};

// The changed columns of the destination as an INSERT (DEFAULT VALUES when
// none changed).
Escritura InsertarFila(const DestinoFila& destino, const QVector<Columna>& columnas, const QVector<Field>& campos,
                       const QVector<int>& cambiados);
// The changed columns as an UPDATE of the row that held `original`: found by
// its key (`primaria`, every part among the columns), else by its rowid,
// else by all it held.
Escritura ActualizarFila(const DestinoFila& destino, const QVector<Columna>& columnas,
                         const QVector<Field>& campos, const QVector<int>& cambiados,
                         const QVector<QVariant>& original, const QStringList& primaria);

}  // namespace ado
