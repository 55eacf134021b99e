/*
 * Wraps a QSettings in INI format, kept either under the user's configuration folder or at an
 * explicit path. Every value is addressed as "section/key", which QSettings writes as that key
 * under [section] in the file.
 */
#include "framework/preferences.h"

#include <QSettings>

namespace {
QString KeyOf(const QString& section, const QString& key) {
    return section + QLatin1Char('/') + key;
}
}  // namespace

CPreferences::CPreferences(const QString& organization, const QString& application)
    : m_settings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                             organization, application)) {}

CPreferences::CPreferences(const QString& path)
    : m_settings(std::make_unique<QSettings>(path, QSettings::IniFormat)) {}

CPreferences::~CPreferences() = default;

// A missing value, or one that does not convert to an int, gives defaultValue; for example, a
// stored "abc" fails toInt and the default comes back.
int CPreferences::GetInt(const QString& section, const QString& key, int defaultValue) const {
    bool ok = false;
    const int value = m_settings->value(KeyOf(section, key)).toInt(&ok);
    return ok ? value : defaultValue;
}

void CPreferences::WriteInt(const QString& section, const QString& key, int value) {
    m_settings->setValue(KeyOf(section, key), value);
}

QString CPreferences::GetString(const QString& section, const QString& key,
                                const QString& defaultValue) const {
    // The default applies only when the key is absent; a key that is present but empty gives an
    // empty string.
    return m_settings->value(KeyOf(section, key), defaultValue).toString();
}

void CPreferences::WriteString(const QString& section, const QString& key, const QString& value) {
    m_settings->setValue(KeyOf(section, key), value);
}

void CPreferences::Remove(const QString& section, const QString& key) {
    m_settings->remove(KeyOf(section, key));
}

// sync writes pending changes and also reloads what others have changed in the file. Without it,
// writes reach the disk only when QSettings chooses to or when it is destroyed.
void CPreferences::Flush() {
    m_settings->sync();
}

QString CPreferences::FilePath() const {
    return m_settings->fileName();
}
