#include "panel/osc_edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <vector>

#include "camera/cam_info.h"
#include "resources/dialog_template.h"

bool COSCEdit::s_trailDue = false;

namespace {

constexpr unsigned char kBackspace = 0x08;
constexpr unsigned char kTilde = 0x7E;
// Half-width katakana: U+FF61 to U+FF9F are the bytes 0xA1 to 0xDF.
constexpr char16_t kHalfWidthFirst = 0xFF61;
constexpr char16_t kHalfWidthLast = 0xFF9F;
constexpr unsigned char kHalfWidthByte = 0xA1;
// A lead byte of the code page, and a trail byte to go with it.
constexpr unsigned char kLeadByte = 0x81;
constexpr unsigned char kTrailByte = 0x40;

bool IsLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The bytes a character is typed as. Everything outside ASCII and the
// half-width katakana is a double-byte character of the code page (or has
// no code there, which the camera cannot show either).
std::vector<unsigned char> CodePageBytes(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80) {
        return {static_cast<unsigned char>(u)};
    }
    if (u >= kHalfWidthFirst && u <= kHalfWidthLast) {
        return {static_cast<unsigned char>(kHalfWidthByte + (u - kHalfWidthFirst))};
    }
    return {kLeadByte, kTrailByte};
}

QString CharOfByte(unsigned char byte) {
    if (byte >= kHalfWidthByte) {
        return QString(QChar(static_cast<char16_t>(kHalfWidthFirst + (byte - kHalfWidthByte))));
    }
    return QString(QChar(static_cast<char16_t>(byte)));
}

}  // namespace

COSCEdit::COSCEdit(QWidget* parent) : CEdit(QString(), res::kBorder | res::kAutoHScroll, parent) {}

void COSCEdit::OnChar(unsigned char byte) {
    if (s_trailDue) {
        s_trailDue = false;
        OnInvalidChar();
        return;
    }
    if (IsLeadByte(byte)) {
        s_trailDue = true;
        return;
    }
    if (byte == kBackspace) {
        backspace();
        return;
    }
    if (byte != kTilde && CCamInfo::IsCameraChar(byte)) {
        insert(CharOfByte(byte));
        return;
    }
    OnInvalidChar();
}

void COSCEdit::OnInvalidChar() {
    const int answer = m_notify ? m_notify(m_id, kInvalidCharNotification, this) : 0;
    if (answer != -1) {
        QApplication::beep();
    }
}

void COSCEdit::keyPressEvent(QKeyEvent* event) {
    // Shortcuts, keys that type nothing (arrows, Home ...) and the keys of
    // the window around (Enter, Escape, Tab) keep their own handling.
    const Qt::KeyboardModifiers typing = Qt::ShiftModifier | Qt::KeypadModifier;
    if (event->key() == Qt::Key_Backspace) {
        OnChar(kBackspace);
        return;
    }
    if ((event->modifiers() & ~typing) != 0 || event->text().isEmpty() ||
        event->text().front().unicode() < 0x20) {
        CEdit::keyPressEvent(event);
        return;
    }
    for (QChar c : event->text()) {
        for (unsigned char byte : CodePageBytes(c)) {
            OnChar(byte);
        }
    }
}
