/*
 * Draws a debug window with ImGui in which a running scene, its stored preferences and its frame
 * times can be viewed, and the first two edited. The window is rebuilt on each Draw call, and
 * edits go straight into the live objects. The tree sets the selection that the panel below it
 * reads, and each expanded component there passes its fields to a FieldEditor, which picks a
 * widget by field type. Frame times reach the graph through a ring buffer that AddFrameTime fills
 * separately. Draw must run inside an ImGui frame.
 */
#include "engine/render/Inspector.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "engine/core/Scene.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Merges several lambdas into one callable, so std::visit picks the one matching the held type. A
// field type that no lambda accepts fails to compile, which shows where a new one must be handled.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
// Deduces the base classes from the lambdas passed in braces.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Text for the target of a reference field. A null reference reads "none", and a component without
// a game object shows "?" in place of its path.
std::string Describe(Object* o) {
  if (!o) return "none";
  if (auto* g = dynamic_cast<GameObject*>(o)) return g->path();
  if (auto* t = dynamic_cast<Transform*>(o)) return t->gameObject()->path() + " (Transform)";
  if (auto* c = dynamic_cast<Component*>(o))
    return (c->gameObject() ? c->gameObject()->path() : std::string("?")) + " (" + c->TypeName() + ")";
  return "object";
}

// Consulted for four-component vectors only. It matches "color" or "Color" anywhere in the name,
// so "tintColor" gets a colour picker, while "COLOR" gets plain number fields.
bool LooksLikeColor(std::string_view name) {
  return name.find("color") != std::string_view::npos || name.find("Color") != std::string_view::npos;
}

// Shows and edits the plain values of one component through its field list.
class FieldEditor final : public FieldVisitor {
 public:
  void Visit(std::string_view name, const FieldPtr& field) override {
    // ImGui needs a terminated string, which a string_view does not promise. The label also serves
    // as the widget's ID within its component.
    const std::string label(name);
    std::visit(Overloaded{
                   [&](bool* p) { ImGui::Checkbox(label.c_str(), p); },
                   [&](int* p) { ImGui::DragInt(label.c_str(), p); },
                   [&](float* p) { ImGui::DragFloat(label.c_str(), p, 0.01f); },
                   [&](double* p) { ImGui::InputDouble(label.c_str(), p); },
                   [&](std::string* p) { ImGui::InputText(label.c_str(), p); },
                   [&](glm::vec2* p) { ImGui::DragFloat2(label.c_str(), &p->x, 0.01f); },
                   [&](glm::vec3* p) { ImGui::DragFloat3(label.c_str(), &p->x, 0.01f); },
                   [&](glm::vec4* p) {
                     if (LooksLikeColor(name))
                       ImGui::ColorEdit4(label.c_str(), &p->x, ImGuiColorEditFlags_Float);
                     else
                       ImGui::DragFloat4(label.c_str(), &p->x, 0.01f);
                   },
                   [&](glm::quat* p) {
                     // The angles are derived anew from the quaternion for display. Writing back
                     // only on a real edit keeps the conversion there and back from altering a
                     // rotation that is merely shown.
                     glm::vec3 e = EulerFromQuat(*p);
                     if (ImGui::DragFloat3(label.c_str(), &e.x, 0.5f)) *p = QuatFromEuler(e);
                   },
                   [&](EnumField e) {
                     // An enum field is reached through Get and Set, so the widget edits a copy
                     // and stores it only after a change.
                     int v = int(e.Get());
                     if (ImGui::InputInt(label.c_str(), &v)) e.Set(v);
                   },
                   [&](RefBase* r) { ImGui::Text("%s: %s", label.c_str(), Describe(r->GetObject()).c_str()); },
                   [&](RefList* l) {
                     // The first argument is the ID and the second the visible text, so the node
                     // stays open when the count in its text changes.
                     if (ImGui::TreeNode(label.c_str(), "%s (%zu)", label.c_str(), l->Size())) {
                       for (std::size_t i = 0; i < l->Size(); ++i)
                         ImGui::BulletText("%s", Describe(l->At(i).GetObject()).c_str());
                       ImGui::TreePop();
                     }
                   },
                   [&](std::vector<int>* v) { EditList(label, *v, [](const char* l, int* x) { ImGui::DragInt(l, x); }); },
                   [&](std::vector<float>* v) {
                     EditList(label, *v, [](const char* l, float* x) { ImGui::DragFloat(l, x, 0.01f); });
                   },
                   [&](std::vector<std::string>* v) {
                     EditList(label, *v, [](const char* l, std::string* x) { ImGui::InputText(l, x); });
                   },
                   [&](int64_t* p) { ImGui::InputScalar(label.c_str(), ImGuiDataType_S64, p); },
                   [&](uint32_t* p) { ImGui::InputScalar(label.c_str(), ImGuiDataType_U32, p); },
                   [&](uint64_t* p) { ImGui::InputScalar(label.c_str(), ImGuiDataType_U64, p); },
                   [&](std::vector<double>* v) {
                     EditList(label, *v, [](const char* l, double* x) { ImGui::InputDouble(l, x); });
                   },
                   [&](std::vector<int64_t>* v) {
                     EditList(label, *v, [](const char* l, int64_t* x) { ImGui::InputScalar(l, ImGuiDataType_S64, x); });
                   },
                   [&](std::vector<bool>* v) {
                     // Bits, not addressable: edited through a copy.
                     if (!ImGui::TreeNode(label.c_str(), "%s (%zu)", label.c_str(), v->size())) return;
                     for (std::size_t i = 0; i < v->size(); ++i) {
                       char l[32];
                       std::snprintf(l, sizeof l, "[%zu]", i);
                       bool b = (*v)[i];
                       // The copy is stored back only when the box was clicked.
                       if (ImGui::Checkbox(l, &b)) (*v)[i] = b;
                     }
                     ImGui::TreePop();
                   },
                   [&](OpaqueField o) {
                     // The type name is printed with an explicit length because it need not be
                     // terminated.
                     ImGui::TextDisabled("%s: %.*s", label.c_str(), int(o.typeName.size()), o.typeName.data());
                   },
               },
               field);
  }

