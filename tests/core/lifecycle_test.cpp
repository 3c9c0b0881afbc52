/*
 * These tests step a scene frame by frame and check when components wake, start, update, and die,
 * and what searches and copies return. Probe components write each step with its frame number to a
 * log owned by the fixture, and the tests compare that log with exact sequences. Work done before
 * the first frame is stamped 0, and work done between frames carries the number of the frame just
 * finished. Adding a frame or a logged step therefore shifts the expected entries that follow.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"

using namespace engine;
using coretest::SceneTest;

namespace {

// Probes are created by the scene and know nothing of the fixture, so they reach its log through
// this pointer. It is null outside a running LifecycleTest, and Note then drops the entry.
std::vector<std::string>* g_log = nullptr;

// An entry reads like "a.Start@1": tag, step, then the frame count at the moment of the call.
void Note(const std::string& s) {
  if (g_log) g_log->push_back(s + "@" + std::to_string(Time::frameCount));
}

// Records its own lifecycle under its tag. The default tag "p" in a log would show that a step ran
// before the test had set the tag.
class Probe : public Behaviour {
  TOVI_COMPONENT(Probe)
 public:
  std::string tag = "p";
  Ref<GameObject> other;
  Ref<Probe> peer;
  std::vector<Ref<Transform>> list;
  int fixedCount = 0;
  // The visited fields are those the Instantiate test expects to find on a copy. fixedCount is a
  // running tally and is not offered.
  void Fields(FieldVisitor& v) override {
    v("tag", tag);
    v("other", other);
    v("peer", peer);
    v("list", list);
  }
  void Awake() override { Note(tag + ".Awake"); }
  void OnEnable() override { Note(tag + ".OnEnable"); }
  void Start() override { Note(tag + ".Start"); }
  void Update() override { Note(tag + ".Update"); }
  // Counted instead of logged, so the number of fixed steps in a frame cannot disturb the exact
  // log comparisons.
  void FixedUpdate() override { ++fixedCount; }
  void OnDisable() override { Note(tag + ".OnDisable"); }
  void OnDestroy() override { Note(tag + ".OnDestroy"); }
};

// Spawns a Probe from its Update once.
class Spawner : public Behaviour {
  TOVI_COMPONENT(Spawner)
 public:
  bool done = false;
  void Update() override {
    if (done) return;
    done = true;
    auto* g = GameObject::Create("late");
    g->SetActive(false);  // Awake runs inside AddComponent on an active object
    g->AddComponent<Probe>()->tag = "late";
    // The tag is set by now, so the Awake this call triggers is logged as "late" and not under the
    // default tag.
    g->SetActive(true);
  }
};

// A final type: the searches can answer from the scene's components by type.
class Solo final : public Behaviour {
  TOVI_COMPONENT(Solo)
};

class LifecycleTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    g_log = &log;
  }
  // The base tears down first, while g_log still points at a live vector, so steps noted during
  // that teardown have somewhere to go. The pointer is cleared before the fixture and its log are
  // destroyed.
  void TearDown() override {
    SceneTest::TearDown();
    g_log = nullptr;
  }
  std::vector<std::string> log;
};

// Keeps the entries that start with the prefix, minus Update, which would add one entry per frame
// and bury the one-time steps. Callers pass the dot too, as in "a.", so that a longer tag with the
// same beginning does not match.
std::vector<std::string> Filter(const std::vector<std::string>& log, const std::string& prefix) {
  std::vector<std::string> out;
  for (auto& l : log)
    if (l.rfind(prefix, 0) == 0 && l.find(".Update@") == std::string::npos) out.push_back(l);
  return out;
}

TEST_F(LifecycleTest, CreationMomentsDecideWhenEachStepRuns) {
  // Scene build: every Awake before any Start; Start on the first frame.
  scene->RegisterScene(0, "test", [](Scene& s) {
    auto* a = s.CreateGameObject("a");
    // During a scene build Awake waits until later, so the tag is in place even though the object
    // is active: the log shows "a.Awake", not "p.Awake".
    a->AddComponent<Probe>()->tag = "a";
    auto* b = s.CreateGameObject("b");
    b->AddComponent<Probe>()->tag = "b";
    auto* off = s.CreateGameObject("off");
    off->SetActive(false);
    off->AddComponent<Probe>()->tag = "off";
    s.CreateGameObject("spawner")->AddComponent<Spawner>();
  });
  scene->LoadSceneNow(0);
  // Frame 1 starts a and b and lets the spawner create late; frame 2 is needed for late's own
  // Start and first Update.
  Frames(2);
  struct Case {
    std::string prefix;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"a.", {"a.Awake@0", "a.OnEnable@0", "a.Start@1"}},
      {"b.", {"b.Awake@0", "b.OnEnable@0", "b.Start@1"}},
      {"off.", {}},  // never active: no step at all
      // made during frame 1's Update: awake at once, Start and Update from the next frame
      {"late.", {"late.Awake@1", "late.OnEnable@1", "late.Start@2"}},
  };
  for (auto& c : cases) EXPECT_EQ(Filter(log, c.prefix), c.expected) << c.prefix;
  // b's Awake came before a's Start
  auto pos = [&](const std::string& s) { return std::find(log.begin(), log.end(), s) - log.begin(); };
  // The filtered lists show each object alone, so the order between two objects has to be checked
  // in the whole log. A missing entry would give the log's size as its position, but the cases
  // above have already looked for both.
  EXPECT_LT(pos("b.Awake@0"), pos("a.Start@1"));
  // late did not update in the frame it was made
  EXPECT_EQ(std::count(log.begin(), log.end(), "late.Update@1"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "late.Update@2"), 1);

  // Activating later: Awake on first activation; disabling and enabling the component.
  log.clear();
  // The second argument admits inactive objects; off has not been active yet, and a plain search
  // would pass it by.
  GameObject* off = scene->Find("off", true);
  off->SetActive(true);
  Probe* p = off->GetComponent<Probe>();
  Frames(1);
  p->SetEnabled(false);
  p->SetEnabled(true);
  off->SetActive(false);
  // Activation after frame 2 wakes and enables the component at once, but Start waits for frame 3.
  // Toggling it afterwards repeats only OnDisable and OnEnable, without a second Awake or Start.
  EXPECT_EQ(Filter(log, "off."), (std::vector<std::string>{"off.Awake@2", "off.OnEnable@2", "off.Start@3",
                                                             "off.OnDisable@3", "off.OnEnable@3",
                                                             "off.OnDisable@3"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenAndStopsTheirUpdates) {
  auto* parent = scene->CreateGameObject("parent");
  auto* child = scene->CreateGameObject("child", parent->transform());
  child->AddComponent<Probe>()->tag = "c";
  Frames(1);
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  // Cleared after the deactivation, so its OnDisable is gone and any entry from the next two
  // frames would be an unwanted step.
  log.clear();
  Frames(2);
  EXPECT_TRUE(log.empty());
  parent->SetActive(true);
  Frames(1);
  // Reactivation after frame 3 is logged at once and the Update comes in frame 4. There is no
  // second Start, since the component had started in frame 1.
  EXPECT_EQ(log, (std::vector<std::string>{"c.OnEnable@3", "c.Update@4"}));
}

TEST_F(LifecycleTest, FixedStepsFollowAccumulatedTime) {
  struct Case {
    double dt;
    int frames;
    int expectedSteps;
  };
  // fixed step 0.02 s
  const Case cases[] = {
      {1.0 / 60, 60, 50},  // 1 s of frames
      {0.02, 10, 10},
      {0.05, 4, 10},       // 2 or 3 steps per frame
      {0.01, 10, 5},       // every other frame
      {1.0, 1, 8},         // a stall: capped at 8 steps, the rest dropped
  };
  for (auto& c : cases) {
    // Both the clock and the scene are new for each case, so time left over from one case cannot
    // add a step to the next.
    Time::Reset();
    Scene s;
    auto* p = s.CreateGameObject("p")->AddComponent<Probe>();
    // A frame of zero length gets Start out of the way without adding time to the count.
    s.Frame(0);  // Start
    // Four frames of 0.05 s make 0.2 s, which is 10 steps of 0.02 s. One frame of 1 s would be 50
    // steps, but the cap leaves 8.
    for (int i = 0; i < c.frames; ++i) s.Frame(c.dt);
    EXPECT_EQ(p->fixedCount, c.expectedSteps) << "dt " << c.dt;
  }
}

TEST_F(LifecycleTest, DestroyIsDeferredAndRefsNullAfterwards) {
  auto* g = scene->CreateGameObject("victim");
  auto* child = scene->CreateGameObject("kid", g->transform());
  Probe* p = child->AddComponent<Probe>();
  p->tag = "kid";
  // The references cover the destroyed object, a component on its child and the child's transform,
  // to show that destroying the parent takes the whole subtree with it.
  Ref<GameObject> rg = g;
  Ref<Probe> rp = p;
  Ref<Transform> rt = child->transform();
  Frames(1);
  Destroy(g);
  EXPECT_TRUE(rg);  // still there until the end of the frame
  EXPECT_EQ(scene->Find("victim"), nullptr) << "a dying object is not found";
  Frames(1);
  EXPECT_FALSE(rg);
  EXPECT_FALSE(rp);
  EXPECT_FALSE(rt);
  // Destroy was called after frame 1, so the removal falls at the end of frame 2, and OnDestroy
  // must be the last thing the component logs.
  EXPECT_EQ(Filter(log, "kid.").back(), "kid.OnDestroy@2");

  // Delayed destruction of a component only.
  auto* h = scene->CreateGameObject("holder");
  Probe* q = h->AddComponent<Probe>();
  Ref<Probe> rq = q;
  Destroy(q, 0.5);
  // The first 20 frames stop short of the half-second delay and the next 20 pass it. Only the
  // component goes; its object must still be found.
  Frames(20);
  EXPECT_TRUE(rq);
  Frames(20);
  EXPECT_FALSE(rq);
  EXPECT_NE(scene->Find("holder"), nullptr);
}

TEST_F(LifecycleTest, InstantiateCopiesHierarchyAndRemapsInnerReferences) {
  auto* templates = scene->CreateGameObject("Templates");
  // Deactivated before anything is put under it, so the probes added below cannot wake while the
  // test is still filling in their fields.
  templates->SetActive(false);
  auto* root = scene->CreateGameObject("Box", templates->transform());
  root->layer = 6;
  auto* lid = scene->CreateGameObject("Lid", root->transform());
  lid->transform()->SetLocalPosition({0, 1, 0});
  auto* outside = scene->CreateGameObject("Outside");
  Probe* p = root->AddComponent<Probe>();
  p->tag = "tpl";
  p->other = lid;            // inside: remapped
  // One list mixes an inner and an outer reference, so remapping has to be decided for each
  // element, not for the field as a whole.
  p->list = {lid->transform(), outside->transform()};
  Probe* lp = lid->AddComponent<Probe>();
  lp->tag = "lid";
  lp->peer = p;              // inside: remapped
  lp->other = outside;       // outside: kept
  EXPECT_TRUE(log.empty()) << "templates under an inactive root never wake";

  auto* holder = scene->CreateGameObject("Shelf");
  // The new parent is active, unlike Templates, so the copy becomes active in the hierarchy and
  // wakes within this call, before any frame has run.
  GameObject* copy = Instantiate(root, holder->transform());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name, "Box");
  EXPECT_EQ(copy->layer, 6);
  EXPECT_TRUE(copy->activeInHierarchy());
  Transform* copyLid = copy->transform()->Find("Lid");
  ASSERT_NE(copyLid, nullptr);
  EXPECT_EQ(copyLid->localPosition(), glm::vec3(0, 1, 0));
  auto* cp = copy->GetComponent<Probe>();
  auto* clp = copyLid->gameObject()->GetComponent<Probe>();
  EXPECT_EQ(cp->other.get(), copyLid->gameObject());
  EXPECT_EQ(cp->list[0].get(), copyLid);
  EXPECT_EQ(cp->list[1].get(), outside->transform());
  EXPECT_EQ(clp->peer.get(), cp);
  EXPECT_EQ(clp->other.get(), outside);
  EXPECT_EQ(p->other.get(), lid) << "the original is untouched";
  // Both copies woke, after both existed.
  EXPECT_EQ(log, (std::vector<std::string>{"tpl.Awake@0", "tpl.OnEnable@0", "lid.Awake@0", "lid.OnEnable@0"}));
}

TEST_F(LifecycleTest, SceneLoadKeepsOnlyDontDestroyOnLoadObjects) {
  scene->RegisterScene(1, "one", [](Scene& s) { s.CreateGameObject("fromOne"); });
  scene->RegisterScene(2, "two", [](Scene& s) { s.CreateGameObject("fromTwo"); });
  scene->LoadSceneNow(1);
  auto* keeper = scene->CreateGameObject("keeper");
  // Neither builder creates keeper, so finding it after the load can only mean that it survived.
  DontDestroyOnLoad(keeper);
  scene->LoadScene(2);
  EXPECT_EQ(scene->activeSceneIndex(), 1) << "the load waits for the end of the frame";
  Frames(1);
  EXPECT_EQ(scene->activeSceneIndex(), 2);
  EXPECT_EQ(scene->Find("fromOne"), nullptr);
  EXPECT_NE(scene->Find("fromTwo"), nullptr);
  EXPECT_NE(scene->Find("keeper"), nullptr);
}

TEST_F(LifecycleTest, FindAndFindObjectsOfTypeWalkInSceneOrder) {
  auto* a = scene->CreateGameObject("A");
  auto* a1 = scene->CreateGameObject("A1", a->transform());
  auto* b = scene->CreateGameObject("B");
  a1->SetActive(false);
  // The probes are added in the order b, a1, a, so a search that answered in order of creation
  // would fail the comparisons below.
  b->AddComponent<Probe>()->tag = "b";
  a1->AddComponent<Probe>()->tag = "a1";
  a->AddComponent<Probe>()->tag = "a";
  auto tags = [](const std::vector<Probe*>& v) {
    std::vector<std::string> out;
    for (auto* p : v) out.push_back(p->tag);
    return out;
  };
  EXPECT_EQ(tags(GameObject::FindObjectsOfType<Probe>()), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(tags(GameObject::FindObjectsOfType<Probe>(true)), (std::vector<std::string>{"a", "a1", "b"}));
  EXPECT_EQ(GameObject::Find("A1"), nullptr);
  EXPECT_EQ(GameObject::Find("A1", true), a1);
  EXPECT_EQ(GameObject::Find("A/A1", true), a1);
  EXPECT_EQ(a1->path(), "A/A1");
}

// Whatever the answer comes from, it is what walking the world in scene order finds.
TEST_F(LifecycleTest, SearchesForAFinalTypeMatchTheWalkAsComponentsComeAndGo) {
  // The reference answer: it visits objects in scene order, tests every component by dynamic_cast
  // and leaves out those waiting for destruction.
  auto walk = [&](bool includeInactive) {
    std::vector<Solo*> out;
    scene->ForEachObject(
        [&](GameObject* g) {
          for (const auto& c : g->components())
            if (auto* s = dynamic_cast<Solo*>(c.get()); s && !c->IsDestroyPending()) out.push_back(s);
        },
        includeInactive);
    return out;
  };
  // Compares both searches with the walk, with and without inactive objects. The single search
  // must return the first of the list, or null when the list is empty. The label says which stage
  // failed.
  auto agree = [&](const char* when) {
    for (bool inc : {false, true}) {
      const std::vector<Solo*> want = walk(inc);
      EXPECT_EQ(GameObject::FindObjectsOfType<Solo>(inc), want) << when << (inc ? ", inactive too" : "");
      EXPECT_EQ(GameObject::FindObjectOfType<Solo>(inc), want.empty() ? nullptr : want[0]) << when;
    }
  };
  auto* holder = scene->CreateGameObject("holder");
  agree("none yet");
  holder->SetActive(false);
  Solo* first = holder->AddComponent<Solo>();
  agree("one, on an inactive object");
  holder->SetActive(true);
  agree("one, active");
  // Until the next frame ends the component still exists but is marked for destruction, and the
  // searches must already leave it out.
  Destroy(first);
  agree("its destruction pending");
  scene->Frame(1.0 / 60);
  agree("destroyed");
  auto* later = scene->CreateGameObject("later");
  later->AddComponent<Solo>();
  // holder gets its component after later does but stands before it in the scene, so order of
  // creation and scene order now differ.
  holder->AddComponent<Solo>();
  agree("two, the earlier object first in scene order");
  GameObject* copy = Instantiate(holder);
  agree("three, one on a copy");
  auto* child = scene->CreateGameObject("child", later->transform());
  child->AddComponent<Solo>();
  scene->CreateGameObject("sibling", later->transform())->AddComponent<Solo>();
  // This second component on later is added after those of its children, yet must be listed before
  // them.
  later->AddComponent<Solo>();
  child->SetActive(false);
  agree("a parent's two before its children's, an inactive child");
  // These two moves change the scene order without adding or removing a component, so an answer
  // remembered from before them would be out of date.
  child->transform()->SetParent(nullptr);
  holder->transform()->SetParent(copy->transform());
  agree("moved to a root of its own and under another");
  Destroy(holder);
  scene->Frame(1.0 / 60);
  agree("the first object destroyed");
  Destroy(later);
  Destroy(copy);
  scene->Frame(1.0 / 60);
  agree("all gone");
}

}  // namespace
