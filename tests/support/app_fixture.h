#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QString>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/wxr70_app.h"
#include "app/wxr70_doc.h"
#include "dialogs/select.h"
#include "framework/file_dialog.h"
#include "framework/message_box.h"
#include "scratch_folder.h"
#include "sim/camera_core.h"
#include "sim/pty_camera.h"
#include "sim_link.h"

// Clicks a control of a dialog as the operator would.
inline void Click(CDialog& dlg, int id) {
    QAbstractButton* button = dlg.Controls().Button(id);
    ASSERT_NE(button, nullptr) << id;
    QTest::mouseClick(button, Qt::LeftButton);
}

// A selection runner that shows the real dialog, plays the operator's steps
// on it and returns how it ended.
CWXR70App::SelectionRunner Drive(std::function<void(CSelect&)> steps);
// Presses Enter at once: COM1, 9600 baud, WX-LM730.
CWXR70App::SelectionRunner EnterAtOnce();

// The frames of the settings traffic: every frame the camera received but
// the form's reads of the two pixel gains, which each refresh adds.
std::vector<std::string> SettingMessages(const sim::CameraCore& core);

// Chooses File > Exit as the operator does and runs the program's event loop
// until the program ends it. False when it has not within five seconds: the
// loop is ended then, so a program that fails to end cannot hang the suite.
bool ExitFromTheMenu(CWXR70App& app);

// The program's preferences file, emptied before each test.
QString PrefsValue(const QString& key);
void SetPref(const QString& key, const QVariant& value);

// Each test starts with a camera on a pseudo-terminal as COM1, empty
// preferences, every box recorded, the camera object closed and at its
// defaults, and short protocol time-outs.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<CWXR70App> Start(CWXR70App::SelectionRunner runner,
                                     const QStringList& extraArguments = {},
                                     const QString& program = QStringLiteral("wxlm-remote"));

    QStringList BoxTexts() const;

    // COM1 names cam by a link that goes when the camera is unplugged, as a
    // serial adapter's device does: the terminal the kernel then hands to
    // the next program that asks (a test running beside this one, with a
    // camera of its own) is never taken for COM1 when the program reopens.
    void PlugIn();
    // The cable pulled: the program's side hangs up and COM1 is gone.
    void Unplug();

    std::unique_ptr<sim::PtyCamera> cam;
    CMessageBoxRecorder boxes;

private:
    ScratchFolder m_ports{"wxlm-com"};
};

// A started program on COM1 against the simulated camera, with the start-up
// read done and forgotten.
class StartedAppTest : public AppTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<CWXR70App> app;
    CWXR70Doc* doc = nullptr;
};
