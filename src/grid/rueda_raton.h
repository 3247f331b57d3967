#pragma once
// clsMW: each wheel turn over the grid scrolls it exactly one line, up when
// the wheel turns away from the user (or not at all), down towards the user.
#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace grid {

class clsMW : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~clsMW() override;
    clsMW(const clsMW&) = delete;
    clsMW& operator=(const clsMW&) = delete;

    // Watches the window (a scroll area or its viewport). A missing window,
    // or one already watched, is reported and left as it was.
    void InitMouseWheel(QWidget* ventana);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void InformarError(const QString& rutina, const QString& mensaje);
    QList<QPointer<QWidget>> ventanas_;
};

}  // namespace grid
