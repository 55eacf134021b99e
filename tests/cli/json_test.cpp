// The JSON of every command that prints data, read back with a real JSON
// reader: what a production-line script gets is well formed, carries the
// layout's "format", has the documented members, and says what the lines
// say.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "camera/setting_table.h"
#include "camera/settings_file.h"
#include "cli_fixture.h"
#include "sim/pty_camera.h"

using clitest::Cli;
using clitest::Result;

namespace {

// One object of the first layout.
QJsonObject Parse(const std::string& text) {
    // Parse checks with EXPECT rather than ASSERT because gtest's ASSERT macros only work in
    // functions returning void; a failed parse is reported through errorString and an empty object
    // is still returned, so the caller's own checks then fail.
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_TRUE(doc.isObject()) << text;
    // toInt() gives 0 for a missing member, so output with no "format" fails here just as a wrong
    // layout number does.
    EXPECT_EQ(doc.object()["format"].toInt(), 1) << text;
    return doc.object();
}

// The lines' fields, a row of numbers without the name.
std::vector<std::vector<long>> Rows(const std::string& lines) {
    // Each line such as "4\tSHUTTER SPEED\t0\t200" becomes {4, 0, 200}. std::stol throws on a
    // field that is not a number, which fails the test.
    std::vector<std::vector<long>> rows;
    std::istringstream in(lines);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<long> row;
        std::istringstream fields(line);
        std::string field;
        for (int column = 0; std::getline(fields, field, '\t'); ++column) {
            // Column 1 is the setting's name; leaving it out keeps every other column a number, so
            // row[0] is the index and row[1..] are the values.
            if (column != 1) {
                row.push_back(std::stol(field));
            }
        }
        rows.push_back(row);
    }
    return rows;
}

// Each object has exactly the members named, the index and name of its
// setting, and the same numbers as the lines.
void ExpectSameAsLines(const QJsonArray& json, const std::string& lines,
                       const QStringList& valueNames) {
    const auto rows = Rows(lines);
    // ASSERT returns before the loop on a count mismatch, so rows[i] below is always in range.
    ASSERT_EQ(json.size(), static_cast<qsizetype>(rows.size()));
    // Both lists are sorted before comparing, so member order in the JSON does not matter, but any
    // extra or missing member fails.
    QStringList members = QStringList{"index", "name"} + valueNames;
    members.sort();
    for (qsizetype i = 0; i < json.size(); ++i) {
        const QJsonObject o = json[i].toObject();
        QStringList keys = o.keys();
        keys.sort();
        EXPECT_EQ(keys, members);
        const auto& row = rows[static_cast<size_t>(i)];
        // toInt(-1) keeps a missing index from reading as 0 and so matching a row whose index is
        // 0.
        EXPECT_EQ(o["index"].toInt(-1), row[0]);
        EXPECT_EQ(o["name"].toString().toStdString(), GetSettingRow(o["index"].toInt()).name);
        for (qsizetype v = 0; v < valueNames.size(); ++v) {
            // A value printed as a JSON string would fail here even if its text matched; setting
            // 14 at -5 checks that negatives stay numbers.
            EXPECT_TRUE(o[valueNames[v]].isDouble());
            // For a diff row {4, 0, 200}, "first" is compared with row[1] = 0 and "second" with
            // row[2] = 200.
            EXPECT_EQ(o[valueNames[v]].toInt(), row[static_cast<size_t>(v) + 1]);
        }
    }
}

