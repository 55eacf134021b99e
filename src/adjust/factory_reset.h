#pragma once

#include <string>
#include <vector>

struct CameraModel;

// The settings a factory reset sends: every ordinary setting (0 to 47)
// except the two adjusted sensitivities, at its default for the model, or
// at the values of the special table for the one camera variant that ships
// with its own picture set-up.
class CFactoryReset {
public:
    struct Write {
        int setting;
        int value;
    };

    // The camera variant, by the exact model name it reports.
    static constexpr const char* kSpecialModel = "WX-LM410SCL-S2";

    // The writes in order for a camera reporting modelName, taken for
    // model.
    static std::vector<Write> Writes(const std::string& modelName, const CameraModel& model);
};
