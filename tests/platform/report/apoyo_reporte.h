#pragma once
// A demo program folder with the report engine installed over its database:
// the installation's PDF folder set to <folder>/pdf, the preview replaced by
// a recorder, the clock fixed. Helpers print through the report-printing
// object and read a PDF back as text with pdftotext.
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/kit/dll_print.h"
#include "platform/report/motor_reportes.h"
#include "platform/ui/regional.h"
#include "support/entorno_prueba.h"
#include "support/pdf_leido.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace prueba {

class ReporteConDemo : public PruebaConDemo {
protected:
    void SetUp() override {
        PruebaConDemo::SetUp();
        ui::EstablecerRegional(ui::Regional{});
        entorno().App().ahora = QDateTime(QDate(2026, 3, 9), QTime(14, 5, 7));
        ASSERT_TRUE(entorno().Abrir(cnn_)) << qPrintable(entorno().Error());
        report::InstalarProveedorConexion([this] { return &cnn_; });
        anterior_ = kit::InstalarMotorReportes(std::make_unique<report::MotorQt>());
        vistaAnterior_ = report::InstalarVistaPrevia([this](const report::Impreso& impreso) {
            previas_ << impreso.titulo;
            impreso_ = impreso;
        });
        FijarCarpetaPdf(QStringLiteral("pdf"));
        dll_.pPathSistema = entorno().Carpeta() + QStringLiteral("\\");
    }
    void TearDown() override {
        report::InstalarVistaPrevia(std::move(vistaAnterior_));
        kit::InstalarMotorReportes(std::move(anterior_));
        report::InstalarProveedorConexion({});
        cnn_.Close();
        PruebaConDemo::TearDown();
    }

    // Rewrites [Informes] CarpetaPDF of the installation file (empty: none).
    void FijarCarpetaPdf(const QString& carpeta) {
        QFile f(entorno().Ruta(QStringLiteral("vqauditoria.ini")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QString texto = QString::fromUtf8(f.readAll());
        f.close();
        texto.replace(QRegularExpression(QStringLiteral("(?m)^CarpetaPDF=.*$")), QStringLiteral("CarpetaPDF=") + carpeta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto.toUtf8());
    }
    QString CarpetaPdf() const { return entorno_const().Ruta(QStringLiteral("pdf")); }
    QStringList Pdfs() const { return QDir(CarpetaPdf()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name); }

    // Prints through the report-printing object; true on success.
    bool Imprimir(const QString& reporte, const QString& formula = QString(), const QString& empresa = QString(),
                  const QString& sr1 = QString(), qint16 destino = kit::DLL_Print::DestinoCorreo) {
        dll_.Destino = destino;
        return dll_.ImprimirReporte(reporte, {QString()}, formula, QStringLiteral("DSN=Demo; UID=sa; PWD=secreta"),
                                    empresa.isNull() ? QString() : QStringLiteral("EMPRESA = '") +
                                                                       QString(empresa).replace(QLatin1Char('\''), QStringLiteral("''")) +
                                                                       QLatin1Char('\''),
                                    QString(), QString(), QString(), QString(), sr1);
    }

    // Prints to the screen (Qt's preview installed); the preview window once
    // it has drawn its pages, null (and a failure) when none opened.
    QPrintPreviewDialog* AbrirVistaPreviaQt(const QString& reporte, const QString& empresa = QString()) {
        if (!Imprimir(reporte, QString(), empresa, QString(), kit::DLL_Print::DestinoPantalla)) {
            ADD_FAILURE() << dll_.ErrorDescripcion.toStdString();
            return nullptr;
        }
        QPrintPreviewDialog* dialogo = VistaPreviaAbierta();
        if (!dialogo) ADD_FAILURE() << "no se abrió la vista previa";
        return dialogo;
    }
    // The Qt preview on screen, once it has drawn its pages; null when none.
    static QPrintPreviewDialog* VistaPreviaAbierta() {
        QPrintPreviewDialog* dialogo = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QPrintPreviewDialog*>(w); d && d->isVisible()) dialogo = d;
        for (int i = 0; dialogo && i < 5; ++i) QApplication::processEvents();
        return dialogo;
    }
    // Closes every Qt preview left open.
    static void CerrarVistasPrevias() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QPrintPreviewDialog*>(w)) {
                d->close();
                d->deleteLater();
            }
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The text of the PDF the last print wrote ("\f" between pages).
    QString TextoUltimoPdf() {
        const QStringList pdfs = Pdfs();
        if (pdfs.isEmpty()) return {};
        return TextoPdf(QDir(CarpetaPdf()).filePath(pdfs.last()));
    }
    static QString TextoPdf(const QString& ruta) {
        QString error;
        const QString texto = TextoDePdf(ruta, &error);
        if (texto.isEmpty() && !error.isEmpty())
            ADD_FAILURE() << "pdftotext falló con " << ruta.toStdString() << ": " << error.toStdString();
        return texto;
    }
    // Images placed on the last PDF's pages; -1 when there is none.
    int ImagenesUltimoPdf() const {
        const QStringList pdfs = Pdfs();
        return pdfs.isEmpty() ? -1 : ImagenesDePdf(QDir(CarpetaPdf()).filePath(pdfs.last()));
    }
    static QStringList Paginas(const QString& texto) {
        QStringList p = texto.split(QLatin1Char('\f'));
        while (!p.isEmpty() && p.last().trimmed().isEmpty()) p.removeLast();
        return p;
    }

    // First column of every row of a query on the demo database.
    QStringList Columna(const QString& sql) {
        ado::Recordset rs;
        EXPECT_TRUE(rs.Open(sql, cnn_)) << qPrintable(sql);
        QStringList r;
        for (; rs.State() == ado::adStateOpen && !rs.Eof(); rs.MoveNext()) r << rs.Valor(0).toString();
        return r;
    }
    void Ejecutar(const QString& sql) { ASSERT_TRUE(cnn_.Execute(sql)) << qPrintable(sql); }
    // Writes a layout into the program folder.
    void EscribirDiseno(const QString& nombre, const QString& texto) {
        QFile f(entorno().Ruta(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto.toUtf8());
    }

    const EntornoPrueba& entorno_const() const { return const_cast<ReporteConDemo*>(this)->entorno(); }

    ado::Connection cnn_;
    kit::DLL_Print dll_;
    QStringList previas_;
    report::Impreso impreso_;   // what the last preview showed

private:
    std::unique_ptr<kit::MotorReportes> anterior_;
    report::VistaPrevia vistaAnterior_;
};

}  // namespace prueba
