#include "panel/group_frames.h"

#include <QGroupBox>
#include <QRegularExpression>
#include <QWidget>
#include <vector>

#include "framework/control_set.h"
#include "resources/dialog_template.h"

namespace {

struct Box {
    int left, top, right, bottom;  // dialog units, right and bottom outside

    static Box Of(const res::ControlTemplate& c) { return {c.x, c.y, c.x + c.cx, c.y + c.cy}; }
    bool Holds(const Box& inner) const {
        return left <= inner.left && top <= inner.top && inner.right <= right &&
               inner.bottom <= bottom;
    }
    int Area() const { return (right - left) * (bottom - top); }
};

}  // namespace

void NestInGroupBoxes(const CControlSet& controls, const res::DialogTemplate& tmpl) {
    const std::vector<CControlSet::Control>& built = controls.Controls();
    if (built.size() != tmpl.count) {
        return;
    }
    // Where everything stands on the form before any of it moves into a
    // box, and which box frames it: the smallest that holds it.
    std::vector<QRect> onForm;
    onForm.reserve(tmpl.count);
    std::vector<int> frame(tmpl.count, -1);
    for (size_t i = 0; i < tmpl.count; ++i) {
        onForm.push_back(built[i].widget->geometry());
        const Box box = Box::Of(tmpl.controls[i]);
        for (size_t j = 0; j < tmpl.count; ++j) {
            const Box outer = Box::Of(tmpl.controls[j]);
            if (j == i || tmpl.controls[j].kind != res::ControlKind::kGroupBox ||
                !outer.Holds(box) || outer.Area() <= box.Area()) {
                continue;
            }
            if (frame[i] < 0 ||
                outer.Area() < Box::Of(tmpl.controls[static_cast<size_t>(frame[i])]).Area()) {
                frame[i] = static_cast<int>(j);
            }
        }
    }
    // In template order: each control goes on top of what its box holds
    // already, so the stacking stays the template's, and Qt keeps the Tab
    // chain of a widget that stays in its window.
    for (size_t i = 0; i < tmpl.count; ++i) {
        if (frame[i] < 0) {
            continue;
        }
        QWidget* w = built[i].widget;
        QWidget* box = built[static_cast<size_t>(frame[i])].widget;
        const bool hidden = w->isHidden();
        w->setParent(box);
        w->setGeometry(onForm[i].translated(-onForm[static_cast<size_t>(frame[i])].topLeft()));
        w->setVisible(!hidden);
        if (tmpl.controls[i].kind == res::ControlKind::kGroupBox) {
            // A box inside a box is drawn beneath the controls it frames.
            w->lower();
            // Qt names a widget without a name of its own after the box
            // around it, which would call every inner box by the outer
            // one's caption. The form never changes a box's caption.
            if (auto* inner = qobject_cast<QGroupBox*>(w)) {
                QString title = inner->title();
                title.remove(QRegularExpression(QStringLiteral("&(?!&)")));
                inner->setAccessibleName(title);
            }
        }
    }
}
