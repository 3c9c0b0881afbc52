/*
 * Turns the content file scene.json into a SceneLook, holding the palette, texts, thumb buttons,
 * banners and furniture measures, and gives the game access to it. SceneLook::Read passes the
 * document through one reader per section; they report faults to a shared DataReader and carry on,
 * so one pass can show several mistakes, and a look comes back only if there were none. Load keeps
 * that look in a single slot and hands its palette and text minimum to the scene kit, which must
 * happen before UI is built from them. Before a load, lookups answer with blanks.
 */
#include "game/kit/SceneLook.h"

#include <cctype>
#include <cmath>
#include <memory>
#include <utility>

namespace game {

using engine::DataReader;
using engine::DataValue;

namespace {

// Empty until a load succeeds. A later load puts a new look here and destroys the old one, so
// pointers and references got from instance(), Look() or the lookups must not be kept across a
// load.
std::unique_ptr<SceneLook>& LookSlot() {
  static std::unique_ptr<SceneLook> p;
  return p;
}

// The texts the game shows, by key; a list's entry gives how many lines it must hold.
struct TextKey {
  const char* key;
  int lines;  // 0: one text
};
// ReadTexts asks the file for the keys listed here and ignores others in its "texts", so a new
// text needs a row. The line count is used twice: to check the file, and to size the blank lists
// that SceneLook::List gives before loading. Change it together with the code that indexes the
// list.
constexpr TextKey kTexts[] = {{"gameTitle", 0},
                              {"tagline", 0},
                              {"loading", 0},
                              {"playButton", 0},
                              {"exitButton", 0},
                              {"quitQuestion", 0},
                              {"quitYes", 0},
                              {"quitNo", 0},
                              {"checkoutSign", 0},
                              {"binSign", 0},
                              {"computerScreen", 0},
                              {"blockerNotice", 0},
                              {"closedSign", 0},
                              {"storageSign", 0},
                              {"posters", 4},
                              {"computerTitle", 0},
                              {"computerPages", 3},
                              {"colourPanelTitle", 0},
                              {"pricePanelTitle", 0},
                              {"pricePanelLines", 5},
                              {"settingsTitle", 0},
                              {"ghostHint", 0},
                              {"dayEndButton", 0},
                              {"switchOn", 0},
                              {"switchOff", 0},
                              {"terminalGuide", 0},
                              {"wrongAmount", 0},
                              {"drawerLines", 3},
                              {"eveningBanners", 2},
                              {"dayFigures", 4},
                              {"objectiveHeading", 0},
                              {"objectiveTitles", 10},
                              {"objectiveGoals", 10},
                              {"tutorialBoardTitles", 2},
                              {"tutorialBoardLines", 2},
                              {"nameTitle", 0},
                              {"namePlaceholder", 0},
                              {"nameButton", 0},
                              {"welcomeTitle", 0},
                              {"welcomeLines", 3},
                              {"welcomeButton", 0},
                              {"goalsTitle", 0},
                              {"goals", 5},
                              {"goalsButton", 0},
                              {"tutorialBoardClose", 0},
                              {"nextDayButton", 0},
                              {"settingsSliders", 7},
                              {"colourNote", 0},
                              {"volumeSwitches", 3},
                              {"updateButton", 0},
                              {"rewardButtons", 2},
                              {"noInternetNotice", 0},
                              {"adBreakTitle", 0},
                              {"adBreakLine", 0},
                              {"cardCost", 0},
                              {"cardMarket", 0},
                              {"cardNeeds", 0},
                              {"basketTitle", 0},
                              {"basketLimit", 0},
                              {"basketTotal", 0},
                              {"basketClear", 0},
                              {"basketOrder", 0},
                              {"deliveriesTitle", 0},
                              {"deliveriesSkip", 0},
                              {"deliveryWaiting", 0},
                              {"skipByEnergy", 0},
                              {"skipByAd", 0},
                              {"toastOrderMoney", 0},
                              {"toastMoney", 0},
                              {"toastLevel", 0},
                              {"customisationTabs", 2},
                              {"offerBuy", 0},
                              {"offerOwned", 0},
                              {"offerPaint", 0},
                              {"offerLevel", 0},
                              {"licenceHeading", 0},
                              {"bankButton", 0},
                              {"bankReward", 0},
                              {"bankNote", 0},
                              {"colourNew", 0},
                              {"colourDone", 0}};

// Captions of the action buttons (the box prompt shows a product's name instead).
constexpr const char* kCaptions[] = {"BtnInteract", "LeaveCash", "PickUp",         "DropBtn",    "FillShelfBtn",
                                     "UnpackItem",  "MoveBtn",   "ChangePriceBtn", "PlaceBtn",   "RotateLeft",
                                     "RotateRight", "EmptyHand", "ActiveEraser",   "SettingBtn", "SoundBtn",
                                     "TutorialBtn", "Shop",      "Customization",  "TurnOff"};

// The round buttons within reach of the right thumb.
constexpr const char* kThumbButtons[] = {"BtnInteract", "PickUp",      "DropBtn",        "FillShelfBtn",
                                         "UnpackItem",  "MoveBtn",     "ChangePriceBtn", "PlaceBtn",
                                         "RotateLeft",  "RotateRight", "EmptyHand",      "ActiveEraser"};

// The palette's entries by name.
struct ColourKey {
  const char* key;
  glm::vec4 Palette::*field;
};
// Ties a name in the file to a field of Palette. Both ReadPalette and ReadThumbButtons search this
// table, so a new field can be set or named from the content only once it has a row.
constexpr ColourKey kColours[] = {{"white", &Palette::white},
                                  {"panel", &Palette::panel},
                                  {"panelSolid", &Palette::panelSolid},
                                  {"hudPanel", &Palette::hudPanel},
                                  {"ink", &Palette::ink},
                                  {"inkSoft", &Palette::inkSoft},
                                  {"green", &Palette::green},
                                  {"greenDark", &Palette::greenDark},
                                  {"blue", &Palette::blue},
                                  {"orange", &Palette::orange},
                                  {"red", &Palette::red},
                                  {"yellow", &Palette::yellow},
                                  {"gold", &Palette::gold},
                                  {"purple", &Palette::purple},
                                  {"pink", &Palette::pink},
                                  {"teal", &Palette::teal},
                                  {"shade", &Palette::shade},
                                  {"menuInk", &Palette::menuInk},
                                  {"menuGreen", &Palette::menuGreen},
                                  {"menuRed", &Palette::menuRed},
                                  {"menuGold", &Palette::menuGold},
                                  {"sky", &Palette::sky},
                                  {"dialogInk", &Palette::dialogInk},
                                  {"dialogPaper", &Palette::dialogPaper},
                                  {"dialogGreen", &Palette::dialogGreen},
                                  {"dialogGrey", &Palette::dialogGrey},
                                  {"wallCream", &Palette::wallCream},
                                  {"wallWhite", &Palette::wallWhite},
                                  {"facade", &Palette::facade},
                                  {"facadeTrim", &Palette::facadeTrim},
                                  {"concrete", &Palette::concrete},
                                  {"ceiling", &Palette::ceiling},
                                  {"steel", &Palette::steel},
                                  {"darkSteel", &Palette::darkSteel},
                                  {"glass", &Palette::glass},
                                  {"wood", &Palette::wood},
                                  {"brand", &Palette::brand},
                                  {"cardboard", &Palette::cardboard},
                                  {"tape", &Palette::tape},
                                  {"grass", &Palette::grass},
                                  {"metal", &Palette::metal},
                                  {"shelfBoard", &Palette::shelfBoard},
                                  {"caseGlass", &Palette::caseGlass},
                                  {"selection", &Palette::selection},
                                  {"arrow", &Palette::arrow}};

// A colour written "#RRGGBB", "#RRGGBBAA" or as a list of 3 or 4 numbers from 0 to 1.
bool ReadColour(DataReader& r, const DataValue& v, const std::string& path, glm::vec4* out) {
  // On failure out is left untouched, which lets a palette entry keep its earlier colour. A string
  // that doesn't parse and a list with values out of range both fall through to the shared error
  // at the end.
  if (v.IsString()) {
    if (auto c = ParseHexColour(v.AsString())) {
      *out = *c;
      return true;
    }
  } else if (v.IsArray() && (v.size() == 3 || v.size() == 4)) {
    // Starting from 1 makes a list of three opaque: [1, 0.5, 0] becomes (1, 0.5, 0, 1).
    glm::vec4 c{1.f};
    // ReadFloats has already reported the exact fault, so this returns without adding the general
    // message.
    if (!ReadFloats(r, v, path, static_cast<int>(v.size()), &c.x)) return false;
    bool inRange = true;
    // Looks at four channels even for a list of three, where alpha is still the 1 set above and
    // passes.
    for (int i = 0; i < 4; ++i) inRange = inRange && c[i] >= 0.f && c[i] <= 1.f;
    if (inRange) {
      *out = c;
      return true;
    }
  }
  r.Error(path, "expected a colour written as \"#RRGGBB\" or a list of 3 or 4 numbers from 0 to 1");
  return false;
}

// A missing key reports an error and gives zeros. A bad list may give a partly filled point,
// because ReadFloats stops at the first bad number; the reported error makes SceneLook::Read drop
// the look, so such a point is not used.
template <int N>
glm::vec<N, float> Point(DataReader& r, const DataValue& obj, const char* key, const std::string& path) {
  glm::vec<N, float> p(0.f);
  const std::string at = DataReader::Join(path, key);
  if (const DataValue* v = obj.Find(key))
    ReadFloats(r, *v, at, N, &p.x);
  else
    r.Error(at, "missing");
  return p;
}
constexpr auto Vec3 = Point<3>;
constexpr auto Vec2 = Point<2>;

// A box written {"center": [x, y, z], "size": [x, y, z]}.
void BoxAt(DataReader& r, const DataValue& obj, const char* key, const std::string& path, glm::vec3* center,
           glm::vec3* size) {
  const DataValue& v = r.Object(obj, key, path);
  // Without an object to read, both vectors keep the values they came with.
  if (!v.IsObject()) return;
  const std::string at = DataReader::Join(path, key);
  *center = Vec3(r, v, "center", at);
  *size = Vec3(r, v, "size", at);
}

// Four points, one a row.
std::array<glm::vec3, 4> Rows(DataReader& r, const DataValue& obj, const char* key, const std::string& path) {
  std::array<glm::vec3, 4> out{};
  const std::string at = DataReader::Join(path, key);
  const DataValue& list = r.Array(obj, key, path);
  if (!list.IsArray()) return out;
  // The count must match exactly, since the result is a fixed array of four; with any other count
  // the points stay at zero.
  if (list.size() != 4) {
    r.Error(at, "must list 4 points, one a row, found " + std::to_string(list.size()));
    return out;
  }
  // A bad row doesn't end the loop, so faults in several rows show up in one pass.
  for (std::size_t i = 0; i < 4; ++i) ReadFloats(r, list.AsArray()[i], DataReader::Index(at, i), 3, &out[i].x);
  return out;
}

// Reads one unit of furniture, with kind as its key. Faults are reported and reading goes on, so
// the returned shape may hold zeros or half-read values; it may be used only if the reader ends
// without errors, which SceneLook::Read checks.
FurnitureShape ReadShape(DataReader& r, const DataValue& furniture, const char* kind) {
  FurnitureShape f;
  const std::string path = DataReader::Join("furniture", kind);
  const DataValue& v = r.Object(furniture, kind, "furniture");
  if (!v.IsObject()) return f;
  f.size = Vec3(r, v, "size", path);
  for (int i = 0; i < 3; ++i)
    if (f.size[i] <= 0.f) r.Error(DataReader::Join(path, "size"), "every measure must be above 0");
  f.bottom = static_cast<float>(r.Number(v, "bottom", path));
  BoxAt(r, v, "volume", path, &f.volumeCenter, &f.volumeSize);
  f.slotsPerRow = r.Int(v, "slots", path);
  // The range is checked only when the key is present, so that a missing one isn't reported as out
  // of range too. ReadThumbButtons does the same for its sizes.
  if (v.Has("slots")) r.CheckRange(f.slotsPerRow, 1, 12, DataReader::Join(path, "slots"));
  f.slotSpan = static_cast<float>(r.Number(v, "slotSpan", path));
  f.slotsAt = Vec3(r, v, "slotsAt", path);
  BoxAt(r, v, "trigger", path, &f.triggerCenter, &f.triggerSize);
  const std::string triggerSize = DataReader::Join(DataReader::Join(path, "trigger"), "size");
  // A trigger that failed to read may still hold zeros, which would draw a second, misleading
  // message about its measures. The test is therefore made only when nothing within it was
  // reported; the header's size below is treated alike.
  if (!r.HasErrorWithin(DataReader::Join(path, "trigger")) &&
      (f.triggerSize.x <= 0.f || f.triggerSize.y <= 0.f || f.triggerSize.z <= 0.f))
    r.Error(triggerSize, "every measure must be above 0");
  f.rows = Rows(r, v, "rows", path);
  f.priceTags = Rows(r, v, "priceTags", path);
  const std::string head = DataReader::Join(path, "header");
  const DataValue& header = r.Object(v, "header", path);
  if (header.IsObject()) {
    f.headerAt = Vec3(r, header, "at", head);
    f.headerSize = Vec2(r, header, "size", head);
    if (!r.HasErrorWithin(DataReader::Join(head, "size")) && (f.headerSize.x <= 0.f || f.headerSize.y <= 0.f))
      r.Error(DataReader::Join(head, "size"), "every measure must be above 0");
    // The text is the one optional part of the header; its place and size are asked for as
    // required values.
    f.headerText = r.OptString(header, "text", head, "");
  }
  f.pointTarget = Vec3(r, v, "pointTarget", path);
  f.indicatorY = static_cast<float>(r.Number(v, "indicatorY", path));
  // Measures in metres of a unit a few metres across.
  r.CheckRange(f.bottom, -10, 10, DataReader::Join(path, "bottom"));
  r.CheckRange(f.slotSpan, 0, 10, DataReader::Join(path, "slotSpan"));
  r.CheckRange(f.indicatorY, -10, 10, DataReader::Join(path, "indicatorY"));
  // A size already reported as missing, malformed or not above 0 isn't range-checked as well. An
  // error names the single measure: in [25, 2, 1] the fault is put at index 0.
  for (int i = 0; i < 3; ++i)
    if (!r.HasErrorWithin(DataReader::Join(path, "size")))
      r.CheckRange(f.size[i], 0, 20, DataReader::Index(DataReader::Join(path, "size"), static_cast<std::size_t>(i)));
  return f;
}

}  // namespace

// Needs exactly n numbers, and out must have room for them; callers pass the address of a vector's
// x and rely on its components lying side by side. It stops at the first bad element, so on false
// the earlier ones may already be written.
bool ReadFloats(DataReader& r, const DataValue& v, const std::string& path, int n, float* out) {
  if (!v.IsArray() || static_cast<int>(v.size()) != n) {
    r.Error(path, "expected a list of " + std::to_string(n) + " numbers");
    return false;
  }
  for (int i = 0; i < n; ++i) {
    const DataValue& e = v.AsArray()[static_cast<std::size_t>(i)];
    if (!e.IsNumber()) {
      r.Error(DataReader::Index(path, static_cast<std::size_t>(i)), "expected a number");
      return false;
    }
    // The double is checked before it is narrowed to float, against the limit that SceneLook::Read
    // sets on the reader.
    if (!r.CheckNumber(e.AsNumber(), DataReader::Index(path, static_cast<std::size_t>(i)))) return false;
    out[i] = static_cast<float>(e.AsNumber());
  }
  return true;
}

namespace {

// Any palette entry may be given; the others keep their shipped colour.
void ReadPalette(DataReader& r, const DataValue& doc, SceneLook& look) {
  // The whole section may be left out, which is no error.
  if (const DataValue* palette = doc.Find("palette")) {
    if (!palette->IsObject()) {
      r.Error("palette", "expected an object");
    } else {
      // Goes through the file's keys and not the table's, so that a misspelt name such as "gren"
      // is reported instead of silently having no effect.
      for (const auto& [key, value] : palette->AsObject()) {
        const std::string at = DataReader::Join("palette", key);
        const ColourKey* entry = nullptr;
        for (const ColourKey& k : kColours)
          if (key == k.key) entry = &k;
        if (!entry)
          r.Error(at, "is not a colour of the palette");
        else
          ReadColour(r, value, at, &(look.palette.*(entry->field)));
      }
    }
  }
}

// Both limits are optional; one that is left out keeps the value SceneLook starts with.
void ReadLimits(DataReader& r, const DataValue& doc, SceneLook& look) {
  if (doc.Has("minTextPixels")) {
    look.minTextPixels = static_cast<float>(r.Number(doc, "minTextPixels", ""));
    r.CheckRange(look.minTextPixels, 0, 48, "minTextPixels");
  }
  if (doc.Has("maxNotices")) {
    const double n = r.Number(doc, "maxNotices", "");
    // Read as a double so that a fraction can be noticed: 2.5 cut to 2 no longer equals itself and
    // is reported, where a plain conversion would hide it.
    if (n != static_cast<int>(n)) r.Error("maxNotices", "must be a whole number");
    r.CheckRange(n, 1, 10, "maxNotices");
    look.maxNotices = static_cast<int>(n);
  }
}

// The texts and lists of lines by key, and the buttons' captions.
void ReadTexts(DataReader& r, const DataValue& doc, SceneLook& look) {
  const DataValue& texts = r.Object(doc, "texts", "");
  if (texts.IsObject()) {
    for (const TextKey& k : kTexts) {
      const std::string at = DataReader::Join("texts", k.key);
      // Single texts go into the texts map and lists into the lists map, so a key answers only to
      // the lookup of its own kind, Text or List.
      if (k.lines == 0) {
        look.texts[k.key] = r.String(texts, k.key, "texts");
        continue;
      }
      const DataValue& list = r.Array(texts, k.key, "texts");
      if (!list.IsArray()) continue;
      // Builders index these lists by position, so a count that differs is an error even when
      // there are too many lines.
      if (static_cast<int>(list.size()) != k.lines) {
        r.Error(at, "must hold " + std::to_string(k.lines) + " lines, found " + std::to_string(list.size()));
        continue;
      }
      std::vector<std::string> lines;
      for (std::size_t i = 0; i < list.size(); ++i) {
        const DataValue& line = list.AsArray()[i];
        // A line that isn't a text is skipped and would leave the list short, but its error keeps
        // the look from being returned. A list in a loaded look therefore has the full count.
        if (!line.IsString())
          r.Error(DataReader::Index(at, i), "expected a text");
        else
          lines.push_back(line.AsString());
      }
      look.lists[k.key] = std::move(lines);
    }
  }
  const DataValue& captions = r.Object(doc, "buttons", "");
  // Captions share the map with the texts under the prefix "button.", which keeps the two sets of
  // names apart; "PickUp" is stored as "button.PickUp". SceneLook::Caption adds the same prefix,
  // so change both together.
  if (captions.IsObject())
    for (const char* name : kCaptions) look.texts[std::string("button.") + name] = r.String(captions, name, "buttons");
}

// The thumb buttons' colours name palette entries, or are colours of their own.
void ReadThumbButtons(DataReader& r, const DataValue& doc, SceneLook& look) {
  // Goes through the table of buttons, so other names in the section are ignored. Place, size,
  // text size and colour are asked for in each entry.
  const DataValue& thumbs = r.Object(doc, "thumbButtons", "");
  if (thumbs.IsObject()) {
    for (const char* name : kThumbButtons) {
      const std::string at = DataReader::Join("thumbButtons", name);
      const DataValue& v = r.Object(thumbs, name, "thumbButtons");
      if (!v.IsObject()) continue;
      ThumbButton b;
      b.at = Vec2(r, v, "at", at);
      b.size = static_cast<float>(r.Number(v, "size", at));
      if (v.Has("size")) r.CheckRange(b.size, 40, 400, DataReader::Join(at, "size"));
      b.fontSize = static_cast<float>(r.Number(v, "fontSize", at));
      if (v.Has("fontSize")) r.CheckRange(b.fontSize, 8, 120, DataReader::Join(at, "fontSize"));
      const std::string colourAt = DataReader::Join(at, "colour");
      if (const DataValue* c = v.Find("colour")) {
        // A string is tried first as a palette name and otherwise read as a colour: "green" takes
        // the palette's green, "#00FF00" is parsed, and "gren" ends as an error from ReadColour.
        // The colour is copied, so later changes to the palette don't reach the button.
        const ColourKey* named = nullptr;
        if (c->IsString())
          for (const ColourKey& k : kColours)
            if (c->AsString() == k.key) named = &k;
        if (named)
          b.colour = look.palette.*(named->field);
        else
          ReadColour(r, *c, colourAt, &b.colour);
      } else {
        r.Error(colourAt, "missing");
      }
      look.thumbButtons[name] = b;
    }
  }
}

void ReadBanners(DataReader& r, const DataValue& doc, SceneLook& look) {
  const DataValue& banners = r.Array(doc, "banners", "");
  if (banners.IsArray()) {
    // A wrong count is reported but the entries are still read, so their own faults appear in the
    // same pass.
    if (banners.size() < 1 || banners.size() > 6)
      r.Error("banners", "must list 1 to 6 banners, found " + std::to_string(banners.size()));
    for (std::size_t i = 0; i < banners.size(); ++i) {
      const std::string at = DataReader::Index("banners", i);
      const DataValue& b = banners.AsArray()[i];
      SceneLook::Banner banner;
      banner.text = r.String(b, "text", at);
      // An entry may be something other than an object, and Find is asked only of objects; any
      // other entry is reported as lacking its colour.
      if (const DataValue* c = b.IsObject() ? b.Find("colour") : nullptr)
        ReadColour(r, *c, DataReader::Join(at, "colour"), &banner.colour);
      else
        r.Error(DataReader::Join(at, "colour"), "missing");
      look.banners.push_back(std::move(banner));
    }
  }
}

// The three units share one layout in the file, so a measure added to ReadShape is asked of all of
// them.
void ReadFurniture(DataReader& r, const DataValue& doc, SceneLook& look) {
  const DataValue& furniture = r.Object(doc, "furniture", "");
  if (furniture.IsObject()) {
    look.shelf = ReadShape(r, furniture, "shelf");
    look.fridge = ReadShape(r, furniture, "fridge");
    look.freezer = ReadShape(r, furniture, "freezer");
  }
}

}  // namespace

std::optional<SceneLook> SceneLook::Read(const DataValue& doc, DataReader& r) {
  // Set before any section is read, because ReadFloats checks its numbers against this limit.
  r.SetNumberLimit(kContentNumberLimit);
  if (!doc.IsObject()) {
    r.Error("", "expected an object");
    return std::nullopt;
  }
  SceneLook look;
  ReadPalette(r, doc, look);
  ReadLimits(r, doc, look);
  ReadTexts(r, doc, look);
  ReadThumbButtons(r, doc, look);  // after the palette, whose entries they may name
  ReadBanners(r, doc, look);
  ReadFurniture(r, doc, look);
  // One error in any section drops the whole look. This is what lets the section readers store
  // half-read values and carry on: they never reach a caller.
  if (!r.ok()) return std::nullopt;
  return look;
}

// The function given to LoadContentFile takes a finished look, so a file with faults changes
// neither the slot nor the kit's palette and text minimum.
bool SceneLook::Load(const std::string& contentDir, std::string* error) {
  return LoadContentFile<SceneLook>(contentDir, "scene.json", error, [](SceneLook look) {
    // The look is moved into the slot first; the two calls after it copy from there, as the
    // moved-from argument no longer holds the values.
    LookSlot() = std::make_unique<SceneLook>(std::move(look));
    SetColours(LookSlot()->palette);
    SetMinTextPixels(LookSlot()->minTextPixels);
  });
}

// Null until a load has succeeded; code that can do with blanks should call Look() instead.
const SceneLook* SceneLook::instance() { return LookSlot().get(); }

// Never fails: before a load it gives a look with default values, whose Text and List answer with
// blanks. Ask again after a load, since a reference taken earlier still points at the default
// look.
const SceneLook& Look() {
  static const SceneLook empty;
  const SceneLook* look = SceneLook::instance();
  return look ? *look : empty;
}

// An unknown key gives an empty text and no error, so a misspelt key shows up only as a blank on
// screen. The blank is static, which keeps the returned reference valid.
const std::string& SceneLook::Text(std::string_view key) const {
  static const std::string none;
  auto it = texts.find(key);
  return it == texts.end() ? none : it->second;
}

// A key held in the look comes first, then the blanks, then an empty list. Before a load
// "objectiveGoals" gives ten empty lines. A key that isn't a list in kTexts, "tagline" for one,
// gives no lines at all and must not be indexed.
const std::vector<std::string>& SceneLook::List(std::string_view key) const {
  auto it = lists.find(key);
  if (it != lists.end()) return it->second;
  // Unread content: as many empty lines as the key holds, so builders index safely.
  static const std::map<std::string, std::vector<std::string>, std::less<>> blanks = [] {
    std::map<std::string, std::vector<std::string>, std::less<>> m;
    for (const TextKey& k : kTexts)
      if (k.lines > 0) m[k.key] = std::vector<std::string>(static_cast<std::size_t>(k.lines));
    return m;
  }();
  static const std::vector<std::string> none;
  auto b = blanks.find(key);
  return b == blanks.end() ? none : b->second;
}

// A button that isn't in the look gets the default ThumbButton, so the caller needs no null check.
const ThumbButton& SceneLook::Thumb(std::string_view button) const {
  static const ThumbButton none;
  auto it = thumbButtons.find(button);
  return it == thumbButtons.end() ? none : it->second;
}

// The joined key is a temporary, but the reference returned belongs to the look or to the static
// blank in Text, so it outlives the call.
const std::string& SceneLook::Caption(std::string_view button) const { return Text("button." + std::string(button)); }

// Takes "#RRGGBB" or "#RRGGBBAA" in either case and gives channels from 0 to 1, or nothing for any
// other text. "#FF8000" gives 1, about 0.502, 0 and an alpha of 1.
std::optional<glm::vec4> ParseHexColour(std::string_view text) {
  // The length is settled here, so the loop below always finds two characters for a channel and
  // never reads past the end.
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  float ch[4] = {0, 0, 0, 1};
  // i steps over the pairs of digits, which lie at i + 1 and i + 2 because of the leading sign,
  // and i / 2 is the channel. Seven characters give i = 0, 2, 4 and leave alpha at 1; nine add i =
  // 6 for alpha.
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    int v = 0;
    for (std::size_t k = 1; k <= 2; ++k) {
      // tolower is undefined for negative values other than EOF, and a plain char may be negative,
      // hence the cast to unsigned char first.
      const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + k])));
      int d;
      if (c >= '0' && c <= '9')
        d = c - '0';
      else if (c >= 'a' && c <= 'f')
        d = c - 'a' + 10;
      else
        return std::nullopt;
      // The first digit counts sixteen times: "80" gives 8 * 16 + 0 = 128.
      v = v * 16 + d;
    }
    ch[i / 2] = static_cast<float>(v) / 255.f;
  }
  return glm::vec4(ch[0], ch[1], ch[2], ch[3]);
}

}  // namespace game
