#include "startup/menu_exes.h"

#include <QDir>
#include <QFileInfo>

namespace startup {

QString CadenaInicioHermano(const DatosHermano& d, const QString& parametro) {
    return QStringLiteral(" ; @server=") + d.Servidor + QStringLiteral("; @dbname=") + d.DbName +
           QStringLiteral("; @usuario=") + d.UsuarioLogeado + QStringLiteral("; @Password=") +
           d.ClaveUsuario + QStringLiteral("; @ParametroAdicional=") + parametro +
           QStringLiteral("; ") + d.Marca + QStringLiteral(" ; @UsuarioLogeado = ") +
           d.UsuarioLogeado + QStringLiteral("; @Caja=") + d.Caja + QLatin1Char(';');
}

QString ParametroHermano(const QString& parametro) {
    const qsizetype blanco = parametro.indexOf(QLatin1Char(' '));
    return blanco < 0 ? parametro : parametro.mid(blanco + 1);
}

std::optional<QString> ProgramaHermano(const QString& programa, const QString& carpetaPrograma) {
    if (programa.contains(QLatin1Char('\\'))) return std::nullopt;
    const QString nombre = programa.contains(QStringLiteral("SHELL"), Qt::CaseInsensitive)
                               ? programa.mid(6)
                               : programa;
    if (nombre.trimmed().isEmpty() || nombre.contains(QLatin1Char('/')) ||
        nombre.contains(QLatin1Char('\\')) || nombre.contains(QStringLiteral("..")))
        return std::nullopt;

    const QDir carpeta(carpetaPrograma);
    const QStringList archivos = carpeta.entryList(QDir::Files);
    QStringList buscados{nombre};
    if (nombre.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive)) buscados.append(nombre.chopped(4));
    for (const QString& b : buscados)
        for (const QString& a : archivos)
            if (a.compare(b, Qt::CaseInsensitive) == 0) return carpeta.filePath(a);
    return carpeta.filePath(nombre);
}

QString ArchivoParaShell(const QString& archivo) {
    if (!archivo.contains(QLatin1Char('"')) && archivo.contains(QLatin1Char(' ')))
        return QLatin1Char('"') + archivo + QLatin1Char('"');
    return archivo;
}

}  // namespace startup
