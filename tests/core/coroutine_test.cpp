/*
 * Steps a scene through fixed frames and checks in which frame coroutines and invokes carry on.
 * Runner's coroutines write an event with the frame number after their waits, and the tests
 * compare those numbers with the frames that the wait times and the step should take. They also
 * cover nested coroutines, what stops a coroutine, and delayed calls by name, which reach Runner
 * through OnInvoke.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"

using namespace engine;
using coretest::SceneTest;

namespace {

class Runner : public Behaviour {
  TOVI_COMPONENT(Runner)
 public:
  std::vector<std::string> events;
  // Writes name@frame, for example "next@1", the form that FrameOf searches.
  void Mark(const std::string& e) { events.push_back(e + "@" + std::to_string(Time::frameCount)); }

  Coroutine Sequence() {
    Mark("begin");
    co_await NextFrame();
    Mark("next");
    co_await Wait(0.5);
    Mark("scaled");
    co_await WaitRealtime(0.5);
    Mark("real");
    co_await EndOfFrame();
    Mark("end");
  }
  Coroutine Child() {
    Mark("child-begin");
    co_await Wait(0.1);
    Mark("child-end");
  }
  Coroutine Parent() {
    Mark("parent-begin");
    co_await Child();
    Mark("parent-end");
  }
  bool flag = false;
  Coroutine Waiter() {
    // The condition reads `flag` through the runner, so it must not be checked once the runner is
    // gone.
    co_await WaitUntil([this] { return flag; });
    Mark("until");
  }
  Coroutine Forever() {
    for (;;) {
      co_await NextFrame();
      Mark("tick");
    }
  }
  // Returns true for a name it handles and false for others.
  bool OnInvoke(std::string_view m) override {
    if (m == "Ping") {
      Mark("ping");
      return true;
    }
    return false;
  }
};

class CoroutineTest : public SceneTest {
 protected:
  Runner* MakeRunner() {
    auto* r = scene->CreateGameObject("r")->AddComponent<Runner>();
    return r;
  }
  // Gives the frame of the first event with that name, or -1 if there is none. The "@" in the
  // search keeps a name from matching a longer one that starts the same.
  static int FrameOf(const Runner& r, const std::string& name) {
    for (auto& e : r.events)
      if (e.rfind(name + "@", 0) == 0) return std::stoi(e.substr(name.size() + 1));
    return -1;
  }
};

TEST_F(CoroutineTest, WaitsResumeAtTheRightFramesWithScaledAndUnscaledTime) {
  Runner* r = MakeRunner();
  Time::timeScale = 0.5f;  // scaled waits take twice as many frames
  r->StartCoroutine(r->Sequence());
  EXPECT_EQ(FrameOf(*r, "begin"), 0) << "runs at once up to the first wait";
  // Each frame is 0.02 real seconds, or 0.01 scaled ones at half speed.
  Frames(200, 0.02);
  EXPECT_EQ(FrameOf(*r, "next"), 1);
  // 0.5 scaled s at 0.01 scaled s a frame: 50 frames after frame 1
  EXPECT_EQ(FrameOf(*r, "scaled"), 51);
  // 0.5 real s at 0.02 s a frame: 25 frames later
  EXPECT_EQ(FrameOf(*r, "real"), 76);
  EXPECT_EQ(FrameOf(*r, "end"), 76) << "end of the same frame";
}

TEST_F(CoroutineTest, ChildRunsToCompletionBeforeParentGoesOn) {
  Runner* r = MakeRunner();
  r->StartCoroutine(r->Parent());
  Frames(30, 0.01);
  EXPECT_EQ(r->events.front(), "parent-begin@0");
  EXPECT_EQ(r->events[1], "child-begin@0");
  // Wait(0.1) takes 10 frames of 0.01. The parent goes on in the frame its child ends, with no
  // frame lost between them.
  EXPECT_EQ(FrameOf(*r, "child-end"), 10);
  EXPECT_EQ(FrameOf(*r, "parent-end"), 10);
  EXPECT_EQ(r->runningCoroutines(), 0);
}

TEST_F(CoroutineTest, DeactivationAndDestructionStopCoroutinesButDisablingDoesNot) {
  Runner* r = MakeRunner();
  r->StartCoroutine(r->Forever());
  Frames(2);
  r->SetEnabled(false);
  Frames(2);
  // Two ticks while enabled and two while disabled.
  EXPECT_EQ(r->events.size(), 4u) << "a disabled behaviour's coroutines go on";
  r->SetEnabled(true);
  r->gameObject()->SetActive(false);
  Frames(2);
  EXPECT_EQ(r->events.size(), 4u);
  EXPECT_EQ(r->runningCoroutines(), 0);
  r->gameObject()->SetActive(true);
  // Making the object active again doesn't bring back the stopped coroutine, so a new one is
  // started.
  r->StartCoroutine(r->Forever());
  r->flag = false;
  r->StartCoroutine(r->Waiter());
  // Two coroutines are waiting at this point, and both would use the runner if they were resumed.
  Destroy(r->gameObject());
  Frames(3);  // must not touch the destroyed runner
  SUCCEED();
}

TEST_F(CoroutineTest, WaitUntilChecksEveryFrameFromTheNext) {
  Runner* r = MakeRunner();
  r->flag = true;
  r->StartCoroutine(r->Waiter());
  // The flag is already true, yet nothing is marked at the start: the first check comes in the
  // next frame.
  EXPECT_TRUE(r->events.empty());
  Frames(1);
  EXPECT_EQ(r->events, (std::vector<std::string>{"until@1"}));
}

TEST_F(CoroutineTest, InvokesRunByNameAndCanBeCancelled) {
  Runner* r = MakeRunner();
  Frames(1);
  r->Invoke("Ping", 0.1);
  EXPECT_TRUE(r->IsInvoking("Ping"));
  Frames(5, 0.02);
  // Asked for in frame 1, and 0.1 s is 5 frames of 0.02, hence frame 6.
  EXPECT_EQ(FrameOf(*r, "ping"), 6);
  EXPECT_FALSE(r->IsInvoking("Ping"));

  r->events.clear();
  r->InvokeRepeating("Ping", 0.0, 0.1);
  Frames(25, 0.02);  // 0.5 s: at 0, 0.1, ..., 0.5
  // Both ends count: five intervals of 0.1 s make six calls.
  EXPECT_EQ(r->events.size(), 6u);
  r->CancelInvoke("Ping");
  Frames(25, 0.02);
  EXPECT_EQ(r->events.size(), 6u);

  // Scaled time: a paused game holds its invokes.
  r->events.clear();
  Time::timeScale = 0;
  r->Invoke("Ping", 0.05);
  Frames(10);
  EXPECT_TRUE(r->events.empty());
  Time::timeScale = 1;
  // 4 frames of 1/60 s make about 0.067 s, enough for the 0.05 s delay. The 10 paused frames,
  // about 0.17 real seconds, added nothing to it.
  Frames(4);
  EXPECT_EQ(r->events.size(), 1u);
}

}  // namespace
