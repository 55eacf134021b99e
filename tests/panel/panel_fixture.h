#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "app/wxr70_doc.h"
#include "app_fixture.h"
#include "panel/wxr70_view.h"
#include "resources/resource_ids.h"
#include "sim/camera_config.h"

// The program started against a simulated camera of one model, its form
// filled, the camera's record cleared and no box shown yet.
class PanelTest : public AppTest {
protected:
    void TearDown() override;

    // Starts the program, choosing the model in the connection dialog.
    void StartWith(int model, sim::CameraConfig config = {});

    // Puts values into the settings image and refreshes the form, as a read
    // from the camera does; the camera does not hold them, so the form marks
    // those that differ from its values as not read.
    void Show(std::initializer_list<std::pair<int, int>> values);
    // Writes the values to the camera, as clicks on the form would, and
    // refreshes the form: the values are the camera's.
    void Hold(std::initializer_list<std::pair<int, int>> values);
    void Refresh();

    CControlSet& Controls() { return view->Controls(); }
    QString Text(int id) { return Controls().Text(id); }
    bool Enabled(int id) { return Controls().IsEnabled(id); }
    bool Checked(int id) { return Controls().IsChecked(id); }
    // A mouse click on a radio or button of the form.
    void ClickOn(int id);
    // Everything the camera received since the last Forget.
    std::vector<std::string> Sent() { return Messages(cam->Core()); }
    void Forget();
    void Fault(const char* faults);

    std::unique_ptr<CWXR70App> app;
    CWXR70View* view = nullptr;
    CWXR70Doc* doc = nullptr;
};

// The camera radio of the connection dialog that chooses model (a code).
int CameraRadioOf(int model);

// The camera models by code, for tables of cases.
struct ModelCase {
    int model;
    int simModel;
    const char* name;
};
