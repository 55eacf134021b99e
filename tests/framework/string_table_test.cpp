/*
 * Checks how res::LoadText picks a part from a newline-separated string-table entry and how
 * res::FormatText fills an entry's placeholders.
 */
#include <gtest/gtest.h>

#include "resources/resource_ids.h"
#include "resources/string_table.h"

namespace {

TEST(StringTable, LoadTextPicksOnePartOfAMultiPartEntry) {
    struct Case {
        unsigned id;
        int section;
        const char* text;
    };
    // Section -1 returns the whole entry, and 0 and up a single newline-separated part. A part
    // past the end, such as 2 for ID_FILE_OPEN with only two parts, gives an empty string, as does
    // an unknown identifier such as 12345.
    const Case cases[] = {
        {res::ID_FILE_OPEN, -1, "Open an existing document\nOpen"},
        {res::ID_FILE_OPEN, 0, "Open an existing document"},
        {res::ID_FILE_OPEN, 1, "Open"},
        {res::ID_FILE_OPEN, 2, ""},
        {res::IDS_DOC_TEMPLATE, 1, ""},  // an empty part between two newlines
        {res::IDS_DOC_TEMPLATE, 3, "Corvala-WX Files (*.wx)"},
        {res::IDS_DOC_TEMPLATE, 6, "WX-LM Document"},
        {res::IDS_READY, 0, "Ready"},
        {12345, -1, ""},
        {12345, 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(res::LoadText(c.id, c.section), c.text) << c.id << " " << c.section;
    }
}

TEST(StringTable, FormatTextFillsBothPlaceholders) {
    EXPECT_EQ(res::FormatText(res::IDS_SENDING, "GAMMA ON/OFF"),
              "Sending GAMMA ON/OFF data to camera...");
    EXPECT_EQ(res::FormatText(res::IDS_OPEN_FAILED, "/tmp/a.wx", "No such file"),
              "Failed to open document \"/tmp/a.wx\".\nNo such file");
}

}  // namespace
