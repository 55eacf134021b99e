// The fault soak: thousands of exchanges with the simulated camera, over a
// pseudo-terminal and over the serial library, with faults chosen at random
// before each one: silence, garbage, noise, corrupted checksums, wrong
// acknowledgements, a cable pulled, a hang-up, a reply cut off. After each
// exchange it checks what the program promises: success with the right
// value, or a failure with the code the error table gives that fault on that
// path; no exchange longer than the protocol's bound; and no spinning while
// it waits. It prints what it saw and exits 1 when a promise was broken.
//
//   fault_soak [--exchanges N] [--seed S] [--scale X] [--paths pty,library]
//
// N exchanges on each path (default 150); the time scale of the protocol's
// time-outs (default 0.05).
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "camera/camera.h"
#include "comm/erreg.h"
#include "exchange_bound.h"
#include "platform/time_base.h"
#include "sim_link.h"

namespace {

// What a fault does to one exchange: on which path which codes it may end
// with, and whether it must succeed all the same.
struct Outcome {
    bool mustSucceed;
    std::set<int> ptyCodes;
    std::set<int> libraryCodes;
};

enum class Action {
    kFaults,     // SetFaults with the text
    kPullCable,  // the link goes down before the exchange
};

struct FaultCase {
    const char* name;
    int weight;  // how often, against the other rows
    Action action;
    const char* faults;  // "%d" takes a count drawn from [low, high]
    int low, high;
    bool readsOnly;     // a fault of the reply; a write is not tried with it
    bool linkGoesDown;  // the camera is connected afresh afterwards
    Outcome read;
    Outcome write;
    // The program NAKs the last bad reply too, and the camera answers that
    // NAK with the reply once more; when it lands after the next message's
    // purge, that message's handshake sees STX where it awaits ACK.
    bool leavesLateReply = false;
};

// On the library path a failure the library cannot tell (silence, a link
// gone) reads as code 3: every message starts with a purge, which a library
// port has none of. Where a pulled cable makes the pseudo-terminal hang up,
// the program sees code 11 at once; it may see the time-out first when the
// camera's side closes a moment late on a busy machine.
const Outcome kSuccess{true, {}, {}};
const FaultCase kCases[] = {
    {"none", 40, Action::kFaults, "", 0, 0, false, false, kSuccess, kSuccess},
    {"noise", 10, Action::kFaults, "noise=%d", 1, 20, true, false, kSuccess, kSuccess},
    // A send survives three bad replies. Its fourth is NAKed too, and the
    // camera's repetition either goes in the next send's purge, so that four
    // sends survive fifteen, or meets that send's handshake (code 20).
    {"bad-checksum<4", 6, Action::kFaults, "bad-checksum=%d", 1, 3, true, false, kSuccess,
     kSuccess},
    {"bad-checksum<16",
     4,
     Action::kFaults,
     "bad-checksum=%d",
     4,
     15,
     true,
     false,
     {false, {20}, {20}},
     kSuccess,
     true},
    {"bad-checksum>=16",
     4,
     Action::kFaults,
     "bad-checksum=%d",
     16,
     1000,
     true,
     false,
     {false, {20, 25}, {20, 25}},
     kSuccess,
     true},
    // Four attempts at the handshake: three wrong answers are survived.
    {"bad-ack<4", 10, Action::kFaults, "bad-ack=%d", 1, 3, false, false, kSuccess, kSuccess},
    {"bad-ack>=4",
     4,
     Action::kFaults,
     "bad-ack=%d",
     4,
     1000,
     false,
     false,
     {false, {20}, {20}},
     {false, {20}, {20}}},
    {"garbage",
     4,
     Action::kFaults,
     "garbage",
     0,
     0,
     false,
     false,
     {false, {20}, {20}},
     {false, {20}, {20}}},
    {"silent",
     4,
     Action::kFaults,
     "silent",
     0,
     0,
     false,
     false,
     {false, {5}, {3}},
     {false, {5}, {3}}},
    {"cable-pulled",
     3,
     Action::kPullCable,
     "",
     0,
     0,
     false,
     true,
     {false, {11}, {3}},
     {false, {11}, {3}}},
    {"hang-up",
     4,
     Action::kFaults,
     "hang-up=0",
     0,
     0,
     false,
     true,
     {false, {5, 11}, {3}},
     {false, {5, 11}, {3}}},
    {"cut-reply",
     3,
     Action::kFaults,
     "cut-reply=0",
     0,
     0,
     true,
     true,
     {false, {5, 11}, {3}},
     kSuccess},
};

// An exchange this long has waited for the camera at least once.
constexpr double kWaitedMs = 20.0;
// The CPU that waiting may use, as a share of the time waited.
constexpr double kWaitCpuShare = 0.1;

struct Options {
    long exchanges = 150;
    unsigned long long seed = 0;
    double scale = 0.05;
    std::vector<LinkKind> paths{LinkKind::kPty, LinkKind::kLibrary};
};

double Now(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

struct Figures {
    long exchanges = 0;
    long faults = 0;
    long succeeded = 0;
    std::map<int, long> failuresByCode;
    std::map<std::string, std::pair<long, long>> byCase;  // tried, failed
    double longestRatio = 0;                              // longest exchange against its bound
    double longestMs = 0;
    double longestBoundMs = 0;
    std::string longestCase;
    double wallMs = 0;
    double threadCpuMs = 0;
    // Exchanges that sat out a time-out: their time and CPU, and the
    // largest share of CPU one of them used.
    double waitedWallMs = 0;
    double waitedCpuMs = 0;
    double busiestWait = 0;
    long broken = 0;
};

class Soak {
public:
    Soak(const Options& options, LinkKind path)
        : m_options(options),
          m_path(path),
          m_time(options.scale),
          m_random(options.seed * 2 + (path == LinkKind::kLibrary ? 1 : 0)) {
        for (const FaultCase& c : kCases) {
            m_totalWeight += c.weight;
        }
    }

    Figures Run() {
        Connect();
        const double processStart = Now(CLOCK_PROCESS_CPUTIME_ID);
        const double wallStart = Now(CLOCK_MONOTONIC);
        for (long i = 0; i < m_options.exchanges && m_camera; ++i) {
            Exchange(i);
        }
        m_figures.wallMs = Now(CLOCK_MONOTONIC) - wallStart;
        m_processCpuMs = Now(CLOCK_PROCESS_CPUTIME_ID) - processStart;
        if (m_figures.waitedCpuMs > kWaitCpuShare * m_figures.waitedWallMs) {
            Broken("exchanges that waited used " + std::to_string(m_figures.waitedCpuMs) +
                   " ms of CPU in " + std::to_string(m_figures.waitedWallMs) + " ms");
        }
        m_camera.reset();
        m_link.reset();
        return m_figures;
    }

    double ProcessCpuMs() const { return m_processCpuMs; }

private:
    void Connect() {
        if (m_camera) {
            m_camera->Close();
        }
        m_camera.reset();
        m_link = SimLink::Make(m_path, sim::CameraConfig{});
        m_camera = std::make_unique<CCamera>();
        m_camera->SetTimeBase(m_time);
        if (!m_link->Open(*m_camera) ||
            (m_path == LinkKind::kLibrary && !m_camera->IsLibraryOpen())) {
            Broken("the simulated camera would not open");
            m_camera.reset();
        }
        // A fresh camera holds its own values.
        m_known.assign(kSettingCount, std::nullopt);
    }

    const FaultCase& Draw() {
        int pick = std::uniform_int_distribution<int>(0, m_totalWeight - 1)(m_random);
        for (const FaultCase& c : kCases) {
            if (pick < c.weight) {
                return c;
            }
            pick -= c.weight;
        }
        return kCases[0];
    }

    int DrawSetting() {
        for (;;) {
            const int i = std::uniform_int_distribution<int>(0, kSettingCount - 1)(m_random);
            const SettingRow& row = GetSettingRow(i);
            // The white-balance mode changes in the camera on its own: a 3
            // written starts the balance, which reads as 3 while it runs
            // and as 1 once done.
            if ((row.flags & kWriteFlag) && (row.flags & kReadFlag) && i != kSetWhiteBalanceMode) {
                return i;
            }
        }
    }

    void Exchange(long number) {
        const FaultCase* fault = &Draw();
        const bool read = std::bernoulli_distribution(0.5)(m_random) || fault->readsOnly;
        const int setting = DrawSetting();
        const SettingRow& row = GetSettingRow(setting);
        const int value = std::uniform_int_distribution<int>(row.minimum, row.maximum)(m_random);

        std::string error;
        char faults[64];
        std::snprintf(faults, sizeof faults, fault->faults,
                      std::uniform_int_distribution<int>(fault->low, fault->high)(m_random));
        if (!m_link->Core().SetFaults(faults, &error)) {
            Broken("fault text refused: " + error);
            return;
        }
        if (fault->action == Action::kPullCable) {
            m_link->DropLink();
        }

        const int before = m_camera->GetValue(setting);
        const double wallStart = Now(CLOCK_MONOTONIC);
        const double cpuStart = Now(CLOCK_THREAD_CPUTIME_ID);
        const CResult<int> result =
            read ? m_camera->ReadSetting(setting) : m_camera->WriteSetting(setting, value);
        const double wall = Now(CLOCK_MONOTONIC) - wallStart;
        const double cpu = Now(CLOCK_THREAD_CPUTIME_ID) - cpuStart;

        ++m_figures.exchanges;
        m_figures.faults += fault->faults[0] != '\0' || fault->action != Action::kFaults;
        m_figures.threadCpuMs += cpu;
        auto& tally = m_figures.byCase[fault->name];
        ++tally.first;

        const std::string what = std::string(read ? "read" : "write") + " of setting " +
                                 std::to_string(setting) + " with " + fault->name + " (" + faults +
                                 "), exchange " + std::to_string(number);
        const bound::Clock clock{m_options.scale, 5.0};
        const double limit = read ? bound::TransactMs(clock, 14) : bound::DeliverMs(clock, 14);
        if (wall / limit > m_figures.longestRatio) {
            m_figures.longestRatio = wall / limit;
            m_figures.longestMs = wall;
            m_figures.longestBoundMs = limit;
            m_figures.longestCase = what;
        }
        if (wall > limit) {
            Broken(what + ": took " + std::to_string(wall) + " ms, bound " + std::to_string(limit));
        }
        // Waiting is sleeping; a wait that spins uses the CPU as long as it
        // waits. Judged over every exchange that waited, so that one the
        // machine was slow to schedule does not count as spinning.
        if (wall >= kWaitedMs) {
            m_figures.waitedWallMs += wall;
            m_figures.waitedCpuMs += cpu;
            m_figures.busiestWait = std::max(m_figures.busiestWait, cpu / wall);
        }

        const Outcome& expected = read ? fault->read : fault->write;
        const bool lateReplyDue = m_lateReplyDue;
        m_lateReplyDue = fault->leavesLateReply && !result.Ok();
        if (result.Ok()) {
            ++m_figures.succeeded;
            CheckValue(read, setting, value, what);
        } else {
            ++tally.second;
            const int code = result.Code();
            ++m_figures.failuresByCode[code];
            const auto& allowed =
                m_path == LinkKind::kPty ? expected.ptyCodes : expected.libraryCodes;
            const bool lateReply = lateReplyDue && code == kErrUnexpected;
            if (!lateReply && (expected.mustSucceed || allowed.count(code) == 0)) {
                Broken(what + ": failed with code " + std::to_string(code));
            }
            if (m_camera->GetValue(setting) != before) {
                Broken(what + ": a failure changed the settings image");
            }
            // A write may have reached the camera before its answer was lost.
            if (!read) {
                m_known[setting].reset();
            }
        }

        std::string cleared;
        m_link->Core().SetFaults("", &cleared);
        if (fault->linkGoesDown || (!result.Ok() && fault->action == Action::kPullCable)) {
            Connect();
        }
    }

    void CheckValue(bool read, int setting, int value, const std::string& what) {
        if (!read) {
            m_known[setting] = value;
            if (m_camera->GetValue(setting) != value) {
                Broken(what + ": the image does not hold the value written");
            }
            return;
        }
        const int got = m_camera->GetValue(setting);
        if (m_known[setting] && *m_known[setting] != got) {
            Broken(what + ": read " + std::to_string(got) + ", camera was given " +
                   std::to_string(*m_known[setting]));
        }
        m_known[setting] = got;
    }

    void Broken(const std::string& text) {
        if (++m_figures.broken <= 20) {
            std::fprintf(stderr, "%s: %s\n", LinkName(m_path), text.c_str());
        }
    }

    const Options& m_options;
    const LinkKind m_path;
    const platform::TimeBase m_time;  // the options' time scale
    std::mt19937_64 m_random;
    int m_totalWeight = 0;
    std::unique_ptr<SimLink> m_link;
    std::unique_ptr<CCamera> m_camera;
    std::vector<std::optional<int>> m_known;
    Figures m_figures;
    double m_processCpuMs = 0;
    bool m_lateReplyDue = false;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (value == nullptr) {
            return false;
        }
        ++i;
        char* end = nullptr;
        if (arg == "--exchanges") {
            options.exchanges = std::strtol(value, &end, 10);
        } else if (arg == "--seed") {
            options.seed = std::strtoull(value, &end, 10);
        } else if (arg == "--scale") {
            options.scale = std::strtod(value, &end);
        } else if (arg == "--paths") {
            const std::string paths = value;
            options.paths.clear();
            if (paths.find("pty") != std::string::npos) {
                options.paths.push_back(LinkKind::kPty);
            }
            if (paths.find("library") != std::string::npos) {
                options.paths.push_back(LinkKind::kLibrary);
            }
            end = const_cast<char*>(value) + paths.size();
        } else {
            return false;
        }
        if (end == nullptr || *end != '\0') {
            return false;
        }
    }
    return options.exchanges > 0 && options.scale > 0 && options.scale <= 1 &&
           !options.paths.empty();
}

void Print(LinkKind path, const Figures& f, double processCpuMs) {
    std::printf("%s: %ld exchanges, %ld with a fault, %ld succeeded, %ld failed\n", LinkName(path),
                f.exchanges, f.faults, f.succeeded, f.exchanges - f.succeeded);
    std::printf("  failures by code:");
    for (const auto& [code, count] : f.failuresByCode) {
        std::printf(" %d: %ld", code, count);
    }
    std::printf("\n  by fault (tried/failed):");
    for (const auto& [name, tally] : f.byCase) {
        std::printf(" %s %ld/%ld", name.c_str(), tally.first, tally.second);
    }
    std::printf("\n  longest exchange against its bound: %.1f ms of %.1f ms (%.1f%%), %s\n",
                f.longestMs, f.longestBoundMs, 100.0 * f.longestRatio, f.longestCase.c_str());
    std::printf(
        "  %.1f s in all; CPU: program thread %.1f%%, whole process (camera included) "
        "%.1f%%\n",
        f.wallMs / 1000, 100.0 * f.threadCpuMs / f.wallMs, 100.0 * processCpuMs / f.wallMs);
    std::printf("  waiting: %.1f s in exchanges that waited, %.2f%% CPU (at most %.2f%% in one)\n",
                f.waitedWallMs / 1000,
                f.waitedWallMs > 0 ? 100.0 * f.waitedCpuMs / f.waitedWallMs : 0.0,
                100.0 * f.busiestWait);
    std::printf("  broken promises: %ld\n", f.broken);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    options.seed = std::random_device{}();
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: fault_soak [--exchanges N] [--seed S] [--scale X] "
                     "[--paths pty,library]\n");
        return 2;
    }
    std::printf("fault soak: seed %llu, time scale %g\n", options.seed, options.scale);
    long broken = 0;
    for (LinkKind path : options.paths) {
        Soak soak(options, path);
        const Figures figures = soak.Run();
        Print(path, figures, soak.ProcessCpuMs());
        broken += figures.broken;
    }
    std::fflush(stdout);
    return broken == 0 ? 0 : 1;
}
