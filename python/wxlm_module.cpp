// The Python module wxlm: wxlm-cli's core for test and production-line
// scripts. Every exchange with a camera runs with the interpreter's lock
// released, so the script's other threads go on while the line waits, and
// Ctrl+C ends a call within a fraction of a second, whatever the line does.
#include <unistd.h>

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "camera/cam_info.h"
#include "camera/setting_table.h"
#include "camera_search.h"
#include "comm/byte_trace.h"
#include "comm/erreg.h"
#include "line_users.h"
#include "platform/clock.h"
#include "platform/stop_request.h"
#include "session/line_worker.h"
#include "setting_info.h"
#include "setting_names.h"
#include "settings_files.h"
#include "tool_camera.h"
#include "wxlm_version.h"

namespace py = pybind11;

namespace {

// The module's exception classes and its enum of error codes, made once
// when it is imported and kept for the life of the process.
PyObject* g_cameraError = nullptr;
PyObject* g_portError = nullptr;
PyObject* g_deadlineExceeded = nullptr;
PyObject* g_errorCode = nullptr;

// The Python names of the error codes, indexed by the code.
struct CodeName {
    ErrorCode code;
    const char* name;
};

constexpr CodeName kCodeNames[] = {
    {kErrNone, "NONE"},
    {kErrSoftware, "SOFTWARE"},
    {kErrPortNumber, "PORT_NUMBER"},
    {kErrPortNotOpen, "PORT_NOT_OPEN"},
    {kErrCannotOpen, "CANNOT_OPEN"},
    {kErrTimeout, "TIMEOUT"},
    {kErrByteCount, "BYTE_COUNT"},
    {kErrOverlap, "OVERLAP"},
    {kErrPurge, "PURGE"},
    {kErrBreak, "BREAK"},
    {kErrFrame, "FRAMING"},
    {kErrIo, "IO"},
    {kErrMode, "MODE"},
    {kErrOverrun, "OVERRUN"},
    {kErrRxOver, "RX_OVERFLOW"},
    {kErrParity, "PARITY"},
    {kErrTxFull, "TX_FULL"},
    {kErrNotSelected, "NOT_SELECTED"},
    {kErrDeviceTimeout, "DEVICE_TIMEOUT"},
    {kErrOutOfPaper, "OUT_OF_PAPER"},
    {kErrUnexpected, "UNEXPECTED_CHARACTER"},
    {kErrReplySize, "REPLY_SIZE"},
    {kErrNoStx, "NO_STX"},
    {kErrNoEtx, "NO_ETX"},
    {kErrNotHex, "NOT_HEX"},
    {kErrChecksum, "CHECKSUM"},
    {kErrMessageSize, "MESSAGE_SIZE"},
    {kErrReplyTooLong, "REPLY_TOO_LONG"},
};
static_assert(std::size(kCodeNames) == kErrorCodeCount, "every code has a name");

constexpr bool NamesFollowTheCodes() {
    for (int i = 0; i < kErrorCodeCount; ++i) {
        if (kCodeNames[i].code != i) {
            return false;
        }
    }
    return true;
}
static_assert(NamesFollowTheCodes(), "the names are indexed by the code");

// The codes that say the port (or the library) could not be had at all:
// the script's OSError, as any file that will not open is.
bool PortCode(int code) {
    return code == kErrCannotOpen || code == kErrPortNumber;
}

// code as a member of wxlm.ErrorCode; a number that is none stays a number.
py::object CodeObject(int code) {
    if (code < 0 || code >= kErrorCodeCount) {
        return py::int_(code);
    }
    return py::reinterpret_borrow<py::object>(g_errorCode)(code);
}

[[noreturn]] void RaiseCameraError(const ToolCamera::Failure& failure) {
    PyObject* type = g_cameraError;
    if (failure.deadline) {
        type = g_deadlineExceeded;
    } else if (PortCode(failure.code)) {
        type = g_portError;
    }
    // The message as the program words it, and the system's reason after
    // it: a log line or a test report shows both.
    const std::string text =
        failure.detail.empty() ? failure.text : failure.text + ": " + failure.detail;
    py::object error = py::reinterpret_borrow<py::object>(type)(text);
    error.attr("code") = CodeObject(failure.code);
    error.attr("message") = failure.text;
    error.attr("detail") =
        failure.detail.empty() ? py::object(py::none()) : py::str(failure.detail);
    PyErr_SetObject(type, error.ptr());
    throw py::error_already_set();
}

// The message names the file already, with the system's reason.
[[noreturn]] void RaiseOsError(const std::string& message) {
    PyErr_SetString(PyExc_OSError, message.c_str());
    throw py::error_already_set();
}

// The model of a model number; a number of no model is refused.
const CameraModel& KnownModel(int number) {
    const CameraModel* model = CameraModel::Numbered(number);
    if (model == nullptr) {
        throw py::value_error("model takes 730, 410 or 260, not " + std::to_string(number));
    }
    return *model;
}

// A Python int as a 64-bit number; one beyond that range is made the
// smallest or largest, which every check of a range then refuses.
long long WholeNumber(const py::handle& number) {
    int overflow = 0;
    const long long value = PyLong_AsLongLongAndOverflow(number.ptr(), &overflow);
    if (overflow != 0) {
        return overflow > 0 ? LLONG_MAX : LLONG_MIN;
    }
    return value;
}

// A path as the system takes it: a NUL would cut it short.
std::string PathText(const std::string& path) {
    if (path.find('\0') != std::string::npos) {
        throw py::value_error("a file name cannot hold a NUL character");
    }
    return path;
}

std::string TypeName(const py::handle& object) {
    return py::str(py::type::of(object).attr("__name__"));
}

// A file name as a script gives it: a str, bytes or os.PathLike (a
// pathlib.Path), in the bytes the system takes, as open() does.
std::string FilePath(const py::handle& given, const char* what) {
    const bool pathLike = py::isinstance<py::str>(given) || py::isinstance<py::bytes>(given) ||
                          py::hasattr(given, "__fspath__");
    if (!pathLike) {
        throw py::type_error(std::string(what) + " takes a file name (str or os.PathLike), not " +
                             TypeName(given));
    }
    const py::bytes encoded = py::module_::import("os").attr("fsencode")(given);
    return PathText(std::string(encoded));
}

// The (key, value) pairs of a mapping of settings: a dict, or any
// collections.abc.Mapping, a read-only types.MappingProxyType included.
// Each value is looked up by its key, as the protocol of a mapping has it,
// whatever its items() would give.
std::vector<std::pair<py::object, py::object>> MappingItems(const py::handle& settings,
                                                            const char* what) {
    const py::object mapping = py::module_::import("collections.abc").attr("Mapping");
    if (!py::isinstance(settings, mapping)) {
        throw py::type_error(std::string(what) + " takes a mapping of settings, not " +
                             TypeName(settings));
    }
    std::vector<std::pair<py::object, py::object>> items;
    for (const py::handle key : py::list(py::reinterpret_borrow<py::object>(settings))) {
        items.emplace_back(py::reinterpret_borrow<py::object>(key), settings[key]);
    }
    return items;
}

// A setting as a script names it: an index, a name or a key of read_all.
int SettingIndex(const py::handle& setting) {
    if (py::isinstance<py::str>(setting)) {
        const CResultOf<int, std::string> index = ResolveSetting(setting.cast<std::string>());
        if (!index) {
            throw py::value_error(index.Error());
        }
        return index.Value();
    }
    if (py::isinstance<py::int_>(setting)) {
        const long long index = WholeNumber(setting);
        if (index < 0 || index >= kSettingCount) {
            throw py::value_error("setting index " + std::string(py::str(setting)) +
                                  " is outside 0..76");
        }
        return static_cast<int>(index);
    }
    throw py::type_error("a setting is an index or a name, not " + TypeName(setting));
}

int32_t SettingValue(const py::handle& value, int index) {
    if (!py::isinstance<py::int_>(value)) {
        throw py::type_error("the value of setting " + std::to_string(index) + " is not an int");
    }
    const long long number = WholeNumber(value);
    if (number < INT32_MIN || number > INT32_MAX) {
        throw py::value_error("the value of setting " + std::to_string(index) +
                              " does not fit in 32 bits");
    }
    return static_cast<int32_t>(number);
}

using GivenSettings = std::array<std::optional<int32_t>, kSettingCount>;

// The settings of a dictionary by index, each given once at most.
GivenSettings Given(const py::handle& settings, const char* what) {
    GivenSettings given;
    for (const auto& [key, value] : MappingItems(settings, what)) {
        const int index = SettingIndex(key);
        if (given[static_cast<size_t>(index)]) {
            throw py::value_error("setting " + std::to_string(index) + " (" + SettingKey(index) +
                                  ") is given twice");
        }
        given[static_cast<size_t>(index)] = SettingValue(value, index);
    }
    return given;
}

// Every setting with one of the flags in required must be given: a file or
// a camera is never given a value nobody chose, nor a comparison made
// without one. whose: "the settings", "the second settings".
void Require(const GivenSettings& given, uint8_t required, const std::string& whose) {
    for (int i = 0; i < kSettingCount; ++i) {
        if (!given[static_cast<size_t>(i)] && (GetSettingRow(i).flags & required) != 0) {
            throw py::value_error(whose + " lack \"" + SettingKey(i) + "\" (" + std::to_string(i) +
                                  ")");
        }
    }
}

// Reads a dictionary of settings into values; every setting with one of
// the flags in required must be in it.
void TakeSettings(const py::handle& settings, const char* what, uint8_t required,
                  CSettingsFile::Values& values) {
    const GivenSettings given = Given(settings, what);
    Require(given, required, "the settings");
    for (int i = 0; i < kSettingCount; ++i) {
        if (const auto& value = given[static_cast<size_t>(i)]) {
            values[static_cast<size_t>(i)] = *value;
        }
    }
}

// index -> value for the settings with one of flags, or all when 0.
py::dict SettingsDict(const CSettingsFile::Values& values, uint8_t flags) {
    py::dict settings;
    for (int i = 0; i < kSettingCount; ++i) {
        if (flags == 0 || (GetSettingRow(i).flags & flags) != 0) {
            settings[py::str(SettingKey(i))] = values[static_cast<size_t>(i)];
        }
    }
    return settings;
}

// A set with any value its setting does not take on model goes nowhere:
// ValueError, done first, then one line a setting.
void RefuseOutside(const CSettingsFile::Values& values, const CameraModel& model,
                   const std::string& done) {
    const std::vector<std::string> lines = OutsideSettings(values, model);
    if (lines.empty()) {
        return;
    }
    std::string text = done + ": " + (lines.size() == 1 ? "a value is" : "values are") +
                       " outside what the settings take";
    for (const std::string& line : lines) {
        text += "\n" + line;
    }
    throw py::value_error(text);
}

// what: "deadline", "timeout".
uint32_t DeadlineMs(const std::optional<double>& seconds, const char* what = "deadline") {
    if (!seconds) {
        return 0;
    }
    if (!std::isfinite(*seconds) || *seconds <= 0 || *seconds > 1000000) {
        throw py::value_error(std::string(what) + " takes seconds above 0 and up to 1000000");
    }
    return static_cast<uint32_t>(std::max(1.0, std::round(*seconds * 1000)));
}

// The logger "wxlm", taken when the module is imported: loggers live as
// long as the process.
PyObject* g_logger = nullptr;
constexpr int kDebugLevel = 10;  // logging.DEBUG

// A trace of the bytes of a connection to the logger "wxlm", or none when
// it would not take a DEBUG record: a script that does not ask pays nothing
// on the line. The lines read as wxlm-cli --trace writes them, with the
// milliseconds since startMs; port goes into each record as its attribute
// "port". Called on the line's thread, which takes the interpreter's lock
// for each line while the calling thread waits without it.
CComm::TraceSink TraceIfLogged(uint32_t startMs, const std::string& port) {
    if (!py::handle(g_logger).attr("isEnabledFor")(kDebugLevel).cast<bool>()) {
        return {};
    }
    return [startMs, port](CComm::TraceDirection direction, const uint8_t* data, int count) {
        std::string line =
            CByteTrace::FormatLine(platform::TickCount() - startMs, direction, data, count);
        line.pop_back();  // a record is a line of its own
        const py::gil_scoped_acquire locked;
        try {
            py::dict extra;
            extra["port"] = py::reinterpret_steal<py::str>(PyUnicode_DecodeFSDefaultAndSize(
                port.data(), static_cast<Py_ssize_t>(port.size())));
            py::handle(g_logger).attr("debug")("%s", line, py::arg("extra") = extra);
        } catch (py::error_already_set& error) {
            // A handler that fails is the logging's business, never the
            // camera's: the exchange goes on.
            error.discard_as_unraisable("wxlm's trace to the logger \"wxlm\"");
        }
    };
}

// How often a call that waits for the line lets Python handle its signals.
constexpr std::chrono::milliseconds kSignalCheck{50};

// Runs work on line's thread while this one waits for it without the
// interpreter's lock. Python runs its signal handlers only on the main
// thread and only while it holds the lock, so the wait takes the lock every
// kSignalCheck to let them run: Ctrl+C is not held up until the camera
// answers. A handler that raises (KeyboardInterrupt) stops the work at once
// through stop, and its exception goes up as soon as the work has ended,
// which a stop request makes a matter of milliseconds. Returns what work
// returned.
template <typename Work>
auto RunStoppable(CLineWorker& line, platform::StopRequest& stop, Work&& work) {
    using Result = decltype(work());
    struct Completion {
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
        // None when the work threw.
        std::optional<Result> result;
        // What the work threw (no memory left), thrown again here.
        std::exception_ptr thrown;
    };
    const auto completion = std::make_shared<Completion>();
    stop.Clear();
    line.Post([&work, completion] {
        std::optional<Result> result;
        std::exception_ptr thrown;
        try {
            result.emplace(work());
        } catch (...) {
            thrown = std::current_exception();
        }
        {
            const std::lock_guard<std::mutex> lock(completion->mutex);
            completion->result = std::move(result);
            completion->thrown = thrown;
            completion->done = true;
        }
        completion->ended.notify_all();
    });
    bool raised = false;
    for (;;) {
        {
            const py::gil_scoped_release unlocked;
            std::unique_lock<std::mutex> lock(completion->mutex);
            if (completion->ended.wait_for(lock, kSignalCheck,
                                           [&completion] { return completion->done; })) {
                break;
            }
        }
        if (!raised && PyErr_CheckSignals() != 0) {
            raised = true;
            stop.Request();
        }
    }
    if (raised) {
        throw py::error_already_set();
    }
    if (completion->thrown) {
        std::rethrow_exception(completion->thrown);
    }
    return std::move(*completion->result);
}

// A use of the process's ways to cameras (see LineUsers) for as long as it
// lives.
class LineUse {
public:
    explicit LineUse(bool library) : m_library(library) {
        if (const auto entered = LineUsers::Instance().Enter(library); !entered) {
            throw std::runtime_error(entered.Error().text);
        }
    }
    ~LineUse() { LineUsers::Instance().Leave(m_library); }
    LineUse(const LineUse&) = delete;
    LineUse& operator=(const LineUse&) = delete;

private:
    bool m_library;
};

// The value of a camera call's result: what Camera::Call() returns.
template <typename Result>
struct CallValue;
template <typename T>
struct CallValue<CResultOf<T, ToolCamera::Failure>> {
    using Type = T;
};

// The Python object: one camera, one call at a time. Its calls run on a
// thread of its own (RunStoppable), always the same one, as a board's
// library may expect.
class Camera {
public:
    Camera(const CameraLink& link, const CameraModel& model, uint32_t deadlineMs)
        : m_port(link.kind == CameraLink::Kind::kCom ? "COM" + std::to_string(link.comPort)
                                                     : link.path),
          m_baud(link.kind == CameraLink::Kind::kLibrary ? 0 : link.baud),
          m_model(model.number),
          m_line(std::make_unique<CLineWorker>()),
          m_use(std::make_unique<LineUse>(link.kind == CameraLink::Kind::kLibrary)),
          m_camera(
              std::make_unique<ToolCamera>(model.code, std::chrono::milliseconds(deadlineMs))) {
        m_camera->SetStopRequest(&m_stop);
        Call([&](ToolCamera& camera) { return camera.Open(link); }, 0);
    }

