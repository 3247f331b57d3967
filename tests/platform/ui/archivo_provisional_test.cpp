// The one safe write of every file the program writes for the user: nothing
// under the target's name until the file is whole, the previous file kept on
// a failure, a new name never over an existing file, and nothing of ours left
// behind, also when the writer is killed at any step. Both roads run: the
// unnamed temporary and the named one of file systems without unnamed files.
#include "platform/ui/archivo_provisional.h"

#include "support/archivos_carpeta.h"
#include "support/escritor_hijo.h"
#include "support/variable_entorno.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

// A link in a folder everybody may write and only owners may delete from (a
// shared /tmp-like folder), planted there by another user and naming a file
// of this user's, is not written through: refused with its reason, the file it
// names as it was. The user's own links, and links in other folders, are
// followed as any link is. Needs root, to own links as another user.
TEST_P(ArchivoProvisional, UnEnlaceAjenoEnUnaCarpetaCompartidaNoSeSigue) {
    if (::geteuid() != 0) GTEST_SKIP() << "hace falta ser root para crear enlaces de otro usuario";
    constexpr uid_t kOtro = 65534;   // nobody
    const struct {
        const char* que;
        mode_t carpeta;       // the folder's permissions
        uid_t duenoCarpeta;
        uid_t duenoEnlace;
        bool intermedio;      // reached through a link of the user's own first
        bool seguido;
    } casos[] = {
        {"enlace ajeno en carpeta compartida", 01777, 0, kOtro, false, false},
        {"a través de un enlace propio", 01777, 0, kOtro, true, false},
        {"enlace propio en carpeta compartida", 01777, 0, 0, false, true},
        {"enlace del dueño de la carpeta", 01777, kOtro, kOtro, false, true},
        {"carpeta sin sticky", 0777, 0, kOtro, false, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        QTemporaryDir raiz;
        ASSERT_TRUE(raiz.isValid());
        const QString real = raiz.filePath(QStringLiteral("mio.pdf"));
        const QString compartida = raiz.filePath(QStringLiteral("compartida"));
        ASSERT_TRUE(QDir().mkdir(compartida));
        ASSERT_EQ(::chmod(QFile::encodeName(compartida).constData(), c.carpeta), 0);
        ASSERT_EQ(::chown(QFile::encodeName(compartida).constData(), c.duenoCarpeta, 0), 0);
        Grabar(real, "del usuario");
        const QString enlace = compartida + QStringLiteral("/informe.pdf");
        ASSERT_TRUE(QFile::link(real, enlace));
        ASSERT_EQ(::lchown(QFile::encodeName(enlace).constData(), c.duenoEnlace, 0), 0);
        QString destino = enlace;
        if (c.intermedio) {
            destino = raiz.filePath(QStringLiteral("atajo.pdf"));
            ASSERT_TRUE(QFile::link(enlace, destino));
        }
        ui::ArchivoProvisional f(destino);
        QString error;
        const bool escrito = f.Crear(&error) && f.Escribir("nuevo", &error) && f.Confirmar(&error);
        EXPECT_EQ(escrito, c.seguido) << qPrintable(error);
        EXPECT_EQ(Contenido(real), c.seguido ? QByteArray("nuevo") : QByteArray("del usuario"));
        EXPECT_TRUE(QFileInfo(enlace).isSymLink());
        if (!c.seguido) {
            EXPECT_EQ(error, enlace + QStringLiteral(" es un enlace de otro usuario en una carpeta compartida: no se "
                                                     "escribe a través de él, y el archivo al que apunta queda como "
                                                     "estaba"));
            EXPECT_EQ(Archivos(compartida), QStringList{QStringLiteral("informe.pdf")});
        }
    }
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

// Runs `hacer` in a child process that ends without releasing anything, as a
// killed run does (`hacer` ends it with _exit, so no destructor runs).
void EnCorridaMatada(const std::function<void()>& hacer) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        hacer();
        ::_exit(0);
    }
    int estado = 0;
    ::waitpid(pid, &estado, 0);
}

QByteArray Nativa(const QString& ruta) { return QFile::encodeName(ruta); }

