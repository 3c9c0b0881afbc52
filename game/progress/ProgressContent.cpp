/*
 * Reads progress.json into a fresh ProgressContent and publishes it only when the reader has found
 * no fault. Load goes field by field with a DataReader that gathers faults along the way, so one
 * run can report several of them; the helpers match step names and read number lists and the day
 * report. Optional fields keep a default, while the tutorial must bring a hint for each step. A
 * failed Load leaves the earlier content in place, and instance() is null until the first success.
 */
#include "game/progress/ProgressContent.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "engine/data/DataValue.h"

namespace game {
namespace {

// Owns the published content. A successful Load destroys the object held before, so a pointer from
// instance() must not be kept across a reload.
std::unique_ptr<ProgressContent> g_content;

const char* const kTargets[] = {"",     "box",     "shelf", "pricetag", "bin",
                                "door", "counter", "queue", "computer", "delivery"};

// Compares against the names TutorialStateName gives, so spelling and case must match exactly
// (`leaveCashCounter` with a small l). `out` is written only on a match.
bool StepByName(const std::string& name, TutorialState* out) {
  for (int i = 0; i < kTutorialStateCount; ++i)
    if (TutorialStateName(static_cast<TutorialState>(i)) == name) {
      *out = static_cast<TutorialState>(i);
      return true;
    }
  return false;
}

// A list of `n` finite numbers at `key` of `obj`, when present.
template <int N>
void OptFloats(engine::DataReader& r, const engine::DataValue& obj, const char* key, const std::string& path,
               float* out) {
  const engine::DataValue* v = obj.Find(key);
  if (!v) return;
  const std::string at = engine::DataReader::Join(path, key);
  if (!v->IsArray() || v->size() != N) {
    r.Error(at, "must be a list of " + std::to_string(N) + " numbers");
    return;
  }
  for (int i = 0; i < N; ++i) {
    const engine::DataValue& e = v->AsArray()[static_cast<std::size_t>(i)];
    if (!e.IsNumber()) {
      r.Error(engine::DataReader::Index(at, static_cast<std::size_t>(i)), "must be a number");
      return;
    }
    if (!r.CheckNumber(e.AsNumber(), engine::DataReader::Index(at, static_cast<std::size_t>(i)))) return;
    // Values are stored as they pass, so a bad third entry leaves the first two already replaced.
    // Load then drops the whole object, and the mix is never published.
    out[i] = static_cast<float>(e.AsNumber());
  }
}

void ReadDayReport(engine::DataReader& r, const engine::DataValue& doc, DayReportLook& d) {
  const engine::DataValue* v = doc.Find("dayReport");
  if (!v) return;
  const std::string path = "dayReport";
  if (!v->IsObject()) {
    r.Error(path, "must be an object");
    return;
  }
  // The list's type is deduced from its first entry, which is why only that one spells out
  // std::pair.
  for (auto [key, out] :
       {std::pair{"panelSize", &d.panelSize}, {"chartSize", &d.chartSize}, {"trendSize", &d.trendSize}}) {
    // `&out->x` hands the vector over as consecutive floats, so the count in angle brackets must
    // equal its number of components.
    OptFloats<2>(r, *v, key, path, &out->x);
    const std::string at = engine::DataReader::Join(path, key);
    // An absent key keeps its default and a faulty one is already reported, so only a pair that
    // was read whole is checked for range.
    if (v->Has(key) && !r.HasErrorWithin(at))
      for (int i = 0; i < 2; ++i)
        r.CheckRange((*out)[i], 0, 4000, engine::DataReader::Index(at, static_cast<std::size_t>(i)));
  }
  for (auto [key, out] : {std::pair{"salesColour", &d.salesColour},
                          {"profitColour", &d.profitColour},
                          {"lossColour", &d.lossColour},
                          {"gridColour", &d.gridColour},
                          {"todayColour", &d.todayColour},
                          {"textColour", &d.textColour}})
    OptFloats<4>(r, *v, key, path, &out->x);
  // The present value goes in as the fallback, so a missing key leaves the struct's default
  // standing.
  for (auto [key, out] : {std::pair{"figuresWidth", &d.figuresWidth},
                          {"barWidth", &d.barWidth},
                          {"barGap", &d.barGap},
                          {"trendBarWidth", &d.trendBarWidth},
                          {"labelSize", &d.labelSize},
                          {"titleSize", &d.titleSize}}) {
    *out = static_cast<float>(r.OptNumber(*v, key, path, *out));
    r.CheckRange(*out, 0, 4000, engine::DataReader::Join(path, key));
  }
  d.chartTitle = r.OptString(*v, "chartTitle", path, d.chartTitle);
  d.trendTitle = r.OptString(*v, "trendTitle", path, d.trendTitle);
  d.salesLegend = r.OptString(*v, "salesLegend", path, d.salesLegend);
  d.profitLegend = r.OptString(*v, "profitLegend", path, d.profitLegend);
  d.dayLabel = r.OptString(*v, "dayLabel", path, d.dayLabel);
  if (const engine::DataValue* hours = v->Find("hourLabels")) {
    const std::string at = engine::DataReader::Join(path, "hourLabels");
    // The expected count comes from the default labels in DayReportLook, which lets the loop
    // overwrite them in place without resizing. The 9 in the message is typed by hand and has to
    // follow that list.
    if (!hours->IsArray() || hours->size() != d.hourLabels.size()) {
      r.Error(at, "must be a list of 9 texts");
    } else {
      for (std::size_t i = 0; i < hours->size(); ++i)
        if (hours->AsArray()[i].IsString())
          d.hourLabels[i] = hours->AsArray()[i].AsString();
        else
          r.Error(engine::DataReader::Index(at, i), "must be a text");
    }
  }
}

}  // namespace

const ProgressContent* ProgressContent::instance() { return g_content.get(); }

bool ProgressContent::Load(const std::string& contentDir, std::string* error) {
  const std::string base = contentDir.empty() || contentDir.back() == '/' ? contentDir : contentDir + "/";
  engine::DataReader r("progress.json");
  r.SetNumberLimit(100000);
  std::optional<engine::DataValue> doc = r.LoadFile(base + "progress.json");
  auto content = std::make_unique<ProgressContent>();
  if (doc) {
    content->shopOpenDuration = static_cast<float>(r.OptNumber(*doc, "shopOpenDuration", "", 720));
    r.CheckRange(content->shopOpenDuration, 10, 86400, "shopOpenDuration");
    content->priceJudgedAgainstMarket = r.OptBool(*doc, "priceJudgedAgainstMarket", "", false);
    content->deliveryCounterPerDay = r.OptBool(*doc, "deliveryCounterPerDay", "", false);
    const engine::DataValue& list = r.Array(*doc, "tutorial", "");
    bool seen[kTutorialStateCount] = {};
    // When `tutorial` is no array the loop runs zero times, and the check after it reports a
    // missing hint for every step.
    for (std::size_t i = 0; list.IsArray() && i < list.size(); ++i) {
      const engine::DataValue& h = list.AsArray()[i];
      const std::string path = engine::DataReader::Index("tutorial", i);
      if (!h.IsObject()) {
        r.Error(path, "must be an object");
        continue;
      }
      TutorialHint hint;
      const std::string step = r.String(h, "step", path);
      // A skipped entry never marks its step as seen, so a misspelt "OpenShp" yields two errors:
      // the unknown name here and the missing OpenShop further down.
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
    ReadDayReport(r, *doc, content->dayReport);
    // Together with the duplicate check this means that published content holds exactly one hint
    // per step, though in the file's order, not the enum's.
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
