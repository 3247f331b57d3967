#pragma once
// Typing and pasting into a date box as the user does it: into a shown
// window, a click at a character, Ctrl+A or Tab, then keys or a paste by one
// of its roads. Every date box of the program runs the same tables
// (day/month/year dates), under a clock of its own: a two-digit year is the
// one between 80 years before and 19 years after its year.
#include "platform/ui/aplicacion.h"
#include "support/aplicacion_prueba.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <string>

namespace prueba {

// The day the tables type on: "75" is 1975, "50" 2050 and "51" 1951.
inline QDateTime RelojTecleoFecha() { return QDateTime(QDate(2031, 6, 10), QTime(9, 0)); }

enum class LlegadaFecha { Clic, CtrlA, Tab };

struct CasoTecleoFecha {
    const char* inicial;
    LlegadaFecha llegada;
    int posicion;          // the character clicked before (Clic); 10: past the date
    const char* teclas;    // "\b" is Backspace, "\x7f" Delete
    const char* mientras;  // what the box shows right after the keys; null: not checked
    const char* resultado; // what it holds once left with Tab
};

inline const CasoTecleoFecha kCasosTecleoFecha[] = {
    // Day and month with or without their zero, any separator.
    {"", LlegadaFecha::Clic, 0, "1/3/2026", "01/03/2026", "01/03/2026"},
    {"15/12/2026", LlegadaFecha::CtrlA, 0, "01032026", "01/03/2026", "01/03/2026"},
    {"15/12/2026", LlegadaFecha::Tab, 0, "1-3-2026", "01/03/2026", "01/03/2026"},
    {"15/12/2026", LlegadaFecha::CtrlA, 0, "1.3.2026", "01/03/2026", "01/03/2026"},
    {"15/12/2026", LlegadaFecha::Tab, 0, "01/03/2026", "01/03/2026", "01/03/2026"},
    {"15/12/2026", LlegadaFecha::CtrlA, 0, "31/12/2030", "31/12/2030", "31/12/2030"},
    // A day above 3 or a month above 1 has no second digit: the next part follows.
    {"15/12/2026", LlegadaFecha::CtrlA, 0, "4526", "04/05/26__", "04/05/2026"},
    {"15/12/2026", LlegadaFecha::CtrlA, 0, "4/5/2026", "04/05/2026", "04/05/2026"},
    // A two-digit year: from 80 years before the clock's to 19 after.
    {"15/12/2026", LlegadaFecha::CtrlA, 0, "1/3/75", "01/03/75__", "01/03/1975"},
    {"", LlegadaFecha::Clic, 0, "010375", "01/03/75__", "01/03/1975"},
    {"", LlegadaFecha::Clic, 0, "31/12/50", "31/12/50__", "31/12/2050"},
    {"", LlegadaFecha::Clic, 0, "1/1/51", "01/01/51__", "01/01/1951"},
    // What can no longer be a calendar date is not taken: the key is refused,
    // and once the box is left without a whole date typed after it, the box
    // is as it was.
    {"", LlegadaFecha::Clic, 0, "31022026", "31/0_/____", ""},
    {"31/01/2026", LlegadaFecha::Clic, 4, "2", "31/01/2026", "31/01/2026"},
    {"15/12/2026", LlegadaFecha::Clic, 4, "13", "15/1_/2026", "15/12/2026"},
    {"29/02/2024", LlegadaFecha::Clic, 8, "2025", "29/02/202_", "29/02/2024"},
    {"", LlegadaFecha::Clic, 0, "0/", "0_/__/____", ""},
    {"09/12/2026", LlegadaFecha::Clic, 4, "31/02/2026", "31/0_/2026", "09/12/2026"},
    // A part not typed yet does not count: a leap day typed over another
    // year is taken, and is left only once it is a date.
    {"15/12/2026", LlegadaFecha::Clic, 1, "29/02/2024", "29/02/2024", "29/02/2024"},
    {"15/12/2026", LlegadaFecha::Clic, 1, "29/02", "29/02/2026", "15/12/2026"},
    // A two-digit year that makes no date is left as typed.
    {"", LlegadaFecha::Clic, 0, "29/2/25", "29/02/25__", "29/02/25__"},
    {"", LlegadaFecha::Clic, 0, "29/2/24", "29/02/24__", "29/02/2024"},
    // A part typed short is whole once the box is left.
    {"15/12/2026", LlegadaFecha::CtrlA, 0, "3", "3_/__/____", "03/__/____"},
    // A date typed after a click past its end replaces the date.
    {"15/12/2026", LlegadaFecha::Clic, 10, "28022027", "28/02/2027", "28/02/2027"},
    {"15/12/2026", LlegadaFecha::Clic, 10, "2/3/27", "02/03/27__", "02/03/2027"},
    // A click inside a part: typing replaces that part and goes on from it.
    {"15/12/2026", LlegadaFecha::Clic, 1, "3", "3_/12/2026", "03/12/2026"},
    {"15/12/2026", LlegadaFecha::Clic, 1, "20112027", "20/11/2027", "20/11/2027"},
    {"15/12/2026", LlegadaFecha::Clic, 4, "7", "15/07/2026", "15/07/2026"},
    {"15/12/2026", LlegadaFecha::Clic, 4, "1/", "15/01/2026", "15/01/2026"},
    {"15/12/2026", LlegadaFecha::Clic, 4, "1030", "15/10/30__", "15/10/2030"},
    {"15/12/2026", LlegadaFecha::Clic, 8, "2027", "15/12/2027", "15/12/2027"},
    {"15/12/2026", LlegadaFecha::Clic, 8, "75", "15/12/75__", "15/12/1975"},
    // A whole date typed inside the year does not fit there: it is the date.
    {"15/12/2026", LlegadaFecha::Clic, 8, "20112027", "20/11/2027", "20/11/2027"},
    {"15/12/2026", LlegadaFecha::Clic, 7, "1/3/2026", "01/03/2026", "01/03/2026"},
    // So is one typed key by key after a click on any part, whose day is no
    // month or whose month no year.
    {"09/12/2026", LlegadaFecha::Clic, 1, "17/12/2026", "17/12/2026", "17/12/2026"},
    {"09/12/2026", LlegadaFecha::Clic, 2, "17/12/2026", "17/12/2026", "17/12/2026"},
    {"09/12/2026", LlegadaFecha::Clic, 4, "17/12/2026", "17/12/2026", "17/12/2026"},
    {"01/12/2026", LlegadaFecha::Clic, 3, "13/05/2026", "13/05/2026", "13/05/2026"},
    {"01/12/2026", LlegadaFecha::Clic, 5, "13/05/2026", "13/05/2026", "13/05/2026"},
    {"09/12/2026", LlegadaFecha::Clic, 4, "17122026", "17/12/2026", "17/12/2026"},
    {"09/12/2026", LlegadaFecha::Clic, 4, "28/2/27", "28/02/27__", "28/02/2027"},
    {"09/12/2026", LlegadaFecha::Clic, 8, "17/12/2026", "17/12/2026", "17/12/2026"},
    {"09/12/2026", LlegadaFecha::Clic, 9, "13/05/2026", "13/05/2026", "13/05/2026"},
    // Only digits and separators; nothing past the date.
    {"15/12/2026", LlegadaFecha::Clic, 0, "a -", "15/12/2026", "15/12/2026"},
    {"15/12/2026", LlegadaFecha::CtrlA, 0, "01/03/2026/5", "01/03/2026", "01/03/2026"},
    // Backspace and Delete blank a place and typing goes on there; nothing
    // left is an empty box.
    {"15/12/2026", LlegadaFecha::Clic, 5, "\b\b", "15/__/2026", "15/__/2026"},
    {"15/12/2026", LlegadaFecha::Clic, 5, "\b1", "15/11/2026", "15/11/2026"},
    {"", LlegadaFecha::Clic, 0, "15\b6/3/2026", "16/03/2026", "16/03/2026"},
    {"15/12/2026", LlegadaFecha::Clic, 2, "\x7f", "15/_2/2026", "15/_2/2026"},
    {"15/12/2026", LlegadaFecha::CtrlA, 0, "\b", "", ""},
    {"15/12/2026", LlegadaFecha::CtrlA, 0, "\x7f" "0103", "01/03/____", "01/03/____"},
    // A date spelt short keeps its value when typed into.
    {"1/3/2024", LlegadaFecha::Clic, 0, "2", "2_/03/2024", "02/03/2024"},
};

enum class Pegado { Teclado, Menu, BotonMedio, Soltar };

inline const char* NombrePegado(Pegado p) {
    switch (p) {
    case Pegado::Teclado: return "Ctrl+V";
    case Pegado::Menu: return "menú Pegar";
    case Pegado::BotonMedio: return "botón del medio";
    case Pegado::Soltar: return "soltar";
    }
    return "";
}

struct CasoPegadoFecha {
    const char* inicial;
    int posicion;          // where the paste goes: the click before it, or the drop
    const char* pegado;
    const char* resultado;
};

inline const CasoPegadoFecha kCasosPegadoFecha[] = {
    {"15/12/2026", 10, "1/3/2026", "01/03/2026"},
    {"15/12/2026", 0, " 01-03-2026 ", "01/03/2026"},
    {"", 0, "1.3.75", "01/03/1975"},
    {"15/12/2026", 10, "31/12/99", "31/12/1999"},
    {"15/12/2026", 10, "29/02/24", "29/02/2024"},
    {"15/12/2026", 10, "2026-03-01", "01/03/2026"},
    {"15/12/2026", 10, "01/03/2026 10:30:00", "01/03/2026"},
    {"15/12/2026", 8, "2027", "15/12/2027"},
    {"15/12/2026", 4, "3", "15/03/2026"},
    // What is no date leaves the box as it was.
    {"15/12/2026", 10, "hola", "15/12/2026"},
    {"15/12/2026", 0, "1/3/2026 hola", "15/12/2026"},
    {"", 0, "hola", ""},
    {"15/12/2026", 10, "1/3/2026/7", "15/12/2026"},
    // So does a date that is none on the calendar, whole or with the box's parts.
    {"15/12/2026", 10, "31/02/2026", "15/12/2026"},
    {"", 0, "31/02/2026", ""},
    {"15/12/2026", 10, "29/02/25", "15/12/2026"},
    {"15/12/2026", 10, "0/3/2026", "15/12/2026"},
    {"31/01/2026", 4, "2", "31/01/2026"},
    {"15/12/2026", 0, "32", "15/12/2026"},
};

// The control before `caja` in its window's tab order.
inline QWidget* AnteriorEnTabulacion(QWidget* caja) {
    for (QWidget* w = caja->previousInFocusChain(); w && w != caja; w = w->previousInFocusChain())
        if (w->window() == caja->window() && !w->focusProxy() && w->isEnabled() && w->isVisible() &&
            (w->focusPolicy() & Qt::TabFocus))
            return w;
    return nullptr;
}

// The point of a cursor position, as the box draws it.
inline QPoint PuntoDeCaracter(QLineEdit* caja, int posicion) {
    const int antes = caja->cursorPosition();
    caja->setCursorPosition(posicion);
    const QPoint punto = caja->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    caja->setCursorPosition(antes);
    return punto;
}

inline void ClicEnCaracter(QLineEdit* caja, int posicion) {
    QTest::mouseClick(caja, Qt::LeftButton, Qt::NoModifier, PuntoDeCaracter(caja, posicion));
}

// Whether the box shows `fecha` whole, left of its calendar button: put at
// the end of the text, the cursor is as far from its start as the text is
// wide (the box did not scroll) and before the button. Empty when it does;
// else what was measured.
inline std::string FechaCortada(QLineEdit* caja, const QString& fecha) {
    const QString antes = caja->text();
    caja->setText(fecha);
    auto cursor = [caja](int posicion) {
        caja->setCursorPosition(posicion);
        caja->repaint();   // the box scrolls to its cursor as it paints
        return caja->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    };
    const int inicio = cursor(0);
    const int fin = cursor(int(fecha.size()));
    caja->setText(antes);
    int limite = caja->width();
    for (const QToolButton* boton : caja->findChildren<QToolButton*>())
        if (boton->isVisibleTo(caja)) limite = qMin(limite, boton->x());
    const int ancho = QFontMetrics(caja->font()).horizontalAdvance(fecha);
    if (fin - inicio >= ancho - 1 && fin < limite) return {};
    return "texto de " + std::to_string(inicio) + " a " + std::to_string(fin) + " (" + std::to_string(ancho) +
           " de ancho), lugar hasta " + std::to_string(limite);
}

// Keys as the keyboard sends them: Backspace and Delete with their text.
inline void TeclearEn(QWidget* caja, const char* teclas) {
    for (const char* t = teclas; *t; ++t) {
        if (*t == '\b')
            QTest::sendKeyEvent(QTest::Click, caja, Qt::Key_Backspace, QStringLiteral("\b"), Qt::NoModifier);
        else if (*t == '\x7f')
            QTest::sendKeyEvent(QTest::Click, caja, Qt::Key_Delete, QStringLiteral("\x7f"), Qt::NoModifier);
        else
            QTest::keyClick(caja, *t);
    }
}

// A click into the box, Ctrl+A and the keys: what the box holds is replaced.
inline void ReemplazarTecleando(QLineEdit* caja, const char* teclas) {
    ClicEnCaracter(caja, 0);
    QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
    TeclearEn(caja, teclas);
}

// The box is in a shown, active window.
inline void ProbarTecleoFecha(QLineEdit* caja) {
    ui::AplicacionConReloj reloj;
    reloj.app.ahora = RelojTecleoFecha();
    QWidget* anterior = AnteriorEnTabulacion(caja);
    ASSERT_NE(anterior, nullptr) << qPrintable(caja->objectName());
    for (const CasoTecleoFecha& c : kCasosTecleoFecha) {
        const QString inicial = QString::fromLatin1(c.inicial);
        const std::string id = caja->objectName().toStdString() + " \"" + c.inicial + "\" " +
                               std::to_string(int(c.llegada)) + "/" + std::to_string(c.posicion) + " \"" +
                               QString::fromLatin1(c.teclas)
                                   .replace(QLatin1Char('\b'), QLatin1String("<BS>"))
                                   .replace(QLatin1Char('\x7f'), QLatin1String("<SUPR>"))
                                   .toStdString() +
                               "\"";
        anterior->setFocus(Qt::OtherFocusReason);
        caja->setText(inicial);
        switch (c.llegada) {
        case LlegadaFecha::Clic:
            ClicEnCaracter(caja, c.posicion);
            ASSERT_EQ(QApplication::focusWidget(), caja) << id;
            EXPECT_FALSE(caja->hasSelectedText()) << id;
            EXPECT_EQ(caja->cursorPosition(), qMin(c.posicion, int(inicial.size()))) << id;
            break;
        case LlegadaFecha::CtrlA:
            ClicEnCaracter(caja, 4);
            QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
            EXPECT_EQ(caja->selectedText(), inicial) << id;
            break;
        case LlegadaFecha::Tab:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), caja) << id;
            EXPECT_EQ(caja->selectedText(), inicial) << id;
            break;
        }
        TeclearEn(caja, c.teclas);
        if (c.mientras) {
            EXPECT_EQ(caja->text(), QString::fromLatin1(c.mientras)) << id;
        }
        QTest::keyClick(caja, Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), caja) << id;
        EXPECT_EQ(caja->text(), QString::fromLatin1(c.resultado)) << id;
    }
    anterior->setFocus(Qt::OtherFocusReason);
}

