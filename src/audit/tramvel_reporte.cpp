// The report form's filter and printing: the filter rows, the summary report
// through the report-printing object and the detailed one through the form's
// own report control.
#include "audit/periodos.h"
#include "audit/tramvel.h"
#include "platform/kit/entrada_fecha.h"
#include "platform/kit/texto.h"
#include "platform/report/motor_reportes.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/dialogos.h"
#include "startup/configuracion.h"
#include "startup/estado_inicio.h"
#include "startup/inicio.h"
#include "startup/numeros.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <cmath>

namespace audit {

namespace {

using startup::FiltroReporte;

const QString kTituloAviso = QStringLiteral("Aviso al operador");
const QString kCancelado = QStringLiteral("El usuario ha cancelado el reporte");
// Error number returned by AsignarConexion when the connect text lacks the expected form.
constexpr qint32 kErrorArgumento = 5;
// The printer dialog's own "cancelled" error: the operator already knows.
constexpr qint32 kErrorSilencioso = 32755;

// A filter row for a single value: Desde and Hasta are both set to it.
FiltroReporte Fila(const QString& campo, const QString& valor, qint16 tipo, bool sinRecorte) {
    FiltroReporte f;
    f.Campo = campo;
    f.Desde = valor;
    f.Hasta = valor;
    f.Tipo = tipo;
    f.SinRecorte = sinRecorte;
    return f;
}

// Rounds and then left-pads with zeros: 12 with 4 digits gives "0012", and 345 with 8 gives
// "00000345".
QString Ceros(double valor, int digitos) {
    return QStringLiteral("%1").arg(std::llround(valor), digitos, 10, QLatin1Char('0'));
}

// A single-quoted formula literal with its inner quotes doubled: O'Brien becomes 'O''Brien'.
QString LiteralFormula(const QString& texto) {
    QString r = texto;
    r.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + r + QLatin1Char('\'');
}

}  // namespace

// A report date: empty, or a date rewritten in the short form. A text that is
// no date stops the report with the date check's message.
bool Tramvel::FechaDelReporte(const QString& campo, QString& fecha) {
    // Cleared first so that an empty or rejected box leaves no date in the filter.
    fecha.clear();
    QLineEdit* caja = Caja(campo);
    // The toolbar's buttons take no focus: a date left half typed is read whole.
    kit::EntradaFecha::Terminar(caja);
    const QString texto = caja ? caja->text().trimmed() : QString();
    // An empty box is not an error; that side of the date range stays open.
    if (texto.isEmpty()) return true;
    const QDate d = LeerFecha(texto);
    if (d.isValid()) {
        // A valid date reaches the filter in the short form, whatever form it was typed in.
        fecha = FechaCorta(d);
        return true;
    }
    ui::dialogos().Mensaje(QStringLiteral("La fecha ingresada no es correcta!!"),
                           ui::kSoloAceptar + ui::kIconoInformacion, QStringLiteral("Aviso al operador..."));
    caja->setFocus(Qt::OtherFocusReason);
    return false;
}

void Tramvel::EmitirReporte() {
    // Rebuilt on every run as five default rows, so a filter set by an earlier run, such as a
    // voucher number, never carries over.
    FiltrosReporte = QList<FiltroReporte>(5);
    QString desde, hasta;
    // Desde is checked before Hasta, and the first bad date stops the run with its box focused.
    if (!FechaDelReporte(QStringLiteral("FECHA_DESDE"), desde)) return;
    if (!FechaDelReporte(QStringLiteral("FECHA_HASTA"), hasta)) return;
    // Upper-cased to match the UPPERCASE column in the filter, so the user name matches in any
    // case.
    const QString usuario = Cmb_U0->currentText().trimmed().toUpper();
    const bool detallado = chkDetallado->isChecked();

    // Row 1 always holds the date range; only its column differs between the two reports.
    FiltroReporte& fechas = FiltrosReporte[1];
    fechas.Desde = desde;
    fechas.Hasta = hasta;
    fechas.Tipo = startup::kFiltroFecha;
    if (detallado) {
        FiltrosReporte[0] = Fila(QStringLiteral("UPPERCASE({V_MV_CPTEACCIONES.Usuario})"), usuario,
                                 startup::kFiltroTexto, true);
        fechas.Campo = QStringLiteral("{V_MV_CPTEACCIONES.FechaHora}");
        // Types are stored right-aligned ("  FC"): both sides are compared trimmed.
        FiltrosReporte[2] = Fila(QStringLiteral("{V_MV_CPTEACCIONES.TC}"), Caja(QStringLiteral("TC"))->text().trimmed().toUpper(),
                                 startup::kFiltroTexto, false);
        QLineEdit* cajaSucursal = Caja(QStringLiteral("Sucursal"));
        QLineEdit* cajaNumero = Caja(QStringLiteral("Numero"));
        QLineEdit* cajaLetra = Caja(QStringLiteral("Letra"));
        const double sucursal = startup::NumeroInicial(cajaSucursal->text().trimmed());
        const double numero = startup::NumeroInicial(cajaNumero->text().trimmed());
        const QString letra = cajaLetra->text().trimmed().toUpper();
        // The voucher filter needs both a branch and a number above zero; otherwise row 3 stays
        // empty and the boxes keep what was typed. Example: branch 12, number 345 and letter a
        // give boxes 0012, 00000345 and A, and the key 001200000345A.
        if (sucursal > 0 && numero > 0) {
            const QString s = Ceros(sucursal, 4);
            const QString n = Ceros(numero, 8);
            cajaSucursal->setText(s);
            cajaNumero->setText(n);
            cajaLetra->setText(letra);
            FiltrosReporte[3] = Fila(QStringLiteral("{V_MV_CPTEACCIONES.IDCOMPROBANTE}"), s + n + letra,
                                     startup::kFiltroTexto, true);
        }
        // An empty action selection adds no action filter; otherwise the shown text is turned into
        // its stored code.
        if (!Cmb_Tipo_Accion->currentText().isEmpty())
            FiltrosReporte[4] = Fila(QStringLiteral("{V_MV_CPTEACCIONES.TIPO_ACCION}"),
                                     CodigoAccion(Cmb_Tipo_Accion->currentText()), startup::kFiltroTexto, true);
    } else {
        FiltrosReporte[0] = Fila(QStringLiteral("UPPERCASE({Control_Acceso.NombreUsuario})"), usuario,
                                 startup::kFiltroTexto, true);
        fechas.Campo = QStringLiteral("{control_acceso.ingreso}");
    }

    QString formula, error;
    startup::ErrorRutina fallo;
    // A failed build leaves its reason in fallo. A message from either source stops the run before
    // anything prints.
    if (!startup::ArmarFormulaFiltros(FiltrosReporte, formula, error, &fallo))
        error = fallo.Description;
    if (!error.trimmed().isEmpty()) {
        ui::dialogos().Mensaje(error, ui::kSoloAceptar + ui::kIconoCritico, kTituloAviso);
        return;
    }

    // The company name from the configuration goes into the first title formula as a quoted
    // literal.
    const QString empresa = QStringLiteral("EMPRESA = ") + LiteralFormula(startup::Cfg(QStringLiteral("NOMBRE")));
    // A single empty sort field, which Reporte writes into the control's first sort slot.
    const QStringList orden{QString()};
    const QString vacio = QStringLiteral("");
    kit::DLL_Print& impresion = startup::gDLLPrint();
    // The detailed report runs through the form's own report control, and the summary one through
    // the shared printing object.
    if (detallado) {
        CrystalReport1.DescartarDatosGuardados = true;
        // Reporte reports its own failures, so this path always goes on to TerminarImpresion
        // below.
        Reporte(QStringLiteral("rp_cn069D"), orden, formula, startup::gCadenaDSN, empresa, vacio, vacio, vacio,
                QString(), vacio, vacio, vacio);
    } else if (!impresion.ImprimirReporte(QStringLiteral("rp_cn069"), orden, formula, startup::gCadenaDSN, empresa,
                                          vacio, vacio, vacio, QString(), vacio, vacio, vacio)) {
        // The failure ends the run; the operator is told what went wrong.
        conexionEnUso_ = startup::gCadenaDSN;
        // The operator's cancel gets its own notice and the silent code gets none. Any other error
        // is shown with the connect text masked.
        if (impresion.ErrorNumero == kit::DLL_Print::kErrorCancelado)
            ui::dialogos().Mensaje(kCancelado, ui::kSoloAceptar + ui::kIconoInformacion, ui::app().NombreEjecutable());
        else if (impresion.ErrorNumero != kErrorSilencioso)
            ui::dialogos().Mensaje(QStringLiteral("Ha ocurrido el siguiente error: ") +
                                       QString::number(impresion.ErrorNumero) + QLatin1Char(' ') +
                                       SinSecretos(impresion.ErrorDescripcion),
                                   ui::kSoloAceptar + ui::kIconoCritico, kTituloAviso);
        return;
    }
    // Reached after the detailed report and after a successful summary one.
    impresion.TerminarImpresion(20);
}

void Tramvel::Reporte(const QString& NombreRep, const QStringList& Orden, const QString& Formula,
                      const QString& gConnString, const QString& TituloParametro, const QString& TituloParametro1,
                      const QString& TituloParametro2, const QString& TituloParametro3,
                      const QString& TituloParametro4, const QString& SR1, const QString& SR2, const QString& SR3) {
    // The folder is required even when the report name carries its own path.
    QString carpeta = startup::gDLLPrint().pPathSistema;
    if (carpeta.trimmed().isEmpty()) {
        ui::dialogos().Mensaje(QStringLiteral("Se debe informar la Variable pPathSistema$ del Control DLL_Print"),
                               ui::kSoloAceptar + ui::kIconoCritico, kTituloAviso);
        return;
    }
    carpeta = kit::Texto().CarpetaConBarra(carpeta);
    // Set before connecting, so every error text shown from here on has the connect text masked by
    // SinSecretos.
    conexionEnUso_ = gConnString;

    // A failed step asks Abort/Retry/Ignore: Retry runs it again, Ignore goes
    // on with the next one, Abort leaves without printing.
    const auto conectar = [&]() -> bool {
        for (;;) {
            qint32 numero = 0;
            QString descripcion;
            if (AsignarConexion(gConnString, numero, descripcion)) return true;
            const int r = ui::dialogos().Mensaje(QStringLiteral("Ha ocurrido el siguiente error: ") +
                                                     QString::number(numero) + QLatin1Char(' ') +
                                                     SinSecretos(descripcion) + QStringLiteral(" ContErr% = 0"),
                                                 ui::kAbortarReintentarIgnorar + ui::kIconoCritico, kTituloAviso);
            // Retry loops back. Ignore returns true and the caller goes on without the connection.
            // Abort returns false.
            if (r == ui::kReintentar) continue;
            return r == ui::kIgnorar;
        }
    };

    // An empty connect text skips the connection step.
    if (!gConnString.trimmed().isEmpty() && !conectar()) return;
    // A name with a slash or backslash is used as is; otherwise rp_cn069D becomes the folder
    // followed by rp_cn069D.rpt.
    CrystalReport1.ArchivoReporte = NombreRep.contains(QLatin1Char('\\')) || NombreRep.contains(QLatin1Char('/'))
                                        ? NombreRep
                                        : carpeta + NombreRep + QStringLiteral(".rpt");
    CrystalReport1.FormulaSeleccion = Formula;
    const QString* titulos[] = {&TituloParametro, &TituloParametro1, &TituloParametro2, &TituloParametro3,
                                &TituloParametro4};
    // A null title leaves its formula unchanged, while an empty non-null one overwrites it.
    // EmitirReporte passes QString() as the fifth title, so Formulas[4] is kept.
    for (int i = 0; i < 5; ++i)
        if (!titulos[i]->isNull()) CrystalReport1.Formulas[i] = *titulos[i];
    for (qsizetype i = 0; i < Orden.size(); ++i) {
        while (CrystalReport1.CamposOrden.size() <= i) CrystalReport1.CamposOrden.append(QString());
        CrystalReport1.CamposOrden[i] = Orden.at(i);
    }
    // Each named subreport is selected and connected in turn; Abort at any of them leaves without
    // printing.
    for (const QString* sr : {&SR1, &SR2, &SR3}) {
        if (sr->trimmed().isEmpty()) continue;
        CrystalReport1.SeleccionarSubreporte(*sr);
        if (!conectar()) return;
    }
    // The main report is selected again before printing.
    CrystalReport1.SeleccionarSubreporte(QString());
    ImprimirReporte();
}

// Cuts the connect text "DSN=origen; UID=usuario; PWD=clave" into the
// control's members. False (error 5, without the text) when it has not that form.
bool Tramvel::AsignarConexion(const QString& conexion, qint32& numero, QString& descripcion) {
    const Qt::CaseSensitivity ci = Qt::CaseInsensitive;
    const qsizetype pc = conexion.indexOf(QLatin1Char(';'));
    const qsizetype pUid = conexion.indexOf(QLatin1String("; uid="), 0, ci);
    const qsizetype uid = conexion.indexOf(QLatin1String("uid"), 0, ci);
    const qsizetype pwd = conexion.indexOf(QLatin1String("pwd"), 0, ci);
    const qsizetype pPwd = conexion.indexOf(QLatin1String("; pwd="), 0, ci);
    // The user name runs from six past uid up to pwd. Example: in "DSN=origen; UID=usuario;
    // PWD=clave", pc is 10, uid 12, pwd 25 and pPwd 23, so the length is 7 and the parts are
    // origen, usuario and clave.
    const qsizetype largoUsuario = pwd - uid - 6;
    // pc below 4 means there is no semicolon, or no room for the DSN= text before it.
    if (pc < 4 || pUid < 0 || uid < 0 || pwd < 0 || pPwd < 0 || largoUsuario < 0) {
        numero = kErrorArgumento;
        descripcion = QStringLiteral("Llamada a procedimiento o argumento no válido: la cadena de conexión del "
                                     "reporte no tiene la forma \"DSN=...; UID=...; PWD=...\"");
        return false;
    }
    CrystalReport1.Conexion = conexion;
    CrystalReport1.OrigenDatos = conexion.mid(4, pc - 4);
    CrystalReport1.UsuarioConexion = conexion.mid(pUid + 6, largoUsuario);
    // The password is the rest of the text from six past pPwd, so anything after it is kept as
    // part of the password.
    CrystalReport1.ClaveConexion = conexion.mid(pPwd + 6);
    return true;
}

void Tramvel::ImprimirReporte() {
    const kit::DLL_Print& impresion = startup::gDLLPrint();
    // The destination and the ask-printer flag come from the shared printing object, which the
    // toolbar command sets.
    const qint16 destino = impresion.Destino;
    const bool pedir = impresion.PedirImpresora;
    kit::DialogoComun& dialogo = DialogoImpresora();
    dialogo.OpcionDialogo(true);
    CrystalReport1.Destino = destino;
    if (destino == kit::DLL_Print::DestinoImpresora) {
        if (pedir) {
            // The dialog shows the page the report is laid out on.
            if (!dialogo.Pagina.isValid()) dialogo.Pagina = report::PaginaDeReporte(CrystalReport1.ArchivoReporte);
            dialogo.MostrarImpresora();
            // A cancel shows the notice and returns before the control is cleared.
            if (dialogo.Cancelado) {
                ui::dialogos().Mensaje(kCancelado, ui::kSoloAceptar + ui::kIconoInformacion,
                                       ui::app().NombreEjecutable());
                return;
            }
            CrystalReport1.Copias = qint16(dialogo.Copias);
            // The report prints where the operator chose, as a report
            // control does on the printer its dialog selects.
            CrystalReport1.Impresora = dialogo.Impresora;
            CrystalReport1.ArchivoImpresion = dialogo.Archivo;
            CrystalReport1.Pagina = dialogo.Pagina;
        }
        // The page range comes from the dialog even when the dialog was not shown.
        CrystalReport1.PaginaDesde = qint16(dialogo.PaginaDesde);
        CrystalReport1.PaginaHasta = qint16(dialogo.PaginaHasta);
        // Only a run that ended (printed, cancelled or ignored) reaches the clearing below.
        if (!EjecutarControl()) return;
    } else if (destino == kit::DLL_Print::DestinoPantalla) {
        CrystalReport1.EstadoVentana = 0;
        CrystalReport1.BordeVentana = 2;
        if (!EjecutarControl()) return;
    }
    // For any other destination the control is not run, only cleared.
    CrystalReport1.LimpiarTrasEjecucion();
}

// Runs the control. False when the operator aborted after an error (the
// control is then left as it is).
bool Tramvel::EjecutarControl() {
    for (;;) {
        if (CrystalReport1.Ejecutar()) return true;
        const qint32 numero = CrystalReport1.ErrorNumero;
        // The operator's cancel counts as finished; no retry is offered.
        if (numero == kit::DLL_Print::kErrorCancelado) {
            ui::dialogos().Mensaje(kCancelado, ui::kSoloAceptar + ui::kIconoInformacion, ui::app().NombreEjecutable());
            return true;
        }
        if (numero == kErrorSilencioso) return true;
        const QString texto = QStringLiteral("Ha ocurrido el siguiente error: ") + QString::number(numero) +
                              QLatin1Char(' ') + SinSecretos(CrystalReport1.ErrorDescripcion) +
                              QStringLiteral(" Nro Intero: ContErr% = 0\n ORIGEN POSIBLE DEL ERROR: \n La Impresora "
                                             "no esta en Linea \n Falta Crear el Origen de Datos ODBC ");
        const int r = ui::dialogos().Mensaje(texto, ui::kAbortarReintentarIgnorar + ui::kIconoCritico, kTituloAviso);
        // Retry runs the control again, Ignore counts as finished, and Abort returns false.
        if (r == ui::kReintentar) continue;
        return r == ui::kIgnorar;
    }
}

// An error text as the operator may see it: the connect text and its
// password never appear in it.
QString Tramvel::SinSecretos(QString texto) const {
    const QString oculto = QStringLiteral("***");
    // The whole connect text is masked first, then the password alone, for messages that quote
    // only part of it.
    if (!conexionEnUso_.trimmed().isEmpty()) texto.replace(conexionEnUso_, oculto, Qt::CaseInsensitive);
    const qsizetype p = conexionEnUso_.indexOf(QLatin1String("pwd="), 0, Qt::CaseInsensitive);
    if (p >= 0) {
        // The password is the text after pwd= up to the next semicolon: "PWD=clave; X" gives
        // clave.
        const QString clave = conexionEnUso_.mid(p + 4).section(QLatin1Char(';'), 0, 0).trimmed();
        if (!clave.isEmpty()) texto.replace(clave, oculto);
    }
    return texto;
}

}  // namespace audit
