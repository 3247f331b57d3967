#pragma once
// Rows of the work table AUX_MV_CPTE: one row's column/value pairs, every
// text cut to its column's width before it becomes an SQL literal, written as
// one INSERT through the shared column-value list.
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>

namespace printdata {

class Pasos;

// The widths of a table's text columns, read once from the table itself.
class AnchosColumnas {
public:
    // Reads the columns of `tabla` (no row is read) as a step of the build:
    // without them no text could be cut to its column.
    void Leer(const QString& tabla, Pasos& pasos);
    // The text cut to the column's width (unchanged for a column of no known width).
    QString Cortar(const QString& columna, const QString& texto) const;
    // Whether the table has the column (an installation's table may lack one
    // the program could also fill).
    bool Tiene(const QString& columna) const { return columnas_.contains(columna.toUpper()); }

private:
    QHash<QString, qint64> anchos_;   // upper-case column name -> characters
    QSet<QString> columnas_;          // every column, upper-case
};

// One row being composed, in the order its columns are added.
class FilaTrabajo {
public:
    explicit FilaTrabajo(const AnchosColumnas& anchos) : anchos_(anchos) {}

    // A text literal of the value's text (Null stays NULL), cut to the width.
    FilaTrabajo& Texto(const QString& columna, const QVariant& valor);
    // A number literal ("." decimals; Null and the empty text give 0).
    FilaTrabajo& Numero(const QString& columna, const QVariant& valor);
    // A whole number, written as its digits.
    FilaTrabajo& Entero(const QString& columna, qint64 valor);
    bool Tiene(const QString& columna) const { return anchos_.Tiene(columna); }

    // "INSERT INTO <tabla> (cols) VALUES (vals)", built through the shared
    // column-value list, which is left empty.
    QString Insert(const QString& tabla) const;

private:
    struct Par {
        QString columna, valor;
    };
    const AnchosColumnas& anchos_;
    QList<Par> pares_;
};

// The SQL text literal of a text (never NULL: a null text is the empty literal).
QString LiteralTexto(const QString& texto);

}  // namespace printdata
