/*
 * Checks easing curves, single tweens and sequences against values worked out by hand. A tween is
 * created through a static factory, configured by chained calls and then advanced by the scene's
 * TweenSystem, either through normal frames or by a direct Step when a test needs an exact moment.
 * Further tests cover how a tween ends: by completing, by being killed, or with the object or
 * scene it depends on. Completion callbacks are counted or logged, because whether and when they
 * run is as much a part of the contract as the final value.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Fixture.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

using namespace engine;
using presentation::ExpectNear;

namespace {

class TweenTest : public presentation::SceneTest {
 protected:
  TweenSystem* tweens() { return scene->GetSystem<TweenSystem>(); }
};

TEST(Ease, EndpointsAreExactAndMidpointsMatchTheirFormulas) {
  // Walks the enum by its numeric values, so curves are covered only while they lie between Linear
  // and InOutBounce without gaps.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
    SCOPED_TRACE(e);
    EXPECT_EQ(Evaluate(static_cast<Ease>(e), 0.f), 0.f);
    EXPECT_EQ(Evaluate(static_cast<Ease>(e), 1.f), 1.f);
    // Time outside 0..1 is held at the nearer end, and NaN, which compares false with everything,
    // must come out as 0 and not spread into transforms.
    EXPECT_EQ(Evaluate(static_cast<Ease>(e), -3.f), 0.f);
    EXPECT_EQ(Evaluate(static_cast<Ease>(e), 7.f), 1.f);
    EXPECT_EQ(Evaluate(static_cast<Ease>(e), NAN), 0.f);
  }
  // Bounce-out at 0.5 lies on its second arc: 7.5625 (t - 1.5/2.75)^2 + 0.75.
  const float d = 0.5f - 1.5f / 2.75f;
  // Here d is about -0.04545, so 7.5625 * d * d is 0.015625 and bounce-out at 0.5 gives 0.765625.
  // Bounce-in is the mirror image, 1 - 0.765625 = 0.234375. The input 0.2 is still on the first
  // arc, where the curve is plain 7.5625 t², giving 0.3025.
  const struct {
    Ease ease;
    float t, expected;
  } cases[] = {
      {Ease::OutBounce, 0.5f, 7.5625f * d * d + 0.75f},
      {Ease::OutBounce, 0.2f, 7.5625f * 0.04f},
      {Ease::InBounce, 0.5f, 1.f - (7.5625f * d * d + 0.75f)},
      {Ease::InOutQuad, 0.5f, 0.5f},
      {Ease::InOutQuad, 0.25f, 2.f * 0.25f * 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::Linear, 0.3f, 0.3f},
  };
  for (const auto& c : cases) EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease);
}

TEST_F(TweenTest, EachKindLandsOnItsEndValue) {
  Transform* parent = Make("parent");
  // A moved and turned parent makes world and local values differ, so a tween that mixes up the
  // two spaces lands in the wrong place.
  parent->SetPosition({10, 0, 0});
  parent->SetEulerAngles({0, 90, 0});
  // The setters below write to these locals by reference, so they have to outlive the tweens.
  float value = 0.f;
  glm::vec4 colour(0.f);
  // Each row pairs a function that starts a 0.5 s tween with one that checks where it ended; value
  // tweens ignore the transform they are given.
  const struct {
    const char* name;
    std::function<Tween(Transform*)> start;
    std::function<void(Transform*)> check;
  } cases[] = {
      {"move",
       [](Transform* t) {
         return Tween::Move(t, {1, 2, 3}, 0.5f);
       },
       [](Transform* t) {
         ExpectNear(t->position(), {1, 2, 3});
       }},
      {"local move",
       [](Transform* t) {
         return Tween::LocalMove(t, {0, 0, 2}, 0.5f);
       },
       [](Transform* t) {
         ExpectNear(t->localPosition(), {0, 0, 2});
         ExpectNear(t->position(), {12, 0, 0});  // +Z of a parent turned 90 degrees is +X
       }},
      {"jump",
       [](Transform* t) {
         return Tween::Jump(t, {4, 1, -2}, 0.5f, 2, 0.5f);
       },
       [](Transform* t) {
         ExpectNear(t->position(), {4, 1, -2});
       }},
      {"scale",
       [](Transform* t) {
         return Tween::Scale(t, {2, 3, 4}, 0.5f).SetEase(Ease::OutBounce);
       },
       [](Transform* t) {
         ExpectNear(t->localScale(), {2, 3, 4});
       }},
      {"rotate euler", [](Transform* t) { return Tween::Rotate(t, glm::vec3(0, 270, 0), 0.5f); },
       [](Transform* t) {
         // Euler angles are recovered from a rotation, hence the wider tolerance.
         ExpectNear(t->eulerAngles(), {0, 270, 0}, 1e-2f);
       }},
      {"rotate quaternion", [](Transform* t) { return Tween::LocalRotate(t, glm::quat(1, 0, 0, 0), 0.5f); },
       [](Transform* t) { EXPECT_NEAR(std::abs(t->localRotation().w), 1.f, 1e-5f); }},
      {"look at", [](Transform* t) { return Tween::LookAt(t, t->position() + glm::vec3(-3, 3, 0), 0.5f); },
       [](Transform* t) { ExpectNear(t->forward(), glm::normalize(glm::vec3(-1, 1, 0))); }},
      {"float", [&](Transform*) { return Tween::Float(2.f, 5.f, 0.5f, [&](float v) { value = v; }); },
       [&](Transform*) { EXPECT_FLOAT_EQ(value, 5.f); }},
      {"colour",
       [&](Transform*) {
         return Tween::Color({0, 0, 0, 1}, {1, 0.5f, 0, 0}, 0.5f, [&](const glm::vec4& c) { colour = c; });
       },
       [&](Transform*) {
         EXPECT_FLOAT_EQ(colour.y, 0.5f);
         EXPECT_FLOAT_EQ(colour.w, 0.f);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Transform* t = Make(c.name, parent);
    // Starts from a rotation none of the rotating cases ends on, so a tween that does nothing
    // cannot pass.
    t->SetLocalEulerAngles({10, 20, 0});
    bool done = false;
    Tween tw = c.start(t).OnComplete([&] { done = true; });
    Seconds(0.25);
    EXPECT_FALSE(done);
    EXPECT_TRUE(tw.IsPlaying());
    // 0.25 + 0.3 = 0.55 s passes the 0.5 s duration with some frames to spare.
    Seconds(0.3);
    EXPECT_TRUE(done);
    // The handle must still report completion after the tween has left the active list, which the
    // count at the end expects to be empty.
    EXPECT_TRUE(tw.IsComplete());
    c.check(t);
  }
  EXPECT_EQ(tweens()->activeCount(), 0);
}

TEST_F(TweenTest, JumpRisesByItsPowerOncePerHop) {
  Transform* t = Make("card");
  Tween::Jump(t, {2, 0, 0}, 0.5f, 2, 1.f).SetEase(Ease::Linear);
  // Two hops in 1 s take 0.5 s each, so at 0.25 s the first is at its full height of 0.5 while x
  // has covered a quarter of 2. Linear easing keeps these moments evenly spaced.
  tweens()->Step(0.25f, 0.25f);  // top of the first hop
  ExpectNear(t->position(), {0.5f, 0.5f, 0});
  tweens()->Step(0.25f, 0.25f);  // between the hops, on the line
  ExpectNear(t->position(), {1.f, 0.f, 0});
  tweens()->Step(0.25f, 0.25f);
  ExpectNear(t->position(), {1.5f, 0.5f, 0});
}

TEST_F(TweenTest, BounceOutScaleAtHalfTimeFollowsTheCurve) {
  Transform* t = Make("item");
  // Scaling from 0 to 1 makes the scale equal to the eased value itself, so it can be compared
  // with Evaluate directly.
  t->SetLocalScale(glm::vec3(0.f));
  Tween::Scale(t, 1.f, 1.f).SetEase(Ease::OutBounce);
  tweens()->Step(0.5f, 0.5f);
  EXPECT_NEAR(t->localScale().x, Evaluate(Ease::OutBounce, 0.5f), 1e-5f);
  EXPECT_NEAR(t->localScale().x, 0.765625f, 1e-5f);
}

TEST_F(TweenTest, CallbacksRunInCompletionOrderAfterEveryValueOfTheFrame) {
  std::vector<std::string> order;
  Transform* a = Make("a");
  Transform* b = Make("b");
  // Started first but lasting longest, so its callback must come last: the order follows the end
  // times 0.1, 0.2, 0.2 and 0.3, with the tie settled by creation order.
  Tween::Move(a, {1, 0, 0}, 0.3f).OnComplete([&] { order.push_back("a"); });
  Tween::Move(b, {1, 0, 0}, 0.1f).OnComplete([&] { order.push_back("b"); });
  // Both end in the same frame: the first one's handler already sees the second at its end.
  Transform* c = Make("c");
  Transform* d = Make("d");
  // The start value is one that d never has, so a handler that does not run is noticed too.
  glm::vec3 dSeenByC(-1.f);
  Tween::Move(c, {0, 0, 5}, 0.2f).OnComplete([&] {
    order.push_back("c");
    dSeenByC = d->localScale();
  });
  Tween::Scale(d, 3.f, 0.2f).OnComplete([&] { order.push_back("d"); });
  Seconds(0.5);
  EXPECT_EQ(order, (std::vector<std::string>{"b", "c", "d", "a"}));
  ExpectNear(dSeenByC, glm::vec3(3.f));
}

TEST_F(TweenTest, DestroyedTargetStopsItsTweenWithoutCallbacks) {
  GameObject* box = scene->CreateGameObject("box");
  GameObject* child = scene->CreateGameObject("child", box->transform());
  int completed = 0;
  Tween::Move(box->transform(), {5, 0, 0}, 0.5f).OnComplete([&] { ++completed; });
  Tween::Scale(child->transform(), 2.f, 0.5f).OnComplete([&] { ++completed; });
  // Value tweens follow the object they are linked to.
  Tween::Float(0, 1, 0.5f, [&](float) {}).SetLink(child).OnComplete([&] { ++completed; });
  Seconds(0.2);
  Destroy(box);  // the tweens stop from this call on, before the object is gone
  // Stopped tweens still count as active until the next frame clears them out.
  EXPECT_EQ(tweens()->activeCount(), 3);
  Frames(1);
  EXPECT_EQ(tweens()->activeCount(), 0);
  Seconds(0.5);
  EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, KillWithAndWithoutCompletingAndKillAllOfAnObject) {
  Transform* t = Make("t");
  int done = 0;
  Tween a = Tween::Move(t, {4, 0, 0}, 1.f).OnComplete([&] { ++done; });
  Seconds(0.2);
  a.Kill();
  Seconds(1.0);
  EXPECT_EQ(done, 0);
  EXPECT_LT(t->position().x, 4.f);

  Tween b = Tween::Move(t, {7, 0, 0}, 1.f).SetDelay(5.f).OnComplete([&] { ++done; });
  // Completing by Kill(true) skips what is left of the 5 s delay, sets the end value and runs the
  // callback at once; the second call finds nothing left to complete, so done stays 1.
  b.Kill(true);  // before it even began: it jumps to the end, once
  b.Kill(true);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(t->position().x, 7.f);

  // With -1 loops this tween never ends by itself, yet completing it must still settle on its end
  // value of 2.
  Tween::Scale(t, 2.f, 1.f).SetLoops(-1, LoopType::Yoyo);
  Tween::Rotate(t, glm::vec3(0, 90, 0), 1.f);
  Tween other = Tween::Move(Make("other"), {1, 1, 1}, 1.f);
  // Returns how many tweens it ended: the scale and the rotation. The earlier moves a and b are
  // already dead and do not count, and the tween on the other object is left alone.
  EXPECT_EQ(Tween::KillAll(t->gameObject(), true), 2);
  ExpectNear(t->localScale(), glm::vec3(2.f));
  EXPECT_TRUE(other.IsActive());
}

TEST_F(TweenTest, DelayTakesStartValuesLateAndScaledTimeStopsAtTimeScaleZero) {
  Transform* t = Make("t");
  Tween::Move(t, {10, 0, 0}, 1.f).SetDelay(0.5f).SetEase(Ease::Linear);
  Seconds(0.25);
  t->SetPosition({8, 0, 0});  // moved during the delay: the tween starts from here
  // The first 0.25 s uses up the delay and the next 0.5 s is half of the move from 8 to 10, giving
  // 9. Start values taken at creation would give 5 instead.
  Seconds(0.25 + 0.5);
  EXPECT_NEAR(t->position().x, 9.f, 0.05f);

  // With scaled time stopped, s must not move at all, while u runs on unscaled time and finishes
  // its 0.2 s.
  Time::timeScale = 0.f;
  Transform* s = Make("s");
  Transform* u = Make("u");
  Tween::Move(s, {1, 0, 0}, 0.2f);
  Tween::Move(u, {1, 0, 0}, 0.2f).SetUnscaledTime();
  Seconds(0.5);
  EXPECT_FLOAT_EQ(s->position().x, 0.f);
  EXPECT_FLOAT_EQ(u->position().x, 1.f);
}

TEST_F(TweenTest, LinkPausesOrKillsWithDeactivation) {
  GameObject* panel = scene->CreateGameObject("panel");
  GameObject* hint = scene->CreateGameObject("hint");
  Tween paused = Tween::Move(panel->transform(), {1, 0, 0}, 0.5f).SetLink(panel, TweenLink::PauseWhileInactive);
  Tween killed = Tween::Move(hint->transform(), {1, 0, 0}, 0.5f).SetLink(hint, TweenLink::KillOnDeactivate);
  Seconds(0.1);
  panel->SetActive(false);
  hint->SetActive(false);
  // About 0.1 s of the 0.5 s has run by now; the paused tween must hold this position and later
  // continue with the remaining 0.4 s.
  const float held = panel->transform()->position().x;
  Seconds(1.0);
  EXPECT_FLOAT_EQ(panel->transform()->position().x, held);
  // A killed tween is gone even if its object were activated again, unlike the paused one.
  EXPECT_FALSE(killed.IsActive());
  panel->SetActive(true);
  Seconds(1.0);
  EXPECT_TRUE(paused.IsComplete());
}

TEST_F(TweenTest, SequencePlaysItsTimelineAndSkipsADestroyedChild) {
  std::vector<std::string> log;
  Transform* a = Make("a");
  GameObject* gone = scene->CreateGameObject("gone");
  Sequence s = Sequence::Create();
  // Append places a step after the previous ones and Join starts it together with the last. Both
  // first tweens fill 0 to 0.2 s, the interval lasts until 0.3 s, the callback fires there, and
  // the second move ends at 0.5 s.
  s.Append(Tween::Move(a, {1, 0, 0}, 0.2f).OnComplete([&] { log.push_back("a moved"); }))
      .Join(Tween::Scale(gone->transform(), 2.f, 0.2f).OnComplete([&] { log.push_back("gone scaled"); }))
      .AppendInterval(0.1f)
      .AppendCallback([&] { log.push_back("callback"); })
      .Append(Tween::Move(a, {1, 3, 0}, 0.2f));
  s.OnComplete([&] { log.push_back("done"); });
  Seconds(0.1);
  // Destroyed halfway through its scale: that child drops out without its callback, and the rest
  // of the timeline keeps its timing.
  Destroy(gone);
  Seconds(0.15);
  // At about 0.25 s the timeline is inside the interval, so the first move has reported but the
  // callback has not run.
  EXPECT_EQ(log, (std::vector<std::string>{"a moved"}));
  ExpectNear(a->position(), {1, 0, 0});
  Seconds(0.4);
  EXPECT_EQ(log, (std::vector<std::string>{"a moved", "callback", "done"}));
  ExpectNear(a->position(), {1, 3, 0});
  // The length still reads 0.5 s after the sequence has finished and although one child was lost
  // on the way.
  EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
}

TEST_F(TweenTest, SceneChangeKillsUnlinkedValueTweens) {
  // The setter captures state of the scene being replaced; it must never run afterwards.
  auto counter = std::make_shared<int>(0);
  scene->RegisterScene(0, "a", [&](Scene&) { Tween::Float(0, 1, 1.f, [counter](float) { ++*counter; }); });
  scene->RegisterScene(1, "b", [](Scene&) {});
  scene->LoadSceneNow(0);
  Frames(2);
  const int before = *counter;
  // Makes sure the tween was running at all; otherwise the unchanged count after the scene change
  // would prove nothing.
  EXPECT_GT(before, 0);
  scene->LoadSceneNow(1);
  Frames(5);
  EXPECT_EQ(*counter, before);
}

}  // namespace
