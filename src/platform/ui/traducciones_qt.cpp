#include "platform/ui/traducciones_qt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace ui {

QTranslator* CargarTraduccionesQt(const QString& carpeta) {
    QCoreApplication* aplicacion = QCoreApplication::instance();
    if (!aplicacion) return nullptr;
    const QString donde = carpeta.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : carpeta;
    auto catalogo = std::make_unique<QTranslator>();
    if (!catalogo->load(QStringLiteral("qtbase_es"), donde) || !QCoreApplication::installTranslator(catalogo.get()))
        return nullptr;
    catalogo->setParent(aplicacion);
    return catalogo.release();
}

}  // namespace ui
