/*
 * Parses fault text into a FaultPlan. Parse splits the text on commas, rejects empty items and
 * hands each item to ParseItem. ParseItem finds the name in kFaultNames and writes through a
 * member pointer either a flag or a count. Results build in a local plan that is copied out only
 * when every item parsed, so a failure leaves *plan unchanged. A repeated name overrides the
 * earlier one: "noise=1,noise=4" gives noise 4.
 */
#include "sim/fault_plan.h"

#include <charconv>

namespace sim {

namespace {

constexpr int kMaxCount = 1000000;

enum class Kind { kFlag, kCount };

// Exactly one of flag and count is set, matching kind.
struct FaultName {
    std::string_view name;
    Kind kind;
    bool FaultPlan::*flag;
    int FaultPlan::*count;
};

// A new fault needs an entry here and its spelling in kKnown.
constexpr FaultName kFaultNames[] = {
    {"silent", Kind::kFlag, &FaultPlan::silent, nullptr},
    {"garbage", Kind::kFlag, &FaultPlan::garbage, nullptr},
    {"noise", Kind::kCount, nullptr, &FaultPlan::noise},
    {"bad-checksum", Kind::kCount, nullptr, &FaultPlan::badChecksum},
    {"bad-ack", Kind::kCount, nullptr, &FaultPlan::badAck},
    {"drop-after", Kind::kCount, nullptr, &FaultPlan::dropAfter},
    {"hang-up", Kind::kCount, nullptr, &FaultPlan::hangUp},
    {"cut-reply", Kind::kCount, nullptr, &FaultPlan::cutReply},
    {"lose-reply", Kind::kCount, nullptr, &FaultPlan::loseReply},
    {"lose-replies", Kind::kCount, nullptr, &FaultPlan::loseReplies},
};

constexpr std::string_view kKnown =
    "known faults: silent, noise=N, bad-checksum=N, bad-ack=N, drop-after=N, hang-up=N, "
    "cut-reply=N, lose-reply=N, lose-replies=N, garbage";

// Strips only spaces and tabs, from both ends.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// The name is the text before the first '=', both sides trimmed: "noise = 3" gives name "noise"
// and value "3". An item without '=' has no value.
bool ParseItem(std::string_view item, FaultPlan* plan, std::string* error) {
    const size_t equals = item.find('=');
    const std::string_view name = Trim(item.substr(0, equals));
    const bool hasValue = equals != std::string_view::npos;
    const std::string_view value = hasValue ? Trim(item.substr(equals + 1)) : std::string_view{};

    for (const FaultName& known : kFaultNames) {
        if (known.name != name) {
            continue;
        }
        if (known.kind == Kind::kFlag) {
            if (hasValue) {
                *error = "fault '" + std::string(name) + "' takes no value";
                return false;
            }
            plan->*known.flag = true;
            return true;
        }
        int count = -1;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), count);
        // "noise" with no value fails, "noise=3x" fails the end check and "noise=-1" parses to -1
        // and fails count < 0.
        if (!hasValue || value.empty() || ec != std::errc() || end != value.data() + value.size() ||
            count < 0 || count > kMaxCount) {
            *error = "fault '" + std::string(name) + "' needs a count from 0 to 1000000, as " +
                     std::string(name) + "=3";
            return false;
        }
        plan->*known.count = count;
        return true;
    }
    *error = "unknown fault '" + std::string(name) + "' (" + std::string(kKnown) + ")";
    return false;
}

}  // namespace

bool FaultPlan::Parse(std::string_view text, FaultPlan* plan, std::string* error) {
    FaultPlan parsed;
    // A blank text yields the default plan and success.
    if (!Trim(text).empty()) {
        size_t start = 0;
        for (;;) {
            const size_t comma = text.find(',', start);
            // On the last item comma is npos, so the length is huge and substr takes the rest.
            const std::string_view item = text.substr(start, comma - start);
            // "noise=1,,silent" and a trailing comma as in "silent," both fail here.
            if (Trim(item).empty()) {
                *error = "empty item in fault list '" + std::string(text) + "'";
                return false;
            }
            if (!ParseItem(item, &parsed, error)) {
                return false;
            }
            if (comma == std::string_view::npos) {
                break;
            }
            start = comma + 1;
        }
    }
    *plan = parsed;
    return true;
}

}  // namespace sim
