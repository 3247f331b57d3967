#pragma once
// A check at a fractional screen scale. The scale is the process's own, so
// the test runs again in a child of this test program, with the scale set:
//
//   if (!prueba::EnHijaEscalada()) { prueba::CorrerEnHijaEscalada("Suite.Prueba"); return; }
#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <gtest/gtest.h>

namespace prueba {

// This process is the child a test started at another scale.
inline bool EnHijaEscalada() { return qEnvironmentVariableIsSet("VQ_PRUEBA_ESCALADA"); }

// Runs the test `prueba` (Suite.Name) in a child at `escala`: it fails here
// when it fails there.
inline void CorrerEnHijaEscalada(const QString& prueba, const QString& escala = QStringLiteral("1.35")) {
    QProcess hija;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("VQ_PRUEBA_ESCALADA"), QStringLiteral("1"));
    entorno.insert(QStringLiteral("QT_SCALE_FACTOR"), escala);
    hija.setProcessEnvironment(entorno);
    hija.setProcessChannelMode(QProcess::MergedChannels);
    hija.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + prueba});
    ASSERT_TRUE(hija.waitForFinished(180000));
    const QString salida = QString::fromLocal8Bit(hija.readAll());
    EXPECT_EQ(hija.exitCode(), 0) << qPrintable(salida);
    EXPECT_TRUE(salida.contains(QStringLiteral("[  PASSED  ] 1 test"))) << qPrintable(salida);
}

}  // namespace prueba
