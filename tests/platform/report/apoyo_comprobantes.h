#pragma once
// The report engine over the demo database with the database object open on
// it, as a voucher print needs: this workstation's key and the currency
// digits set, the program folder as the report folder.
#include "apoyo_reporte.h"
#include "db/db_dll.h"
#include "startup/estado_inicio.h"
#include "startup/frm_acceso.h"
#include "startup/inicio.h"

namespace prueba {

inline const QString kPuestoComprobantes = QStringLiteral("EQUIPO-CAJA1|ANA");

class ComprobantesConDemo : public ReporteConDemo {
protected:
    void SetUp() override {
        ReporteConDemo::SetUp();
        startup::ReiniciarEstadoInicio();
        startup::gSeccionPC = kPuestoComprobantes;
        startup::gCantidadDecimales = QStringLiteral("2");
        db::ReiniciarInstanciasDB();
        db::gDB().OpenServerADODB(false, 3, EntornoPrueba::CadenaConexion(), false, true, startup::VentanaAcceso);
        ASSERT_TRUE(db::gDB().gOpenFlag);
        startup::gDLLPrint().pPathSistema = entorno().Carpeta() + QStringLiteral("/");
    }
    void TearDown() override {
        db::ReiniciarInstanciasDB();
        startup::ReiniciarEstadoInicio();
        ReporteConDemo::TearDown();
    }
};

}  // namespace prueba
