#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <utility>

namespace platform {

// Why a serial device can or cannot be opened by this user, in words an
// operator can act on: it is missing, it is no serial device, a group grants
// access and the user is not in it, or another program holds it.
//
// The words come from facts gathered about the device (Gather), so that the
// judgement itself (Judge) is a plain function of them: tests give it the
// facts of a device that root could not be kept out of.
class DeviceDiagnosis {
public:
    enum class State {
        kUsable,        // it exists and this user may open it
        kMissing,       // nothing by that name
        kNotSerial,     // something else by that name: a file, a folder
        kNoPermission,  // this user may not open it
        kBusy,          // another program holds it
        kOther,         // the system's own reason, in its words
    };

    // What is known of one device path.
    struct Facts {
        int statError = 0;           // errno of stat(); 0 when the path names something
        bool charDevice = true;      // a character device; a terminal unless terminal says no
        bool terminal = true;        // false once an open has shown it is no terminal
        mode_t mode = 0;             // permission bits
        std::string ownerName;       // the owner's user name, or its number
        std::string groupName;       // the group's name, or its number
        int accessError = 0;         // errno of the read-write access check; 0 when allowed
        bool inGroup = false;        // this process has the device's group now
        bool listedInGroup = false;  // the user database lists this user in the group
        std::string userName;        // who runs this program
        int openError = 0;           // errno of an open that failed; 0 when none failed
        bool heldByOther = false;    // another program holds the device's lock
        pid_t holderPid = 0;         // the program holding it, 0 when not known
        std::string holderName;      // its name, empty when not known
    };

    // Looks at the device without opening it: stat(), the access check,
    // the owner and group names, whether this user is in the group, and
    // whether another process holds a lock on it (/proc/locks).
    static Facts Gather(const std::string& path);

    // The state and the sentence for the facts; the sentence names the path.
    static DeviceDiagnosis Judge(const std::string& path, const Facts& facts);

    // Judge(Gather(path)).
    static DeviceDiagnosis Examine(const std::string& path);

    // Why an open that failed with openError did; notTerminal when the
    // device opened but is no terminal, locked when another program holds
    // its lock.
    static DeviceDiagnosis AfterFailedOpen(const std::string& path, int openError, bool notTerminal,
                                           bool locked);

    // The process that holds a lock on the file with device number dev and
    // inode ino, from the text of /proc/locks; 0 when none does. Locks that
    // wait for another are not holders.
    static pid_t LockHolder(std::string_view procLocks, dev_t dev, ino_t ino);

    State GetState() const { return m_state; }
    // One or two sentences, starting with the path: "/dev/ttyS2 does not
    // exist."
    const std::string& Sentence() const { return m_sentence; }
    bool Usable() const { return m_state == State::kUsable; }

private:
    DeviceDiagnosis(State state, std::string sentence)
        : m_state(state), m_sentence(std::move(sentence)) {}

    State m_state;
    std::string m_sentence;
};

}  // namespace platform
