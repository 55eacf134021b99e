#pragma once

#include <QString>
#include <functional>
#include <vector>

class QWidget;

// The file-open and file-save dialogs. Tests install a CFileDialogScript that
// answers in place of the dialog, so nothing waits on a window.
struct FileDialogRequest {
    enum class Kind { kOpen, kSave };
    Kind kind = Kind::kOpen;
    QWidget* owner = nullptr;
    QString title;
    QString filter;  // Qt form: "Name (*.ext);;All Files (*)"
    QString suggestedPath;
};

// The chosen path, or an empty text when the operator cancelled. An open
// dialog only accepts a file that exists.
QString RunFileDialog(const FileDialogRequest& request);

class CFileDialogScript {
public:
    using Responder = std::function<QString(const FileDialogRequest&)>;

    explicit CFileDialogScript(Responder answer);
    ~CFileDialogScript();
    CFileDialogScript(const CFileDialogScript&) = delete;
    CFileDialogScript& operator=(const CFileDialogScript&) = delete;

    const std::vector<FileDialogRequest>& Requests() const { return m_requests; }

    // Used by RunFileDialog.
    static CFileDialogScript* Active();
    QString Respond(const FileDialogRequest& request);

private:
    CFileDialogScript* m_previous;
    Responder m_answer;
    std::vector<FileDialogRequest> m_requests;
};
