#include <QAbstractButton>
#include <QTest>
#include <string>
#include <vector>

#include "adjust_fixture.h"
#include "framework/win_app.h"
#include "resources/resource_ids.h"
#include "session/camera_session.h"

namespace {

using namespace res::adjust;

// The detect area as the camera holds it: START X, WIDTH, START Y, HEIGHT.
void PutArea(sim::CameraCore& core, int startX, int width, int startY, int height) {
    const int values[] = {startX, width, startY, height};
    for (int row = 0; row < 4; ++row) {
        const auto address = static_cast<uint8_t>(0x64 + 2 * row);
        core.SetRaw(0, 0x01, address, {static_cast<uint8_t>(values[row] >> 8), 0, 0});
        core.SetRaw(0, 0x01, address + 1, {static_cast<uint8_t>(values[row] & 0xFF), 0, 0});
    }
}

int Byte(sim::CameraCore& core, int memory, int code, int address) {
    return core.GetRaw(memory, static_cast<uint8_t>(code), static_cast<uint8_t>(address))[0];
}

void Press(CAdjust& window, int id) {
    QAbstractButton* button = window.Controls().Button(id);
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

using AdjustWindowTest = AdjustTest;

TEST_F(AdjustWindowTest, OpeningTakesTheCameraIntoAdjustModeFrameByFrame) {
    StartCamera(260);
    OpenWindow();
    const std::vector<std::string> expected = {
        "33BE64219E7B14",  // factory access
        "00FF0163010000",  // adjust mode on
        // pixel gains, high and low register of R, R-G, B-G, B
        "00FF8210000000",
        "00FF8211000000",
        "00FF8212000000",
        "00FF8213000000",
        "00FF8214000000",
        "00FF8215000000",
        "00FF8216000000",
        "00FF8217000000",
        // the camera's detect area
        "00FF8164000000",
        "00FF8165000000",
        "00FF8166000000",
        "00FF8167000000",
        "00FF8168000000",
        "00FF8169000000",
        "00FF816A000000",
        "00FF816B000000",
        "01FF811C000000",  // ADJUST GAIN LEFT
        "01FF8177000000",  // SUB-V
        "00FF020D010000",  // area indicator on
        "00FF0218000000",  // the camera's own detection off
        // the default area: START X 1018, WIDTH 30, START Y 497, HEIGHT 30
        "00FF0164030000",
        "00FF0165FA0000",
        "00FF0166000000",
        "00FF01671E0000",
        "00FF0168010000",
        "00FF0169F10000",
        "00FF016A000000",
        "00FF016B1E0000",
    };
    EXPECT_EQ(Sent(), expected);
    EXPECT_TRUE(boxes.Boxes().empty());

    CControlSet& c = window->Controls();
    // Shown less the WX-LM260's offsets; width and height in pixels.
    EXPECT_EQ(Text(IDC_START_X_VALUE), "650");
    EXPECT_EQ(Text(IDC_WIDTH_VALUE), "60");
    EXPECT_EQ(Text(IDC_START_Y_VALUE), "482");
    EXPECT_EQ(Text(IDC_HEIGHT_VALUE), "60");
    // A screen reader reads the value, and what it is.
    EXPECT_EQ(c.AccessibleName(IDC_START_X_VALUE), QString("650"));
    EXPECT_EQ(c.AccessibleDescription(IDC_START_X_VALUE), QString("START X"));
    EXPECT_EQ(c.ScrollPos(IDC_START_X), 1018);
    EXPECT_EQ(c.ScrollPos(IDC_WIDTH), 30);
    EXPECT_EQ(c.ScrollPos(IDC_START_Y), 497);
    EXPECT_EQ(c.ScrollPos(IDC_HEIGHT), 30);
    for (int slider : {IDC_START_X, IDC_WIDTH, IDC_START_Y, IDC_HEIGHT}) {
        EXPECT_EQ(c.PageSize(slider), 20) << slider;
    }
    EXPECT_EQ(c.ScrollMin(IDC_TARGET), 0);
    EXPECT_EQ(c.ScrollMax(IDC_TARGET), 255);
    EXPECT_EQ(c.PageSize(IDC_TARGET), 10);
    EXPECT_EQ(c.ScrollPos(IDC_TARGET), 100);
    EXPECT_EQ(Text(IDC_TARGET_VALUE), "100");
    EXPECT_EQ(c.ScrollMax(IDC_SERIAL_SPIN), 99999999);
    EXPECT_EQ(c.ScrollMin(IDC_SUBV_BAR), 128);
    EXPECT_EQ(c.ScrollMax(IDC_SUBV_BAR), 192);
    EXPECT_EQ(c.ScrollPos(IDC_SUBV_BAR), 167);
    EXPECT_EQ(Text(IDC_SUBV_VALUE), " 167 ");
    EXPECT_EQ(c.ScrollMax(IDC_GAIN_LEFT_BAR), 1023);
    EXPECT_EQ(Text(IDC_GAIN_LEFT_VALUE), " 0 ");
    const int gainMax[] = {4095, 2047, 2047, 4095};
    const int bars[] = {IDC_PIXEL_GAIN_R_BAR, IDC_PIXEL_GAIN_RG_BAR, IDC_PIXEL_GAIN_BG_BAR,
                        IDC_PIXEL_GAIN_B_BAR};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(c.ScrollMax(bars[k]), gainMax[k]);
        EXPECT_EQ(c.ScrollPos(bars[k]), 1024);
        EXPECT_EQ(Text(bars[k] + 1), "1024");
    }
    EXPECT_TRUE(c.IsChecked(IDC_INDICATE_AREA));
    EXPECT_TRUE(c.IsChecked(IDC_AUTO_ADJUST));
    EXPECT_FALSE(c.IsChecked(IDC_LEVEL_DETECT));
    EXPECT_TRUE(c.IsChecked(IDC_EIGHT_DIGIT));
    EXPECT_FALSE(c.IsChecked(IDC_SEVEN_DIGIT));
    EXPECT_EQ(Byte(Core(), 0, 0x01, 0x63), 1);
}

TEST_F(AdjustWindowTest, EachModelHasItsOwnAreaAndSensitivities) {
    struct Case {
        int model;
        const char* startX;
        const char* startY;
        int xMin, xMax, yMin, yMax, widthMax, heightMax;
        bool gainRight;
        int collectMs;
    };
    const Case cases[] = {
        {260, "650", "482", 368, 1728, 15, 1039, 680, 512, false, 1166},
        {410, "1010", "582", 0, 1620, 0, 1220, 810, 610, false, 1166},
        {730, "890", "955", 0, 2448, 0, 2050, 1224, 1025, true, 1200},
    };
    for (const Case& m : cases) {
        SCOPED_TRACE(m.model);
        StartCamera(m.model);
        OpenWindow();
        CControlSet& c = window->Controls();
        EXPECT_EQ(Text(IDC_START_X_VALUE), m.startX);
        EXPECT_EQ(Text(IDC_START_Y_VALUE), m.startY);
        EXPECT_EQ(c.ScrollMin(IDC_START_X), m.xMin);
        EXPECT_EQ(c.ScrollMax(IDC_START_X), m.xMax);
        EXPECT_EQ(c.ScrollMin(IDC_START_Y), m.yMin);
        EXPECT_EQ(c.ScrollMax(IDC_START_Y), m.yMax);
        EXPECT_EQ(c.ScrollMin(IDC_WIDTH), 1);
        EXPECT_EQ(c.ScrollMax(IDC_WIDTH), m.widthMax);
        EXPECT_EQ(c.ScrollMax(IDC_HEIGHT), m.heightMax);
        EXPECT_EQ(c.IsEnabled(IDC_GAIN_RIGHT_BAR), m.gainRight);
        EXPECT_EQ(c.IsEnabled(IDC_GAIN_RIGHT_VALUE), m.gainRight);
        // Only the WX-LM730 has a second sensitivity to read.
        const std::vector<std::string> sent = Sent();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "01FF811D000000"), m.gainRight ? 1 : 0);
        // Its measurement integrates fewer frames and waits before starting.
        Press(*window, IDC_LEVEL_DETECT);
        EXPECT_EQ(window->PendingTimer(0).count(), 1);
        window->OnTimer(0);
        EXPECT_EQ(window->PendingTimer(0).count(), 0);
        EXPECT_EQ(window->PendingTimer(1).count(), m.collectMs);
        const std::vector<std::string> start = Sent();
        ASSERT_EQ(start.size(), 5u);
        EXPECT_EQ(start[2], m.gainRight ? "00FF020C0B0000" : "00FF020C1F0000");
        StopCamera();
    }
}

