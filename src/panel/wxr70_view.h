#pragma once

#include "framework/form_view.h"
#include "panel/auto_msg.h"
#include "panel/form_binding.h"
#include "panel/osc_edit.h"

class CCameraSession;

// The control panel: the main window's form over every camera setting the
// operator adjusts. It holds no copy of the settings; each refresh fills the
// controls from the session's settings image, and each click or scroll
// writes one setting at once, marking the document modified when the
// image changed. A refused write leaves the form showing what the camera
// holds.
class CWXR70View : public CFormView {
public:
    explicit CWXR70View(CCameraSession& session, QWidget* parent = nullptr);

    // Ranges and captions for the camera model, the wait window, the main
    // window's caption, then the first refresh.
    void OnInitialUpdate() override;
    // Fills every control from the settings image (and the two pixel gains
    // from the camera), then recomputes the enabled states.
    void OnUpdate(CView* sender, int hint) override;

    // Enables and disables controls after a change of changedId, or all of
    // the rules for 0.
    void UpdateControlStates(int changedId);
    // Puts a bar's thumb and its text at value, then UpdateControlStates.
    void ShowScrollValue(int setting, int barId, int textId, int value);
    // The five V timing texts, from the START and WIDTH thumbs while partial
    // scan is on, else the model's full frame.
    void ShowVTiming();

    // Writes value into setting if buttonId is checked. A refused write
    // refreshes the form so the check goes back to the stored value. 1 when
    // the write was made.
    int SendRadioChoice(int setting, int value, int buttonId);
    // Lifts (on) or restores the camera's write protection; says so when the
    // camera refuses.
    void SetWriteUnlock(bool on);

    // The pixel gains live in camera registers outside the settings image.
    // ReadPixelGain: 0 to 65535, or -1 when the camera did not answer.
    // WritePixelGain: 1 when the camera took both bytes. A failure is told
    // once, at the end of the operation it belongs to.
    int ReadPixelGain(int colour);
    int WritePixelGain(int colour, int value);

    // False greys the value texts: what the form shows was not read from
    // the camera (it is gone, or was never read).
    void ShowCameraValues(bool fromCamera);

    CAutoMsg& AutoMsg() { return m_autoMsg; }

private:
    // The document's write and read of one setting: the modified mark
    // follows a change of the image.
    int WriteSetting(int index, int value);
    int ReadGainByte(const char* message);
    void NameControls();
    void SetRanges();
    void ShowBar(const panel::Binding& bar, int value);
    void OnRadio(const panel::Binding& radio);
    void OnScroll(int id, ScrollCode code, int pos);
    void OnHScroll(const panel::Binding& bar, int pos);
    void OnVScroll(const panel::Binding& bar, int pos);
    void OnAdjust();
    bool Checked(int id);
    void EnableGate(panel::Gate gate, bool enable);
    void ApplyExposureRuleA();
    void ApplyExposureRuleB();

    CCameraSession& m_session;
    CAutoMsg m_autoMsg;
    // Ready for on-screen text; this form has no such field, so it is never
    // attached to a window of its own.
    COSCEdit m_oscEdit;
};
