#pragma once
// Typing into a date box as the user does it: into a shown window, a click at
// a character, Ctrl+A or Tab, then keys. Every date box of the program runs
// the same table (day/month/year dates).
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <string>

namespace prueba {

enum class LlegadaFecha { Clic, CtrlA, Tab };

struct CasoTecleoFecha {
    const char* inicial;
    LlegadaFecha llegada;
    int posicion;         // the character clicked before (Clic)
    const char* teclas;   // "\b" is Backspace, "\x7f" Delete
    const char* resultado;
};

inline const CasoTecleoFecha kCasosTecleoFecha[] = {
    // A full box takes typing from where it was clicked.
    {"15/12/2026", LlegadaFecha::Clic, 0, "01/01/2025", "01/01/2025"},
    {"15/12/2026", LlegadaFecha::Clic, 0, "01012025", "01/01/2025"},
    {"15/12/2026", LlegadaFecha::Clic, 3, "07", "15/07/2026"},
    {"15/12/2026", LlegadaFecha::Clic, 2, "3", "15/32/2026"},   // the separator is skipped
    {"15/12/2026", LlegadaFecha::Clic, 10, "1", "15/12/2026"},  // no place left
    {"15/12/2026", LlegadaFecha::Clic, 0, "a -", "15/12/2026"}, // only digits and separators
    // Selecting all and typing replaces all.
    {"15/12/2026", LlegadaFecha::CtrlA, 0, "01012025", "01/01/2025"},
    {"15/12/2026", LlegadaFecha::CtrlA, 0, "3", "3_/__/____"},
    {"15/12/2026", LlegadaFecha::Tab, 0, "31/12/2024", "31/12/2024"},
    {"", LlegadaFecha::Clic, 0, "2802", "28/02/____"},
    // Backspace and Delete blank a position; nothing left is an empty box.
    {"15/12/2026", LlegadaFecha::Clic, 5, "\b\b", "15/__/2026"},
    {"15/12/2026", LlegadaFecha::Clic, 2, "\x7f", "15/_2/2026"},
    {"15/12/2026", LlegadaFecha::CtrlA, 0, "\b", ""},
    {"15/12/2026", LlegadaFecha::CtrlA, 0, "\x7f" "0101", "01/01/____"},
    // A date spelt short keeps its value when typed into.
    {"1/3/2024", LlegadaFecha::Clic, 0, "2", "21/03/2024"},
};

// The control before `caja` in its window's tab order.
inline QWidget* AnteriorEnTabulacion(QWidget* caja) {
    for (QWidget* w = caja->previousInFocusChain(); w && w != caja; w = w->previousInFocusChain())
        if (w->window() == caja->window() && !w->focusProxy() && w->isEnabled() && w->isVisible() &&
            (w->focusPolicy() & Qt::TabFocus))
            return w;
    return nullptr;
}

inline void ClicEnCaracter(QLineEdit* caja, int posicion) {
    // The point of that cursor position, as the box draws it.
    const int antes = caja->cursorPosition();
    caja->setCursorPosition(posicion);
    const QPoint punto = caja->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    caja->setCursorPosition(antes);
    QTest::mouseClick(caja, Qt::LeftButton, Qt::NoModifier, punto);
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
        EXPECT_EQ(caja->text(), QString::fromLatin1(c.resultado)) << id;
    }
    anterior->setFocus(Qt::OtherFocusReason);
}

}  // namespace prueba
