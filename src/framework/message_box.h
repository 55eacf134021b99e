#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <vector>

class QWidget;

// Every message box of the program goes through MessageBox. The type is the
// classic combination of a button set, an icon and the default button; the
// result is the dialog identity of the button pressed (res::IDOK,
// res::IDYES ...).
enum MessageBoxType : unsigned {
    MB_OK = 0x00,
    MB_YESNOCANCEL = 0x03,
    MB_YESNO = 0x04,
    MB_BUTTON_MASK = 0x0F,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICON_MASK = 0xF0,
    // The second button is the default: Enter presses it. A question whose
    // Yes does what cannot be undone takes No as its default, and Escape
    // answers No as well.
    MB_DEFBUTTON2 = 0x100,
    MB_DEFAULT_MASK = 0xF00,
};

// detail, when not empty, is kept behind the box's "Show Details..." button,
// so the text itself stays as it is.
int MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned type,
               const QString& detail = QString());

// A box captioned with the application name, owned by the given window
// (the main frame, for whoever has one) or by none.
int AppMessageBox(QWidget* owner, const QString& text, unsigned type,
                  const QString& detail = QString());

// While one exists, message boxes are recorded instead of shown, and each is
// answered from the script (or with its first button when the script is
// empty), so a test never waits on a modal window. Recorders nest; the
// newest one takes the boxes.
class CMessageBoxRecorder {
public:
    struct Box {
        QString caption;
        QString text;
        QString detail;  // behind "Show Details..."; empty for none
        unsigned type = 0;
        bool owned = false;  // shown with an owner window
        unsigned Buttons() const { return type & MB_BUTTON_MASK; }
        unsigned Icon() const { return type & MB_ICON_MASK; }
        // The identity of the button Enter presses.
        int DefaultButton() const;
    };

    CMessageBoxRecorder();
    ~CMessageBoxRecorder();
    CMessageBoxRecorder(const CMessageBoxRecorder&) = delete;
    CMessageBoxRecorder& operator=(const CMessageBoxRecorder&) = delete;

    void QueueAnswer(int answer) { m_answers.push_back(answer); }
    // Called with each box as it comes; lets a test act while the box would
    // be open (the answer still comes from the script).
    void OnBox(std::function<void(const Box&)> callback) { m_callback = std::move(callback); }

    const std::vector<Box>& Boxes() const { return m_boxes; }
    void Clear() { m_boxes.clear(); }

    // Used by MessageBox.
    static CMessageBoxRecorder* Active();
    int Record(const Box& box);

private:
    CMessageBoxRecorder* m_previous;
    std::vector<Box> m_boxes;
    std::deque<int> m_answers;
    std::function<void(const Box&)> m_callback;
};
