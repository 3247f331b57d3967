// The text viewer.
#include "audit/apoyo_texto.h"
#include "audit/frm_visualiza_txt.h"
#include "support/entorno_prueba.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// An environment without databases. Tecla delivers one key press straight to a widget.
class Visor : public ::testing::Test {
protected:
    prueba::EntornoPrueba entorno{{.conBases = false}};
    void Tecla(QWidget* w, int tecla, const QString& texto = QString()) {
        QKeyEvent k(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
        QCoreApplication::sendEvent(w, &k);
    }
};

TEST_F(Visor, MuestraElArchivoConSuNombreEnElTitulo) {
    // The file is written into the environment's folder. Leer resolves bare names there, as the
    // missing-file test's text shows.
    QFile f(entorno.Ruta(QStringLiteral("VQELI.LOG")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("linea uno\r\nlinea dos\r\n");
    f.close();
    QWidget padre;
    audit::FrmVisualizaTxt v;
    // A title of only blanks falls back to the default title, followed by the file name.
    v.Leer(QStringLiteral("VQELI.LOG"), QStringLiteral("   "), &padre);
    EXPECT_TRUE(v.isVisible());
    EXPECT_EQ(v.windowTitle(), QString::fromUtf8("Visualización de textos  (VQELI.LOG)"));
    EXPECT_TRUE(v.txtTexto()->toPlainText().startsWith(QStringLiteral("linea uno")));

    // Typing changes nothing; Esc closes and shows the parent.
    Tecla(v.txtTexto(), Qt::Key_A, QStringLiteral("a"));
    Tecla(v.txtTexto(), Qt::Key_Backspace);
    EXPECT_TRUE(v.txtTexto()->toPlainText().startsWith(QStringLiteral("linea uno")));
    Tecla(v.txtTexto(), Qt::Key_Escape);
    EXPECT_FALSE(v.isVisible());
    EXPECT_TRUE(padre.isVisible());
}

TEST_F(Visor, ArchivoFaltanteNombreVacioYCerrar) {
    audit::FrmVisualizaTxt v;
    // A blank name shows the placeholder text and the default title.
    v.Leer(QStringLiteral(" "), QString(), nullptr);
    EXPECT_EQ(v.txtTexto()->toPlainText(), QStringLiteral("Texto a Leer"));
    EXPECT_EQ(v.windowTitle(), audit::FrmVisualizaTxt::TituloPorDefecto());
    v.Leer(QStringLiteral("NOESTA.LOG"), QStringLiteral("Mi titulo"), nullptr);
    // A missing file shows the full path being read instead of content.
    EXPECT_EQ(v.txtTexto()->toPlainText(),
              QStringLiteral("Leyendo ") + entorno.Carpeta() + QStringLiteral("/NOESTA.LOG..."));
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Mi titulo  (NOESTA.LOG)"));
    // An empty title here also falls back to the default title.
    v.Leer(QString(), QString(), nullptr);   // the stored name again
    EXPECT_EQ(v.windowTitle(), QString::fromUtf8("Visualización de textos  (NOESTA.LOG)"));
    // The "pantalla" command leaves the viewer shown, while "cerrar" hides it.
    v.TBarRep1_Comando(QStringLiteral("pantalla"));
    EXPECT_TRUE(v.isVisible());
    v.TBarRep1_Comando(QStringLiteral("cerrar"));
    EXPECT_FALSE(v.isVisible());
    Tecla(&v, Qt::Key_Escape);   // no parent: only closes
}

}  // namespace
