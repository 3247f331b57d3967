// A short, bounded fuzz run in every test run: random and mutated texts must
// never crash, hang or break the reader's and interpreter's rules.
#include "texto_legible.h"
#include "fuzz/ejercicio.h"
#include "support/dialogos_guionados.h"

#include <gtest/gtest.h>
#include <memory>

TEST(FuzzJson, EntradasAlAzarYMutadas) {
    auto propios = std::make_unique<ui::DialogosGuionados>();
    ui::DialogosGuionados& dialogos = *propios;
    ui::DialogosInstalados instalados(std::move(propios));
    generador_json::Azar azar(4242);
    for (int i = 0; i < 30000; ++i) {
        const QString texto = generador_json::Entrada(azar);
        ASSERT_EQ(generador_json::Ejercitar(texto, dialogos), QString())
            << "entrada " << i << ": " << texto.toStdString();
    }
}
