#pragma once
// The play scene's assembly. Every feature offers one entry, `void Add<Folder>(PlayContext&)`, which
// registers the steps that build its part of the shop and of the HUD and that wire it, publishes
// typed handles (its layout structs, component pointers) and asks for the handles of others it
// uses. The steps run once every feature is registered, in `Step` order, so a wiring step sees
// what every feature built. The HUD's parts run in `HudLayer` order, bottom to top: a part is
// drawn over the parts of lower layers and catches presses before them, whichever feature made it
// and wherever that feature is listed.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/kit/SceneKit.h"

namespace engine {
class Button;
class GameObject;
class Scene;
class Transform;
}  // namespace engine

namespace game {

struct SceneLook;
struct ShopPlan;

// The order in which the registered steps run.
enum class Step {
  Templates,   // the templates others copy: units, boxes, furniture
  Building,    // the shop's walls, floors and doors
  Fixtures,    // what the features stand in the shop: the counter, the desk, the bin, the box walls
  Dressing,    // the shop's decoration and named places, around the fixtures
  Hud,         // the heads-up display, layer by layer (OnHud)
  Hub,         // the controller and its sibling components, with the shop's places and colour
  Wire,        // each feature connects what it built to the hub and to the others' handles
  Day,         // the clock, the objectives, the tutorial
  Sounds,      // the audio manager and every sound source's follower
  People,      // the customers and the player
  WirePeople,  // what needs the player or the customers
  Last,        // what needs every panel and manager
};

// The HUD's layers, bottom to top, one feature's part each (parts of one layer would stack in the
// order of their features).
enum class HudLayer {
  Canvas,           // the screen canvas itself
  TouchAreas,       // the stick and the look pad, under everything
  WalkingView,      // the walking view's root and its read-outs
  CornerButtons,    // the settings and sound buttons
  HelpButton,       // the tutorial's button beside them
  ActionButtons,    // what the player can do with what is in view or in hand
  Objectives,       // the objective cards
  Messages,         // notification lines and toasts
  Hints,            // the placement ghost's hint
  DayEnd,           // the button that ends the day
  Notices,          // the network notice
  TutorialCards,    // hint cards under the full-screen panels
  ComputerPanel,    // the full-screen panels from here on
  OnComputerPanel,  // what another feature puts on the computer's pages (the rewarded offers)
  SettingsPanel,
  OnSettingsPanel,  // what another feature puts on the settings panel (the update button)
  ColourPanel,
  PricePanel,
  TutorialBoards,
  CardsOverPanels,  // hint cards about a panel, over the panels
  FirstStart,       // name entry, welcome and goals
  PanelContents,    // what fills a panel once every panel frame stands (the computer's screen)
  Notifications,    // the notification list, over every panel
  AdBreak,          // the advertisement break covers everything
};

// The HUD's canvas and the walking view's root, for the features that add parts to them.
struct HudCanvas {
  engine::GameObject* canvas = nullptr;       // "HUD"
  engine::GameObject* walkingView = nullptr;  // "Gameplay": hidden under the full-screen panels
};

// The shop's root ("Store"), which the features' fixtures stand under, and the navigation mesh's
// inputs they add to.
struct ShopGround {
  engine::Transform* root = nullptr;
  modelkit::NavInputs nav;
};

// The product models the stock offers (its unit templates, by product name), for what is dressed
// with goods: the shop's window display.
struct ProductModels {
  std::vector<engine::GameObject*> units;
};

// Raised by a feature whose part stands in an expansion's room: `part` (under `holder`, which
// stays active) shows from when expansion `expansion` (1..4) is open.
struct ShowsWithExpansion {
  int expansion = 1;
  engine::GameObject* holder = nullptr;
  engine::GameObject* part = nullptr;
};

// The HUD's buttons other code finds by name (the action buttons' registry, the tutorial's
// markers): each feature adds the buttons it made; two of one name are an error.
class NamedButtons {
 public:
  void Add(std::string_view name, engine::Button* button);
  // The button of that name, or null.
  engine::Button* Find(std::string_view name) const;

 private:
  std::vector<std::pair<std::string, engine::Button*>> buttons_;
};

// What the tutorial's hints point at and mark, by the names content/progress.json gives them; each
// feature adds its own. A target is asked each time its hint shows, as what it points at may come
// later (the first delivery box, the tutorial's shelf).
class HintTargets {
 public:
  using Target = std::function<engine::GameObject*()>;
  // A target that is always `object`, while it lives.
  static Target Fixed(engine::GameObject* object);

  void Add(std::string_view kind, Target target);
  // The target of that kind, or an empty one.
  Target Find(std::string_view kind) const;
  // The marker a hint shows on a button that is not one of the HUD's named buttons.
  void AddMarker(std::string_view button, engine::GameObject* marker);
  engine::GameObject* Marker(std::string_view button) const;

