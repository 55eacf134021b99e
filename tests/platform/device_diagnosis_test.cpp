// Why a serial device will or will not open, in the words the connection
// dialog's tips, the error box's details and wxlm-cli show.
#include "platform/device_diagnosis.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "platform/serial_device.h"
#include "scratch_folder.h"

namespace {

using platform::DeviceDiagnosis;
using State = DeviceDiagnosis::State;

// A device that exists and that this user may open.
DeviceDiagnosis::Facts Usable() {
    // Each case below changes only a few fields of this, and the "usable" case expects kUsable
    // from it unchanged, so every field not set here must by default describe a device that stat,
    // access and open all accept.
    DeviceDiagnosis::Facts f;
    // 0660 lets the owner and the group read and write and others nothing, which is why the
    // refusal sentences name both owner root and group dialout.
    f.mode = 0660;
    f.ownerName = "root";
    f.groupName = "dialout";
    // The user name only appears in the suggested usermod command of the "not in the group"
    // sentence.
    f.userName = "ann";
    return f;
}

TEST(DeviceDiagnosis, JudgesTheFactsInTheOperatorsWords) {
    struct Case {
        const char* what;
        DeviceDiagnosis::Facts facts;
        State state;
        const char* sentence;
    };
    // Copies the usable facts and applies one change, so each case differs from a usable device in
    // exactly the fields its lambda sets.
    auto with = [](auto change) {
        DeviceDiagnosis::Facts f = Usable();
        change(f);
        return f;
    };
    const Case cases[] = {
        {"usable", Usable(), State::kUsable, "/dev/ttyUSB0 is there, and you may open it."},
        {"missing", with([](auto& f) { f.statError = ENOENT; }), State::kMissing,
         "/dev/ttyUSB0 does not exist."},
        {"a folder on the way is a file", with([](auto& f) { f.statError = ENOTDIR; }),
         State::kMissing, "/dev/ttyUSB0 does not exist."},
        {"a folder on the way is closed", with([](auto& f) { f.statError = EACCES; }),
         State::kOther, "/dev/ttyUSB0 cannot be looked at: Permission denied."},
        {"a plain file", with([](auto& f) { f.charDevice = false; }), State::kNotSerial,
         "/dev/ttyUSB0 is not a serial device."},
        {"a device but no terminal", with([](auto& f) { f.terminal = false; }), State::kNotSerial,
         "/dev/ttyUSB0 is not a serial device."},
        {"not in the group", with([](auto& f) { f.accessError = EACCES; }), State::kNoPermission,
         "/dev/ttyUSB0 may be opened only by its owner root and the members of group dialout, "
         "and you are not a member. Join it with: sudo usermod -aG dialout ann, then log out "
         "and in again."},
        {"added to the group after logging in", with([](auto& f) {
             // Listed in the group but without it in the process's own groups gives the "log out
             // and in again" sentence instead of the usermod command.
             f.accessError = EACCES;
             f.listedInGroup = true;
         }),
         State::kNoPermission,
         "/dev/ttyUSB0 may be opened only by its owner root and the members of group dialout. "
         "You were added to the group after you logged in: log out and in again."},
        {"in the group and still refused", with([](auto& f) {
             // With inGroup also true, nothing the user can do is suggested: the sentence only
             // says the system refuses.
             f.accessError = EACCES;
             f.listedInGroup = true;
             f.inGroup = true;
         }),
         State::kNoPermission,
         "/dev/ttyUSB0 may be opened only by its owner root and the members of group dialout, "
         "and although you are a member, the system refuses you."},
        {"no group grants access", with([](auto& f) {
             // With mode 0600 the group has no bits, so the sentence names the owner alone and
             // suggests no group to join.
             f.mode = 0600;
             f.accessError = EACCES;
         }),
         State::kNoPermission, "/dev/ttyUSB0 may be opened only by its owner root."},
        {"a group that may only read", with([](auto& f) {
             // A group that may read but not write cannot open the port read-write, so it is
             // treated like no group at all; here the refusal comes from openError, not
             // accessError.
             f.mode = 0640;
             f.openError = EACCES;
         }),
         State::kNoPermission, "/dev/ttyUSB0 may be opened only by its owner root."},
        // Root passes the access check whatever the bits say.
        {"root", with([](auto& f) { f.mode = 0600; }), State::kUsable,
         "/dev/ttyUSB0 is there, and you may open it."},
        {"held by a known program", with([](auto& f) {
             // Holder pid and name go into the sentence as "(name, process pid)"; with no name, as
             // in the next case, only the process number is given.
             f.heldByOther = true;
             f.holderPid = 4242;
             f.holderName = "minicom";
         }),
         State::kBusy, "/dev/ttyUSB0 is in use by another program (minicom, process 4242)."},
        {"held by a program gone nameless", with([](auto& f) {
             f.heldByOther = true;
             f.holderPid = 4242;
         }),
         State::kBusy, "/dev/ttyUSB0 is in use by another program (process 4242)."},
        {"opened for exclusive use elsewhere", with([](auto& f) { f.openError = EBUSY; }),
         State::kBusy, "/dev/ttyUSB0 is in use by another program."},
        {"a name without a port", with([](auto& f) { f.openError = EIO; }), State::kMissing,
         "/dev/ttyUSB0 is there, but no serial port is behind it (Input/output error)."},
        {"read-only file system", with([](auto& f) { f.accessError = EROFS; }), State::kOther,
         "/dev/ttyUSB0 cannot be opened: Read-only file system."},
    };
    // Judge works from the facts alone, without touching the disk, and the path is used only to
    // build the sentence.
    for (const Case& c : cases) {
        const DeviceDiagnosis d = DeviceDiagnosis::Judge("/dev/ttyUSB0", c.facts);
        EXPECT_EQ(d.GetState(), c.state) << c.what;
        EXPECT_EQ(d.Sentence(), c.sentence) << c.what;
    }
}

TEST(DeviceDiagnosis, FindsTheHolderOfALockInProcLocks) {
    // /proc/locks writes the device as hexadecimal major:minor, so "00:1a" is makedev(0, 0x1a).
    const dev_t dev = makedev(0, 0x1a);
    const std::string locks =
        "1: POSIX  ADVISORY  WRITE 311 00:1a:99 0 EOF\n"
        "2: FLOCK  ADVISORY  WRITE 4242 00:1a:123 0 EOF\n"
        "2: -> FLOCK  ADVISORY  WRITE 4343 00:1a:124 0 EOF\n"
        "3: OFDLCK ADVISORY  WRITE -1 00:1a:125 0 EOF\n"
        "4: FLOCK  ADVISORY  WRITE 77 08:01:123 0 EOF\n";
    struct Case {
        dev_t dev;
        ino_t ino;
        pid_t holder;
    };
    // Inode 124 appears only on a "->" line, which is a waiter, so no holder is found; inode 125's
    // OFDLCK line has pid -1, returned as it stands; inode 7 appears nowhere; inode 123 on device
    // 08:01 belongs to pid 77, not 4242.
    const Case cases[] = {
        {dev, 123, 4242}, {dev, 99, 311},           {dev, 124, 0},  // only waited for
        {dev, 125, -1},  // held through a file description
        {dev, 7, 0},      {makedev(8, 1), 123, 77},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DeviceDiagnosis::LockHolder(locks, c.dev, c.ino), c.holder) << c.ino;
    }
    // No lock lines at all gives 0, the same as a lock not found.
    EXPECT_EQ(DeviceDiagnosis::LockHolder("", dev, 123), 0);
}

