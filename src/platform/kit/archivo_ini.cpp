#include "platform/kit/archivo_ini.h"

#include "platform/kit/ruta.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/archivo_ini.h"

#include <QDir>

namespace kit {

QString ArchivoIni::LeerValor(const QString& archivo, const QString& seccion, const QString& clave,
                              const QString& defecto) const {
    if (archivo.trimmed().isEmpty()) return defecto;
    // A relative name is the program folder's file, not the current folder's.
    QString ruta = archivo;
    ruta.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isRelativePath(ruta)) ruta = QDir(ui::app().CarpetaPrograma()).filePath(ruta);
    return ui::LeerValorIni(RutaReal(ruta), seccion, clave, defecto);
}

}  // namespace kit