    // The device, "COM3", or the library's file, as the system names it.
    py::str Port() const {
        return py::reinterpret_steal<py::str>(PyUnicode_DecodeFSDefaultAndSize(
            m_port.data(), static_cast<Py_ssize_t>(m_port.size())));
    }
    // None for a library, which has no speed of its own.
    py::object Baud() const { return m_baud == 0 ? py::object(py::none()) : py::int_(m_baud); }
    int Model() const { return m_model; }

    std::string Repr() {
        const std::string baud = m_baud == 0 ? "None" : std::to_string(m_baud);
        return "<wxlm.Camera port=" + std::string(py::repr(Port())) + " baud=" + baud +
               " model=" + std::to_string(m_model) + (Closed() ? " closed>" : ">");
    }

    py::dict ReadAll(const std::optional<double>& timeout) {
        const CSettingsFile::Values values =
            Call([](ToolCamera& camera) { return camera.ReadAll(); }, TimeoutMs(timeout));
        return SettingsDict(values, kReadFlag);
    }

    int32_t Get(const py::object& setting, const std::optional<double>& timeout) {
        const int index = SettingIndex(setting);
        return Call([index](ToolCamera& camera) { return camera.Get(index); }, TimeoutMs(timeout));
    }

    void Set(const py::object& setting, const py::object& value,
             const std::optional<double>& timeout) {
        const int index = SettingIndex(setting);
        const int32_t number = SettingValue(value, index);
        if (!SettingValueAllowed(index, number, ModelOf())) {
            throw py::value_error(OutsideRangeText(index, std::to_string(number), ModelOf()));
        }
        Call([&](ToolCamera& camera) { return camera.Set(index, number); }, TimeoutMs(timeout));
    }

