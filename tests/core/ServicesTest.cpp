// Timers, random numbers and the one-pass message queue.
#include "core/MessageQueue.h"
#include "core/Random.h"
#include "core/Timer.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace {

// Runs a test on the virtual clock, which moves 1/60 s per frame.
class VirtualTime {
public:
    // Switches the shared clock for the object's lifetime and back on destruction, so later tests
    // see real time.
    VirtualTime() { plat::Clock::Instance().UseVirtualTime(true); }
    ~VirtualTime() { plat::Clock::Instance().UseVirtualTime(false); }
    // Frames of 1/60 s: 60 frames are exactly 1000 ms.
    void AdvanceFrames(int frames)
    {
        for (int i = 0; i < frames; ++i)
            plat::Clock::Instance().AdvanceFrame();
    }
};

// 59 frames reach 983 ms, short of 1000; the 60th reaches it, and Fired is true just once. After
// Restart, 3500 ms sets Elapsed to 0 rather than keeping the 500 ms past a period, so 600 ms is
// not enough and 1000 ms is needed again.
TEST(TimerTest, FiresAtMostOncePerCheckAndCountsFromZeroAgain)
{
    VirtualTime time;
    CTimer timer;
    timer.Start(1000);
    EXPECT_FALSE(timer.Fired());
    time.AdvanceFrames(59); // 983 ms
    EXPECT_FALSE(timer.Fired());
    time.AdvanceFrames(1);
    EXPECT_TRUE(timer.Fired());
    EXPECT_FALSE(timer.Fired());

    timer.Restart();
    time.AdvanceFrames(210); // 3500 ms
    EXPECT_TRUE(timer.Fired());
    EXPECT_EQ(timer.Elapsed(), 0u);
    EXPECT_FALSE(timer.Fired()) << "a long pause fires once, then counting starts from zero";
    time.AdvanceFrames(36); // 600 ms
    EXPECT_FALSE(timer.Fired());
    time.AdvanceFrames(24); // 400 ms
    EXPECT_TRUE(timer.Fired());
}

// A period of 0 has already passed at every check, so each check fires without the clock moving.
TEST(TimerTest, ZeroPeriodFiresOnEveryCheck)
{
    VirtualTime time;
    CTimer timer;
    timer.Start(0);
    EXPECT_TRUE(timer.Fired());
    EXPECT_TRUE(timer.Fired());
}

// Both seeds are 1, so the rand after RandomInt equals first only if RandomInt drew nothing; one
// draw would shift the sequence by one.
TEST(RandomTest, EqualBoundsReturnTheBoundWithoutDrawing)
{
    std::srand(1);
    int first = std::rand();
    std::srand(1);
    EXPECT_EQ(RandomInt(5, 5), 5);
    EXPECT_EQ(std::rand(), first) << "RandomInt(5, 5) must not draw from the generator";
}

// RandomInt(0, 2) only ever gives 0 or 1, so the upper bound is excluded, and the same holds for
// RandomFloat. Equal float bounds give the bound.
TEST(RandomTest, StaysInRangeAndAvoidsImmediateRepeats)
{
    std::srand(7);
    int repeats = 0;
    int previous = RandomInt(0, 2);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        int value = RandomInt(0, 2);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 2);
        seen.insert(value);
        repeats += value == previous;
        previous = value;
    }
    EXPECT_EQ(seen.size(), 2u);
    // Without the redraws about half the draws would repeat; with them a repeat needs ten equal
    // draws in a row (one chance in 512).
    EXPECT_LT(repeats, 15);
    for (int i = 0; i < 1000; ++i) {
        float value = RandomFloat(-1.5f, 2.5f);
        ASSERT_GE(value, -1.5f);
        ASSERT_LT(value, 2.5f);
    }
    EXPECT_EQ(RandomFloat(3.0f, 3.0f), 3.0f);
}

// Take only compares the front message's id. Either out pointer may be null when that value is not
// wanted.
TEST(MessageQueueTest, TakeLooksAtTheFrontOnly)
{
    CMessageQueue queue;
    int a = 0, b = 0;
    EXPECT_FALSE(queue.Take(101, &a, &b)) << "empty queue";
    queue.Post(101, 4, 5);
    queue.Post(102, 6, 7);
    EXPECT_FALSE(queue.Take(102, nullptr, nullptr)) << "102 is queued but not at the front";
    EXPECT_TRUE(queue.Take(101, &a, nullptr));
    EXPECT_EQ(a, 4);
    EXPECT_TRUE(queue.Take(102, nullptr, &b));
    EXPECT_EQ(b, 7);
    EXPECT_EQ(queue.Size(), 0u);
}

// Both 101 messages go, wherever they sit, and 7 then 8 remain in post order.
TEST(MessageQueueTest, DropRemovesEveryMessageOfTheIdAndKeepsTheOthersInOrder)
{
    CMessageQueue queue;
    queue.Post(101, 1, 0);
    queue.Post(7, 2, 0);
    queue.Post(101, 3, 0);
    queue.Post(8, 4, 0);
    queue.Drop(101);
    EXPECT_EQ(queue.Size(), 2u);
    int a = 0;
    EXPECT_TRUE(queue.Take(7, &a, nullptr));
    EXPECT_EQ(a, 2);
    EXPECT_TRUE(queue.Take(8, &a, nullptr));
    EXPECT_EQ(a, 4);
}

// A message survives the first Tick after it is posted and is removed by the second if nothing
// took it.
TEST(MessageQueueTest, AnUntakenMessageLivesForOneMorePass)
{
    {
        CMessageQueue queue;
        queue.Post(101, 0, 0);
        queue.Tick();
        EXPECT_TRUE(queue.Take(101, nullptr, nullptr));
    }
    {
        CMessageQueue queue;
        queue.Post(101, 0, 0);
        queue.Tick();
        queue.Tick();
        EXPECT_FALSE(queue.Take(101, nullptr, nullptr));
    }
    {
        // A then B in the same pass: the first Tick keeps both, the second drops A, the third B.
        CMessageQueue queue;
        queue.Post(1, 0, 0);
        queue.Post(2, 0, 0);
        queue.Tick();
        EXPECT_EQ(queue.Size(), 2u);
        queue.Tick();
        EXPECT_FALSE(queue.Take(1, nullptr, nullptr)) << "A was dropped";
        EXPECT_TRUE(queue.Take(2, nullptr, nullptr));
    }
    {
        CMessageQueue queue;
        queue.Post(1, 0, 0);
        queue.Post(2, 0, 0);
        queue.Tick();
        queue.Tick();
        queue.Tick();
        EXPECT_EQ(queue.Size(), 0u);
    }
}

} // namespace
