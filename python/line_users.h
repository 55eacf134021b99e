#pragma once

#include <mutex>
#include <string>

// Who uses the ways to cameras in this process. A Camera Link serial
// library is loaded once for the whole process, and while it is open every
// transfer of every camera object goes to it; so a user of a library must be
// the only user, while any number of serial ports may be used side by side.
class LineUsers {
public:
    static LineUsers& Instance();

    // False, with the reason in refusal, when the use cannot start now.
    bool Enter(bool library, std::string& refusal);
    void Leave(bool library);

private:
    LineUsers() = default;

    std::mutex m_mutex;
    int m_ports = 0;
    bool m_library = false;
};
