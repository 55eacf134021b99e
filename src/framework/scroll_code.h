#pragma once

#include <QAbstractSlider>
#include <optional>

class QWheelEvent;

// What a scroll bar, a trackbar or the keyboard asked for, in the numbering
// the program's forms and their tables use. For a horizontal control "up"
// is left; for every control it is toward the minimum.
enum class ScrollCode : int {
    kLineUp = 0,
    kLineLeft = 0,
    kLineDown = 1,
    kLineRight = 1,
    kPageUp = 2,
    kPageLeft = 2,
    kPageDown = 3,
    kPageRight = 3,
    kThumbPosition = 4,  // the thumb was let go at the position given
    kThumbTrack = 5,     // the thumb is being dragged over the position given
    kTop = 6,
    kLeft = 6,
    kBottom = 7,
    kRight = 7,
    kEndScroll = 8,  // the gesture (click, drag, key) is over
};

// The code of one of Qt's slider actions; nullopt for none.
std::optional<ScrollCode> ScrollCodeOf(int sliderAction);

// The position a form moves a bar to: a line is one step, a page ten, a
// thumb code goes to the position it carries; the result stays within
// [min, max]. Top, bottom and end of scroll move nothing (nullopt), so a
// form never writes a setting merely because a gesture ended.
std::optional<int> ScrollTarget(ScrollCode code, int pos, int min, int max);

// What a key does to a focused scroll bar or trackbar, whatever its
// orientation: Left and Up a line toward the minimum, Right and Down a line
// toward the maximum, PageUp and PageDown a page, Home and End to the ends.
// nullopt for a key that is not theirs.
std::optional<QAbstractSlider::SliderAction> ScrollKeyAction(int key);

// The notches a wheel event turns, positive away from the user (whatever the
// desktop's scrolling direction); rest carries
// the part of a notch a fine-grained wheel has not yet completed.
int WheelNotches(const QWheelEvent& event, int& rest);
