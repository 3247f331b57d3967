// The report form's filter and printing: the formula and the request each
// command sends to the report engine, and the printing paths of the detailed
// report through the form's report control.
#include "audit/tramvel_apoyo.h"
#include "platform/report/formula_seleccion.h"
#include "support/dialogos_guionados.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace {

using prueba::FormularioReporte;
using prueba::kCadenaReporte;

const QString kEmpresa = QStringLiteral("EMPRESA = 'Distribuidora O''Higgins S.A.'");

// The form's inputs for one run, in the order the aggregate initialisers fill them: {true, "ANA"}
// sets only the detailed flag and the user and leaves every other box empty. An empty action text
// makes findText return -1, so the action combo is left with no selection.
struct Filtro {
    bool detallado = false;
    const char* usuario = "";
    const char* desde = "";
    const char* hasta = "";
    const char* tc = "";
    const char* sucursal = "";
    const char* numero = "";
    const char* letra = "";
    const char* accion = "";
};

// The formula as the report engine reads it: every field known, quoted.
std::optional<report::CondicionSql> Traducir(const QString& formula, QString& error) {
    // The resolver accepts any table and column and only brackets them, so a failed translation
    // can come only from the formula's own syntax. Unknown fields cannot cause it.
    return report::TraducirFormula(formula, [](const QString& tabla, const QString& columna) {
        return std::optional<QString>(QLatin1Char('[') + tabla + QStringLiteral("].[") + columna + QLatin1Char(']'));
    }, error);
}

class EmisionReporte : public FormularioReporte {
protected:
    // Every input is set on each call, so nothing from an earlier case stays in the form. Only the
    // user and the action are read as UTF-8, because they can hold accented letters.
    void Llenar(const Filtro& f) {
        form->chkDetallado->setChecked(f.detallado);
        form->Cmb_U0->setEditText(QString::fromUtf8(f.usuario));
        Caja("FECHA_DESDE")->setText(QString::fromLatin1(f.desde));
        Caja("FECHA_HASTA")->setText(QString::fromLatin1(f.hasta));
        Caja("TC")->setText(QString::fromLatin1(f.tc));
        Caja("Sucursal")->setText(QString::fromLatin1(f.sucursal));
        Caja("Numero")->setText(QString::fromLatin1(f.numero));
        Caja("Letra")->setText(QString::fromLatin1(f.letra));
        form->Cmb_Tipo_Accion->setCurrentIndex(form->Cmb_Tipo_Accion->findText(QString::fromUtf8(f.accion)));
    }
    // One run of a command; the request the engine got (none: empty name).
    kit::SolicitudReporte Emitir(const Filtro& f, const char* comando = "PANTALLA") {
        Llenar(f);
        // The recorder and the dialog log are cleared just before the command, so the checks after
        // a run see only what that run sent and asked.
        motor().pedidos.clear();
        motor().finales.clear();
        Preguntas().clear();
        form->TBarRep1_Comando(QLatin1String(comando));
        return motor().pedidos.isEmpty() ? kit::SolicitudReporte{} : motor().pedidos.last();
    }
    // The folder the fixture gave the form, with its trailing slash. The detailed report's
    // expected path is this folder followed by the file name.
    QString Carpeta() const { return startup::gDLLPrint().pPathSistema; }
};

