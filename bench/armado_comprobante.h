#pragma once
// The voucher print-data builder as the reprint dispatcher calls it for one
// voucher: this workstation's rows of the work table written again.
#include "printdata/generador_comprobantes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace bench {

inline void ArmarComprobante(const QString& tipo, const QString& id) {
    QString tc = tipo, suc = id.left(4), num = id.mid(4, 8), letra = id.mid(12, 1), desde = QStringLiteral("0");
    QString hs, hn, hl, hc, tarea;
    qint16 titulo = 3;
    QList<qint64> ids;
    QStringList lista;
    QVariant acumular(false);
    printdata::GeneraAuxiliarComprobantes(tc, suc, num, letra, desde, titulo, hs, hn, hl, hc, ids, lista, tarea,
                                          acumular);
}

}  // namespace bench
