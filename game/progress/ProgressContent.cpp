#include "game/progress/ProgressContent.h"

#include <memory>

#include "engine/data/DataValue.h"

namespace game {
namespace {

std::unique_ptr<ProgressContent> g_content;

const char* const kTargets[] = {"", "box", "shelf", "bin", "door", "counter", "computer", "delivery"};

bool StepByName(const std::string& name, TutorialState* out) {
  for (int i = 0; i < kTutorialStateCount; ++i)
    if (TutorialStateName(static_cast<TutorialState>(i)) == name) {
      *out = static_cast<TutorialState>(i);
      return true;
    }
  return false;
}

}  // namespace

const ProgressContent* ProgressContent::instance() { return g_content.get(); }

bool ProgressContent::Load(const std::string& contentDir, std::string* error) {
  const std::string base = contentDir.empty() || contentDir.back() == '/' ? contentDir : contentDir + "/";
  engine::DataReader r("progress.json");
  std::optional<engine::DataValue> doc = r.LoadFile(base + "progress.json");
  auto content = std::make_unique<ProgressContent>();
  if (doc) {
    content->shopOpenDuration = static_cast<float>(r.OptNumber(*doc, "shopOpenDuration", "", 720));
    r.CheckRange(content->shopOpenDuration, 10, 86400, "shopOpenDuration");
    const engine::DataValue& list = r.Array(*doc, "tutorial", "");
    bool seen[kTutorialStateCount] = {};
    for (std::size_t i = 0; list.IsArray() && i < list.size(); ++i) {
      const engine::DataValue& h = list.AsArray()[i];
      const std::string path = engine::DataReader::Index("tutorial", i);
      if (!h.IsObject()) {
        r.Error(path, "must be an object");
        continue;
      }
      TutorialHint hint;
      const std::string step = r.String(h, "step", path);
      if (!StepByName(step, &hint.step)) {
        r.Error(engine::DataReader::Join(path, "step"), "unknown tutorial step \"" + step + "\"");
        continue;
      }
      if (seen[static_cast<int>(hint.step)]) r.Error(engine::DataReader::Join(path, "step"), "step listed twice");
      seen[static_cast<int>(hint.step)] = true;
      hint.title = r.String(h, "title", path);
      hint.text = r.String(h, "text", path);
      hint.button = r.OptString(h, "button", path, "");
      hint.target = r.OptString(h, "target", path, "");
      hint.overPanels = r.OptBool(h, "overPanels", path, false);
      bool known = false;
      for (const char* t : kTargets) known = known || hint.target == t;
      if (!known) r.Error(engine::DataReader::Join(path, "target"), "unknown target \"" + hint.target + "\"");
      content->tutorial.push_back(std::move(hint));
    }
    for (int i = 0; i < kTutorialStateCount; ++i)
      if (!seen[i])
        r.Error("tutorial", "no hint for step " + std::string(TutorialStateName(static_cast<TutorialState>(i))));
  }
  if (!r.ok()) {
    if (error) *error = r.ErrorText();
    return false;
  }
  g_content = std::move(content);
  return true;
}

}  // namespace game
