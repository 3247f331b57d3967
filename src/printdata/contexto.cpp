/*
 * Builds the four columns each work-table row of the current voucher starts with, and the WHERE
 * clause selecting those rows.
 */
#include "printdata/contexto.h"

namespace printdata {

FilaTrabajo Contexto::Fila() const {
    FilaTrabajo f(anchos);
    f.Texto(QStringLiteral("Usuario"), usuario)
        .Texto(QStringLiteral("TC"), cpte.tc)
        .Texto(QStringLiteral("IdComprobante"), cpte.id)
        .Entero(QStringLiteral("IdComplemento"), cpte.complemento);
    return f;
}

QString Contexto::CondicionFilas() const {
    // The user is cut to the Usuario column's width, as the comparison must match what that column
    // holds.
    return QStringLiteral(" WHERE USUARIO = ") + LiteralTexto(anchos.Cortar(QStringLiteral("Usuario"), usuario)) +
           QStringLiteral(" AND TC = ") + LiteralTexto(cpte.tc) + QStringLiteral(" AND IDCOMPROBANTE = ") +
           LiteralTexto(cpte.id) + QStringLiteral(" AND IDCOMPLEMENTO = ") + QString::number(cpte.complemento);
}

}  // namespace printdata