TEST_F(EmisionReporte, CadaFiltroLlegaALaFormulaDelReporteElegido) {
    const struct {
        Filtro filtro;
        const char* formula;
        // The form rewrites these boxes itself. With sucursal "1", numero "123" and letra "a", the
        // boxes end as 0001, 00000123 and A. These join to the id '000100000123A' that the formula
        // compares.
        const char* cajas;   // Sucursal|Numero|Letra afterwards
    } casos[] = {
        {{}, "", "||"},
        {{false, " ana ", "1/3/2024"},
         "UPPERCASE({Control_Acceso.NombreUsuario}) >= 'ANA'  AND UPPERCASE({Control_Acceso.NombreUsuario}) <= 'ANA'  "
         "AND {control_acceso.ingreso} >= Date(2024,03,01) ",
         "||"},
        {{false, "", "", "31/03/2024"}, "{control_acceso.ingreso} <= Date(2024,03,31) ", "||"},
        // The voucher fields belong to the detailed report only.
        {{false, "", "", "", "NP", "1", "2", "a", "Baja"}, "", "1|2|a"},
        {{true, "o'brien", "01/03/2024", "31/03/2024", " np ", "1", "123", "a", "Baja"},
         "UPPERCASE({V_MV_CPTEACCIONES.Usuario}) >= 'O''BRIEN'  AND UPPERCASE({V_MV_CPTEACCIONES.Usuario}) <= "
         "'O''BRIEN'  AND {V_MV_CPTEACCIONES.FechaHora} >= Date(2024,03,01)  AND {V_MV_CPTEACCIONES.FechaHora} <= "
         "Date(2024,03,31)  AND TrimLeft(TrimRight({V_MV_CPTEACCIONES.TC})) >= 'NP'  AND "
         "TrimLeft(TrimRight({V_MV_CPTEACCIONES.TC})) <= 'NP'  AND {V_MV_CPTEACCIONES.IDCOMPROBANTE} >= "
         "'000100000123A'  AND {V_MV_CPTEACCIONES.IDCOMPROBANTE} <= '000100000123A'  AND "
         "{V_MV_CPTEACCIONES.TIPO_ACCION} >= 'B'  AND {V_MV_CPTEACCIONES.TIPO_ACCION} <= 'B' ",
         "0001|00000123|A"},
        {{true, "", "", "", "", " 12", "7", "", "Autorización de Ordenes de Compra Bloqueadas"},
         "{V_MV_CPTEACCIONES.IDCOMPROBANTE} >= '001200000007'  AND {V_MV_CPTEACCIONES.IDCOMPROBANTE} <= "
         "'001200000007'  AND {V_MV_CPTEACCIONES.TIPO_ACCION} >= 'AO'  AND {V_MV_CPTEACCIONES.TIPO_ACCION} <= 'AO' ",
         "0012|00000007|"},
        // A zero or missing branch or number makes no id condition and leaves the boxes.
        {{true, "", "", "", "", "0", "5", "b", "Eliminados"},
         "{V_MV_CPTEACCIONES.TIPO_ACCION} >= 'E'  AND {V_MV_CPTEACCIONES.TIPO_ACCION} <= 'E' ", "0|5|b"},
        {{true, "", "", "", "", "3", "", "c", "Modificación"},
         "{V_MV_CPTEACCIONES.TIPO_ACCION} >= 'M'  AND {V_MV_CPTEACCIONES.TIPO_ACCION} <= 'M' ", "3||c"},
        {{true, "", "", "", "", "", "", "", "Alta"},
         "{V_MV_CPTEACCIONES.TIPO_ACCION} >= 'A'  AND {V_MV_CPTEACCIONES.TIPO_ACCION} <= 'A' ", "||"},
    };
    for (const auto& c : casos) {
        const kit::SolicitudReporte s = Emitir(c.filtro);
        // The expected formula doubles as the trace label, so the first case is labelled with an
        // empty text.
        const std::string id = c.formula;
        EXPECT_TRUE(Preguntas().isEmpty()) << id;
        // Each valid filter must produce exactly one request. A second request would mean the
        // command ran the engine twice.
        ASSERT_EQ(motor().pedidos.size(), 1) << id;
        EXPECT_EQ(s.formulaSeleccion, QString::fromUtf8(c.formula)) << id;
        QString error;
        // The formula the form builds must also be one the engine's translator accepts, not just
        // equal to the expected text.
        EXPECT_TRUE(Traducir(s.formulaSeleccion, error)) << id << " " << qPrintable(error);
        EXPECT_EQ(Caja("Sucursal")->text() + "|" + Caja("Numero")->text() + "|" + Caja("Letra")->text(),
                  QString::fromLatin1(c.cajas)) << id;
        EXPECT_EQ(s.formulas, QStringList{kEmpresa}) << id;
        // The summary and the detailed runs send one empty sort field, not an empty list.
        EXPECT_EQ(s.camposOrden, QStringList{QString()}) << id;
        EXPECT_TRUE(s.subreportes.isEmpty()) << id;
        EXPECT_EQ(s.conexion, kCadenaReporte) << id;
        EXPECT_EQ(s.destino, kit::DLL_Print::DestinoPantalla) << id;
        // The detailed report goes by its full path with the .rpt suffix and with the saved data
        // dropped. The summary goes by its bare name, with the folder passed on its own.
        if (c.filtro.detallado) {
            EXPECT_EQ(s.reporte, Carpeta() + QStringLiteral("rp_cn069D.rpt")) << id;
            EXPECT_TRUE(form->CrystalReport1.DescartarDatosGuardados);
        } else {
            EXPECT_EQ(s.reporte, QStringLiteral("rp_cn069")) << id;
            EXPECT_EQ(s.carpeta, Carpeta()) << id;
        }
        // After each successful run the engine records exactly one closing value, 20.
        EXPECT_EQ(motor().finales, QList<qint16>{20}) << id;
    }
}

