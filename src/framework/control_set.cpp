/*
 * Turns a dialog template's control table into Qt child widgets and routes their notifications to
 * handlers kept by identifier. Build makes each widget, places it by converting dialog units
 * through ToPixels with the font from TemplateFont, tags it with its identifier and gathers radios
 * into button groups. Connect then ties each widget's signal to SendClick, the edit handlers,
 * SendScroll or SendUpDown, dropping edits and scroll or up-down moves while CWaitLoop reports
 * busy. The accessors find a control by a linear search of m_controls and do nothing, or return an
 * empty value, for an unknown identifier or a widget of another kind. Handlers may be registered
 * before or after Build, since each one is looked up only when its notification arrives.
 */
#include "framework/control_set.h"

#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "framework/accessible_button.h"
#include "framework/edit.h"
#include "framework/push_like_button.h"
#include "framework/scroll_bar.h"
#include "framework/trackbar.h"
#include "framework/up_down.h"
#include "framework/wait_loop.h"

namespace {

using res::ControlKind;

// Marks a static whose text is a value: its accessible name follows it.
constexpr char kValueTextProperty[] = "valueText";

// Push-like radios count as radios, so they join the exclusive button group and RadioGroup just
// like plain ones.
bool IsRadio(ControlKind kind) {
    return kind == ControlKind::kRadio || kind == ControlKind::kPushLikeRadio;
}

// The kinds treated as buttons: Connect wires their clicked signal, and Button and
// GetCheckedRadioButton cast their widgets to QAbstractButton.
bool IsButton(ControlKind kind) {
    switch (kind) {
        case ControlKind::kPushButton:
        case ControlKind::kDefPushButton:
        case ControlKind::kRadio:
        case ControlKind::kPushLikeRadio:
        case ControlKind::kCheckBox:
        case ControlKind::kPushLikeCheckBox:
            return true;
        default:
            return false;
    }
}

// Faces the templates name that this desktop lacks, and the installed
// families that stand in for them, best first.
struct FaceRow {
    const char* templateFace;
    const char* families;  // comma-separated
};
// TemplateFont compares a template's face with templateFace exactly; a face not listed here keeps
// the application font's family.
constexpr FaceRow kFaces[] = {
    {"ＭＳ Ｐゴシック", "IPAPGothic,IPAGothic"},
    {"ＭＳ ゴシック", "IPAGothic,IPAPGothic"},
};

// A kind the switch does not name falls through to a plain QWidget, so Build always has a widget
// to place. A null caption gives an empty string.
QWidget* CreateWidget(const res::ControlTemplate& c, QWidget* parent) {
    const QString caption = c.caption != nullptr ? QString::fromUtf8(c.caption) : QString();
    switch (c.kind) {
        case ControlKind::kGroupBox:
            return new QGroupBox(caption, parent);
        case ControlKind::kPushButton:
        case ControlKind::kDefPushButton: {
            auto* b = new QPushButton(caption, parent);
            // Enter is the dialog's business (it means OK), not the
            // focused button's.
            b->setAutoDefault(false);
            b->setDefault(c.kind == ControlKind::kDefPushButton);
            return b;
        }
        case ControlKind::kPushLikeRadio:
        case ControlKind::kPushLikeCheckBox:
            return new CPushLikeButton(caption, parent);
        case ControlKind::kRadio:
            return new QRadioButton(caption, parent);
        case ControlKind::kCheckBox:
            return new QCheckBox(caption, parent);
        case ControlKind::kEdit:
            return new CEdit(caption, c.style, parent);
        case ControlKind::kStatic: {
            auto* l = new QLabel(caption, parent);
            // Labels sit at the top of their rectangle. When a style has both bits, right
            // alignment wins over centre, and left is used when neither is set.
            Qt::Alignment align = Qt::AlignTop;
            if ((c.style & res::kAlignRight) != 0) {
                align |= Qt::AlignRight;
            } else if ((c.style & res::kAlignCenter) != 0) {
                align |= Qt::AlignHCenter;
            } else {
                align |= Qt::AlignLeft;
            }
            l->setAlignment(align);
            if ((c.style & res::kSunken) != 0) {
                l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            }
            return l;
        }
        case ControlKind::kIcon: {
            auto* l = new QLabel(parent);
            // The icon control shows the application's window icon, drawn at 32 by 32 pixels.
            l->setPixmap(QApplication::windowIcon().pixmap(32, 32));
            return l;
        }
        case ControlKind::kHScrollBar:
            return new CScrollBar(Qt::Horizontal, parent);
        case ControlKind::kVScrollBar:
            return new CScrollBar(Qt::Vertical, parent);
        case ControlKind::kTrackbar:
            return new CTrackbar(parent);
        case ControlKind::kUpDown:
            return new CUpDown(parent);
    }
    return new QWidget(parent);
}

}  // namespace

