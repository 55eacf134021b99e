#pragma once

#include <string>
#include <string_view>

namespace sim {

// The faults a simulated camera is told to show, parsed from a text of
// comma-separated items "name" or "name=n":
//
//   silent          answers nothing at all (frames are recorded, not executed)
//   noise=N         N junk bytes (never STX) before every reply frame
//   bad-checksum=N  the next N reply frames carry a wrong checksum
//   bad-ack=N       the next N acknowledgements go out as '?' instead of
//                   ACK; a frame answered that way is not executed
//   drop-after=N    the link goes down after N executed frames
//   hang-up=N       the link goes down at the ENQ that follows N answered
//                   ones (hang-up=0: at the first ENQ), unanswered
//   cut-reply=N     the reply frame that follows N whole ones breaks off
//                   half-way (after 5 of its 10 bytes) and the link goes down
//   lose-reply=N    the reply frame that follows N whole ones is never sent
//                   (the read is done, the link stays up), as a reply lost
//                   on the line
//   lose-replies=N  how many replies in a row lose-reply loses (1 unless
//                   given): the program's own retries of the read are
//                   lost too
//   garbage         every ENQ and frame is answered with one junk byte, and
//                   nothing is executed
//
// An empty text means no faults. Counts are decimal, 0 to 1000000.
struct FaultPlan {
    bool silent = false;
    bool garbage = false;
    int noise = 0;
    int badChecksum = 0;
    int badAck = 0;
    int dropAfter = -1;  // -1: the link never drops
    int hangUp = -1;     // ENQs answered before the link goes down; -1: never
    int cutReply = -1;   // whole replies before the one cut short; -1: none
    int loseReply = -1;  // whole replies before the first one lost; -1: none
    int loseReplies = 1;

    // Parses text into *plan. On failure returns false, leaves *plan as it
    // was and puts a message naming the offending item into *error.
    static bool Parse(std::string_view text, FaultPlan* plan, std::string* error);
};

}  // namespace sim
