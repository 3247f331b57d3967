#pragma once
// A private X server (Xvfb) for what the offscreen platform does not have,
// such as the X selection the middle button pastes: a test runs itself again
// on it, one test only, and reads how that went. The server stops when the
// object goes, also after a failed check.
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>

namespace prueba {

class ServidorX {
public:
    ServidorX() { motivo_ = Iniciar(); }
    ~ServidorX() {
        if (xvfb_.state() == QProcess::NotRunning) return;
        xvfb_.terminate();
        if (!xvfb_.waitForFinished(10000)) {
            xvfb_.kill();
            xvfb_.waitForFinished(5000);
        }
    }
    ServidorX(const ServidorX&) = delete;
    ServidorX& operator=(const ServidorX&) = delete;

    // Empty when the server runs; else why it could not.
    const QString& Motivo() const { return motivo_; }

    // Runs this test program again on the server with the X11 platform and
    // `filtro` as its only test; its exit code, and its output in `salida`.
    int CorrerPrueba(const QString& filtro, QString& salida) const {
        QProcess hijo;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        entorno.insert(QStringLiteral("DISPLAY"), pantalla_);
        entorno.insert(QString::fromLatin1(kEnServidorX), QStringLiteral("1"));
        hijo.setProcessEnvironment(entorno);
        hijo.setProcessChannelMode(QProcess::MergedChannels);
        hijo.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filtro});
        if (!hijo.waitForFinished(120000)) {
            hijo.kill();
            hijo.waitForFinished(5000);
            salida = QString::fromLocal8Bit(hijo.readAll()) + QStringLiteral("\n(no terminó)");
            return -1;
        }
        salida = QString::fromLocal8Bit(hijo.readAll());
        return hijo.exitStatus() == QProcess::NormalExit ? hijo.exitCode() : -1;
    }

    // Set in the program run on the server.
    static constexpr const char* kEnServidorX = "VQ_PRUEBA_EN_SERVIDOR_X";
    static bool EnServidorX() { return qEnvironmentVariableIsSet(kEnServidorX); }

private:
    QString Iniciar() {
        const QString programa = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (programa.isEmpty()) return QStringLiteral("no está Xvfb (paquete xvfb)");
        // The server picks a free display and writes its number once it
        // takes connections.
        xvfb_.start(programa, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                               QStringLiteral("0"), QStringLiteral("800x600x24"), QStringLiteral("-nolisten"),
                               QStringLiteral("tcp")});
        if (!xvfb_.waitForStarted(10000)) return QStringLiteral("Xvfb no arrancó: ") + xvfb_.errorString();
        QByteArray numero;
        while (!numero.contains('\n') && xvfb_.waitForReadyRead(30000)) numero += xvfb_.readAllStandardOutput();
        numero = numero.trimmed();
        if (numero.isEmpty())
            return QStringLiteral("Xvfb no dio su pantalla: ") + QString::fromLocal8Bit(xvfb_.readAllStandardError());
        pantalla_ = QLatin1Char(':') + QString::fromLatin1(numero);
        return {};
    }

    QProcess xvfb_;
    QString pantalla_;
    QString motivo_;
};

}  // namespace prueba
