#pragma once
// Support of the voucher printer's tests: a report file choice that answers
// every name with "<name>.rpt" for each copy and records the names asked.
#include "printing/formula_tipo.h"

#include <QStringList>

namespace prueba {

inline printing::PedirReporte ReporteRegistrado(QStringList& pedidos) {
    return [&pedidos](const QString& nombre, const QString&, QStringList& copias, const QString&) {
        pedidos << nombre;
        for (QString& c : copias) c = nombre + QStringLiteral(".rpt");
        return nombre + QStringLiteral(".rpt");
    };
}

}  // namespace prueba
