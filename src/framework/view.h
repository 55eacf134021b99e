#pragma once

#include "framework/cmd_target.h"

class CDocument;
class CFrameWnd;
class QWidget;

// A window that shows a document. The document asks its views to redraw
// through OnUpdate; a view may also handle commands.
class CView : public CCmdTarget {
public:
    CDocument* GetDocument() const { return m_document; }
    void SetDocument(CDocument* document) { m_document = document; }
    virtual QWidget* Widget() = 0;
    // The frame the view sits in, whose status bar, menus and title it may
    // write; set when the frame takes the view.
    CFrameWnd* GetParentFrame() const { return m_frame; }
    void SetParentFrame(CFrameWnd* frame) { m_frame = frame; }

    // After each new or opened document is ready.
    virtual void OnInitialUpdate() { OnUpdate(nullptr, 0); }
    // Whenever the document's contents changed; sender is the view that
    // caused it, if any.
    virtual void OnUpdate(CView* sender, int hint) {}

private:
    CDocument* m_document = nullptr;
    CFrameWnd* m_frame = nullptr;
};
