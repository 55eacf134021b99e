/*
 * Checks that CPreferences stores integers and strings by section and key in an INI file, and that
 * a fresh object on the same path reads them back. It also checks that the tools' own reader,
 * platform::PreferenceFile, finds the same values and the same user file. CRecentFileList is
 * tested on top of a CPreferences, and a later list instance reloads what an earlier one stored.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "framework/preferences.h"
#include "framework/recent_file_list.h"
#include "platform/preference_file.h"

namespace {

TEST(Preferences, SurviveInTheIniFileWithDefaultsForMissingKeys) {
    QTemporaryDir dir;
    const QString path = dir.filePath("prefs.ini");
    {
        CPreferences prefs(path);
        EXPECT_EQ(prefs.GetInt("Settings", "COM Port", 1), 1);
        prefs.WriteInt("Settings", "COM Port", 3);
        prefs.WriteString("Ports", "COM3", "/dev/ttyUSB0");
    }
    CPreferences again(path);
    EXPECT_EQ(again.GetInt("Settings", "COM Port", 1), 3);
    EXPECT_EQ(again.GetString("Ports", "COM3"), QString("/dev/ttyUSB0"));
    // A value that is no number gives the default.
    again.WriteString("Settings", "COM Port", "abc");
    EXPECT_EQ(again.GetInt("Settings", "COM Port", 1), 1);
}

TEST(Preferences, UserScopeFileLivesUnderTheConfigFolder) {
    CPreferences prefs("Org", "Name");
    // The user-scope file is placed from the organization and name, under the folder
    // XDG_CONFIG_HOME names, as Org/Name.ini.
    EXPECT_TRUE(prefs.FilePath().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
    EXPECT_TRUE(prefs.FilePath().endsWith("Org/Name.ini"));
}

// The command-line tool and the Python module read the port a COM number
// stands for from the file the desktop program writes, without Qt: every
// path QSettings may write must read back the same.
TEST(Preferences, TheToolsReadTheStoredPortsAsWritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath("prefs.ini");
    // Each path stresses the INI format in its own way: separators, a comma, a semicolon, an
    // equals sign, quotes, blanks at both ends, a leading @ and a non-ASCII letter.
    const QString paths[] = {
        "/dev/ttyUSB0",
        "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0",
        "/tmp/a folder/with, a comma; and = \"quotes\"",
        " /dev/leading blank ",
        "@odd",
        "/dev/ttyé",
    };
    {
        CPreferences prefs(path);
        prefs.WriteInt("Settings", "COM Port", 3);
        int port = 1;
        for (const QString& p : paths) {
            prefs.WriteString("Ports", QString("COM%1").arg(port++), p);
        }
        // A COM key in another section must not be found when the reader asks for Ports.
        prefs.WriteString("Other", "COM9", "/dev/not-a-port");
    }
    int port = 1;
    for (const QString& p : paths) {
        const std::string key = "COM" + std::to_string(port++);
        EXPECT_EQ(platform::PreferenceFile::ReadValue(path.toStdString(), "Ports", key),
                  p.toStdString())
            << key;
    }
    EXPECT_EQ(platform::PreferenceFile::ReadValue(path.toStdString(), "Ports", "COM9"),
              std::nullopt);
    // A file that does not exist reads as no value rather than an error.
    EXPECT_EQ(platform::PreferenceFile::ReadValue(dir.filePath("none.ini").toStdString(), "Ports",
                                                  "COM1"),
              std::nullopt);
}

TEST(Preferences, TheToolsLookWhereTheProgramKeepsThem) {
    const CPreferences prefs(platform::PreferenceFile::kOrganization,
                             platform::PreferenceFile::kProfile);
    // The program's organization and profile constants must lead to the very path the tools
    // compute without Qt.
    EXPECT_EQ(prefs.FilePath().toStdString(), platform::PreferenceFile::UserPath());
}

TEST(RecentFileList, KeepsTheNewestFourWithoutDuplicatesAndPersists) {
    QTemporaryDir dir;
    CPreferences prefs(dir.filePath("prefs.ini"));
    CRecentFileList list(prefs, 4);
    for (const char* name : {"a.wx", "b.wx", "c.wx", "d.wx", "e.wx"}) {
        list.Add(dir.filePath(name));
    }
    // With capacity 4 and five adds, the newest, e.wx, is first, and the oldest, a.wx, has fallen
    // off, leaving b.wx last.
    ASSERT_EQ(list.Files().size(), 4);
    EXPECT_EQ(list.Files().front(), dir.filePath("e.wx"));
    EXPECT_EQ(list.Files().back(), dir.filePath("b.wx"));

    // Another spelling of a listed file moves it to the front.
    QFile(dir.filePath("c.wx")).open(QIODevice::WriteOnly);
    list.Add(dir.path() + "/./c.wx");
    EXPECT_EQ(list.Files().size(), 4);
    EXPECT_EQ(list.Files().front(), dir.filePath("c.wx"));

    // A second list on the same preferences reads back the order the first one saved.
    CRecentFileList reloaded(prefs, 4);
    reloaded.Load();
    EXPECT_EQ(reloaded.Files(), list.Files());

    // Removing from one list is written at once, so a third list loads three entries.
    reloaded.Remove(0);
    CRecentFileList third(prefs, 4);
    third.Load();
    EXPECT_EQ(third.Files().size(), 3);
}

}  // namespace
