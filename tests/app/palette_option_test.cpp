// wxlm-remote --palette NAME: the windows' colours, kept for the next start.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QScrollArea>
#include <QStyle>

#include "app/command_line.h"
#include "app_fixture.h"
#include "framework/appearance.h"
#include "framework/frame_wnd.h"
#include "framework/view.h"
#include "indicator_contrast.h"

namespace {

using Palette = CAppearance::Palette;

// Each case is parsed with the program name put in front. The last --palette wins (light then dark
// gives dark). Names match case by case, so "Dark" is refused. A missing or empty value gives the
// usage text alone, while an unknown value is quoted before it. "a.wx" right after --palette is
// taken as the value and refused, not as the file.
TEST(CommandLineTest, PaletteTakesOneOfItsNames) {
    struct Case {
        QStringList arguments;
        std::optional<Palette> palette;
        QString error;  // empty: none
        QString file;
    };
    const QString choice = "--palette takes system, light, dark or contrast: --palette NAME";
    const Case cases[] = {
        {{}, std::nullopt, "", ""},
        {{"--palette", "dark"}, Palette::kDark, "", ""},
        {{"--palette=contrast", "a.wx"}, Palette::kContrast, "", "a.wx"},
        {{"a.wx", "--palette", "system", "--trace", "t.txt"}, Palette::kSystem, "", "a.wx"},
        {{"--palette", "light", "--palette", "dark"}, Palette::kDark, "", ""},
        {{"--palette", "a.wx"}, std::nullopt, "\"a.wx\" is no palette. " + choice, ""},
        {{"--palette", "Dark"}, std::nullopt, "\"Dark\" is no palette. " + choice, ""},
        {{"--palette"}, std::nullopt, choice, ""},
        {{"--palette="}, std::nullopt, choice, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CommandLine line = CommandLine::Parse(QStringList{"wxlm-remote"} + c.arguments);
        EXPECT_EQ(line.error, c.error);
        // Palette and file are compared only when no error is expected, since a refused line says
        // nothing about them.
        if (c.error.isEmpty()) {
            EXPECT_EQ(line.palette, c.palette);
            EXPECT_EQ(line.file, c.file);
        }
    }
    // A palette's name is never taken for --help.
    EXPECT_EQ(CommandLine::FindRequest({"wxlm-remote", "--palette", "--help"}),
              CommandLine::Request::kRun);
    // The help text must show the option in the same "--palette NAME" form that the usage message
    // quotes.
    EXPECT_TRUE(CommandLine::HelpText().contains("--palette NAME"));
}

class PaletteOptionTest : public AppTest {
protected:
    // The application's style and palette outlive each started app, so they go back to Fusion's
    // standard before the base teardown. Otherwise one test's colours would carry into the next.
    void TearDown() override {
        QApplication::setStyle(QStringLiteral("Fusion"));
        QApplication::setPalette(QApplication::style()->standardPalette());
        AppTest::TearDown();
    }
    // Reads the application-wide Window colour, the one new widgets inherit, not the colour of any
    // single window.
    static QColor Window() { return QApplication::palette().color(QPalette::Window); }
};

// The palette chosen on the command line is the program's until another is
// chosen; a name that is no palette is said and nothing runs.
TEST_F(PaletteOptionTest, TheChoiceIsKeptForTheNextStart) {
    const QColor dark = CAppearance::Colours(Palette::kDark).color(QPalette::Window);
    const QColor contrast = CAppearance::Colours(Palette::kContrast).color(QPalette::Window);
    // The two colours must differ, or finding dark where contrast was chosen would prove nothing.
    ASSERT_NE(dark, contrast);
    {
        auto app = Start(EnterAtOnce(), {"--palette", "dark"});
        ASSERT_NE(app, nullptr);
        EXPECT_EQ(Window(), dark);
        EXPECT_EQ(app->MainWindow()->palette().color(QPalette::Window), dark);
    }
    // Once the first app is gone, the choice is stored under "Appearance/Palette" by its lowercase
    // name.
    EXPECT_EQ(PrefsValue("Appearance/Palette"), "dark");
    // With the global palette reset first, seeing dark on the next plain start can only come from
    // the stored preference.
    QApplication::setPalette(QApplication::style()->standardPalette());
    {
        auto app = Start(EnterAtOnce());
        ASSERT_NE(app, nullptr);
        EXPECT_EQ(Window(), dark);
    }
    {
        // An unknown name makes Start return null and show exactly one box that quotes the name.
        auto app = Start(EnterAtOnce(), {"--palette=blue"});
        EXPECT_EQ(app, nullptr);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_TRUE(boxes.Boxes()[0].text.startsWith("\"blue\" is no palette."));
    }
    // Built directly, the app shows how the refusal happens: InitInstance returns false and the
    // exit code is kExitCommandLineFailed. The stored "dark" survives, so a refused name never
    // replaces the kept choice.
    auto refused =
        std::make_unique<CWXR70App>(QStringList{"wxlm-remote", "--palette", "blue"}, EnterAtOnce());
    EXPECT_FALSE(refused->InitInstance());
    EXPECT_EQ(refused->ExitCode(), CWXR70App::kExitCommandLineFailed);
    refused.reset();
    EXPECT_EQ(PrefsValue("Appearance/Palette"), "dark");
    {
        auto app = Start(EnterAtOnce(), {"--palette", "contrast"});
        ASSERT_NE(app, nullptr);
        EXPECT_EQ(Window(), contrast);
    }
    EXPECT_EQ(PrefsValue("Appearance/Palette"), "contrast");
    // The connection dialog comes up in the chosen colours as well.
    QColor selectionWindow;
    {
        // The Drive callback reads the selection dialog's own Window colour while it is up. The
        // colour is dark because this start passes --palette dark.
        auto app = Start(
            Drive([&](CSelect& dlg) { selectionWindow = dlg.palette().color(QPalette::Window); }),
            {"--palette", "dark"});
        EXPECT_EQ(selectionWindow, dark);
    }
}

// The main form in the program's three palettes: every radio circle, check
// box and scroll bar it shows stands out by 3:1. The pictures are kept as
// build/screens/form-<palette>.png.
TEST_F(PaletteOptionTest, TheMainFormsIndicatorsShowInEveryPalette) {
    // The directory is made first because saving an image into a missing directory fails.
    QDir().mkpath(APP_SCREEN_DIR);
    for (const char* name : {"light", "dark", "contrast"}) {
        SCOPED_TRACE(name);
        auto app = Start(EnterAtOnce(), {"--palette", name});
        ASSERT_NE(app, nullptr);
        auto* area = dynamic_cast<QScrollArea*>(app->MainFrame()->GetActiveView());
        ASSERT_NE(area, nullptr);
        // If the scroll area holds no inner widget, the area itself is grabbed and measured.
        QWidget* form = area->widget() != nullptr ? area->widget() : area;
        const QImage picture = form->grab().toImage();
        picture.save(QDir(APP_SCREEN_DIR).filePath(QString("form-%1.png").arg(name)));
        EXPECT_TRUE(app->MainFrame()->grab().save(
            QDir(APP_SCREEN_DIR).filePath(QString("main-%1.png").arg(name))));
        // Measure works on the widget and its grabbed picture together. Requiring more than 30
        // findings stops a form whose indicators went unfound from passing with an empty list.
        // Each failure prints its pixel counts and best ratio.
        const std::vector<indicator::Finding> found = indicator::Measure(form, picture);
        EXPECT_GT(found.size(), 30u);
        for (const indicator::Finding& f : found) {
            EXPECT_TRUE(f.Seen()) << f.what.toStdString() << ": " << f.seen << " of " << f.needed
                                  << " pixels at 3:1, best " << f.best;
        }
    }
}

}  // namespace
