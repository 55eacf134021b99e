#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/result.h"
#include "platform/shared_library.h"

// The Camera Link serial library of the frame grabber, as one connection
// holds it: the library it loaded, its entry points and the board's serial
// reference. Loading a library twice (two connections, a watch that opens
// it at every read) finds the one in memory. The entry points are declared here with the 32-bit
// widths of the Camera Link serial interface; `unsigned long` would be 64 bits wide on this
// platform and would not match the libraries.
class CClSerialLibrary {
public:
    using InitFn = int32_t (*)(uint32_t serialIndex, void** serialRef);
    using ReadFn = int32_t (*)(void* serialRef, int8_t* buffer, uint32_t* bufferSize,
                               uint32_t serialTimeout);
    using WriteFn = int32_t (*)(void* serialRef, int8_t* buffer, uint32_t* bufferSize,
                                uint32_t serialTimeout);
    using CloseFn = void (*)(void* serialRef);
    using FlushFn = int32_t (*)(void* serialRef);

    CClSerialLibrary() = default;
    // Closes the held reference.
    ~CClSerialLibrary();
    CClSerialLibrary(const CClSerialLibrary&) = delete;
    CClSerialLibrary& operator=(const CClSerialLibrary&) = delete;

    // Loads the library and looks up its entry points. Fails when the file
    // cannot be loaded or lacks one of the four entry points that are
    // called, saying which, in the loader's own words where it gave any.
    // Once per object.
    CResultOf<void, std::string> Load(const std::string& fileName);

    void* SerialRef() const { return m_serialRef; }

    // clSerialInit with serial index 0; keeps the reference it returns.
    int32_t Init();
    // Reads or writes through the held reference; returns the count the
    // library reports. A call that fails and leaves the count as it was
    // given has moved nothing: it counts as 0 bytes, never as the bytes
    // asked for.
    //
    // A read clears the count bytes of buffer first, so a byte the library
    // counts but never filled is a 0, never what the memory held before.
    // A library that reports more bytes than it was asked for cannot have
    // filled them and cannot be trusted with the rest either: the read
    // gives nullopt.
    std::optional<uint32_t> Read(uint8_t* buffer, uint32_t count, uint32_t timeoutMs);
    uint32_t Write(const uint8_t* buffer, uint32_t count, uint32_t timeoutMs);
    // clSerialClose on the held reference, then forgets it.
    void CloseRef();
    // Forgets the held reference without a call to the library: in a
    // process that inherited it, where it is the other process's board.
    void ForgetRef() { m_serialRef = nullptr; }
    // Discards what the board received and nobody read yet, with the
    // library's clFlushPort; nothing where the library has none.
    void Flush();

private:
    platform::SharedLibrary m_module;
    InitFn m_init = nullptr;
    ReadFn m_read = nullptr;
    WriteFn m_write = nullptr;
    CloseFn m_close = nullptr;
    FlushFn m_flush = nullptr;  // optional
    void* m_serialRef = nullptr;
};
