/*
 * Collects every dialog template into one table and answers lookups on it. The about and selection
 * dialogs are defined here, and the engineering windows, the form, the auto-white wait window and
 * the adjustment window come from their headers. FindDialog scans the table for a dialog id, and
 * ShownCaption builds on it to return a control's caption without its mnemonic ampersands. Control
 * numbers repeat across templates, so a control is identified only together with its dialog.
 */
#include <iterator>

#include "resources/dialog_adjust.h"
#include "resources/dialog_auto_msg.h"
#include "resources/dialog_engineering.h"
#include "resources/dialog_panel.h"
#include "resources/dialog_template.h"
#include "resources/resource_ids.h"

namespace res {

namespace {

using C = ControlKind;

// The OK button is the default push button and carries IDOK, the identity that Enter gives. It is
// the only control here with kTabStop.
constexpr ControlTemplate kAbout[] = {
    {C::kIcon, IDC_ABOUT_ICON, nullptr, 11, 17, 20, 20, 0},
    {C::kStatic, IDC_ABOUT_TEXT,
     "WX-LM730_410_260PCL/SCL Remote\nFor Windows XP/2000/NT/Me/98 Ver. 1.107", 40, 10, 150, 20, 0},
    {C::kDefPushButton, IDOK, "OK", 198, 7, 32, 14, kGroup | kTabStop},
};

// The selection dialog. Each radio group starts with kGroup, and the control
// after a group carries kGroup so that the group ends there.
constexpr ControlTemplate kSelect[] = {
    {C::kGroupBox, IDC_SEL_RS232C_BOX, "RS-232C Setting", 7, 7, 150, 99, 0},
    {C::kGroupBox, IDC_SEL_OPEN_PORT_BOX, "Open Port", 10, 17, 89, 85, 0},
    {C::kPushLikeRadio, IDC_SEL_COM1, "COM 1", 15, 27, 37, 11, kGroup | kTabStop},
    {C::kPushLikeRadio, 1120, "COM 2", 15, 42, 37, 11, 0},
    {C::kPushLikeRadio, 1121, "COM 3", 15, 57, 37, 11, 0},
    {C::kPushLikeRadio, 1122, "COM 4", 15, 72, 37, 11, 0},
    {C::kPushLikeRadio, 1123, "COM 5", 15, 86, 37, 11, 0},
    {C::kPushLikeRadio, 1124, "COM 6", 56, 27, 37, 11, 0},
    {C::kPushLikeRadio, 1125, "COM 7", 56, 42, 37, 11, 0},
    {C::kPushLikeRadio, 1126, "COM 8", 56, 57, 37, 11, 0},
    {C::kPushLikeRadio, 1127, "COM 9", 56, 72, 37, 11, 0},
    {C::kPushLikeRadio, IDC_SEL_COM10, "COM10", 56, 86, 37, 11, 0},
    {C::kGroupBox, IDC_SEL_BAUD_BOX, "Baud Rate", 103, 17, 50, 54, kGroup},
    {C::kRadio, IDC_SEL_BAUD_9600, " 9600", 109, 29, 39, 10, kGroup | kTabStop},
    {C::kRadio, IDC_SEL_BAUD_19200, "19200", 109, 42, 39, 10, 0},
    {C::kRadio, IDC_SEL_BAUD_38400, "38400", 109, 55, 39, 10, 0},
    {C::kGroupBox, IDC_STATIC, "CameraLink Board", 162, 7, 80, 98, kGroup},
    {C::kGroupBox, IDC_SEL_MAKER_BOX, "Select Board Maker", 166, 17, 72, 86, 0},
    {C::kPushLikeRadio, IDC_SEL_EURESYS, "Euresys", 170, 27, 61, 11, kGroup | kTabStop},
    {C::kPushLikeRadio, IDC_SEL_MATROX, "Matrox", 170, 40, 61, 11, 0},
    {C::kPushLikeRadio, IDC_SEL_OTHER, "Other Factory", 170, 54, 61, 11, 0},
    {C::kEdit, IDC_SEL_LIBRARY, nullptr, 170, 69, 53, 12,
     kGroup | kBorder | kAutoHScroll | kTabStop | kDisabled},
    // The boards' serial libraries are shared objects here.
    {C::kStatic, IDC_SEL_LIBRARY_EXT, ".so", 226, 72, 10, 8, kDisabled},
    {C::kPushButton, IDC_SEL_BROWSE, "Browse", 170, 85, 29, 12, kTabStop | kDisabled},
    {C::kGroupBox, IDC_SEL_CAMERA_BOX, "SELECT CAMERA", 246, 7, 82, 57, 0},
    {C::kRadio, IDC_SEL_LM730, "WX-LM730PCL/SCL", 249, 20, 76, 10, kGroup | kTabStop},
    {C::kRadio, IDC_SEL_LM410, "WX-LM410PCL/SCL", 249, 34, 76, 10, 0},
    {C::kRadio, IDC_SEL_LM260, "WX-LM260PCL/SCL", 249, 48, 76, 10, 0},
    {C::kPushButton, IDC_SEL_OPEN, "OPEN", 266, 69, 39, 16, kGroup | kTabStop},
    {C::kPushButton, IDC_SEL_CANCEL, "CANCEL", 266, 87, 39, 16, kTabStop},
    // A serial port served over the network, in a row of its own under the
    // others. The fields wait, disabled, until the way is chosen.
    {C::kGroupBox, IDC_SEL_NETWORK_BOX, "Network (ser2net)", 7, 108, 321, 35, kGroup},
    {C::kPushLikeRadio, IDC_SEL_NETWORK, "Network", 15, 121, 41, 11, kGroup | kTabStop},
    {C::kStatic, IDC_SEL_HOST_LABEL, "Host", 66, 123, 18, 8, kGroup | kDisabled},
    {C::kEdit, IDC_SEL_HOST, nullptr, 86, 121, 100, 12,
     kBorder | kAutoHScroll | kTabStop | kDisabled},
    {C::kStatic, IDC_SEL_TCP_PORT_LABEL, "Port", 194, 123, 16, 8, kDisabled},
    {C::kEdit, IDC_SEL_TCP_PORT, nullptr, 211, 121, 30, 12, kBorder | kTabStop | kDisabled},
    {C::kRadio, IDC_SEL_RFC2217, "RFC 2217", 252, 118, 70, 10, kGroup | kTabStop | kDisabled},
    {C::kRadio, IDC_SEL_RAW_TCP, "Raw TCP", 252, 130, 70, 10, kDisabled},
};

// The entries are copies of the templates, but their control pointers still lead to the original
// arrays. The command menu's controls are a std::array, so data() and size() stand where the
// others use a plain array and std::size. The bounds in the extern declarations of kPortControls
// and kManualControls feed std::size here, so they must equal the definitions. The Command Menu
// alone has no kModalFrame.
constexpr DialogTemplate kDialogs[] = {
    {IDD_ABOUTBOX, "About WX-LM730_410_260PCL/SCL", 237, 55, "MS Sans Serif", 8,
     kModalFrame | kCaption | kSysMenu, kAbout, std::size(kAbout)},
    {IDD_SELECT, "Select Communication System", 333, 150, "MS Sans Serif", 8,
     kModalFrame | kCaption | kSysMenu, kSelect, std::size(kSelect)},
    {IDD_PORT, "Serial Port Selection", 187, 106, "MS Sans Serif", 8,
     kModalFrame | kCaption | kSysMenu, kPortControls, std::size(kPortControls)},
    {IDD_MANUAL, "Manual Command", 212, 111, "MS Sans Serif", 8, kModalFrame | kCaption | kSysMenu,
     kManualControls, std::size(kManualControls)},
    {IDD_PRIMITIVE, "Command Menu", 286, 307, "MS Sans Serif", 8, kCaption | kSysMenu,
     kPrimitiveControls.data(), kPrimitiveControls.size()},
    form::kFormTemplate,
    awc::kAutoMsgTemplate,
    kAdjustDialog,
};

}  // namespace

// A linear scan in table order, so the first entry with a repeated id would win. The pointer
// returned points into a static table and stays valid for the whole run.
const DialogTemplate* FindDialog(unsigned id) {
    for (const DialogTemplate& d : kDialogs) {
        if (d.id == id) {
            return &d;
        }
    }
    return nullptr;
}

// Finds the dialog, then the first control with the given id, and copies that control's caption
// one character at a time. For IDC_STATIC, which many controls share, the first such control is
// the one used.
std::string ShownCaption(unsigned dialog, int control) {
    const DialogTemplate* d = FindDialog(dialog);
    if (d == nullptr) {
        return {};
    }
    for (size_t i = 0; i < d->count; ++i) {
        if (d->controls[i].id != control) {
            continue;
        }
        std::string text;
        for (const char* c = d->controls[i].caption; *c != '\0'; ++c) {
            // Take "AGC&&AES": the first '&' sees another after it, so c steps onto the second,
            // which is appended, giving "AGC&AES". In "&Open" the '&' is followed by 'O' and is
            // skipped, giving "Open". A lone '&' at the end is skipped too, since c[1] is then the
            // terminator.
            if (*c == '&') {
                if (c[1] != '&') {
                    continue;
                }
                ++c;
            }
            text += *c;
        }
        return text;
    }
    return {};
}

}  // namespace res
