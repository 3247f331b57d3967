#pragma once
// The grid's search: the texts of the search box, the condition a search
// over all pages adds to the query, the cells a search on the page marks,
// and the search itself (the "BUSCAR" button and Enter in the search box).
#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QString>
#include <functional>
#include <optional>

namespace grid {

class ModeloGrilla;
class VqDbGrid;

inline const QString kPistaBusqueda = QStringLiteral("Ingrese el texto a buscar...");
inline const QString kNoEsFecha = QStringLiteral("Debe Ingresar un Formato de Fecha Válido.");
inline const QString kTituloAvisoUsuario = QStringLiteral("Aviso al Usuario");
inline const QColor kColorCoincidencia{192, 232, 232};

// Empty or the hint, without regard to case.
bool EsPistaOVacio(const QString& texto);
// The input box's prompt for the column shown in the column list.
QString PreguntaBusqueda(const QString& campo);

// An SQL text literal of a value (the database object's formatter).
using Literal = std::function<QString(const QString&)>;

// How a column's cells show their values.
enum class ClaseMostrada {
    Texto,     // as stored; on the embedded engine each value as its class reads
    Fecha,     // a date: searched by the day it names
    Entero,
    Real,      // its shortest digits, the workstation's decimal separator
    Importe,   // its decimals, the workstation's decimal separator
    Logico,    // "Verdadero" / "Falso"
    Bytes,
};
// The class of a field of that record-access type.
ClaseMostrada ClaseDeTipo(int tipo);

struct ColumnaBusqueda {
    // What the select list shows of the column: "[name]", the expression
    // behind an alias, an amount's conversion; a date's own column.
    QString expresion;
    ClaseMostrada clase = ClaseMostrada::Texto;
    int decimales = 2;   // Importe: the decimals its cells show
};

// The engine that reads the search, as far as its conversions go.
enum class Dialecto { SqlServer, Oracle, Local };
// Of a connection by its provider's name and its engine (Connection::Motor).
Dialecto DialectoDe(const QString& proveedor, const QString& motor);

// How a search writes its SQL: literals, the engine, the workstation's
// decimal separator.
struct FormaSql {
    Literal literal;
    Dialecto dialecto = Dialecto::SqlServer;
    QChar separador = QLatin1Char(',');
};

// The SQL text of what the cells of a column (not a date's) show. The
// embedded engine writes each value as the cell does; a server by its own
// conversions (a real's text there may differ past its 15th digit).
QString TextoMostrado(const ColumnaBusqueda& c, const FormaSql& f);

// The text as a LIKE pattern that matches only itself: "%", "_" and "[" are
// written as one-character sets, which SQL Server and the embedded engine read alike.
QString PatronLiteral(const QString& texto);

// The condition on one column. A date column matches the whole day of
// `fecha`; any other column the text its cells show holding `texto`.
QString CondicionColumna(const ColumnaBusqueda& c, const QString& texto, const std::optional<QDate>& fecha,
                         const FormaSql& f);

// The condition over every column ("Todos"): date columns take part only
// when the text is a date. Empty when no column takes part.
QString CondicionTodas(const QList<ColumnaBusqueda>& columnas, const QString& texto,
                       const std::optional<QDate>& fecha, const FormaSql& f);

// The accumulated filter with one more condition, each in parentheses once
// they are joined.
QString AgregarCondicion(const QString& filtro, const QString& condicion);

// The day a search text names, read as the workstation reads dates.
std::optional<QDate> FechaBuscada(const QString& texto);

// Cells (x column, y row) of the page whose text holds `texto` without regard
// to case: every data column when `columna` is 0, else that one.
QList<QPoint> CeldasCoincidentes(const ModeloGrilla& m, const QString& texto, int columna);

// The expression each output column of a select list (in the page loader's
// working form, or with commas) stands for, by the column's name (lower case).
QHash<QString, QString> ExpresionesDeLista(const QString& lista);

// The search of the grid.
void BuscarTexto(VqDbGrid& g);

// The search box's colours and keys, and the scope menu.
void ConectarBusqueda(VqDbGrid& g);

}  // namespace grid