    void WriteAll(const py::object& settings, const std::optional<double>& timeout) {
        CSettingsFile::Values values{};
        TakeSettings(settings, "write_all()", kWriteFlag, values);
        RefuseOutside(values, ModelOf(), "nothing was sent");
        Call([&](ToolCamera& camera) { return camera.WriteAll(values); }, TimeoutMs(timeout));
    }

    void Send(const std::string& message, const std::optional<double>& timeout) {
        Call([&](ToolCamera& camera) { return camera.Send(message); }, TimeoutMs(timeout));
    }

    std::string Transact(const std::string& message, const std::optional<double>& timeout) {
        return Call([&](ToolCamera& camera) { return camera.Transact(message); },
                    TimeoutMs(timeout));
    }

    void Close() {
        // Before the turn: the thread that held it went with the fork.
        if (LetGoIfInherited()) {
            return;
        }
        const Turn turn(*this);
        if (!m_camera) {
            return;
        }
        // Interrupted or not, the closing has run to its end when the wait
        // returns; the camera is closed either way.
        struct Forget {
            Camera& owner;
            ~Forget() {
                owner.m_camera.reset();
                owner.m_use.reset();
            }
        } forget{*this};
        RunStoppable(*m_line, m_stop, [this] {
            m_camera->Close();
            return 0;
        });
    }

