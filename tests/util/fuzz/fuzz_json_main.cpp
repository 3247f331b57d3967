// Fuzz driver for the sanitizer build (scripts/fuzz-json.sh): random and
// mutated texts through the JSON reader and the script interpreter for a
// given number of seconds. Any crash, hang or sanitizer report ends the run;
// a broken rule prints the input and exits with 1.
#include "ejercicio.h"
#include "support/dialogos_guionados.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int segundos = argc > 1 ? std::atoi(argv[1]) : 60;
    const unsigned long long semilla = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    auto propios = std::make_unique<ui::DialogosGuionados>();
    ui::DialogosGuionados& dialogos = *propios;
    ui::DialogosInstalados instalados(std::move(propios));

    generador_json::Azar azar(semilla);
    QElapsedTimer reloj;
    reloj.start();
    long long rondas = 0;
    while (reloj.elapsed() < segundos * 1000LL) {
        const QString texto = generador_json::Entrada(azar);
        const QString fallo = generador_json::Ejercitar(texto, dialogos);
        if (!fallo.isEmpty()) {
            std::fprintf(stderr, "ronda %lld: %s\nentrada: %s\n", rondas, qPrintable(fallo),
                         texto.toUtf8().constData());
            return 1;
        }
        ++rondas;
    }
    std::printf("fuzz_json: %lld entradas en %d s (semilla %llu), sin fallos\n", rondas, segundos, semilla);
    return 0;
}
