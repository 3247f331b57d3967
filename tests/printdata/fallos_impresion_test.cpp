// Faults of one voucher print through the dispatcher, the voucher printer and
// the real report engine: whatever breaks, the operator gets one message that
// says why, no preview opens on a print that failed, and no partial PDF is
// left behind.
#include "platform/report/apoyo_comprobantes.h"
#include "printdata/generador_comprobantes.h"
#include "printdata/reimpresion.h"
#include "support/escritura_limitada.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <functional>

namespace {

class FallosImpresion : public prueba::ComprobantesConDemo {
protected:
    void SetUp() override {
        ComprobantesConDemo::SetUp();
        id_ = Columna(QStringLiteral("SELECT a.IdComprobante FROM V_MV_CPTE a WHERE a.TC = '  ND' AND a.IdComprobante "
                                     "LIKE '%B' ORDER BY a.ID"))
                  .value(0)
                  .trimmed();
        ASSERT_FALSE(id_.isEmpty());
        // A note that is not electronic (the demo's are): its plain layout only.
        Ejecutar(QStringLiteral("DELETE FROM V_MV_CPTE_ELECTRONICOS WHERE TC = '  ND' AND IDCOMPROBANTE = '%1'").arg(id_));
        QFile f(entorno().Ruta(QStringLiteral("ND-B.rpt")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        diseno_ = f.readAll();
    }
    static void Escribir(const QString& ruta, const QByteArray& bytes) {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // Reprints the debit note B as "Ver  Comprobante" does.
    void Reimprimir() {
        entorno().Dialogos().preguntas.clear();
        previas_.clear();
        QString tipo = QStringLiteral("  ND");
        printdata::ReimprimirComprobante(tipo, id_, QString());
    }
    QStringList Textos() const {
        QStringList t;
        for (const ui::Pregunta& p : const_cast<FallosImpresion*>(this)->entorno().Dialogos().preguntas)
            t << p.titulo + QStringLiteral(": ") + p.texto;
        return t;
    }
    QString id_;
    QByteArray diseno_;   // the demo's layout of the debit note B
};

TEST_F(FallosImpresion, CadaFallaDaUnSoloMensajeConSuMotivo) {
    const QString carpeta = entorno().Carpeta() + QLatin1Char('/');
    struct Caso {
        const char* que;
        std::function<void()> romper;
        QString titulo;         // of the one message
        QStringList contiene;   // what the message says
        int pdfs;               // PDFs written
        int previas = pdfs;     // previews opened
    };
    const Caso casos[] = {
        // The report's own name is the voucher type, trimmed, and its letter.
        {"the configured layout is missing: one warning, the report's own layout prints",
         [&] { Ejecutar(QStringLiteral("UPDATE TA_REPORTES SET Archivo = 'NoEsta' WHERE NOMBRE = 'ND-B'")); },
         QStringLiteral("Aviso al Operador"),
         {QStringLiteral("No se encuentra el Archivo ") + carpeta + QStringLiteral("NoEsta.rpt (ND-B)"),
          QStringLiteral("Se tomara en su lugar el formulario ") + carpeta + QStringLiteral("ND-B.rpt")},
         1},
        {"the layout and the one taken instead are missing: one message for the whole print",
         [&] { ASSERT_TRUE(QFile::remove(entorno().Ruta(QStringLiteral("ND-B.rpt")))); },
         QStringLiteral("Aviso al Operador"),
         {QStringLiteral("No se encuentra el Archivo ") + carpeta + QStringLiteral("ND-B.rpt (ND-B)"),
          QStringLiteral("No se encuentra el Formulario ") + carpeta + QStringLiteral("ND-B.rpt")},
         0},
        {"no row and no layout: the empty choice and its fallback are told once",
         [&] {
             Ejecutar(QStringLiteral("DELETE FROM TA_REPORTES WHERE NOMBRE = 'ND-B'"));
             ASSERT_TRUE(QFile::remove(entorno().Ruta(QStringLiteral("ND-B.rpt"))));
         },
         QStringLiteral("Aviso al Operador"),
         {QStringLiteral("No se encuentra el Archivo ") + carpeta + QStringLiteral(".rpt (ND-B)"),
          QStringLiteral("No se encuentra el Formulario ") + carpeta + QStringLiteral("ND-B.rpt")},
         0},
        {"the PDF folder cannot be made: the voucher shows, and the message names the folder",
         [&] { Escribir(CarpetaPdf(), "no es una carpeta"); },
         QStringLiteral("Reporte"),
         {QStringLiteral("El reporte se muestra en pantalla, pero no se guardó su copia en PDF."),
          QStringLiteral("No se pudo crear la carpeta de PDF ") + CarpetaPdf()},
         0,
         1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // Every case starts from the demo's layouts and table rows.
        QFile::remove(CarpetaPdf());
        QDir(CarpetaPdf()).removeRecursively();
        Ejecutar(QStringLiteral("DELETE FROM TA_REPORTES WHERE NOMBRE = 'ND-B'"));
        Ejecutar(QStringLiteral("INSERT INTO TA_REPORTES (NOMBRE, Archivo, Archivo2, Archivo3, Archivo4) VALUES "
                                "('ND-B', 'ND-B', '', '', '')"));
        Escribir(entorno().Ruta(QStringLiteral("ND-B.rpt")), diseno_);
        c.romper();

        Reimprimir();
        const QStringList textos = Textos();
        ASSERT_EQ(textos.size(), 1) << qPrintable(textos.join(QStringLiteral("\n---\n")));
        const ui::Pregunta& p = entorno().Dialogos().preguntas.first();
        EXPECT_TRUE(p.titulo.contains(c.titulo)) << qPrintable(p.titulo);
        for (const QString& t : c.contiene) EXPECT_TRUE(p.texto.contains(t)) << qPrintable(t) << "\nen\n" << qPrintable(p.texto);
        EXPECT_EQ(previas_.size(), c.previas);
        if (QFileInfo(CarpetaPdf()).isDir()) {
            EXPECT_EQ(Pdfs().size(), c.pdfs);
        }
    }
}

// A fault at each step of the voucher's build, whatever the answer, prints
// nothing: no PDF, no preview, one message that the voucher is not printed.
// A retry that then succeeds prints the same voucher a clean build prints.
TEST_F(FallosImpresion, UnaConstruccionIncompletaNoImprimeNada) {
    using Falla = ado::Connection::Falla;
    ado::Connection& cnn = *db::gDB().gCnn;
    const auto responder = [this](int respuesta) {
        entorno().Dialogos().respuestas.clear();
        for (int i = 0; i < 10; ++i)
            entorno().Dialogos().Responder(ui::DialogosGuionados::Calculada([=](const ui::Pregunta& p) {
                return QVariant((p.estilo & 0xF) == ui::kAbortarReintentarIgnorar ? respuesta : ui::kAceptar);
            }));
    };
    Reimprimir();
    ASSERT_TRUE(Textos().isEmpty()) << qPrintable(Textos().join(QLatin1Char('\n')));
    ASSERT_EQ(Pdfs().size(), 1);
    const QString limpio = TextoUltimoPdf();

    // The build's steps: the operations of the shared connection it runs.
    int pasos = 0;
    for (;; ++pasos) {
        ASSERT_LT(pasos, 400);
        responder(ui::kIgnorar);
        cnn.SimularFalla(pasos, Falla::Rechazo);
        printdata::GeneraAuxiliarUnComprobante(QStringLiteral("  ND"), id_);
        const bool alcanzada = !cnn.FallaPendiente();
        cnn.SimularFalla(-1, Falla::Rechazo);
        if (!alcanzada) break;
    }
    ASSERT_GT(pasos, 10);

    struct Caso {
        Falla falla;
        int respuesta;
    };
    for (const Caso c : {Caso{Falla::Rechazo, ui::kIgnorar}, Caso{Falla::Rechazo, ui::kAbortar},
                         Caso{Falla::Perdida, ui::kIgnorar}, Caso{Falla::Rechazo, ui::kReintentar}}) {
        // A retry prints: every fourth step is enough to show it, and quick.
        const int salto = c.respuesta == ui::kReintentar ? 4 : 1;
        for (int k = 0; k < pasos; k += salto) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(c.falla) << " " << c.respuesta << " tras " << k);
            const qsizetype pdfs = Pdfs().size();
            responder(c.respuesta);
            cnn.SimularFalla(k, c.falla);
            Reimprimir();
            cnn.SimularFalla(-1, c.falla);
            const QStringList textos = Textos();
            const bool preguntado = std::any_of(textos.cbegin(), textos.cend(), [](const QString& t) {
                return t.contains(QStringLiteral("Ha ocurrido el Siguiente Error"));
            });
            if (c.respuesta == ui::kReintentar && preguntado) {
                ASSERT_EQ(Pdfs().size(), pdfs + 1) << qPrintable(textos.join(QLatin1Char('\n')));
                EXPECT_EQ(previas_.size(), 1);
                EXPECT_EQ(TextoUltimoPdf(), limpio);
                continue;
            }
            EXPECT_EQ(Pdfs().size(), pdfs);
            EXPECT_TRUE(previas_.isEmpty());
            EXPECT_EQ(textos.filter(QStringLiteral("No se pudo preparar el comprobante para imprimir")).size(), 1)
                << qPrintable(textos.join(QLatin1Char('\n')));
        }
    }
}

// A full disk under the PDF folder: the voucher asked for on screen shows,
// the message says its copy was not kept because the disk is full, the PDF
// written before stays as it was and the failed one leaves no file at all.
TEST_F(FallosImpresion, DiscoLlenoNoDejaPdfYDiceElMotivo) {
    const prueba::TmpfsPequeno disco(CarpetaPdf(), QStringLiteral("2m"));
    if (!disco.Montado())
        GTEST_SKIP() << "no se pudo montar un tmpfs pequeño en la carpeta de PDF (hace falta ser root): "
                     << disco.Motivo().toStdString();
    Reimprimir();
    ASSERT_TRUE(entorno().Dialogos().preguntas.isEmpty()) << qPrintable(Textos().join(QLatin1Char('\n')));
    ASSERT_EQ(Pdfs().size(), 1);
    const QString anterior = QDir(CarpetaPdf()).filePath(Pdfs().first());
    QFile f(anterior);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();

    // Fill the disk but for a few kilobytes: less than a page of the PDF.
    ASSERT_TRUE(disco.Llenar(8192));
    entorno().App().ahora = entorno().App().ahora.addSecs(60);   // a new PDF name
    Reimprimir();
    const QStringList textos = Textos();
    ASSERT_EQ(textos.size(), 1) << qPrintable(textos.join(QLatin1Char('\n')));
    EXPECT_TRUE(textos.first().startsWith(QStringLiteral("Reporte: El reporte se muestra en pantalla, pero no se "
                                                         "guardó su copia en PDF. No se pudo escribir el PDF ") +
                                          CarpetaPdf()))
        << qPrintable(textos.first());
    EXPECT_TRUE(textos.first().contains(QStringLiteral("no queda espacio en el disco"))) << qPrintable(textos.first());
    EXPECT_EQ(previas_.size(), 1);
    EXPECT_EQ(QDir(CarpetaPdf()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{QFileInfo(anterior).fileName(), QStringLiteral("relleno")}));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
}

}  // namespace
