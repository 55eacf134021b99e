/*
 * A vector of changes and a cursor m_done: Record cuts off everything past the cursor and then
 * appends or merges, while Undone and Redone only move the cursor, and each also closes the open
 * change.
 */
#include "panel/change_history.h"

void CChangeHistory::Record(const Change& change, bool merge) {
    m_changes.resize(m_done);
    if (merge && m_open && !m_changes.empty() && m_changes.back().control == change.control &&
        m_changes.back().setting == change.setting) {
        Change& open = m_changes.back();
        open.after = change.after;
        // A drag that goes from 5 to 7 and back to 5 leaves no change behind.
        if (open.after == open.before) {
            m_changes.pop_back();
            m_open = false;
        }
    } else {
        m_changes.push_back(change);
        m_open = merge;
    }
    m_done = m_changes.size();
}

void CChangeHistory::Clear() {
    m_changes.clear();
    m_done = 0;
    m_open = false;
}

void CChangeHistory::Undone() {
    if (m_done > 0) {
        --m_done;
    }
    m_open = false;
}

void CChangeHistory::Redone() {
    if (m_done < m_changes.size()) {
        ++m_done;
    }
    m_open = false;
}
