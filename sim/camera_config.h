#pragma once

#include <array>
#include <string>

namespace sim {

// What a simulated camera is at power-on. Every field has a usable default,
// so `CameraConfig{}` is a WX-LM730 on an untimed line without faults.
struct CameraConfig {
    int model = 730;  // 730, 410 or 260
    // Line speed to emulate, 10 bits a byte in both directions; 0 delivers
    // every byte at once.
    int baud = 0;
    // On a pseudo-terminal: bytes from a program whose line is set to
    // another speed than baud are not understood, as a real camera's UART
    // would garble them, so the camera stays silent. Off, any speed is
    // understood.
    bool speedMustMatch = false;
    // Faults to start with, "name[=n],name[=n]..." (see FaultPlan).
    std::string faults;

    // Camera information block. An empty model name means the model's own
    // ("WX-LM730PCL" and so on).
    std::string vendorName = "CORVALA";
    std::string modelName;
    std::string serialNumber = "1234567";  // 7 or 8 characters
    std::string version = "1107";          // 4 characters

    // After 3 is written to the white-balance mode, this many reads still
    // see 3 (busy) before it reads 1 (done).
    int whiteBalanceBusyReads = 3;

    // Average level of the R, GR, GB and B sensor phases at sensitivity 512
    // and pixel gain 1024.
    std::array<double, 4> scene{80.0, 90.0, 85.0, 70.0};
};

}  // namespace sim
