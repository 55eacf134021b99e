#pragma once

#include <mutex>
#include <string>

#include "platform/result.h"

// Who uses the ways to cameras in this process. A Camera Link serial
// library is loaded once for the whole process, and while it is open every
// transfer of every camera object goes to it; so a user of a library must be
// the only user, while any number of serial ports may be used side by side.
class LineUsers {
public:
    // Why a use cannot start now, as a script is told.
    struct Refusal {
        std::string text;
    };

    static LineUsers& Instance();

    // Counts a use of the library (library) or of a port in; a refused use
    // leaves the counts as they were, so it needs no Leave().
    CResultOf<void, Refusal> Enter(bool library);
    void Leave(bool library);

private:
    LineUsers() = default;

    std::mutex m_mutex;
    int m_ports = 0;
    bool m_library = false;
};
