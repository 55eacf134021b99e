#pragma once

#include <string>

namespace platform {

// Why a serial device or a network port would not open: a sentence naming
// it, the text a person is shown, and what kind of refusal it was, since a
// device another program holds may be free in a moment and a stop request
// is no fault of the device.
struct OpenFailure {
    enum class Kind {
        kRefused,  // missing, not a serial device, no permission, refused ...
        kBusy,     // another program holds the device
        kStopped,  // a stop request ended the wait for a connection
    };

    Kind kind = Kind::kRefused;
    std::string text;

    friend bool operator==(const OpenFailure&, const OpenFailure&) = default;
};

}  // namespace platform