    bool Closed() {
        LetGoIfInherited();
        return !m_camera;
    }

private:
    // In a process forked from the one that opened it the camera is
    // closed: its line, and the thread its calls run on, are the other
    // process's. A call that was under way there at the fork never ends
    // here, so nothing here waits for it or for the thread. True when the
    // camera was let go of now or before.
    bool LetGoIfInherited() {
        if (getpid() == m_opener) {
            return false;
        }
        if (m_camera) {
            // Not a byte on the line, not a call to the board's library.
            m_camera->Abandon();
            m_camera.reset();
            // The thread is not there to be joined, and this process's
            // count of the ways to cameras started afresh at the fork.
            static_cast<void>(m_line.release());
            static_cast<void>(m_use.release());
        }
        m_busy = false;
        return true;
    }

    void RefuseInherited() {
        if (LetGoIfInherited()) {
            throw py::value_error(
                "the camera is closed in this process: it was opened by process " +
                std::to_string(m_opener) +
                ", whose line it is; open it again here if that one has closed it");
        }
    }

    // One call at a time: a second thread's call is refused rather than
    // mixed into the first one's exchanges on the line.
    class Turn {
    public:
        explicit Turn(Camera& owner) : m_owner(owner) {
            if (m_owner.m_busy.exchange(true)) {
                throw std::runtime_error(
                    "this Camera is in use by another thread; a Camera is not shared between "
                    "threads");
            }
        }
        ~Turn() { m_owner.m_busy = false; }
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;

