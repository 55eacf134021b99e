#include "framework/document.h"

#include <QFile>
#include <QFileInfo>

#include "framework/document_host.h"
#include "framework/file_dialog.h"
#include "framework/frame_wnd.h"
#include "framework/message_box.h"
#include "framework/view.h"
#include "platform/atomic_file.h"
#include "resources/resource_ids.h"
#include "resources/string_table.h"

namespace {

// Failures to read or write a file name the file and the system's reason.
void ReportFileError(QWidget* owner, unsigned id, const QString& path, const QString& reason) {
    AppMessageBox(
        owner,
        QString::fromStdString(res::FormatText(id, path.toStdString(), reason.toStdString())),
        MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

CDocument::CDocument() : m_title(QString::fromStdString(res::LoadText(res::IDS_UNTITLED))) {}

CFrameWnd* CDocument::MainFrame() const {
    return m_host != nullptr ? m_host->MainFrame() : nullptr;
}

bool CDocument::OnNewDocument() {
    m_pathName.clear();
    m_foreign = false;
    m_title = QString::fromStdString(res::LoadText(res::IDS_UNTITLED));
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnOpenDocument(const QString& path) {
    // Only a regular file is read, and never more than a document can hold:
    // a device or a pipe named here would otherwise block the program or
    // fill its memory before any window appears.
    const auto read = platform::ReadRegularFile(QFile::encodeName(path).toStdString(),
                                                static_cast<size_t>(MaxFileSize()));
    if (!read) {
        ReportFileError(MainFrame(), res::IDS_OPEN_FAILED, path,
                        QString::fromStdString(read.Error().text));
        return false;
    }
    const std::vector<uint8_t>& bytes = read.Value();
    const QByteArray data(reinterpret_cast<const char*>(bytes.data()),
                          static_cast<qsizetype>(bytes.size()));
    const LoadResult result = Load(data, QFileInfo(path).absoluteFilePath());
    if (result == LoadResult::kBadFormat) {
        AppMessageBox(MainFrame(), QString::fromStdString(res::LoadText(res::IDS_INVALID_FORMAT)),
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (result == LoadResult::kRefused) {
        return false;
    }
    m_foreign = result == LoadResult::kForeign;
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnSaveDocument(const QString& path) {
    // The new contents go to a temporary file beside the target, which
    // replaces the target only once it is complete: a failed or interrupted
    // save leaves the old file as it was. A link is saved through; a device,
    // a pipe or a folder under the name is refused and left alone.
    if (!CanSave(path)) {
        return false;
    }
    const QByteArray data = Save();
    const std::vector<uint8_t> bytes(data.begin(), data.end());
    const auto saved = platform::WriteFileAtomically(QFile::encodeName(path).toStdString(), bytes);
    if (!saved) {
        ReportFileError(MainFrame(), res::IDS_SAVE_FAILED, path,
                        QString::fromStdString(saved.Error().text));
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

void CDocument::SetPathName(const QString& path) {
    const QFileInfo info(path);
    m_pathName = info.absoluteFilePath();
    m_title = info.fileName();
}

void CDocument::SetFileType(const QString& filter, const QString& extension) {
    m_filter = filter;
    m_extension = extension;
}

void CDocument::AddView(CView* view) {
    m_views.push_back(view);
    view->SetDocument(this);
}

void CDocument::UpdateAllViews(CView* sender, int hint) {
    for (CView* view : m_views) {
        if (view != sender) {
            view->OnUpdate(sender, hint);
        }
    }
}

bool CDocument::SaveModified() {
    if (!IsModified()) {
        return true;
    }
    const std::string name =
        m_title.isEmpty() ? res::LoadText(res::IDS_UNTITLED) : m_title.toStdString();
    switch (AppMessageBox(MainFrame(),
                          QString::fromStdString(res::FormatText(res::IDS_ASK_TO_SAVE, name)),
                          MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
        case res::IDCANCEL:
            return false;
        case res::IDYES:
            return DoFileSave();
        default:
            return true;
    }
}

bool CDocument::DoSave(const QString& path, bool replace) {
    QString target = path;
    if (target.isEmpty()) {
        FileDialogRequest request;
        request.kind = FileDialogRequest::Kind::kSave;
        request.owner = MainFrame();
        request.filter = m_filter;
        request.suggestedPath = m_pathName.isEmpty() ? m_title : m_pathName;
        if (!m_extension.isEmpty() && !request.suggestedPath.endsWith(m_extension)) {
            request.suggestedPath += m_extension;
        }
        target = RunFileDialog(request);
        if (target.isEmpty()) {
            return false;
        }
        // A name typed without an extension gets the document's.
        if (!m_extension.isEmpty() && QFileInfo(target).suffix().isEmpty()) {
            target += m_extension;
        }
    }
    if (!OnSaveDocument(target)) {
        return false;
    }
    if (replace) {
        SetPathName(target);
        m_foreign = false;
        if (m_host != nullptr) {
            m_host->AddToRecentFileList(target);
        }
    }
    return true;
}

bool CDocument::DoFileSave() {
    // A file of another kind keeps its name in the title bar and the recent
    // list, but Save asks where to write rather than destroying it.
    return DoSave(m_foreign ? QString() : m_pathName);
}
