#pragma once
// The start-up window loaded on the demo database through the program's own
// start-up (command line, login and view list).
#include "audit/apoyo_consultas.h"
#include "audit/frm_principal.h"
#include "grid/modelo_grilla.h"
#include "grid/vq_db_grid.h"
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
    // The menu column of each row of a query, and of each data row the grid shows.
    QList<qint64> Menus(const QString& sql) {
        QList<qint64> r;
        for (const QString& m : ColumnaDeConsulta(sql))
            r << m.toLongLong();
        return r;
    }
    QList<qint64> MenusDeLaPagina() {
        const grid::ModeloGrilla& g = ventana->VqDbGrid1->Grilla();
        const int col = ventana->VqDbGrid1->IndexColGrid(QStringLiteral("menu"));
        QList<qint64> r;
        for (int f = 1; f <= g.FilasDatos(); ++f)
            r << g.TextMatrix(f, col).toLongLong();
        return r;
    }

    std::unique_ptr<audit::FrmPrincipal> ventana;
};

}  // namespace prueba