TEST_F(EmisionReporte, LaImpresoraComoDestinoYLaConexionCortadaEnElControl) {
    // Command names are matched without regard to case, so both "impresora" and "Impresora" send
    // to the printer.
    kit::SolicitudReporte s = Emitir({false, "ANA"}, "impresora");
    EXPECT_EQ(s.destino, kit::DLL_Print::DestinoImpresora);
    s = Emitir({true, "ANA"}, "Impresora");
    EXPECT_EQ(s.destino, kit::DLL_Print::DestinoImpresora);
    // The control takes its pieces from kCadenaReporte "DSN=DEMO; UID=informes;
    // PWD=Cl4ve#Secreta". Each value is kept without the space that follows the semicolon.
    EXPECT_EQ(form->CrystalReport1.Conexion, kCadenaReporte);
    EXPECT_EQ(form->CrystalReport1.OrigenDatos, QStringLiteral("DEMO"));
    EXPECT_EQ(form->CrystalReport1.UsuarioConexion, QStringLiteral("informes"));
    EXPECT_EQ(form->CrystalReport1.ClaveConexion, QStringLiteral("Cl4ve#Secreta"));
    // The screen command sets the preview's window settings.
    form->CrystalReport1.EstadoVentana = 3;
    form->CrystalReport1.BordeVentana = 0;
    s = Emitir({true}, "PANTALLA");
    EXPECT_EQ(s.destino, kit::DLL_Print::DestinoPantalla);
    EXPECT_EQ(form->CrystalReport1.EstadoVentana, 0);
    EXPECT_EQ(form->CrystalReport1.BordeVentana, 2);
    // Any other command prints nothing.
    Emitir({true}, "OTRA");
    EXPECT_TRUE(motor().pedidos.isEmpty());
    EXPECT_TRUE(motor().finales.isEmpty());
}

// User texts reach the formula only as literals with their apostrophes
// doubled, on both reports.
TEST_F(EmisionReporte, UnUsuarioHostilSoloLlegaComoLiteral) {
    // The texts hold an apostrophe, a statement and comment tail, a closing brace and an
    // always-true comparison. Each one must stay inside the quotes.
    for (const char* usuario : {"O'Brien", "'; drop table x --", "}", "a' or '1'='1"}) {
        for (const bool detallado : {false, true}) {
            const QString campo = detallado ? QStringLiteral("UPPERCASE({V_MV_CPTEACCIONES.Usuario})")
                                            : QStringLiteral("UPPERCASE({Control_Acceso.NombreUsuario})");
            // The expected literal is upper-cased and has each apostrophe doubled, so "O'Brien"
            // becomes 'O''BRIEN'.
            const QString literal =
                QLatin1Char('\'') + QString::fromUtf8(usuario).toUpper().replace("'", "''") + QLatin1Char('\'');
            const kit::SolicitudReporte s = Emitir({detallado, usuario});
            EXPECT_EQ(s.formulaSeleccion,
                      campo + " >= " + literal + "  AND " + campo + " <= " + literal + " ") << usuario;
            // Read back, the text is one bound value and no part of the statement.
            QString error;
            // Reading the formula back turns both literals into bound parameters. The SQL text
            // then holds no quote and no trace of the typed statement.
            const auto condicion = Traducir(s.formulaSeleccion, error);
            ASSERT_TRUE(condicion) << qPrintable(error);
            const QString valor = QString::fromUtf8(usuario).toUpper();
            EXPECT_EQ(condicion->parametros, (QVector<QVariant>{valor, valor})) << usuario;
            EXPECT_FALSE(condicion->sql.contains(QLatin1Char('\''))) << qPrintable(condicion->sql);
            EXPECT_FALSE(condicion->sql.contains(QStringLiteral("drop"), Qt::CaseInsensitive));
        }
    }
}