TEST_F(AdjustWindowTest, AreaSlidersWriteRegisterValuesAndShowPixels) {
    StartCamera(260);
    OpenWindow();
    Sent();
    CControlSet& c = window->Controls();
    // A drag of START X to 1100.
    c.SetScrollPos(IDC_START_X, 1100);
    c.SendScroll(IDC_START_X, ScrollCode::kThumbTrack, 1100);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"00FF0164040000", "00FF01654C0000"}));
    EXPECT_EQ(Text(IDC_START_X_VALUE), "732");
    // The end of the gesture repeats nothing.
    c.SendScroll(IDC_START_X, ScrollCode::kEndScroll, 1100);
    EXPECT_TRUE(Sent().empty());
    // The keyboard: a page of 20 on HEIGHT, End to the WIDTH maximum.
    QTest::keyClick(c.Item(IDC_HEIGHT), Qt::Key_PageDown);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"00FF016A000000", "00FF016B320000"}));
    EXPECT_EQ(Text(IDC_HEIGHT_VALUE), "100");
    QTest::keyClick(c.Item(IDC_WIDTH), Qt::Key_End);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"00FF0166020000", "00FF0167A80000"}));
    EXPECT_EQ(Text(IDC_WIDTH_VALUE), "1360");

    // READ shows the same and leaves the sliders at the register values.
    Press(*window, IDC_READ);
    EXPECT_EQ(Text(IDC_START_X_VALUE), "732");
    EXPECT_EQ(Text(IDC_WIDTH_VALUE), "1360");
    EXPECT_EQ(Text(IDC_HEIGHT_VALUE), "100");
    EXPECT_EQ(c.ScrollPos(IDC_START_X), 1100);
    EXPECT_EQ(c.ScrollPos(IDC_WIDTH), 680);
    EXPECT_EQ(c.ScrollPos(IDC_HEIGHT), 50);
    Sent();

    // The target is the program's own: the camera hears nothing of it.
    QTest::keyClick(c.Item(IDC_TARGET), Qt::Key_PageDown);
    EXPECT_EQ(Text(IDC_TARGET_VALUE), "110");
    EXPECT_EQ(window->State().targetLevel, 110);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(AdjustWindowTest, PixelGainsGoToTheStoredRegistersHighByteFirst) {
    StartCamera(260);
    OpenWindow();
    Sent();
    CControlSet& c = window->Controls();
    c.SendScroll(IDC_PIXEL_GAIN_R_BAR, ScrollCode::kThumbPosition, 4095);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"01FF02100F0000", "01FF0211FF0000"}));
    EXPECT_EQ(c.ScrollPos(IDC_PIXEL_GAIN_R_BAR), 4095);
    EXPECT_EQ(Text(IDC_PIXEL_GAIN_R_VALUE), "4095");
    EXPECT_EQ(Byte(Core(), 1, 0x02, 0x10), 0x0F);
    QTest::keyClick(c.Item(IDC_PIXEL_GAIN_B_BAR), Qt::Key_Left);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"01FF0216030000", "01FF0217FF0000"}));
    EXPECT_EQ(Text(IDC_PIXEL_GAIN_B_VALUE), "1023");
}

