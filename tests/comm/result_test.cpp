#include "comm/result.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>

TEST(CResult, ASuccessCarriesItsValueAndNoCode) {
    const CResult<uint32_t> read = uint32_t{0x123456};
    ASSERT_TRUE(read.Ok());
    EXPECT_TRUE(static_cast<bool>(read));
    EXPECT_EQ(read.Kind(), ResultKind::kOk);
    EXPECT_EQ(read.Value(), 0x123456u);
    EXPECT_EQ(read.Code(), kErrNone);
    EXPECT_EQ(read.Detail(), "");
    EXPECT_EQ(read.ValueOr(7), 0x123456u);

    const CResult<> done;
    EXPECT_TRUE(done.Ok());
    EXPECT_EQ(done.Kind(), ResultKind::kOk);
    EXPECT_EQ(done.Code(), kErrNone);
    EXPECT_EQ(done.Detail(), "");
}

// Each way a call can end short of success, for a value and for none: a
// stop and a busy camera must never read as a failure with a code (a
// person would be shown an error for them) nor as each other.
TEST(CResult, EachOutcomeKeepsItsKindCodeAndDetail) {
    struct Case {
        const char* name;
        CFailure failure;
        ResultKind kind;
        ErrorCode code;
        const char* detail;
    };
    const Case cases[] = {
        {"code", CFailure::Error(kErrTimeout), ResultKind::kFailed, kErrTimeout, ""},
        {"code and detail", CFailure::Error(kErrCannotOpen, "/dev/ttyS0: permission denied"),
         ResultKind::kFailed, kErrCannotOpen, "/dev/ttyS0: permission denied"},
        {"stopped", CFailure::Stopped(), ResultKind::kStopped, kErrNone, ""},
        {"busy", CFailure::Busy(), ResultKind::kBusy, kErrNone, ""},
    };
    for (const Case& c : cases) {
        const CResult<uint32_t> value = c.failure;
        const CResult<> none = c.failure;
        for (const auto& [ok, kind, code, detail, stopped, busy] :
             {std::tuple(value.Ok(), value.Kind(), value.Code(), value.Detail(), value.Stopped(),
                         value.Busy()),
              std::tuple(none.Ok(), none.Kind(), none.Code(), none.Detail(), none.Stopped(),
                         none.Busy())}) {
            EXPECT_FALSE(ok) << c.name;
            EXPECT_EQ(kind, c.kind) << c.name;
            EXPECT_EQ(code, c.code) << c.name;
            EXPECT_EQ(detail, c.detail) << c.name;
            EXPECT_EQ(stopped, c.kind == ResultKind::kStopped) << c.name;
            EXPECT_EQ(busy, c.kind == ResultKind::kBusy) << c.name;
        }
        EXPECT_EQ(value.ValueOr(7), 7u) << c.name;
    }
}

// A layer that learns of a failure from below returns it as it is: the
// lowest layer's code and detail reach the one who shows the message, even
// through results of other types.
TEST(CResult, AFailurePassedUpKeepsTheLowestCodeAndDetail) {
    const auto line = []() -> CResult<int> {
        return CFailure::Error(kErrFrame, "framing error at byte 3");
    };
    const auto protocol = [&]() -> CResult<> {
        const CResult<int> moved = line();
        if (!moved) {
            return moved.Error();
        }
        return {};
    };
    const auto settings = [&]() -> CResult<std::string> {
        const CResult<> sent = protocol();
        if (!sent) {
            return sent.Error();
        }
        return std::string("ok");
    };
    const CResult<std::string> top = settings();
    ASSERT_FALSE(top.Ok());
    EXPECT_EQ(top.Error(), CFailure::Error(kErrFrame, "framing error at byte 3"));
    EXPECT_NE(top.Error(), CFailure::Error(kErrFrame));
    EXPECT_NE(CFailure::Stopped(), CFailure::Busy());
}

// A value dropped or put in: the ending stays what it was, a stop too.
TEST(CResult, EndingAndWithKeepHowACallEnded) {
    for (const CFailure& failure : {CFailure::Error(kErrIo, "gone"), CFailure::Stopped()}) {
        const CResult<int> read = failure;
        const CResult<> ended = read.Ending();
        ASSERT_FALSE(ended.Ok());
        EXPECT_EQ(ended.Error(), failure);
        const CResult<int> counted = ended.With(0);
        ASSERT_FALSE(counted.Ok());
        EXPECT_EQ(counted.Error(), failure);
    }
    const CResult<int> read = 5;
    EXPECT_TRUE(read.Ending().Ok());
    const CResult<int> counted = CResult<>().With(3);
    ASSERT_TRUE(counted.Ok());
    EXPECT_EQ(counted.Value(), 3);
}

TEST(CResult, AMoveOnlyValueComesOutWithoutACopy) {
    CResult<std::unique_ptr<int>> made = std::make_unique<int>(42);
    ASSERT_TRUE(made.Ok());
    const std::unique_ptr<int> taken = std::move(made).Value();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, 42);
}

// A check of what a person typed fails with a reason of its own, which the
// window turns into its own words; the value and the reason never mix.
TEST(CResult, ACheckFailsWithItsOwnReason) {
    enum class Fault { kTooLong, kBadCharacter };
    const auto check = [](const std::string& text) -> CResultOf<std::string, Fault> {
        if (text.size() > 4) {
            return Fault::kTooLong;
        }
        if (text.find('?') != std::string::npos) {
            return Fault::kBadCharacter;
        }
        return text + "!";
    };
    struct Case {
        const char* text;
        bool ok;
        Fault fault;
    };
    const Case cases[] = {
        {"ab", true, Fault::kTooLong},
        {"abcde", false, Fault::kTooLong},
        {"a?", false, Fault::kBadCharacter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CResultOf<std::string, Fault> checked = check(c.text);
        ASSERT_EQ(checked.Ok(), c.ok);
        if (c.ok) {
            EXPECT_EQ(checked.Value(), std::string(c.text) + "!");
        } else {
            EXPECT_EQ(checked.Error(), c.fault);
        }
    }
    const CResultOf<void, Fault> refused = Fault::kBadCharacter;
    EXPECT_FALSE(refused.Ok());
    EXPECT_EQ(refused.Error(), Fault::kBadCharacter);
}
