#include "framework/file_dialog.h"

#include <QFileDialog>
#include <utility>

namespace fw {

namespace {
FileDialogScript* g_script = nullptr;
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

FileDialogScript::FileDialogScript(Responder answer)
    : m_previous(g_script), m_answer(std::move(answer)) {
    g_script = this;
}

FileDialogScript::~FileDialogScript() {
    g_script = m_previous;
}

FileDialogScript* FileDialogScript::Active() {
    return g_script;
}

QString FileDialogScript::Respond(const FileDialogRequest& request) {
    m_requests.push_back(request);
    return m_answer ? m_answer(request) : QString();
}

}  // namespace fw
