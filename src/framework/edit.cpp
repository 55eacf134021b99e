/*
 * Turns a dialog template's style bits into QLineEdit settings and, only when capitals or the
 * no-horizontal-scroll style is asked for, installs a Filter validator that rewrites and checks
 * each edit. SetProgramText raises a flag around setText, and while it is up validate accepts any
 * text unchanged.
 */
#include "framework/edit.h"

#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>
#include <algorithm>

#include "resources/dialog_template.h"

class CEdit::Filter : public QValidator {
public:
    explicit Filter(CEdit& edit) : m_edit(edit) {}

    // Program text passes untouched. Otherwise capitals rewrite the input in place, and the cursor
    // is clamped because the upper-cased text can change length. Text wider than the box is then
    // Invalid, so QLineEdit refuses that edit.
    State validate(QString& input, int& pos) const override {
        if (m_edit.m_programText) {
            return Acceptable;
        }
        if (m_edit.m_upperCase) {
            input = input.toUpper();
            pos = static_cast<int>(std::min<qsizetype>(pos, input.size()));
        }
        if (m_edit.m_limitToBox && !m_edit.Fits(input)) {
            return Invalid;
        }
        return Acceptable;
    }

private:
    CEdit& m_edit;
};

CEdit::CEdit(const QString& text, unsigned style, QWidget* parent)
    : QLineEdit(text, parent),
      m_upperCase((style & res::kUpperCase) != 0),
      m_limitToBox((style & res::kAutoHScroll) == 0) {
    setFrame((style & res::kBorder) != 0);
    setReadOnly((style & res::kReadOnly) != 0);
    // Right wins over centre, and left is the fallback; text is always centred vertically.
    Qt::Alignment align = Qt::AlignVCenter;
    if ((style & res::kAlignRight) != 0) {
        align |= Qt::AlignRight;
    } else if ((style & res::kAlignCenter) != 0) {
        align |= Qt::AlignHCenter;
    } else {
        align |= Qt::AlignLeft;
    }
    setAlignment(align);
    if (m_upperCase || m_limitToBox) {
        m_filter = std::make_unique<Filter>(*this);
        setValidator(m_filter.get());
    }
}

CEdit::~CEdit() {
    // The validator is detached before m_filter deletes it, so the line edit never points at a
    // freed validator while it is torn down.
    setValidator(nullptr);
}

void CEdit::SetProgramText(const QString& text) {
    m_programText = true;
    setText(text);
    m_programText = false;
}

bool CEdit::Fits(const QString& text) const {
    // The room QLineEdit gives its text: the contents rectangle less the
    // text margins and the small gap it keeps on either side, less a
    // cursor's width at the end.
    constexpr int kSideGap = 2;
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, this)
                               .marginsRemoved(textMargins());
    // Example: a contents width of 100 leaves 100 − 4 − 1 = 95, so text that advances 95 pixels
    // fits and text that advances 96 does not.
    const int room = contents.width() - 2 * kSideGap - 1;
    return fontMetrics().horizontalAdvance(text) <= room;
}
