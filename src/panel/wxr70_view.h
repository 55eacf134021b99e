#pragma once

#include <QPointer>
#include <optional>
#include <string>
#include <vector>

#include "framework/form_view.h"

#include "camera/settings_file.h"
#include "comm/result.h"
#include "panel/auto_msg.h"
#include "panel/change_history.h"
#include "panel/form_binding.h"

class CCameraSession;
class CDifferences;
class CGoldenMarks;
class CUnreadMarks;
class QLabel;
class QLineEdit;

// The control panel: the main window's form over every camera setting the
// operator adjusts. It holds no copy of the settings; each refresh fills the
// controls from the session's settings image, and each click or scroll
// writes one setting at once, marking the document modified when the
// image changed. A refused write leaves the form showing what the camera
// holds.
class CWXR70View : public CFormView {
public:
    // The document's hint when every setting was read from the camera: the
    // changes made on the form so far can no longer be taken back.
    static constexpr int kHintCameraRead = 1;

    explicit CWXR70View(CCameraSession& session, QWidget* parent = nullptr);
    ~CWXR70View() override;

    // Ranges and captions for the camera model, the wait window, the main
    // window's caption, then the first refresh.
    void OnInitialUpdate() override;
    // Fills every control from the settings image (and the two pixel gains
    // from the camera), then recomputes the enabled states.
    void OnUpdate(CView* sender, int hint) override;

    // Enables and disables controls after a change of changedId, or all of
    // the rules for 0.
    void UpdateControlStates(int changedId);
    // The five V timing texts, from the START and WIDTH thumbs while partial
    // scan is on, else the model's full frame.
    void ShowVTiming();

    // Writes value into setting if buttonId is checked. A refused write
    // refreshes the form so the check goes back to the stored value. 1 when
    // the write was made.
    int SendRadioChoice(int setting, int value, int buttonId);
    // The pixel gains live in camera registers outside the settings image.
    // ReadPixelGain: 0 to 65535, or -1 when the camera did not answer.
    // WritePixelGain: 1 when the camera took both bytes. A failure is told
    // once, at the end of the operation it belongs to.
    int ReadPixelGain(int colour);
    int WritePixelGain(int colour, int value);

    // Marks every control whose value the camera did not give (it is
    // gone, was never read, or a read stopped before it), for the eye and
    // in its accessible description; the others go unmarked.
    void ShowReadState();
    // The control's value was not read from the camera; false for one the
    // form does not show.
    bool IsMarkedNotRead(int id) const;

    CAutoMsg& AutoMsg() { return m_autoMsg; }

    // Takes back the last change made on the form, or makes the last one
    // taken back again: one write of the value, the way a click or a
    // scroll makes it. Nothing moves in the history when it fails.
    void Undo();
    void Redo();
    const CChangeHistory& History() const { return m_history; }

    // Typing a bar's value: an edit over its value text, opened by a
    // double-click on the text or Enter on the bar, holding the value as
    // the text shows it. Enter in it writes the step nearest to what was
    // typed in the text's unit, kept inside the bar's range, once; a text
    // that is no such value writes nothing and says so in one box. Escape
    // or leaving it writes nothing. Null while none is open.
    bool BeginEntry(int barId);
    QLineEdit* Entry() const { return m_entry; }
    // What Undo and Redo would do, as the Edit menu says it, in the form's
    // words and units: "GAINLEVEL 0.4296 dB → 0.4654 dB"; empty for nothing.
    QString UndoText() const;
    QString RedoText() const;

    // The form compared with a settings file: the settings a write of all
    // settings sets are compared, and for each that differs the radio of
    // the file's choice or the bar is framed, and its tip and accessible
    // description say both values in the form's units; the status bar
    // counts them. It follows every change, read and file send until the
    // comparison is cleared. False, after one box that says why, for a
    // file that is no settings file.
    bool CompareWith(const QString& path);
    void ClearComparison();
    bool Comparing() const { return m_golden.has_value(); }
    // The settings that differ from the file, in order.
    const std::vector<int>& Differing() const { return m_differing; }
    // "camera 1/60 sec, golden.wx 1/30 sec" for a setting that differs,
    // else empty.
    QString DiffersNote(int setting) const;
    // The controls framed for a setting that differs.
    std::vector<QWidget*> MarkedControls(int setting);

    // The list of what differs (from the status-bar pane and the File
    // menu), null until first shown.
    void ShowDifferences();
    CDifferences* Differences() const { return m_differences; }
    // One setting written as the file has it, the way a click on the form
    // writes it: one write and one step of undo.
    void ApplyGolden(int setting);
    // Every setting a write of all settings sends, from the file: a long
    // operation with progress and Stop.
    void ApplyAllGolden();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString SettingName(const Binding& b);
    void NameControls();
    void SetRanges();
    void ShowBar(const Binding& bar, int value);
    void OnRadio(const Binding& radio);
    void OnScroll(int id, ScrollCode code, int pos);
    void OnHScroll(const Binding& bar, int pos);
    void OnVScroll(const Binding& bar, int pos);
    void OnAdjust();
    void Replay(bool undo);
    void WriteAs(const CChangeHistory::Change& change, int value);
    QString ChangeText(const CChangeHistory::Change& change) const;
    QString ValueText(const CChangeHistory::Change& change, int value) const;
    QString FormName(const CChangeHistory::Change& change) const;
    // What a bar takes, in the unit of its value text.
    std::string RangeOf(const Binding& bar) const;
    void Remember(const Binding& control, int before, int after, bool merge);
    void ShowEditMenu();
    void SetTips();
    QString TipOf(const Binding& b);
    void OnCompareWith();
    void ShowComparison(bool force);
    // "Not read from the camera" for a control whose value the camera did
    // not give, else empty.
    QString NotReadNote(const Binding& b);
    // Sets the accessible descriptions of a control (and of a bar's value
    // text) from what it shows, the comparison and the read state.
    void Describe(const Binding& b);
    void ShowDifferenceList();
    void ShowSetting(int setting);
    static QString SettingTitle(int setting);
    static std::string RuleText();
    std::string CameraText(int setting) const;
    std::string GoldenText(int setting) const;
    // A box naming the values of the file the camera's model does not
    // take; true when there was one, and then nothing is written.
    bool RefuseOutside(const CSettingsFile::Values& values);
    void EndEntry(bool write);
    void MoveBar(const Binding& bar, int pos);
    bool Checked(int id);
    int ShownChoice(int setting);

    CCameraSession& m_session;
    CAutoMsg m_autoMsg;
    CChangeHistory m_history;
    // Undo or redo is writing: its write is no new change.
    bool m_replaying = false;
    QLineEdit* m_entry = nullptr;
    int m_entryBar = 0;
    // The file the form is compared with, by its name, and its values.
    std::optional<CSettingsFile::Values> m_golden;
    QString m_goldenName;
    std::vector<int> m_differing;
    std::vector<int> m_differingValues;  // the camera's, as last shown
    CGoldenMarks* m_marks = nullptr;
    CUnreadMarks* m_unread = nullptr;
    CDifferences* m_differences = nullptr;
    // The status-bar pane whose click opens the list. Held as a QObject: it is
    // only compared, and events still reach the filter while the label is
    // being destroyed, when it is no longer a QLabel.
    QPointer<QObject> m_pane;
};
