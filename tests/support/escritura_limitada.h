#pragma once
// Real faults for a file the program writes, without a mock:
//   TmpfsPequeno   a small tmpfs mounted on a folder for one scope (root
//                  only; Montado() false with the reason where the machine
//                  does not allow it), which Llenar() fills but for a few bytes;
//   LimiteTamano   the process's file-size limit (RLIMIT_FSIZE) lowered for
//                  one scope. A write past it fails with EFBIG, as it does for
//                  a user under such a limit, because the process ignores
//                  SIGXFSZ as the program does at start (test_main); it does
//                  not ignore the signal itself, which would hide a program
//                  that forgot to. A process where the signal would end it
//                  gets a failure and no limit.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace prueba {

class TmpfsPequeno {
public:
    TmpfsPequeno(const QString& carpeta, const QString& tamano) : carpeta_(carpeta) {
        QDir().mkpath(carpeta);
        const QString mount = QStandardPaths::findExecutable(QStringLiteral("mount"));
        if (mount.isEmpty()) {
            motivo_ = QStringLiteral("no está el programa mount");
            return;
        }
        QProcess p;
        p.start(mount, {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                        QStringLiteral("size=") + tamano, QStringLiteral("tmpfs"), carpeta});
        montado_ = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (!montado_) motivo_ = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    }
    ~TmpfsPequeno() {
        if (!montado_) return;
        QProcess p;
        p.start(QStringLiteral("umount"), {carpeta_});
        p.waitForFinished(30000);
    }
    TmpfsPequeno(const TmpfsPequeno&) = delete;
    TmpfsPequeno& operator=(const TmpfsPequeno&) = delete;
    bool Montado() const { return montado_; }
    QString Motivo() const { return motivo_; }

    // Fills the file system but for about `libres` bytes, with the file
    // `nombre`; false when it could not.
    bool Llenar(qint64 libres, const QString& nombre = QStringLiteral("relleno")) const {
        QFile relleno(QDir(carpeta_).filePath(nombre));
        if (!relleno.open(QIODevice::WriteOnly)) return false;
        const QByteArray bloque(4096, 'x');
        while (relleno.write(bloque) == bloque.size() && relleno.flush()) {
        }
        relleno.close();
        return QFile::resize(relleno.fileName(), std::max<qint64>(0, relleno.size() - libres));
    }

private:
    QString carpeta_;
    bool montado_ = false;
    QString motivo_;
};

class LimiteTamano {
public:
    explicit LimiteTamano(qint64 bytes) {
        struct sigaction senal {};
        if (::sigaction(SIGXFSZ, nullptr, &senal) != 0 || senal.sa_handler != SIG_IGN) {
            ADD_FAILURE() << "SIGXFSZ no está ignorada como al iniciar el programa: el límite terminaría el proceso";
            return;
        }
        getrlimit(RLIMIT_FSIZE, &antes_);
        rlimit limite = antes_;
        limite.rlim_cur = rlim_t(bytes);
        puesto_ = setrlimit(RLIMIT_FSIZE, &limite) == 0;
    }
    ~LimiteTamano() {
        if (puesto_) setrlimit(RLIMIT_FSIZE, &antes_);
    }
    LimiteTamano(const LimiteTamano&) = delete;
    LimiteTamano& operator=(const LimiteTamano&) = delete;

private:
    rlimit antes_ {};
    bool puesto_ = false;
};

}  // namespace prueba