QFont CControlSet::TemplateFont(const res::DialogTemplate& tmpl) {
    // Starts from the application font so its other attributes carry over; only the point size
    // changes, plus the families for a listed face.
    QFont font = QApplication::font();
    font.setPointSize(tmpl.pointSize);
    const QString face = QString::fromUtf8(tmpl.fontName != nullptr ? tmpl.fontName : "");
    for (const FaceRow& row : kFaces) {
        if (face == QString::fromUtf8(row.templateFace)) {
            QStringList families = QString::fromUtf8(row.families).split(QLatin1Char(','));
            // The application font's family goes last, after the listed families, so text still
            // has a face when none of them is installed.
            families << QApplication::font().family();
            font.setFamilies(families);
            break;
        }
    }
    return font;
}

QRect CControlSet::ToPixels(const QFont& font, int x, int y, int cx, int cy) {
    const QFontMetrics fm(font);
    // The average width over the Latin letters, rounded, as the dialog
    // manager of the templates' home platform measures it.
    const int sample = fm.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // sample spans 52 letters, so sample / 26 is twice the average width and (… + 1) / 2 rounds
    // it: a sample of 364 px gives 364 / 26 = 14, then (14 + 1) / 2 = 7 px.
    const int baseX = (sample / 26 + 1) / 2;
    const int baseY = fm.height();
    // Both conversions round to nearest. With baseX 7, x = 10 gives (70 + 2) / 4 = 18 px; with a
    // height of 16, y = 10 gives (160 + 4) / 8 = 20 px.
    auto mx = [baseX](int v) { return (v * baseX + 2) / 4; };
    auto my = [baseY](int v) { return (v * baseY + 4) / 8; };
    return QRect(mx(x), my(y), mx(cx), my(cy));
}

void CControlSet::Build(QWidget* parent, const res::DialogTemplate& tmpl) {
    CAccessibleButton::Install();
    // The gate sees the gestures on the window's controls from the start,
    // the press of one that an operation then meets included.
    CWaitLoop::Install();
    const QFont font = TemplateFont(tmpl);
    // The parent gets the font before any child exists, so the children inherit it and
    // CDialog::Setup can size the window from its own font afterwards.
    parent->setFont(font);
    // group counts the kGroup starts seen so far, and radios is the button group being filled.
    // Both change only at a control that has kGroup.
    int group = 0;
    QButtonGroup* radios = nullptr;
    for (size_t i = 0; i < tmpl.count; ++i) {
        const res::ControlTemplate& c = tmpl.controls[i];
        // A group start closes the open button group, so the next radio opens a new one. A radio
        // without kGroup that follows non-radio controls still joins the group left open.
        if ((c.style & res::kGroup) != 0) {
            ++group;
            radios = nullptr;
        }
        QWidget* w = CreateWidget(c, parent);
        w->setGeometry(ToPixels(font, c.x, c.y, c.cx, c.cy));
        // ctrlId lets code that holds only a widget recover its identifier; DDX_Radio reads it
        // back.
        w->setProperty("ctrlId", c.id);
        w->setEnabled((c.style & res::kDisabled) == 0);
        // A control without a tab stop still takes focus when clicked. Statics, group boxes and
        // icons never take focus.
        w->setFocusPolicy((c.style & res::kTabStop) != 0 ? Qt::StrongFocus : Qt::ClickFocus);
        if (c.kind == ControlKind::kGroupBox || c.kind == ControlKind::kStatic ||
            c.kind == ControlKind::kIcon) {
            w->setFocusPolicy(Qt::NoFocus);
        }
        if (IsRadio(c.kind)) {
            // The first radio after a group start creates the button group, which parent owns.
            // That radio's kTabStop decides whether the group manages tab focus.
            if (radios == nullptr) {
                radios = new QButtonGroup(parent);
                radios->setExclusive(true);
                m_groups.push_back(radios);
                // Tab enters a group at its checked radio, as the group's
                // one stop; the arrows move within it.
                if ((c.style & res::kTabStop) != 0) {
                    QObject::connect(
                        radios, &QButtonGroup::buttonToggled, radios,
                        [radios](QAbstractButton* button, bool checked) {
                            // Unchecking is ignored. The newly checked button becomes the group's
                            // only tab stop and the others keep click focus; until a button is
                            // checked, each radio keeps its own policy.
                            if (!checked) {
                                return;
                            }
                            for (QAbstractButton* b : radios->buttons()) {
                                b->setFocusPolicy(b == button ? Qt::StrongFocus : Qt::ClickFocus);
                            }
                        });
                }
            }
            radios->addButton(static_cast<QAbstractButton*>(w));
        }
        if ((c.style & res::kHidden) != 0) {
            w->hide();
        }
        // Group boxes are drawn beneath the controls they frame.
        if (c.kind == ControlKind::kGroupBox) {
            w->lower();
        }
        // Connect receives the element stored in the vector, but its lambdas capture only this,
        // the id and the widget. A later reallocation of m_controls therefore leaves them valid.
        m_controls.push_back(Control{c.id, c.kind, group, w});
        Connect(m_controls.back());
    }
}

