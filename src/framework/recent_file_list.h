#pragma once

#include <QString>
#include <QStringList>

class CPreferences;

// The most recently used files, newest first, kept in the preferences under
// "Recent File List" as File1, File2 ...
class CRecentFileList {
public:
    CRecentFileList(CPreferences& prefs, int size);

    // Moves path to the front (adding it if new) and drops what falls off.
    void Add(const QString& path);
    void Remove(int index);
    const QStringList& Files() const { return m_files; }
    int Size() const { return m_size; }

    void Load();
    void Save() const;

private:
    CPreferences& m_prefs;
    int m_size;
    QStringList m_files;
};
