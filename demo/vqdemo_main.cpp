#include "demo/generador.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::fprintf(stderr, "vqdemo: sin implementar\n");
    return 1;
}
