/*
 * Reads and edits the start-up parameter string and builds it from the workstation's INI section.
 * LeerParametro and SinParametro both find a name by its first case-insensitive occurrence and end
 * its element at the next ";". As a result, the span SinParametro removes is the one LeerParametro
 * reads. ParametrosDesdeIni writes the element layout the reading expects and appends the family's
 * marker.
 */
#include "startup/parametros_inicio.h"

#include "platform/kit/archivo_ini.h"
#include "platform/kit/sistema.h"
#include "platform/kit/texto.h"
#include "startup/instalacion_inicio.h"

#include <QDir>
#include <QFileInfo>

namespace startup {

LecturaParametro LeerParametro(const QString& texto, const QString& nombre, QString& valor) {
    valor.clear();
    // This is a plain substring search, so "@usuario" also matches inside "@UsuarioLogeado" when
    // that comes first.
    const qsizetype pos = texto.indexOf(nombre, 0, Qt::CaseInsensitive);
    if (pos < 0) return LecturaParametro::Ausente;
    const qsizetype inicio = pos + nombre.size();
    // The ";" is searched from the name's start, so it is the first ";" after the name.
    const qsizetype fin = texto.indexOf(QLatin1Char(';'), pos);
    QString bruto;
    if (fin < 0) {
        // The family's writers may leave the extra parameter last without
        // its ";": the 19 characters behind the name are taken.
        if (nombre.compare(QLatin1String("@ParametroAdicional"), Qt::CaseInsensitive) != 0)
            return LecturaParametro::ArgumentoInvalido;
        // Example: "@ParametroAdicional=ABC" with no ";" gives "ABC". Longer text is cut to 19
        // characters, with the "=" counted among them.
        bruto = texto.mid(inicio, 19);
    } else {
        bruto = texto.mid(inicio, fin - inicio);
    }
    // Every "=" in the span is removed, not just the first, so "@x=a=b;" reads as "ab".
    bruto.remove(QLatin1Char('='));
    valor = bruto.trimmed();
    return LecturaParametro::Leida;
}

QString SinParametro(const QString& texto, const QString& nombre) {
    QString r = texto;
    if (nombre.isEmpty()) return r;
    qsizetype pos;
    while ((pos = r.indexOf(nombre, 0, Qt::CaseInsensitive)) >= 0) {
        const qsizetype fin = r.indexOf(QLatin1Char(';'), pos);
        // Removal stops before the ";", so the ";" stays in the text. The loop repeats until no
        // occurrence is left, so every duplicate goes.
        r.remove(pos, (fin < 0 ? r.size() : fin) - pos);
    }
    return r;
}

QString ObtieneNombreServidor(const QString& texto) {
    QString r = texto;
    // Example: "tcp/srv01:1433" gives "srv01". A text with neither mark comes back unchanged.
    const qsizetype barra = r.indexOf(QLatin1Char('/'));
    if (barra >= 0) r = r.mid(barra + 1);
    const qsizetype dos = r.indexOf(QLatin1Char(':'));
    if (dos >= 0) r = r.left(dos);
    return r;
}

QString ParametrosDesdeIni(const QString& archivoIni) {
    const kit::Sistema sistema;
    const kit::Texto texto;
    const kit::ArchivoIni ini;
    // Section example: computer "pc1" and user "op" give "PC1|OPBaseDeDatos". Nothing separates
    // the user from "BaseDeDatos".
    const QString seccion = sistema.NombreEquipo().toUpper() + QLatin1Char('|') +
                            sistema.UsuarioEquipo().toUpper() + QStringLiteral("BaseDeDatos");
    QString servidor = ini.LeerValor(archivoIni, seccion, QStringLiteral("Servidor"), QString());
    QString base = ini.LeerValor(archivoIni, seccion, QStringLiteral("DbName"), QString());
    // The defaults are encoded before they are passed, so decoding treats a missing key and a
    // stored value the same way.
    QString usuario = texto.DecodificarClave(ini.LeerValor(archivoIni, seccion, QStringLiteral("Usuario"),
                                                           texto.CodificarClave(UsuarioIniPorDefecto())));
    QString clave = texto.DecodificarClave(ini.LeerValor(archivoIni, seccion, QStringLiteral("UserPassWord"),
                                                         texto.CodificarClave(ClaveIniPorDefecto())));
    // Every "|" is removed from all four values before they go into the string.
    servidor = texto.QuitarCaracter(servidor, QLatin1Char('|'));
    base = texto.QuitarCaracter(base, QLatin1Char('|'));
    usuario = texto.QuitarCaracter(usuario, QLatin1Char('|'));
    clave = texto.QuitarCaracter(clave, QLatin1Char('|'));
    // The values after dbname, usuario and Password follow a blank, which LeerParametro trims
    // away.
    return QStringLiteral("@server=") + servidor + QStringLiteral("; @dbname= ") + base +
           QStringLiteral("; @usuario= ") + usuario + QStringLiteral("; @Password= ") + clave +
           QStringLiteral("; @ParametroAdicional=; @Caja=1;") + MarcaFamilia();
}

QString ArchivoDeCarpeta(const QString& carpeta, const QString& nombre) {
    QDir dir(carpeta);
    const QString exacto = dir.filePath(nombre);
    // The exact name is tried first. The listing includes hidden and system files, so those can
    // match as well.
    if (QFileInfo::exists(exacto)) return exacto;
    const QStringList entradas = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& e : entradas)
        if (e.compare(nombre, Qt::CaseInsensitive) == 0) return dir.filePath(e);
    return exacto;
}

}  // namespace startup
