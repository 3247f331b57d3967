#pragma once
// While one lives, the user's input (mouse, keys, wheel, touch, closing a
// window) reaches only the windows opened since and the widget `admitido`:
// a long operation that pumps events lets its own controls and whatever
// window opens above it answer, and nothing the user does elsewhere starts
// another statement in the middle of it.
#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace ui {

class EntradaRestringida : public QObject {
public:
    explicit EntradaRestringida(const QWidget* admitido = nullptr);
    ~EntradaRestringida() override;
    EntradaRestringida(const EntradaRestringida&) = delete;
    EntradaRestringida& operator=(const EntradaRestringida&) = delete;

    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    bool Retenida(const QWidget* w) const;

    const QWidget* admitido_;
    QList<QPointer<QWidget>> previas_;   // the windows on screen when it began
};

}  // namespace ui
