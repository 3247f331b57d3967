// The one safe write of every file the program writes for the user: nothing
// under the target's name until the file is whole, the previous file kept on
// a failure, a new name never over an existing file, and nothing of ours left
// behind, also when the writer is killed at any step. Both roads run: the
// unnamed temporary and the named one of file systems without unnamed files.
#include "platform/ui/archivo_provisional.h"

#include "support/archivos_carpeta.h"
#include "support/escritor_hijo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using prueba::Archivos;
using prueba::Contenido;
using prueba::Grabar;

unsigned Modo(const QString& ruta) {
    struct stat datos {};
    return ::stat(QFile::encodeName(ruta).constData(), &datos) == 0 ? unsigned(datos.st_mode & 07777) : 0;
}

// A hidden temporary of ours beside `nombre`.
bool EsProvisional(const QString& archivo, const QString& nombre) {
    return archivo.startsWith(QLatin1Char('.') + nombre + QStringLiteral(".vqtmp"));
}

// The parameter: whether the unnamed temporary is allowed.
class ArchivoProvisional : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        anterior_ = ui::PermitirArchivosAnonimos(GetParam());
    }
    void TearDown() override { ui::PermitirArchivosAnonimos(anterior_); }
    QString Carpeta() const { return dir_.path(); }
    QString Ruta(const QString& nombre) const { return dir_.filePath(nombre); }

    QTemporaryDir dir_;
    bool anterior_ = true;
};

INSTANTIATE_TEST_SUITE_P(Rutas, ArchivoProvisional, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "anonimo" : "nombrado"; });

// The previous file is untouched while the new one is written; then the new
// one takes its place with its permissions. A file new to the folder gets the
// permissions of the process's mask, not the temporary's private ones.
TEST_P(ArchivoProvisional, ReemplazaSoloCuandoEstaEntero) {
    const QString destino = Ruta(QStringLiteral("informe.txt"));
    Grabar(destino, "anterior");
    ASSERT_EQ(::chmod(QFile::encodeName(destino).constData(), 0640), 0);
    ui::ArchivoProvisional f(destino);
    QString error;
    ASSERT_TRUE(f.Crear(&error)) << qPrintable(error);
    ASSERT_TRUE(f.Escribir("nuevo ", &error) && f.Escribir("contenido", &error)) << qPrintable(error);
    EXPECT_EQ(Contenido(destino), QByteArray("anterior"));
    EXPECT_EQ(Contenido(f.Ruta()), QByteArray("nuevo contenido"));
    const QStringList mientras = Archivos(Carpeta());
    if (GetParam()) {
        EXPECT_EQ(mientras, QStringList{QStringLiteral("informe.txt")});
    } else {
        ASSERT_EQ(mientras.size(), 2) << qPrintable(mientras.join(QLatin1Char(',')));
        EXPECT_TRUE(EsProvisional(mientras.first(), QStringLiteral("informe.txt"))) << qPrintable(mientras.first());
    }
    ASSERT_TRUE(f.Confirmar(&error)) << qPrintable(error);
    EXPECT_EQ(Contenido(destino), QByteArray("nuevo contenido"));
    EXPECT_EQ(Modo(destino), 0640u);
    EXPECT_EQ(Archivos(Carpeta()), QStringList{QStringLiteral("informe.txt")});

    const mode_t mascara = ::umask(027);
    ui::ArchivoProvisional otro(Ruta(QStringLiteral("otro.txt")));
    const bool bien = otro.Crear(&error) && otro.Escribir("x", &error) && otro.Confirmar(&error);
    ::umask(mascara);
    ASSERT_TRUE(bien) << qPrintable(error);
    EXPECT_EQ(Modo(Ruta(QStringLiteral("otro.txt"))), 0640u);
}