// A pseudo-terminal: a real serial-like device this user owns.
class Terminal {
public:
    // If posix_openpt, grantpt, unlockpt or ptsname_r fails, m_path stays empty, and the fixture's
    // SetUp fails on that; O_NOCTTY keeps the master from becoming this process's controlling
    // terminal.
    Terminal() {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        char name[128];
        if (m_master >= 0 && grantpt(m_master) == 0 && unlockpt(m_master) == 0 &&
            ptsname_r(m_master, name, sizeof name) == 0) {
            m_path = name;
        }
    }
    // Only the master descriptor is held here; the slave named by m_path is opened by the code
    // under test.
    ~Terminal() {
        if (m_master >= 0) {
            close(m_master);
        }
    }
    // A copy would close the same master descriptor twice.
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    const std::string& Path() const { return m_path; }

private:
    int m_master = -1;
    std::string m_path;
};

class DeviceOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.Ok());
        ASSERT_FALSE(terminal.Path().empty());
    }

    Terminal terminal;
    const ScratchFolder scratch{"wxlm-device"};
    // A reference into scratch's own string; members are built in declaration order, so scratch
    // must stay declared above this line.
    const std::string& m_dir = scratch.Dir();
};

// Unlike Judge, Examine gathers the facts from the real path, so a pseudo-terminal, an absent name
// and a plain file give the three states.
TEST_F(DeviceOnDisk, ExistingMissingAndNoDevices) {
    const std::string file = m_dir + "/settings.wx";
    std::ofstream(file) << "x";
    struct Case {
        std::string path;
        State state;
        std::string sentence;
    };
    const Case cases[] = {
        {terminal.Path(), State::kUsable, terminal.Path() + " is there, and you may open it."},
        {m_dir + "/ttyUSB9", State::kMissing, m_dir + "/ttyUSB9 does not exist."},
        {file, State::kNotSerial, file + " is not a serial device."},
    };
    for (const Case& c : cases) {
        const DeviceDiagnosis d = DeviceDiagnosis::Examine(c.path);
        EXPECT_EQ(d.GetState(), c.state) << c.path;
        EXPECT_EQ(d.Sentence(), c.sentence);
    }
}

