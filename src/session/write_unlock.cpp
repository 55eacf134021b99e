/*
 * Writes setting kSetFactoryAccess twice: the access code on construction and kLocked on
 * destruction, each inside its own Operation, with the result passed to m_told when one is set.
 */
#include "session/write_unlock.h"

#include <utility>

#include "camera/setting_table.h"

namespace {

// The value written back to put the write protection on again.
constexpr int kLocked = 0;

}  // namespace

CWriteUnlock::CWriteUnlock(CCameraSession& session, Told told)
    : m_session(session), m_told(std::move(told)) {
    Write(kFactoryAccessCode);
}

CWriteUnlock::~CWriteUnlock() {
    const CCameraSession::Cleanup cleanup(m_session);
    Write(kLocked);
}

void CWriteUnlock::Write(int value) {
    CCameraSession::Operation operation(m_session);
    const CResult<int> result = m_session.SendSetting(kSetFactoryAccess, value);
    if (m_told) {
        m_told(operation, result);
    }
}

CResult<> CWriteUnlock::OpenFactoryAccess(CCameraSession& session) {
    return session.DeliverMessage(kFactoryAccessCommand);
}
