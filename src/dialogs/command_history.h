#pragma once

#include <cstddef>
#include <deque>
#include <string>

// The messages an engineer sent or read in the manual command window during
// this run, newest first, and a place to step through them with Up and
// Down. The list outlives each opening of the window; the place does not.
class CCommandHistory {
public:
    static constexpr size_t kCapacity = 50;

    // Keeps message as the newest entry. An empty message, or one equal to
    // the newest entry, adds nothing; the oldest entry goes beyond
    // kCapacity. Either way the place goes back before the newest entry.
    void Add(const std::string& message);

    // One entry further back. The first step remembers `current`, the text
    // being typed, for Newer to give back. False (and nothing changes) at
    // the oldest entry or with no entries.
    bool Older(const std::string& current, std::string& recalled);
    // One entry nearer the present; past the newest entry, the text that was
    // being typed. False when not stepping through the entries.
    bool Newer(std::string& recalled);
    // Forgets the place, not the entries.
    void Rewind();

    size_t Size() const { return m_entries.size(); }
    const std::string& At(size_t newestFirst) const { return m_entries[newestFirst]; }

private:
    std::deque<std::string> m_entries;  // newest first
    // The entry shown, or -1 while the operator's own text is in the box.
    int m_place = -1;
    std::string m_draft;
};
