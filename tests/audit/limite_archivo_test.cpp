// A print to a file past the user's file-size limit ("ulimit -f"), in a
// program started as the program starts and with SIGXFSZ left at its default,
// as a user's shell leaves it: the report's preview, the report grid's
// preview and the grid's printer question each tell it once, as a write
// error; the file that was there keeps its bytes, nothing of ours is left
// beside it, and the program goes on. Without the start-up step the same
// print ends the program by the signal, which is what the step is for.
#include "platform/ado/connection.h"
#include "support/entorno_prueba.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

struct Corrida {
    bool terminada = false;        // ended by itself, not by a signal
    int codigo = -1;               // its exit code, or the signal that ended it
    QStringList mensajes;
    QString salida;
};

// Runs the printing program with the file-size limit set in the child and the
// signal at its default there (the test process ignores it, and a child
// inherits that).
Corrida Correr(const QStringList& argumentos, qint64 limite, const QString& temporal) {
    QProcess p;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"TEMP", "TMP", "TMPDIR"}) entorno.insert(QLatin1String(variable), temporal);
    p.setProcessEnvironment(entorno);
    p.setChildProcessModifier([limite] {
        struct sigaction omision {};
        omision.sa_handler = SIG_DFL;
        ::sigaction(SIGXFSZ, &omision, nullptr);
        rlimit r {};
        ::getrlimit(RLIMIT_FSIZE, &r);
        r.rlim_cur = rlim_t(limite);
        ::setrlimit(RLIMIT_FSIZE, &r);
    });
    p.start(QStringLiteral(VQ_IMPRESOR_LIMITADO), argumentos);
    Corrida c;
    if (!p.waitForFinished(180000)) {
        p.kill();
        p.waitForFinished(30000);
        c.salida = QStringLiteral("no terminó a tiempo");
        return c;
    }
    c.terminada = p.exitStatus() == QProcess::NormalExit;
    c.codigo = p.exitCode();
    c.salida = QString::fromUtf8(p.readAllStandardOutput()) + QString::fromLocal8Bit(p.readAllStandardError());
    for (const QString& linea : c.salida.split(QLatin1Char('\n')))
        if (linea.startsWith(QLatin1String("mensaje: "))) c.mensajes << linea.mid(9);
    return c;
}

class LimiteArchivo : public prueba::PruebaConDemo {
protected:
    // The folder written to, with a file that was there before.
    void SetUp() override {
        PruebaConDemo::SetUp();
        carpeta = entorno().Ruta(QStringLiteral("salida"));
        temporal = entorno().Ruta(QStringLiteral("tmp"));
        ruta = QDir(carpeta).filePath(QStringLiteral("informe.pdf"));
        // Log-ins enough for a report past the limit.
        ado::Connection cnn;
        ASSERT_TRUE(entorno().Abrir(cnn)) << qPrintable(entorno().Error());
        for (int i = 0; i < 6; ++i)
            ASSERT_TRUE(cnn.Execute(QStringLiteral(
                "INSERT INTO Control_Acceso (Maquina, Usuario, Formulario, Tarea, Ingreso, NombreUsuario) "
                "SELECT Maquina, Usuario, Formulario, Tarea, Ingreso, NombreUsuario FROM Control_Acceso")));
        cnn.Close();
        ASSERT_TRUE(QDir().mkpath(carpeta) && QDir().mkpath(temporal));
        QFile viejo(ruta);
        ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
        viejo.write("viejo");
    }
    QByteArray Contenido() const {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString carpeta;
    QString temporal;   // the child's temporary folder
    QString ruta;
    // Room for the database's shared memory file (the reads of the report
    // need it), not for the printout.
    static constexpr qint64 kLimite = 64 * 1024;
};

TEST_F(LimiteArchivo, SeDiceUnaVezComoUnErrorDeEscritura) {
    const struct {
        const char* nombre;
        QStringList argumentos;
    } casos[] = {
        {"vista previa del informe", {QStringLiteral("previa-reporte"), entorno().Carpeta(), ruta}},
        {"vista previa de la grilla", {QStringLiteral("previa-grilla"), ruta}},
        {"impresora de la grilla", {QStringLiteral("dialogo-grilla"), ruta}},
    };
    const QStringList antes = QDir(carpeta).entryList(QDir::Files | QDir::Hidden);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Corrida r = Correr(c.argumentos, kLimite, temporal);
        ASSERT_TRUE(r.terminada) << "terminado por la señal " << r.codigo << ": " << qPrintable(r.salida);
        EXPECT_EQ(r.codigo, 0) << qPrintable(r.salida);
        EXPECT_EQ(r.mensajes,
                  QStringList{QStringLiteral("No se pudo imprimir en el archivo %1: el archivo supera el tamaño que "
                                             "el sistema permite.")
                                  .arg(QDir::toNativeSeparators(ruta))})
            << qPrintable(r.salida);
        EXPECT_EQ(Contenido(), QByteArray("viejo"));
        EXPECT_EQ(QDir(carpeta).entryList(QDir::Files | QDir::Hidden), antes);
    }
}

// The same print in a program that leaves the start-up step out: the limit
// ends it by the signal, with nothing said. The file there is not replaced.
TEST_F(LimiteArchivo, SinElPasoDeInicioLaSenalTerminaElPrograma) {
    const Corrida r =
        Correr({QStringLiteral("--sin-inicio"), QStringLiteral("dialogo-grilla"), ruta}, kLimite, temporal);
    EXPECT_FALSE(r.terminada) << qPrintable(r.salida);
    EXPECT_EQ(r.codigo, SIGXFSZ) << qPrintable(r.salida);
    EXPECT_TRUE(r.mensajes.isEmpty());
    EXPECT_EQ(Contenido(), QByteArray("viejo"));
}

}  // namespace
