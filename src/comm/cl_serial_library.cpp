#include "comm/cl_serial_library.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// What the Camera Link serial interface returns for a call that worked;
// every failure is a negative code.
constexpr int32_t kClNoError = 0;

// The count a call really moved: one that failed without touching the count
// (still the number asked for) moved nothing we could trust.
uint32_t CountMoved(int32_t result, uint32_t asked, uint32_t reported) {
    if (result < kClNoError && reported == asked) {
        return 0;
    }
    return reported > asked ? asked : reported;
}

}  // namespace

CClSerialLibrary::~CClSerialLibrary() {
    CloseRef();
}

CResultOf<void, std::string> CClSerialLibrary::Load(const std::string& fileName) {
    if (auto loaded = m_module.Load(fileName); !loaded) {
        return loaded.Error();
    }
    const platform::SharedLibrary* module = &m_module;
    auto init = reinterpret_cast<InitFn>(module->Symbol("clSerialInit"));
    auto read = reinterpret_cast<ReadFn>(module->Symbol("clSerialRead"));
    auto write = reinterpret_cast<WriteFn>(module->Symbol("clSerialWrite"));
    auto close = reinterpret_cast<CloseFn>(module->Symbol("clSerialClose"));
    auto flush = reinterpret_cast<FlushFn>(module->Symbol("clFlushPort"));
    if (init == nullptr || read == nullptr || write == nullptr || close == nullptr) {
        // A library without the calls we make is refused before anything of
        // it runs.
        std::string reason = fileName + ": lacks";
        const std::pair<const char*, bool> entries[] = {{"clSerialInit", init != nullptr},
                                                        {"clSerialRead", read != nullptr},
                                                        {"clSerialWrite", write != nullptr},
                                                        {"clSerialClose", close != nullptr}};
        for (const auto& [name, found] : entries) {
            if (!found) {
                reason += std::string(" ") + name;
            }
        }
        return reason;
    }
    CloseRef();
    m_init = init;
    m_read = read;
    m_write = write;
    m_close = close;
    m_flush = flush;
    return {};
}

int32_t CClSerialLibrary::Init() {
    if (m_init == nullptr) {
        return -1;
    }
    CloseRef();
    void* ref = nullptr;
    const int32_t result = m_init(0, &ref);
    m_serialRef = ref;
    return result;
}

std::optional<uint32_t> CClSerialLibrary::Read(uint8_t* buffer, uint32_t count,
                                               uint32_t timeoutMs) {
    std::fill_n(buffer, count, uint8_t{0});
    uint32_t n = count;
    const int32_t result = m_read(m_serialRef, reinterpret_cast<int8_t*>(buffer), &n, timeoutMs);
    if (n > count) {
        return std::nullopt;
    }
    return CountMoved(result, count, n);
}

uint32_t CClSerialLibrary::Write(const uint8_t* buffer, uint32_t count, uint32_t timeoutMs) {
    // The interface takes a non-const buffer; libraries do not write to it,
    // but a copy keeps a misbehaving one away from the caller's data.
    std::vector<uint8_t> copy(buffer, buffer + count);
    uint32_t n = count;
    const int32_t result =
        m_write(m_serialRef, reinterpret_cast<int8_t*>(copy.data()), &n, timeoutMs);
    return CountMoved(result, count, n);
}

void CClSerialLibrary::Flush() {
    if (m_serialRef != nullptr && m_flush != nullptr) {
        m_flush(m_serialRef);
    }
}

void CClSerialLibrary::CloseRef() {
    if (m_serialRef != nullptr && m_close != nullptr) {
        m_close(m_serialRef);
    }
    m_serialRef = nullptr;
}