// A new name is never one that exists: the next one is taken, and when all
// are taken the write fails, leaving every file as it was and nothing else.
TEST_P(ArchivoProvisional, NombreNuevoNuncaPisaUnArchivo) {
    Grabar(Ruta(QStringLiteral("r.pdf")), "ajeno");
    const auto nombres = [this](int i) {
        return i > 3 ? QString() : Ruta(i == 1 ? QStringLiteral("r.pdf") : QStringLiteral("r_%1.pdf").arg(i));
    };
    for (const char* esperado : {"r_2.pdf", "r_3.pdf"}) {
        ui::ArchivoProvisional f(nombres(1));
        QString error, publicado;
        ASSERT_TRUE(f.Crear(&error) && f.Escribir(esperado, &error)) << qPrintable(error);
        ASSERT_TRUE(f.ConfirmarNuevo(nombres, &publicado, &error)) << qPrintable(error);
        EXPECT_EQ(publicado, Ruta(QString::fromLatin1(esperado)));
        EXPECT_EQ(Contenido(publicado), QByteArray(esperado));
    }
    ui::ArchivoProvisional f(nombres(1));
    QString error, publicado;
    ASSERT_TRUE(f.Crear(&error) && f.Escribir("otro", &error)) << qPrintable(error);
    EXPECT_FALSE(f.ConfirmarNuevo(nombres, &publicado, &error));
    EXPECT_EQ(error, QStringLiteral("ya existen todos los nombres posibles para el archivo"));
    EXPECT_TRUE(publicado.isEmpty());
    EXPECT_EQ(Archivos(Carpeta()), (QStringList{QStringLiteral("r.pdf"), QStringLiteral("r_2.pdf"),
                                                QStringLiteral("r_3.pdf")}));
    EXPECT_EQ(Contenido(nombres(1)), QByteArray("ajeno"));
}

