#pragma once

#include <cstddef>
#include <vector>

// The changes the operator made on the form in this session, for undo and
// redo. Each is one setting going from one value to another through one
// control; the form replays a change by writing the value again the way a
// click or a scroll would, and moves through the history only when that
// write went through, so a refused write leaves the history as it was.
//
// The steps of one drag are one change: a change stays open for the next
// step of the same control until Seal (the end of the gesture).
class CChangeHistory {
public:
    struct Change {
        int control;  // the radio or bar the operator used
        int setting;
        int before;
        int after;
    };

    // A change the operator has just made. It drops whatever could have
    // been redone. With merge, a change of the same control as the open
    // one extends it (keeping its first value) instead of adding another;
    // a change that brings the open one back to where it started removes
    // it.
    void Record(const Change& change, bool merge);
    // The open change takes no more steps.
    void Seal() { m_open = false; }
    void Clear();

    bool CanUndo() const { return m_done > 0; }
    bool CanRedo() const { return m_done < m_changes.size(); }
    // The change undo would take back, and the one redo would make again.
    const Change& NextUndo() const { return m_changes[m_done - 1]; }
    const Change& NextRedo() const { return m_changes[m_done]; }
    // The replay went through.
    void Undone();
    void Redone();

    size_t Size() const { return m_changes.size(); }

private:
    std::vector<Change> m_changes;
    size_t m_done = 0;  // changes made; those after it can be redone
    bool m_open = false;
};