    private:
        Camera& m_owner;
    };

    const CameraModel& ModelOf() {
        RefuseInherited();
        if (!m_camera) {
            throw py::value_error("the camera is closed");
        }
        return m_camera->Model();
    }

    static uint32_t TimeoutMs(const std::optional<double>& seconds) {
        return DeadlineMs(seconds, "timeout");
    }

    // Runs work on the line's thread, bounded by timeoutMs, or by the
    // deadline of open() when 0: its value, or its failure raised.
    template <typename Work,
              typename Value = typename CallValue<std::invoke_result_t<Work, ToolCamera&>>::Type>
    Value Call(Work work, uint32_t timeoutMs) {
        RefuseInherited();
        const Turn turn(*this);
        if (!m_camera) {
            throw py::value_error("the camera is closed");
        }
        const CComm::TraceSink trace = TraceIfLogged(m_openedMs, m_port);
        auto result = RunStoppable(*m_line, m_stop, [&] {
            // The trace is this call's: whether the logger takes DEBUG
            // records is asked again at the next.
            struct Traced {
                ToolCamera& camera;
                ~Traced() { camera.SetTrace(nullptr); }
            } traced{*m_camera};
            m_camera->SetTrace(trace);
            m_camera->LimitNextCall(std::chrono::milliseconds(timeoutMs));
            return work(*m_camera);
        });
        if (!result) {
            RaiseCameraError(result.Error());
        }
        if constexpr (!std::is_void_v<Value>) {
            return std::move(result).Value();
        }
    }

