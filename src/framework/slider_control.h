#pragma once

#include <QScrollBar>
#include <QSlider>
#include <functional>

#include "framework/scroll_code.h"

// What a form's scroll bars and trackbars share: the same keys whatever
// their orientation, a wheel that only the focused control takes, one line
// a notch, and reports of each gesture with its end. Slider is QScrollBar
// or QSlider; the two differ only in who moves the thumb, which the derived
// classes decide in OnAction.
//
// A drag ends with thumb position, then end scroll; a click, a key or a
// wheel turn ends with end scroll.
template <class Slider>
class CSliderControl : public Slider {
public:
    using Notify = std::function<void(ScrollCode code, int pos)>;

    void SetNotify(Notify notify) { m_notify = std::move(notify); }

protected:
    CSliderControl(Qt::Orientation orientation, QWidget* parent);

    // Qt's slider action, before the value follows the slider position.
    virtual void OnAction(int action) = 0;
    // Where a drag that ends reports the thumb to have been let go.
    virtual int ReleasedAt() const { return this->value(); }
    // A mouse press begins; called before Qt handles it.
    virtual void OnPress() {}

    void Report(ScrollCode code, int pos);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    Notify m_notify;
    bool m_gesture = false;  // a mouse press that reports its end
    int m_wheelRest = 0;     // eighths of a degree short of a notch
};

extern template class CSliderControl<QScrollBar>;
extern template class CSliderControl<QSlider>;
