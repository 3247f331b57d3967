#pragma once
// A user's keys and mouse clicks, sent to a widget as the window system would
// deliver them (ignored keys travel up to the dialog, as real ones do).
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPoint>
#include <QString>
#include <QWidget>

namespace prueba {

inline void Tecla(QWidget* w, int tecla, const QString& texto = {}) {
    QKeyEvent pulsa(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
    QApplication::sendEvent(w, &pulsa);
    QKeyEvent suelta(QEvent::KeyRelease, tecla, Qt::NoModifier, texto);
    QApplication::sendEvent(w, &suelta);
}

inline void Escribir(QWidget* w, const QString& texto) {
    for (const QChar c : texto) Tecla(w, c.toUpper().unicode(), QString(c));
}

inline void Raton(QWidget* w, QEvent::Type tipo, const QPoint& donde) {
    const Qt::MouseButtons botones = tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(tipo, QPointF(donde), QPointF(w->mapToGlobal(donde)), Qt::LeftButton, botones, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A click in the middle of `w` unless `donde` says where.
inline void Clic(QWidget* w, QPoint donde = QPoint(-1, -1)) {
    if (donde.x() < 0) donde = w->rect().center();
    Raton(w, QEvent::MouseButtonPress, donde);
    Raton(w, QEvent::MouseButtonRelease, donde);
}

inline void DobleClic(QWidget* w, const QPoint& donde) {
    Clic(w, donde);
    Raton(w, QEvent::MouseButtonDblClick, donde);
    Raton(w, QEvent::MouseButtonRelease, donde);
}

}  // namespace prueba
