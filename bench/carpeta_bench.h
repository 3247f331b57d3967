#pragma once
// The program folder of a benchmark: VQ_BENCH_DIR, else $TMPDIR/<name>,
// installed as the program and data folder for the object's life, with a
// small demo database made there when it has none or an out-of-date one.
#include "demo/generador.h"
#include "platform/ui/aplicacion.h"
#include "support/aplicacion_prueba.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <cstdio>
#include <memory>

namespace bench {

class CarpetaBench {
public:
    CarpetaBench(const QString& nombre, int filasAuditoria = 100)
        : ruta_(qEnvironmentVariable("VQ_BENCH_DIR", QDir::tempPath() + QLatin1Char('/') + nombre)) {
        QDir().mkpath(ruta_);
        auto app = std::make_unique<ui::AplicacionPrueba>();
        app->carpetaPrograma = ruta_;
        app_ = app.get();
        instalada_ = std::make_unique<ui::AplicacionInstalada>(std::move(app));
        if (demo::DemoVigente(ruta_)) return;
        demo::OpcionesDemo o;
        o.carpeta = ruta_;
        o.filasAuditoria = filasAuditoria;
        if (!demo::CrearBasesDemo(o, &error_)) std::fprintf(stderr, "%s\n", qPrintable(error_));
    }
    // False (the reason printed) when the demo database could not be made.
    bool Valida() const { return error_.isEmpty(); }
    const QString& Error() const { return error_; }
    const QString& Ruta() const { return ruta_; }
    ui::AplicacionPrueba& App() { return *app_; }

private:
    QString ruta_;
    QString error_;
    ui::AplicacionPrueba* app_ = nullptr;   // owned by the installation
    std::unique_ptr<ui::AplicacionInstalada> instalada_;
};

// Sets [Informes] CarpetaPDF of the folder's installation file; false when
// the file cannot be read or written.
inline bool FijarCarpetaPdf(const QString& carpeta, const QString& pdf) {
    QFile ini(QDir(carpeta).filePath(QStringLiteral("vqauditoria.ini")));
    if (!ini.open(QIODevice::ReadOnly)) return false;
    QString texto = QString::fromUtf8(ini.readAll());
    ini.close();
    texto.replace(QRegularExpression(QStringLiteral("(?m)^CarpetaPDF=.*$")), QStringLiteral("CarpetaPDF=") + pdf);
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return ini.write(texto.toUtf8()) >= 0;
}

// Removes the PDFs a previous pass left in `carpetaPdf`.
inline void VaciarPdf(const QString& carpetaPdf) {
    QDir pdf(carpetaPdf);
    for (const QString& f : pdf.entryList({QStringLiteral("*.pdf")}, QDir::Files)) pdf.remove(f);
}

// VQ_BENCH_FILAS when set, else `defecto`.
inline int FilasBench(int defecto) {
    return qEnvironmentVariableIsSet("VQ_BENCH_FILAS") ? qEnvironmentVariableIntValue("VQ_BENCH_FILAS") : defecto;
}

}  // namespace bench
