// The whole row sequence the builder writes for the demo's fixed vouchers.
#include "printdata/apoyo_generador.h"

namespace {

using Generador = prueba::GeneradorConDemo;

TEST_F(Generador, Volcado) {
    for (const char* id : {"000500000001A", "000500000001B", "000500000002A"}) {
        Generar(QStringLiteral("FC"), QString::fromLatin1(id));
        for (const QString& f : Renglones()) std::printf("%s\n", qPrintable(f));
        for (const QString& f : ColumnasComprobante(QString::fromLatin1(id))) std::printf("== %s\n", qPrintable(f));
    }
}

}  // namespace
