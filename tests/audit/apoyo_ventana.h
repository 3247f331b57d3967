#pragma once
// The start-up window loaded on the demo database through the program's own
// start-up (command line, login and view list).
#include "audit/frm_principal.h"
#include "db/db_dll.h"
#include "startup/dialogos_inicio.h"
#include "startup/estado_inicio.h"
#include "support/entorno_prueba.h"

#include <memory>

namespace prueba {

class VentanaEnDemo : public PruebaConDemo {
protected:
    void SetUp() override {
        PruebaConDemo::SetUp();
        startup::ReiniciarEstadoInicio();
        db::ReiniciarInstanciasDB();
        entorno().App().lineaComandos = QStringLiteral(
            "@Server=PC/sqlite:1433; @DbName=DEMO; @Usuario=ADMINISTRADOR; @Password=admin; @Caja=1;");
        entorno().App().ahora = EntornoPrueba::Referencia();
        entorno().App().alTerminar = [](int codigo) { throw codigo; };
        ventana = std::make_unique<audit::FrmPrincipal>();
        ventana->Form_Load();
    }
    void TearDown() override {
        ventana.reset();
        startup::CartelCerrar();
        db::ReiniciarInstanciasDB();
        PruebaConDemo::TearDown();
    }
    std::unique_ptr<audit::FrmPrincipal> ventana;
};

}  // namespace prueba
