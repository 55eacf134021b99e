#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Reads a whole file. False, with the reason in error, when it cannot.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& data, std::string& error);

// Writes data to a temporary file beside path, flushes it to the disk and
// renames it over path, so a failed or interrupted save never destroys the
// file that was there. False, with the reason in error, when it fails.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& data,
                         std::string& error);

}  // namespace platform