    std::atomic<bool> m_busy{false};
    const pid_t m_opener = getpid();
    const std::string m_port;
    const int m_baud;  // 0 for a library
    const int m_model;
    // Where the trace's times count from, as wxlm-cli's count from its start.
    const uint32_t m_openedMs = platform::TickCount();
    // Declared before the camera, which watches it, and the thread its
    // calls run on: both go after the camera.
    platform::StopRequest m_stop;
    std::unique_ptr<CLineWorker> m_line;
    std::unique_ptr<LineUse> m_use;
    std::unique_ptr<ToolCamera> m_camera;
};

std::unique_ptr<Camera> Open(const py::object& port, const std::optional<int>& com,
                             const py::object& library, int baud, int model,
                             const std::optional<double>& deadline) {
    const int named = (port.is_none() ? 0 : 1) + (com ? 1 : 0) + (library.is_none() ? 0 : 1);
    if (named != 1) {
        throw py::value_error("name one of port, com and library");
    }
    if (baud != 9600 && baud != 19200 && baud != 38400) {
        throw py::value_error("baud takes 9600, 19200 or 38400, not " + std::to_string(baud));
    }
    CameraLink link;
    link.baud = baud;
    if (!port.is_none()) {
        link.kind = CameraLink::Kind::kDevice;
        link.path = FilePath(port, "port");
    } else if (!library.is_none()) {
        link.kind = CameraLink::Kind::kLibrary;
        link.path = FilePath(library, "library");
    } else {
        if (*com < 1 || *com > CComm::kMaxPort) {
            throw py::value_error("com takes a port number from 1 to 10, not " +
                                  std::to_string(*com));
        }
        link.comPort = *com;
    }
    // An empty text names nothing: an empty device would be no device, an
    // empty library the program itself.
    if (link.kind != CameraLink::Kind::kCom && link.path.empty()) {
        throw py::value_error("port and library need a file name, not an empty text");
    }
    return std::make_unique<Camera>(link, KnownModel(model), DeadlineMs(deadline));
}

// One value or a list (or tuple) of them, as detect takes its places.
std::vector<py::handle> OneOrMore(const py::object& given) {
    if (given.is_none()) {
        return {};
    }
    if (py::isinstance<py::list>(given) || py::isinstance<py::tuple>(given)) {
        std::vector<py::handle> items;
        for (const py::handle item : given) {
            items.push_back(item);
        }
        return items;
    }
    return {given};
}

py::list Detect(const py::object& port, const py::object& com, const py::object& library,
                const std::optional<int>& baud) {
    std::vector<CameraLink> links;
    for (const py::handle item : OneOrMore(com)) {
        if (!py::isinstance<py::int_>(item) || py::isinstance<py::bool_>(item)) {
            throw py::type_error("com takes a port number or a list of them, not " +
                                 TypeName(item));
        }
        const long long number = WholeNumber(item);
        if (number < 1 || number > CComm::kMaxPort) {
            throw py::value_error("com takes a port number from 1 to 10, not " +
                                  std::string(py::str(item)));
        }
        links.push_back({CameraLink::Kind::kCom, static_cast<int>(number), "", 0});
    }
    for (const py::handle item : OneOrMore(port)) {
        links.push_back({CameraLink::Kind::kDevice, 0, FilePath(item, "port"), 0});
    }
    const std::vector<py::handle> libraries = OneOrMore(library);
    for (const py::handle item : libraries) {
        links.push_back({CameraLink::Kind::kLibrary, 0, FilePath(item, "library"), 0});
    }
    for (const CameraLink& link : links) {
        if (link.kind != CameraLink::Kind::kCom && link.path.empty()) {
            throw py::value_error("port and library need a file name, not an empty text");
        }
    }
    if (baud && *baud != 9600 && *baud != 19200 && *baud != 38400) {
        throw py::value_error("baud takes 9600, 19200 or 38400, not " + std::to_string(*baud));
    }
    const std::vector<int> bauds = baud ? std::vector<int>{*baud}
                                        : std::vector<int>(std::begin(CCameraDetector::kBauds),
                                                           std::end(CCameraDetector::kBauds));
    const LineUse use(!libraries.empty());
    std::vector<CCameraSearch::Result> found;
    platform::StopRequest stop;
    CLineWorker line;
    const CComm::TraceSink trace = TraceIfLogged(platform::TickCount(), "");
    RunStoppable(line, stop, [&] {
        ToolCamera camera(kModelLM260, std::chrono::milliseconds(0));
        camera.SetStopRequest(&stop);
        camera.SetTrace(trace);
        // A stop that cuts the search short is RunStoppable's to raise.
        static_cast<void>(
            camera.Search(CCameraSearch(links, bauds), [&](const CCameraSearch::Result& result) {
                if (result.attempt.outcome == CCameraDetector::Attempt::Outcome::kFound) {
                    found.push_back(result);
                }
            }));
        return 0;
    });
    py::list cameras;
    for (const CCameraSearch::Result& result : found) {
        const py::object speed =
            result.attempt.baud > 0 ? py::object(py::int_(result.attempt.baud)) : py::none();
        cameras.append(py::make_tuple(result.label, result.where, speed, result.attempt.model));
    }
    return cameras;
}

py::dict Load(const py::object& path) {
    const std::string file = FilePath(path, "load()");
    const auto loaded = [&file] {
        const py::gil_scoped_release unlocked;
        return LoadSettingsFile(file);
    }();
    if (!loaded) {
        const SettingsFileProblem& problem = loaded.Error();
        switch (problem.kind) {
            case SettingsFileProblem::Kind::kCannotRead:
                RaiseOsError(problem.message);
            case SettingsFileProblem::Kind::kFormat:
                throw py::value_error(problem.message);
        }
    }
    return SettingsDict(loaded.Value(), 0);
}

// What diff() found: the settings that differ, and which were compared.
struct Comparison {
    std::string rule;
    py::list differences;  // (key, first, second)
};

// By default the settings a write of all settings sets, which both must
// hold; with all, every setting both hold.
Comparison Diff(const py::object& first, const py::object& second, bool all) {
    const GivenSettings a = Given(first, "diff()");
    const GivenSettings b = Given(second, "diff()");
    Require(a, kWriteFlag, "the first settings");
    Require(b, kWriteFlag, "the second settings");
    Comparison comparison;
    int compared = 0;
    for (int i = 0; i < kSettingCount; ++i) {
        const auto at = static_cast<size_t>(i);
        const bool written = (GetSettingRow(i).flags & kWriteFlag) != 0;
        if ((!all && !written) || !a[at] || !b[at]) {
            continue;
        }
        ++compared;
        if (*a[at] != *b[at]) {
            comparison.differences.append(py::make_tuple(SettingKey(i), *a[at], *b[at]));
        }
    }
    comparison.rule =
        all ? "all " + std::to_string(compared) + " settings both hold"
            : ComparedText(CSettingsFile::Against::kFile, CSettingsFile::Scope::kWritten);
    return comparison;
}

void Save(const py::object& path, const py::object& settings, int model) {
    const std::string file = FilePath(path, "save()");
    CSettingsFile::Values values{};
    const CameraModel& chosen = KnownModel(model);
    // A setting the camera is not read for keeps the model's default, as a
    // file saved from a read of the camera holds it.
    for (int i = 0; i < kSettingCount; ++i) {
        values[static_cast<size_t>(i)] = chosen.DefaultOf(i);
    }
    TakeSettings(settings, "save()", kReadFlag, values);
    // What is saved must open again and go to a camera.
    RefuseOutside(values, chosen, "nothing was saved");
    const auto saved = [&file, &values]() -> CResultOf<void, std::string> {
        const py::gil_scoped_release unlocked;
        if (auto target = CheckSaveTarget(file); !target) {
            return target;
        }
        return SaveSettingsFile(file, values);
    }();
    if (!saved) {
        RaiseOsError(saved.Error());
    }
}

py::object TextOrNone(const std::string& text) {
    return text.empty() ? py::object(py::none()) : py::object(py::str(text));
}

// One dict a setting, as wxlm-cli --list-settings --json prints them.
py::list Settings(int model) {
    py::list settings;
    for (const SettingInfo& info : SettingInfo::AllOf(KnownModel(model))) {
        py::dict record;
        record["index"] = info.index;
        record["key"] = info.key;
        record["name"] = info.name;
        record["readable"] = info.readable;
        record["writable"] = info.writable;
        record["minimum"] = info.minimum;
        record["maximum"] = info.maximum;
        record["default"] = info.defaultValue;
        if (info.choices.empty()) {
            record["choices"] = py::none();
        } else {
            py::list choices;
            for (const SettingInfo::Choice& choice : info.choices) {
                py::dict entry;
                entry["value"] = choice.value;
                entry["text"] = TextOrNone(choice.text);
                choices.append(entry);
            }
            record["choices"] = choices;
        }
        record["unit"] = TextOrNone(info.unit);
        settings.append(record);
    }
    return settings;
}

}  // namespace

