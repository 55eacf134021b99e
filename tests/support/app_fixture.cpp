/*
 * Test scaffolding that connects the program under test to a simulated camera on a pseudo-terminal
 * and drives its start-up selection dialog. AppTest::SetUp empties the preferences, opens the
 * camera and exposes its terminal through a link in a scratch folder that WXLM_COM1 names. Start
 * builds the program with a selection runner and the test time base, then calls InitInstance.
 * StartedAppTest adds a started program whose runner presses Enter, then clears the camera's
 * record and the box record. Teardown runs in reverse: the program first, then the environment and
 * the camera.
 */
#include "app_fixture.h"

#include <QApplication>
#include <QSettings>
#include <QTimer>
#include <cstdlib>

#include <unistd.h>

#include "resources/resource_ids.h"
#include "session/camera_session.h"
#include "sim_link.h"

CWXR70App::SelectionRunner Drive(std::function<void(CSelect&)> steps) {
    // The runner creates and shows the dialog before the steps run, so the steps act on live
    // widgets, and it reads the result only after the dialog is closed.
    return [steps](CSelect& dlg) {
        dlg.Create();
        dlg.show();
        steps(dlg);
        if (dlg.isVisible()) {
            // The steps left it open: the operator closes it with the close box.
            dlg.close();
        }
        return dlg.result();
    };
}

CWXR70App::SelectionRunner EnterAtOnce() {
    return Drive([](CSelect& dlg) { QTest::keyClick(&dlg, Qt::Key_Return); });
}

std::vector<std::string> SettingMessages(const sim::CameraCore& core) {
    std::vector<std::string> out;
    for (const std::string& m : Messages(core)) {
        // rfind from position 0 can only match at the start, so this is a prefix test: a frame
        // beginning with 00FF82 is dropped, and one that merely contains it later is kept.
        if (m.rfind("00FF82", 0) != 0) {
            out.push_back(m);
        }
    }
    return out;
}

namespace {
// Each call opens the same INI file in user scope, so SetUp's clear, PrefsValue and SetPref all
// share one store; QSettings cannot be copied, so returning it relies on C++17's guaranteed
// elision.
QSettings Prefs() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, "Corvala",
                     "WX-LM730_410_260PCL-SCL");
}
}  // namespace

QString PrefsValue(const QString& key) {
    return Prefs().value(key).toString();
}

void SetPref(const QString& key, const QVariant& value) {
    Prefs().setValue(key, value);
}

void AppTest::SetUp() {
    Prefs().clear();
    cam = std::make_unique<sim::PtyCamera>();
    // A failed open stops SetUp here, before PlugIn, and the camera's error goes into the failure
    // message.
    ASSERT_TRUE(cam->IsOpen()) << cam->Error();
    PlugIn();
}

void AppTest::PlugIn() {
    ASSERT_TRUE(m_ports.Ok());
    const std::string link = m_ports.Path("com1");
    // Removing any old link first keeps symlink from failing with EEXIST when the camera is
    // plugged in again after Unplug or a previous run.
    unlink(link.c_str());
    ASSERT_EQ(symlink(cam->SlavePath().c_str(), link.c_str()), 0);
    setenv("WXLM_COM1", link.c_str(), 1);
}

void AppTest::Unplug() {
    // The link goes too, so when the program reopens it finds no COM1 path at all.
    cam->DropLink();
    unlink(m_ports.Path("com1").c_str());
}

void AppTest::TearDown() {
    unsetenv("WXLM_COM1");
    cam.reset();
}

std::unique_ptr<CWXR70App> AppTest::Start(CWXR70App::SelectionRunner runner,
                                          const QStringList& extraArguments,
                                          const QString& program) {
    auto app = std::make_unique<CWXR70App>(QStringList{program} + extraArguments, runner);
    // The time base is set before InitInstance so the start-up exchange already runs on the test's
    // timing.
    app->Session().SetTimeBase(TestTime());
    if (!app->InitInstance()) {
        return nullptr;
    }
    return app;
}

QStringList AppTest::BoxTexts() const {
    QStringList texts;
    for (const auto& box : boxes.Boxes()) {
        texts << box.text;
    }
    return texts;
}

void StartedAppTest::SetUp() {
    AppTest::SetUp();
    app = Start(EnterAtOnce());
    ASSERT_NE(app, nullptr);
    // A document of another type gives null here, which the assertion below reports.
    doc = dynamic_cast<CWXR70Doc*>(app->Document());
    ASSERT_NE(doc, nullptr);
    // Both records are cleared after the start, so a test sees only the frames and boxes its own
    // steps cause.
    cam->Core().ClearRecord();
    boxes.Clear();
}

void StartedAppTest::TearDown() {
    // The program is destroyed before the base class resets the camera, so it closes its port
    // while the camera still exists.
    app.reset();
    AppTest::TearDown();
}

bool ExitFromTheMenu(CWXR70App& app) {
    bool gaveUp = false;
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [&] {
        gaveUp = true;
        QApplication::quit();
    });
    giveUp.start(5000);
    // The command is posted with a zero delay so it runs inside exec's loop; the 5000 ms timer
    // ends the loop otherwise, and both lambdas capture locals that outlive exec.
    QTimer::singleShot(0, [&] { app.RouteCommand(res::ID_APP_EXIT); });
    QApplication::exec();
    return !gaveUp;
}