void CControlSet::Connect(const Control& control) {
    const int id = control.id;
    QWidget* w = control.widget;
    if (IsButton(control.kind)) {
        // A click comes while an operation runs only when its press came
        // before (the wait loop refuses presses, never releases): it acts
        // once the operation is over.
        QObject::connect(
            static_cast<QAbstractButton*>(w), &QAbstractButton::clicked, w,
            [this, id, w] { CWaitLoop::AfterOperation(w, [this, id] { SendClick(id); }); });
        return;
    }
    switch (control.kind) {
        case ControlKind::kEdit:
            // textEdited fires only for the operator's edits and not for setText, which keeps
            // SetText from reaching these handlers. Edits made while busy are dropped, not
            // delayed.
            QObject::connect(static_cast<CEdit*>(w), &QLineEdit::textEdited, w, [this, id] {
                if (CWaitLoop::Busy()) {
                    return;
                }
                const auto it = m_edits.find(id);
                if (it != m_edits.end()) {
                    EditHandler handler = it->second;
                    handler(id);
                }
            });
            break;
        case ControlKind::kHScrollBar:
        case ControlKind::kVScrollBar:
            // Every scroll bar and trackbar reports through the single m_onScroll, with its own
            // id; moves while busy are dropped.
            static_cast<CScrollBar*>(w)->SetNotify([this, id](ScrollCode code, int pos) {
                if (!CWaitLoop::Busy()) {
                    SendScroll(id, code, pos);
                }
            });
            break;
        case ControlKind::kTrackbar:
            static_cast<CTrackbar*>(w)->SetNotify([this, id](ScrollCode code, int pos) {
                if (!CWaitLoop::Busy()) {
                    SendScroll(id, code, pos);
                }
            });
            break;
        case ControlKind::kUpDown:
            static_cast<CUpDown*>(w)->SetNotify([this, id](int delta) {
                if (!CWaitLoop::Busy()) {
                    SendUpDown(id, delta);
                }
            });
            break;
        default:
            break;
    }
}

// A linear search in template order. With duplicate identifiers the first control wins, and every
// by-id accessor inherits that.
const CControlSet::Control* CControlSet::Find(int id) const {
    for (const Control& c : m_controls) {
        if (c.id == id) {
            return &c;
        }
    }
    return nullptr;
}

QWidget* CControlSet::Item(int id) const {
    const Control* c = Find(id);
    return c != nullptr ? c->widget : nullptr;
}

