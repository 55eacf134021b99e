#pragma once

#include <QString>
#include <memory>

class QSettings;

// The per-user preferences: an INI file under the user's configuration
// folder, in sections and keys.
class CPreferences {
public:
    // organization and application name the file: <config>/<org>/<app>.ini.
    CPreferences(const QString& organization, const QString& application);
    // A preferences file at an explicit path.
    explicit CPreferences(const QString& path);
    ~CPreferences();

    int GetInt(const QString& section, const QString& key, int defaultValue) const;
    void WriteInt(const QString& section, const QString& key, int value);
    QString GetString(const QString& section, const QString& key,
                      const QString& defaultValue = QString()) const;
    void WriteString(const QString& section, const QString& key, const QString& value);
    void Remove(const QString& section, const QString& key);
    // Writes pending changes to the file.
    void Flush();
    QString FilePath() const;

private:
    std::unique_ptr<QSettings> m_settings;
};
