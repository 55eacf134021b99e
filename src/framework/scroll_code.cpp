/*
 * Translates Qt's slider actions, keys and wheel events into the program's scroll codes, and works
 * out where a code moves a bar. None of the functions holds state. WheelNotches keeps its
 * unfinished notch in the caller's rest, so that variable must live across events.
 */
#include "framework/scroll_code.h"

#include <QWheelEvent>
#include <algorithm>

// A slider action without a code, such as SliderNoAction, gives nullopt; kThumbPosition and
// kEndScroll never come from an action.
std::optional<ScrollCode> ScrollCodeOf(int sliderAction) {
    switch (sliderAction) {
        case QAbstractSlider::SliderSingleStepSub:
            return ScrollCode::kLineUp;
        case QAbstractSlider::SliderSingleStepAdd:
            return ScrollCode::kLineDown;
        case QAbstractSlider::SliderPageStepSub:
            return ScrollCode::kPageUp;
        case QAbstractSlider::SliderPageStepAdd:
            return ScrollCode::kPageDown;
        case QAbstractSlider::SliderToMinimum:
            return ScrollCode::kTop;
        case QAbstractSlider::SliderToMaximum:
            return ScrollCode::kBottom;
        case QAbstractSlider::SliderMove:
            return ScrollCode::kThumbTrack;
        default:
            return std::nullopt;
    }
}

std::optional<int> ScrollTarget(ScrollCode code, int pos, int min, int max) {
    constexpr int kLine = 1;
    constexpr int kPage = 10;
    // For example, pos 5 with min 0, max 100 and kPageUp gives -5, which is clamped to 0.
    long long target = pos;  // a step past the int range still clamps
    switch (code) {
        case ScrollCode::kLineUp:
            target = pos - kLine;
            break;
        case ScrollCode::kLineDown:
            target = pos + kLine;
            break;
        case ScrollCode::kPageUp:
            target = pos - kPage;
            break;
        case ScrollCode::kPageDown:
            target = pos + kPage;
            break;
        case ScrollCode::kThumbPosition:
        case ScrollCode::kThumbTrack:
            break;
        case ScrollCode::kTop:
        case ScrollCode::kBottom:
        case ScrollCode::kEndScroll:
            return std::nullopt;
    }
    // std::max(min, max) keeps the range valid when max is below min; in that case the result is
    // always min.
    return static_cast<int>(std::clamp<long long>(target, min, std::max(min, max)));
}

// Each key maps to the same action whatever the orientation, so Up and Left both move toward the
// minimum.
std::optional<QAbstractSlider::SliderAction> ScrollKeyAction(int key) {
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            return QAbstractSlider::SliderSingleStepSub;
        case Qt::Key_Right:
        case Qt::Key_Down:
            return QAbstractSlider::SliderSingleStepAdd;
        case Qt::Key_PageUp:
            return QAbstractSlider::SliderPageStepSub;
        case Qt::Key_PageDown:
            return QAbstractSlider::SliderPageStepAdd;
        case Qt::Key_Home:
            return QAbstractSlider::SliderToMinimum;
        case Qt::Key_End:
            return QAbstractSlider::SliderToMaximum;
        default:
            return std::nullopt;
    }
}

int WheelNotches(const QWheelEvent& event, int& rest) {
    // One notch of a common mouse wheel, in eighths of a degree.
    constexpr int kNotch = 120;
    QPoint delta = event.angleDelta();
    // A desktop set to "natural" scrolling turns the deltas round; the
    // wheel's own direction is what a person means on a control.
    if (event.inverted()) {
        delta = -delta;
    }
    // The vertical delta is used when it is not zero; a purely horizontal turn, such as a tilted
    // wheel, is used otherwise.
    rest += delta.y() != 0 ? delta.y() : delta.x();
    // Integer division truncates toward zero, so the remainder keeps its sign: rest 200 gives one
    // notch and leaves 80, and rest -200 gives -1 and leaves -80.
    const int notches = rest / kNotch;
    rest -= notches * kNotch;
    return notches;
}
