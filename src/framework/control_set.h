#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <functional>
#include <map>
#include <vector>

#include "framework/scroll_code.h"
#include "resources/dialog_template.h"

class QAbstractButton;
class QAbstractSlider;
class QButtonGroup;
class QWidget;

// The controls of one dialog template, created as child widgets of a window
// and found by identifier. Radio buttons between two group starts form one
// exclusive group; a group may have no button checked.
//
// The set is also where a window hears its controls, so that dialogs and
// form views wire tables of controls the same way: clicks and edits by
// identifier, up-down steps by identifier, and every scroll bar's and
// trackbar's movements through one scroll handler, as the window of a
// classic form receives them.
class CControlSet {
public:
    struct Control {
        int id;
        res::ControlKind kind;
        int group;  // counts the group starts before and at this control
        QWidget* widget;
    };

    using ClickHandler = std::function<void(int id)>;
    using EditHandler = std::function<void(int id)>;
    using ScrollHandler = std::function<void(int id, ScrollCode code, int pos)>;
    using UpDownHandler = std::function<void(int id, int delta)>;

    CControlSet() = default;
    CControlSet(const CControlSet&) = delete;
    CControlSet& operator=(const CControlSet&) = delete;

    // The font a template asks for at its point size. Its face is rarely
    // installed here: a Japanese face maps to the Japanese families that are,
    // anything else to the desktop's sans; missing glyphs still fall back
    // through fontconfig.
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
    // A control's own visibility, whether or not its window is on screen.
    void Show(int id, bool show);
    bool IsShown(int id) const;
    QString Text(int id) const;
    // An edit takes the text as it is, capitals style or not.
    void SetText(int id, const QString& text);
    bool IsChecked(int id) const;
    void SetChecked(int id, bool checked);

    // What a screen reader calls the control. Buttons, texts and group
    // boxes are called by their caption, following caption changes; scroll
    // bars and edits are named here after their label.
    void SetAccessibleName(int id, const QString& name);
    QString AccessibleName(int id) const;
    // A static that shows a value: a screen reader reads the value as its
    // name, following every SetText, and what it belongs to (the setting)
    // as its description.
    void SetValueText(int id, const QString& description);
    void SetAccessibleDescription(int id, const QString& description);
    QString AccessibleDescription(int id) const;

    // Scroll bars, trackbars and up-downs. A position is kept inside the
    // range. A scroll bar's thumb moves only through SetScrollPos.
    void SetScrollRange(int id, int min, int max);
    int ScrollMin(int id) const;
    int ScrollMax(int id) const;
    void SetScrollPos(int id, int pos);
    int ScrollPos(int id) const;
    // A trackbar's page step; a scroll bar's visible page (thumb size).
    void SetPageSize(int id, int page);
    int PageSize(int id) const;

    // The radios of the group that starts with firstId, in template order.
    std::vector<QAbstractButton*> RadioGroup(int firstId) const;
    // The id of the checked button in [first, last], or 0 if none.
    int GetCheckedRadioButton(int first, int last) const;

    // Handlers. A later handler for the same id replaces the earlier one.
    // Clicks come from push buttons, radios and check boxes, whether drawn
    // as push buttons or not; a radio is checked before its click arrives.
    void OnClicked(int id, ClickHandler handler);
    void OnClickedRange(int first, int last, const ClickHandler& handler);
    // The operator changed an edit's text (the program's SetText does not
    // count, so a handler may set texts freely).
    void OnEditChange(int id, EditHandler handler);
    void OnScroll(ScrollHandler handler) { m_onScroll = std::move(handler); }
    void OnUpDown(int id, UpDownHandler handler);

    // Deliver a notification as if the control had sent it: Enter and
    // Escape send the OK and Cancel identities, and a form reaches its
    // hidden, disabled bars this way. SendClick is false when no handler
    // took the click.
    bool SendClick(int id);
    void SendScroll(int id, ScrollCode code, int pos);
    void SendUpDown(int id, int delta);

private:
    void SetGroupChecked(QAbstractButton* button, bool checked);
    const Control* Find(int id) const;
    QAbstractSlider* Slider(int id) const;
    void Connect(const Control& control);

    std::vector<Control> m_controls;
    std::vector<QButtonGroup*> m_groups;  // owned by the parent widget
    std::map<int, ClickHandler> m_clicks;
    std::map<int, EditHandler> m_edits;
    std::map<int, UpDownHandler> m_upDowns;
    ScrollHandler m_onScroll;
};
