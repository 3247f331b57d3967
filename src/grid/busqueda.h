#pragma once
// The grid's search: the texts of the search box, the condition a search
// over all pages adds to the query, the cells a search on the page marks,
// and the search itself (the "BUSCAR" button and Enter in the search box).
#include <QColor>
#include <QDateTime>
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

// "|i|" occurs in the list of date-column positions.
bool EsColumnaFecha(const QString& columnasFecha, int posicion);

// An SQL text literal of a value (the database object's formatter).
using Literal = std::function<QString(const QString&)>;

struct ColumnaBusqueda {
    QString expresion;   // "[name]", or the expression behind an alias
    bool fecha = false;
};

// The text as a LIKE pattern that matches only itself: "%", "_" and "[" are
// written as one-character sets, which SQL Server and the embedded engine read alike.
QString PatronLiteral(const QString& texto);

// The condition on one column. A date column matches the whole day of
// `fecha`; any other column its text holding `texto`.
QString CondicionColumna(const ColumnaBusqueda& c, const QString& texto, const std::optional<QDate>& fecha,
                         const Literal& literal);

// The condition over every column ("Todos"): date columns take part only
// when the text is a date. Empty when no column takes part.
QString CondicionTodas(const QList<ColumnaBusqueda>& columnas, const QString& texto,
                       const std::optional<QDate>& fecha, const Literal& literal);

// The accumulated filter with one more condition, each in parentheses once
// they are joined.
QString AgregarCondicion(const QString& filtro, const QString& condicion);

// The day a search text names, read as the workstation reads dates.
std::optional<QDate> FechaBuscada(const QString& texto);

// Cells (x column, y row) of the page whose text holds `texto` without regard
// to case: every data column when `columna` is 0, else that one.
QList<QPoint> CeldasCoincidentes(const ModeloGrilla& m, const QString& texto, int columna);

// The search of the grid.
void BuscarTexto(VqDbGrid& g);

// The search box's colours and keys, and the scope menu.
void ConectarBusqueda(VqDbGrid& g);

}  // namespace grid
