#pragma once
// Report selection formulas built from filter rows.
#include "startup/aviso_error.h"

#include <QList>
#include <QString>

namespace startup {

// Value types of a filter row (record-access type numbers); any other
// number is text.
constexpr qint16 kFiltroFecha = 7;
constexpr qint16 kFiltroDoble = 5;
constexpr qint16 kFiltroSimple = 4;
constexpr qint16 kFiltroEntero = 2;
constexpr qint16 kFiltroLargo = 20;
constexpr qint16 kFiltroMoneda = 6;
constexpr qint16 kFiltroTexto = 129;

struct FiltroReporte {
    QString Desde;        // lower bound, or a pattern when it holds "*"
    QString Hasta;        // upper bound, or a pattern
    QString Campo;        // report field or expression, written unchanged
    qint16 Tipo = kFiltroTexto;
    bool SinRecorte = false;
    QString Operador;     // "AND" / "OR", empty means AND
};

// Builds the formula, or leaves the first failing row's message in
// `mensajeError` (`formula` untouched then). A bound of a number type that
// does not read as a number of that type is a conversion error: false with
// `error` filled and neither output set.
bool ArmarFormulaFiltros(const QList<FiltroReporte>& filas, QString& formula, QString& mensajeError,
                         ErrorRutina* error = nullptr);

}  // namespace startup
