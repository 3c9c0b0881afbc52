/*
 * Builds the crate walls that close off the expansion areas, and links them to the controller and
 * to the parts that depend on them. BuildExpansionBlockers has to run first, because the other two
 * functions copy pointers out of the layout it returns. Slots 0 to 3 are meant for the walls and 4
 * to 7 for the held markers.
 */
#include "game/computer/ExpansionBuilder.h"

#include <algorithm>
#include <cstdint>

#include "engine/nav/NavMeshObstacle.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/computer/ExpansionPart.h"
#include "game/core/ToviController.h"
#include "game/kit/SceneKit.h"
#include "game/kit/SceneLook.h"
#include "game/kit/ShopPlan.h"

namespace game {

using engine::GameObject;
using engine::MeshRenderer;
using engine::Scene;
using engine::Transform;
using glm::vec3;
using glm::vec4;
using namespace modelkit;

ExpansionLayout BuildExpansionBlockers(Scene& s, const ShopPlan& plan, Transform* shop) {
  ExpansionLayout L;
  GameObject* g = Group(s, "Blockers", shop);
  // The fixed start value repeats the same sequence on each call, so the walls keep their look.
  // One sequence runs through all the walls: an extra rnd() call changes every crate after it.
  uint32_t seed = 12345;
  auto rnd = [&seed]() {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>((seed >> 8) & 0xFFFF) / 65535.f;
  };
  for (std::size_t i = 0; i < plan.expansionAreas.size(); ++i) {
    const auto& e = plan.expansionAreas[i];
    GameObject* b = Group(s, e.blocker, g->transform(), {e.openingX, 0, (e.openingZ.x + e.openingZ.y) * 0.5f});
    Transform* t = b->transform();
    const float len = e.openingZ.y - e.openingZ.x;
    // An opening 4 units long gives 6 columns of about 0.67. The minimum of one avoids dividing by
    // zero when the opening is shorter than 0.62.
    const int cols = std::max(1, static_cast<int>(len / 0.62f));
    const float colW = len / static_cast<float>(cols);
    for (int row = 0; row < 5; ++row) {
      const float offset = (row % 2) ? colW * 0.5f : 0.f;
      for (int c = 0; c < cols; ++c) {
        if (row == 4 && rnd() < 0.45f) continue;  // a ragged top
        const float z = -len * 0.5f + colW * (static_cast<float>(c) + 0.5f) + offset;
        // Odd rows are shifted by half a column, which pushes their last crate onto the edge of
        // the opening. With length 4 it would sit at 2.0, past the limit of 1.8, and is left out;
        // the last one of an even row, at 1.67, stays.
        if (z > len * 0.5f - colW * 0.3f) continue;
        const vec3 size{0.5f + 0.12f * rnd(), 0.42f + 0.08f * rnd(), colW - 0.04f - 0.05f * rnd()};
        const float y = 0.47f * static_cast<float>(row) + size.y * 0.5f;
        MeshRenderer* box = Part(s, "Crate", t, "box", {(rnd() - 0.5f) * 0.1f, y, z}, size,
                                 Shade(Colours().cardboard, 0.85f + 0.25f * rnd()), {0, (rnd() - 0.5f) * 8.f, 0});
        box->material.mainTexture = "kit/cardboard";
        if (rnd() < 0.3f)
          Part(s, "Tape", box->gameObject()->transform(), "box", {0, 0.505f, 0}, {0.15f, 0.02f, 1.02f}, Colours().tape);
      }
    }
    // One volume closes the whole opening, up to the ceiling; its name keeps furniture out.
    // It carves the walkable area rather than being baked in, so the hole goes with it.
    GameObject* wall = Group(s, "BlockerWall", t);
    Volume(wall, {0, plan.wallHeight * 0.5f, 0}, {0.7f, plan.wallHeight, len});
    auto* carve = wall->AddComponent<engine::NavMeshObstacle>();
    carve->center = {0, plan.wallHeight * 0.5f, 0};
    carve->size = {0.7f, plan.wallHeight, len};
    carve->carving = true;
    carve->carveOnlyStationary = false;
    // A notice on the sales-floor side.
    const float facing = e.openingX < 0 ? 1.f : -1.f;
    // The offset of 0.36 puts the notice just clear of the closing volume, which reaches 0.35 from
    // the centre.
    GameObject* notice = Group(s, "Notice", t, {facing * 0.36f, 1.45f, 0}, {0, facing > 0 ? -90.f : 90.f, 0});
    Part(s, "Paper", notice->transform(), "box", {0, 0, 0.01f}, {1.1f, 0.42f, 0.01f}, vec4(1, 0.95f, 0.55f, 1));
    WorldText(s, "Text", notice->transform(), {0, 0, -0.002f}, Look().Text("blockerNotice"), 0.15f)->color =
        vec4(0.3f, 0.2f, 0.1f, 1);
    L.blockers[i] = b;
  }
  // Held markers start at slot 4 and stop after four, which fills the array of eight; slots
  // without a marker stay null.
  for (std::size_t i = 0; i < plan.heldBlockers.size() && i < 4; ++i)
    L.blockers[4 + i] = Group(s, plan.heldBlockers[i].first, g->transform(), plan.heldBlockers[i].second);
  return L;
}

void WireExpansions(const ExpansionLayout& expansions, ToviController* controller) {
  engine::Ref<GameObject>* blockers[8] = {&controller->BoxOne,   &controller->BoxTwo,  &controller->BoxThree,
                                          &controller->BoxFour,  &controller->BoxFive, &controller->BoxSix,
                                          &controller->BoxSeven, &controller->BoxEight};
  for (std::size_t i = 0; i < 8; ++i) *blockers[i] = expansions.blockers[i];
}

// The gate sits on the holder because it must keep updating while the part is inactive. The part
// starts hidden, and the gate's first update shows it if the blocker is missing or inactive.
void ShowWithExpansion(const ExpansionLayout& expansions, int number, GameObject* holder, GameObject* part) {
  if (!holder || !part || number < 1 || number > 4) return;
  auto* gate = holder->AddComponent<ExpansionPart>();
  gate->blocker = expansions.blockers[static_cast<std::size_t>(number - 1)];
  gate->part = part;
  part->SetActive(false);
}

}  // namespace game