 private:
  // Edits the elements in place through their addresses; the length of the list cannot be changed
  // here. The open tree node adds its own ID scope, so "[0]" in one list does not clash with "[0]"
  // in another.
  template <class T, class F>
  static void EditList(const std::string& label, std::vector<T>& v, F edit) {
    if (!ImGui::TreeNode(label.c_str(), "%s (%zu)", label.c_str(), v.size())) return;
    for (std::size_t i = 0; i < v.size(); ++i) {
      char l[32];
      std::snprintf(l, sizeof l, "[%zu]", i);
      edit(l, &v[i]);
    }
    ImGui::TreePop();
  }
};

}  // namespace

// frameHead_ is the slot written next, and frameCount_ grows until the buffer is full. With four
// slots, a fifth time would overwrite the first and the count would stay at 4.
void Inspector::AddFrameTime(float ms) {
  frameMs_[std::size_t(frameHead_)] = ms;
  frameHead_ = (frameHead_ + 1) % int(frameMs_.size());
  frameCount_ = std::min(frameCount_ + 1, int(frameMs_.size()));
}

void Inspector::Draw(Scene& scene, const RenderStats& stats) {
  // Position and size apply only the first time the window appears; afterwards the user's own
  // placement holds.
  ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(460, 620), ImGuiCond_FirstUseEver);
  // Begin returns false for a collapsed window, yet End is required either way. The close button
  // clears open; Draw does not test it, so the caller decides whether to call.
  if (!ImGui::Begin("Inspector (F1)", &open)) {
    ImGui::End();
    return;
  }
  if (ImGui::BeginTabBar("tabs")) {
    // A tab requested through showTab_ is forced to the front. The request is cleared after the
    // tabs are submitted, so it acts once and later clicks on other tabs stand. While the window
    // is collapsed the request stays pending.
    auto flags = [&](Tab t) { return showTab_ == int(t) ? ImGuiTabItemFlags_SetSelected : ImGuiTabItemFlags_None; };
    if (ImGui::BeginTabItem("Scene", nullptr, flags(Tab::Scene))) {
      ImGui::InputTextWithHint("##filter", "filter by name", &filter_);
      ImGui::BeginChild("tree", ImVec2(0, ImGui::GetContentRegionAvail().y * 0.45f), true);
      // Walks a copy of the root list, so the loop does not depend on the scene's own list staying
      // unchanged. The tree is drawn before the selection panel, so a click shows its object in
      // the same frame.
      for (GameObject* r : std::vector<GameObject*>(scene.roots())) DrawTree(r);
      ImGui::EndChild();
      ImGui::BeginChild("selection", ImVec2(0, 0), true);
      DrawSelection();
      ImGui::EndChild();
      ImGui::EndTabItem();
    }
    if (ImGui::BeginTabItem("Save store", nullptr, flags(Tab::SaveStore))) {
      DrawPreferences();
      ImGui::EndTabItem();
    }
    if (ImGui::BeginTabItem("Frame", nullptr, flags(Tab::Frame))) {
      DrawFrameTime(stats);
      ImGui::EndTabItem();
    }
    ImGui::EndTabBar();
    showTab_ = -1;
  }
  ImGui::End();
}

