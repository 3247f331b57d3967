/*
 * Holds the Qt side of the dialog seam: the current Dialogos, the pass-through for program
 * windows, and the conversion of pipe-separated file filters into the form Qt's file dialogs take.
 */
#include "platform/ui/dialogos.h"

namespace ui {

Dialogos& dialogos() { return Vigente<Dialogos, DialogosQt>(); }

QVariant DialogosQt::Ventana(const QString&, const QVariantMap& datos, const ManejadorVentana& ventana) {
    // The Qt implementation adds nothing around a program window: the handler shows it, and its
    // result is returned as it is.
    return ventana(datos);
}

QString FiltroArchivosQt(const QString& filtro) {
    if (filtro.trimmed().isEmpty()) return QString();
    if (!filtro.contains(QLatin1Char('|'))) return filtro;   // already in Qt's form
    const QStringList partes = filtro.split(QLatin1Char('|'));
    QStringList salida;
    // Parts pair up as description, then patterns. An odd last part is a description with no
    // patterns, and it gets "*".
    for (qsizetype i = 0; i < partes.size(); i += 2) {
        QString descripcion = partes.at(i).trimmed();
        const QString patrones = i + 1 < partes.size() ? partes.at(i + 1).trimmed() : QString();
        if (descripcion.isEmpty() && patrones.isEmpty()) continue;
        QStringList lista;
        for (const QString& p : patrones.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!p.trimmed().isEmpty()) lista.append(p.trimmed());
        if (lista.isEmpty()) lista.append(QStringLiteral("*"));
        // Qt reads the patterns from the last parentheses; a description that
        // already shows them in that form is not repeated.
        const qsizetype abre = descripcion.lastIndexOf(QLatin1Char('('));
        // Any trailing parentheses are dropped, whatever they hold. For example, "Texto
        // (*.txt)|*.txt; *.log" becomes "Texto (*.txt *.log)".
        if (abre >= 0 && descripcion.endsWith(QLatin1Char(')')))
            descripcion = descripcion.left(abre).trimmed();
        // Patterns with no description name themselves, so "|*.csv" gives "*.csv (*.csv)".
        if (descripcion.isEmpty()) descripcion = lista.join(QLatin1Char(' '));
        salida.append(descripcion + QStringLiteral(" (") + lista.join(QLatin1Char(' ')) +
                      QLatin1Char(')'));
    }
    return salida.join(QStringLiteral(";;"));
}

}  // namespace ui