// The cases cover an impossible day (31/02), a text that is no date ("ayer") and a start after the
// end. The order message names the date field of whichever report was chosen.
TEST_F(EmisionReporte, FechasIncorrectasDetienenElReporteConSuMensaje) {
    const struct {
        Filtro filtro;
        const char* mensaje;
        const char* titulo;
        int estilo;
    } casos[] = {
        {{false, "", "31/02/2024", "01/03/2024"}, "La fecha ingresada no es correcta!!", "Aviso al operador...",
         ui::kSoloAceptar + ui::kIconoInformacion},
        {{true, "", "", "ayer"}, "La fecha ingresada no es correcta!!", "Aviso al operador...",
         ui::kSoloAceptar + ui::kIconoInformacion},
        {{false, "", "02/03/2024", "01/03/2024"}, "Fecha Desde Mayor que Hasta , Campo : {control_acceso.ingreso}",
         "Aviso al operador", ui::kSoloAceptar + ui::kIconoCritico},
        {{true, "", "02/03/2024", "01/03/2024"},
         "Fecha Desde Mayor que Hasta , Campo : {V_MV_CPTEACCIONES.FechaHora}", "Aviso al operador",
         ui::kSoloAceptar + ui::kIconoCritico},
    };
    for (const auto& c : casos) {
        Emitir(c.filtro);
        ASSERT_EQ(Preguntas().size(), 1) << c.mensaje;
        EXPECT_EQ(Preguntas()[0].texto, QLatin1String(c.mensaje));
        EXPECT_EQ(Preguntas()[0].titulo, QLatin1String(c.titulo));
        EXPECT_EQ(Preguntas()[0].estilo, c.estilo);
        // A refused date stops the run before the engine gets any request or closing call.
        EXPECT_TRUE(motor().pedidos.isEmpty()) << c.mensaje;
        EXPECT_TRUE(motor().finales.isEmpty()) << c.mensaje;
    }
}

TEST_F(EmisionReporte, ImpresoraConDialogoCopiasYPaginas) {
    kit::DLL_Print& p = startup::gDLLPrint();
    p.PedirImpresora = true;

    // Cancelled: nothing printed, the operator told.
    Emitir({true}, "IMPRESORA");
    EXPECT_TRUE(motor().pedidos.isEmpty());
    ASSERT_EQ(Preguntas().size(), 2);
    EXPECT_EQ(Preguntas()[0].tipo, QStringLiteral("Impresora"));
    EXPECT_EQ(Preguntas()[1].texto, QStringLiteral("El usuario ha cancelado el reporte"));
    EXPECT_EQ(Preguntas()[1].estilo, ui::kSoloAceptar + ui::kIconoInformacion);
    EXPECT_EQ(Preguntas()[1].titulo, QStringLiteral("vqauditoria"));

    // Printer, copies and pages from the dialog; copies back to 1 after the run.
    entorno().Dialogos().Responder(QVariantMap{{"impresora", "Laser"}, {"copias", 3}, {"desde", 2}, {"hasta", 4}});
    kit::SolicitudReporte s = Emitir({true}, "IMPRESORA");
    EXPECT_EQ(s.impresora, QStringLiteral("Laser"));
    EXPECT_EQ(s.copias, 3);
    EXPECT_EQ(s.paginaDesde, 2);
    EXPECT_EQ(s.paginaHasta, 4);
    // The request carried 3 copies, but the control is back at 1 once the run ends.
    EXPECT_EQ(form->CrystalReport1.Copias, 1);

    // Without the dialog: the default printer, the copies the control holds
    // and the dialog object's last page range.
    p.PedirImpresora = false;
    // Without the dialog, the copies come from the control, which holds 1 after the last run. The
    // page range stays at 2 to 4 from the previous answer.
    s = Emitir({true}, "IMPRESORA");
    EXPECT_TRUE(Preguntas().isEmpty());
    EXPECT_TRUE(s.impresora.isEmpty());
    EXPECT_EQ(s.copias, 1);
    EXPECT_EQ(s.paginaDesde, 2);
    EXPECT_EQ(s.paginaHasta, 4);

    // "Print to file" in the dialog: the PDF chosen, no printer.
    p.PedirImpresora = true;
    // An answer that only names a file prints to that file and leaves the printer name empty.
    entorno().Dialogos().Responder(QVariantMap{{"archivo", "/tmp/informe.pdf"}});
    s = Emitir({true}, "IMPRESORA");
    EXPECT_EQ(s.archivo, QStringLiteral("/tmp/informe.pdf"));
    EXPECT_TRUE(s.impresora.isEmpty());
}