QStringList Todo(const QString& carpeta) {
    return QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The clean-up removes what killed runs recorded as theirs, wherever it is,
// and nothing else: not the user's files that look like ours (a dead
// program's id, unlocked), not a link or a folder that looks alike, not a
// temporary whose writer runs. A run killed right after making its file and
// before recording it left the file's birth mark (empty, no permissions): that
// file goes, a file of the user's under the recorded name stays.
TEST(LimpiarProvisionales, QuitaSoloLoQueUnaCorridaMatadaAnoto) {
    QTemporaryDir dir, otra;
    ASSERT_TRUE(dir.isValid() && otra.isValid());
    const prueba::VariableEntorno tmpdir("TMPDIR", Nativa(dir.path()));
    const QString muerto = QString::number(prueba::PidTerminado());
    QStringList quedan{QStringLiteral(".presupuesto.vqtmp4000000-abc123"),
                       QStringLiteral(".informe.xlsx.vqtmp") + muerto + QStringLiteral("-Ab12Cd"),
                       QStringLiteral("informe.xlsx"), QStringLiteral(".usuario.vqtmp1-Ab12Cd")};
    for (const QString& nombre : quedan) Grabar(dir.filePath(nombre), "del usuario");
    const QString enlace = QStringLiteral(".enlace.vqtmp") + muerto + QStringLiteral("-Qq11Qq");
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("informe.xlsx")), dir.filePath(enlace)));
    const QString parecida = QStringLiteral(".vqtmp") + muerto + QStringLiteral("-Mm44Mm");
    ASSERT_TRUE(QDir(dir.path()).mkdir(parecida));
    Grabar(dir.filePath(parecida + QStringLiteral("/tmp.AbCdEfGhIj")), "del usuario");
    quedan << enlace << parecida;

    // Killed writers, one here and one in another folder.
    const auto escritorMatado = [](const QString& destino) {
        EnCorridaMatada([&] {
            ui::PermitirArchivosAnonimos(false);
            ui::ArchivoProvisional f(destino);
            if (f.Crear(nullptr)) f.Escribir("a medias", nullptr);
            ::_exit(0);
        });
    };
    escritorMatado(dir.filePath(QStringLiteral("informe.xlsx")));
    escritorMatado(otra.filePath(QStringLiteral("datos.bin")));
    // Runs killed between the record and the file's identity.
    struct stat carpeta {};
    ASSERT_EQ(::stat(Nativa(dir.path()).constData(), &carpeta), 0);
    const QByteArray marcado(".cortado.vqtmp1-Zz99Zz"), delUsuario(".cortado.vqtmp1-Yy88Yy");
    for (const QByteArray& nombre : {marcado, delUsuario})
        EnCorridaMatada([&] {
            ui::RegistroProvisional registro;
            registro.Anotar(Nativa(dir.path()), carpeta, nombre);
            ::_exit(0);
        });
    const int hecho = ::open(Nativa(dir.filePath(QString::fromLatin1(marcado))).constData(),
                             O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0);
    ASSERT_GE(hecho, 0);
    ::close(hecho);
    Grabar(dir.filePath(QString::fromLatin1(delUsuario)), "");
    quedan << QString::fromLatin1(delUsuario);
    // A temporary being written, here.
    ui::PermitirArchivosAnonimos(false);
    ui::ArchivoProvisional vivo(dir.filePath(QStringLiteral("vivo.txt")));
    ASSERT_TRUE(vivo.Crear(nullptr));
    ui::PermitirArchivosAnonimos(true);

    EXPECT_EQ(Archivos(otra.path()).size(), 1);
    EXPECT_EQ(ui::LimpiarProvisionales(dir.path()), 2);
    EXPECT_EQ(Archivos(otra.path()).size(), 1);
    QStringList esperados = quedan;
    esperados << QFileInfo(vivo.Ruta()).fileName();
    esperados.sort();
    EXPECT_EQ(Todo(dir.path()), esperados);
    EXPECT_TRUE(QFile::exists(dir.filePath(parecida + QStringLiteral("/tmp.AbCdEfGhIj"))));
    // The start-up's: every folder.
    EXPECT_EQ(ui::LimpiarProvisionales(), 1);
    EXPECT_TRUE(Archivos(otra.path()).isEmpty());
    vivo.Descartar();
    EXPECT_EQ(ui::LimpiarProvisionales(), 0);
    EXPECT_EQ(ui::LimpiarProvisionales(dir.filePath(QStringLiteral("no-hay"))), 0);
}