// Whatever stops the write (no folder, a folder under the name, a size
// limit, a write abandoned) the previous file stays as it was, nothing else is
// left, and the reason is told in Spanish.
TEST_P(ArchivoProvisional, UnaEscrituraFallidaDejaElArchivoAnterior) {
    ASSERT_TRUE(QDir(Carpeta()).mkdir(QStringLiteral("carpeta")));
    const QString destino = Ruta(QStringLiteral("informe.txt"));
    Grabar(destino, "anterior");
    struct Caso {
        const char* nombre;
        QString destino;
        qint64 limite;   // RLIMIT_FSIZE while writing; 0: none
        const char* motivo;   // null: abandoned, no error
    };
    const Caso casos[] = {
        {"sin carpeta", Ruta(QStringLiteral("no/hay/informe.txt")), 0, "la carpeta no existe"},
        {"una carpeta con ese nombre", Ruta(QStringLiteral("carpeta")), 0, "ese nombre es el de una carpeta"},
        {"límite de tamaño", destino, 4096, "el archivo supera el tamaño que el sistema permite"},
        {"abandonada", destino, 0, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QString error;
        {
            ui::ArchivoProvisional f(c.destino);
            rlimit antes {};
            getrlimit(RLIMIT_FSIZE, &antes);
            if (c.limite) {
                std::signal(SIGXFSZ, SIG_IGN);
                rlimit limite = antes;
                limite.rlim_cur = rlim_t(c.limite);
                setrlimit(RLIMIT_FSIZE, &limite);
            }
            const bool bien = f.Crear(&error) && f.Escribir(QByteArray(20000, 'n'), &error) &&
                              (!c.motivo || f.Confirmar(&error));
            setrlimit(RLIMIT_FSIZE, &antes);
            std::signal(SIGXFSZ, SIG_DFL);
            EXPECT_EQ(bien, c.motivo == nullptr);
        }
        EXPECT_EQ(error, c.motivo ? QString::fromUtf8(c.motivo) : QString());
        EXPECT_EQ(Contenido(destino), QByteArray("anterior"));
        EXPECT_EQ(Archivos(Carpeta()), QStringList{QStringLiteral("informe.txt")});
    }
}

// A write given up at the last moment, the file one rename from its place,
// leaves the previous file, no new name and nothing of ours, and no reason:
// it did not fail.
TEST_P(ArchivoProvisional, DesistirAntesDelNombreNoDejaNada) {
    const QString destino = Ruta(QStringLiteral("informe.txt"));
    Grabar(destino, "anterior");
    const auto nombres = [this](int i) { return i > 3 ? QString() : Ruta(QStringLiteral("informe_%1.txt").arg(i)); };
    for (const bool nuevo : {false, true}) {
        SCOPED_TRACE(nuevo ? "nombre nuevo" : "reemplazo");
        ui::ArchivoProvisional f(destino);
        QString error, publicado;
        ASSERT_TRUE(f.Crear(&error) && f.Escribir("nuevo", &error)) << qPrintable(error);
        error = QStringLiteral("sin tocar");
        QStringList alDesistir;
        const auto desistir = [&] {
            alDesistir = Archivos(Carpeta());
            return true;
        };
        EXPECT_FALSE(nuevo ? f.ConfirmarNuevo(nombres, &publicado, &error, desistir) : f.Confirmar(&error, desistir));
        EXPECT_TRUE(error.isEmpty()) << qPrintable(error);
        EXPECT_TRUE(publicado.isEmpty());
        // Asked last: a replacement on the unnamed road already has the
        // hidden name it moves from.
        EXPECT_EQ(alDesistir.size(), !GetParam() || !nuevo ? 2 : 1) << qPrintable(alDesistir.join(QLatin1Char(',')));
        EXPECT_EQ(Contenido(destino), QByteArray("anterior"));
        EXPECT_EQ(Archivos(Carpeta()), QStringList{QStringLiteral("informe.txt")});
    }
}

// Written through a link, the file it names is replaced and the link stays.
TEST_P(ArchivoProvisional, UnEnlaceSigueSiendoEnlace) {
    ASSERT_TRUE(QDir(Carpeta()).mkdir(QStringLiteral("real")));
    const QString real = Ruta(QStringLiteral("real/anchos.qxv")), enlace = Ruta(QStringLiteral("anchos.qxv"));
    Grabar(real, "anterior");
    ASSERT_TRUE(QFile::link(real, enlace));
    ui::ArchivoProvisional f(enlace);
    QString error;
    ASSERT_TRUE(f.Crear(&error) && f.Escribir("nuevo", &error) && f.Confirmar(&error)) << qPrintable(error);
    EXPECT_TRUE(QFileInfo(enlace).isSymLink());
    EXPECT_EQ(Contenido(real), QByteArray("nuevo"));
}

// The writer killed at each of its steps: before the last, nothing under the
// target's name (or the previous file as it was); at the last, the whole new
// file. An unnamed temporary goes with the process; a named one stays while
// its writer lives and is removed by the next start's clean-up.
TEST_P(ArchivoProvisional, UnEscritorMatadoEnCadaPasoNoDejaNadaAMedias) {
    const QByteArray nuevo(20000, 'n');
    for (const QString& modo : {QStringLiteral("reemplazar"), QStringLiteral("nuevo")}) {
        SCOPED_TRACE(modo.toStdString());
        const bool reemplaza = modo == QLatin1String("reemplazar");
        const QString destino = Ruta(QStringLiteral("datos.bin"));
        QStringList argumentos{QStringLiteral("bytes"), destino, modo, QString::fromLatin1(nuevo)};
        if (!GetParam()) argumentos.prepend(QStringLiteral("--nombrado"));
        const auto preparar = [&] {
            for (const QString& a : Archivos(Carpeta())) QFile::remove(Ruta(a));
            if (reemplaza) Grabar(destino, "anterior");
        };

        preparar();
        const prueba::CorridaEscritor entera = prueba::CorrerEscritor(argumentos);
        ASSERT_TRUE(entera.problema.isEmpty()) << qPrintable(entera.problema);
        ASSERT_EQ(entera.final, QStringLiteral("fin ") + destino);
        QStringList pasos{QStringLiteral("Creado"), QStringLiteral("Escrito"), QStringLiteral("Publicado")};
        if (GetParam() && reemplaza) pasos.insert(2, QStringLiteral("Enlazado"));
        ASSERT_EQ(entera.etapas, pasos);
        EXPECT_EQ(Contenido(destino), nuevo);
        EXPECT_EQ(Archivos(Carpeta()), QStringList{QStringLiteral("datos.bin")});

        for (const QString& paso : pasos) {
            SCOPED_TRACE(paso.toStdString());
            preparar();
            int quitadosEnVida = -1;
            const prueba::CorridaEscritor r = prueba::CorrerEscritor(
                argumentos, paso, [&] { quitadosEnVida = ui::LimpiarProvisionales(Carpeta()); });
            ASSERT_TRUE(r.matado) << qPrintable(r.problema + r.final);
            EXPECT_EQ(quitadosEnVida, 0);
            const bool publicado = paso == QLatin1String("Publicado");
            if (publicado) EXPECT_EQ(Contenido(destino), nuevo);
            else if (reemplaza) EXPECT_EQ(Contenido(destino), QByteArray("anterior"));
            else EXPECT_FALSE(QFile::exists(destino));
            const QStringList quedan = Archivos(Carpeta());
            QStringList propios;
            for (const QString& a : quedan)
                if (a != QLatin1String("datos.bin")) {
                    EXPECT_TRUE(EsProvisional(a, QStringLiteral("datos.bin"))) << qPrintable(a);
                    propios << a;
                }
            // An unnamed temporary never had a name to leave.
            if (GetParam() && paso != QLatin1String("Enlazado")) {
                EXPECT_TRUE(propios.isEmpty());
            }
            EXPECT_EQ(ui::LimpiarProvisionales(Carpeta()), propios.size());
            EXPECT_EQ(Archivos(Carpeta()),
                      reemplaza || publicado ? QStringList{QStringLiteral("datos.bin")} : QStringList{});
        }
    }
}

// The clean-up removes our temporaries (files and private folders) whose
// program is gone and nothing else: not the user's files that look alike, not
// a link, not another folder, not a temporary whose writer runs (its process
// alive, or its lock held).
TEST(LimpiarProvisionales, QuitaSoloLosNuestrosDeProgramasTerminados) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString muerto = QString::number(prueba::PidTerminado());
    const QString propio = QString::number(::getpid());
    const QString quitado = QStringLiteral(".informe.xlsx.vqtmp") + muerto + QStringLiteral("-Ab12Cd");
    const QStringList quedan{
        QStringLiteral(".informe.xlsx.vqtmp1-Ab12Cd"),                              // a live process
        QStringLiteral(".informe.xlsx.vqtmp") + propio + QStringLiteral("-Ab12Cd"),   // this one
        QStringLiteral("informe.xlsx.vqtmp") + muerto + QStringLiteral("-Ab12Cd"),    // not hidden
        QStringLiteral(".informe.xlsx.vqtmp") + muerto + QStringLiteral("-Ab12C"),    // not ours
        QStringLiteral(".informe.xlsx.vqtmp") + muerto + QStringLiteral("-Ab12Cd.bak"),
        QStringLiteral(".bloqueado.vqtmp") + muerto + QStringLiteral("-Zz99Zz"),      // its writer holds it
        QStringLiteral("informe.xlsx"),
    };
    for (const QString& nombre : quedan + QStringList{quitado}) Grabar(dir.filePath(nombre), "x");
    const QString enlace = QStringLiteral(".enlace.vqtmp") + muerto + QStringLiteral("-Qq11Qq");
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("informe.xlsx")), dir.filePath(enlace)));
    const QString carpeta = QStringLiteral(".carpeta.vqtmp") + muerto + QStringLiteral("-Ww22Ww");
    ASSERT_TRUE(QDir(dir.path()).mkdir(carpeta));
    // Private folders: the dead program's goes with what it holds.
    const QString privadaViva = QStringLiteral(".vqtmp1-Pp33Pp");
    const QString privadaMuerta = QStringLiteral(".vqtmp") + muerto + QStringLiteral("-Mm44Mm");
    for (const QString& privada : {privadaViva, privadaMuerta}) {
        ASSERT_TRUE(QDir(dir.path()).mkdir(privada));
        Grabar(dir.filePath(privada + QStringLiteral("/tmp.AbCdEfGhIj")), "x");
    }
    const int bloqueo = ::open(QFile::encodeName(dir.filePath(quedan[5])).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(bloqueo, 0);
    ASSERT_EQ(::flock(bloqueo, LOCK_EX), 0);

    EXPECT_EQ(ui::LimpiarProvisionales(dir.path()), 2);
    QStringList esperados = quedan;
    esperados << enlace;
    esperados.sort();
    EXPECT_EQ(Archivos(dir.path()), esperados);
    EXPECT_TRUE(QFileInfo(dir.filePath(carpeta)).isDir());
    EXPECT_TRUE(QFile::exists(dir.filePath(privadaViva + QStringLiteral("/tmp.AbCdEfGhIj"))));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(privadaMuerta)));

    // A private folder in use is emptied and removed when released.
    QString ruta;
    {
        const ui::CarpetaProvisional privada(dir.path());
        ruta = privada.Ruta();
        ASSERT_TRUE(QFileInfo(ruta).isDir());
        Grabar(QDir(ruta).filePath(QStringLiteral("tmp.ZyXwVuTsRq")), "x");
        EXPECT_EQ(ui::LimpiarProvisionales(dir.path()), 0);
    }
    EXPECT_FALSE(QFileInfo::exists(ruta));
    ::close(bloqueo);
    EXPECT_EQ(ui::LimpiarProvisionales(dir.filePath(QStringLiteral("no-hay"))), 0);
}

}  // namespace
