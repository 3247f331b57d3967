// A second program that appends audit rows, as the suite does all day: the
// other side of the two-process test of view saves. It opens the database
// named by its connection string in the given folder and appends one row per
// statement until it has written `maximo` rows or its standard input is
// closed, whichever comes first. After its first row it writes "listo"; at
// the end the number of rows it appended. Exit code 1 when a row failed.
//   vq_escritor_auditoria <folder> <connection string> <maximo>
#include "platform/ado/connection.h"
#include "platform/ui/aplicacion.h"
#include "support/aplicacion_prueba.h"

#include <QCoreApplication>

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace {

// Standard input was closed: the other side is done.
bool EntradaCerrada() {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) return false;
    char c;
    return read(STDIN_FILENO, &c, 1) <= 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "uso: vq_escritor_auditoria <carpeta> <cadena de conexión> <máximo>\n");
        return 2;
    }
    auto prueba = std::make_unique<ui::AplicacionPrueba>();
    prueba->carpetaPrograma = args.at(1);
    ui::AplicacionInstalada instalada(std::move(prueba));
    ado::Connection cnn;
    if (!cnn.Open(args.at(2))) {
        std::fprintf(stderr, "%s\n", qPrintable(cnn.errors().Item(0).Description));
        return 1;
    }
    const qint64 maximo = args.at(3).toLongLong();
    qint64 escritas = 0;
    while (escritas < maximo) {
        if (!cnn.Execute(QStringLiteral("INSERT INTO ss_auditoria (fechaHora, Usuario, Equipo, Programa, Accion, menu) "
                                        "SELECT '2026-12-14 10:00:00', 'ESCRITOR', 'OTRA', 'vqescritor', 'Alta', "
                                        "COALESCE(MAX(menu), 0) + 1 FROM ss_auditoria"))) {
            std::fprintf(stderr, "%s\n", qPrintable(cnn.errors().Item(0).Description));
            std::printf("%lld\n", static_cast<long long>(escritas));
            return 1;
        }
        if (++escritas == 1) {
            std::printf("listo\n");
            std::fflush(stdout);
        }
        if (EntradaCerrada()) break;
    }
    std::printf("%lld\n", static_cast<long long>(escritas));
    return 0;
}
