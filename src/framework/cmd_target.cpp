#include "framework/cmd_target.h"

bool CCmdTarget::RunCommand(unsigned id) {
    const auto it = m_handlers.find(id);
    if (it == m_handlers.end()) {
        return false;
    }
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
