// The private folder in the temporary folder (no runtime folder) held by
// another user or replaced by a link: nothing in it or behind it is touched,
// every file the user names is written whole all the same, on both roads,
// and the user is told once what is wrong, whose it is and what to do.
#include "platform/ui/archivo_provisional.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/reemplazable.h"

#include "support/archivos_carpeta.h"
#include "support/dialogos_guionados.h"
#include "support/variable_entorno.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using prueba::Archivos;
using prueba::Contenido;
using prueba::Grabar;

constexpr uid_t kOtroUsuario = 65534;

struct Caso {
    const char* que;
    bool soloRoot;
    // Puts something not ours at `privada`; `aparte` is a folder of the test's.
    std::function<void(const QString& privada, const QString& aparte)> tomar;
    QStringList dice;   // what the notice says, beside the folder's name
    std::function<void(const QString& privada, const QString& aparte)> intacto;
};

class CarpetaPrivadaAjena : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { anterior_ = ui::PermitirArchivosAnonimos(GetParam()); }
    void TearDown() override { ui::PermitirArchivosAnonimos(anterior_); }
    bool anterior_ = true;
};

INSTANTIATE_TEST_SUITE_P(Rutas, CarpetaPrivadaAjena, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "anonimo" : "nombrado"; });

TEST_P(CarpetaPrivadaAjena, ElArchivoSeGrabaYSeAvisaUnaVez) {
    const Caso casos[] = {
        {"de otro usuario", true,
         [](const QString& privada, const QString&) {
             ASSERT_EQ(::mkdir(QFile::encodeName(privada).constData(), 0700), 0);
             Grabar(privada + QStringLiteral("/registro-ajeno"), "suyo");
             ASSERT_EQ(::chown(QFile::encodeName(privada + QStringLiteral("/registro-ajeno")).constData(),
                               kOtroUsuario, kOtroUsuario), 0);
             ASSERT_EQ(::chown(QFile::encodeName(privada).constData(), kOtroUsuario, kOtroUsuario), 0);
         },
         {QStringLiteral("pertenece a otro usuario"), QString::number(kOtroUsuario)},
         [](const QString& privada, const QString&) {
             struct stat datos {};
             ASSERT_EQ(::lstat(QFile::encodeName(privada).constData(), &datos), 0);
             EXPECT_TRUE(S_ISDIR(datos.st_mode));
             EXPECT_EQ(datos.st_uid, kOtroUsuario);
             EXPECT_EQ(Archivos(privada), QStringList{QStringLiteral("registro-ajeno")});
             EXPECT_EQ(Contenido(privada + QStringLiteral("/registro-ajeno")), QByteArray("suyo"));
         }},
        {"un enlace en su lugar", false,
         [](const QString& privada, const QString& aparte) {
             Grabar(aparte + QStringLiteral("/registro-ajeno"), "suyo");
             ASSERT_TRUE(QFile::link(aparte, privada));
         },
         {QStringLiteral("es un enlace simbólico")},
         [](const QString& privada, const QString& aparte) {
             EXPECT_TRUE(QFileInfo(privada).isSymLink());
             EXPECT_EQ(QFileInfo(privada).symLinkTarget(), aparte);
             EXPECT_EQ(Archivos(aparte), QStringList{QStringLiteral("registro-ajeno")});
             EXPECT_EQ(Contenido(aparte + QStringLiteral("/registro-ajeno")), QByteArray("suyo"));
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        if (c.soloRoot && ::geteuid() != 0) {
            std::cout << "[ SALTADO ] " << c.que << ": hace falta ser root para dar una carpeta a otro usuario\n";
            continue;
        }
        QTemporaryDir temporal, aparte, destino;
        ASSERT_TRUE(temporal.isValid() && aparte.isValid() && destino.isValid());
        const prueba::VariableEntorno tmp("TMPDIR", QFile::encodeName(temporal.path()));
        const prueba::VariableEntorno sesion("XDG_RUNTIME_DIR", QByteArray());
        const QString privada = temporal.filePath(QStringLiteral("vqauditoria-%1").arg(::geteuid()));
        c.tomar(privada, aparte.path());
        auto propios = std::make_unique<ui::DialogosGuionados>();
        ui::DialogosGuionados& dialogos = *propios;
        const ui::Reemplazo<ui::Dialogos> reemplazo(std::move(propios));

        // A new file, the same one replaced, one under a free name, and the
        // spreadsheet library's folder (which then lives without one).
        const QString informe = destino.filePath(QStringLiteral("informe.pdf"));
        QString error;
        EXPECT_TRUE(ui::GrabarArchivo(informe, "uno", &error)) << qPrintable(error);
        EXPECT_TRUE(ui::GrabarArchivo(informe, "dos", &error)) << qPrintable(error);
        EXPECT_EQ(Contenido(informe), QByteArray("dos"));
        ui::ArchivoProvisional nuevo(destino.filePath(QStringLiteral("libro.xlsx")));
        QString publicado;
        EXPECT_TRUE(nuevo.Crear(&error) && nuevo.Escribir("tres", &error) &&
                    nuevo.ConfirmarNuevo([&](int i) { return destino.filePath(QStringLiteral("libro-%1.xlsx").arg(i)); },
                                         &publicado, &error))
            << qPrintable(error);
        EXPECT_EQ(Contenido(publicado), QByteArray("tres"));
        {
            const ui::CarpetaProvisional auxiliares;
            EXPECT_TRUE(auxiliares.Ruta().isEmpty());
        }
        EXPECT_EQ(Archivos(destino.path()), (QStringList{QStringLiteral("informe.pdf"), QStringLiteral("libro-1.xlsx")}));
        c.intacto(privada, aparte.path());

        ASSERT_EQ(dialogos.preguntas.size(), 1);
        const QString& texto = dialogos.preguntas.first().texto;
        // What to ask the administrator in plain words; the variable for a technician after it.
        const QString pedido = QStringLiteral("Pida al administrador del equipo que borre %1: el programa la vuelve a "
                                              "crear, a su nombre.").arg(privada);
        EXPECT_LT(texto.indexOf(pedido), texto.indexOf(QStringLiteral("XDG_RUNTIME_DIR"))) << qPrintable(texto);
        for (const QString& d : c.dice + QStringList{privada, pedido, QStringLiteral("XDG_RUNTIME_DIR")})
            EXPECT_TRUE(texto.contains(d)) << qPrintable(d) << "\nen\n" << qPrintable(texto);
    }
}

}  // namespace