TEST_F(EmisionReporte, ErroresDeLaImpresionDelDetalle) {
    const QString secreto = QStringLiteral("Cl4ve#Secreta");
    const struct {
        qint32 error;
        QVariant respuesta;   // to the Abort/Retry/Ignore question
        // How many requests the engine should see: a retry sends the report a second time.
        int pedidos;
        const char* mensaje;  // first message, "" none
        // Copies are set to 5 before each run, so a reset shows as 1 and an abort leaves the 5 in
        // place.
        bool limpia;          // the control reset after the run
    } casos[] = {
        {32755, QVariant(), 1, "", true},
        {20000, QVariant(), 1, "El usuario ha cancelado el reporte", true},
        {501, int(ui::kReintentar), 2, "Ha ocurrido el siguiente error: 501 ", true},
        {501, int(ui::kIgnorar), 1, "Ha ocurrido el siguiente error: 501 ", true},
        {501, int(ui::kAbortar), 1, "Ha ocurrido el siguiente error: 501 ", false},
    };
    for (const auto& c : casos) {
        const std::string id = std::to_string(c.error) + "/" + c.respuesta.toString().toStdString();
        // Any answer a previous case left unused is dropped, so it cannot answer this case's
        // question.
        entorno().Dialogos().respuestas.clear();
        if (c.respuesta.isValid()) entorno().Dialogos().Responder(c.respuesta);
        // Only the first request meets the queued error. A retried request finds the queue empty
        // and goes through.
        motor().errores = {{c.error, QStringLiteral("Sin origen de datos: ") + kCadenaReporte}};
        form->CrystalReport1.Copias = 5;
        Emitir({true}, "IMPRESORA");
        EXPECT_EQ(motor().pedidos.size(), c.pedidos) << id;
        EXPECT_EQ(form->CrystalReport1.Copias, c.limpia ? 1 : 5) << id;
        // Even a failed detailed print ends with the single closing value 20.
        EXPECT_EQ(motor().finales, QList<qint16>{20}) << id;
        if (!*c.mensaje) {
            EXPECT_TRUE(Preguntas().isEmpty()) << id;
            continue;
        }
        ASSERT_FALSE(Preguntas().isEmpty()) << id;
        const ui::Pregunta& p = Preguntas()[0];
        EXPECT_TRUE(p.texto.startsWith(QLatin1String(c.mensaje))) << id;
        // The engine's error text carries the connection string. The message shown must not
        // include its password.
        EXPECT_FALSE(p.texto.contains(secreto)) << qPrintable(p.texto);
        if (c.error == 501) {
            // The 501 message ends with a fixed list of likely causes and asks Abort, Retry or
            // Ignore.
            EXPECT_TRUE(p.texto.endsWith(QStringLiteral(
                " Nro Intero: ContErr% = 0\n ORIGEN POSIBLE DEL ERROR: \n La Impresora no esta en Linea \n"
                " Falta Crear el Origen de Datos ODBC ")));
            EXPECT_EQ(p.estilo, ui::kAbortarReintentarIgnorar + ui::kIconoCritico);
            EXPECT_EQ(p.titulo, QStringLiteral("Aviso al operador"));
        }
    }
}

TEST_F(EmisionReporte, SinCarpetaDeReportesSoloElDetalleSeDetiene) {
    // A folder made only of spaces counts as no folder at all.
    startup::gDLLPrint().pPathSistema = QStringLiteral("  ");
    Emitir({true});
    EXPECT_TRUE(motor().pedidos.isEmpty());
    ASSERT_EQ(Preguntas().size(), 1);
    EXPECT_EQ(Preguntas()[0].texto, QStringLiteral("Se debe informar la Variable pPathSistema$ del Control DLL_Print"));
    EXPECT_EQ(Preguntas()[0].estilo, ui::kSoloAceptar + ui::kIconoCritico);
    EXPECT_EQ(Preguntas()[0].titulo, QStringLiteral("Aviso al operador"));
    // The summary does not need that folder, because it is sent by its bare name.
    EXPECT_EQ(Emitir({false}).reporte, QStringLiteral("rp_cn069"));
}

