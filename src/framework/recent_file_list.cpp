/*
 * Keeps the recent files in memory, newest first and at most m_size of them, and writes them to
 * the preferences on every change. Save writes one key per slot up to the size and removes the
 * keys past the list's end, so a shorter list leaves no stale entries. Load reads the same slots
 * and skips empty ones.
 */
#include "framework/recent_file_list.h"

#include <QDir>
#include <QFileInfo>

#include "framework/preferences.h"

namespace {
const QString kSection = QStringLiteral("Recent File List");

QString KeyOf(int index) {
    return QStringLiteral("File%1").arg(index + 1);
}

// Two spellings of one file count as one entry.
QString Canonical(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}
}  // namespace

CRecentFileList::CRecentFileList(CPreferences& prefs, int size) : m_prefs(prefs), m_size(size) {}

void CRecentFileList::Add(const QString& path) {
    const QString canonical = Canonical(path);
    for (int i = 0; i < m_files.size(); ++i) {
        // Only the first matching entry is removed.
        if (Canonical(m_files[i]) == canonical) {
            m_files.removeAt(i);
            break;
        }
    }
    // The list stores the cleaned absolute path, not the canonical one.
    m_files.prepend(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    // For example, with size 4 and four entries, adding a fifth new file drops the oldest.
    while (m_files.size() > m_size) {
        m_files.removeLast();
    }
    Save();
}

void CRecentFileList::Remove(int index) {
    if (index >= 0 && index < m_files.size()) {
        m_files.removeAt(index);
        Save();
    }
}

void CRecentFileList::Load() {
    m_files.clear();
    for (int i = 0; i < m_size; ++i) {
        const QString path = m_prefs.GetString(kSection, KeyOf(i));
        if (!path.isEmpty()) {
            m_files.append(path);
        }
    }
}

void CRecentFileList::Save() const {
    for (int i = 0; i < m_size; ++i) {
        if (i < m_files.size()) {
            m_prefs.WriteString(kSection, KeyOf(i), m_files[i]);
        } else {
            m_prefs.Remove(kSection, KeyOf(i));
        }
    }
    m_prefs.Flush();
}
