#pragma once

#include <memory>

#include "comm/result.h"
#include "dialogs/command_history.h"
#include "framework/document.h"

class CAdjust;
class CCameraSession;
class CPrimitive;

// The settings document. It holds no values of its own: the camera
// session's settings image is the one copy, so opening a file changes the
// image and saving writes it. It also carries the commands that move
// settings between the image and the camera, and opens the windows that
// talk to the camera, handing each the session.
class CWXR70Doc : public CDocument {
public:
    explicit CWXR70Doc(CCameraSession& session);
    ~CWXR70Doc() override;

    QByteArray Save() override;
    // A settings file is taken whole or not at all: one whose size is not a
    // settings file's is no settings file, and one with a value its
    // setting does not take on the camera's model is refused with one box
    // that names each such setting, before anything is stored or sent.
    LoadResult Load(const QByteArray& data, const QString& path) override;
    qint64 MaxFileSize() const override;
    // What the image holds must open again: a value its setting does not
    // take is named in one box, and nothing is saved.
    bool CanSave(const QString& path) override;

    // The document is marked modified by the session's observer when a
    // call changed the image (a whole read counts as a change).
    CResult<> ReadAllSettings();
    CResult<> WriteAllSettings();
    int GetSetting(int index) const;
    // Reads everything and, if that worked or was stopped part-way,
    // redraws the views.
    void RefreshFromCamera();
    CCameraSession& Session() const { return m_session; }

    // The register command menu, while one exists (shown or hidden).
    CPrimitive* CommandMenu() const { return m_commandMenu.get(); }
    // The adjustment window while one exists, shown or closed.
    CAdjust* AdjustWindow() const { return m_adjust.get(); }

private:
    void OnReadFromCamera() { RefreshFromCamera(); }
    // A failure has been told.
    void OnWriteToCamera() { static_cast<void>(WriteAllSettings()); }
    void OnSerialPort();
    void OnManualCommand();
    void OnCommandMenu();
    void OnAdjust();

    CCameraSession& m_session;
    // At most one; closing it only hides it until the command comes again.
    std::unique_ptr<CPrimitive> m_commandMenu;
    // What the manual command window sent during this run.
    CCommandHistory m_manualHistory;
    // At most one too, replaced the same way.
    std::unique_ptr<CAdjust> m_adjust;
};
