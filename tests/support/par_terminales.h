#pragma once
// A pseudo-terminal pair made by socat: the printer's end and the end a test
// reads, both as links at the paths given. Hay() is false when socat is not
// installed; Listo() once both links exist. The pair ends with the object.
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QThread>

namespace prueba {

class ParTerminales {
public:
    ParTerminales(const QString& impresora, const QString& lectura) {
        const QString socat = QStandardPaths::findExecutable(QStringLiteral("socat"));
        if (socat.isEmpty()) return;
        hay_ = true;
        proceso_.start(socat, {QStringLiteral("-d"), QStringLiteral("-d"),
                               QStringLiteral("pty,raw,echo=0,link=") + impresora,
                               QStringLiteral("pty,raw,echo=0,link=") + lectura});
        if (!proceso_.waitForStarted()) return;
        const QDeadlineTimer limite(20000);
        while (!(QFileInfo::exists(impresora) && QFileInfo::exists(lectura)) && !limite.hasExpired() &&
               proceso_.state() == QProcess::Running)
            QThread::msleep(20);
        listo_ = QFileInfo::exists(impresora) && QFileInfo::exists(lectura);
    }
    ~ParTerminales() {
        if (proceso_.state() != QProcess::NotRunning) {
            proceso_.terminate();
            if (!proceso_.waitForFinished(5000)) proceso_.kill();
            proceso_.waitForFinished(5000);
        }
    }
    ParTerminales(const ParTerminales&) = delete;
    ParTerminales& operator=(const ParTerminales&) = delete;
    bool Hay() const { return hay_; }
    bool Listo() const { return listo_; }
    QString Mensajes() { return QString::fromLocal8Bit(proceso_.readAllStandardError()); }

private:
    QProcess proceso_;
    bool hay_ = false;
    bool listo_ = false;
};

}  // namespace prueba
