#pragma once

#include <QString>
#include <array>
#include <chrono>
#include <map>
#include <optional>
#include <string>

#include "adjust/adjust_log.h"
#include "adjust/adjust_port.h"
#include "adjust/adjustment_step.h"
#include "adjust/detect_area.h"
#include "adjust/level_history.h"
#include "adjust/level_measurement.h"
#include "adjust/serial_number.h"
#include "camera/adjust_model.h"
#include "framework/dialog.h"
#include "session/camera_session.h"

struct CameraModel;
class CDocument;
class CLevelChart;

// The factory adjustment window. While it is open the camera is held in its
// adjust mode: the engineer sets the sensitivities, the sub-voltage and the
// pixel gains, measures the sensor's levels over a detect area and lets the
// automatic adjustment balance them, resets the camera's picture settings
// and writes its serial number, which adds a line to the adjustment log.
// Closing the window (or destroying it) gives the camera its own detect
// area back and ends the adjust mode.
//
// Each action is one operation on the camera: the opening sequence, READ,
// a slider, one tick of level detection, READ && RESET, WRITE, the restore
// on closing. Its first failure ends it with one box; a failure during
// level detection also ends the run.
//
// It is modeless and belongs to the document, which keeps one at a time.
class CAdjust : public CDialog, private CAdjustPort {
public:
    explicit CAdjust(CCameraSession& session);
    ~CAdjust() override;

    // Makes the window for the document's camera, still hidden; the camera
    // is taken into its adjust mode here. Settings the window changes mark
    // the document modified.
    bool Create(CDocument* document);

    // One register byte by memory (0 working, any other value stored) and
    // address; a failure is told at the end of the operation it belongs
    // to. The read yields the reply's first two characters, nothing when it
    // failed, and reads memory 0 or 1 only.
    bool WriteAdjustRegister(int memory, int address, int data);
    std::optional<std::string> ReadAdjustRegister(int memory, int address);

    // Timer 0 starts a measurement and timer 1 collects it. Public so that
    // a test can tick the procedure itself.
    void OnTimer(int id) override;
    // The interval of a timer that is running, or 0.
    std::chrono::milliseconds PendingTimer(int id) const;

    const AdjustmentState& State() const { return m_state; }
    // The measurements of the current level-detection run and their chart.
    const CLevelHistory& History() const { return m_history; }
    CLevelChart* Chart() const { return m_chart; }
    bool EightDigit() const { return m_eightDigit != 0; }
    // What the last READ && RESET or WRITE came to, whole, as the window's
    // status line says it.
    const QString& Outcome() const { return m_outcome; }

protected:
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void AddChart();

    // CAdjustPort: the adjustment logic reaches the camera through these.
    bool WriteRegister(int memory, int address, int data) override;
    std::optional<int> ReadRegister(int address) override;
    bool WriteSensitivity(int value) override;
    void Pause(std::chrono::milliseconds time) override;

    void Open();
    // False when the detect area could not be read whole.
    bool Refresh();
    // False when the gains could not be read whole; the window keeps the
    // ones it showed.
    bool ReadPixelGains();
    // False when a byte of the area could not be read.
    bool ReadDetectArea();
    void ReadSettingInto(int setting, int barId, int valueId, int& member);
    void WriteAreaValue(int row, int registerValue);
    void SendIndicator();
    void RestoreCamera();
    void ShowPixelGains();

    void OnHScroll(int id, ScrollCode code, int pos);
    void OnIndicateArea();
    void OnLevelDetect();
    void StartMeasurement();
    void CollectMeasurement();
    void Finish();
    void StartTimer(int id, std::chrono::milliseconds interval);
    void StopTimers();
    // Level detection ends: timers stopped, the button released.
    void StopDetection();
    // The line under LEVEL DETECT START that says what the run does.
    void ShowDetectStatus(const std::string& text);

    void ShowCameraInfo();
    void ReadAndReset();
    void OnDigits();
    void StepSerial(int delta);
    void WriteSerial();
    // False when the engineer would rather not write a number the open log
    // already holds, or when the log cannot be looked through.
    bool AskIfLogged(CAdjustLog& log);
    // The camera's part of WRITE; what it came to.
    std::string SendSerial(
        CCameraSession::Operation& operation,
        CAdjustLog& log);  // Opens and locks the family's log, with its header when it is new;
    // false, with the box that says why, when the log cannot take a line.
    bool OpenLog(CAdjustLog& log, const CameraModel& model);
    // The line for the serial number just written, read back from the
    // camera, into the open log; what WRITE came to.
    std::string AppendAdjustLog(CAdjustLog& log, const CSerialNumber::Settings& written);
    void LogBox(const std::string& text, const std::string& detail, unsigned icon);
    // What READ && RESET or WRITE came to, in the window's status line
    // until the next one ends, and in the main window's status bar.
    void ShowOutcome(const std::string& text);

    // A box of this window with the program's title.
    void Tell(const std::string& text, unsigned type);

    CCameraSession& m_session;
    CDocument* m_document = nullptr;
    const AdjustModel* m_model;
    CLevelMeasurement m_measurement;
    CAdjustmentStep m_step;
    AdjustmentState m_state;
    CLevelHistory m_history;
    CLevelChart* m_chart = nullptr;  // a child of the window

    int m_levelDetect = 0;
    int m_indicateArea = 1;
    int m_subV = 0;
    int m_gainRight = 0;
    int m_frameCount = 32;
    // START X, WIDTH, START Y, HEIGHT as shown.
    std::array<int, 4> m_areaShown{};
    // The camera's own detect area as register values, given back on
    // closing; only an area read whole at opening.
    std::optional<CDetectArea::Values> m_savedArea;
    std::array<std::string, 4> m_resultText;
    std::string m_serialText;
    int m_eightDigit = 1;
    QString m_outcome;

    bool m_initialized = false;                         // the opening sequence began
    std::map<int, std::chrono::milliseconds> m_timers;  // running timer -> interval
};