// Pastes `texto` at the character `posicion` by one road. The menu's item is
// found by its text in the language in force ("Pegar" in the program's).
inline void PegarEnFecha(QLineEdit* caja, Pegado camino, int posicion, const QString& texto) {
    QClipboard* portapapeles = QGuiApplication::clipboard();
    const QPoint punto = PuntoDeCaracter(caja, posicion);
    switch (camino) {
    case Pegado::Teclado:
        portapapeles->setText(texto);
        ClicEnCaracter(caja, posicion);
        QTest::keyClick(caja, Qt::Key_V, Qt::ControlModifier);
        break;
    case Pegado::Menu: {
        portapapeles->setText(texto);
        ClicEnCaracter(caja, posicion);
        QContextMenuEvent pedido(QContextMenuEvent::Mouse, punto, caja->mapToGlobal(punto));
        QApplication::sendEvent(caja, &pedido);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "sin menú contextual";
        QAction* pegar = nullptr;
        for (QAction* a : menu->actions())
            if (a->text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr("&Paste")) pegar = a;
        ASSERT_NE(pegar, nullptr) << "el menú no tiene Pegar";
        ASSERT_TRUE(pegar->isEnabled());
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(pegar).center());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        break;
    }
    case Pegado::BotonMedio:
        portapapeles->setText(texto, QClipboard::Selection);
        QTest::mouseClick(caja, Qt::MiddleButton, Qt::NoModifier, punto);
        break;
    case Pegado::Soltar: {
        QMimeData datos;
        datos.setText(texto);
        const Qt::DropActions acciones = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent entra(punto, acciones, &datos, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(caja, &entra);
        ASSERT_TRUE(entra.isAccepted()) << "la caja no toma lo que se suelta";
        QDragMoveEvent mueve(punto, acciones, &datos, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(caja, &mueve);
        QDropEvent suelta(punto, acciones, &datos, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(caja, &suelta);
        EXPECT_TRUE(suelta.isAccepted());
        EXPECT_EQ(suelta.dropAction(), Qt::CopyAction);
        break;
    }
    }
}

// The paste table by one road; the box is in a shown, active window. The
// middle button pastes the X selection only where the platform has one.
inline void ProbarPegadoFecha(QLineEdit* caja, Pegado camino) {
    if (camino == Pegado::BotonMedio && !QGuiApplication::clipboard()->supportsSelection()) return;
    ui::AplicacionConReloj reloj;
    reloj.app.ahora = RelojTecleoFecha();
    for (const CasoPegadoFecha& c : kCasosPegadoFecha) {
        const std::string id = caja->objectName().toStdString() + " " + NombrePegado(camino) + " \"" + c.pegado +
                               "\" en " + std::to_string(c.posicion) + " de \"" + c.inicial + "\"";
        caja->setText(QString::fromLatin1(c.inicial));
        caja->setFocus(Qt::OtherFocusReason);
        PegarEnFecha(caja, camino, c.posicion, QString::fromLatin1(c.pegado));
        EXPECT_EQ(caja->text(), QString::fromLatin1(c.resultado)) << id;
    }
}

}  // namespace prueba
