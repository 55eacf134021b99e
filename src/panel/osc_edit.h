#pragma once

#include <functional>

#include "framework/edit.h"

// An edit for text the camera shows on its screen: it takes only characters
// the camera has a code for, as single bytes of the Japanese code page, and
// beeps at anything else. A double-byte character is refused whole, with one
// beep on its second byte.
class COSCEdit : public CEdit {
public:
    // The parent hears each refused character as this notification; an
    // answer of -1 keeps the edit from beeping.
    static constexpr int kInvalidCharNotification = 0x8000;
    using Notify = std::function<int(int id, int code, COSCEdit* edit)>;

    explicit COSCEdit(QWidget* parent = nullptr);

    void SetControlId(int id) { m_id = id; }
    void SetNotify(Notify notify) { m_notify = std::move(notify); }

    // The character handler: one typed byte of the code page.
    void OnChar(unsigned char byte);

    // Tells the parent and, unless it answers -1, beeps.
    virtual void OnInvalidChar();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int m_id = 0;
    Notify m_notify;
    // A lead byte was swallowed and its trail byte is due. Typing goes to
    // one edit at a time, so every edit shares the one flag.
    static bool s_trailDue;
};
