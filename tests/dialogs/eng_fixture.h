#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <functional>
#include <memory>

#include "app_fixture.h"
#include "resources/resource_ids.h"

// The engineering windows' tests start the program as an operator would.
class EngTest : public StartedAppTest {};

// Plays steps on the dialog of type T once a modal loop shows it, as the
// operator would, and closes it with its close box if the steps left it
// open. Ran() tells whether such a dialog came up at all.
template <class T>
class WhenShown {
public:
    explicit WhenShown(std::function<void(T&)> steps) : m_state(std::make_shared<State>()) {
        m_state->steps = std::move(steps);
        Arm(m_state, 0);
    }
    bool Ran() const { return m_state->ran; }

private:
    struct State {
        std::function<void(T&)> steps;
        bool ran = false;
    };
    static void Arm(std::shared_ptr<State> state, int tries) {
        QTimer::singleShot(tries == 0 ? 0 : 10, [state, tries] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dlg = dynamic_cast<T*>(w);
                if (dlg != nullptr && dlg->isVisible() && dlg->isModal() && !state->ran) {
                    state->ran = true;
                    state->steps(*dlg);
                    if (dlg->isVisible()) {
                        dlg->close();
                    }
                    return;
                }
            }
            if (tries < 200) {
                Arm(state, tries + 1);
            }
        });
    }
    std::shared_ptr<State> m_state;
};

// The ways an operator leaves a dialog. Enter goes to the control named,
// or to the dialog itself.
enum class WayOut { kOkButton, kEnter, kCancelButton, kEscape, kCloseBox };

inline void Leave(CDialog& dlg, WayOut way, QWidget* enterInto = nullptr) {
    switch (way) {
        case WayOut::kOkButton:
            Click(dlg, res::IDOK);
            break;
        case WayOut::kEnter:
            QTest::keyClick(enterInto != nullptr ? enterInto : &dlg, Qt::Key_Return);
            break;
        case WayOut::kCancelButton:
            Click(dlg, res::IDCANCEL);
            break;
        case WayOut::kEscape:
            QTest::keyClick(&dlg, Qt::Key_Escape);
            break;
        case WayOut::kCloseBox:
            dlg.close();
            break;
    }
}

// Types text into an edit as the operator would, over whatever it held.
inline void TypeInto(QWidget* box, const QString& text) {
    auto* edit = qobject_cast<QLineEdit*>(box);
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}
