/*
 * Tests the routines that read and append BASES.TXT, the list of database connections, each entry
 * being five comma-separated fields: name, database, login, password and server. Appending returns
 * an error object that is empty on success, and reading returns the entries together with an
 * optional failure. The fixture installs a test application whose program folder is a fresh
 * temporary directory, so ArchivoBases resolves into it. Later tests use POSIX file-size limits,
 * signals, fork and pipes to force partial writes and appends by another process at the same time.
 */
#include "startup/bases_txt.h"

#include "platform/ui/aplicacion.h"
#include "support/aplicacion_prueba.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace startup;

class BasesTxt : public ::testing::Test {
protected:
    // Each test installs its own application, pointed at its own temporary folder.
    void SetUp() override {
        auto a = std::make_unique<ui::AplicacionPrueba>();
        a->carpetaPrograma = dir.path();
        app = std::make_unique<ui::AplicacionInstalada>(std::move(a));
    }
    QString Ruta(const QString& n = QStringLiteral("BASES.TXT")) const { return dir.filePath(n); }
    void Escribir(const QByteArray& b, const QString& n = QStringLiteral("BASES.TXT")) {
        QFile f(Ruta(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    // A missing file reads as empty, so tests that care whether the file exists check with
    // QFile::exists.
    QByteArray Leer() const {
        QFile f(Ruta());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
    std::unique_ptr<ui::AplicacionInstalada> app;
};

TEST_F(BasesTxt, PrimerRegistroCreaUnaLineaConCrLf) {
    // Each field is trimmed before writing.
    ASSERT_FALSE(AgregarEntradaBase(ArchivoBases(), QStringLiteral(" DEMO / SRV1 "), QStringLiteral(" demo"),
                                    QStringLiteral("sa "), QStringLiteral(" Q1w2 "), QStringLiteral("srv1:1433 ")));
    EXPECT_EQ(Leer(), QByteArray("DEMO / SRV1,demo,sa,Q1w2,srv1:1433\r\n"));
    // The new file must not be readable by group or others.
    EXPECT_EQ(QFile(Ruta()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);

    ASSERT_FALSE(AgregarEntradaBase(ArchivoBases(), QStringLiteral("B / S"), QStringLiteral("b"),
                                    QStringLiteral("u"), QStringLiteral("c"), QStringLiteral("s")));
    EXPECT_EQ(Leer(), QByteArray("DEMO / SRV1,demo,sa,Q1w2,srv1:1433\r\nB / S,b,u,c,s\r\n"));
}

// A last line without its line end gets a lone CR before the new entry, and
// the readers then see two entries.
TEST_F(BasesTxt, UltimaLineaSinFinRecibeUnCrSolo) {
    // A file ending in CR LF gets the entry appended as is. Trailing blanks after the last CR LF
    // count as an unfinished line but still get no CR. An empty file gets only the new entry.
    const struct { QByteArray antes; QByteArray despues; } casos[] = {
        {"A / X,a,u,p,x", "A / X,a,u,p,x\rB / S,b,u,c,s\r\n"},
        {"A / X,a,u,p,x\r\n", "A / X,a,u,p,x\r\nB / S,b,u,c,s\r\n"},
        {"A / X,a,u,p,x\r\n   ", "A / X,a,u,p,x\r\n   B / S,b,u,c,s\r\n"},
        {"", "B / S,b,u,c,s\r\n"},
    };
    for (const auto& c : casos) {
        Escribir(c.antes);
        ASSERT_FALSE(AgregarEntradaBase(ArchivoBases(), QStringLiteral("B / S"), QStringLiteral("b"),
                                        QStringLiteral("u"), QStringLiteral("c"), QStringLiteral("s")));
        EXPECT_EQ(Leer(), c.despues) << c.antes.toStdString();
    }
    Escribir("A / X,a,u,p,x");
    ASSERT_FALSE(AgregarEntradaBase(ArchivoBases(), QStringLiteral("B / S"), QStringLiteral("b"),
                                    QStringLiteral("u"), QStringLiteral("c"), QStringLiteral("s")));
    const LecturaBases l = LeerBases(ArchivoBases());
    EXPECT_FALSE(l.fallo);
    ASSERT_EQ(l.entradas.size(), 2);
    // Reading splits at the lone CR, so the first entry's server is "x" and the appended one
    // follows it.
    EXPECT_EQ(l.entradas[0].Servidor, QStringLiteral("x"));
    EXPECT_EQ(l.entradas[1].Nombre, QStringLiteral("B / S"));
}

TEST_F(BasesTxt, Windows1252EnAmbosSentidos) {
    ASSERT_FALSE(AgregarEntradaBase(ArchivoBases(), QStringLiteral("AÑO / SRV"), QStringLiteral("año€"),
                                    QStringLiteral("u"), QStringLiteral("c"), QStringLiteral("srv")));
    // The text is written in Windows-1252 and must read back unchanged.
    EXPECT_EQ(Leer(), QByteArray("A\xD1O / SRV,a\xF1o\x80,u,c,srv\r\n"));
    const LecturaBases l = LeerBases(ArchivoBases());
    ASSERT_EQ(l.entradas.size(), 1);
    EXPECT_EQ(l.entradas[0].DbName, QStringLiteral("año€"));
}

TEST_F(BasesTxt, LecturaDeCamposComoElLectorDeLaFamilia) {
    // Line ends separate fields like commas; blanks before a field are dropped;
    // quotes are taken off; a blank name is read too (the list skips it).
    Escribir("A / X,  a,u,p,x\r\n\"B , Y\",b,\"u\",p\ry\nC,c\r\nu,p,z\r\n , ,u,p,w\r\n\r\n");
    const LecturaBases l = LeerBases(ArchivoBases());
    EXPECT_FALSE(l.fallo);
    ASSERT_EQ(l.entradas.size(), 4);
    EXPECT_EQ(l.entradas[0].DbName, QStringLiteral("a"));
    EXPECT_EQ(l.entradas[1].Nombre, QStringLiteral("B , Y"));
    EXPECT_EQ(l.entradas[1].Usuario, QStringLiteral("u"));
    EXPECT_EQ(l.entradas[1].Servidor, QStringLiteral("y"));
    EXPECT_EQ(l.entradas[2].Servidor, QStringLiteral("z"));
    EXPECT_EQ(l.entradas[3].Nombre, QString());
}

// A quote typed into a box reaches the file as it stands; it must not make
// the reader run past the line and shift every later entry.
TEST_F(BasesTxt, ComillaSueltaNoCruzaLaLinea) {
    const struct { const char* base; const char* leida; } casos[] = {
        {"\"abc", "\"abc"}, {"ab\"c", "ab\"c"}, {"\"a\"b", "\"a\"b"}};
    for (const auto& c : casos) {
        Escribir("");
        const QString base = QString::fromLatin1(c.base);
        ASSERT_FALSE(AgregarEntradaBase(ArchivoBases(), NombreEntradaBase(base, QStringLiteral("s")), base,
                                        QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("s")));
        ASSERT_FALSE(AgregarEntradaBase(ArchivoBases(), QStringLiteral("B / S"), QStringLiteral("b"),
                                        QStringLiteral("u"), QStringLiteral("c"), QStringLiteral("s")));
        const LecturaBases l = LeerBases(ArchivoBases());
        EXPECT_FALSE(l.fallo) << c.base;
        ASSERT_EQ(l.entradas.size(), 2) << c.base;
        EXPECT_EQ(l.entradas[0].DbName, QString::fromLatin1(c.leida));
        EXPECT_EQ(l.entradas[0].Servidor, QStringLiteral("s"));
        EXPECT_EQ(l.entradas[1].Nombre, QStringLiteral("B / S"));
    }
}

// The format has no quoting for a comma or a line break, and drops the quotes
// of a field wholly in double quotes: such a field is refused and nothing is
// written, so no entry ever reads back shifted or changed.
TEST_F(BasesTxt, CampoQueElArchivoNoGuardaSeRechaza) {
    // This line must survive every refused append byte for byte.
    Escribir("A / X,a,u,p,x\r\n");
    const struct {
        int campo;   // 0 name, 1 database, 2 login, 3 password, 4 server
        const char* valor;
        const char* enMotivo;
    } casos[] = {
        {1, "DE,MO", "base de datos contiene una coma"},
        {4, "srv,1433", "servidor contiene una coma"},
        {2, "sa,x", "usuario contiene una coma"},
        {0, "DE,MO / S", "nombre de la conexión contiene una coma"},
        {1, "DE\nMO", "salto de línea"},
        {4, "s\rt", "salto de línea"},
        {1, "\"DEMO\"", "comillas dobles"},
    };
    for (const auto& c : casos) {
        // Each case starts from five valid fields and puts the bad value into one of them.
        QString campos[5] = {QStringLiteral("B / S"), QStringLiteral("b"), QStringLiteral("u"), QStringLiteral("c"),
                             QStringLiteral("s")};
        campos[c.campo] = QString::fromUtf8(c.valor);
        // The reason names the offending field and the BASES.TXT file.
        const QString motivo = MotivoEntradaNoRegistrable(campos[0], campos[1], campos[2], campos[3], campos[4]);
        EXPECT_TRUE(motivo.contains(QString::fromUtf8(c.enMotivo))) << c.valor << " " << motivo.toStdString();
        EXPECT_TRUE(motivo.contains(QStringLiteral("BASES.TXT")));
        const auto fallo = AgregarEntradaBase(ArchivoBases(), campos[0], campos[1], campos[2], campos[3], campos[4]);
        ASSERT_TRUE(fallo) << c.valor;
        // The refused append reports the same text as the reason check.
        EXPECT_EQ(fallo->Descripcion, motivo);
        EXPECT_EQ(Leer(), QByteArray("A / X,a,u,p,x\r\n")) << c.valor;
    }
    // The password is never shown; quotes inside a field are stored as typed.
    EXPECT_FALSE(MotivoEntradaNoRegistrable(QStringLiteral("B / S"), QStringLiteral("b"), QStringLiteral("u"),
                                            QStringLiteral("se,creta"), QStringLiteral("s"))
                     .contains(QStringLiteral("se,creta")));
    // Quotes that do not wrap the whole field are accepted, even a lone quote as password.
    EXPECT_TRUE(MotivoEntradaNoRegistrable(QStringLiteral("\"A\"B / S"), QStringLiteral("\"A\"B"),
                                           QStringLiteral("u"), QStringLiteral("\""), QStringLiteral("s"))
                    .isEmpty());
}

TEST_F(BasesTxt, UltimaEntradaIncompletaFallaAlFinal) {
    // The second entry has only two fields. Reading fails with error 62 but still returns the
    // complete entry before it.
    Escribir("A / X,a,u,p,x\r\nB / Y,b\r\n");
    const LecturaBases l = LeerBases(ArchivoBases());
    ASSERT_TRUE(l.fallo);
    EXPECT_EQ(l.fallo->Numero, 62);
    ASSERT_EQ(l.entradas.size(), 1);
    EXPECT_EQ(l.entradas[0].Nombre, QStringLiteral("A / X"));
}

// A line the disk took only in part (here a size limit) is taken back: the
// file stays as it was, and a file the failed write created goes.
TEST_F(BasesTxt, UnaLineaEscritaAMediasSeDeshace) {
    const QByteArray anterior("A / X,a,u,p,x\r\n");
    for (const bool existia : {true, false}) {
        SCOPED_TRACE(existia ? "existía" : "nuevo");
        QFile::remove(Ruta());
        if (existia) Escribir(anterior);
        rlimit antes {};
        getrlimit(RLIMIT_FSIZE, &antes);
        // With SIGXFSZ ignored, a write past the size limit fails instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite = antes;
        // The limit allows only 5 bytes of the new line. The existing 15-byte line gives a limit
        // of 20; with no file the limit is 5.
        limite.rlim_cur = rlim_t(anterior.size() * (existia ? 1 : 0) + 5);
        setrlimit(RLIMIT_FSIZE, &limite);
        const auto fallo = AgregarEntradaBase(ArchivoBases(), QStringLiteral("B / S"), QStringLiteral("b"),
                                              QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("s"));
        // The old limit and signal action are restored before asserting, so the test output and
        // later tests can write freely.
        setrlimit(RLIMIT_FSIZE, &antes);
        std::signal(SIGXFSZ, SIG_DFL);
        ASSERT_TRUE(fallo);
        EXPECT_EQ(fallo->Numero, 61);
        // A file that the failed append created is removed again.
        EXPECT_EQ(QFile::exists(Ruta()), existia);
        EXPECT_EQ(Leer(), existia ? anterior : QByteArray());
    }
}

// Another program of the suite appends its lines while ours fail (a size
// limit on this process only, from the start or reached as the file grows):
// every line of the other's stays, whole, and also the file the other made
// while ours failed; of ours only whole lines are left.
TEST_F(BasesTxt, LasLineasDeOtroProgramaSeConservanCuandoLaNuestraFalla) {
    const QByteArray anterior("A / X,a,u,p,x\r\n"), nuestra("B / S,b,u,p,s");
    const struct {
        const char* nombre;
        bool existia;
        qint64 limite;   // over the file's size before
    } casos[] = {{"sin archivo", false, 0}, {"con archivo", true, 40}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        QFile::remove(Ruta());
        if (c.existia) Escribir(anterior);
        int senal[2];
        ASSERT_EQ(::pipe(senal), 0);
        const QByteArray ruta = QFile::encodeName(Ruta());
        constexpr int kLineasDelOtro = 3000;
        // The fork comes before setrlimit, so the child keeps the old, higher limit. The pipe
        // holds the child back until our limit is in place, so both sets of writes overlap.
        const pid_t otro = ::fork();
        if (otro == 0) {
            char listo;
            ::close(senal[1]);
            if (::read(senal[0], &listo, 1) != 1) ::_exit(1);
            // With O_APPEND, each of the child's lines lands at the current end of the file.
            const int fd = ::open(ruta.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
            for (int i = 0; i < kLineasDelOtro && fd >= 0; ++i) {
                const QByteArray linea = "OTRO" + QByteArray::number(i) + " / S,o,u,p,s\r\n";
                // A short write makes the child exit with 1, which the parent's status check
                // catches.
                if (::write(fd, linea.constData(), size_t(linea.size())) != linea.size()) ::_exit(1);
            }
            ::_exit(0);
        }
        ASSERT_GT(otro, 0);
        ::close(senal[0]);
        rlimit antes {};
        getrlimit(RLIMIT_FSIZE, &antes);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite = antes;
        limite.rlim_cur = rlim_t((c.existia ? anterior.size() : 0) + c.limite);
        setrlimit(RLIMIT_FSIZE, &limite);
        ASSERT_EQ(::write(senal[1], "y", 1), 1);
        ::close(senal[1]);
        int fallos = 0;
        for (int i = 0; i < 200; ++i)
            if (AgregarEntradaBase(ArchivoBases(), QStringLiteral("B / S"), QStringLiteral("b"), QStringLiteral("u"),
                                   QStringLiteral("p"), QStringLiteral("s")))
                ++fallos;
        setrlimit(RLIMIT_FSIZE, &antes);
        std::signal(SIGXFSZ, SIG_DFL);
        int estado = 0;
        ASSERT_EQ(::waitpid(otro, &estado, 0), otro);
        // A clean exit of 0 means all of the child's lines were written whole.
        ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
        EXPECT_GT(fallos, 0);

        const QByteArray texto = Leer();
        ASSERT_TRUE(texto.endsWith("\r\n"));
        // Splitting at LF leaves an empty last piece after the final CR LF, which is then dropped.
        QList<QByteArray> lineas = texto.split('\n');
        lineas.removeLast();
        QSet<int> delOtro;
        for (const QByteArray& l : std::as_const(lineas)) {
            // A lone CR may open ours (the line before ours was not blank).
            const QByteArray linea = (l.startsWith('\r') && l.size() > 1 ? l.mid(1) : l).chopped(1);
            if (linea.startsWith("OTRO")) {
                bool ok = false;
                // The number between "OTRO" and the first blank must rebuild exactly the child's
                // line.
                const int i = linea.mid(4, linea.indexOf(' ') - 4).toInt(&ok);
                EXPECT_TRUE(ok && linea == "OTRO" + QByteArray::number(i) + " / S,o,u,p,s") << linea.constData();
                // Each of the child's lines must appear only once.
                EXPECT_FALSE(delOtro.contains(i));
                delOtro.insert(i);
            } else {
                // Any other line must be one of ours, complete, or the original line.
                EXPECT_TRUE(linea == nuestra || linea + "\r\n" == anterior) << linea.constData();
            }
        }
        EXPECT_EQ(delOtro.size(), kLineasDelOtro);
        // Even in the "sin archivo" case the file remains, since the child created it while our
        // appends failed.
        EXPECT_EQ(QFile::exists(Ruta()), true);
    }
}

TEST_F(BasesTxt, ArchivoAusenteYNombreSinDistinguirMayusculas) {
    // A missing file gives no entries and no failure.
    EXPECT_TRUE(LeerBases(ArchivoBases()).entradas.isEmpty());
    EXPECT_FALSE(LeerBases(ArchivoBases()).fallo);
    Escribir("A / X,a,u,p,x\r\n", QStringLiteral("bases.txt"));
    // A file named in lower case is still found, and its real name is returned.
    EXPECT_EQ(ArchivoBases(), Ruta(QStringLiteral("bases.txt")));
    EXPECT_EQ(LeerBases(ArchivoBases()).entradas.size(), 1);
}

TEST(BasesTxtNombre, BaseYServidorEnMayusculasSinPuerto) {
    // Both parts are trimmed and upper-cased, and the port after ':' is dropped, so " srv\sql:1433
    // " becomes "SRV\SQL".
    EXPECT_EQ(NombreEntradaBase(QStringLiteral(" demo "), QStringLiteral(" srv\\sql:1433 ")),
              QStringLiteral("DEMO / SRV\\SQL"));
    EXPECT_EQ(NombreEntradaBase(QStringLiteral("Demo"), QStringLiteral("sqlite")), QStringLiteral("DEMO / SQLITE"));
}

}  // namespace
