// Report file choice on the demo database and a program folder of layout
// files: rows per workstation or general, copy positions, shorter names,
// letter case, Windows paths, the delivery-note and electronic rules, and the
// warning and fallback of a missing or refused file.
#include "printing/reporte_archivo.h"
#include "printing/apoyo_impresion.h"
#include "support/dialogos_guionados.h"

#include <QDir>
#include <QFileInfo>
#include <vector>

namespace {

using printing::ArchivosCopia;

// What one NombreReporte call should give: the single file and the four per-copy files, each
// relative to the program folder and empty when none is given. It also holds how many missing-file
// warning boxes and how many other dialogs appear.
struct Esperado {
    QString unico;
    ArchivosCopia copias;
    int avisos = 0;
    int errores = 0;   // general error dialogs
};

// Each test starts with no report rows, no electronic voucher rows and no layout files at the
// folder's top level, so only what a case writes can be found.
class ReporteArchivo : public prueba::ImpresionConDemo {
protected:
    void SetUp() override {
        ImpresionConDemo::SetUp();
        Ejecutar(QStringLiteral("DELETE FROM TA_REPORTES"));
        Ejecutar(QStringLiteral("DELETE FROM V_MV_CPTE_ELECTRONICOS"));
        // Each case names the layouts that exist: the demo's own are taken away.
        QDir carpeta(entorno().Carpeta());
        // ASSERT works here because SetUp returns void. A file that cannot be removed stops the
        // test before a stale layout can satisfy a case.
        for (const QString& f : carpeta.entryList({QStringLiteral("*.rpt")}, QDir::Files))
            ASSERT_TRUE(carpeta.remove(f)) << qPrintable(f);
    }
    // An empty layout file at `relativa` inside the program folder.
    void Archivo(const QString& relativa) {
        const QString ruta = entorno().Ruta(relativa);
        // The relative path may name subfolders such as "efc/" or "formularios/remitos/", so they
        // are created before the file is written.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(ruta).path()));
        Escribir(relativa, QByteArray("[reporte]\n"));
    }
    void Fila(const QString& nombre, const QStringList& archivos) {
        db::DB_Dll& b = db::gDB();
        QStringList v{b.SQLValue(nombre, QStringLiteral("'"))};
        // All four file columns are always written, and those not given get '' rather than NULL.
        // The rows then rely on the rule that an empty column copies the one before, while a
        // column of blanks is checked as a name.
        for (int k = 0; k < 4; ++k)   // a column not given is empty text
            v << b.SQLValue(k < archivos.size() ? archivos[k] : QStringLiteral(""), QStringLiteral("'"));
        Ejecutar(QStringLiteral("INSERT INTO TA_REPORTES (NOMBRE, Archivo, Archivo2, Archivo3, Archivo4) VALUES (") +
                 v.join(QStringLiteral(", ")) + QLatin1Char(')'));
    }
    void Ajuste(const QString& clave, const QString& valor) {
        // Delete then insert keeps at most one row per key, so a later Ajuste replaces an earlier
        // one.
        Ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '%1'").arg(clave));
        Ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('%1', '%2')").arg(clave, valor));
    }
    // A result written relative to the program folder ("" stays "").
    QString Relativo(const QString& ruta) {
        const QString carpeta = entorno().Carpeta() + QLatin1Char('/');
        // The canonical folder is tried first because the chosen path may come back resolved
        // through links. Anything outside both prefixes is marked "<fuera>", so the comparison
        // fails and shows the path.
        const QString canonica = QFileInfo(entorno().Carpeta()).canonicalFilePath() + QLatin1Char('/');
        if (ruta.startsWith(canonica)) return ruta.mid(canonica.size());
        if (ruta.startsWith(carpeta)) return ruta.mid(carpeta.size());
        return QStringLiteral("<fuera>") + ruta;
    }
    void Comprobar(const QString& caso, const QString& nombre, const QString& textoPC, const QString& id,
                   const Esperado& e) {
        entorno().Dialogos().preguntas.clear();
        ArchivosCopia copias;
        // With a non-null list the four copy files are filled as well. The id is only used by the
        // electronic and delivery-note rules.
        const QString unico = printing::NombreReporte(nombre, textoPC, &copias, id);
        EXPECT_EQ(unico.isEmpty() ? QString() : Relativo(unico), e.unico) << qPrintable(caso);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(copias[k].isEmpty() ? QString() : Relativo(copias[k]), e.copias[k])
                << qPrintable(caso) << " copia " << k + 1;
        // Warnings: the missing-file box; anything else asked is an error dialog.
        int avisos = 0;
        // A warning is counted only when its title, its accept-only critical style and its text
        // prefix all match. Every other question is counted as an error by the size check below.
        for (const ui::Pregunta& p : entorno().Dialogos().preguntas)
            if (p.titulo == QLatin1String("Aviso al Operador") && p.estilo == ui::kSoloAceptar + ui::kIconoCritico &&
                p.texto.startsWith(QLatin1String("No se encuentra el Archivo ")))
                ++avisos;
        EXPECT_EQ(avisos, e.avisos) << qPrintable(caso) << "\n" << qPrintable(Mensajes().join('\n'));
        EXPECT_EQ(entorno().Dialogos().preguntas.size(), e.avisos + e.errores) << qPrintable(caso);
    }
    static Esperado Todos(const QString& archivo, int avisos = 0, int errores = 0) {
        // Same file for the single result and all four copies, as when one column serves every
        // copy.
        return {archivo, {archivo, archivo, archivo, archivo}, avisos, errores};
    }
};

struct CasoTabla {
    const char* caso;
    // Replaced by Puesto() before insertion, making a workstation row named
    // "<workstation>|<report>".
    QList<QPair<QString, QStringList>> filas;   // "{PC}" stands for this workstation's key
    QStringList archivos;
    QString nombre;
    QString textoPC;
    Esperado esperado;
};

TEST_F(ReporteArchivo, RowsCopyPositionsShorterNamesAndLetterCase) {
    // A workstation row's name is the workstation key, a "|" and the report name.
    const QString pc = QStringLiteral("{PC}|ZA-A");
    const std::vector<CasoTabla> casos = {
        {"a general row with only Archivo serves every copy",
         {{"ZA-A", {"ZA-A", "", "", ""}}}, {"ZA-A.rpt"}, "ZA-A", " ", Todos("ZA-A.rpt")},
        {"a general row's empty column copies the one before",
         {{"ZA-A", {"ZA-A", "Copia2", "", "Copia4"}}}, {"ZA-A.rpt", "Copia2.rpt", "Copia4.rpt"}, "ZA-A", " ",
         {"ZA-A.rpt", {"ZA-A.rpt", "Copia2.rpt", "Copia2.rpt", "Copia4.rpt"}, 0}},
        {"a column of blanks is not empty: it is checked and falls back with a warning",
         {{"ZA-A", {"ZA-A", " ", "", ""}}}, {"ZA-A.rpt"}, "ZA-A", " ", Todos("ZA-A.rpt", 1)},
        {"the workstation's row wins; its empty columns take the default search",
         {{"ZA-A", {"General"}}, {pc, {"Puesto", "", "", ""}}}, {"ZA-A.rpt", "Puesto.rpt", "General.rpt"}, "ZA-A", "",
         {"Puesto.rpt", {"Puesto.rpt", "ZA-A.rpt", "ZA-A.rpt", "ZA-A.rpt"}, 0}},
        {"a workstation text never reads the workstation row; the name's row is then filled as the first query's",
         {{"ZA-A", {"General"}}, {pc, {"Puesto"}}}, {"Puesto.rpt", "General.rpt", "ZA-A.rpt"}, "ZA-A", "OTRA|PC",
         {"General.rpt", {"General.rpt", "ZA-A.rpt", "ZA-A.rpt", "ZA-A.rpt"}, 0}},
        {"names and files match without regard to case",
         {{"za-a", {"za-a.RPT", "reportes\\COPIA", "", ""}}}, {"ZA-A.rpt", "Reportes/copia.rpt"}, "ZA-A", " ",
         {"ZA-A.rpt", {"ZA-A.rpt", "Reportes/copia.rpt", "Reportes/copia.rpt", "Reportes/copia.rpt"}, 0}},
        {"a Windows path from the database is found on this machine",
         {{"ZA-A", {"C:\\Sistema\\Reportes\\Factura Especial.RPT", "Formularios\\Remitos\\ZA-A.rpt", "", ""}}},
         {"factura especial.rpt", "formularios/remitos/za-a.RPT"}, "ZA-A", " ",
         {"factura especial.rpt",
          {"factura especial.rpt", "formularios/remitos/za-a.RPT", "formularios/remitos/za-a.RPT",
           "formularios/remitos/za-a.RPT"},
          0}},
        {"without a row the shorter name of the type is taken",
         {}, {"za.rpt"}, "ZA-A", " ", Todos("za.rpt")},
        {"a right-aligned type names its layout trimmed",
         {}, {"ZA-A.rpt", "  ZA-A.rpt"}, "  ZA-A", " ", Todos("ZA-A.rpt")},
        {"a right-aligned type's shorter name is the trimmed type",
         {}, {"ZA.rpt", "  ZA.rpt"}, "  ZA-A", " ", Todos("ZA.rpt")},
        {"a right-aligned type without a layout warns with the trimmed name",
         {}, {}, "  ZB-A", " ", Todos("ZB-A.rpt", 1)},
        {"a purchase type without a layout takes the purchase layout",
         {}, {"cptecompras.RPT"}, "FK-A", " ", Todos("cptecompras.RPT")},
        {"the payment-order report takes the row of OPG-X or PG-X",
         {{"PG-X", {"Liquidacion", "", "", ""}}}, {"Liquidacion.rpt", "LiqOPG.rpt"}, "LiqOPG", " ",
         {"Liquidacion.rpt", {"Liquidacion.rpt", "LiqOPG.rpt", "LiqOPG.rpt", "LiqOPG.rpt"}, 0}},
        {"an electronic-family name is looked up without its prefix",
         {{"FC-E", {"FacturaE"}}}, {"FacturaE.rpt"}, "EEFC-E", " ", Todos("FacturaE.rpt")},
        {"a missing file warns once and falls back to the report's own name",
         {{"ZA-A", {"NoEsta", "", "", ""}}}, {}, "ZA-A", " ", Todos("ZA-A.rpt", 1)},
        {"nothing at all: the five checks give one warning and the report's own name",
         {}, {}, "ZB-A", " ", Todos("ZB-A.rpt", 1)},
        {"a path that leaves the program folder is refused; both refusals share one box",
         {{"ZA-A", {"reportes\\..\\..\\fuera.rpt", "../ZA-A.rpt", "", ""}}}, {"ZA-A.rpt"}, "ZA-A", " ",
         Todos("ZA-A.rpt", 1)},
        {"a report name that would leave the folder gives no file",
         {}, {}, "..\\..\\ZC-A", " ", Todos(QString(), 1)},
    };
    for (const CasoTabla& c : casos) {
        // Each case clears the table, the two subfolders cases write into and the top-level
        // layouts, so files from an earlier case cannot be found by a later one.
        Ejecutar(QStringLiteral("DELETE FROM TA_REPORTES"));
        QDir(entorno().Ruta(QStringLiteral("Reportes"))).removeRecursively();
        QDir(entorno().Ruta(QStringLiteral("formularios"))).removeRecursively();
        for (const QString& f : QDir(entorno().Carpeta()).entryList({QStringLiteral("*.rpt")}, QDir::Files))
            QFile::remove(entorno().Ruta(f));
        for (const auto& [nombre, archivos] : c.filas)
            Fila(QString(nombre).replace(QStringLiteral("{PC}"), Puesto()), archivos);
        for (const QString& a : c.archivos) Archivo(a);
        Comprobar(QString::fromLatin1(c.caso), c.nombre, c.textoPC, QString(), c.esperado);
    }
}

// The warning names the missing file and the one taken instead; when that
// one is missing too, the same box says so. Different missing files of one
// choice share the box.
TEST_F(ReporteArchivo, TheWarningNamesTheMissingFileAndTheFallback) {
    ArchivosCopia copias;
    // No row and no file exist yet, so every lookup fails and the fallback is missing too.
    const QString unico = printing::NombreReporte(QStringLiteral("ZB-A"), QStringLiteral(" "), nullptr, QString());
    EXPECT_EQ(Relativo(unico), QStringLiteral("ZB-A.rpt"));
    EXPECT_TRUE(copias[0].isEmpty());   // no list given: only the single file
    const QString carpeta = entorno().Carpeta() + QLatin1Char('/');
    // With no row the file name is empty, so the path named is the folder followed by ".rpt". The
    // fallback is the report's own "ZB-A.rpt".
    const QString sinArchivo = QStringLiteral("No se encuentra el Archivo ") + carpeta +
                               QStringLiteral(".rpt (ZB-A) por favor verifique la configuración de Reportes\r\n Se "
                                              "tomara en su lugar el formulario ") +
                               carpeta + QStringLiteral("ZB-A.rpt");
    ASSERT_EQ(Mensajes().size(), 1);
    // The fallback is missing as well, so a second line is added to the same box instead of
    // opening another.
    EXPECT_EQ(Mensajes()[0], sinArchivo + QStringLiteral("\r\nNo se encuentra el Formulario ") + carpeta +
                                 QStringLiteral("ZB-A.rpt"));

    Archivo(QStringLiteral("ZB-A.rpt"));
    // Columns three and four are empty and copy "Dos", so "Dos" is warned about once. "Uno" and
    // "Dos" are both missing, and each line names the existing ZB-A.rpt as the replacement.
    Fila(QStringLiteral("ZB-A"), {QStringLiteral("Uno"), QStringLiteral("Dos"), QString(), QString()});
    entorno().Dialogos().preguntas.clear();
    printing::NombreReporte(QStringLiteral("ZB-A"), QStringLiteral(" "), &copias, QString());
    ASSERT_EQ(Mensajes().size(), 1);
    const auto aviso = [&](const char* archivo) {
        return QStringLiteral("No se encuentra el Archivo ") + carpeta + QLatin1String(archivo) +
               QStringLiteral(".rpt (ZB-A) por favor verifique la configuración de Reportes\r\n Se tomara en su "
                              "lugar el formulario ") +
               carpeta + QStringLiteral("ZB-A.rpt");
    };
    // Both warnings share one box, separated by a blank line.
    EXPECT_EQ(Mensajes()[0], aviso("Uno") + QStringLiteral("\r\n\r\n") + aviso("Dos"));
}

TEST_F(ReporteArchivo, ElectronicVouchersTakeTheUnitsLayoutWithOrWithoutQR) {
    // Unit 9 uses electronic invoicing and names a folder with Windows separators and different
    // letter case than the files on disk. Unit 8 does not use it. The cases show that the id's
    // first four digits pick the unit through PDV, and "0007" matches no unit.
    Ejecutar(QStringLiteral("INSERT INTO TA_UNIDADNEGOCIO (codigo, Descripcion, PDV, usaefc, ruta_reporte) VALUES "
                            "('   9', 'Prueba', '0009', 1, 'EFactura\\Unidad9'), ('   8', 'Sin efc', '0008', 0, 'otra')"));
    Ajuste(QStringLiteral("RUTA_FORMULARIOS_EFACTURA"), QStringLiteral("efc"));
    Fila(QStringLiteral("FC-A"), {QStringLiteral("FC-A")});
    // A workstation row only for FC-B, so the FC-B cases start from a workstation choice and the
    // FC-A cases from the general row.
    Fila(Puesto() + QStringLiteral("|FC-B"), {QStringLiteral("Puesto")});
    for (const char* a : {"FC-A.rpt", "Puesto.rpt", "efactura/unidad9/eFC-A.rpt", "efactura/unidad9/efc-a_sinqr.RPT",
                          "efc/eFC-A.RPT", "efc/eFC-B.RPT"})
        Archivo(QString::fromLatin1(a));
    const struct {
        const char* caso;
        const char* fechaInicio;   // FechaInicioeFacQR; null: not set
        const char* id;
        const char* fecha;
        const char* nombre;
        Esperado esperado;
    } casos[] = {
        {"dated the day before the QR start: without QR", nullptr, "000900000001A", "2021-02-28", "FC-A",
         Todos("efactura/unidad9/efc-a_sinqr.RPT")},
        {"dated on the QR start: with QR", nullptr, "000900000002A", "2021-03-01", "FC-A",
         Todos("efactura/unidad9/eFC-A.rpt")},
        {"the configured start date moves the change", "15/06/2024", "000900000003A", "2024-06-14", "FC-A",
         Todos("efactura/unidad9/efc-a_sinqr.RPT")},
        {"a unit without electronic invoicing takes the configured folder", nullptr, "000800000001A", "2024-01-01",
         "FC-A", Todos("efc/eFC-A.RPT")},
        {"no unit row after a general row: the configured folder", nullptr, "000700000001A", "2024-01-01", "FC-A",
         Todos("efc/eFC-A.RPT")},
        {"no unit row after the workstation's row: its files stay", nullptr, "000700000001B", "2024-01-01", "FC-B",
         {"Puesto.rpt", {"Puesto.rpt", "FC-B.rpt", "FC-B.rpt", "FC-B.rpt"}, 1}},
        {"a missing electronic layout warns and falls back", nullptr, "000900000004B", "2024-01-01", "FC-B",
         Todos("FC-B.rpt", 1)},
        {"a right-aligned type: its electronic layout is named trimmed", nullptr, "000800000002A", "2024-01-01",
         "  FC-A", Todos("efc/eFC-A.RPT")},
    };
    // The ids differ in every case, so electronic rows accumulate without clashing. The first two
    // cases place the default QR start on 2021-03-01: the 28th of February is without QR and the
    // 1st of March is with it.
    for (const auto& c : casos) {
        if (c.fechaInicio)
            Ajuste(QStringLiteral("FechaInicioeFacQR"), QString::fromLatin1(c.fechaInicio));
        else
            Ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'FechaInicioeFacQR'"));
        Ejecutar(QStringLiteral("INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, Fecha_CPTE) VALUES ('  FC', '%1', '%2')")
                     .arg(QString::fromLatin1(c.id), QString::fromLatin1(c.fecha)));
        Comprobar(QString::fromLatin1(c.caso), QString::fromLatin1(c.nombre), QString(), QString::fromLatin1(c.id),
                  c.esperado);
    }
}

TEST_F(ReporteArchivo, AnUnreadableQRStartDateAsksTheOperator) {
    Ajuste(QStringLiteral("RUTA_FORMULARIOS_EFACTURA"), QStringLiteral("efc"));
    // A date that cannot be read raises a dialog, counted here as the one error of each call.
    Ajuste(QStringLiteral("FechaInicioeFacQR"), QStringLiteral("marzo"));
    Fila(QStringLiteral("FC-A"), {QStringLiteral("FC-A")});
    Archivo(QStringLiteral("FC-A.rpt"));
    Archivo(QStringLiteral("efc/eFC-A.RPT"));
    Ejecutar(QStringLiteral("INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, Fecha_CPTE) VALUES ('  FC', "
                            "'000700000001A', '2024-01-01')"));
    // Ignore goes on with the layout as named; Abort keeps the earlier choice.
    entorno().Dialogos().Responder(ui::kIgnorar);
    Comprobar(QStringLiteral("ignorar"), QStringLiteral("FC-A"), QString(), QStringLiteral("000700000001A"),
              Todos(QStringLiteral("efc/eFC-A.RPT"), 0, 1));
    entorno().Dialogos().Responder(ui::kAbortar);
    Comprobar(QStringLiteral("abortar"), QStringLiteral("FC-A"), QString(), QStringLiteral("000700000001A"),
              Todos(QStringLiteral("FC-A.rpt"), 0, 1));
    // The dialog's title names the routine where the date failed.
    EXPECT_TRUE(entorno().Dialogos().preguntas[0].titulo.contains(QStringLiteral("NombreReporte$")));
}

TEST_F(ReporteArchivo, DeliveryNotesOfLetterRTakeTheirUnitsLayout) {
    // Unit 8's folder is only blanks, which counts as no folder, so the configured electronic
    // folder is searched.
    Ejecutar(QStringLiteral("INSERT INTO TA_UNIDADNEGOCIO (codigo, Descripcion, PDV, usaefc, ruta_reporte) VALUES "
                            "('   9', 'Con carpeta', '0009', 0, 'Remitos\\Unidad9'), ('   8', 'Sin carpeta', '0008', 0, '  ')"));
    Ejecutar(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IdComprobante, IdComplemento, UNegocio) VALUES "
                            "('  RM', '000900000001R', 0, '9'), ('  RM', '000800000001R', 0, '   8'), "
                            "('  RM', '000900000002R', 0, '   9')"));
    // Two columns both naming RM-R, and the file exists at the top level, so the table's choice is
    // RM-R.rpt until a unit folder holds one.
    Fila(QStringLiteral("RM-R"), {QStringLiteral("RM-R"), QStringLiteral("RM-R")});
    Archivo(QStringLiteral("RM-R.rpt"));
    Archivo(QStringLiteral("efc/rm-r.rpt"));
    Ajuste(QStringLiteral("RUTA_FORMULARIOS_EFACTURA"), QStringLiteral("efc"));

    // The unit's folder lacks the layout: the table's choice stays, even
    // though the configured folder holds one.
    Comprobar(QStringLiteral("sin archivo en la carpeta de la unidad"), QStringLiteral("  RM-R"), QStringLiteral(" "),
              QStringLiteral("000900000001R"), Todos(QStringLiteral("RM-R.rpt")));
    // Now the unit folder holds the layout, under different case and separators than the unit row
    // gives, and it replaces the table's choice.
    Archivo(QStringLiteral("remitos/unidad9/RM-R.RPT"));
    Comprobar(QStringLiteral("carpeta de la unidad"), QStringLiteral("  RM-R"), QStringLiteral(" "),
              QStringLiteral("000900000001R"), Todos(QStringLiteral("remitos/unidad9/RM-R.RPT")));
    Comprobar(QStringLiteral("unidad sin carpeta: la configurada"), QStringLiteral("  RM-R"), QStringLiteral(" "),
              QStringLiteral("000800000001R"), Todos(QStringLiteral("efc/rm-r.rpt")));
}

