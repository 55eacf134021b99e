#pragma once

#include <QLineEdit>
#include <memory>

class QValidator;

// A single-line edit with the template styles that shape typed text:
// capitals (letters typed or pasted turn upper case) and no horizontal
// scroll (the box refuses a character that would not fit its width, so
// what the operator sees is all there is). Text the program puts in with
// SetProgramText is taken as it is.
class CEdit : public QLineEdit {
public:
    CEdit(const QString& text, unsigned style, QWidget* parent);
    ~CEdit() override;

    void SetProgramText(const QString& text);
    // True when text shows whole inside the box.
    bool Fits(const QString& text) const;

private:
    class Filter;
    friend class Filter;

    bool m_upperCase;
    bool m_limitToBox;
    bool m_programText = false;  // the program is setting the text
    std::unique_ptr<QValidator> m_filter;
};
