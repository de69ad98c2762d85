// Pop-up bases: show, wait and hide by the pop-up's own object, and the yes/no question whose
// answer reaches the caller's holder, run nested in the caller's routine or hosted on the pop-up.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Quillmere/QMHelpers/Base/UI/PopUp/BaseAskPopUp.h"
#include "Quillmere/QMHelpers/Base/UI/PopUp/BasePopUp.h"
#include "support/EngineFixture.h"

using namespace engine;
using Quillmere::QMHelpers::BoolRef;
using Quillmere::QMHelpers::Base::UI::PopUp::BaseAskPopUp;
using Quillmere::QMHelpers::Base::UI::PopUp::BasePopUp;

namespace {

// Counts OnShow calls, so a test can tell that the hook ran and ran once.
class Panel : public BasePopUp {
 public:
  int shows = 0;

 protected:
  void OnShow() override { ++shows; }
};

// The using lines make the answer members public here, so a test can play the part of the pop-up's
// own buttons and read the flags directly.
class Question : public BaseAskPopUp {
 public:
  using BaseAskPopUp::Answer;
  using BaseAskPopUp::Answered;
  using BaseAskPopUp::Cancel;
  using BaseAskPopUp::Canceled;
  int shows = 0, hides = 0;
  // Both flags start at the opposite of what the tests expect, so a hook that never runs fails the
  // check as surely as one that runs at the wrong moment.
  bool activeAtShow = false, activeAtHide = true;

 protected:
  void OnShow() override {
    ++shows;
    activeAtShow = gameObject()->activeSelf();
  }
  void OnHide() override {
    ++hides;
    activeAtHide = gameObject()->activeSelf();
  }
};

// Runs one routine nested in its own and notes when that one has ended.
class Caller : public Behaviour {
 public:
  bool done = false;
  // Takes a factory instead of a routine; it is moved into Outer's parameter and so lives in that
  // coroutine's frame for as long as it is needed.
  void Run(std::function<Routine()> make) { StartCoroutine(Outer(std::move(make))); }

 private:
  Routine Outer(std::function<Routine()> make) {
    Routine inner = make();
    // Outer stays suspended here until the inner routine ends, so done turns true only after that.
    co_yield std::move(inner);
    done = true;
  }
};

class PopUpTest : public testing_support::EngineFixture {
 protected:
  PopUpTest() {
    caller = GameObject::Create("caller")->AddComponent<Caller>();
    GameObject* p = GameObject::Create("panel");
    // Deactivated before the component is added, so each pop-up starts hidden and it takes a show
    // to activate it.
    p->SetActive(false);
    panel = p->AddComponent<Panel>();
    GameObject* q = GameObject::Create("question");
    q->SetActive(false);
    question = q->AddComponent<Question>();
  }
  // Hosts the question on the caller's object, so hiding the pop-up does not stop the routine that
  // waits for it.
  void Ask() {
    caller->Run([this] { return question->Ask(holder); });
  }