// Missing and not-serial paths make Open fail as kRefused, carrying the very sentence a diagnosis
// would give; /dev/null is a character device but not a terminal.
TEST_F(DeviceOnDisk, AnOpenThatFailsSaysWhy) {
    const std::string file = m_dir + "/settings.wx";
    std::ofstream(file) << "x";
    struct Case {
        std::string path;
        std::string error;
    };
    const Case cases[] = {
        {m_dir + "/ttyUSB9", m_dir + "/ttyUSB9 does not exist."},
        {file, file + " is not a serial device."},
        {"/dev/null", "/dev/null is not a serial device."},
    };
    for (const Case& c : cases) {
        platform::SerialDevice device;
        const auto opened = device.Open(c.path);
        ASSERT_FALSE(opened) << c.path;
        EXPECT_EQ(opened.Error(),
                  (platform::OpenFailure{platform::OpenFailure::Kind::kRefused, c.error}));
    }
    // Our own second open is refused as another program's would be.
    platform::SerialDevice first, second;
    // The first open holds the terminal, so the second is refused as kBusy with no program named
    // in its sentence.
    ASSERT_TRUE(first.Open(terminal.Path()));
    const auto refused = second.Open(terminal.Path());
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.Error(),
              (platform::OpenFailure{platform::OpenFailure::Kind::kBusy,
                                     terminal.Path() + " is in use by another program."}));
    // Once the first device is closed its hold is gone and the same path opens.
    first.Close();
    EXPECT_TRUE(second.Open(terminal.Path()));
}

TEST_F(DeviceOnDisk, AnotherProgramsLockNamesIt) {
    // The child takes the lock our own port would take, and waits.
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child reports through the ready pipe whether it got the exclusive flock, then blocks on
    // the done pipe, holding the lock until the parent writes.
    if (child == 0) {
        const int fd = open(terminal.Path().c_str(), O_RDWR | O_NOCTTY);
        const char ok = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
        [[maybe_unused]] ssize_t n = write(ready[1], &ok, 1);
        char end;
        n = read(done[0], &end, 1);
        // _exit leaves the child without running the test framework's exit handlers or destructors
        // of objects copied from the parent.
        _exit(0);
    }
    char ok = 'n';
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    EXPECT_EQ(ok, 'y');

    // The command name the kernel records for the child is the name the diagnosis is expected to
    // put in its sentence.
    std::ifstream comm("/proc/" + std::to_string(child) + "/comm");
    std::string name;
    std::getline(comm, name);
    const DeviceDiagnosis d = DeviceDiagnosis::Examine(terminal.Path());
    EXPECT_EQ(d.GetState(), State::kBusy);
    EXPECT_EQ(d.Sentence(), terminal.Path() + " is in use by another program (" + name +
                                ", process " + std::to_string(child) + ").");
    // A lock held by another process makes Open fail as kBusy with exactly the diagnosis's
    // sentence, holder named.
    platform::SerialDevice device;
    const auto opened = device.Open(terminal.Path());
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.Error(),
              (platform::OpenFailure{platform::OpenFailure::Kind::kBusy, d.Sentence()}));

    // Writing to done releases the child; waiting for it ensures its descriptor and lock are gone
    // before the last Examine.
    [[maybe_unused]] ssize_t n = write(done[1], "x", 1);
    int status = 0;
    waitpid(child, &status, 0);
    for (int fd : {ready[0], ready[1], done[0], done[1]}) {
        close(fd);
    }
    EXPECT_TRUE(DeviceDiagnosis::Examine(terminal.Path()).Usable()) << "the lock went with it";
}

TEST_F(DeviceOnDisk, ADeviceWithoutPermissionNamesItsGroup) {
    // Root passes the permission check, so the refusal cannot be produced here.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root opens any device whatever its permissions; the judgement of a "
                        "refused user is covered by JudgesTheFactsInTheOperatorsWords";
    }
    // Our own terminal, its group's write permission kept and the rest taken.
    ASSERT_EQ(chmod(terminal.Path().c_str(), 0020), 0);
    // After mode 0020 the owner has no bits and the group only write; only the sentence's start is
    // checked, since the owner and group names depend on the system.
    const DeviceDiagnosis d = DeviceDiagnosis::Examine(terminal.Path());
    EXPECT_EQ(d.GetState(), State::kNoPermission);
    EXPECT_EQ(d.Sentence().rfind(terminal.Path() + " may be opened only by its owner ", 0), 0u)
        << d.Sentence();
    platform::SerialDevice device;
    const auto opened = device.Open(terminal.Path());
    ASSERT_FALSE(opened);
    // A permission refusal comes back as kRefused, not kBusy, with the diagnosis's sentence.
    EXPECT_EQ(opened.Error(),
              (platform::OpenFailure{platform::OpenFailure::Kind::kRefused, d.Sentence()}));
}

}  // namespace
