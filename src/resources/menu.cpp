#include "resources/menu.h"

#include <iterator>

#include "resources/resource_ids.h"

namespace res {

namespace {

using K = MenuEntryKind;

constexpr MenuEntry kMainMenu[] = {
    {K::kPopup, "&File", 0},
    {K::kItem, "&Open...\tCtrl+O", ID_FILE_OPEN},
    {K::kItem, "&Save\tCtrl+S", ID_FILE_SAVE},
    {K::kItem, "Save &As...", ID_FILE_SAVE_AS},
    {K::kSeparator, nullptr, 0},
    {K::kItem, "Recent File", ID_FILE_MRU_FIRST},
    {K::kSeparator, nullptr, 0},
    // A place of its own after the file commands and the recent files,
    // which keep theirs. Checked while the form is compared; chosen again,
    // it clears.
    {K::kItem, "Co&mpare With...", ID_FILE_COMPARE},
    // The list of what differs, while the form is compared.
    {K::kItem, "&Differences...", ID_FILE_DIFFERENCES},
    {K::kSeparator, nullptr, 0},
    {K::kItem, "E&xit", ID_APP_EXIT},
    {K::kEndPopup, nullptr, 0},
    // The form names what each would take back or make again.
    {K::kPopup, "&Edit", 0},
    {K::kItem, "&Undo\tCtrl+Z", ID_EDIT_UNDO},
    {K::kItem, "&Redo\tCtrl+Y", ID_EDIT_REDO},
    {K::kEndPopup, nullptr, 0},
    {K::kPopup, "&Interface", 0},
    {K::kItem, "Manual Command...", ID_MANUAL_COMMAND},
    {K::kItem, "&Read From Camera\tCtrl+R", ID_READ_FROM_CAMERA},
    {K::kItem, "&Write To Camera\tCtrl+W", ID_WRITE_TO_CAMERA},
    {K::kSeparator, nullptr, 0},
    {K::kItem, "Seria&l Port...\tCtrl+L ", ID_SERIAL_PORT},
    {K::kItem, "Command Menu ", ID_COMMAND_MENU},
    {K::kEndPopup, nullptr, 0},
    {K::kPopup, "&Special", 0},
    {K::kItem, "&Adjust", ID_ADJUST},
    {K::kEndPopup, nullptr, 0},
    {K::kPopup, "&Help", 0},
    {K::kItem, "&About LNK_TINTS...", ID_APP_ABOUT},
    {K::kEndPopup, nullptr, 0},
};

constexpr Menu kMenus[] = {
    {IDR_MAINFRAME, kMainMenu, std::size(kMainMenu)},
};

// The standard editing keys (Ctrl+C and the like) are left to the focused
// control: a window-wide shortcut would take them away from text fields.
// Ctrl+Z and Ctrl+Y still reach a focused text field first (it claims
// them); elsewhere they undo and redo the form's changes.
constexpr Accelerator kMainKeys[] = {
    {'N', kAccelCtrl, ID_FILE_NEW},
    {'O', kAccelCtrl, ID_FILE_OPEN},
    {'S', kAccelCtrl, ID_FILE_SAVE},
    {'R', kAccelCtrl, ID_READ_FROM_CAMERA_KEY},
    {'W', kAccelCtrl, ID_WRITE_TO_CAMERA_KEY},
    {'L', kAccelCtrl, ID_SERIAL_PORT_KEY},
    {'P', kAccelCtrl, ID_COMMAND_MENU_KEY},
    {'Z', kAccelCtrl, ID_EDIT_UNDO},
    {'Y', kAccelCtrl, ID_EDIT_REDO},
};

constexpr AcceleratorTable kAccelTables[] = {
    {IDR_MAINFRAME, kMainKeys, std::size(kMainKeys)},
};

}  // namespace

const Menu* FindMenu(unsigned id) {
    for (const Menu& m : kMenus) {
        if (m.id == id) {
            return &m;
        }
    }
    return nullptr;
}

const AcceleratorTable* FindAccelerators(unsigned id) {
    for (const AcceleratorTable& t : kAccelTables) {
        if (t.id == id) {
            return &t;
        }
    }
    return nullptr;
}

}  // namespace res
