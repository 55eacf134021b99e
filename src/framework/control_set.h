#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <functional>
#include <vector>

#include "resources/dialog_template.h"

class QAbstractButton;
class QButtonGroup;
class QWidget;

// The controls of one dialog template, created as child widgets of a window
// and found by identifier. Radio buttons between two group starts form one
// exclusive group; a group may have no button checked.
class CControlSet {
public:
    struct Control {
        int id;
        res::ControlKind kind;
        int group;  // counts the group starts before and at this control
        QWidget* widget;
    };

    CControlSet() = default;
    CControlSet(const CControlSet&) = delete;
    CControlSet& operator=(const CControlSet&) = delete;

    // The font a template asks for: its point size in the desktop's sans
    // face (the template's face name is rarely installed here).
    static QFont TemplateFont(const res::DialogTemplate& tmpl);
    // Dialog units to pixels: x by a quarter of the font's average character
    // width, y by an eighth of its height.
    static QRect ToPixels(const QFont& font, int x, int y, int cx, int cy);

    // Creates the controls on parent; parent gets the template's font.
    void Build(QWidget* parent, const res::DialogTemplate& tmpl);

    QWidget* Item(int id) const;
    QAbstractButton* Button(int id) const;
    const std::vector<Control>& Controls() const { return m_controls; }

    void Enable(int id, bool enable);
    bool IsEnabled(int id) const;
    QString Text(int id) const;
    void SetText(int id, const QString& text);
    bool IsChecked(int id) const;
    void SetChecked(int id, bool checked);

    // The radios of the group that starts with firstId, in template order.
    std::vector<QAbstractButton*> RadioGroup(int firstId) const;
    // Checks checkId and clears every other button with an id in
    // [first, last]; checkId outside the range clears them all.
    void CheckRadioButton(int first, int last, int checkId);
    // The id of the checked button in [first, last], or 0 if none.
    int GetCheckedRadioButton(int first, int last) const;

    // Called when the operator clicks a button (push buttons, radios, check
    // boxes, whether drawn as push buttons or not).
    std::function<void(int id)> onClicked;

private:
    void SetGroupChecked(QAbstractButton* button, bool checked);
    const Control* Find(int id) const;

    std::vector<Control> m_controls;
    std::vector<QButtonGroup*> m_groups;  // owned by the parent widget
};
