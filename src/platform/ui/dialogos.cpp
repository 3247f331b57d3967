#include "platform/ui/dialogos.h"

#include <QHash>

namespace ui {

namespace {
std::unique_ptr<Dialogos>& instalados() {
    static std::unique_ptr<Dialogos> d;
    return d;
}
DialogosQt& reales() {
    static DialogosQt d;
    return d;
}
QHash<QString, ManejadorVentana>& ventanas() {
    static QHash<QString, ManejadorVentana> v;
    return v;
}
}  // namespace

Dialogos& dialogos() {
    if (instalados()) return *instalados();
    return reales();
}

std::unique_ptr<Dialogos> InstalarDialogos(std::unique_ptr<Dialogos> nuevos) {
    std::unique_ptr<Dialogos> anteriores = std::move(instalados());
    instalados() = std::move(nuevos);
    return anteriores;
}

DialogosInstalados::DialogosInstalados(std::unique_ptr<Dialogos> nuevos)
    : anteriores_(InstalarDialogos(std::move(nuevos))) {}
DialogosInstalados::~DialogosInstalados() { InstalarDialogos(std::move(anteriores_)); }

// Window names are matched as form names: without regard to case.
void RegistrarVentana(const QString& nombre, ManejadorVentana manejador) {
    const QString clave = nombre.trimmed().toLower();
    if (manejador)
        ventanas().insert(clave, std::move(manejador));
    else
        ventanas().remove(clave);
}

QVariant DialogosQt::Ventana(const QString& nombre, const QVariantMap& datos) {
    const ManejadorVentana manejador = ventanas().value(nombre.trimmed().toLower());
    if (!manejador) {
        Mensaje(QStringLiteral("No hay ninguna ventana registrada con el nombre \"%1\".").arg(nombre),
                kSoloAceptar + kIconoCritico, QStringLiteral("Error"));
        return QVariant();
    }
    return manejador(datos);
}

QString FiltroArchivosQt(const QString& filtro) {
    if (filtro.trimmed().isEmpty()) return QString();
    if (!filtro.contains(QLatin1Char('|'))) return filtro;   // already in Qt's form
    const QStringList partes = filtro.split(QLatin1Char('|'));
    QStringList salida;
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
        if (abre >= 0 && descripcion.endsWith(QLatin1Char(')')))
            descripcion = descripcion.left(abre).trimmed();
        if (descripcion.isEmpty()) descripcion = lista.join(QLatin1Char(' '));
        salida.append(descripcion + QStringLiteral(" (") + lista.join(QLatin1Char(' ')) +
                      QLatin1Char(')'));
    }
    return salida.join(QStringLiteral(";;"));
}

}  // namespace ui
