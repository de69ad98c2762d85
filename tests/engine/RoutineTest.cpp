/*
 * Checks when coroutines step, stop and end, by letting small routines and a Probe write into one
 * journal and comparing the order. A routine runs up to its first yield inside StartCoroutine,
 * then moves on once per frame between Update and LateUpdate. The journal sits in the fixture
 * because suspended routines hold a reference to it across frames.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/scene/Objects.h"
#include "engine/timing/Time.h"
#include "support/EngineFixture.h"
#include "tests/engine/Probe.h"

using namespace engine;
using testing_support::Journal;
using testing_support::MakeProbe;

namespace {

class RoutineTest : public testing_support::EngineFixture {
 protected:
  Journal journal;
};

// Needs n + 1 steps to finish: with n = 2 it writes name0, name1 and then the end entry. With n =
// 0 it ends in its first step without yielding.
Routine Steps(Journal& j, std::string name, int n) {
  for (int i = 0; i < n; ++i) {
    j.push_back(name + std::to_string(i));
    co_yield nullptr;
  }
  j.push_back(name + " end");
}

Routine Outer(Journal& j) {
  j.push_back("outer start");
  co_yield Steps(j, "inner", 0);  // ends at once: outer goes on in the same step
  j.push_back("after instant");
  co_yield Steps(j, "inner", 2);
  j.push_back("outer end");
}

TEST_F(RoutineTest, FirstStepRunsInsideStartAndNestedRoutinesResumeTheirParentAtOnce) {
  auto* p = MakeProbe(journal, "p");
  journal.clear();
  p->StartCoroutine(Outer(journal));
  // All four entries come from the StartCoroutine call: the empty inner routine hands control
  // straight back to Outer, and the second one runs to its first yield.
  EXPECT_EQ(journal, (Journal{"outer start", "inner end", "after instant", "inner0"}));
  Frame();
  Frame();
  EXPECT_EQ(journal, (Journal{"outer start", "inner end", "after instant", "inner0", "p.Start", "p.Update", "inner1",
                              "p.LateUpdate", "p.Update", "inner end", "outer end", "p.LateUpdate"}));
}

TEST_F(RoutineTest, EachRoutineResumesOncePerFrameBetweenUpdateAndLateUpdate) {
  auto* p = MakeProbe(journal, "p");
  Frame();
  int updates = 0;
  // The routine starts inside Update, so r0 belongs to the first frame. The resume pass of that
  // same frame must not step it again, or r1 would show up before the first LateUpdate.
  p->onUpdate = [&](testing_support::Probe& self) {
    if (++updates == 1) self.StartCoroutine(Steps(journal, "r", 3));
  };
  journal.clear();
  Frames(2);
  EXPECT_EQ(journal, (Journal{"p.Update", "r0", "p.LateUpdate", "p.Update", "r1", "p.LateUpdate"}));
}

// Takes a pointer to the handle because the handle's value is not known yet when the routine
// object is built.
Routine StopSelf(Behaviour* host, Journal& j, Coroutine* self) {
  j.push_back("before stop");
  host->StopCoroutine(*self);
  j.push_back("rest of the step still runs");
  co_yield nullptr;
  j.push_back("never");
}

TEST_F(RoutineTest, StopFromInsideItsOwnStepFreesItAfterTheStep) {
  auto* p = MakeProbe(journal, "p");
  journal.clear();
  Coroutine handle;
  // The first yield lets StartCoroutine return and fill in handle before StopSelf reads it. The
  // lambda captures nothing: its arguments are kept in the coroutine frame, while captures would
  // be tied to the temporary lambda.
  Routine deferred = [](Behaviour* host, Journal& j, Coroutine* self) -> Routine {
    co_yield nullptr;
    co_yield StopSelf(host, j, self);
  }(p, journal, &handle);
  handle = p->StartCoroutine(std::move(deferred));
  Frames(3);
  EXPECT_FALSE(handle.running());
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "never"), 0);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "rest of the step still runs"), 1);
  // Stopping the outer handle from the nested routine must release both, hence zero and not one.
  EXPECT_EQ(engine().liveRoutineCount(), 0u);
}

Routine Throws(Journal& j) {
  j.push_back("step");
  co_yield nullptr;
  throw std::runtime_error("routine failed");
}

// The throw comes in the second step. The other routine needs its start plus two frames to write
// "ok end", so it has to survive the frame in which its neighbour fails.
TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutine) {
  auto* p = MakeProbe(journal, "p");
  journal.clear();
  testing_support::ExpectErrors expected("routine failed");
  p->StartCoroutine(Throws(journal));
  p->StartCoroutine(Steps(journal, "ok", 2));
  Frames(3);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "ok end"), 1);
}

TEST_F(RoutineTest, DeactivationAndStopAllEndRoutines) {
  auto* p = MakeProbe(journal, "p");
  Coroutine a = p->StartCoroutine(Steps(journal, "a", 5));
  p->gameObject()->SetActive(false);
  EXPECT_FALSE(a.running());
  // Activating the object again does not bring the routine back: a0 was written at the start, and
  // a1 must still be absent two frames later.
  p->gameObject()->SetActive(true);
  Coroutine b = p->StartCoroutine(Steps(journal, "b", 5));
  Coroutine c = p->StartCoroutine(Steps(journal, "c", 5));
  p->StopAllCoroutines();
  Frames(2);
  EXPECT_FALSE(b.running());
  EXPECT_FALSE(c.running());
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "a1"), 0);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "b1"), 0);
  // An inactive host cannot start one.
  p->gameObject()->SetActive(false);
  EXPECT_FALSE(p->StartCoroutine(Steps(journal, "d", 1)).running());
}

// The flag function is copied into the frame, but it refers to the test's local variable, which is
// how the test releases the last wait later.
Routine EngineWaits(Journal& j, std::function<bool()> flag) {
  co_yield WaitForSeconds(0.25f);
  j.push_back("seconds");
  co_yield WaitForSecondsRealtime(0.25f);
  j.push_back("realtime");
  co_yield WaitUntil(flag);
  j.push_back("until");
}

TEST_F(RoutineTest, EngineWaitObjectsUseTheirClocks) {
  auto* p = MakeProbe(journal, "p");
  journal.clear();
  bool flag = false;
  p->StartCoroutine(EngineWaits(journal, [&] { return flag; }));
  Time::SetTimeScale(0.0f);
  // Half a second of real time passes here, twice the wait, yet scaled time stands still.
  Frames(4, 0.125f);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "seconds"), 0);
  Time::SetTimeScale(1.0f);
  // Two frames of 0.125 make exactly 0.25; both values are exact in binary, so no rounding can
  // push the wait into another frame.
  Frames(2, 0.125f);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "seconds"), 1);
  Time::SetTimeScale(0.0f);
  // With the scale at zero again, only the unscaled clock can finish this wait.
  Frames(2, 0.125f);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "realtime"), 1);
  flag = true;
  Frame(0.125f);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "until"), 1);
}

}  // namespace