TEST_F(EmisionReporte, UnaCadenaDeConexionSinSuFormaPreguntaSinMostrarla) {
    // A connection string without the DSN, UID and PWD form fails with error 5, and the message
    // never shows that string.
    const QString rara = QStringLiteral("servidor=sql1;clave=Cl4ve#Secreta");
    startup::gCadenaDSN = rara;
    for (const int respuesta : {int(ui::kAbortar), int(ui::kIgnorar)}) {
        entorno().Dialogos().Responder(respuesta);
        Emitir({true});
        ASSERT_FALSE(Preguntas().isEmpty());
        const ui::Pregunta& p = Preguntas()[0];
        EXPECT_TRUE(p.texto.startsWith(QStringLiteral("Ha ocurrido el siguiente error: 5 "))) << qPrintable(p.texto);
        EXPECT_TRUE(p.texto.endsWith(QStringLiteral(" ContErr% = 0")));
        EXPECT_FALSE(p.texto.contains(QStringLiteral("Cl4ve")));
        EXPECT_EQ(p.estilo, ui::kAbortarReintentarIgnorar + ui::kIconoCritico);
        // Abort leaves without printing; Ignore goes on with the next step.
        EXPECT_EQ(motor().pedidos.size(), respuesta == ui::kIgnorar ? 1 : 0);
    }
}

TEST_F(EmisionReporte, ReporteConOrdenFormulasYSubreportes) {
    // The arguments are the path, the sort fields, the selection, the connection, five formula
    // slots and three sub-report slots. Null, empty and blank entries are left out, which is why
    // F1 to F3 and the "  " sub-report are missing from the request.
    form->Reporte(QStringLiteral("C:\\informes\\rp_otro.rpt"), {"+{A.B}", "-{A.C}"}, QStringLiteral("{A.B} = 1"),
                  kCadenaReporte, QStringLiteral("F0 = 'x'"), QString(), QStringLiteral(""), QString(),
                  QStringLiteral("F4 = 'y'"), QStringLiteral("SUB1"), QStringLiteral("  "), QStringLiteral("SUB2"));
    ASSERT_EQ(motor().pedidos.size(), 1);
    const kit::SolicitudReporte& s = motor().pedidos[0];
    // A path given with its folder and suffix is used as it is.
    EXPECT_EQ(s.reporte, QStringLiteral("C:\\informes\\rp_otro.rpt"));
    EXPECT_EQ(s.formulaSeleccion, QStringLiteral("{A.B} = 1"));
    EXPECT_EQ(s.camposOrden, (QStringList{"+{A.B}", "-{A.C}"}));
    EXPECT_EQ(s.formulas, (QStringList{"F0 = 'x'", "F4 = 'y'"}));
    EXPECT_EQ(s.subreportes, (QStringList{"SUB1", "SUB2"}));
    // The sub-reports are the control's until the run ends.
    EXPECT_TRUE(form->CrystalReport1.Subreportes().isEmpty());
    // A formula text not given keeps the one set before.
    form->Reporte(QStringLiteral("rp_x"), {}, QString(), QString(), QString(), QStringLiteral("F1 = 'z'"));
    EXPECT_EQ(motor().pedidos[1].formulas, (QStringList{"F0 = 'x'", "F1 = 'z'", "F4 = 'y'"}));
    // A bare name becomes the form's folder followed by the name with .rpt added.
    EXPECT_EQ(motor().pedidos[1].reporte, Carpeta() + QStringLiteral("rp_x.rpt"));
    // An empty list of sort fields keeps the ones set by the earlier call.
    EXPECT_EQ(motor().pedidos[1].camposOrden, (QStringList{"+{A.B}", "-{A.C}"}));
}

TEST_F(EmisionReporte, UnFalloDelResumenSeInformaYNoTerminaLaImpresion) {
    const struct {
        qint32 error;
        const char* mensaje;
    } casos[] = {
        {501, "Ha ocurrido el siguiente error: 501 No se encontró el reporte en ***"},
        {20000, "El usuario ha cancelado el reporte"},
        {32755, ""},
    };
    for (const auto& c : casos) {
        // The error text names the connection string, which the message shows as ***. So the 501
        // case expects "No se encontró el reporte en ***".
        motor().errores = {{c.error, QStringLiteral("No se encontró el reporte en ") + kCadenaReporte}};
        Emitir({false});
        EXPECT_EQ(motor().pedidos.size(), 1);
        // A failed summary still sent its one request but never reaches the closing call, and
        // neither does the 32755 case, which shows no message.
        EXPECT_TRUE(motor().finales.isEmpty()) << c.error;
        if (!*c.mensaje) {
            EXPECT_TRUE(Preguntas().isEmpty());
            continue;
        }
        ASSERT_EQ(Preguntas().size(), 1) << c.error;
        EXPECT_EQ(Preguntas()[0].texto, QString::fromUtf8(c.mensaje));
    }
}

}  // namespace