  engine::GameObject* arrow = nullptr;  // the template of the arrow a hint points with

 private:
  std::vector<std::pair<std::string, Target>> targets_;
  std::vector<std::pair<std::string, engine::GameObject*>> markers_;
};

// Asked for a handle that no feature provides, or provided one twice.
class HandleError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

namespace detail {
// One key per type, the address of a variable the linker keeps once for the whole program. Keys
// made from typeid are not: a pointer to a type a file only declares gets a type_info of that
// file's own, and a runtime that compares type_infos by address (the browser's) tells them apart.
using TypeKey = const void*;
template <class T>
inline char kTypeKeyOf = 0;  // writable, so no linker folds two of them into one
template <class T>
TypeKey KeyOf() {
  return &kTypeKeyOf<T>;
}

// The name of T as the compiler spells it, for errors.
template <class T>
std::string_view TypeName() {
  std::string_view f = __PRETTY_FUNCTION__;
  const std::size_t at = f.find("T = ");
  if (at == std::string_view::npos) return f;
  f.remove_prefix(at + 4);
  return f.substr(0, f.find_first_of(";]"));
}
}  // namespace detail

class PlayContext {
 public:
  using Fn = std::function<void(PlayContext&)>;

  PlayContext(engine::Scene& scene, const ShopPlan& plan, const SceneLook& look);
  PlayContext(const PlayContext&) = delete;
  PlayContext& operator=(const PlayContext&) = delete;

  engine::Scene& scene;
  const ShopPlan& plan;
  const SceneLook& look;

  // Publishes a handle under its type; providing one type twice is an error.
  template <class T>
  T& Provide(T value) {
    auto [it, fresh] = handles_.try_emplace(detail::KeyOf<T>());
    if (!fresh) Fail(std::string(detail::TypeName<T>()) + " is provided twice");
    auto slot = std::make_unique<Slot<T>>(std::move(value));
    T& out = slot->value;
    it->second = std::move(slot);
    return out;
  }
  // The handle of that type, or null when no feature provides it.
  template <class T>
  T* Find() {
    auto it = handles_.find(detail::KeyOf<T>());
    return it == handles_.end() ? nullptr : &static_cast<Slot<T>*>(it->second.get())->value;
  }
  // The handle of that type; an error naming the type when no feature provides it.
  template <class T>
  T& Get() {
    if (T* t = Find<T>()) return *t;
    Fail("no feature provides " + std::string(detail::TypeName<T>()));
  }

  // The handle of that type, made empty by the first to ask: for what several features add to.
  template <class T>
  T& Shared() {
    if (T* t = Find<T>()) return *t;
    return Provide(T{});
  }

  // Registers a step; steps of one kind run in the order they were registered.
  void On(Step step, Fn fn);
  // Registers a part of the HUD, built in the HUD step at its layer's place.
  void OnHud(HudLayer layer, Fn fn);

  // Typed events between features: a listener of E is called, in the order listeners were
  // added, each time a feature raises an E.
  template <class E>
  void Listen(std::function<void(const E&)> fn) {
    auto& list = listeners_[detail::KeyOf<E>()];
    list.push_back([fn = std::move(fn)](const void* e) { fn(*static_cast<const E*>(e)); });
  }
  template <class E>
  void Raise(const E& e) const {
    auto it = listeners_.find(detail::KeyOf<E>());
    if (it == listeners_.end()) return;
    for (const auto& fn : it->second) fn(&e);
  }

  // Logs a fault of the assembly and throws it as a HandleError: the scene cannot be built.
  [[noreturn]] static void Fail(const std::string& what);

  // Runs the registered steps in order, up to and including `last`; a later call goes on from
  // where the previous one stopped. A step may register later steps; registering one whose
  // turn has passed is an error.
  void Run(Step last = Step::Last);

 private:
  struct SlotBase {
    virtual ~SlotBase() = default;
  };
  template <class T>
  struct Slot final : SlotBase {
    explicit Slot(T v) : value(std::move(v)) {}
    T value;
  };
  struct Entry {
    Step step;
    int layer;  // the HUD layer within the HUD step, else 0
    int order;  // registration order
    Fn fn;
    bool done = false;
    bool Before(const Entry& o) const;
  };
  void Add(Step step, int layer, Fn fn);

  std::unordered_map<detail::TypeKey, std::unique_ptr<SlotBase>> handles_;
  std::unordered_map<detail::TypeKey, std::vector<std::function<void(const void*)>>> listeners_;
  std::vector<Entry> entries_;
  const Entry* running_ = nullptr;
  Step reached_ = Step::Templates;  // every step before this has run
  bool started_ = false;
};

}  // namespace game
