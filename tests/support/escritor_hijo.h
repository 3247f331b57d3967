#pragma once
// Runs vq_escritor_archivos, the program that writes one of the program's
// files and stops at each step of the write, and kills it (SIGKILL) for real
// at a chosen step. Needs VQ_ESCRITOR_ARCHIVOS, the program's path, which the
// build gives the test folders that use it.
//
//   const CorridaEscritor entera = CorrerEscritor({"bytes", destino, "reemplazar", "hola"});
//   for (const QString& etapa : entera.etapas) {
//       const CorridaEscritor r = CorrerEscritor({...}, etapa);   // killed there
//       ...what the kill left...
//   }
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

namespace prueba {

struct CorridaEscritor {
    QStringList etapas;   // the steps announced, in order
    QString final;        // "fin <path>" or "error <reason>"; empty when killed
    bool matado = false;
    QString problema;     // the writer did not run as the test expects
};

// `alParar` runs while the writer waits at `parada`, before the kill.
inline CorridaEscritor CorrerEscritor(const QStringList& argumentos, const QString& parada = QString(),
                                      const std::function<void()>& alParar = {}) {
    CorridaEscritor r;
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral(VQ_ESCRITOR_ARCHIVOS), argumentos);
    if (!p.waitForStarted(30000)) {
        r.problema = QStringLiteral("no arrancó: ") + p.errorString();
        return r;
    }
    for (;;) {
        while (!p.canReadLine()) {
            if (!p.waitForReadyRead(60000)) {
                if (!p.canReadLine()) {
                    r.problema = QStringLiteral("terminó sin decir cómo (código %1)").arg(p.exitCode());
                    p.kill();
                    p.waitForFinished(30000);
                    return r;
                }
            }
        }
        const QString linea = QString::fromUtf8(p.readLine()).trimmed();
        if (linea.startsWith(QLatin1String("fin")) || linea.startsWith(QLatin1String("error"))) {
            r.final = linea;
            p.closeWriteChannel();
            p.waitForFinished(30000);
            return r;
        }
        r.etapas << linea;
        if (linea == parada) {
            if (alParar) alParar();
            p.kill();
            p.waitForFinished(30000);
            r.matado = true;
            return r;
        }
        p.write("x");
        p.waitForBytesWritten(30000);
    }
}

// The id of a process that has ended, as a killed writer's is.
inline qint64 PidTerminado() {
    QProcess p;
    p.start(QStringLiteral("true"), {});
    if (!p.waitForStarted(30000)) return -1;
    const qint64 pid = p.processId();
    p.waitForFinished(30000);
    return pid;
}

}  // namespace prueba
