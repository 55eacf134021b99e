#pragma once

#include <functional>

#include "session/camera_session.h"

// The camera's write protection. It is lifted while Common register 60
// (setting 75) holds the factory access code. The form's hidden bars reach
// guarded registers: a CWriteUnlock lifts the protection for the writes made
// while it lives and puts it back when it goes, also after a write that
// failed or was stopped, as long as the camera is there to take it. The
// factory windows lift it once as they open and leave it lifted
// (OpenFactoryAccess).
class CWriteUnlock {
public:
    // Told the result of each write of setting 75, inside an operation of
    // its own that joins the caller's: the window reports a refusal there in
    // its own words (Operation::ReportAs) and follows the change of the
    // image (a value of 1).
    using Told =
        std::function<void(CCameraSession::Operation& operation, const CResult<int>& result)>;

    CWriteUnlock(CCameraSession& session, Told told);
    ~CWriteUnlock();
    CWriteUnlock(const CWriteUnlock&) = delete;
    CWriteUnlock& operator=(const CWriteUnlock&) = delete;

    // What the register menu and the adjustment window send as they open:
    // the access code in the working memory, as the camera's own message
    // for it. Nothing puts the protection back: they work with it lifted,
    // and so does the camera until it restarts. DeliverMessage's result.
    static CResult<> OpenFactoryAccess(CCameraSession& session);

private:
    void Write(int value);

    CCameraSession& m_session;
    Told m_told;
};
