/*
 * Checks that Qt's Spanish catalogue, loaded through ui::CargarTraduccionesQt, turns the texts of
 * Qt's own line-edit menu, print dialog and print preview into Spanish, and that the extra texts
 * the loader supplies appear and disappear with it. CatalogoCargado holds the loaded catalogue for
 * one scope and removes and deletes it when that scope ends. Textos and Consejos collect what the
 * widgets show: action texts, button texts and action tooltips. A directory without a catalogue
 * makes the loader return null and leaves Qt's English texts in place.
 */
#include "platform/ui/traducciones_qt.h"

#include "support/variable_entorno.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The catalogue stays for one test: the others of this process see Qt as it was.
struct CatalogoCargado {
    QTranslator* catalogo = ui::CargarTraduccionesQt();
    // On a machine without the catalogue the loader gave null, so there is nothing to remove or
    // delete.
    ~CatalogoCargado() {
        if (!catalogo) return;
        QCoreApplication::removeTranslator(catalogo);
        delete catalogo;
    }
};

// An action's text carries its shortcut after a tab, so "&Copiar\tCtrl+C" gives "&Copiar".
// Separators have no text and are skipped.
QStringList Textos(const QList<QAction*>& acciones) {
    QStringList t;
    for (QAction* a : acciones)
        if (!a->isSeparator()) t.append(a->text().section(QLatin1Char('\t'), 0, 0));
    return t;
}

template <typename T>
QStringList Textos(const QList<T*>& botones) {
    QStringList t;
    for (T* b : botones) t.append(b->text());
    return t;
}

// findChildren searches the whole tree, so the tooltips of toolbar actions nested inside the
// preview are collected. Actions without a tooltip are left out.
QStringList Consejos(QWidget* ventana) {
    QStringList t;
    for (QAction* a : ventana->findChildren<QAction*>())
        if (!a->toolTip().isEmpty()) t.append(a->toolTip());
    return t;
}

}  // namespace

TEST(TraduccionesQt, QtsOwnDialogsAndMenusSpeakSpanish) {
    // No printer of this machine takes part: the print dialog finds no scheduler.
    prueba::VariableEntorno cups("CUPS_SERVER", "/nonexistent/cups.sock");
    CatalogoCargado cargado;
    ASSERT_NE(cargado.catalogo, nullptr) << "Qt's Spanish catalogue (qt6-translations-l10n) is not installed";

    QLineEdit caja;
    // The caller owns the menu that createStandardContextMenu returns, so the unique_ptr deletes
    // it at the end of the test.
    const std::unique_ptr<QMenu> menu(caja.createStandardContextMenu());
    const QStringList menuTextos = Textos(menu->actions());
    for (const char* esperado : {"&Deshacer", "&Rehacer", "Cor&tar", "&Copiar", "&Pegar", "Seleccionar todo"})
        EXPECT_TRUE(menuTextos.contains(QString::fromUtf8(esperado))) << esperado << " in " << qPrintable(menuTextos.join(QLatin1Char('|')));

    QPrinter impresora;
    QPrintDialog dialogo(&impresora);
    EXPECT_EQ(dialogo.windowTitle(), QStringLiteral("Imprimir"));
    const QStringList botones = Textos(dialogo.findChildren<QPushButton*>());
    for (const char* esperado : {"Cancelar", "P&ropiedades", "&Opciones >>"})
        EXPECT_TRUE(botones.contains(QString::fromUtf8(esperado))) << esperado << " in " << qPrintable(botones.join(QLatin1Char('|')));

    QPrintPreviewDialog vista(&impresora);
    const QStringList consejos = Consejos(&vista);
    for (const char* esperado : {"Ajustar ancho", "Acercar", "Alejar", "Configuración de página", "Imprimir"})
        EXPECT_TRUE(consejos.contains(QString::fromUtf8(esperado))) << esperado << " in " << qPrintable(consejos.join(QLatin1Char('|')));
    // The English tooltips must be absent too, which shows they were replaced and not merely
    // joined by Spanish ones.
    for (const char* ingles : {"Fit width", "Zoom in", "Page setup", "Print"})
        EXPECT_FALSE(consejos.contains(QString::fromUtf8(ingles))) << ingles;
}

TEST(TraduccionesQt, WithoutTheCatalogueQtKeepsItsOwnTexts) {
    QTemporaryDir vacia;
    ASSERT_TRUE(vacia.isValid());
    // The empty temporary directory holds no catalogue file, so the loader returns null and
    // installs nothing.
    EXPECT_EQ(ui::CargarTraduccionesQt(vacia.path()), nullptr);
    QLineEdit caja;
    const std::unique_ptr<QMenu> menu(caja.createStandardContextMenu());
    EXPECT_TRUE(Textos(menu->actions()).contains(QStringLiteral("&Undo")));
}

TEST(TraduccionesQt, TheTextsQtLacksComeAndGoWithTheCatalogue) {
    {
        CatalogoCargado cargado;
        ASSERT_NE(cargado.catalogo, nullptr) << "Qt's Spanish catalogue (qt6-translations-l10n) is not installed";
        EXPECT_EQ(QCoreApplication::translate("QPrintSettingsOutput", "Pages"), QString::fromUtf8("Páginas"));
        EXPECT_EQ(QCoreApplication::translate("QPrintPropertiesWidget", "Advanced"), QStringLiteral("Avanzadas"));
        // The catalogue still answers its own texts; a supplied text answers
        // only in its own context.
        EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Imprimir"));
        EXPECT_EQ(QCoreApplication::translate("QPrintSettingsOutput", "Copies"), QStringLiteral("Copias"));
        EXPECT_EQ(QCoreApplication::translate("QPrintPreviewDialog", "Pages"), QStringLiteral("Pages"));
    }
    // The scope above has ended and its destructor removed the catalogue, so the supplied text
    // falls back to the English source.
    EXPECT_EQ(QCoreApplication::translate("QPrintSettingsOutput", "Pages"), QStringLiteral("Pages"));
}
