/*
 * Builds the WHERE clause that selects vouchers for the voucher builder from a
 * SeleccionComprobantes. An explicit list of voucher ids is used first, then a list of numeric
 * ids, and otherwise a range of voucher id and complement. Every text goes through LiteralTexto.
 */
#include "printdata/generador_comprobantes.h"
#include "printdata/tabla_trabajo.h"

namespace printdata {

QString CondicionSeleccion(const SeleccionComprobantes& s) {
    const QString tipo = s.todo ? QString() : QStringLiteral("TC = ") + LiteralTexto(s.tc);
    auto unir = [&](const QString& condicion) {
        return QStringLiteral(" WHERE ") + (tipo.isEmpty() ? condicion : tipo + QStringLiteral(" AND ") + condicion);
    };
    // Voucher ids win over numeric ids when both are given.
    if (!s.comprobantes.isEmpty()) {
        QStringList literales;
        for (const QString& id : s.comprobantes) literales.append(LiteralTexto(id));
        return unir(QStringLiteral("IdComprobante IN ( ") + literales.join(QLatin1Char(',')) + QLatin1Char(')'));
    }
    if (!s.ids.isEmpty()) {
        QStringList numeros;
        for (qint64 id : s.ids) numeros.append(QString::number(id));
        return unir(QStringLiteral("ID IN(") + numeros.join(QLatin1Char(',')) + QLatin1Char(')'));
    }
    QString condicion = QStringLiteral("IDCOMPROBANTE >= ") + LiteralTexto(s.desdeId) +
                        QStringLiteral(" AND IDCOMPLEMENTO >= ") + QString::number(s.desdeComplemento);
    if (s.hastaId.isEmpty() && !s.desdeId.isEmpty())
        condicion += QStringLiteral(" AND IDCOMPROBANTE <= ") + LiteralTexto(s.desdeId) +
                     QStringLiteral(" AND IDCOMPLEMENTO <= ") + QString::number(s.desdeComplemento);
    else if (!s.hastaId.isEmpty())
        condicion += QStringLiteral(" AND IDCOMPROBANTE <= ") + LiteralTexto(s.hastaId) +
                     QStringLiteral(" AND IDCOMPLEMENTO <= ") + QString::number(s.hastaComplemento);
    // A range is always of one type ("Todo" names none).
    return QStringLiteral(" WHERE TC = ") + LiteralTexto(s.tc) + QStringLiteral(" AND ") + condicion;
}

}  // namespace printdata
