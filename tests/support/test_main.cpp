// Test entry: a QApplication on the offscreen platform, then GoogleTest.
//
// The process runs with a folder of its own as the temporary folder (TEMP,
// TMP), the program folder of the real application (VQ_HOME) and Qt's runtime
// folder, so nothing a test reaches writes a shared place such as the
// machine's VQERR.LOG. A test that leaves a file there did not give the
// program a folder of its own: the run fails and names the file. The print
// spooler it sees has no printer, whatever the machine has, until a test
// starts its own. It starts as the program does: past a file-size limit a
// write fails with EFBIG (the program's own start-up step; a test that needs
// the signal's default, to see that step at work, sets it in a child).
#include "platform/ui/limite_archivo.h"
#include "support/cliente_cups.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ui::IgnorarSenalLimiteArchivo();
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QTemporaryDir propia(QDir::tempPath() + QStringLiteral("/vq_proceso_XXXXXX"));
    if (!propia.isValid()) {
        std::fprintf(stderr, "No se pudo crear la carpeta temporal del proceso\n");
        return 1;
    }
    const QDir carpeta(propia.path());
    const QString runtime = QStringLiteral("runtime");
    carpeta.mkdir(runtime);
    QFile::setPermissions(carpeta.filePath(runtime),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    for (const char* variable : {"TEMP", "TMP", "VQ_HOME"}) qputenv(variable, propia.path().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", carpeta.filePath(runtime).toLocal8Bit());
    prueba::ApuntarCups(carpeta.filePath(QStringLiteral("sin-cups.sock")).toLocal8Bit());

    int resultado = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        resultado = RUN_ALL_TESTS();
    }
    const QStringList dejados = carpeta.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& nombre : dejados) {
        if (nombre == runtime) continue;
        std::fprintf(stderr, "Archivo escrito fuera de la carpeta de la prueba: %s\n", qPrintable(nombre));
        resultado = 1;
    }
    return resultado;
}
