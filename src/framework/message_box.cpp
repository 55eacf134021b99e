/*
 * Shows each message box the program asks for, or, while a CMessageBoxRecorder exists, records it
 * and answers from that recorder's script instead. Masks split the type bits into the button set,
 * the icon and the default button, and a small function maps each of these to Qt. The button
 * pressed comes back as a dialog identity through kButtons. Recorders form a stack through
 * g_recorder and each one's m_previous, so they must be destroyed in the reverse order of their
 * creation.
 */
#include "framework/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "framework/win_app.h"
#include "resources/resource_ids.h"

namespace {

// The newest live recorder, or null when boxes are to be shown. Each constructor pushes onto it
// and each destructor restores the one before.
CMessageBoxRecorder* g_recorder = nullptr;

// The answer a recorder gives when its script is empty: Yes for the two Yes/No sets and OK for any
// other set, which is the first button ButtonsOf adds.
int FirstButton(unsigned type) {
    const unsigned buttons = type & MB_BUTTON_MASK;
    return buttons == MB_YESNOCANCEL || buttons == MB_YESNO ? res::IDYES : res::IDOK;
}

struct ButtonRow {
    QMessageBox::StandardButton button;
    int result;
};

// Maps Qt's standard buttons to dialog identities, both for the result of exec and for a recorded
// box's default button.
constexpr ButtonRow kButtons[] = {
    {QMessageBox::Ok, res::IDOK},
    {QMessageBox::Cancel, res::IDCANCEL},
    {QMessageBox::Yes, res::IDYES},
    {QMessageBox::No, res::IDNO},
};

QMessageBox::StandardButtons ButtonsOf(unsigned type) {
    switch (type & MB_BUTTON_MASK) {
        case MB_YESNOCANCEL:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MB_YESNO:
            return QMessageBox::Yes | QMessageBox::No;
        default:
            return QMessageBox::Ok;
    }
}

// The button Enter presses: the first, or the second one asked for.
QMessageBox::StandardButton DefaultOf(unsigned type) {
    // Only MB_DEFBUTTON2 counts, and any other value under the default mask keeps the first
    // button. For example, MB_YESNO|MB_DEFBUTTON2 (0x104) gives No.
    const bool second = (type & MB_DEFAULT_MASK) == MB_DEFBUTTON2;
    switch (type & MB_BUTTON_MASK) {
        case MB_YESNOCANCEL:
        case MB_YESNO:
            return second ? QMessageBox::No : QMessageBox::Yes;
        default:
            return QMessageBox::Ok;
    }
}

QMessageBox::Icon IconOf(unsigned type) {
    switch (type & MB_ICON_MASK) {
        case MB_ICONERROR:
            return QMessageBox::Critical;
        case MB_ICONEXCLAMATION:
            return QMessageBox::Warning;
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        default:
            return QMessageBox::NoIcon;
    }
}

}  // namespace

int MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned type,
               const QString& detail) {
    // The recorder takes the box before any widget is built, so a test never blocks in exec.
    if (g_recorder != nullptr) {
        CMessageBoxRecorder::Box box;
        box.caption = caption;
        box.text = text;
        box.detail = detail;
        box.type = type;
        box.owned = owner != nullptr;
        return g_recorder->Record(box);
    }
    QMessageBox box(IconOf(type), caption, text, ButtonsOf(type), owner);
    box.setDefaultButton(DefaultOf(type));
    // Escape answers No where there is no Cancel.
    if ((type & MB_BUTTON_MASK) == MB_YESNO) {
        box.setEscapeButton(QMessageBox::No);
    }
    if (!detail.isEmpty()) {
        box.setDetailedText(detail);
    }
    // exec returns the StandardButton value pressed, which is matched against each row of
    // kButtons.
    const int pressed = box.exec();
    for (const ButtonRow& row : kButtons) {
        if (pressed == row.button) {
            return row.result;
        }
    }
    // Closed by the close box or Escape: the cancel identity where there is
    // one, else the only button.
    return (type & MB_BUTTON_MASK) == MB_OK ? res::IDOK : res::IDCANCEL;
}

// Looks up DefaultOf's button in kButtons. For example, MB_YESNOCANCEL|MB_DEFBUTTON2 gives
// QMessageBox::No and so res::IDNO; a button not in the table gives IDOK.
int CMessageBoxRecorder::Box::DefaultButton() const {
    for (const ButtonRow& row : kButtons) {
        if (row.button == DefaultOf(type)) {
            return row.result;
        }
    }
    return res::IDOK;
}

int AppMessageBox(QWidget* owner, const QString& text, unsigned type, const QString& detail) {
    return MessageBox(owner, text, CWinApp::AppName(), type, detail);
}

// Pushes this recorder on the stack; the recorder it replaces is kept here and made active again
// by the destructor.
CMessageBoxRecorder::CMessageBoxRecorder() : m_previous(g_recorder) {
    g_recorder = this;
}

CMessageBoxRecorder::~CMessageBoxRecorder() {
    g_recorder = m_previous;
}

CMessageBoxRecorder* CMessageBoxRecorder::Active() {
    return g_recorder;
}

// The box is stored and handed to the callback before the script is read, so a callback may still
// queue the answer for this very box. Answers are used first in, first out.
int CMessageBoxRecorder::Record(const Box& box) {
    m_boxes.push_back(box);
    if (m_callback) {
        m_callback(box);
    }
    if (m_answers.empty()) {
        return FirstButton(box.type);
    }
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}
