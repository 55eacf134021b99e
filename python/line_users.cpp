#include "line_users.h"

LineUsers& LineUsers::Instance() {
    static LineUsers users;
    return users;
}

bool LineUsers::Enter(bool library, std::string& refusal) {
    const std::lock_guard lock(m_mutex);
    if (m_library) {
        refusal =
            "a camera over a Camera Link serial library is open in this process; close it first";
        return false;
    }
    if (library && m_ports > 0) {
        refusal =
            "a Camera Link serial library is used by the whole process; close the other "
            "cameras first";
        return false;
    }
    if (library) {
        m_library = true;
    } else {
        ++m_ports;
    }
    return true;
}

void LineUsers::Leave(bool library) {
    const std::lock_guard lock(m_mutex);
    if (library) {
        m_library = false;
    } else if (m_ports > 0) {
        --m_ports;
    }
}
