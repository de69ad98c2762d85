/*
 * Checks when the pacer lets the next frame begin, and how often the display settings announce a
 * change. Times are passed in as points counted from t0, so no test sleeps and the results are
 * exact.
 */
#include <gtest/gtest.h>

#include "engine/display/DisplaySettings.h"
#include "engine/display/FramePacer.h"

using namespace engine;
using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

namespace {

TEST(FramePacerTest, FramesStartOnAGridOfOnePeriod) {
  FramePacer pacer;
  Clock::time_point t0{};
  auto first = pacer.NextFrameStart(t0, 50);
  // A rate of 50 frames per second gives a period of 1000 / 50 = 20 ms.
  EXPECT_EQ(first - t0, 20ms);
  // A frame that took 5 ms waits for the rest of its period; one that took 15 ms waits less.
  EXPECT_EQ(pacer.NextFrameStart(first + 5ms, 50) - t0, 40ms);
  EXPECT_EQ(pacer.NextFrameStart(t0 + 55ms, 50) - t0, 60ms);
}

TEST(FramePacerTest, AfterAStallTheGridRestartsInsteadOfRushing) {
  FramePacer pacer;
  Clock::time_point t0{};
  pacer.NextFrameStart(t0, 50);
  // The call comes long after the 40 ms slot. The next start is one period from now, 200 + 20 =
  // 220 ms, not a burst of overdue ones.
  auto next = pacer.NextFrameStart(t0 + 200ms, 50);
  EXPECT_EQ(next - t0, 220ms);
}

TEST(FramePacerTest, NoTargetMeansNoWait) {
  FramePacer pacer;
  Clock::time_point t0{};
  EXPECT_EQ(pacer.NextFrameStart(t0, 0), t0);
  EXPECT_EQ(pacer.NextFrameStart(t0 + 1ms, -1), t0 + 1ms);
}

TEST(DisplaySettingsTest, ChangesAreAnnouncedOnce) {
  DisplaySettings display;
  int changes = 0;
  display.OnChanged().Subscribe([&] { ++changes; });
  display.SetTargetFrameRate(60);
  display.SetTargetFrameRate(60);
  display.SetVSyncCount(0);
  display.SetSleepTimeout(DisplaySettings::kNeverSleep);
  // Four setter calls make three changes, because the repeated 60 alters nothing.
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(display.targetFrameRate(), 60);
  EXPECT_EQ(display.vSyncCount(), 0);
  EXPECT_EQ(display.sleepTimeout(), -1);
}

}  // namespace
