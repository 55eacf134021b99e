#pragma once

#include <QAccessibleWidget>

class QAbstractButton;

// What assistive technology sees of the program's buttons, radios and
// check boxes. Its press and toggle actions do what a click does: Qt's own toggle
// only flips the check mark, so a radio or push-like button would show a
// choice that never reached the window's handler (and so never the camera).
// The action returns at once and the click follows from the event loop; it
// acts only where a person's click would (CWaitLoop::TakesClick): not while
// a window waits for the camera, except on Stop; on an error box's OK, yes.
class CAccessibleButton : public QAccessibleWidget {
public:
    explicit CAccessibleButton(QAbstractButton* button);

    // Answers for push buttons, radios and check boxes; null for anything
    // else.
    static QAccessibleInterface* Factory(const QString& className, QObject* object);
    // Puts Factory in place once for the program.
    static void Install();

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    QAbstractButton* Button() const;
};
