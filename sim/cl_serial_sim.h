#pragma once

#include <cstdint>

// The simulated camera as a Camera Link serial library (libclsersim.so), for
// the library path. The program loads it by file name like a frame grabber's
// library. Serial index 0 is the one port.
//
// clSerialInit reads its configuration from the environment:
//   WXLM_SIM_MODEL        730 (default), 410 or 260
//   WXLM_SIM_BAUD         line speed to emulate; 0 (default) for none
//   WXLM_SIM_FAULTS       fault text, "name[=n],..." (see sim/fault_plan.h)
//   WXLM_SIM_INIT_RESULT  what clSerialInit returns (default 0). A negative
//                         value is a board that failed to open: no reference
//                         is handed out. A positive one is a warning: the
//                         port works.
//   WXLM_SIM_SHORT_READS  1: clSerialRead returns at once with whatever is
//                         waiting instead of waiting for the count asked for
//   WXLM_SIM_STALE_COUNT  1: a clSerialRead that fails leaves the byte count
//                         as it was given, as a careless library might
//   WXLM_SIM_READ_COUNT   how clSerialRead misreports its count, as a broken
//                         library might: "hollow" reports every byte asked
//                         for as read, with success, and fills none of them;
//                         "over" reads as usual but reports 16 bytes more
//                         than were asked for. Empty or unset: it does not.
// An unusable setting makes clSerialInit print why on stderr and fail.
//
// libclsersim_noread.so is built from the same source without
// clSerialRead, to stand for a library that lacks an entry point.
extern "C" {

int32_t clSerialInit(uint32_t serialIndex, void** serialRef);
// Waits up to serialTimeoutMs for *bufferSize bytes; *bufferSize receives
// the count read. Returns 0 when all came, else a time-out code.
int32_t clSerialRead(void* serialRef, int8_t* buffer, uint32_t* bufferSize,
                     uint32_t serialTimeoutMs);
int32_t clSerialWrite(void* serialRef, int8_t* buffer, uint32_t* bufferSize,
                      uint32_t serialTimeoutMs);
void clSerialClose(void* serialRef);
// Discards what the camera sent and nobody read yet.
int32_t clFlushPort(void* serialRef);

// The sim::CameraCore of the most recently opened reference that is still
// open, or null: in-process tests read its record through it.
void* clsersimCore(void);
}
