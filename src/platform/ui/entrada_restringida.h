#pragma once
// While one lives, the user's input (mouse, keys, wheel, touch) reaches only
// the windows opened since: an operation that pumps events in its middle lets
// its own window, and whatever opens above it, answer, and nothing the user
// does elsewhere starts another one inside it. (Closing a window meanwhile is
// ui::OperacionEnCurso's.)
#include <QList>
#include <QObject>
#include <QPointer>

class QEvent;
class QWidget;

namespace ui {

// Whether `evento` is the user's input to a control: a mouse button, the
// wheel, a key, a shortcut, a context menu or a touch.
bool EsEntradaDelUsuario(const QEvent* evento);

class EntradaRestringida : public QObject {
public:
    EntradaRestringida();
    ~EntradaRestringida() override;
    EntradaRestringida(const EntradaRestringida&) = delete;
    EntradaRestringida& operator=(const EntradaRestringida&) = delete;

    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    bool Retenida(const QWidget* w) const;

    QList<QPointer<QWidget>> previas_;   // the windows on screen when it began
};

}  // namespace ui
