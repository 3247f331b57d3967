#pragma once
// The one SELECT a report section reads, built from the layout's parts: its
// fields as bracket-quoted names checked against the probed columns of the
// declared tables (as the source names them: by their aliases), the
// source's own condition (or the source whole, as one derived table, when
// its own list decides its rows), the selection formula as bound
// parameters, the order (groups, the caller's sort fields, the layout's
// order), and the source's own cut after it.
#include "platform/report/diseno_reporte.h"

#include <QHash>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

namespace ado {
class Connection;
}

namespace report {

struct ConsultaReporte {
    QString sql;                      // every field the section prints, in `campos` order
    QString sqlGrupos;                // only the group fields (or a constant), same rows and order
    QVector<QVariant> parametros;     // bound to the "?" marks of either text
    QVector<Contenido> campos;

    // Column of a field in the rows; -1 when it is not selected. A hash
    // lookup: callers that print many rows resolve their fields once.
    int Indice(const Contenido& campo) const;
    // Selects `campo` as the next column (already selected: nothing).
    void Agregar(const Contenido& campo);

private:
    QHash<QString, int> indices_;   // folded "table.column" -> column
};

// What went wrong, for the caller's error number.
enum class FalloConsulta { Ninguno, Diseno, Formula, Datos };

// Builds the statement of `seccion` (the main report when it is
// d.principal: groups, totals and fixed fields count, and the formula and
// sort fields apply). nullopt with a Spanish message and its kind.
std::optional<ConsultaReporte> ArmarConsulta(const DisenoReporte& d, const SeccionDatos& seccion,
                                             ado::Connection& cnn, const QString& formula,
                                             const QStringList& camposOrden, QString& error, FalloConsulta& fallo);

// Whether the statement gives any row; nullopt with a Spanish message when
// it cannot be read.
std::optional<bool> TieneFilas(const ConsultaReporte& q, ado::Connection& cnn, QString& error);

}  // namespace report
