#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

// The coloured frames around the controls of the form whose setting differs
// from the file the form is compared with. One transparent layer over the
// whole form draws them in the margins around the controls, so the controls
// keep their own look in every palette and take their clicks as before.
class CGoldenMarks : public QWidget {
public:
    explicit CGoldenMarks(QWidget* form);

    void SetMarked(const std::vector<QWidget*>& controls);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<QPointer<QWidget>> m_controls;
};