// A private folder goes with what it holds when released, and when its
// program was killed at the next start; one in use is left. They live in a
// folder of the user's own, so the temporary folder is left as it was.
TEST(LimpiarProvisionales, CarpetaPrivadaDeUnaCorridaMatada) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const prueba::VariableEntorno tmpdir("TMPDIR", Nativa(dir.path()));
    const auto llenar = [](const QString& ruta) {
        QDir(ruta).mkdir(QStringLiteral("sub"));
        for (const QString& nombre : {QStringLiteral("tmp.AbCdEfGhIj"), QStringLiteral("sub/tmp.ZyXwVuTsRq")}) {
            QFile f(QDir(ruta).filePath(nombre));
            if (f.open(QIODevice::WriteOnly)) f.write("x");
        }
    };
    EnCorridaMatada([&] {
        ui::CarpetaProvisional privada;
        llenar(privada.Ruta());
        ::_exit(0);
    });
    QString ruta;
    {
        const ui::CarpetaProvisional enUso;
        ruta = enUso.Ruta();
        ASSERT_FALSE(ruta.isEmpty());
        llenar(ruta);
        EXPECT_EQ(Todo(QFileInfo(ruta).path()).size(), 2);
        EXPECT_EQ(ui::LimpiarProvisionales(), 1);
        EXPECT_EQ(Todo(QFileInfo(ruta).path()), QStringList{QFileInfo(ruta).fileName()});
        EXPECT_TRUE(QFile::exists(QDir(ruta).filePath(QStringLiteral("sub/tmp.ZyXwVuTsRq"))));
        const QFileInfo usuario(QFileInfo(ruta).path());
        EXPECT_EQ(usuario.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                                           QFileDevice::WriteOther),
                  0);
    }
    EXPECT_TRUE(Todo(dir.path()).isEmpty()) << qPrintable(Todo(dir.path()).join(QLatin1Char(',')));
}

// Another process keeps swapping a dead run's private folders, and the folder
// a dead run's temporary is in, with links to a victim folder while the
// clean-up runs: the clean-up works through what it opened and checked, so
// none of the victim's files goes, however the swaps fall.
TEST(LimpiarProvisionales, UnaCarpetaCambiadaPorUnEnlaceNoLlevaAOtra) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const prueba::VariableEntorno tmpdir("TMPDIR", Nativa(dir.path()));
    const QString victima = dir.filePath(QStringLiteral("victima")), elegida = dir.filePath(QStringLiteral("elegida"));
    ASSERT_TRUE(QDir().mkpath(victima) && QDir().mkpath(elegida));
    for (int i = 0; i < 200; ++i) Grabar(QDir(victima).filePath(QStringLiteral("v%1.txt").arg(i)), "de la víctima");
    const QString usuario = ui::CarpetaAuxiliares();
    const QByteArray enlazada = Nativa(victima);
    for (int vuelta = 0; vuelta < 30; ++vuelta) {
        for (int corrida = 0; corrida < 4; ++corrida)
            EnCorridaMatada([&] {
                ui::PermitirArchivosAnonimos(false);
                ui::CarpetaProvisional privada;
                for (int i = 0; i < 3; ++i) {
                    QFile f(QDir(privada.Ruta()).filePath(QStringLiteral("v%1.txt").arg(i)));
                    if (f.open(QIODevice::WriteOnly)) f.write("x");
                }
                ui::ArchivoProvisional a(QDir(elegida).filePath(QStringLiteral("v%1.txt").arg(corrida)));
                a.Crear(nullptr);
                ::_exit(0);
            });
        QList<QByteArray> cambiadas{Nativa(elegida)};
        for (const QString& nombre : QDir(usuario).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            cambiadas << Nativa(QDir(usuario).filePath(nombre));
        int empezo[2];
        ASSERT_EQ(::pipe(empezo), 0);
        const pid_t atacante = ::fork();
        if (atacante == 0) {
            // Each name is exchanged with a link of its own, an even number
            // of times: at the end each is back in its place.
            QList<QByteArray> enlaces;
            for (int i = 0; i < cambiadas.size(); ++i) {
                enlaces << Nativa(dir.filePath(QStringLiteral("enlace%1").arg(i)));
                ::symlink(enlazada.constData(), enlaces.last().constData());
            }
            if (::write(empezo[1], "y", 1) != 1) ::_exit(1);
            for (int i = 0; i < 1000; ++i)
                for (int j = 0; j < cambiadas.size(); ++j)
                    ::renameat2(AT_FDCWD, cambiadas[j].constData(), AT_FDCWD, enlaces[j].constData(), RENAME_EXCHANGE);
            for (const QByteArray& enlace : enlaces) ::unlink(enlace.constData());
            ::_exit(0);
        }
        ASSERT_GT(atacante, 0);
        char listo;
        ASSERT_EQ(::read(empezo[0], &listo, 1), 1);
        ::close(empezo[0]);
        ::close(empezo[1]);
        ui::LimpiarProvisionales();
        int estado = 0;
        ::waitpid(atacante, &estado, 0);
    }
    // What the swaps made it leave goes at a later start.
    ui::LimpiarProvisionales();
    EXPECT_EQ(Archivos(victima).size(), 200);
    EXPECT_FALSE(QFileInfo::exists(usuario)) << qPrintable(Todo(usuario).join(QLatin1Char(',')));
}

}  // namespace