TEST_F(AdjustWindowTest, SensitivityBarsMoveByTheirCodesAndOnlyWhenTheCameraTakesIt) {
    StartCamera(260);
    OpenWindow();
    Sent();
    CControlSet& c = window->Controls();
    struct Case {
        ScrollCode code;
        int pos;
        int expected;  // -1: nothing sent, the bar stays
    };
    const Case cases[] = {
        {ScrollCode::kLineRight, 167, 168},     {ScrollCode::kLineLeft, 168, 167},
        {ScrollCode::kPageRight, 167, 177},     {ScrollCode::kPageRight, 177, 187},
        {ScrollCode::kPageRight, 187, 192},  // not past the maximum
        {ScrollCode::kLineRight, 192, 192},     {ScrollCode::kPageLeft, 192, 182},
        {ScrollCode::kThumbTrack, 130, 130},    {ScrollCode::kPageLeft, 130, 128},
        {ScrollCode::kThumbPosition, 150, 150}, {ScrollCode::kTop, 150, -1},
        {ScrollCode::kBottom, 150, -1},         {ScrollCode::kEndScroll, 150, -1},
    };
    for (const Case& k : cases) {
        c.SendScroll(IDC_SUBV_BAR, k.code, k.pos);
        const std::vector<std::string> sent = Sent();
        if (k.expected < 0) {
            EXPECT_TRUE(sent.empty()) << static_cast<int>(k.code);
            EXPECT_EQ(c.ScrollPos(IDC_SUBV_BAR), 150);
            continue;
        }
        char frame[32];
        std::snprintf(frame, sizeof frame, "01FF0177%02X0000", k.expected);
        EXPECT_EQ(sent, std::vector<std::string>{frame}) << static_cast<int>(k.code);
        EXPECT_EQ(c.ScrollPos(IDC_SUBV_BAR), k.expected);
        EXPECT_EQ(Text(IDC_SUBV_VALUE), QString(" %1 ").arg(k.expected));
    }
    // ADJUST GAIN LEFT goes out in two bytes; what the camera took is what
    // the automatic adjustment starts from.
    c.SendScroll(IDC_GAIN_LEFT_BAR, ScrollCode::kThumbPosition, 513);
    EXPECT_EQ(Sent(), std::vector<std::string>{"01FF011C020100"});
    EXPECT_EQ(window->State().gainLeft, 513);
    EXPECT_TRUE(boxes.Boxes().empty());

    // A camera that does not answer: its box, and the bar keeps its place.
    std::string error;
    ASSERT_TRUE(Core().SetFaults("silent", &error));
    c.SendScroll(IDC_GAIN_LEFT_BAR, ScrollCode::kLineRight, 513);
    EXPECT_EQ(c.ScrollPos(IDC_GAIN_LEFT_BAR), 513);
    EXPECT_EQ(Text(IDC_GAIN_LEFT_VALUE), " 513 ");
    EXPECT_EQ(window->State().gainLeft, 513);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(boxes.Boxes()[0].text.startsWith("ERROR - "));
}

