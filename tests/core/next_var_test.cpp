/*
 * Checks what an assignment to a NextVar does, step by step: before handlers may replace the
 * proposed value, change handlers hear the old and new values while the old one is still stored,
 * and after handlers run once the new one is in place. The handlers sit in three chains, filled
 * through operators, AddAction or constructors. Many tests bind methods of one Listener and
 * compare its text log with the expected sequence, which checks both the order and the value
 * stored at that moment. NextFloat adds its own equality and text. The last test compares two
 * number-to-text functions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/next_var.h"

namespace boltsquad {
namespace {

// Records every handler call as text, so a test compares one call log with the expected one.
struct Listener {
    std::vector<std::string> Calls;
    // While this is null the log reads "stored -1". The fixture points it at the variable, so a
    // log line shows what Value() gives in the middle of an assignment.
    NextVar<int>* Target = nullptr;

    // The comma operator logs the proposed value before the result is formed: 250 is logged as
    // "clamp 250" and returns 100.
    int Clamp(int, int v) { return Calls.push_back("clamp " + std::to_string(v)), std::min(v, 100); }
    int Five(int, int) { return Calls.push_back("five"), 5; }
    int Seven(int, int) { return Calls.push_back("seven"), 7; }
    int KeepOld(int old, int) { return Calls.push_back("keep"), old; }
    void Change(int old, int v) {
        Calls.push_back("change " + std::to_string(old) + "->" + std::to_string(v) + " stored " +
                        std::to_string(Target ? Target->Value() : -1));
    }
    void After(int v) {
        Calls.push_back("after " + std::to_string(v) + " stored " +
                        std::to_string(Target ? Target->Value() : -1));
    }
    void After2(int v) { Calls.push_back("after2 " + std::to_string(v)); }
    void Throw(int) { throw std::runtime_error("boom"); }
    int ThrowBefore(int, int) { throw std::runtime_error("boom"); }
    void ThrowChange(int, int) { throw std::runtime_error("boom"); }
};

using Before = NextVar<int>::BeforeHandler;
using Change = NextVar<int>::ChangeHandler;
using After = NextVar<int>::AfterHandler;

// googletest builds a new fixture for each test, so a test starts with a variable holding 10, no
// handlers and an empty log.
class NextVarTest : public ::testing::Test {
public:
    Listener l;
    NextVar<int> var{10};
    void SetUp() override { l.Target = &var; }
    // Handlers bound from the same listener and method compare equal. The removal tests depend on
    // it: they subtract a freshly bound handler to take out one added earlier.
    Before B(int (Listener::*m)(int, int)) { return Before::Bind(&l, m); }
    Change C(void (Listener::*m)(int, int)) { return Change::Bind(&l, m); }
    After A(void (Listener::*m)(int)) { return After::Bind(&l, m); }
};

TEST_F(NextVarTest, ChangeHandlersSeeTheOldValueAfterHandlersTheStoredOne) {
    var += C(&Listener::Change);
    var += A(&Listener::After);
    var = 20;
    EXPECT_EQ(var.Value(), 20);
    EXPECT_EQ(l.Calls, (std::vector<std::string>{"change 10->20 stored 10", "after 20 stored 20"}));
}

TEST_F(NextVarTest, AssigningTheCurrentValueRunsNothingAndKeepsSilentSet) {
    var += A(&Listener::After);
    var.SetAsSilent = true;
    // 10 is already the value, so this assignment ends before the silent flag is used up. The flag
    // then covers 11, which is stored without a call, and 12 is announced as usual.
    var = 10;
    EXPECT_TRUE(var.SetAsSilent);
    var = 11;  // the silent one
    EXPECT_FALSE(var.SetAsSilent);
    EXPECT_EQ(var.Value(), 11);
    EXPECT_TRUE(l.Calls.empty());
    var = 12;
    EXPECT_EQ(l.Calls, (std::vector<std::string>{"after 12 stored 12"}));
}

TEST_F(NextVarTest, BeforeChangeClampsWhatTheOtherChainsSee) {
    var += B(&Listener::Clamp);
    var += C(&Listener::Change);
    var += A(&Listener::After);
    var = 250;
    EXPECT_EQ(var.Value(), 100);
    EXPECT_EQ(l.Calls,
              (std::vector<std::string>{"clamp 250", "change 10->100 stored 10", "after 100 stored 100"}));
}

TEST_F(NextVarTest, TheLastBeforeChangeResultWins) {
    var += B(&Listener::Five);
    var += B(&Listener::Seven);
    // Five runs as well, but the result of Seven replaces its own; with the two additions swapped,
    // 5 would be stored.
    var = 1;
    EXPECT_EQ(var.Value(), 7);
}

TEST_F(NextVarTest, EqualityLooksAtTheProposedValueNotTheReplacement) {
    var += B(&Listener::KeepOld);
    var += C(&Listener::Change);
    var += A(&Listener::After);
    var = 99;  // differs from 10, so the chains run, though the handler keeps 10
    EXPECT_EQ(var.Value(), 10);
    EXPECT_EQ(l.Calls, (std::vector<std::string>{"keep", "change 10->10 stored 10", "after 10 stored 10"}));
}

TEST_F(NextVarTest, ExceptionsStopTheAssignmentWhereTheyAre) {
    struct Case {
        const char* Name;
        void (*Setup)(NextVarTest&);
        // The value left behind. A throw in the before or change chain comes ahead of the store,
        // so 10 stays; an after handler throws with 20 already stored.
        int Stored;
        // False in the three cases: an exception also ends the chain it came from, so After2,
        // added behind the throwing handler, is not reached.
        bool LaterAfterRan;
    };
    const Case cases[] = {
        {"before", [](NextVarTest& t) { t.var += t.B(&Listener::ThrowBefore); }, 10, false},
        {"change", [](NextVarTest& t) { t.var += t.C(&Listener::ThrowChange); }, 10, false},
        {"after", [](NextVarTest& t) { t.var += t.A(&Listener::Throw); }, 20, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Assigning a whole NextVar replaces the chains along with the value. Otherwise
        // ThrowBefore from the first case would still be there in the third, and 10 would stay
        // stored instead of 20.
        var = NextVar<int>(10);
        l.Calls.clear();
        c.Setup(*this);
        var += A(&Listener::After2);
        EXPECT_THROW(var = 20, std::runtime_error);
        EXPECT_EQ(var.Value(), c.Stored);
        EXPECT_EQ(!l.Calls.empty(), c.LaterAfterRan);
    }
}

TEST_F(NextVarTest, AHandlerThatAssignsAgainReentersWithTheValueOfThatMoment) {
    struct Reentrant {
        NextVar<int>* Var;
        std::vector<int> Seen;
        void After(int v) {
            Seen.push_back(v);
            // The bound ends the series: 1 assigns 2, 2 assigns 3, and 3 assigns nothing more.
            if (v < 3) *Var = v + 1;
        }
    } r{&var, {}};
    var = NextVar<int>(0);
    var += After::Bind(&r, &Reentrant::After);
    var = 1;
    EXPECT_EQ(var.Value(), 3);
    EXPECT_EQ(r.Seen, (std::vector<int>{1, 2, 3}));
}

// A change handler that assigns again: the handlers after it in the chain still hear the pair
// of the assignment they belong to, and the new assignment runs its chains once that one is over.
TEST_F(NextVarTest, EveryHandlerOfAnAssignmentHearsTheSamePair) {
    struct Chain {
        NextVar<int>* Var;
        std::vector<std::string> Calls;
        int Before(int o, int n) {
            Calls.push_back("before " + std::to_string(o) + " " + std::to_string(n));
            return n;
        }
        void First(int o, int n) {
            Calls.push_back("first " + std::to_string(o) + " " + std::to_string(n));
            // Holds for the first assignment alone; the second brings n = 9, so the handler does
            // not assign again.
            if (n == 5) *Var = 9;
        }
        void Second(int o, int n) {
            Calls.push_back("second " + std::to_string(o) + " " + std::to_string(n));
        }
        void After(int n) { Calls.push_back("after " + std::to_string(n)); }
    } c{&var, {}};
    var = NextVar<int>(1);
    var += Before::Bind(&c, &Chain::Before);
    // The chain keeps both entries of the same handler, so the log shows whether the second call
    // gets the same pair as the first.
    var += Before::Bind(&c, &Chain::Before);
    var += Change::Bind(&c, &Chain::First);
    var += Change::Bind(&c, &Chain::Second);
    var += After::Bind(&c, &Chain::After);
    var = 5;
    EXPECT_EQ(var.Value(), 9);
    // 9 is assigned while First is handling the pair 1 5, yet Second and After still finish with
    // 5. That leaves 5 stored in between, so the second round has 5, not 1, as its old value.
    EXPECT_EQ(c.Calls,
              (std::vector<std::string>{"before 1 5", "before 1 5", "first 1 5", "second 1 5", "after 5",
                                        "before 5 9", "before 5 9", "first 5 9", "second 5 9", "after 9"}));
}

TEST_F(NextVarTest, SubtractionRemovesOneOccurrenceAndIgnoresStrangers) {
    auto after = A(&Listener::After2);
    var += after;
    var += after;
    var -= after;
    EXPECT_EQ(var.AfterChange.Occurrences(after), 1u);
    var -= A(&Listener::After);  // never added
    // The change chain is empty here: removing from it is accepted and leaves the one entry of the
    // after chain alone.
    var -= C(&Listener::Change);
    EXPECT_EQ(var.AfterChange.Count(), 1u);
    var = 11;
    EXPECT_EQ(l.Calls, (std::vector<std::string>{"after2 11"}));
}

TEST_F(NextVarTest, OperatorsOnNoValueAnswerNone) {
    NextVar<int>* none = nullptr;
    // The pointer forms of + and - hand a null pointer back instead of using it, and ValueOf
    // answers zero for it.
    EXPECT_EQ(none + A(&Listener::After), nullptr);
    EXPECT_EQ(none - A(&Listener::After), nullptr);
    EXPECT_EQ(NextVar<int>::ValueOf(none), 0);
    EXPECT_EQ(NextFloat::ValueOf(nullptr), 0.0f);

    NextVar<int>* some = &var;
    // With a real pointer the operators alter the variable itself and return the same pointer,
    // which is what lets them be chained.
    EXPECT_EQ(some + B(&Listener::Five) + C(&Listener::Change), some);
    EXPECT_EQ(var.BeforeChange.Count(), 1u);
    EXPECT_EQ(var.OnChange.Count(), 1u);
    EXPECT_EQ(some - B(&Listener::Five), some);
    EXPECT_TRUE(var.BeforeChange.Empty());
    EXPECT_EQ(NextVar<int>::ValueOf(some), 10);
}

TEST_F(NextVarTest, AddActionExecuteNowCallsThatHandlerOnce) {
    var.AddAction(A(&Listener::After), true);
    EXPECT_EQ(l.Calls, (std::vector<std::string>{"after 10 stored 10"}));
    // Run at once, a change handler has no change to report and gets the current value as both old
    // and new.
    var.AddAction(C(&Listener::Change), true);
    EXPECT_EQ(l.Calls.back(), "change 10->10 stored 10");
    var.AddAction(B(&Listener::Five), true);  // result ignored
    EXPECT_EQ(var.Value(), 10);
    l.Calls.clear();
    var = 30;
    // Five is in the before chain by now and turns 30 into 5, hence the change from 10 to 5.
    EXPECT_EQ(l.Calls, (std::vector<std::string>{"five", "change 10->5 stored 10", "after 5 stored 5"}));
}

TEST_F(NextVarTest, ArraysAddInOrderAndRemoveLikeSubtraction) {
    var.AddAction(std::vector<After>{A(&Listener::After2), A(&Listener::After), A(&Listener::After2)});
    EXPECT_TRUE(l.Calls.empty());
    // Of two equal entries the last one goes: After2, After, After2 becomes After2, After.
    // Removing the first would put "after" ahead of "after2" in the log.
    var.RemoveAction(std::vector<After>{A(&Listener::After2)});
    var = 12;
    EXPECT_EQ(l.Calls, (std::vector<std::string>{"after2 12", "after 12 stored 12"}));
}

TEST(NextVarConstructors, EachArgumentLandsInItsChain) {
    Listener l;
    auto b = Before::Bind(&l, &Listener::Five);
    auto c = Change::Bind(&l, &Listener::Change);
    auto a = After::Bind(&l, &Listener::After2);
    struct Case {
        NextVar<int> Var;
        std::size_t Before, Change, After;
    };
    // The type of a handler picks its chain, not its position: (4, a, c) names the after handler
    // ahead of the change handler and still gives the counts 0, 1, 1.
    const Case cases[] = {
        {NextVar<int>(), 0, 0, 0},           {NextVar<int>(4), 0, 0, 0},
        {NextVar<int>(4, b), 1, 0, 0},       {NextVar<int>(4, c), 0, 1, 0},
        {NextVar<int>(4, a), 0, 0, 1},       {NextVar<int>(4, b, c), 1, 1, 0},
        {NextVar<int>(4, b, a), 1, 0, 1},    {NextVar<int>(4, a, c), 0, 1, 1},
        {NextVar<int>(4, b, c, a), 1, 1, 1},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(k.Var.BeforeChange.Count(), k.Before);
        EXPECT_EQ(k.Var.OnChange.Count(), k.Change);
        EXPECT_EQ(k.Var.AfterChange.Count(), k.After);
    }
    EXPECT_EQ(cases[0].Var.Value(), 0);
    EXPECT_EQ(cases[1].Var.Value(), 4);
}

TEST(NextFloatTest, NanEqualsNanAndZeroEqualsNegativeZero) {
    int calls = 0;
    int tag = 0;
    NextFloat f(std::numeric_limits<float>::quiet_NaN());
    f += NextVar<float>::AfterHandler::Keyed(&calls, &tag, [&](float) { ++calls; });
    // NaN is unequal to itself under ==, so a plain comparison would call the handler here.
    f = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(calls, 0);
    f = 0.0f;
    EXPECT_EQ(calls, 1);
    // Counts as equal to the stored 0.0f, so the assignment is dropped. The signbit check below
    // proves it, since == cannot tell the two zeros apart.
    f = -0.0f;
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(std::signbit(f.Value()));
}

TEST(NextFloatTest, TextForms) {
    // The float nearest to 0.1 is about 0.100000001; the text must not show those extra digits.
    EXPECT_EQ(NextFloat(0.1f).ToString(), "0.1");
    EXPECT_EQ(NextFloat(2.5f).ToString(), "2.5");
    EXPECT_EQ(NextFloat(std::numeric_limits<float>::quiet_NaN()).ToString(), "NaN");
    EXPECT_EQ(NextVar<int>(-42).ToString(), "-42");
    EXPECT_EQ(static_cast<float>(NextFloat(1.5f)), 1.5f);
}

}  // namespace
}  // namespace boltsquad

namespace boltsquad {
namespace {

// The browser's build writes numbers through printf; the text is the desktop's to the letter.
TEST(NumberText, ThePrintedTextIsTheStandardOnes) {
    // The fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937_64 bits(3);
    // Values at the edges of formatting: both zeros, large and small powers of ten, the smallest
    // positive double (4.9e-324), and 2^53 + 1, which has no double of its own and rounds to
    // 9007199254740992.
    std::vector<double> doubles = {
        0.0,     -0.0,   1,    10,   100,  1e6,     1e7,    123456789,          0.5,   0.1,
        1.0 / 3, 2.5e-7, 1e-5, 5e22, 1e21, 123.456, -42.25, 9007199254740993.0, 1e300, 4.9e-324};
    for (int i = 0; i < 3000; ++i) {
        double d;
        const std::uint64_t b = bits();
        // Taking 64 random bits as a double reaches exponents of any size; the infinities and NaNs
        // among them are left out.
        std::memcpy(&d, &b, sizeof d);
        if (std::isfinite(d)) doubles.push_back(d);
        // Adds everyday numbers with two decimals, from -1000 to 999.99: a remainder of 112345
        // gives 123.45.
        doubles.push_back(static_cast<double>(static_cast<int>(b % 200000) - 100000) / 100);
    }
    for (double d : doubles) {
        EXPECT_EQ(detail::PrintedNumberText(d), detail::NumberText(d)) << d;
        // Narrowing gives the float overloads their own digits to print. A double too large for a
        // float, such as 1e300, becomes infinite and is skipped.
        const float f = static_cast<float>(d);
        if (!std::isfinite(f)) continue;
        EXPECT_EQ(detail::PrintedNumberText(f), detail::NumberText(f)) << f;
    }
}

}  // namespace
}  // namespace boltsquad
