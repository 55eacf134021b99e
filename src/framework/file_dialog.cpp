/*
 * Sends each file-dialog request to the innermost installed CFileDialogScript, or to Qt's static
 * open and save dialogs when none is installed. Scripts nest: each constructor remembers the
 * previous one and takes its place, and each destructor puts it back, so scripts must end in
 * reverse order.
 */
#include "framework/file_dialog.h"

#include <QFileDialog>
#include <utility>

namespace {
CFileDialogScript* g_script = nullptr;
}  // namespace

QString RunFileDialog(const FileDialogRequest& request) {
    if (g_script != nullptr) {
        return g_script->Respond(request);
    }
    if (request.kind == FileDialogRequest::Kind::kOpen) {
        return QFileDialog::getOpenFileName(request.owner, request.title, request.suggestedPath,
                                            request.filter);
    }
    return QFileDialog::getSaveFileName(request.owner, request.title, request.suggestedPath,
                                        request.filter);
}

CFileDialogScript::CFileDialogScript(Responder answer)
    : m_previous(g_script), m_answer(std::move(answer)) {
    g_script = this;
}

CFileDialogScript::~CFileDialogScript() {
    g_script = m_previous;
}

CFileDialogScript* CFileDialogScript::Active() {
    return g_script;
}

QString CFileDialogScript::Respond(const FileDialogRequest& request) {
    m_requests.push_back(request);
    // Each request is recorded; with no responder the answer is empty, which reads as a cancel.
    return m_answer ? m_answer(request) : QString();
}
