#pragma once

class CFrameWnd;
class CPreferences;
class QString;

// What a document needs of the program around it: the main frame its
// boxes, dialogs and tool windows belong to, the preferences that keep
// where those windows were, and the recent-file list a saved name joins.
// The application that makes the document sets itself as its host.
class CDocumentHost {
public:
    // Null before the frame exists and after it went.
    virtual CFrameWnd* MainFrame() const = 0;
    virtual CPreferences& Prefs() = 0;
    virtual void AddToRecentFileList(const QString& path) = 0;

protected:
    ~CDocumentHost() = default;
};
