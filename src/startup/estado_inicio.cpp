/*
 * Defines the start-up globals with the values of a fresh process. ReiniciarEstadoInicio sets
 * every one of them back to those values.
 */
#include "startup/estado_inicio.h"

namespace startup {

QString gSeccionPC;
QString gCaja;
QString gParametroAdicional;
QString gCadenaDSN;
qint16 gTimeOut = 0;
QString gCarpetaPrograma;
QString gArchivoAyuda;

QString gTablaConfiguracion;
QString gCantidadDecimales;
bool gUtilizarFechaDia = false;
bool gMaderera = false;
bool gUsaFacturaProforma = false;
QString gArchivoTareas;
QString gUNegocio;
QString gClasesPUsa;
QString gCondicionIva;
qint16 gCondIvaEmpresa = 0;
QString gTopDefault;
qint32 gCFondo = 0;
qint32 gCLetra = 0;
AjustesInicio gAjustesInicio;

// Must name every global defined above; one left out keeps its value between test cases.
// gAjustesInicio is reset by assigning a value-initialised struct, so its defaults come from its
// member initialisers.
void ReiniciarEstadoInicio() {
    gSeccionPC.clear();
    gCaja.clear();
    gParametroAdicional.clear();
    gCadenaDSN.clear();
    gTimeOut = 0;
    gCarpetaPrograma.clear();
    gArchivoAyuda.clear();
    gTablaConfiguracion.clear();
    gCantidadDecimales.clear();
    gUtilizarFechaDia = false;
    gMaderera = false;
    gUsaFacturaProforma = false;
    gArchivoTareas.clear();
    gUNegocio.clear();
    gClasesPUsa.clear();
    gCondicionIva.clear();
    gCondIvaEmpresa = 0;
    gTopDefault.clear();
    gCFondo = 0;
    gCLetra = 0;
    gAjustesInicio = AjustesInicio();
}

}  // namespace startup
