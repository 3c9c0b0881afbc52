/*
 * Turns three JSON documents into one checked Catalogue and keeps the current one in a single
 * slot. Load reads the files; Read then fills licences, expansions and tabs, and runs CrossCheck
 * last because it compares products with the licence list. A problem is recorded with its path and
 * reading goes on, so one run can report several, but a single problem is enough to discard the
 * whole result. The lookups walk the tabs in order and return pointers into the catalogue, which
 * hold only until that catalogue is changed or replaced.
 */
#include "game/stock/Catalogue.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>

namespace game {

using engine::DataReader;
using engine::DataValue;

namespace {

// A function-local static is built on first use, so the slot works whatever order other files'
// statics start in.
std::unique_ptr<Catalogue>& Slot() {
  static std::unique_ptr<Catalogue> c;
  return c;
}

struct KindName {
  ModelKind kind;
  const char* name;
};
// Read in both directions: ReadProduct goes from text to kind, ModelKindName from kind to text. A
// kind without a row here can't be read from the file and would be named "box". The error text in
// ReadProduct lists the same names by hand.
constexpr KindName kKinds[] = {{ModelKind::Bottle, "bottle"}, {ModelKind::Can, "can"},
                               {ModelKind::Carton, "carton"}, {ModelKind::Bag, "bag"},
                               {ModelKind::Jar, "jar"},       {ModelKind::Box, "box"},
                               {ModelKind::Shelf, "shelf"},   {ModelKind::Fridge, "fridge"},
                               {ModelKind::Freezer, "freezer"}};

// Compares with CategoryName, so the spellings live in one place and case matters: "sweet" gives
// nullopt. The bound of 3 relies on the enum values running from 0 to 2, as do the category loop
// and the categoryTab array in ReadCatalogue.
std::optional<ProductCategory> CategoryFromName(std::string_view s) {
  for (int i = 0; i < 3; ++i)
    if (s == CategoryName(static_cast<ProductCategory>(i))) return static_cast<ProductCategory>(i);
  return std::nullopt;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which a plain char can hold for bytes outside ASCII.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Names end up in "/"-separated world records and in preference keys: keep them to one plain line.
void CheckRecordText(DataReader& r, const std::string& text, const std::string& path) {
  // Returns early because front() and back() below need at least one character. The later checks
  // are independent, so one text can collect several errors.
  if (text.empty()) {
    r.Error(path, "must not be empty");
    return;
  }
  if (text.find('/') != std::string::npos) r.Error(path, Quoted(text) + " must not contain \"/\"");
  if (text.find_first_of("\r\n\t") != std::string::npos) r.Error(path, "must be one line");
  if (text.front() == ' ' || text.back() == ' ') r.Error(path, Quoted(text) + " must not start or end with a space");
}

// Infinity gets the first message; NaN and anything at or below `lo` get the second, so with `lo`
// 0 a price of 0 is refused and 0.5 passes. The callers here ignore the result: the recorded error
// is what makes the load fail.
bool FiniteAbove(DataReader& r, double v, double lo, const std::string& path) {
  // Prices are kept as floats: a number past their range would turn into infinity.
  if (std::isinf(v)) {
    r.Error(path, "is too large for a price");
    return false;
  }
  if (!std::isfinite(v) || v <= lo) {
    r.Error(path, "must be a number above " + std::to_string(static_cast<int>(lo)));
    return false;
  }
  return true;
}

// Reads one entry into `out`, going on after most errors so that the remaining fields are checked
// too. The model comes before the prices and category because its kind helps decide whether the
// furniture rules or the goods rules apply to them.
void ReadProduct(DataReader& r, const DataValue& p, const std::string& path, const CatalogueTab& tab,
                 ProductDef& out) {
  out.tab = tab.name;
  if (!p.IsObject()) {
    r.Error(path, "expected an object");
    return;
  }
  out.name = r.String(p, "name", path);
  // Checked only when the field is present and a string, so that whatever the reader returned for
  // a missing or mistyped field isn't judged as text. The same guard recurs for other fields
  // below.
  if (p.Has("name") && p.Find("name")->IsString()) CheckRecordText(r, out.name, DataReader::Join(path, "name"));
  out.description = r.String(p, "description", path);
  out.unitCost = static_cast<float>(r.Number(p, "unitCost", path));
  if (p.Has("unitCost") && p.Find("unitCost")->IsNumber()) FiniteAbove(r, out.unitCost, 0, DataReader::Join(path, "unitCost"));
  out.licence = r.Int(p, "licence", path);
  out.icon = r.String(p, "icon", path);
  if (p.Has("icon") && p.Find("icon")->IsString()) CheckRecordText(r, out.icon, DataReader::Join(path, "icon"));
  // The default is derived from the name, so the name must have been read by now.
  out.initials = r.OptString(p, "initials", path, DefaultInitials(out.name));
  if (out.initials.empty() || out.initials.size() > 3)
    r.Error(DataReader::Join(path, "initials"), "must be 1 to 3 letters");
  out.addToBasket = r.OptBool(p, "addToBasket", path, false);
  out.shouldPlaceInside = r.OptBool(p, "shouldPlaceInside", path, false);

  const std::string modelPath = DataReader::Join(path, "model");
  const DataValue& model = r.Object(p, "model", path);
  if (model.IsObject()) {
    const std::string kindText = r.String(model, "kind", modelPath);
    // An unmatched kind leaves out.kind at its default, Box, so the entry is then treated as goods
    // unless it has a template.
    bool known = false;
    for (auto& k : kKinds)
      if (kindText == k.name) {
        out.kind = k.kind;
        known = true;
      }
    if (!known && model.Has("kind") && model.Find("kind")->IsString())
      r.Error(DataReader::Join(modelPath, "kind"),
              Quoted(kindText) + " is not a model kind (bottle, can, carton, bag, jar, box, shelf, fridge, freezer)");
    const std::string colorsPath = DataReader::Join(modelPath, "colors");
    const DataValue& colors = r.Array(model, "colors", modelPath);
    if (colors.IsArray()) {
      // A wrong count doesn't stop the loop, so each bad colour is still reported under its own
      // index. Colours that parse are kept in list order, which Colour(i) relies on.
      if (colors.size() < 1 || colors.size() > 3) r.Error(colorsPath, "must list 1 to 3 colours");
      for (std::size_t i = 0; i < colors.size(); ++i) {
        const DataValue& c = colors.AsArray()[i];
        auto parsed = c.IsString() ? ParseHexColour(c.AsString()) : std::nullopt;
        if (!parsed)
          r.Error(DataReader::Index(colorsPath, i), "expected a colour written as \"#RRGGBB\"");
        else
          out.colors.push_back(*parsed);
      }
    }
  }

  // Either sign is enough, so a half-written entry still meets the furniture rules: a can with a
  // template comes through here and is refused by the kind check below, instead of passing as
  // goods with a stray field.
  const bool furniture = p.Has("template") || IsFurnitureKind(out.kind);
  if (furniture) {
    out.templateName = r.String(p, "template", path);
    const std::string tplPath = DataReader::Join(path, "template");
    if (p.Has("template") && p.Find("template")->IsString()) {
      CheckRecordText(r, out.templateName, tplPath);
      // The world save tells boxes from furniture by these names.
      if (out.templateName.rfind("Interactive Box", 0) == 0 || out.templateName.rfind("BigBox", 0) == 0)
        r.Error(tplPath, Quoted(out.templateName) + " is reserved for delivery boxes");
      // Customers only take from furniture whose name says what it is.
      const std::string low = Lower(out.templateName);
      // Compared in lower case: a shelf called "Corner Shelf" passes because "corner shelf"
      // contains "shelf", while "Corner Rack" is refused.
      if (IsFurnitureKind(out.kind) && low.find(ModelKindName(out.kind)) == std::string::npos)
        r.Error(tplPath, Quoted(out.templateName) + " must contain \"" + ModelKindName(out.kind) + "\" (its model kind)");
    }
    if (!IsFurnitureKind(out.kind) && model.IsObject() && model.Has("kind"))
      r.Error(DataReader::Join(modelPath, "kind"), "furniture (an entry with a template) must be a shelf, fridge or freezer");
    const std::string catText = r.String(p, "category", path);
    if (auto c = CategoryFromName(catText))
      out.category = *c;
    else if (p.Has("category") && p.Find("category")->IsString())
      r.Error(DataReader::Join(path, "category"), Quoted(catText) + " is not a category (Sweet, General, Snacks)");
    // Furniture may leave out both prices and then takes its unit cost for them; goods must state
    // them.
    out.marketPrice = static_cast<float>(r.OptNumber(p, "marketPrice", path, out.unitCost));
    out.salePrice = static_cast<float>(r.OptNumber(p, "salePrice", path, out.unitCost));
    out.unitsPerBox = 1;
    // One piece per big box, so the card adds single pieces.
    out.isBigBox = !out.shouldPlaceInside;
    out.addToBasket = true;
  } else {
    // Goods take their category from the tab. They may repeat it, but a different one is an error,
    // so a tab never mixes categories in an accepted catalogue.
    if (!tab.category) {
      r.Error(path, "goods need a category tab (only furniture may be listed in a tab without a category)");
    } else {
      out.category = *tab.category;
      if (p.Has("category")) {
        const std::string catText = r.String(p, "category", path);
        if (catText != CategoryName(*tab.category))
          r.Error(DataReader::Join(path, "category"), Quoted(catText) + " differs from its tab's category " +
                                                          Quoted(CategoryName(*tab.category)));
      }
    }
    // Goods use their own name as template name, so FindByTemplate finds them too and the
    // uniqueness check on templates covers goods and furniture together.
    out.templateName = out.name;
    out.marketPrice = static_cast<float>(r.Number(p, "marketPrice", path));
    out.salePrice = static_cast<float>(r.Number(p, "salePrice", path));
    out.unitsPerBox = r.OptInt(p, "unitsPerBox", path, 8);
    if (out.unitsPerBox < 1 || out.unitsPerBox > 8)
      r.Error(DataReader::Join(path, "unitsPerBox"), "must be 1 to 8 (the slots of a small box)");
  }
  // Placed after both branches so that it serves furniture and goods alike. A price that fell back
  // to the unit cost isn't checked again, since unitCost had its own check above.
  if (p.Has("marketPrice") && p.Find("marketPrice")->IsNumber())
    FiniteAbove(r, out.marketPrice, 0, DataReader::Join(path, "marketPrice"));
  if (p.Has("salePrice") && p.Find("salePrice")->IsNumber())
    FiniteAbove(r, out.salePrice, 0, DataReader::Join(path, "salePrice"));
}

void ReadCatalogue(DataReader& r, const DataValue& doc, Catalogue& c) {
  const DataValue& tabs = r.Array(doc, "tabs", "");
  if (tabs.IsArray() && tabs.size() == 0) r.Error("tabs", "must list at least one tab");
  // Each map goes from a value to the path where it was first used, so that a clash can name the
  // earlier entry. They are declared outside the tab loop because values must be unique across all
  // tabs, not just within one.
  std::map<std::string, std::string> names, icons, templates, tabNames;
  auto unique = [&](std::map<std::string, std::string>& seen, const std::string& key, const std::string& path,
                    const char* what) {
    // Empty keys are skipped, or two entries without a name would also be reported as duplicates
    // of each other.
    if (key.empty()) return;
    // emplace leaves an existing entry alone, so a third use is still reported against the first.
    auto [it, fresh] = seen.emplace(key, path);
    if (!fresh) r.Error(path, std::string(what) + " " + Quoted(key) + " is already used by " + it->second);
  };
  // Indexed by the category's enum value. Several tabs may share a category; the loop after the
  // tabs reports those that no tab has.
  bool categoryTab[3] = {false, false, false};
  if (tabs.IsArray()) {
    for (std::size_t t = 0; t < tabs.size(); ++t) {
      const DataValue& tv = tabs.AsArray()[t];
      const std::string tpath = DataReader::Index("tabs", t);
      CatalogueTab tab;
      if (!tv.IsObject()) {
        r.Error(tpath, "expected an object");
        continue;
      }
      tab.name = r.String(tv, "name", tpath);
      unique(tabNames, tab.name, DataReader::Join(tpath, "name"), "tab name");
      if (tv.IsObject() && tv.Has("category")) {
        const std::string cat = r.String(tv, "category", tpath);
        if (auto cc = CategoryFromName(cat)) {
          tab.category = *cc;
          categoryTab[static_cast<int>(*cc)] = true;
        } else if (tv.Find("category")->IsString()) {
          r.Error(DataReader::Join(tpath, "category"), Quoted(cat) + " is not a category (Sweet, General, Snacks)");
        }
      }
      const DataValue& products = r.Array(tv, "products", tpath);
      if (products.IsArray() && products.size() == 0)
        r.Error(DataReader::Join(tpath, "products"), "must list at least one product");
      if (products.IsArray()) {
        for (std::size_t i = 0; i < products.size(); ++i) {
          const std::string ppath = DataReader::Index(DataReader::Join(tpath, "products"), i);
          ProductDef def;
          // The tab is passed in while its product list is still being filled; ReadProduct needs
          // just its name and category, which are set by now.
          ReadProduct(r, products.AsArray()[i], ppath, tab, def);
          unique(names, def.name, DataReader::Join(ppath, "name"), "name");
          unique(icons, def.icon, DataReader::Join(ppath, "icon"), "icon");
          // Goods and furniture share this map, so a shelf whose template name equals a product's
          // name is refused. The path points to the field the value came from. Goods with a
          // repeated name are reported twice, once as name and once as template name.
          if (def.IsFurniture() || !def.templateName.empty())
            unique(templates, def.templateName, DataReader::Join(ppath, def.IsFurniture() ? "template" : "name"),
                   "template name");
          tab.products.push_back(std::move(def));
        }
      }
      c.tabs.push_back(std::move(tab));
    }
  }
  for (int i = 0; i < 3; ++i)
    if (tabs.IsArray() && !categoryTab[i])
      r.Error("tabs", std::string("no tab has the category ") + Quoted(CategoryName(static_cast<ProductCategory>(i))));

  // The two names are only read here. Whether they exist and fit is left to CrossCheck, which can
  // look them up in the finished tabs.
  const DataValue& tut = r.Object(doc, "tutorial", "");
  if (tut.IsObject()) {
    c.tutorialSmallBox = r.String(tut, "smallBox", "tutorial");
    c.tutorialBigBox = r.String(tut, "bigBox", "tutorial");
  }
}

void ReadLicences(DataReader& r, const DataValue& doc, Catalogue& c) {
  const DataValue& list = r.Array(doc, "licences", "");
  if (!list.IsArray()) return;
  if (list.size() == 0) r.Error("licences", "must list at least licence 0");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string path = DataReader::Index("licences", i);
    const DataValue& v = list.AsArray()[i];
    LicenceDef l;
    l.id = r.Int(v, "id", path);
    // With ids equal to list positions, a product's licence number can serve as an index, and
    // CrossCheck needs no more than a range test.
    if (v.IsObject() && v.Has("id") && l.id != static_cast<int>(i))
      r.Error(DataReader::Join(path, "id"), "is " + std::to_string(l.id) + " but must be " + std::to_string(i) +
                                                " (licence ids count up from 0 in list order)");
    l.name = r.String(v, "name", path);
    l.storeLevel = r.Int(v, "storeLevel", path);
    if (v.IsObject() && v.Has("storeLevel") && (l.storeLevel < 1 || l.storeLevel > 1000))
      r.Error(DataReader::Join(path, "storeLevel"), "must be 1 to 1000");
    l.price = static_cast<float>(r.Number(v, "price", path));
    // Zero is allowed here, unlike for product prices. The isfinite test is needed as well because
    // NaN < 0 is false and would slip through.
    if (!std::isfinite(l.price) || l.price < 0) r.Error(DataReader::Join(path, "price"), "must not be negative");
    if (i == 0 && l.price != 0) r.Error(DataReader::Join(path, "price"), "licence 0 is always owned; its price must be 0");
    c.licences.push_back(l);
  }
}

// Shared by the numbered expansions and the colour entry. It leaves e.number alone, which the
// caller sets.
void ReadExpansion(DataReader& r, const DataValue& v, const std::string& path, ExpansionDef& e) {
  e.name = r.String(v, "name", path);
  e.description = r.OptString(v, "description", path, "");
  e.storeLevel = r.Int(v, "storeLevel", path);
  if (v.IsObject() && v.Has("storeLevel") && (e.storeLevel < 1 || e.storeLevel > 1000))
    r.Error(DataReader::Join(path, "storeLevel"), "must be 1 to 1000");
  e.price = r.Int(v, "price", path);
  if (v.IsObject() && v.Has("price") && e.price <= 0) r.Error(DataReader::Join(path, "price"), "must be above 0");
}

void ReadExpansions(DataReader& r, const DataValue& doc, Catalogue& c) {
  const DataValue& list = r.Array(doc, "expansions", "");
  if (list.IsArray()) {
    // A wrong count is reported, but the entries are still read so that their own faults show up
    // in the same run.
    if (list.size() != 8) r.Error("expansions", "must list exactly 8 expansions, found " + std::to_string(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string path = DataReader::Index("expansions", i);
      const DataValue& v = list.AsArray()[i];
      ExpansionDef e;
      e.number = r.Int(v, "number", path);
      // Numbers start at 1 while the index starts at 0: the third entry, i = 2, must carry number
      // 3.
      if (v.IsObject() && v.Has("number") && e.number != static_cast<int>(i) + 1)
        r.Error(DataReader::Join(path, "number"), "is " + std::to_string(e.number) + " but must be " +
                                                      std::to_string(i + 1) + " (expansions are numbered 1 to 8 in list order)");
      ReadExpansion(r, v, path, e);
      c.expansions.push_back(e);
    }
  }
  const DataValue& colour = r.Object(doc, "colour", "");
  if (colour.IsObject()) {
    c.colour.number = 0;
    ReadExpansion(r, colour, "colour", c.colour);
  }
}

// Checks that need more than one file, reported against the catalogue.
void CrossCheck(DataReader& r, Catalogue& c) {
  for (std::size_t t = 0; t < c.tabs.size(); ++t)
    for (std::size_t i = 0; i < c.tabs[t].products.size(); ++i) {
      const ProductDef& p = c.tabs[t].products[i];
      // With five licences, 0 to 4 pass and 5 is refused. The empty test comes first because
      // without it every product would be reported, and size() - 1 in the message would wrap
      // around to a huge number.
      if (!c.licences.empty() && (p.licence < 0 || p.licence >= static_cast<int>(c.licences.size())))
        r.Error(DataReader::Join(DataReader::Index(DataReader::Join(DataReader::Index("tabs", t), "products"), i),
                                 "licence"),
                "licence " + std::to_string(p.licence) + " is not in licences.json (0 to " +
                    std::to_string(c.licences.size() - 1) + ")");
    }
  // Looked up together because the big box check below compares its category with the small one's.
  // An empty name gives null and skips its checks.
  const ProductDef* small = c.tutorialSmallBox.empty() ? nullptr : c.Find(c.tutorialSmallBox);
  const ProductDef* big = c.tutorialBigBox.empty() ? nullptr : c.Find(c.tutorialBigBox);
  if (!c.tutorialSmallBox.empty()) {
    if (!small)
      r.Error("tutorial.smallBox", Quoted(c.tutorialSmallBox) + " is not in the catalogue");
    else if (small->IsFurniture() || small->licence != 0)
      r.Error("tutorial.smallBox", Quoted(c.tutorialSmallBox) + " must be goods at licence 0");
  }
  if (!c.tutorialBigBox.empty()) {
    // The order of the tests matters: the null test guards the dereferences after it, and the
    // categories are compared only when the small box's product was found as well.
    if (!big)
      r.Error("tutorial.bigBox", Quoted(c.tutorialBigBox) + " is not in the catalogue");
    else if (!big->IsFurniture() || !big->isBigBox || big->licence != 0)
      r.Error("tutorial.bigBox", Quoted(c.tutorialBigBox) + " must be furniture in a big box at licence 0");
    else if (small && big->category != small->category)
      r.Error("tutorial.bigBox", Quoted(c.tutorialBigBox) + " holds " + CategoryName(big->category) + " but " +
                                     Quoted(c.tutorialSmallBox) + " is " + CategoryName(small->category) +
                                     ": the first box could not be shelved");
  }
}

}  // namespace

// These spellings are also what the content files must use, since CategoryFromName compares
// against them. The return after the switch answers values outside the enum.
const char* CategoryName(ProductCategory c) {
  switch (c) {
    case ProductCategory::Sweet: return "Sweet";
    case ProductCategory::General: return "General";
    case ProductCategory::Snacks: return "Snacks";
  }
  return "General";
}

const char* ModelKindName(ModelKind k) {
  for (auto& n : kKinds)
    if (n.kind == k) return n.name;
  return "box";
}

// The index is clamped: with two colours, Colour(2) reads index min(2, 1) = 1. The empty case must
// return first, because size() - 1 would wrap around and the clamp would let any index through.
glm::vec4 ProductDef::Colour(std::size_t i) const {
  if (colors.empty()) return glm::vec4(0.8f, 0.8f, 0.8f, 1.f);
  return colors[std::min(i, colors.size() - 1)];
}

// Level receives the licence id, not the store level that licence asks for. Category, units per
// box, tab, initials, model kind and colours, and template name aren't copied, so code that needs
// them has to go back to the ProductDef.
ShopItem ProductDef::ToShopItem(engine::GameObject* obj) const {
  ShopItem s;
  s.NameItem = name;
  s.DescriptionItem = description;
  s.PriceItem = unitCost;
  s.MarketPrice = marketPrice;
  s.salePrice = salePrice;
  s.Level = licence;
  s.OBJ = obj;
  s.ImageIcon = icon;
  s.AddToBasket = addToBasket;
  s.IsBigBox = isBigBox;
  s.ShouldPlaceInside = shouldPlaceInside;
  return s;
}

// Splits on spaces: "sour cream chips" gives "SC", "milk" gives "MI", and a name that is empty or
// all spaces gives an empty string, which ReadProduct then refuses.
std::string DefaultInitials(std::string_view name) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < name.size()) {
    while (i < name.size() && name[i] == ' ') ++i;
    std::size_t j = i;
    while (j < name.size() && name[j] != ' ') ++j;
    // After trailing spaces i and j both stand at the end; the test keeps that empty word out, so
    // words[1][0] below has a character to read.
    if (j > i) words.push_back(name.substr(i, j - i));
    i = j;
  }
  std::string out;
  if (words.size() >= 2) {
    out += words[0][0];
    out += words[1][0];
  } else if (!words.empty()) {
    out = std::string(words[0].substr(0, 2));
  }
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::optional<Catalogue> Catalogue::Read(const DataValue& catalogue, DataReader& cr, const DataValue& licences,
                                         DataReader& lr, const DataValue& expansions, DataReader& er) {
  // CrossCheck must run last, on filled licences and tabs. The readers are tested after all the
  // work, so the problems of all three documents are gathered first; a reader that arrives with
  // errors also fails the result.
  Catalogue c;
  ReadLicences(lr, licences, c);
  ReadExpansions(er, expansions, c);
  ReadCatalogue(cr, catalogue, c);
  CrossCheck(cr, c);
  if (!cr.ok() || !lr.ok() || !er.ok()) return std::nullopt;
  return c;
}

bool Catalogue::Load(const std::string& contentDir, std::string* error) {
  // Adds the slash when it is missing: "content" and "content/" both give "content/". An empty
  // directory stays empty, so the file names are then used as they are.
  const std::string base = contentDir.empty() || contentDir.back() == '/' ? contentDir : contentDir + "/";
  DataReader cr(base + "catalogue.json"), lr(base + "licences.json"), er(base + "expansions.json");
  for (DataReader* r : {&cr, &lr, &er}) r->SetNumberLimit(100000);  // as every content file
  // All three files are loaded before any result is tested, so a fault in one doesn't hide faults
  // in the others. Read runs only when all three gave a document.
  auto cdoc = cr.LoadFile(cr.source());
  auto ldoc = lr.LoadFile(lr.source());
  auto edoc = er.LoadFile(er.source());
  std::optional<Catalogue> c;
  if (cdoc && ldoc && edoc) c = Read(*cdoc, cr, *ldoc, lr, *edoc, er);
  if (!c) {
    if (error) *error = cr.ErrorText() + lr.ErrorText() + er.ErrorText();
    return false;
  }
  SetInstance(std::move(c));
  return true;
}

const Catalogue* Catalogue::instance() { return Slot().get(); }

// Replacing the catalogue destroys the previous one, so pointers obtained earlier from instance(),
// the Find methods or All() must not be used afterwards. Passing nullopt empties the slot.
void Catalogue::SetInstance(std::optional<Catalogue> c) {
  Slot() = c ? std::make_unique<Catalogue>(std::move(*c)) : nullptr;
}

// Exact, case-sensitive match. It returns the first hit, which is the sole one in a catalogue from
// Read, since ReadCatalogue refuses repeated names; icons and template names are held to the same
// rule for the two lookups below.
const ProductDef* Catalogue::Find(std::string_view name) const {
  for (auto& t : tabs)
    for (auto& p : t.products)
      if (p.name == name) return &p;
  return nullptr;
}

const ProductDef* Catalogue::FindByIcon(std::string_view icon) const {
  for (auto& t : tabs)
    for (auto& p : t.products)
      if (p.icon == icon) return &p;
  return nullptr;
}

// For goods this matches the product name. Furniture has a template name of its own that may
// differ from its catalogue name, so Find can't stand in for it.
const ProductDef* Catalogue::FindByTemplate(std::string_view templateName) const {
  for (auto& t : tabs)
    for (auto& p : t.products)
      if (p.templateName == templateName) return &p;
  return nullptr;
}

// The list is built anew on each call and holds pointers to the entries, not copies.
std::vector<const ProductDef*> Catalogue::All() const {
  std::vector<const ProductDef*> out;
  for (auto& t : tabs)
    for (auto& p : t.products) out.push_back(&p);
  return out;
}

}  // namespace game