// Each read of the choice refused in turn. Ignored, it found no row and the
// choice goes on as for a missing one (no row of the layout's name: its
// "<type>-<letter>.rpt"), and the read is not counted as given up; left, its
// own dialog is the one message (an unread row is no missing file) and
// nothing is chosen; retried, the choice is the one a clean read makes.
TEST_F(ReporteArchivo, AReadIgnoredFindsNoRowAndOneLeftChoosesNothing) {
    using Falla = ado::Connection::Falla;
    ado::Connection& cnn = *db::gDB().gCnn;
    Fila(QStringLiteral("ZA-A"), {QStringLiteral("Elegido")});
    Archivo(QStringLiteral("Elegido.rpt"));
    Archivo(QStringLiteral("ZA-A.rpt"));
    Comprobar(QStringLiteral("limpia"), QStringLiteral("ZA-A"), QString(), QString(),
              Todos(QStringLiteral("Elegido.rpt")));
    // The reads of the choice: the fault after k good ones, until it is not met.
    int lecturas = 0;
    // Finds how many reads one choice makes. A refusal is set after `lecturas` good reads; when it
    // stays pending, the call made no more reads than that, and the loop stops with that count.
    for (;; ++lecturas) {
        // Bounds the search so a call that never stops reading cannot loop forever.
        ASSERT_LT(lecturas, 20);
        entorno().Dialogos().Responder(ui::kAbortar);
        cnn.SimularFalla(lecturas, Falla::Rechazo);
        ArchivosCopia copias;
        printing::NombreReporte(QStringLiteral("ZA-A"), QString(), &copias, QString());
        const bool alcanzada = !cnn.FallaPendiente();
        // A negative count clears the pending fault before the next call or case.
        cnn.SimularFalla(-1, Falla::Rechazo);
        entorno().Dialogos().respuestas.clear();
        if (!alcanzada) break;
    }
    // The electronic check, both rows and the electronic folder's setting:
    // only the general row's read, ignored, leaves the layout without a row.
    ASSERT_EQ(lecturas, 4);
    // The third read, index 2, is the general row's. Ignoring it leaves no row, so the report's
    // own ZA-A.rpt is taken, while ignoring any other read still reaches Elegido.rpt.
    const int filaGeneral = 2;
    for (int k = 0; k < lecturas; ++k) {
        for (const int respuesta : {int(ui::kAbortar), int(ui::kIgnorar), int(ui::kReintentar)}) {
            const QString caso = QStringLiteral("lectura %1, respuesta %2").arg(k + 1).arg(respuesta);
            entorno().Dialogos().respuestas.clear();
            entorno().Dialogos().Responder(respuesta);
            cnn.SimularFalla(k, Falla::Rechazo);
            const qint64 abandonadas = db::gDB().LecturasAbandonadas;
            const QString archivo = respuesta == ui::kIgnorar && k == filaGeneral ? QStringLiteral("ZA-A.rpt")
                                                                                  : QStringLiteral("Elegido.rpt");
            // Abort gives no file and no copies, and its dialog is the only message. Ignore and
            // retry give the same single dialog plus a full choice.
            const Esperado e = respuesta == ui::kAbortar ? Esperado{QString(), {}, 0, 1} : Todos(archivo, 0, 1);
            Comprobar(caso, QStringLiteral("ZA-A"), QString(), QString(), e);
            EXPECT_FALSE(cnn.FallaPendiente()) << qPrintable(caso);
            // Only an aborted read adds one to LecturasAbandonadas; an ignored or retried read
            // adds none.
            EXPECT_EQ(db::gDB().LecturasAbandonadas - abandonadas, respuesta == ui::kAbortar ? 1 : 0)
                << qPrintable(caso);
            cnn.SimularFalla(-1, Falla::Rechazo);
        }
    }
}

}  // namespace
