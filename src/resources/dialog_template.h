#pragma once

#include <cstddef>
#include <string>

// Dialog templates as data: sizes and positions in dialog units, which the
// framework converts to pixels with the dialog font's metrics.
namespace res {

enum class ControlKind {
    kGroupBox,
    kPushButton,
    kDefPushButton,
    kRadio,
    kPushLikeRadio,  // an automatic radio drawn as a push button
    kCheckBox,
    kPushLikeCheckBox,
    kEdit,
    kStatic,
    kIcon,  // the program's icon
    kHScrollBar,
    kVScrollBar,
    kTrackbar,
    kUpDown,  // a pair of up and down arrows, with or without an edit beside it
};

// Style bits of a control.
enum ControlStyle : unsigned {
    kGroup = 0x0001,     // starts a group: radios up to the next kGroup form one
    kDisabled = 0x0002,  // disabled until the program enables it
    kTabStop = 0x0004,
    kBorder = 0x0008,
    kAlignRight = 0x0010,
    kAlignCenter = 0x0020,
    kSunken = 0x0040,
    kReadOnly = 0x0080,
    // An edit without it takes no more text than its box shows.
    kAutoHScroll = 0x0100,
    kUpperCase = 0x0200,  // an edit turns typed letters into capitals
    kHidden = 0x0400,     // not shown until the program shows it
};

struct ControlTemplate {
    ControlKind kind;
    int id;  // IDC_STATIC (-1) for a control the program never addresses
    const char* caption;
    short x, y, cx, cy;
    unsigned style;
};

// Style bits of a dialog.
enum DialogStyle : unsigned {
    kModalFrame = 0x0001,
    kCaption = 0x0002,
    kSysMenu = 0x0004,
    kChild = 0x0008,  // a form inside another window
    kThinBorder = 0x0010,
};

struct DialogTemplate {
    unsigned id;
    const char* caption;
    short cx, cy;
    const char* fontName;
    int pointSize;
    unsigned style;
    const ControlTemplate* controls;
    size_t count;
};

// Null when the template does not exist.
const DialogTemplate* FindDialog(unsigned id);

// The caption of control in dialog as the operator reads it ("&&" is an
// ampersand, a single "&" only marks the key that goes with it); empty
// when there is no such control.
std::string ShownCaption(unsigned dialog, int control);

}  // namespace res
