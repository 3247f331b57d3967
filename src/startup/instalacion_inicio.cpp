/*
 * Reads start-up values from the installation file through ui::Instalacion, each one by section
 * and key with an optional default, and splits the comma-separated ones into trimmed lists.
 * Nothing is kept between calls: each function reads the file's value again every time it is
 * called.
 */
#include "startup/instalacion_inicio.h"

#include "platform/ui/instalacion.h"

#include <QPair>

namespace startup {

namespace {
QString Valor(const char* seccion, const char* clave, const QString& defecto = QString()) {
    return ui::Instalacion().Valor(QString::fromLatin1(seccion), QString::fromLatin1(clave), defecto);
}

QStringList Lista(const char* clave, const QString& defecto = QString()) {
    QStringList r;
    // "A, ,B," gives ["A", "B"]: both empty pieces and blank pieces are dropped.
    for (const QString& s : Valor("Inicio", clave, defecto).split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!s.trimmed().isEmpty()) r.append(s.trimmed());
    return r;
}
}  // namespace

QString UsuarioSQL() { return Valor("SQL", "Usuario"); }
QString ClaveSQL() { return Valor("SQL", "Clave"); }
QString UsuarioSQLEstadisticas() { return Valor("SQL", "UsuarioEstadisticas"); }
QString ClaveSQLEstadisticas() { return Valor("SQL", "ClaveEstadisticas"); }
QString UsuarioIniPorDefecto() { return Valor("Inicio", "UsuarioIni"); }
QString ClaveIniPorDefecto() { return Valor("Inicio", "ClaveIni"); }
QString MarcaFamilia() { return Valor("Inicio", "Marca", QStringLiteral("ZKVQ@")); }
QString UsuarioSoporte() { return Valor("Inicio", "UsuarioSoporte", QStringLiteral("SUPERVISOR QUORVEX JQ")); }
QStringList ProgramasVentas() { return Lista("ProgramasVentas"); }

QList<QPair<QString, QString>> AliasProcesos() {
    QList<QPair<QString, QString>> r;
    for (const QString& par : Lista("AliasProcesos")) {
        const qsizetype igual = par.indexOf(QLatin1Char('='));
        // A pair with no "=" (index -1) or one that starts with it (index 0) is skipped; "VENTAS =
        // VTA" gives ("VENTAS", "VTA").
        if (igual <= 0) continue;
        r.append({par.left(igual).trimmed(), par.mid(igual + 1).trimmed()});
    }
    return r;
}
QStringList ProcesosSinTarea() { return Lista("ProcesosSinTarea"); }
QStringList ProcesosSinRegistro() { return Lista("ProcesosSinRegistro"); }

}  // namespace startup
