/*
 * Keeps command handlers and optional enable tests in two maps keyed by identifier. RunCommand
 * asks HandlesCommand first, so an unknown or disabled command does nothing and reports false.
 */
#include "framework/cmd_target.h"

bool CCmdTarget::HandlesCommand(unsigned id) const {
    if (m_handlers.count(id) == 0) {
        return false;
    }
    const auto it = m_enabled.find(id);
    // An identifier with no enable test stored counts as enabled.
    return it == m_enabled.end() || it->second();
}

void CCmdTarget::OnCommand(unsigned id, Handler handler, Enabled enabled) {
    m_handlers[id] = std::move(handler);
    m_enabled[id] = std::move(enabled);
}

bool CCmdTarget::RunCommand(unsigned id) {
    if (!HandlesCommand(id)) {
        return false;
    }
    const auto it = m_handlers.find(id);
    // A handler may replace handlers while it runs; run a copy.
    Handler handler = it->second;
    handler();
    return true;
}

void CCmdTarget::OnCommands(std::initializer_list<unsigned> ids, const Handler& handler) {
    for (unsigned id : ids) {
        m_handlers[id] = handler;
    }
}
