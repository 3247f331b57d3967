/*
 * Starts sibling programs of the family and opens files with the desktop's associated program.
 * MenuExes runs a small step machine. It first cuts the extra parameter with ParametroHermano. It
 * then resolves the program inside the program folder with ProgramaHermano, builds the login
 * string with CadenaInicioHermano from the shared database and session state, and starts the
 * program detached. A refused name and a started process both lead to the closing notice step. A
 * failed start goes through AvisoError, whose answer decides between retrying, going on to the
 * notice, or leaving. AbrirConShell only quotes the text and hands it to the platform shell call.
 */
#include "startup/menu_exes.h"

#include "db/db_dll.h"
#include "db/sesion.h"
#include "platform/kit/ruta.h"
#include "platform/kit/sistema.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/dialogos.h"
#include "startup/aviso_error.h"
#include "startup/estado_inicio.h"
#include "startup/instalacion_inicio.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace startup {

// Each value is placed raw after its name. Example: Servidor "srv" and Caja "1" give " ;
// @server=srv; @dbname=..." ending in "; @Caja=1;".
QString CadenaInicioHermano(const DatosHermano& d, const QString& parametro) {
    return QStringLiteral(" ; @server=") + d.Servidor + QStringLiteral("; @dbname=") + d.DbName +
           QStringLiteral("; @usuario=") + d.UsuarioLogeado + QStringLiteral("; @Password=") +
           d.ClaveUsuario + QStringLiteral("; @ParametroAdicional=") + parametro +
           QStringLiteral("; ") + d.Marca + QStringLiteral(" ; @UsuarioLogeado = ") +
           d.UsuarioLogeado + QStringLiteral("; @Caja=") + d.Caja + QLatin1Char(';');
}

QString ParametroHermano(const QString& parametro) {
    // Only the first blank separates. "OPC 15" gives "15", "A B C" gives "B C", and "15" with no
    // blank comes back whole.
    const qsizetype blanco = parametro.indexOf(QLatin1Char(' '));
    return blanco < 0 ? parametro : parametro.mid(blanco + 1);
}

std::optional<QString> ProgramaHermano(const QString& programa, const QString& carpetaPrograma) {
    // The backslash test runs before any "SHELL" prefix is cut, so "SHELL C:\x" is refused as
    // well.
    if (programa.contains(QLatin1Char('\\'))) return std::nullopt;
    // The system would read a name only up to a NUL: "a\0b" would start "a".
    if (kit::TieneControl(programa)) return std::nullopt;
    // A key containing "SHELL" in any case loses its first six characters, which is the word plus
    // one separator when it leads. "SHELL prog.exe" gives "prog.exe".
    const QString nombre = programa.contains(QStringLiteral("SHELL"), Qt::CaseInsensitive)
                               ? programa.mid(6)
                               : programa;
    // The checks are repeated on the cut name, so an empty or blank name, or one that could leave
    // the folder, never reaches the listing.
    if (nombre.trimmed().isEmpty() || nombre.contains(QLatin1Char('/')) ||
        nombre.contains(QLatin1Char('\\')) || nombre.contains(QStringLiteral("..")))
        return std::nullopt;

    const QDir carpeta(carpetaPrograma);
    const QStringList archivos = carpeta.entryList(QDir::Files);
    // The exact name is tried against every file first, then the name without ".exe". "Caja.EXE"
    // matches "caja.exe" before "caja".
    QStringList buscados{nombre};
    if (nombre.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive)) buscados.append(nombre.chopped(4));
    for (const QString& b : buscados)
        for (const QString& a : archivos)
            if (a.compare(b, Qt::CaseInsensitive) == 0) return carpeta.filePath(a);
    // With no match a path is still built from the folder. Starting it then fails, and the error
    // dialog follows.
    return carpeta.filePath(nombre);
}

QString ArchivoParaShell(const QString& archivo) {
    // Example: "Mis docs\a.pdf" is wrapped in quotes. "a.pdf" and text already holding a quote are
    // left as they are.
    if (!archivo.contains(QLatin1Char('"')) && archivo.contains(QLatin1Char(' ')))
        return QLatin1Char('"') + archivo + QLatin1Char('"');
    return archivo;
}

void MenuExes(const QString& programa, QString& parametro, qint32& idProceso) {
    // Parametro runs once per call. A retry stays on Iniciar, so the parameter is never cut twice.
    enum class Paso { Parametro, Iniciar, Aviso, Fin };
    Paso paso = Paso::Parametro;
    while (paso != Paso::Fin) {
        ErrorRutina error;
        if (paso == Paso::Parametro) {
            parametro = ParametroHermano(parametro);
            paso = Paso::Iniciar;
            continue;
        }
        if (paso == Paso::Iniciar) {
            const std::optional<QString> ruta = ProgramaHermano(programa, ui::app().CarpetaPrograma());
            // A program outside the program folder is never started.
            if (!ruta) {
                paso = Paso::Aviso;
                continue;
            }
            // The login is read from the shared database and session objects on each attempt, so a
            // retry uses their current values.
            const DatosHermano datos{db::gDB().gServidor, db::gDB().gDBName, db::sesion().gUsuarioLogeado,
                                     db::sesion().gClaveUsuario, gCaja, MarcaFamilia()};
            // One argument, as the family reads its command line; never logged.
            const QString cadena = CadenaInicioHermano(datos, parametro).mid(1);
            qint64 pid = 0;
            if (QProcess::startDetached(*ruta, {cadena}, ui::app().CarpetaPrograma(), &pid)) {
                // The 64-bit process number is narrowed to the caller's 32-bit field.
                idProceso = static_cast<qint32>(pid);
                paso = Paso::Aviso;
                continue;
            }
            error = {53, QStringLiteral("No se pudo iniciar el programa ") + QFileInfo(*ruta).fileName(),
                     QStringLiteral("MenuExes")};
        } else {
            // This step is reached after a refused name, after a start, or after Ignore. The
            // notice shows only while idProceso is 0, so a number left from an earlier call
            // suppresses it.
            if (idProceso == 0)
                ui::dialogos().Mensaje(QStringLiteral("Opcion no Implementada!") + QLatin1Char('\r') +
                                           QStringLiteral("Comuniquese con su proveedor de sistemas"),
                                       ui::kSoloAceptar + ui::kIconoCritico, QStringLiteral("Atención"));
            paso = Paso::Fin;
            continue;
        }
        // Retry repeats the start, Ignore moves to the notice step, and any other answer leaves
        // without the notice.
        const int r = AvisoError(error, kBotonesAviso, QStringLiteral("MenuExes"));
        if (r == ui::kReintentar) continue;
        if (r != ui::kIgnorar) return;
        paso = Paso::Aviso;
    }
}

void AbrirConShell(const QString& archivo, const QVariant& ventana) {
    // The variant counts as true when toBool says so or when it converts to a non-zero double. A
    // number 2 gives style 6, and a number 0 gives style 0.
    const bool normal = ventana.toBool() || (ventana.canConvert<double>() && ventana.toDouble() != 0.0);
    kit::Sistema().EjecutarShell(nullptr, QString(), ArchivoParaShell(archivo), QString(), QString(),
                                 normal ? 6 : 0);
}

}  // namespace startup
