#include "session/camera_session.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>

#include "camera/settings_file.h"
#include "comm/protocol.h"
#include "resources/resource_ids.h"
#include "resources/string_table.h"
#include "session/camera_line.h"

namespace {

// Failures that mean nobody answers on the line any more, as opposed to a
// camera that answered badly.
bool MeansGone(ErrorCode code) {
    switch (code) {
        case kErrPortNumber:
        case kErrPortNotOpen:
        case kErrCannotOpen:
        case kErrTimeout:
        case kErrByteCount:
        case kErrIo:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Without a waiter of the caller's, its thread blocks until the line's
// thread is done: a program or test without windows.
class CCameraSession::BlockingWaiter : public Waiter {
public:
    void Wait() override {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_woken.wait(lock, [this] { return m_pending; });
        m_pending = false;
    }
    void Wake() override {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_pending = true;
        }
        m_woken.notify_one();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_woken;
    bool m_pending = false;
};

// ---- Operation ----

CCameraSession::Operation::Operation(CCameraSession& session, Telling telling)
    : m_session(session), m_outermost(session.m_depth == 0) {
    ++m_session.m_depth;
    if (m_outermost) {
        m_session.Begin();
        m_session.m_silent = telling == Telling::kSilent;
    }
}

CCameraSession::Operation::Operation(CCameraSession& session, std::string label, int count)
    : Operation(session) {
    // An operation that failed already sends nothing more: there is no
    // progress of this part to show.
    if (m_session.m_failure) {
        return;
    }
    m_label = std::move(label);
    m_count = count;
    m_session.m_progressOperation = this;
    if (m_session.m_observer != nullptr) {
        m_session.m_observer->ShowProgress(m_label, 0, m_count);
    }
}

CCameraSession::Operation::~Operation() {
    if (!m_label.empty()) {
        m_session.m_progressOperation = nullptr;
        const ResultKind ended =
            m_session.m_failure ? m_session.m_failure->Kind() : ResultKind::kOk;
        if (m_session.m_observer != nullptr) {
            m_session.m_observer->EndProgress(m_label, m_done, m_count, ended);
        }
    }
    if (m_outermost) {
        m_session.End();
    } else {
        --m_session.m_depth;
    }
}

void CCameraSession::Operation::Progress(int done) {
    if (m_label.empty() || done == m_done) {
        return;
    }
    m_done = done;
    if (m_session.m_observer != nullptr) {
        m_session.m_observer->ShowProgress(m_label, m_done, m_count);
    }
}

bool CCameraSession::Operation::Failed() const {
    return m_session.m_failure.has_value();
}

bool CCameraSession::Operation::Stopped() const {
    return m_session.m_failure && m_session.m_failure->Kind() == ResultKind::kStopped;
}

void CCameraSession::Operation::ReportAs(std::string text, std::string caption, bool error) {
    m_session.m_ownReport = Report{std::move(text), std::move(caption), std::string(), error};
    m_session.m_hasOwnReport = true;
}

// ---- Session ----

const std::string CCameraSession::kNoPath;

CCameraSession::CCameraSession(int modelCode)
    : m_image(modelCode), m_blockingWaiter(std::make_unique<BlockingWaiter>()) {
    auto link = std::make_unique<CProtocol>();
    link->SetStopRequest(&m_stop);
    // Only an opening library speaks, on the line's thread; what it says is
    // told on the caller's once the opening is over.
    link->SetNoticeSink([this](CComm::NoticeKind kind, const char* text, const char* caption) {
        m_notices.push_back(Notice{kind, text, caption});
    });
    m_line = std::make_unique<CCameraLine>(std::move(link));
}

void CCameraSession::SetTraceSink(CComm::TraceSink sink) {
    static_cast<void>(RunOnLine([&sink](CProtocol& link) {
        link.SetTraceSink(std::move(sink));
        return 0;
    }));
}

void CCameraSession::SetTimeBase(const platform::TimeBase& time) {
    static_cast<void>(RunOnLine([&time](CProtocol& link) {
        link.SetTimeBase(time);
        return 0;
    }));
}

CCameraSession::~CCameraSession() {
    // The windows that waited are gone by now: block for the closing.
    m_waiter = nullptr;
    m_observer = nullptr;
    static_cast<void>(RunOnLine([](CProtocol& link) {
        link.Close();
        return 0;
    }));
    m_line.reset();
}

CCameraSession::Waiter& CCameraSession::ActiveWaiter() {
    if (m_waiter != nullptr) {
        return *m_waiter;
    }
    return *m_blockingWaiter;
}

void CCameraSession::Begin() {
    m_failure.reset();
    m_failureReport = Report{};
    m_hasOwnReport = false;
    m_reopened = false;
    m_failureGone = false;
    m_stop.Clear();
    if (m_observer != nullptr) {
        m_observer->OperationBegins();
    }
}

void CCameraSession::End() {
    if (m_failure && m_observer != nullptr) {
        m_observer->OperationFailed();
    }
    // The report comes while the operation still counts as running, so
    // nothing else starts on the line while its box is open.
    if (m_failure && m_failure->Kind() != ResultKind::kStopped && !m_silent &&
        m_observer != nullptr) {
        Report report = m_failureReport;
        if (m_hasOwnReport) {
            std::string code = m_failureReport.text;
            if (!m_failureReport.detail.empty()) {
                code += "\n" + m_failureReport.detail;
            }
            report = m_ownReport;
            report.detail = std::move(code);
        }
        // The next action reopens the line by itself: what is left to the
        // person is the cable, the power, or another port.
        if (m_failureGone) {
            report.text += "\n\n" + res::LoadText(res::IDS_CHECK_CABLE);
        }
        m_observer->ShowReport(report);
    }
    m_depth = 0;
    m_stop.Clear();
    if (m_observer != nullptr) {
        m_observer->OperationEnds();
    }
}

void CCameraSession::RequestStop() {
    if (m_depth > 0) {
        m_stop.Request();
    }
}

CResult<int> CCameraSession::RunOnLine(const LineJob& job) {
    if (m_waiting) {
        return CFailure::Busy();
    }
    Waiter& waiter = ActiveWaiter();
    // The line's thread tells the end and wakes the waiter under one lock,
    // and the caller takes that lock before it leaves: the waiter, which
    // may go as soon as this returns, is never woken after that.
    // The link's state is taken there too, before the waiter wakes: the
    // caller never reads the link itself.
    struct Completion {
        std::mutex mutex;
        bool done = false;
        CResult<int> result = 0;
        LineState state;
    };
    const auto completion = std::make_shared<Completion>();
    m_line->Post([&job, &waiter, completion](CProtocol& link) {
        CResult<int> result = job(link);
        const std::lock_guard<std::mutex> lock(completion->mutex);
        completion->result = std::move(result);
        completion->state = LineState{link.IsComOpen(), link.IsLibraryOpen(), link.GetPortNumber(),
                                      link.GetBaudRate()};
        completion->done = true;
        waiter.Wake();
    });
    m_waiting = true;
    CResult<int> result = 0;
    for (;;) {
        {
            const std::lock_guard<std::mutex> lock(completion->mutex);
            if (completion->done) {
                result = std::move(completion->result);
                // The line is idle now: what the windows may ask about it
                // changes here, never while the line's thread works.
                m_lineState = completion->state;
                break;
            }
        }
        waiter.Wait();
        DeliverProgress();
    }
    m_waiting = false;
    // A wait cut short by the person's stop failed with a code of its
    // own making; it was a stop.
    if (!result && m_stop.Requested()) {
        result = CFailure::Stopped();
    }
    DeliverProgress();
    DeliverNotices();
    return result;
}

CResult<int> CCameraSession::Exchange(const LineJob& job) {
    const Operation operation(*this);
    if (m_failure) {
        // What a failed operation still owes the camera goes out, unless
        // nobody is there to take it; its result changes nothing of the
        // operation's.
        if (m_cleanup == 0 || !m_connected) {
            return *m_failure;
        }
        // The stop that ended the operation does not stop what it owes the
        // camera; another stop asked for while this runs does.
        if (m_failure->Kind() == ResultKind::kStopped) {
            m_stop.Clear();
        }
        CResult<int> result = RunOnLine(job);
        RecordConnection(result);
        return result;
    }
    if (m_stop.Requested()) {
        m_failure = CFailure::Stopped();
        return CFailure::Stopped();
    }
    if (!m_connected && !m_reopened && !m_silent && m_link.kind != Link::Kind::kNone) {
        if (const CResult<> reopened = Reopen(); !reopened) {
            return reopened.Error();
        }
    }
    CResult<int> result = RunOnLine(job);
    Record(result);
    return result;
}

void CCameraSession::Record(const CResult<int>& result) {
    if (result.Busy()) {
        return;
    }
    if (result.Stopped()) {
        m_failure = result.Error();
        return;
    }
    RecordConnection(result);
    if (result) {
        return;
    }
    m_failure = result.Error();
    m_failureGone = MeansGone(result.Code());
    std::string text;
    FormatErrorMessage(result.Code(), text);
    m_failureReport = Report{std::move(text), std::string(), result.Detail(), true};
}

void CCameraSession::RecordConnection(const CResult<int>& result) {
    // A stop or a busy camera has no code, and says nothing of the line.
    if (result) {
        SetConnection(true);
    } else if (MeansGone(result.Code())) {
        SetConnection(false);
    }
}

// A re-plugged cable or a camera switched on again answers on the port it
// was on; the person should not have to choose it again to be heard.
CResult<> CCameraSession::Reopen() {
    const Link link = m_link;
    const CResult<int> result = RunOnLine([&link](CProtocol& line) -> CResult<int> {
        line.Close();
        CResult<> opened;
        switch (link.kind) {
            case Link::Kind::kPort:
                opened = line.OpenPort(link.port, link.baud);
                break;
            case Link::Kind::kDevice:
                opened = line.OpenDevicePort(link.path, link.baud);
                break;
            default:
                opened = line.OpenLibrary(link.path);
                break;
        }
        return opened.With(0);
    });
    if (result.Busy()) {
        return result.Error();
    }
    m_reopened = true;
    Record(result);
    return result.Ending();
}

void CCameraSession::SetConnection(bool connected) {
    m_connected = connected;
    // A camera that went away may come back changed, or be another one.
    if (!connected) {
        m_held.fill(std::nullopt);
    }
    TellState();
}

bool CCameraSession::FromCamera(int index) const {
    if (index < 0 || index >= kSettingCount) {
        return false;
    }
    const std::optional<int>& held = m_held[static_cast<size_t>(index)];
    return held.has_value() && *held == m_image.GetValue(index);
}

bool CCameraSession::HasCameraValues() const {
    for (int i = 0; i < kSettingCount; ++i) {
        if ((GetSettingRow(i).flags & kReadFlag) != 0 && !FromCamera(i)) {
            return false;
        }
    }
    return true;
}

void CCameraSession::Hold(int index) {
    m_held[static_cast<size_t>(index)] = m_image.GetValue(index);
}

void CCameraSession::HoldTransferred(uint8_t flag, int count) {
    for (int i = 0; i < kSettingCount && count > 0; ++i) {
        if ((GetSettingRow(i).flags & flag) != 0) {
            Hold(i);
            --count;
        }
    }
    TellState();
}

void CCameraSession::TellState() {
    std::bitset<kSettingCount> fromCamera;
    for (int i = 0; i < kSettingCount; ++i) {
        fromCamera[static_cast<size_t>(i)] = FromCamera(i);
    }
    if (m_connected == m_toldConnected && fromCamera == m_toldFromCamera) {
        return;
    }
    m_toldConnected = m_connected;
    m_toldFromCamera = fromCamera;
    if (m_observer != nullptr) {
        m_observer->ConnectionChanged();
    }
}

void CCameraSession::TellImage(bool changed) {
    if (changed && m_ownReads == 0 && m_observer != nullptr) {
        m_observer->ImageChanged();
    }
}

void CCameraSession::DeliverProgress() {
    const int done = m_progressDone.exchange(-1);
    if (done >= 0 && m_progressOperation != nullptr) {
        m_progressOperation->Progress(done);
    }
}

void CCameraSession::DeliverNotices() {
    std::vector<Notice> notices;
    notices.swap(m_notices);
    if (m_observer == nullptr) {
        return;
    }
    for (const Notice& n : notices) {
        m_observer->ShowNotice(n.kind, n.text, n.caption);
    }
}

// ---- Calls ----

// The link is the person's choice, kept even when it did not open: the
// next action tries it again.
CResult<> CCameraSession::ConnectPort(int port, int baud) {
    const Operation operation(*this);
    m_reopened = true;
    m_link = Link{Link::Kind::kPort, port, baud, std::string()};
    const CResult<int> result =
        Exchange([port, baud](CProtocol& link) { return link.OpenPort(port, baud).With(0); });
    if (result) {
        // Whatever the image holds came from elsewhere than this opening.
        m_held.fill(std::nullopt);
        TellState();
    }
    return result.Ending();
}

CResult<> CCameraSession::ConnectDevice(const std::string& path, int baud) {
    const Operation operation(*this);
    m_reopened = true;
    m_link = Link{Link::Kind::kDevice, 0, baud, path};
    const CResult<int> result = Exchange(
        [&path, baud](CProtocol& link) { return link.OpenDevicePort(path, baud).With(0); });
    if (result) {
        m_held.fill(std::nullopt);
        TellState();
    }
    return result.Ending();
}

CResult<> CCameraSession::ConnectLibrary(const std::string& fileName) {
    const Operation operation(*this);
    m_reopened = true;
    m_link = Link{Link::Kind::kLibrary, 0, 0, fileName};
    const CResult<int> result =
        Exchange([&fileName](CProtocol& link) { return link.OpenLibrary(fileName).With(0); });
    if (result) {
        m_held.fill(std::nullopt);
        TellState();
    }
    return result.Ending();
}

void CCameraSession::Close() {
    const Operation operation(*this, Telling::kSilent);
    if (!RunOnLine([](CProtocol& link) -> CResult<int> {
             link.Close();
             return 0;
         }).Busy()) {
        // Closed on purpose: nothing to reopen.
        m_link = Link{};
        SetConnection(false);
    }
}

CResult<int> CCameraSession::SendSetting(int index, int value) {
    const Operation operation(*this);
    if (!m_failure && m_observer != nullptr) {
        std::string name;
        CCamInfo::GetSettingName(index, name);
        m_observer->ShowActivity(res::FormatText(res::IDS_SENDING, name));
    }
    CResult<int> result = Exchange([this, index, value](CProtocol& link) {
        return CSettingTransfer(link, m_image).WriteSetting(index, value);
    });
    if (result) {
        Hold(index);
        TellState();
    }
    TellImage(result.ValueOr(0) > 0);
    return result;
}

CResult<int> CCameraSession::UploadSetting(int index) {
    const Operation operation(*this);
    if (!m_failure && m_observer != nullptr) {
        std::string name;
        CCamInfo::GetSettingName(index, name);
        m_observer->ShowActivity(res::FormatText(res::IDS_UPLOADING, name));
    }
    CResult<int> result = Exchange([this, index](CProtocol& link) {
        return CSettingTransfer(link, m_image).ReadSetting(index);
    });
    if (result && (GetSettingRow(index).flags & kReadFlag) != 0) {
        Hold(index);
        TellState();
    }
    TellImage(result.ValueOr(0) > 0);
    return result;
}

// The image is filled on the line's thread while the caller's waits for
// it, so the caller sees each value as soon as the transfer is over.
CResult<int> CCameraSession::Transfer(
    unsigned labelId, int count, const std::function<CResult<int>(CSettingTransfer&)>& transfer) {
    const Operation operation(*this, res::LoadText(labelId), count);
    Waiter& waiter = ActiveWaiter();
    m_transferred = 0;
    return Exchange([this, &transfer, &waiter](CProtocol& link) -> CResult<int> {
        CSettingTransfer moving(link, m_image);
        moving.SetProgressCallback([this, &waiter](int done, int) {
            m_transferred = done;
            m_progressDone.store(done);
            waiter.Wake();
        });
        return transfer(moving);
    });
}

CResult<> CCameraSession::SendAll() {
    return SendAll(CSettingsFile::ValuesOf(m_image));
}

CResult<> CCameraSession::SendAll(const std::array<int32_t, kSettingCount>& values) {
    const CSettingsFile::Values before = CSettingsFile::ValuesOf(m_image);
    const CResult<int> result = Transfer(
        res::IDS_WRITING_SETTINGS, CSettingTransfer::WriteAllCount(),
        [&values](CSettingTransfer& transfer) { return transfer.WriteAll(values).With(0); });
    // The settings that went in, also of a transfer stopped or failed
    // part-way: the image and the camera agree on them.
    HoldTransferred(kWriteFlag, m_transferred);
    // Values the camera took before a stop or a failure changed it too.
    TellImage(CSettingsFile::ValuesOf(m_image) != before);
    return result.Ending();
}

CResult<> CCameraSession::UploadAll() {
    const CResult<int> result =
        Transfer(res::IDS_READING_SETTINGS, CSettingTransfer::ReadAllCount(),
                 [](CSettingTransfer& transfer) { return transfer.ReadAll().With(0); });
    // A read stopped part-way keeps what it read.
    HoldTransferred(kReadFlag, m_transferred);
    // A whole read counts as a change, whether or not a value differed.
    TellImage(result.Ok());
    return result.Ending();
}

CResult<> CCameraSession::DeliverMessage(std::string_view message) {
    const std::string text(message);
    return Exchange([&text](CProtocol& link) { return link.DeliverMessage(text).With(0); })
        .Ending();
}

CResult<> CCameraSession::Pause(std::chrono::milliseconds time) {
    const Operation operation(*this);
    if (m_failure) {
        return *m_failure;
    }
    if (m_stop.Requested()) {
        m_failure = CFailure::Stopped();
        return CFailure::Stopped();
    }
    // No exchange: it says nothing of the camera, and fails only by a stop.
    const CResult<int> result =
        RunOnLine([time](CProtocol& link) { return link.Pause(time).With(0); });
    if (result.Stopped()) {
        m_failure = result.Error();
    }
    return result.Ending();
}

CResult<std::string> CCameraSession::Transact(std::string_view message) {
    const std::string text(message);
    std::string answer;
    const CResult<int> result = Exchange([&text, &answer](CProtocol& link) -> CResult<int> {
        CResult<std::string> got = link.Transact(text);
        if (!got) {
            return got.Error();
        }
        answer = std::move(got).Value();
        return CProtocol::kReplyData;
    });
    if (!result) {
        return result.Error();
    }
    return answer;
}