  Caller* caller;
  Panel* panel;
  Question* question;
  std::shared_ptr<BoolRef> holder = std::make_shared<BoolRef>();
};

struct AnswerCase {
  const char* name;
  std::function<void(Question&)> reply;
  bool expected;
};

class AskResults : public PopUpTest, public testing::WithParamInterface<AnswerCase> {};

TEST_P(AskResults, TheHolderGetsNotCancelledAndTheLastAnswer) {
  // Seeded with the opposite of the expected result, so the last check passes only if the routine
  // wrote the holder. CancelOnly, for one, starts at true and must end at false.
  holder->value = !GetParam().expected;
  Ask();
  EXPECT_TRUE(question->gameObject()->activeSelf());
  EXPECT_EQ(question->shows, 1);
  EXPECT_TRUE(question->activeAtShow);
  Frames(2);  // no answer yet: it goes on asking
  EXPECT_TRUE(question->gameObject()->activeSelf());
  EXPECT_FALSE(caller->done);
  GetParam().reply(*question);
  Frame();
  EXPECT_TRUE(caller->done);
  EXPECT_FALSE(question->gameObject()->activeSelf());
  EXPECT_EQ(question->hides, 1);
  // The object is already inactive when OnHide runs, just as it is already active when OnShow
  // does.
  EXPECT_FALSE(question->activeAtHide);
  EXPECT_EQ(holder->value, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, AskResults,
                         testing::Values(AnswerCase{"Yes", [](Question& q) { q.Answer(true); }, true},
                                         AnswerCase{"No", [](Question& q) { q.Answer(false); }, false},
                                         AnswerCase{"YesThenCancel",
                                                    [](Question& q) {
                                                      // A cancel overrides an earlier yes: not cancelled
                                                      // (false) and answer (true) gives false.
                                                      q.Answer(true);
                                                      q.Cancel();
                                                    },
                                                    false},
                                         AnswerCase{"NoThenYes",
                                                    [](Question& q) {
                                                      // The later answer replaces the earlier one: not
                                                      // cancelled (true) and answer (true) gives true.
                                                      q.Answer(false);
                                                      q.Answer(true);
                                                    },
                                                    true},
                                         AnswerCase{"CancelOnly", [](Question& q) { q.Cancel(); }, false}),
                         [](const testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST_F(PopUpTest, AnAnswerBeforeTheQuestionIsCleared) {
  question->Answer(true);
  question->Cancel();
  Ask();
  // Checked before any frame runs: Ask itself drops the old reply as it starts. Had the flags
  // survived, the question would have closed in the frames below.
  EXPECT_FALSE(question->Answered());
  EXPECT_FALSE(question->Canceled());
  Frames(3);
  EXPECT_TRUE(question->gameObject()->activeSelf());
  EXPECT_FALSE(caller->done);
  question->Answer(true);
  Frame();
  EXPECT_TRUE(holder->value);
}

TEST_F(PopUpTest, ShowTakesOneFrame) {
  caller->Run([this] { return panel->Show(); });
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_EQ(panel->shows, 1);
  EXPECT_FALSE(caller->done);
  Frame();
  EXPECT_TRUE(caller->done);
}

TEST_F(PopUpTest, WaitEndsAtOnceOnAHiddenPopUpElseOnceHidden) {
  caller->Run([this] { return panel->Wait(); });
  // No frame has run since Run, so waiting on a hidden pop-up finishes within the start of the
  // routine.
  EXPECT_TRUE(caller->done);

  panel->gameObject()->SetActive(true);
  // The first caller's done is already true and never reset, so a fresh caller is needed to
  // observe the second wait.
  auto* second = GameObject::Create("second caller")->AddComponent<Caller>();
  second->Run([this] { return panel->Wait(); });
  Frames(2);
  EXPECT_FALSE(second->done);
  panel->Hide();
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  Frame();
  EXPECT_TRUE(second->done);
}

TEST_F(PopUpTest, HideDoesNothingOnceThePopUpIsDestroyed) {
  panel->gameObject()->SetActive(true);
  Destroy(panel->gameObject());
  panel->Hide();
  // No frame has passed since Destroy, so the object can still be read; its unchanged active flag
  // shows that Hide left it alone.
  EXPECT_TRUE(panel->gameObject()->activeSelf());
}

TEST_F(PopUpTest, APopUpDestroyedWhileWaitedOnEndsTheWait) {
  panel->gameObject()->SetActive(true);
  caller->Run([this] { return panel->Wait(); });
  Ask();  // a second routine on the same caller
  Destroy(panel->gameObject());
  Destroy(question->gameObject());
  // Set after Ask has started and to true, since an unanswered question that still wrote its
  // result would most visibly leave false.
  holder->value = true;
  Frames(2);
  EXPECT_TRUE(caller->done);
  EXPECT_TRUE(holder->value);  // never answered: the old value stays
}

TEST_F(PopUpTest, AskHostedOnThePopUpItselfWritesTheAnswerAsItHidesItself) {
  question->gameObject()->SetActive(true);
  bool after = false;
  // A weak pointer adds no owner, so it can show when the last one has let go.
  std::weak_ptr<BoolRef> watch = holder;
  // The caller keeps no holder of its own: the routine does.
  auto outer = [](Question* q, std::shared_ptr<BoolRef> h, bool* afterAsk) -> Routine {
    Routine ask = q->Ask(std::move(h));
    co_yield std::move(ask);
    *afterAsk = true;
  };
  question->StartCoroutine(outer(question, holder, &after));
  // Keeps the value readable after the fixture's own pointer is dropped; from here the test holds
  // one reference and the routine its own.
  std::shared_ptr<BoolRef> kept = holder;
  holder.reset();
  question->Answer(true);
  Frame();
  // Hiding stopped the routine on its host: its step finished, the routine around it did not go on.
  EXPECT_TRUE(kept->value);
  EXPECT_FALSE(question->gameObject()->activeSelf());
  EXPECT_FALSE(after);
  // With the test's last reference gone, the holder can expire only if the stopped routine has
  // released its copy too.
  kept.reset();
  Frame();
  EXPECT_TRUE(watch.expired());
}

}  // namespace
