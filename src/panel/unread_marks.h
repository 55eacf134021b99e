#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

// The mark on the controls of the form whose value was not read from the
// camera: a hatch across the control inside a dashed frame. Grey text alone
// would say it for value texts only, and not in every palette; this one
// look says it for radios, buttons, bars and texts alike. One transparent
// layer over the whole form draws it, in the palette's own text colour, so
// it shows on light, dark and high-contrast desktops, and the controls take
// their clicks, keys and tips as before.
class CUnreadMarks : public QWidget {
public:
    explicit CUnreadMarks(QWidget* form);

    void SetMarked(const std::vector<QWidget*>& controls);
    bool IsMarked(const QWidget* control) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<QPointer<QWidget>> m_controls;
};