QAbstractButton* CControlSet::Button(int id) const {
    const Control* c = Find(id);
    // Only button kinds are cast. Any other kind, or an unknown id, gives nullptr, so IsChecked
    // returns false and SetChecked does nothing.
    return c != nullptr && IsButton(c->kind) ? static_cast<QAbstractButton*>(c->widget) : nullptr;
}

void CControlSet::Enable(int id, bool enable) {
    if (QWidget* w = Item(id)) {
        w->setEnabled(enable);
    }
}

bool CControlSet::IsEnabled(int id) const {
    QWidget* w = Item(id);
    return w != nullptr && w->isEnabled();
}

void CControlSet::Show(int id, bool show) {
    if (QWidget* w = Item(id)) {
        w->setVisible(show);
    }
}

bool CControlSet::IsShown(int id) const {
    QWidget* w = Item(id);
    // isHidden reflects the control's own flag, unlike isVisible, which is false while the window
    // is off screen.
    return w != nullptr && !w->isHidden();
}

QString CControlSet::Text(int id) const {
    QWidget* w = Item(id);
    // Tries the widget types in turn. An unknown id, or a widget of none of these types, gives an
    // empty string.
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        return e->text();
    }
    if (auto* l = qobject_cast<QLabel*>(w)) {
        return l->text();
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        return b->text();
    }
    if (auto* g = qobject_cast<QGroupBox*>(w)) {
        return g->title();
    }
    return QString();
}

void CControlSet::SetText(int id, const QString& text) {
    QWidget* w = Item(id);
    // Edits go through CEdit::SetProgramText rather than setText.
    if (auto* e = dynamic_cast<CEdit*>(w)) {
        e->SetProgramText(text);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(text);
        // A static marked by SetValueText keeps its accessible name equal to its trimmed text
        // after every change.
        if (l->property(kValueTextProperty).toBool()) {
            l->setAccessibleName(text.trimmed());
        }
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->setText(text);
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        g->setTitle(text);
    }
}

bool CControlSet::IsChecked(int id) const {
    QAbstractButton* b = Button(id);
    return b != nullptr && b->isChecked();
}

void CControlSet::SetChecked(int id, bool checked) {
    if (QAbstractButton* b = Button(id)) {
        SetGroupChecked(b, checked);
    }
}

void CControlSet::SetGroupChecked(QAbstractButton* button, bool checked) {
    QButtonGroup* group = button->group();
    // Checking a button, or unchecking one outside an exclusive group, needs no special handling.
    if (checked || group == nullptr || !group->exclusive()) {
        button->setChecked(checked);
        return;
    }
    // An exclusive group refuses to clear its checked button.
    group->setExclusive(false);
    button->setChecked(false);
    // Exclusivity returns at once, leaving the group with no button checked.
    group->setExclusive(true);
}

// Walks m_controls from firstId's control until the group number changes, keeping only radios.
// Controls before firstId in the same group are left out, and an unknown firstId gives an empty
// list.
std::vector<QAbstractButton*> CControlSet::RadioGroup(int firstId) const {
    std::vector<QAbstractButton*> out;
    const Control* first = Find(firstId);
    if (first == nullptr) {
        return out;
    }
    bool inside = false;
    for (const Control& c : m_controls) {
        if (&c == first) {
            inside = true;
        }
        if (!inside) {
            continue;
        }
        if (c.group != first->group) {
            break;
        }
        if (IsRadio(c.kind)) {
            out.push_back(static_cast<QAbstractButton*>(c.widget));
        }
    }
    return out;
}

int CControlSet::GetCheckedRadioButton(int first, int last) const {
    for (const Control& c : m_controls) {
        // Scans in template order and returns the first checked button in the range. Check boxes
        // and push buttons whose ids fall in the range count as well.
        if (c.id >= first && c.id <= last && IsButton(c.kind) &&
            static_cast<QAbstractButton*>(c.widget)->isChecked()) {
            return c.id;
        }
    }
    return 0;
}

void CControlSet::SetAccessibleName(int id, const QString& name) {
    if (QWidget* w = Item(id)) {
        w->setAccessibleName(name);
    }
}

