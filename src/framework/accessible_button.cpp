#include "framework/accessible_button.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "framework/wait_loop.h"

namespace {

// A caption's mnemonic marks are not read out; a doubled one is a real
// ampersand.
QString WithoutMnemonic(const QString& caption) {
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return out;
}

}  // namespace

CAccessibleButton::CAccessibleButton(QAbstractButton* button)
    : QAccessibleWidget(button, QAccessible::PushButton) {}

// Every push button, radio and check box: Qt asks for a button's interface
// as soon as its caption is set, before a control set has marked it, and
// keeps the first answer. Buttons that open a menu keep Qt's own.
QAccessibleInterface* CAccessibleButton::Factory(const QString&, QObject* object) {
    auto* button = qobject_cast<QAbstractButton*>(object);
    if (button == nullptr) {
        return nullptr;
    }
    auto* push = qobject_cast<QPushButton*>(button);
    if (push == nullptr && qobject_cast<QRadioButton*>(button) == nullptr &&
        qobject_cast<QCheckBox*>(button) == nullptr) {
        return nullptr;
    }
    if (push != nullptr && push->menu() != nullptr) {
        return nullptr;
    }
    return new CAccessibleButton(button);
}

// Asked each time: a push-like radio joins its group after Qt first asked.
QAccessible::Role CAccessibleButton::role() const {
    const QAbstractButton* b = Button();
    if (qobject_cast<const QCheckBox*>(b) != nullptr) {
        return QAccessible::CheckBox;
    }
    if (qobject_cast<const QRadioButton*>(b) != nullptr ||
        (b->group() != nullptr && b->group()->exclusive())) {
        // A push-like radio is still one choice of a group.
        return QAccessible::RadioButton;
    }
    return QAccessible::PushButton;
}

void CAccessibleButton::Install() {
    static const bool installed = [] {
        QAccessible::installFactory(&CAccessibleButton::Factory);
        return true;
    }();
    (void)installed;
}

QAbstractButton* CAccessibleButton::Button() const {
    return static_cast<QAbstractButton*>(object());
}

QString CAccessibleButton::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) {
        const QString name = widget()->accessibleName();
        return name.isEmpty() ? WithoutMnemonic(Button()->text()) : name;
    }
    return QAccessibleWidget::text(t);
}

QAccessible::State CAccessibleButton::state() const {
    QAccessible::State st = QAccessibleWidget::state();
    const QAbstractButton* b = Button();
    if (b->isCheckable()) {
        st.checkable = true;
        st.checked = b->isChecked();
    }
    st.pressed = b->isDown();
    return st;
}

QStringList CAccessibleButton::actionNames() const {
    QStringList names;
    if (widget()->isEnabled()) {
        names << (Button()->isCheckable() ? toggleAction() : pressAction());
    }
    return names + QAccessibleWidget::actionNames();
}

void CAccessibleButton::doAction(const QString& actionName) {
    if (actionName != pressAction() && actionName != toggleAction()) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    // Queued, as Qt's own buttons do: the caller (a screen reader, a test
    // tool on the desktop bus) has its answer at once instead of waiting for
    // the operation the click starts and any box it opens. The click acts
    // only where a person's would, then as well as now.
    QAbstractButton* button = Button();
    if (!CWaitLoop::TakesClick(button)) {
        return;
    }
    QMetaObject::invokeMethod(
        button,
        [button] {
            if (CWaitLoop::TakesClick(button)) {
                button->click();
            }
        },
        Qt::QueuedConnection);
}

QStringList CAccessibleButton::keyBindingsForAction(const QString& actionName) const {
    QStringList keys;
    if (actionName == pressAction() || actionName == toggleAction()) {
        const QKeySequence shortcut = Button()->shortcut();
        if (!shortcut.isEmpty()) {
            keys << shortcut.toString(QKeySequence::NativeText);
        }
    }
    return keys;
}