PYBIND11_MODULE(wxlm, m) {
    m.doc() =
        "Remote control of the WX-LM730, WX-LM410 and WX-LM260 cameras over their serial\n"
        "control channel: the core of wxlm-cli for scripts.\n\n"
        "Every exchange runs with the interpreter's lock released, so other threads go on\n"
        "while the line waits, and Ctrl+C ends a call at once with KeyboardInterrupt. A\n"
        "Camera is not shared between threads: a call while another thread's call on the\n"
        "same Camera runs raises RuntimeError.";
    m.attr("__version__") = kWxlmVersion;

    // A value of the wrong type is the script's TypeError, wherever a
    // conversion finds it, never a RuntimeError.
    py::register_local_exception_translator([](std::exception_ptr thrown) {
        try {
            if (thrown) {
                std::rethrow_exception(thrown);
            }
        } catch (const py::cast_error& error) {
            PyErr_SetString(PyExc_TypeError, error.what());
        }
    });

    {
        py::list members;
        for (const CodeName& row : kCodeNames) {
            members.append(py::make_tuple(row.name, static_cast<int>(row.code)));
        }
        py::object codes = py::module_::import("enum").attr("IntEnum")("ErrorCode", members,
                                                                       py::arg("module") = "wxlm");
        codes.attr("__doc__") =
            "The program's error codes, as CameraError.code carries them (an int all the same).";
        g_errorCode = codes.release().ptr();
        m.attr("ErrorCode") = py::handle(g_errorCode);
    }

    g_logger = py::module_::import("logging").attr("getLogger")("wxlm").release().ptr();

    g_cameraError = PyErr_NewExceptionWithDoc(
        "wxlm.CameraError",
        "The camera failed: code is the program's error code (a wxlm.ErrorCode), message\n"
        "its \"ERROR - ...\" text, detail why where the system said (or None); str() is\n"
        "the message with the detail after it.",
        PyExc_Exception, nullptr);
    {
        // A port that cannot be had is an OSError, as any file that will
        // not open; a call stopped at its deadline is a TimeoutError.
        const py::tuple portBases =
            py::make_tuple(py::handle(g_cameraError), py::handle(PyExc_OSError));
        g_portError = PyErr_NewExceptionWithDoc(
            "wxlm.PortError",
            "The port or the library could not be opened: missing, held by another program,\n"
            "refused (the reason is in detail and str()). A CameraError and an OSError.",
            portBases.ptr(), nullptr);
        const py::tuple deadlineBases =
            py::make_tuple(py::handle(g_cameraError), py::handle(PyExc_TimeoutError));
        g_deadlineExceeded = PyErr_NewExceptionWithDoc(
            "wxlm.DeadlineExceeded",
            "A call did not finish within its time (timeout= of the call, or deadline= of\n"
            "open()); code is the time-out's. A CameraError and a TimeoutError.",
            deadlineBases.ptr(), nullptr);
    }
    m.attr("CameraError") = py::handle(g_cameraError);
    m.attr("PortError") = py::handle(g_portError);
    m.attr("DeadlineExceeded") = py::handle(g_deadlineExceeded);

    py::class_<Camera>(m, "Camera",
                       "A camera opened with wxlm.open(); a context manager that closes it.")
        .def("read_all", &Camera::ReadAll, py::kw_only(), py::arg("timeout") = py::none(),
             "Reads the settings the camera is read for: a dict of setting name -> value.\n"
             "A name that several settings share is keyed \"NAME #index\".")
        .def("get", &Camera::Get, py::arg("setting"), py::kw_only(),
             py::arg("timeout") = py::none(),
             "Reads one setting, by index or name, and returns its value.")
        .def("set", &Camera::Set, py::arg("setting"), py::arg("value"), py::kw_only(),
             py::arg("timeout") = py::none(),
             "Writes one setting, by index or name. A value the setting does not take on the\n"
             "camera's model raises ValueError and is not sent.")
        .def("write_all", &Camera::WriteAll, py::arg("settings"), py::kw_only(),
             py::arg("timeout") = py::none(),
             "Writes every setting a settings file carries, from a dict such as load() gives.\n"
             "Any value its setting does not take raises ValueError naming each, and nothing\n"
             "is sent.")
        .def("send", &Camera::Send, py::arg("message"), py::kw_only(),
             py::arg("timeout") = py::none(), "Delivers a command message.")
        .def("transact", &Camera::Transact, py::arg("message"), py::kw_only(),
             py::arg("timeout") = py::none(),
             "Delivers a command message and returns the six reply characters.")
        .def("close", &Camera::Close, "Closes the port or library; later calls raise ValueError.")
        .def_property_readonly("closed", &Camera::Closed)
        .def_property_readonly("port", &Camera::Port,
                               "The device, \"COMn\" or the library's file it was opened on.")
        .def_property_readonly("baud", &Camera::Baud, "The line's speed; None for a library.")
        .def_property_readonly("model", &Camera::Model, "730, 410 or 260.")
        .def("__repr__", &Camera::Repr)
        .def("__enter__", [](py::object self) { return self; })
        .def("__exit__", [](Camera& camera, const py::args&) { camera.Close(); });

    m.def("open", &Open, py::kw_only(), py::arg("port") = py::none(), py::arg("com") = py::none(),
          py::arg("library") = py::none(), py::arg("baud") = 9600, py::arg("model") = 730,
          py::arg("deadline") = py::none(),
          "Opens a camera on a serial device (port=), COM1..COM10 (com=) or a Camera Link\n"
          "serial library (library=), each a str or an os.PathLike. deadline= bounds each\n"
          "later call in seconds; a call's own timeout= takes its place for that call.\n"
          "With the logger \"wxlm\" enabled for DEBUG, every byte of every call is logged\n"
          "to it as wxlm-cli --trace writes it, the port in the record's attribute port.");
    m.def("detect", &Detect, py::kw_only(), py::arg("port") = py::none(),
          py::arg("com") = py::none(), py::arg("library") = py::none(),
          py::arg("baud") = py::none(),
          "Finds cameras without writing to any: [(port, device, baud, model), ...].");
    m.def("settings", &Settings, py::arg("model") = 730,
          "What every setting is and takes on a model, from the tables every check of a\n"
          "value uses: a list, by index, of dicts with index, key (as read_all() keys it),\n"
          "name, readable (read_all() reads it), writable (write_all() sends it and files\n"
          "carry it), minimum, maximum, default (the model's), choices (None for any value\n"
          "from minimum to maximum, else a list of {\"value\", \"text\"}, text the control\n"
          "panel's caption or None) and unit (None or what one step is).");
    m.def("load", &Load, py::arg("path"),
          "Reads a settings file: a dict of every setting's name -> value.");
    py::class_<Comparison>(m, "Comparison",
                           "What diff() found: differences, a list of (setting, first, second),\n"
                           "and rule, which settings were compared. True when any differ.")
        .def_readonly("rule", &Comparison::rule)
        .def_readonly("differences", &Comparison::differences)
        .def("__len__", [](const Comparison& c) { return py::len(c.differences); })
        .def("__bool__", [](const Comparison& c) { return py::len(c.differences) != 0; })
        .def("__iter__", [](const Comparison& c) { return py::iter(c.differences); })
        .def("__repr__", [](const Comparison& c) {
            return "<wxlm.Comparison of " + c.rule + ": " + std::to_string(py::len(c.differences)) +
                   " differ>";
        });
    m.def("diff", &Diff, py::arg("first"), py::arg("second"), py::kw_only(), py::arg("all") = false,
          "Compares two dicts of settings (such as load() and read_all() give): the settings\n"
          "a write of all settings sets, which both must hold, so a golden set written to any\n"
          "camera of its model compares equal with it; all=True compares every setting both\n"
          "hold, the camera's own information too.");
    m.def("save", &Save, py::arg("path"), py::arg("settings"), py::arg("model") = 730,
          "Saves settings (a dict such as read_all() gives) as a settings file, atomically.\n"
          "Any value its setting does not take on the model raises ValueError naming each,\n"
          "and nothing is saved.");
}
