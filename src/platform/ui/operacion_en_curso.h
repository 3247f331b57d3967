#pragma once
// While one lives, an operation runs that pumps events (a search over all
// pages, an export, a wait for another connection's lock), and the window
// manager's close reaches the program's windows in its middle. Closing a
// window on screen when the operation began would take it from under the
// operation: the close is taken as the operation's cancel instead, and comes
// once the operation has unwound and the questions it asked are answered.
// Operations nest: a close cancels every one running since the first that
// held the window, and waits for that one.
//
//   const ui::OperacionEnCurso operacion([this] { cancelar_ = true; });
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace ui {

class OperacionEnCurso : public QObject {
public:
    explicit OperacionEnCurso(std::function<void()> cancelar);
    ~OperacionEnCurso() override;
    OperacionEnCurso(const OperacionEnCurso&) = delete;
    OperacionEnCurso& operator=(const OperacionEnCurso&) = delete;

    bool eventFilter(QObject* objeto, QEvent* evento) override;

    // How often a close that waits for a question looks again.
    static constexpr int kReintentoMs = 100;

private:
    bool Retiene(const QWidget* ventana) const;

    std::function<void()> cancelar_;
    QList<QPointer<QWidget>> previas_;       // the windows on screen when it began
    QPointer<QWidget> modalAlEmpezar_;       // the modal window open then, if any
    QList<QPointer<QWidget>> pendientes_;    // closed meanwhile: they close at the end
};

}  // namespace ui
