/*
 * Keeps a newest-first deque capped at kCapacity and an index into it, where -1 means the
 * operator's own text is shown; Add and Rewind reset the index, and Older and Newer move it one
 * step.
 */
#include "dialogs/command_history.h"

void CCommandHistory::Add(const std::string& message) {
    Rewind();
    if (message.empty() || (!m_entries.empty() && m_entries.front() == message)) {
        return;
    }
    m_entries.push_front(message);
    if (m_entries.size() > kCapacity) {
        m_entries.pop_back();
    }
}

bool CCommandHistory::Older(const std::string& current, std::string& recalled) {
    // With no entries, m_place + 1 is 0 >= 0, so nothing is recalled.
    if (m_place + 1 >= static_cast<int>(m_entries.size())) {
        return false;
    }
    if (m_place < 0) {
        m_draft = current;
    }
    ++m_place;
    recalled = m_entries[static_cast<size_t>(m_place)];
    return true;
}

bool CCommandHistory::Newer(std::string& recalled) {
    if (m_place < 0) {
        return false;
    }
    --m_place;
    recalled = m_place < 0 ? m_draft : m_entries[static_cast<size_t>(m_place)];
    return true;
}

void CCommandHistory::Rewind() {
    m_place = -1;
    m_draft.clear();
}
