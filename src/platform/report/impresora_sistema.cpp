#include "platform/report/impresora_sistema.h"

#include <QStringList>

namespace report {

namespace {

QString Lista(const QStringList& nombres) {
    QStringList entre;
    for (const QString& n : nombres) entre << QLatin1Char('"') + n + QLatin1Char('"');
    return entre.join(QStringLiteral(", "));
}

// The printers the spooler has, sorted.
QStringList ImpresorasInstaladas() {
    QStringList nombres = QPrinterInfo::availablePrinterNames();
    nombres.sort(Qt::CaseInsensitive);
    return nombres;
}

}  // namespace

ImpresoraSistema BuscarImpresora(const QString& nombre) {
    ImpresoraSistema r;
    const QString buscado = nombre.trimmed();
    if (!buscado.isEmpty()) {
        // The name as the spooler knows it: the printer dialog and the
        // configuration may differ from it in letter case only.
        const QStringList instaladas = ImpresorasInstaladas();
        for (const QString& n : instaladas) {
            if (n.compare(buscado, Qt::CaseInsensitive) != 0) continue;
            r.info = QPrinterInfo::printerInfo(n);
            if (!r.info.isNull()) r.estado = ImpresoraSistema::Estado::Encontrada;
            break;
        }
        if (r.Encontrada()) return r;
        r.estado = ImpresoraSistema::Estado::NoInstalada;
        r.error = instaladas.isEmpty()
                      ? QStringLiteral("La impresora \"%1\" no está instalada en este equipo, que no tiene "
                                       "ninguna impresora.")
                            .arg(buscado)
                      : QStringLiteral("La impresora \"%1\" no está instalada en este equipo. Impresoras "
                                       "instaladas: %2.")
                            .arg(buscado, Lista(instaladas));
        return r;
    }
    r.info = QPrinterInfo::defaultPrinter();
    if (!r.info.isNull()) {
        r.estado = ImpresoraSistema::Estado::Encontrada;
        return r;
    }
    // Listed only now: the default printer needs no list.
    const QStringList instaladas = ImpresorasInstaladas();
    if (instaladas.isEmpty()) {
        r.estado = ImpresoraSistema::Estado::SinImpresoras;
        r.error = QStringLiteral("No hay ninguna impresora instalada en este equipo.");
        return r;
    }
    r.estado = ImpresoraSistema::Estado::SinPredeterminada;
    r.error = QStringLiteral("No hay una impresora predeterminada en este equipo: elija una de las instaladas (%1).")
                  .arg(Lista(instaladas));
    return r;
}

}  // namespace report
