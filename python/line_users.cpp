#include "line_users.h"

#include <pthread.h>

LineUsers& LineUsers::Instance() {
    static LineUsers* users = [] {
        auto* made = new LineUsers;
        // A fork copies the counts and the lock as they stand: the lock is
        // held across it, so no other thread's half-done change is copied,
        // and the child starts with no user, as the cameras it inherited
        // are closed in it.
        pthread_atfork([] { Instance().m_mutex.lock(); }, [] { Instance().m_mutex.unlock(); },
                       [] {
                           LineUsers& users = Instance();
                           users.m_ports = 0;
                           users.m_library = false;
                           users.m_mutex.unlock();
                       });
        return made;
    }();
    return *users;
}

CResultOf<void, LineUsers::Refusal> LineUsers::Enter(bool library) {
    const std::lock_guard lock(m_mutex);
    if (m_library) {
        return Refusal{
            "a camera over a Camera Link serial library is open in this process; close it first"};
    }
    if (library && m_ports > 0) {
        return Refusal{
            "a Camera Link serial library is used by the whole process; close the other "
            "cameras first"};
    }
    if (library) {
        m_library = true;
    } else {
        ++m_ports;
    }
    return {};
}

void LineUsers::Leave(bool library) {
    const std::lock_guard lock(m_mutex);
    if (library) {
        m_library = false;
    } else if (m_ports > 0) {
        --m_ports;
    }
}
