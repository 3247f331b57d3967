#include "platform/report/formula_seleccion.h"

namespace report {

std::optional<CondicionSql> TraducirFormula(const QString& formula, const ResolverCampo&, QString& error) {
    if (formula.trimmed().isEmpty()) return CondicionSql{};
    error = QStringLiteral("La fórmula de selección no se puede leer.");
    return std::nullopt;
}

std::optional<QVector<CampoOrden>> LeerCamposOrden(const QStringList& campos, QString& error) {
    for (const QString& c : campos)
        if (!c.trimmed().isEmpty()) {
            error = QStringLiteral("El campo de orden no se puede leer.");
            return std::nullopt;
        }
    return QVector<CampoOrden>{};
}

}  // namespace report
