#pragma once
// Module-level state written at start-up and read everywhere: the login state
// beyond the application user and password, and the settings loaded once.
#include <QString>
#include <QtGlobal>

namespace startup {

// Login state.
extern QString gSeccionPC;            // workstation key, at most 50 characters
extern QString gCaja;                 // till; "1" when the start-up string names none
extern QString gParametroAdicional;   // extra parameter of the launching program
extern QString gCadenaDSN;            // report connect text (holds the SQL password: never log it)
extern qint16 gTimeOut;               // command time-out of the main connection, seconds
extern QString gCarpetaPrograma;      // program folder with its trailing separator
extern QString gArchivoAyuda;         // the program's help file

// Settings of the start-up (read by other subsystems without further queries).
extern QString gTablaConfiguracion;
extern QString gCantidadDecimales;
extern bool gUtilizarFechaDia;
extern bool gMaderera;
extern bool gUsaFacturaProforma;
extern QString gArchivoTareas;
extern QString gUNegocio;
extern QString gClasesPUsa;
extern QString gCondicionIva;
extern qint16 gCondIvaEmpresa;
extern QString gTopDefault;
extern qint32 gCFondo;
extern qint32 gCLetra;

// The other loaded settings, each named after its key.
struct AjustesInicio {
    bool MostrarStockenConsultas = false;
    bool EXIGECLAVECONSULTALIKEARTICULOS = false;
    bool UsaConsultaLike = false;
    bool UsaMultilesMonedas = false;
    bool USACCOSTO = false;
    bool USA_STK_STOCK_UDKG = false;
    bool SS_BloqueoActivo = false;
    bool AsignacionAutomaticaDeLoteING = false;
    bool AsignacionAutomaticaDeLoteINGOP = false;
    bool RazonSocialPorUneg = false;
    bool V_ModificaCPrecio = false;
    bool C_ModificaCPrecio = false;
    bool PideClave_StockNeg = false;
    bool PideClave_MarkUpBase = false;
    bool PideClave_LimiteCredito = false;
    bool ModuloOrdenDeTrabajo = false;
    bool VALIDACODIGOBARRA = false;
    QString TituloClientes;
    QString TituloProveedores;
    QString UNIDADDEMEDIDA_M3;
    QString UNIDADDEMEDIDA_BL;
    QString UNIDADDEMEDIDA_KG;
    QString MAD_TIRAS;
    QString MAD_P2;
    QString MAD_ML;
    QString MAD_M2;
    QString MAD_HOJAS;
    QString MAD_ML_P2;
    QString MAD_M2_P2;
    QString MAD_ML_M2;
    QString CuentaCtroDist;
    qint16 PERIODO = 0;
    double MaxDto = 0;
    double MaxDtoProforma = 0;
};
extern AjustesInicio gAjustesInicio;

// White, as the start-up sets the background colour before loading.
constexpr qint32 kColorBlanco = 0xFFFFFF;
// Cyan in the platform's colour value (red in the low byte).
constexpr qint32 kColorCian = 0xFFFF00;

// Back to the values of a fresh process (tests start each case from here).
void ReiniciarEstadoInicio();

}  // namespace startup