// Draws one object and, recursively, its children. An object waiting to be destroyed is left out
// together with its whole subtree.
void Inspector::DrawTree(GameObject* g) {
  if (g->IsDestroyPending()) return;
  // A case-sensitive substring test on the object's own name, not on its path.
  const bool match = filter_.empty() || g->name.find(filter_) != std::string::npos;
  if (!filter_.empty()) {
    // Flat list of matches while filtering.
    if (match) {
      // ImGui hides what follows "##" but uses it for the ID, so objects with equal paths remain
      // separate entries.
      if (ImGui::Selectable((g->path() + "##" + std::to_string(g->GetInstanceID())).c_str(), selected.get() == g))
        selected = g;
    }
    // Children are searched even when the parent does not match; otherwise a match below it would
    // be lost.
    for (Transform* c : g->transform()->children()) DrawTree(c->gameObject());
    return;
  }
  // Only the arrow opens a node with a single click, which leaves a click on the name free to
  // select it.
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  if (g->transform()->childCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
  if (selected.get() == g) flags |= ImGuiTreeNodeFlags_Selected;
  if (!g->activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
  const bool openNode =
      ImGui::TreeNodeEx(reinterpret_cast<void*>(uintptr_t(g->GetInstanceID())), flags, "%s", g->name.c_str());
  if (!g->activeInHierarchy()) ImGui::PopStyleColor();
  // Both queries refer to the item submitted last, so this must stay right after the node. A click
  // that toggled the arrow does not select.
  if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected = g;
  // TreePop belongs only to a node that reported itself open. Leaf nodes do so too and need it as
  // well.
  if (openNode) {
    for (Transform* c : std::vector<Transform*>(g->transform()->children())) DrawTree(c->gameObject());
    ImGui::TreePop();
  }
}

void Inspector::DrawSelection() {
  GameObject* g = selected.get();
  if (!g) {
    ImGui::TextDisabled("select an object in the tree");
    return;
  }
  ImGui::InputText("name", &g->name);
  // Works on a copy and goes through SetActive, unlike name and layer, which are edited directly
  // in the object.
  bool active = g->activeSelf();
  if (ImGui::Checkbox("active", &active)) g->SetActive(active);
  ImGui::SameLine();
  ImGui::SetNextItemWidth(100);
  ImGui::InputInt("layer", &g->layer);
  Transform* t = g->transform();
  if (ImGui::CollapsingHeader("Transform", ImGuiTreeNodeFlags_DefaultOpen)) {
    // Copies of the local values; a setter runs only for the row that was edited, so merely
    // showing an object does not touch its transform.
    glm::vec3 p = t->localPosition(), e = t->localEulerAngles(), s = t->localScale();
    if (ImGui::DragFloat3("position", &p.x, 0.01f)) t->SetLocalPosition(p);
    if (ImGui::DragFloat3("rotation", &e.x, 0.5f)) t->SetLocalEulerAngles(e);
    if (ImGui::DragFloat3("scale", &s.x, 0.01f)) t->SetLocalScale(s);
    // Read after the setters, so that it follows an edit made in this frame.
    const glm::vec3 w = t->position();
    ImGui::TextDisabled("world position %.3f %.3f %.3f", w.x, w.y, w.z);
  }
  FieldEditor editor;
  for (const auto& c : g->components()) {
    if (c->IsDestroyPending()) continue;
    // The component's address separates widgets with equal labels, such as "##enabled" or the
    // fields of two components of the same type.
    ImGui::PushID(c.get());
    bool enabled = c->enabled();
    if (ImGui::Checkbox("##enabled", &enabled)) c->SetEnabled(enabled);
    ImGui::SameLine();
    // Fields are visited only while the header is expanded. The editor keeps no state, so one
    // instance serves all components.
    if (ImGui::CollapsingHeader(c->TypeName(), ImGuiTreeNodeFlags_DefaultOpen)) c->Fields(editor);
    ImGui::PopID();
  }
}

void Inspector::DrawPreferences() {
  PreferenceStore& store = PreferenceStore::Instance();
  ImGui::Text("%zu keys, %s", store.size(), store.isPersistent() ? store.path().c_str() : "memory only");
  // Stored value as editable text. Nine significant digits are enough to read the same 32-bit
  // float back; a key of no known kind gives an empty string.
  auto valueText = [&](const std::string& key) -> std::string {
    switch (store.Kind(key)) {
      case PrefKind::Text: return store.GetString(key);
      case PrefKind::Int: return std::to_string(store.GetInt(key));
      case PrefKind::Float: {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.9g", double(store.GetFloat(key)));
        return buf;
      }
      default: return "";
    }
  };
  // An optional callback supplies the keys. Without it the table is replaced by a notice, while
  // the lookup by name below still works.
  if (listPreferenceKeys) {
    std::vector<std::string> keys = listPreferenceKeys();
    // Sorted on each draw, so rows keep their places whatever order the callback returns.
    std::sort(keys.begin(), keys.end());
    if (ImGui::BeginTable("prefs", 3, ImGuiTableFlags_RowBg | ImGuiTableFlags_Borders | ImGuiTableFlags_ScrollY,
                          ImVec2(0, ImGui::GetContentRegionAvail().y * 0.7f))) {
      ImGui::TableSetupColumn("key");
      ImGui::TableSetupColumn("kind", ImGuiTableColumnFlags_WidthFixed, 50);
      ImGui::TableSetupColumn("value");
      ImGui::TableHeadersRow();
      for (const std::string& k : keys) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        if (ImGui::Selectable(k.c_str(), prefKey_ == k, ImGuiSelectableFlags_SpanAllColumns)) {
          // A click loads the key and its current text into the edit fields. They persist between
          // frames, so typing changes nothing in the store until "write" is pressed.
          prefKey_ = k;
          prefEdit_ = valueText(k);
        }
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(PrefKindName(store.Kind(k)));
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(valueText(k).c_str());
      }
      ImGui::EndTable();
    }
  } else {
    ImGui::TextWrapped("The store cannot list its keys; look one up by name.");
  }
  ImGui::Separator();
  // Each change to the key reloads the value, which discards an edit not yet written.
  if (ImGui::InputText("key", &prefKey_)) prefEdit_ = valueText(prefKey_);
  if (!prefKey_.empty()) {
    const PrefKind kind = store.Kind(prefKey_);
    ImGui::Text("kind: %s", PrefKindName(kind));
    ImGui::InputText("value", &prefEdit_);
    // Writes keep the key's kind; a new key is written as text.
    if (ImGui::Button("write")) {
      // stol and stof throw when the text holds no number or one out of range; the setter is then
      // not reached.
      try {
        if (kind == PrefKind::Int)
          store.SetInt(prefKey_, int32_t(std::stol(prefEdit_)));
        else if (kind == PrefKind::Float)
          store.SetFloat(prefKey_, std::stof(prefEdit_));
        else
          store.SetString(prefKey_, prefEdit_);
      } catch (const std::exception&) {
        prefEdit_ = valueText(prefKey_);  // not a number: leave the value as it was
      }
    }
  }
}

// Rebuilds the recorded times in order from the ring buffer and shows them with the renderer's
// counters.
void Inspector::DrawFrameTime(const RenderStats& stats) {
  // The newest frames, oldest first.
  std::vector<float> recent;
  for (int i = 0; i < frameCount_; ++i)
    recent.push_back(frameMs_[std::size_t((frameHead_ - frameCount_ + i + int(frameMs_.size())) % int(frameMs_.size()))]);
  // One zero stands in before the first recorded frame, so the maximum has an element to read and
  // the average does not divide by zero.
  if (recent.empty()) recent.push_back(0.f);
  const float sum = std::accumulate(recent.begin(), recent.end(), 0.f);
  const float maxMs = *std::max_element(recent.begin(), recent.end());
  const float avg = sum / float(recent.size());
  // Frame rate is 1000 divided by the average, so 20 ms reads as 50 fps; a zero average shows 0.
  ImGui::Text("frame %.2f ms average (%.0f fps), %.2f ms worst", avg, avg > 0 ? 1000.f / avg : 0.f, maxMs);
  // The scale reaches at least 33.4 ms, so small variations among quick frames stay small on the
  // graph; a slower worst frame stretches it.
  ImGui::PlotLines("##frames", recent.data(), int(recent.size()), 0, nullptr, 0.f, std::max(maxMs, 33.4f),
                   ImVec2(ImGui::GetContentRegionAvail().x, 80));
  ImGui::Text("render %.2f ms CPU", stats.cpuMs);
  ImGui::Text("3D view %d x %d, %d draw calls, %d triangles", stats.viewSize.x, stats.viewSize.y, stats.drawCalls,
              stats.triangles);
  ImGui::Text("meshes %d drawn, %d culled, %d outlines", stats.meshesDrawn, stats.meshesCulled, stats.outlines);
  ImGui::Text("canvases %d screen, %d world; UI commands %d (%d culled)", stats.screenCanvases, stats.worldCanvases,
              stats.uiCommands, stats.uiCommandsCulled);
}

}  // namespace engine