void CControlSet::SetValueText(int id, const QString& description) {
    auto* l = qobject_cast<QLabel*>(Item(id));
    if (l == nullptr) {
        return;
    }
    // The mark keeps the name in step with later SetText calls; the name is taken now from the
    // current text.
    l->setProperty(kValueTextProperty, true);
    l->setAccessibleName(l->text().trimmed());
    l->setAccessibleDescription(description);
}

void CControlSet::SetAccessibleDescription(int id, const QString& description) {
    if (QWidget* w = Item(id)) {
        // Writes only when the description actually differs.
        if (w->accessibleDescription() != description) {
            w->setAccessibleDescription(description);
        }
    }
}

QString CControlSet::AccessibleDescription(int id) const {
    QWidget* w = Item(id);
    // Reads through the accessibility interface, so the result is the name the accessibility layer
    // reports, not only a name set by SetAccessibleName.
    QAccessibleInterface* iface = w != nullptr ? QAccessible::queryAccessibleInterface(w) : nullptr;
    return iface != nullptr ? iface->text(QAccessible::Description) : QString();
}

QString CControlSet::AccessibleName(int id) const {
    QWidget* w = Item(id);
    QAccessibleInterface* iface = w != nullptr ? QAccessible::queryAccessibleInterface(w) : nullptr;
    return iface != nullptr ? iface->text(QAccessible::Name) : QString();
}

QAbstractSlider* CControlSet::Slider(int id) const {
    // Null for a control that is not a QAbstractSlider, so the scroll accessors return 0 or do
    // nothing for it.
    return qobject_cast<QAbstractSlider*>(Item(id));
}

void CControlSet::SetScrollRange(int id, int min, int max) {
    if (QAbstractSlider* s = Slider(id)) {
        // QAbstractSlider keeps its value inside the range, so narrowing the range can move the
        // position as well.
        s->setRange(min, max);
    }
}

int CControlSet::ScrollMin(int id) const {
    QAbstractSlider* s = Slider(id);
    return s != nullptr ? s->minimum() : 0;
}

int CControlSet::ScrollMax(int id) const {
    QAbstractSlider* s = Slider(id);
    return s != nullptr ? s->maximum() : 0;
}

void CControlSet::SetScrollPos(int id, int pos) {
    if (QAbstractSlider* s = Slider(id)) {
        s->setValue(pos);
    }
}

int CControlSet::ScrollPos(int id) const {
    QAbstractSlider* s = Slider(id);
    return s != nullptr ? s->value() : 0;
}

void CControlSet::SetPageSize(int id, int page) {
    if (QAbstractSlider* s = Slider(id)) {
        s->setPageStep(page);
    }
}

int CControlSet::PageSize(int id) const {
    QAbstractSlider* s = Slider(id);
    return s != nullptr ? s->pageStep() : 0;
}

void CControlSet::OnClicked(int id, ClickHandler handler) {
    m_clicks[id] = std::move(handler);
}

void CControlSet::OnClickedRange(int first, int last, const ClickHandler& handler) {
    // Inclusive at both ends; when first is greater than last, nothing is registered. Every id
    // gets its own copy of handler.
    for (int id = first; id <= last; ++id) {
        m_clicks[id] = handler;
    }
}

void CControlSet::OnEditChange(int id, EditHandler handler) {
    m_edits[id] = std::move(handler);
}

void CControlSet::OnUpDown(int id, UpDownHandler handler) {
    m_upDowns[id] = std::move(handler);
}

// Handlers are called through a copy: one may replace itself while it runs.
bool CControlSet::SendClick(int id) {
    const auto it = m_clicks.find(id);
    if (it == m_clicks.end()) {
        return false;
    }
    ClickHandler handler = it->second;
    handler(id);
    return true;
}

void CControlSet::SendScroll(int id, ScrollCode code, int pos) {
    // A single handler serves all bars; with none set, the scroll is dropped.
    if (m_onScroll) {
        ScrollHandler handler = m_onScroll;
        handler(id, code, pos);
    }
}

void CControlSet::SendUpDown(int id, int delta) {
    const auto it = m_upDowns.find(id);
    if (it != m_upDowns.end()) {
        UpDownHandler handler = it->second;
        handler(id, delta);
    }
}
