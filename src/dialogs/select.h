#pragma once

#include <string>

#include "framework/dialog.h"

class CCameraSession;

// The start-up choice of how the camera is reached: a serial port with its
// baud rate, a Camera Link board whose serial library is loaded, or a serial
// port served over the network (ser2net); and the camera model, which takes
// effect on session while the dialog runs.
class CSelect : public CDialog {
public:
    explicit CSelect(CCameraSession& session, QWidget* owner = nullptr);

    // The ways to the camera, as useBoard holds them.
    static constexpr int kSerialPort = 0;
    static constexpr int kBoard = 1;
    static constexpr int kNetworkPort = 2;

    bool opened = false;    // ended through OPEN or Enter
    bool browsing = false;  // a library file dialog is open
    int useBoard = kSerialPort;
    int portSelection = 0;  // 0..9 COM1..COM10; 10 first board; 11 second board
    int baudSelection = 0;  // 0: 9600, 1: 19200, 2: 38400
    std::string libraryPath;
    int cameraSelection = 0;  // the model's place in CameraModel::All()
    // The network port as typed (in when the dialog starts, out on OPEN)
    // and, once OPEN took it, the name the session opens.
    std::string networkHost;
    std::string networkPort;
    int networkKind = 0;  // 0: RFC 2217, 1: raw TCP
    std::string networkName;

    // What the COM radio of port (1..10) says when the pointer rests on it:
    // the device it opens and whether this user can open it now.
    static QString PortToolTip(int port);

protected:
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog() override;
    void OnOK() override;
    // Renews a COM radio's tip just before it shows: an adapter plugged in
    // while the dialog is open is seen.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnComPort();
    void OnBoardMaker(int id);
    void OnNetwork();
    void ChooseNetwork();
    void LeaveNetwork();
    void OnNetworkKind();
    // False, after a box saying what is wrong, when the network fields name
    // no port; the dialog then stays open.
    bool TakeNetworkPort();
    void OnCamera();
    void OnBrowse();
    void OnCancelButton();
    void EnableBaud(bool enable);
    void EnableLibrary(bool enable);
    void EnableNetwork(bool enable);
    void UpdatePortToolTip(int id);

    CCameraSession& m_session;
};
