#pragma once

#include <cstddef>

// Menus and accelerator tables as data. A menu is a flat list read in order:
// kPopup opens a submenu that runs until its kEndPopup.
namespace res {

enum class MenuEntryKind { kPopup, kEndPopup, kItem, kSeparator };

struct MenuEntry {
    MenuEntryKind kind;
    const char* text;  // "&" marks the mnemonic, "\t" precedes the key shown
    unsigned id;       // command of an item; 0 otherwise
};

struct Menu {
    unsigned id;
    const MenuEntry* entries;
    size_t count;
};

// Modifier bits of an accelerator.
enum AccelModifier : unsigned {
    kAccelCtrl = 0x1,
    kAccelShift = 0x2,
    kAccelAlt = 0x4,
};

struct Accelerator {
    char key;  // upper-case letter or digit
    unsigned modifiers;
    unsigned command;
};

struct AcceleratorTable {
    unsigned id;
    const Accelerator* keys;
    size_t count;
};

// Null when the resource does not exist.
const Menu* FindMenu(unsigned id);
const AcceleratorTable* FindAccelerators(unsigned id);

}  // namespace res