TEST_F(AdjustWindowTest, ClosingGivesTheCameraItsOwnAreaBackAndDestroyingDoesAgain) {
    const std::vector<std::string> restore = {
        "00FF020F000000",
        "00FF0203000000",
        "00FF0163000000",
        "00FF0218020000",
        // the area the camera had: START X 1024, 40, START Y 512, 50
        "00FF0164040000",
        "00FF0165000000",
        "00FF0166000000",
        "00FF0167280000",
        "00FF0168020000",
        "00FF0169000000",
        "00FF016A000000",
        "00FF016B320000",
        "00FF020D000000",
    };
    enum class Way { kCloseButton, kEscape, kCloseBox };
    for (Way way : {Way::kCloseButton, Way::kEscape, Way::kCloseBox}) {
        SCOPED_TRACE(static_cast<int>(way));
        StartCamera(260);
        PutArea(Core(), 1024, 40, 512, 50);
        OpenWindow();
        Press(*window, IDC_LEVEL_DETECT);
        Sent();
        switch (way) {
            case Way::kCloseButton:
                Press(*window, res::IDOK);
                break;
            case Way::kEscape:
                QTest::keyClick(window.get(), Qt::Key_Escape);
                break;
            case Way::kCloseBox:
                window->close();
                break;
        }
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(window->PendingTimer(0).count(), 0);
        EXPECT_EQ(Sent(), restore);
        window.reset();
        EXPECT_EQ(Sent(), restore);
        EXPECT_EQ(Byte(Core(), 0, 0x01, 0x63), 0);
        EXPECT_EQ(Byte(Core(), 0, 0x02, 0x18), 2);
        StopCamera();
    }
}

