#pragma once

#include <QAbstractSlider>
#include <functional>

// A spin control: an up and a down arrow, stacked, on their own or beside
// an edit. Each step (a click, a held arrow repeating, the Up and Down keys,
// a wheel notch) reports +1 for up and -1 for down; the receiver decides
// what the step means, such as the next serial number in its edit. The
// control's own position then follows within its range; a step at either
// end is still reported, so the receiver may wrap or refuse it.
//
// A held arrow repeats only while its button is down on it and no step is
// waiting for the camera; a release that comes while the press's own step
// is on the line ends it there, so one click is one step.
class CUpDown : public QAbstractSlider {
public:
    using Notify = std::function<void(int delta)>;

    explicit CUpDown(QWidget* parent);

    void SetNotify(Notify notify) { m_notify = std::move(notify); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    enum class Arrow { kNone, kUp, kDown };

    QRect ArrowRect(Arrow arrow) const;
    void OnAction(int action);

    Notify m_notify;
    Arrow m_pressed = Arrow::kNone;
    int m_wheelRest = 0;
};