TEST_F(Cli, JsonSaysWhatTheLinesSay) {
    sim::CameraConfig config;
    config.model = 410;
    sim::PtyCamera camera(config);
    const std::string port = camera.SlavePath();
    ASSERT_EQ(Run({"--port", port, "set", "BLACK LEVEL", "77"}).status, 0);
    ASSERT_EQ(Run({"--port", port, "read-all", "-o", File("a.wx")}).status, 0);
    // Every other value in b.wx is zero, so comparing with a.wx is sure to differ at least at 14,
    // which a.wx holds as 77 and b.wx as -5.
    CSettingsFile::Values values{};
    values[14] = -5;  // a negative number stays a number
    values[21] = 255;
    Write("b.wx", CSettingsFile::Encode(values));

    struct Case {
        std::vector<std::string> args;
        int status;
        QStringList values;
        // -1 means the count is not fixed; the loop then only asks for more than one object.
        int rows;
    };
    const Case cases[] = {
        {{"--port", port, "--model", "410", "read-all"}, 0, {"value"}, kSettingCount},
        {{"dump", File("b.wx")}, 0, {"value"}, kSettingCount},
        {{"diff", File("a.wx"), File("b.wx")}, 1, {"first", "second"}, -1},
        {{"--port", port, "diff", File("b.wx"), "--camera"}, 1, {"first", "second"}, -1},
        {{"diff", File("a.wx"), File("a.wx")}, 0, {"first", "second"}, 0},
    };
    for (const Case& c : cases) {
        // The last two arguments name the case, e.g. "a.wx b.wx" or "410 read-all".
        SCOPED_TRACE(c.args[c.args.size() - 2] + " " + c.args.back());
        const Result lines = Run(c.args);
        std::vector<std::string> withJson = c.args;
        withJson.push_back("--json");
        // Each case runs twice, as lines and then with --json appended, and the two outputs are
        // compared member by member.
        const Result json = Run(withJson);
        EXPECT_EQ(lines.status, c.status) << lines.err;
        EXPECT_EQ(json.status, c.status) << json.err;
        const QJsonObject object = Parse(json.out);
        const QJsonArray array = object["settings"].toArray();
        if (c.rows >= 0) {
            EXPECT_EQ(array.size(), c.rows);
        } else {
            EXPECT_GT(array.size(), 1);
        }
        ExpectSameAsLines(array, lines.out, c.values);
        // Only diff reports what it compared; without --all that is the set a write of all
        // settings sets.
        if (std::find(c.args.begin(), c.args.end(), "diff") != c.args.end()) {
            EXPECT_EQ(object["compared"].toString(), "written");
        }
    }
    // The exact text pins member order and spacing for scripts that match on the text rather than
    // parse it.
    EXPECT_EQ(Run({"diff", File("a.wx"), File("a.wx"), "--json"}).out,
              "{\"format\": 1, \"compared\": \"written\", \"settings\": []}\n");
    EXPECT_EQ(Parse(Run({"diff", File("a.wx"), File("a.wx"), "--json", "--all"}).out)["compared"],
              "all");
}

// The commands that print one thing print one object of it.
TEST_F(Cli, JsonOfOneValueAndOfAReply) {
    sim::PtyCamera camera(sim::CameraConfig{});
    const std::string port = camera.SlavePath();
    ASSERT_EQ(Run({"--port", port, "set", "BLACK LEVEL", "77"}).status, 0);
    const QJsonObject value = Parse(Run({"--port", port, "get", "BLACK LEVEL", "--json"}).out);
    EXPECT_EQ(value["index"].toInt(), 14);
    EXPECT_EQ(value["name"].toString(), "BLACK LEVEL");
    EXPECT_EQ(value["value"].toInt(), 77);

    // The plain reply line is taken first, then the same message is sent in lower case with
    // --json; the JSON's "message" must come back in upper case and its "reply" must equal the
    // line output without its newline.
    const Result lines = Run({"--port", port, "transact", "00FF821A000000"});
    const QJsonObject reply =
        Parse(Run({"--port", port, "transact", "00ff821a000000", "--json"}).out);
    EXPECT_EQ(reply["message"].toString(), "00FF821A000000") << "sent in upper case";
    EXPECT_EQ(reply["reply"].toString().toStdString() + "\n", lines.out);
}

// detect prints one object a camera as it finds it, a line each.
TEST_F(Cli, JsonOfDetectIsAnObjectACamera) {
    sim::PtyCamera first(sim::CameraConfig{});
    sim::CameraConfig config;
    config.model = 260;
    config.baud = 19200;
    config.speedMustMatch = true;
    // The second camera answers only at 19200, so detect must try other speeds to find it, and its
    // "baud" shows the speed found.
    sim::PtyCamera second(config);
    const Result r =
        Run({"--port", first.SlavePath(), "--port", second.SlavePath(), "detect", "--json"});
    EXPECT_EQ(r.status, 0) << r.err;
    std::istringstream in(r.out);
    std::string line;
    std::vector<QJsonObject> found;
    while (std::getline(in, line)) {
        // Each line is parsed on its own, so a single object spread over several lines fails here.
        found.push_back(Parse(line));
    }
    ASSERT_EQ(found.size(), 2u) << r.out;
    EXPECT_EQ(found[0]["device"].toString().toStdString(), first.SlavePath());
    EXPECT_EQ(found[0]["baud"].toInt(), 9600);
    EXPECT_EQ(found[1]["device"].toString().toStdString(), second.SlavePath());
    EXPECT_EQ(found[1]["baud"].toInt(), 19200);
    EXPECT_FALSE(found[1]["model"].toString().isEmpty());
}

}  // namespace
