#pragma once

#include <QPushButton>

// A radio or check box drawn as a push button. Checked, it is filled with
// the palette's highlight colour and carries a check mark, so that the
// choice shows in a light, a dark and a high-contrast palette alike (a
// style's pressed look can hardly be told from its raised one).
class CPushLikeButton : public QPushButton {
public:
    CPushLikeButton(const QString& caption, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
