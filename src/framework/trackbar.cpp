#include "framework/trackbar.h"

CTrackbar::CTrackbar(QWidget* parent) : CSliderControl<QSlider>(Qt::Horizontal, parent) {}

// Qt reports the action before the value follows the slider position; the
// value is taken over first so that the receiver reads the new one.
void CTrackbar::OnAction(int action) {
    const std::optional<ScrollCode> code = ScrollCodeOf(action);
    setValue(sliderPosition());
    if (code) {
        Report(*code, value());
    }
}
