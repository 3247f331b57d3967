// The installation files of the demo program folder.
#include "demo/carpeta_programa.h"
#include "demo/comandas_demo.h"
#include "demo/generador.h"

#include "platform/kit/sistema.h"
#include "platform/kit/texto.h"
#include "platform/ui/instalacion.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

namespace demo {

namespace {

// Removes the destination first because QFile::copy does not overwrite an existing file. A copied
// file is left readable and writable by its owner only. On failure the message names both paths.
bool Copiar(const QString& origen, const QString& destino, QString* error) {
    QFile::remove(destino);
    if (QFile::copy(origen, destino)) {
        QFile(destino).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return true;
    }
    if (error) *error = QStringLiteral("No se pudo copiar %1 en %2").arg(origen, destino);
    return false;
}

// Encodes as Windows-1252 when Qt supports that codec, and falls back to Latin-1 otherwise.
QByteArray Ansi(const QString& texto) {
    QStringEncoder ansi("windows-1252");
    if (ansi.isValid()) return ansi.encode(texto);
    return texto.toLatin1();
}

}  // namespace

bool CopiarArchivosInstalacion(const QString& carpeta, QString* error) {
    const QString fuente = CarpetaArchivosDemo();
    // For the rest of this function, enCarpeta makes `carpeta` the program and data folder, so the
    // calls below see the files just copied there.
    const CarpetaPrograma enCarpeta(carpeta);
    const QDir destino(carpeta);

    // The installation file holds secrets: readable by its owner only.
    if (!Copiar(fuente + QStringLiteral("/vqauditoria.ini"), destino.filePath(QStringLiteral("vqauditoria.ini")),
                error))
        return false;
    // Copiar leaves this file owner-only, so read access for group and others is added back right
    // after.
    if (!Copiar(fuente + QStringLiteral("/Kr517tx.INI"), destino.filePath(QStringLiteral("Kr517tx.INI")), error))
        return false;
    QFile(destino.filePath(QStringLiteral("Kr517tx.INI")))
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);

    // The sections of this workstation, so the demo starts here from the INI too.
    const kit::Sistema sistema;
    const kit::Texto texto;
    // The workstation key is the uppercased machine name and user joined by '|', e.g. "PC1|JUAN".
    const QString equipo = sistema.NombreEquipo().toUpper() + QLatin1Char('|') + sistema.UsuarioEquipo().toUpper();
    // The user falls back to ADMINISTRADOR when the key is missing; the password has no default.
    const QString usuario = ui::Instalacion().Valor(QStringLiteral("INI"), QStringLiteral("UsuarioDefecto"),
                                                    QStringLiteral("ADMINISTRADOR"));
    const QString clave = ui::Instalacion().Valor(QStringLiteral("INI"), QStringLiteral("ClaveDefecto"));
    const QString fin = QStringLiteral("\r\n");
    // Three sections with CRLF line ends; the user and password are stored through CodificarClave,
    // not as plain text.
    const QString secciones =
        fin + QLatin1Char('[') + equipo + QLatin1Char(']') + fin + QStringLiteral("FlatToolbars=1") + fin + fin +
        QLatin1Char('[') + equipo + QStringLiteral("BaseDeDatos]") + fin + QStringLiteral("Servidor=sqlite") + fin +
        QStringLiteral("DbName=DEMO") + fin + QStringLiteral("Usuario=") + texto.CodificarClave(usuario) + fin +
        QStringLiteral("UserPassWord=") + texto.CodificarClave(clave) + fin + fin + QLatin1Char('[') +
        sistema.UsuarioEquipo().toUpper() + QStringLiteral("_DEMOStyles]") + fin + QStringLiteral("Styles=4") + fin;
    QFile ini(destino.filePath(QStringLiteral("Kr517tx.INI")));
    // Append keeps the copied contents and adds the sections after them, encoded as Windows-1252.
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Append) || ini.write(Ansi(secciones)) < 0) {
        if (error) *error = QStringLiteral("No se pudo escribir %1").arg(ini.fileName());
        return false;
    }
    ini.close();
    if (!EscribirComanderasDemo(carpeta, error)) return false;

    // Report layouts, when the demo has them: the program looks for them in its folder.
    const QDir informes(fuente + QStringLiteral("/reports"));
    if (informes.exists()) {
        // Copies every file under reports, keeping its relative path and creating subfolders as
        // needed. It stops at the first failed copy, and files already copied stay in place.
        QDirIterator it(informes.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString archivo = it.next();
            const QString relativo = informes.relativeFilePath(archivo);
            const QString copia = destino.filePath(relativo);
            QDir().mkpath(QFileInfo(copia).path());
            QFile::remove(copia);
            if (!QFile::copy(archivo, copia)) {
                if (error) *error = QStringLiteral("No se pudo copiar %1 en %2").arg(archivo, copia);
                return false;
            }
        }
    }
    return true;
}

}  // namespace demo