TEST_F(AdjustWindowTest, TheRestoreStopsAtItsFirstFailure) {
    StartCamera(260);
    OpenWindow();
    Sent();
    std::string error;
    // The camera takes three more frames, then goes quiet.
    ASSERT_TRUE(Core().SetFaults("drop-after=3", &error));
    Press(*window, res::IDOK);
    EXPECT_EQ(Sent(),
              (std::vector<std::string>{"00FF020F000000", "00FF0203000000", "00FF0163000000"}));
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

TEST_F(AdjustWindowTest, ARefusedFactoryAccessStopsTheOpeningAndLeavesTheAreaAlone) {
    sim::CameraConfig config;
    config.model = 260;
    // The first exchange is refused: four bad answers to its enquiry.
    config.faults = "bad-ack=4";
    StartCamera(config);
    PutArea(Core(), 1024, 40, 512, 50);
    OpenWindow();
    EXPECT_TRUE(Sent().empty());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(boxes.Boxes()[0].text.startsWith("ERROR - "));
    EXPECT_EQ(Byte(Core(), 0, 0x01, 0x63), 0);
    EXPECT_EQ(Text(IDC_START_X_VALUE), "0");
    // Closing ends the measurement state, but an area it never saw is not
    // written over with zeros.
    const std::vector<std::string> restore = {"00FF020F000000", "00FF0203000000", "00FF0163000000",
                                              "00FF0218020000", "00FF020D000000"};
    Press(*window, res::IDOK);
    EXPECT_EQ(Sent(), restore);
    EXPECT_EQ(Byte(Core(), 0, 0x01, 0x64) * 256 + Byte(Core(), 0, 0x01, 0x65), 1024);
    EXPECT_EQ(Byte(Core(), 0, 0x01, 0x67), 40);
    window.reset();
    EXPECT_EQ(Sent(), restore);
}

// The camera's own area could not be read whole at opening: closing writes
// no area it never saw, where half-read bytes would make a wrong one.
TEST_F(AdjustWindowTest, AnAreaNotReadWholeIsNotGivenBack) {
    sim::CameraConfig config;
    config.model = 260;
    // The eight pixel-gain bytes come through, then the third byte of the
    // area is lost on every attempt.
    config.faults = "lose-reply=10,lose-replies=4";
    StartCamera(config);
    PutArea(Core(), 1024, 40, 512, 50);
    OpenWindow();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(boxes.Boxes()[0].text.startsWith("ERROR - "));
    Sent();
    Press(*window, res::IDOK);
    EXPECT_EQ(Sent(),
              (std::vector<std::string>{"00FF020F000000", "00FF0203000000", "00FF0163000000",
                                        "00FF0218020000", "00FF020D000000"}));
    EXPECT_EQ(Byte(Core(), 0, 0x01, 0x64) * 256 + Byte(Core(), 0, 0x01, 0x65), 1024);
    EXPECT_EQ(Byte(Core(), 0, 0x01, 0x67), 40);
    EXPECT_EQ(Byte(Core(), 0, 0x01, 0x6B), 50);
}

TEST_F(AdjustWindowTest, TheDocumentKeepsOneWindowAndReplacesAClosedOne) {
    StartCamera(410);
    doc->RunCommand(res::ID_ADJUST);
    CAdjust* first = doc->AdjustWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    const std::vector<std::string> opening = Sent();
    ASSERT_FALSE(opening.empty());
    EXPECT_EQ(opening.front(), "33BE64219E7B14");

    doc->RunCommand(res::ID_ADJUST);
    EXPECT_EQ(doc->AdjustWindow(), first);
    EXPECT_TRUE(Sent().empty());

    first->Controls().SendClick(res::IDOK);
    EXPECT_FALSE(first->isVisible());
    const std::vector<std::string> restore = Sent();
    ASSERT_EQ(restore.size(), 13u);

    // A fresh window: the old one is destroyed first (restoring once more),
    // then the new one opens.
    doc->RunCommand(res::ID_ADJUST);
    ASSERT_NE(doc->AdjustWindow(), nullptr);
    EXPECT_TRUE(doc->AdjustWindow()->isVisible());
    std::vector<std::string> expected = restore;
    expected.insert(expected.end(), opening.begin(), opening.end());
    EXPECT_EQ(Sent(), expected);
    EXPECT_TRUE(boxes.Boxes().empty());
}

}  // namespace
