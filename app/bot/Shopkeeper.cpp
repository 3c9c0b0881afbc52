#include "app/bot/Shopkeeper.h"

#include "app/bot/Eyes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <set>

namespace bot {
namespace {

constexpr int kUnitsPerBox = 8;
constexpr int kMaxBoxesPerLine = 5;  // the card's "+" stops at five
constexpr int kMaxBasketLines = 5;
constexpr float kFillDistance = 1.9f;   // from a unit's centre, where a carried box reaches its rows
constexpr float kPriceDistance = 1.6f;  // from a unit's centre, where its price tags are in reach
const char* const kPanel = "HUD/PanelPrices/Frame/";
const char* const kScreen = "HUD/PanelComputer/computerBg/";

const char* const kKinds[] = {"Sweet", "General", "Snacks"};

int KindOfTab(const std::string& tab) {
  for (int k = 0; k < 3; ++k)
    if (tab == kKinds[k]) return k;
  return -1;
}

// The goods a piece of furniture is for, as its name says ("SNACK SHELF": Snacks); -1 when the
// name does not say.
int KindOfFurniture(const std::string& name) {
  const std::string word = name.substr(0, name.find(' '));
  for (int k = 0; k < 3; ++k) {
    std::string tab = kKinds[k];
    for (char& c : tab) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!word.empty() && tab.rfind(word, 0) == 0) return k;
  }
  return -1;
}

// "$1.52", "150.00", "$0<color…>" → the first number in the text.
double Amount(const std::string& text) {
  const std::size_t at = text.find_first_of("0123456789");
  return at == std::string::npos ? 0.0 : std::strtod(text.c_str() + at, nullptr);
}

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

glm::vec3 Flat(glm::vec3 v) { return {v.x, 0.f, v.z}; }

// The part of a path before its last "/" (the parent's path), or "".
std::string Parent(const std::string& path) {
  const std::size_t cut = path.rfind('/');
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

std::string Last(const std::string& path) {
  const std::size_t cut = path.rfind('/');
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Where a box stands, to half a metre: delivery spots lie a metre apart.
std::pair<int, int> SpotOf(const glm::vec3& at) {
  return {static_cast<int>(std::lround(at.x * 2)), static_cast<int>(std::lround(at.z * 2))};
}

bool Fail(std::string* error, const std::string& what) {
  *error = what;
  return false;
}

}  // namespace

Shopkeeper::Shopkeeper(Link& link, Hands& hands, const Strategy& strategy)
    : link_(link), hands_(hands), strategy_(strategy), eyes_(link), furnisher_(link, hands, eyes_) {}

Json Shopkeeper::Game() {
  Json game = eyes_.Game();
  return game.is_object() ? game : Json::object();  // a game gone away shows nothing
}

double Shopkeeper::Money() { return Value(Game(), "money", 0.0); }

// ---- looking at the shop ----------------------------------------------------------------------

std::vector<Shopkeeper::Row> Shopkeeper::LookAtRows() {
  std::vector<Row> rows;
  const std::vector<Json> units = eyes_.FindComponent("ToviShelf");
  const std::vector<Json> tags = eyes_.Find("PriceTag");
  std::map<std::string, int> kinds, capacities;
  for (const Json& o : eyes_.FindComponent("TriggerShelf")) {
    Row r;
    r.path = Value(o, "path", "");
    r.shelf = Parent(r.path);
    r.position = Eyes::Where(o);
    // The unit it belongs to: of that path, the nearest (units of one kind share their name).
    float best = 1e9f;
    for (const Json& u : units) {
      if (Value(u, "path", "") != r.shelf) continue;
      const float d = glm::distance(Flat(Eyes::Where(u)), Flat(r.position));
      if (d >= best) continue;
      best = d;
      const float yaw = glm::radians(Element(u, "euler", 1));
      r.front = {std::sin(yaw), 0.f, std::cos(yaw)};
    }
    if (best > 1e8f) continue;
    best = 1e9f;
    r.tag = r.position;
    for (const Json& t : tags) {
      if (Parent(Value(t, "path", "")) != r.path) continue;
      const float d = glm::distance(Eyes::Where(t), r.position);
      if (d < best) best = d, r.tag = Eyes::Where(t);
    }
    if (!kinds.count(r.shelf)) {
      const Json k =
          link_.Call({{"cmd", "get"}, {"component", "ItemType"}, {"object", r.shelf}, {"field", "itemType"}});
      kinds[r.shelf] = k.contains("value") && k["value"].is_number() ? k["value"].get<int>() : -1;
    }
    if (!capacities.count(r.path)) {
      const Json c =
          link_.Call({{"cmd", "get"}, {"component", "TriggerShelf"}, {"object", r.path}, {"field", "SlotsMenu"}});
      capacities[r.path] = c.contains("value") && c["value"].is_array() ? static_cast<int>(c["value"].size()) : 0;
    }
    r.kind = kinds[r.shelf];
    r.capacity = capacities[r.path];
    rows.push_back(r);
  }
  // Units standing in a row's slots: ".../RowN/Slots/SlotN_k/PRODUCT".
  for (const Json& u : eyes_.FindComponent("ItemInfo")) {
    const std::string path = Value(u, "path", "");
    const std::string slots = Parent(Parent(path));
    if (Last(slots) != "Slots") continue;
    const std::string row = Parent(slots);
    Row* best = nullptr;
    float bestDistance = 1e9f;
    for (Row& r : rows) {
      if (r.path != row) continue;
      const float d = glm::distance(r.position, Eyes::Where(u));
      if (d < bestDistance) bestDistance = d, best = &r;
    }
    if (!best) continue;
    best->units++;
    best->product = Value(u, "name", "");
  }
  return rows;
}

std::vector<Json> Shopkeeper::DeliveredBoxes() {
  std::vector<Json> boxes;
  for (const Json& b : eyes_.FindComponent("ToviBox")) {
    const std::string path = Value(b, "path", "");
    if (path.find('/') != std::string::npos) continue;  // in someone's hands
    boxes.push_back(b);
  }
  // Furniture first (its rows take the small boxes), then nearest the store room's back wall and
  // from left to right: the order deliveries land in.
  std::sort(boxes.begin(), boxes.end(), [](const Json& a, const Json& b) {
    const bool bigA = StartsWith(Value(a, "name", ""), "BigBox"), bigB = StartsWith(Value(b, "name", ""), "BigBox");
    if (bigA != bigB) return bigA;
    const glm::vec3 p = Eyes::Where(a), q = Eyes::Where(b);
    return p.z != q.z ? p.z > q.z : p.x < q.x;
  });
  return boxes;
}

// ---- hands --------------------------------------------------------------------------------------

void Shopkeeper::DismissInterruptions() {
  for (int i = 0; i < 20 && eyes_.DismissInterruptions(hands_); ++i) {
  }
}

bool Shopkeeper::AimAt(const glm::vec3& point, const std::string& button, const std::string& expectPrefix) {
  DismissInterruptions();
  for (float dy : {0.f, 0.1f, -0.05f, 0.2f}) {
    hands_.LookAt(point + glm::vec3(0.f, dy, 0.f));
    hands_.Wait(2);
    const Json game = Game();
    const Json target = Value(game, "target", Json());
    const std::string at = target.is_object() ? Value(target, "path", "") : "";
    if (Eyes::Offered(game, button) && (expectPrefix.empty() || StartsWith(at, expectPrefix))) return true;
  }
  return false;
}

bool Shopkeeper::FillRow(Row& row, std::string* error) {
  const glm::vec3 stand = row.position + kFillDistance * row.front;
  if (!hands_.WalkTo({stand.x, 0.f, stand.z}, 0.3f)) return Fail(error, "cannot reach the row " + row.path);
  // A row out of sight from here (behind another unit) is left for the rows after it.
  if (!AimAt(row.position + glm::vec3(0.f, 0.12f, 0.f), "FillShelfBtn", row.path)) return true;
  Json held = Value(Game(), "held", Json());
  for (int stuck = 0; row.units < row.capacity && stuck < 3;) {
    const int left = held.is_object() ? Value(held, "units", 0) : 0;
    if (left <= 0) break;
    hands_.Press("HUD/Gameplay/FillShelfBtn");
    hands_.Wait(15);
    const Json after = Value(Game(), "held", Json());
    const int now = after.is_object() ? Value(after, "units", 0) : 0;
    if (now < left) {
      row.units += left - now;
      if (row.product.empty()) row.product = Value(held, "product", "");
      stuck = 0;
    } else {
      ++stuck;
      hands_.Wait(10);
    }
    held = after;
  }
  return true;
}

bool Shopkeeper::BinHeldBox(std::string* error) {
  const std::vector<Json> bins = eyes_.Find("BoxDestroyer");
  if (bins.empty()) return Fail(error, "no bin in the shop");
  const glm::vec3 bin = Eyes::Where(bins[0]);
  if (!hands_.WalkTo({bin.x + 2.f, 0.f, bin.z}, 0.3f)) return Fail(error, "cannot reach the bin");
  if (!AimAt({bin.x, 1.f, bin.z}, "DropBtn", "")) return Fail(error, "the bin does not take the box");
  hands_.Press("HUD/Gameplay/DropBtn");
  hands_.Wait(120);
  DismissInterruptions();
  if (!Value(Game(), "held", Json()).is_null()) return Fail(error, "the empty box stays in hand");
  return true;
}

bool Shopkeeper::StockBox(const glm::vec3& where, bool* stocked, std::string* error) {
  *stocked = false;
  glm::vec3 player = where;
  const Json me =
      link_.Call({{"cmd", "get"}, {"component", "Transform"}, {"object", "PlayerRoot/Player"}, {"field", "position"}});
  if (me.contains("value") && me["value"].is_array()) player = {Element(me, "value", 0), 0.f, Element(me, "value", 2)};
  glm::vec3 away = Flat(player - where);
  away = glm::length(away) > 0.1f ? glm::normalize(away) : glm::vec3(0.f, 0.f, -1.f);
  const std::pair<int, int> spot = SpotOf(where);
  // A box put back earlier waits until one of its rows has room.
  if (putBack_.count(spot)) {
    std::vector<Row> rows = LookAtRows();
    if (RowsFor(putBack_[spot], rows).empty()) return true;
  }
  // From this side first, then round the box: other boxes may stand in the way. A box that
  // cannot be reached from any side waits for another day.
  bool reached = false;
  glm::vec3 stand = where;
  for (float degrees : {0.f, 60.f, -60.f, 120.f, -120.f, 180.f}) {
    const float r = glm::radians(degrees);
    const glm::vec3 side(away.x * std::cos(r) - away.z * std::sin(r), 0.f, away.x * std::sin(r) + away.z * std::cos(r));
    stand = where + 1.6f * side;
    if ((reached = hands_.WalkTo({stand.x, 0.f, stand.z}, 0.4f))) break;
  }
  if (!reached) return true;
  // A big box holds a piece of furniture: it is unpacked where it stands and put out on the floor.
  if (AimAt(where, "UnpackItem", "BigBox")) {
    hands_.Press("HUD/Gameplay/UnpackItem");
    hands_.Wait(40);
    *stocked = true;
    return PutOutFurniture(error);
  }
  if (!AimAt(where, "PickUp", "")) return true;  // nothing to pick up from here
  hands_.Press("HUD/Gameplay/PickUp");
  hands_.Wait(40);
  const Json held = Value(Game(), "held", Json());
  if (!held.is_object()) return Fail(error, "the box does not come up");
  const std::string product = Value(held, "product", "");
  putBack_.erase(spot);
  std::vector<Row> rows = LookAtRows();
  for (Row* r : RowsFor(product, rows)) {
    const Json h = Value(Game(), "held", Json());
    if (!h.is_object() || Value(h, "units", 0) <= 0) break;
    const int before = r->units;
    if (!FillRow(*r, error)) return false;
    if (r->units > before) *stocked = true;
  }
  const Json h = Value(Game(), "held", Json());
  if (h.is_object() && Value(h, "units", 0) <= 0) return BinHeldBox(error);
  if (!h.is_object()) return true;
  // No row has room: the box goes back where it came from for later.
  if (!hands_.WalkTo({stand.x, 0.f, stand.z}, 0.4f)) return Fail(error, "cannot carry the box back");
  for (float nearer : {0.f, 0.5f, 1.f}) {
    const glm::vec3 floor = where + nearer * away;
    if (!AimAt({floor.x, 0.05f, floor.z}, "DropBtn", "")) continue;
    hands_.Press("HUD/Gameplay/DropBtn");
    hands_.Wait(90);
    DismissInterruptions();
    if (!Value(Game(), "held", Json()).is_null()) continue;
    putBack_[SpotOf(floor)] = product;
    return true;
  }
  return Fail(error, "cannot put the box down: " + Eyes::Describe(Game()));
}

std::vector<Shopkeeper::Row*> Shopkeeper::RowsFor(const std::string& product, std::vector<Row>& rows) {
  const int kind = catalogue_.count(product) ? catalogue_[product].kind : -1;
  // Its own rows with room first, then bare rows of its kind.
  std::vector<Row*> order;
  for (Row& r : rows)
    if (r.product == product && r.units < r.capacity) order.push_back(&r);
  // A second row only when every product of the kind on offer has one: variety first.
  std::set<std::string> onRows;
  for (const Row& r : rows) onRows.insert(r.product);
  bool spare = !onRows.count(product);
  if (!spare && !catalogue_.empty()) {  // what is on offer is known once the computer was read
    spare = true;
    for (const auto& [name, p] : catalogue_)
      if (!p.furniture && p.kind == kind && p.licensed && !onRows.count(name)) spare = false;
  }
  if (!spare) return order;
  for (Row& r : rows)
    if (r.product.empty() && r.capacity > 0 && (kind < 0 || r.kind == kind)) order.push_back(&r);
  return order;
}

// ---- prices -------------------------------------------------------------------------------------

bool Shopkeeper::PriceRow(const Row& row, std::string* error) {
  const glm::vec3 stand = row.position + kPriceDistance * row.front;
  if (!hands_.WalkTo({stand.x, 0.f, stand.z}, 0.3f)) return Fail(error, "cannot reach the row " + row.path);
  const std::string content = std::string(kPanel) + "Content/";
  auto label = [&](const std::string& line, const std::string& name) {
    const Json o = eyes_.FindPath(content + line + "/" + name);
    return o.is_null() ? -1.0 : Amount(Value(o, "text", ""));
  };
  // An advertisement coming up as the button is pressed takes the press: once more after it.
  double market = -1, cost = -1, price = -1;
  for (int attempt = 0; attempt < 3 && (market < 0 || cost < 0 || price < 0); ++attempt) {
    if (!AimAt(row.tag, "ChangePriceBtn", row.path)) return true;  // the tag is out of sight: next time
    hands_.Press("HUD/Gameplay/ChangePriceBtn");
    hands_.Wait(5);
    DismissInterruptions();
    market = label("Market PriceLine", "Market Price");
    cost = label("Cost PriceLine", "Cost Price");
    price = label("PriceLine", "Price");
  }
  if (market < 0 || cost < 0 || price < 0) return Fail(error, "the price panel does not open for " + row.path);
  // Within the slider's reach: 0.3 x the opening price up to 1.5 x market.
  double target = std::round(strategy_.price(market, cost) * 100.0) / 100.0;
  target = std::clamp(target, std::ceil(0.3 * price * 100.0) / 100.0, std::floor(1.5 * market * 100.0) / 100.0);
  double step = 0.02;  // what one press moves; measured as it goes
  for (int round = 0; round < 40; ++round) {
    const double gap = target - price;
    if (std::abs(gap) < step / 2 + 1e-3) break;
    const int presses = std::max(1, static_cast<int>(std::floor(std::abs(gap) / step)));
    for (int i = 0; i < presses; ++i) hands_.Press(content + (gap > 0 ? "PlusButton" : "MinusButton"));
    hands_.Wait(1);
    const double now = label("PriceLine", "Price");
    if (std::abs(now - price) < 1e-6) break;  // at the end of the slider
    step = std::max(0.01, std::abs(now - price) / presses);
    price = now;
  }
  // At the market price or below, a price costs no energy: a hair over it would.
  if (target <= market + 1e-9) {
    const Json energy = eyes_.FindPath(std::string(kPanel) + "EnergyCost/EnergyOfPrice");
    if (!energy.is_null() && Amount(Value(energy, "text", "0")) > 0) hands_.Press(content + "MinusButton");
  }
  hands_.Press(std::string(kPanel) + "ConfirmArea/ConfirmPrice");
  hands_.Wait(5);
  DismissInterruptions();
  return true;
}

// ---- the computer -------------------------------------------------------------------------------

bool Shopkeeper::OpenComputer(std::string* error) {
  if (!hands_.WalkToObject("InteractComputer", 1.2f)) return Fail(error, "cannot reach the computer");
  hands_.LookAtObject("InteractComputer");
  hands_.Wait(3);
  if (!Eyes::Offered(Game(), "BtnInteract")) return false;  // not yet (the tutorial keeps it off)
  hands_.Press("HUD/Gameplay/BtnInteract");
  hands_.Wait(10);
  DismissInterruptions();  // the shop's page may open behind an advertisement
  return eyes_.OnScreen(std::string(kScreen) + "Shop");
}

bool Shopkeeper::CloseComputer() {
  const std::string cross = std::string(kScreen) + "TopBar/crossBtn";
  for (int attempt = 0; attempt < 3 && eyes_.OnScreen(cross); ++attempt) {
    DismissInterruptions();
    hands_.Press(attempt < 2 ? cross : std::string(kScreen) + "TurnOff");
    hands_.Wait(10);
    if (eyes_.OnScreen(cross)) hands_.Wait(90);  // a toast over the top bar goes in a moment
  }
  return !eyes_.OnScreen(cross);
}

void Shopkeeper::ReadCatalogue() {
  const Json found = link_.Call({{"cmd", "find"}, {"name", "UnitPrice"}});
  if (!found.contains("objects")) return;
  std::set<std::string> locked;
  const Json locks = link_.Call({{"cmd", "find"}, {"name", "LevelLock"}});
  if (locks.contains("objects"))
    for (const Json& l : locks["objects"])
      if (Value(l, "active", false)) locked.insert(Parent(Value(l, "path", "")));
  // ".../CatalogueTabs/<tab>/Content/<PRODUCT>/UnitPrice"
  for (const Json& o : found["objects"]) {
    const std::string card = Parent(Value(o, "path", ""));
    const std::string tab = Last(Parent(Parent(card)));
    const bool furniture = tab == "Furniture";
    const int kind = furniture ? KindOfFurniture(Last(card)) : KindOfTab(tab);
    if (kind < 0 || Last(Parent(card)) != "Content") continue;
    const std::string text = Value(o, "text", "");
    if (text.empty()) continue;  // the template card
    Product p;
    p.name = Last(card);
    p.tab = tab;
    p.kind = kind;
    p.unitCost = Amount(text);
    p.licensed = !locked.count(card);
    p.furniture = furniture;
    catalogue_[p.name] = p;
  }
}

Shopkeeper::Needs Shopkeeper::StockNeeds(const std::vector<Row>& rows, double money) {
  // Units each product still needs: room on its rows, and a spare box or so in the store room.
  Needs n;
  std::map<std::string, int>& need = n.units;
  std::set<std::string>& carried = n.carried;
  for (const Row& r : rows)
    if (!r.product.empty()) {
      need[r.product] += r.capacity - r.units;
      if (carried.insert(r.product).second) need[r.product] += strategy_.spareBoxes * kUnitsPerBox;
    }
  // A bare row gets a product of its kind not on sale yet: the one that earns most a box (the
  // market price, and so the margin, grows with the cost) of those whose box takes at most the
  // strategy's share of the money to spend, so that the other rows are stocked too.
  const double spendable = money - strategy_.reserve;
  std::vector<const Product*> offer;
  for (const auto& [name, p] : catalogue_)
    if (!p.furniture && p.licensed && p.unitCost * kUnitsPerBox <= spendable * strategy_.boxShareOfMoney)
      offer.push_back(&p);
  std::sort(offer.begin(), offer.end(), [](const Product* a, const Product* b) {
    return a->unitCost != b->unitCost ? a->unitCost > b->unitCost : a->name < b->name;
  });
  // A product on offer that earns more a box than the least earning one of its kind on the rows
  // takes over that one's rows as they sell out: the other is not ordered again. One a kind a day.
  const std::set<std::string> onRows = carried;
  for (int kind = 0; kind < 3; ++kind) {
    const Product* worst = nullptr;
    int rowCapacity = 0;
    for (const Row& r : rows) {
      if (r.product.empty() || r.kind != kind || !catalogue_.count(r.product)) continue;
      const Product& p = catalogue_[r.product];
      if (!worst || p.unitCost < worst->unitCost) worst = &p, rowCapacity = r.capacity;
    }
    if (!worst) continue;
    for (const Product* p : offer) {
      if (p->kind != kind || onRows.count(p->name)) continue;
      if (p->unitCost > worst->unitCost && carried.insert(p->name).second) {
        need[worst->name] = 0;
        need[p->name] += rowCapacity + strategy_.spareBoxes * kUnitsPerBox;
      }
      break;  // the best first
    }
  }
  // Once every product of its kind has a row, a bare row takes another row of the best of them.
  for (const Row& r : rows) {
    if (!r.product.empty()) continue;
    const Product* pick = nullptr;
    for (const Product* p : offer)
      if (p->kind == r.kind && !carried.count(p->name)) {
        pick = p;
        break;
      }
    if (pick) {
      carried.insert(pick->name);
      need[pick->name] += strategy_.spareBoxes * kUnitsPerBox;
    } else {
      for (const Product* p : offer)
        if (p->kind == r.kind && !pick) pick = p;
    }
    if (pick) need[pick->name] += r.capacity;
    n.bareLeft = n.bareLeft || !pick;
  }
  return n;
}

bool Shopkeeper::Order(std::string* error) {
  const Json game = Game();
  std::vector<Row> rows = LookAtRows();
  Needs n = StockNeeds(rows, Value(game, "money", 0.0));
  std::map<std::string, int>& need = n.units;
  // What waits in boxes or is on its way already counts. Deliveries come one after another, each
  // box slower than the last: a box that would join a queue longer than a day comes too late to
  // be worth its money now.
  double queued = 0;
  for (const Json& d : Value(game, "deliveries", Json::array())) {
    need[Value(d, "product", "")] -= kUnitsPerBox;
    queued += Value(d, "remainingSeconds", 0.0);
  }
  if (queued > strategy_.deliveryQueueDays * Eyes::DaySeconds(game)) return true;
  // (A box on the floor counts as full: its product is known only once it is in hand.)
  int boxesWaiting = static_cast<int>(DeliveredBoxes().size());
  std::vector<std::pair<std::string, int>> lines;
  for (const std::string& name : n.carried) {
    int units = need[name];
    if (units <= 0 || !catalogue_.count(name) || !catalogue_[name].licensed) continue;
    lines.push_back({name, std::min(kMaxBoxesPerLine, (units + kUnitsPerBox - 1) / kUnitsPerBox)});
  }
  // Boxes standing about cover the neediest lines first.
  std::sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second > b.second : a.first < b.first;
  });
  for (auto& [name, boxes] : lines) {
    const int cover = std::min(boxes, boxesWaiting);
    boxes -= cover;
    boxesWaiting -= cover;
  }
  double money = Value(game, "money", 0.0);
  const std::string shop = std::string(kScreen) + "shopPage/";
  int ordered = Basket(lines, &money);
  if (ordered < kMaxBasketLines) {
    const Product* piece = n.bareLeft ? nullptr : FurnitureToBuy(rows, money);
    if (piece) {
      DismissInterruptions();
      hands_.Press(shop + "Catalogue/CategoryTabs/Tab" + piece->tab);
      hands_.Wait(2);
      DismissInterruptions();
      const std::string list = shop + "Catalogue/CatalogueTabs/" + piece->tab;
      if (ShowCard(list, list + "/Content/" + piece->name, "AdToBasket") &&
          hands_.Press(list + "/Content/" + piece->name + "/AdToBasket")) {
        money -= piece->unitCost;
        ++ordered;
      }
    }
  }
  if (ordered == 0) return true;
  const double before = Money();
  if (!hands_.Press(shop + "PanelBasket/OrderBtn")) return Fail(error, "the basket's ORDER is not there");
  hands_.Wait(5);
  if (Money() >= before) return Fail(error, "the order was not paid");
  return true;
}

int Shopkeeper::Basket(std::vector<std::pair<std::string, int>> lines, double* money) {
  const std::string shop = std::string(kScreen) + "shopPage/";
  int ordered = 0;
  std::string lastTab;
  for (auto& [name, boxes] : lines) {
    if (ordered >= kMaxBasketLines) break;
    const Product& p = catalogue_[name];
    const double box = p.unitCost * kUnitsPerBox;
    boxes = std::min(boxes, static_cast<int>(std::floor((*money - strategy_.reserve) / box)));
    if (boxes <= 0) continue;
    if (p.tab != lastTab) {
      DismissInterruptions();
      hands_.Press(shop + "Catalogue/CategoryTabs/Tab" + p.tab);
      hands_.Wait(2);
      DismissInterruptions();
      lastTab = p.tab;
    }
    const std::string list = shop + "Catalogue/CatalogueTabs/" + p.tab;
    const std::string card = list + "/Content/" + name;
    if (!ShowCard(list, card, "Adding/+")) continue;
    for (int i = 0; i < boxes; ++i) hands_.Press(card + "/Adding/+");
    if (!hands_.Press(card + "/AdToBasket")) continue;
    *money -= box * boxes;
    ++ordered;
  }
  return ordered;
}

bool Shopkeeper::ShowCard(const std::string& list, const std::string& card, const std::string& button) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    if (eyes_.OnScreen(card + "/" + button)) return true;
    const Json view = eyes_.FindPath(list);
    if (view.is_null() || !view.contains("screen") || !view.contains("size")) return false;
    // Which way: a card showing in part lies on the side of the middle it shows on; one out of
    // sight, after the last card showing or before the first.
    int index = -1, lastShown = -1, i = 0;
    bool after = true;
    for (const Json& c : eyes_.FindComponent("CardOrderLine")) {
      const std::string path = Value(c, "path", "");
      if (Parent(path) != list + "/Content") continue;
      const bool shown = c.contains("screen");
      if (path == card) {
        index = i;
        if (shown) after = Element(c, "screen", 1) > Element(view, "screen", 1);
      }
      if (shown) lastShown = i;
      ++i;
    }
    if (index < 0) return false;
    if (!eyes_.FindPath(card).contains("screen")) after = index > lastShown;
    const glm::vec2 middle(Element(view, "screen", 0), Element(view, "screen", 1));
    const float step = 0.4f * Element(view, "size", 1);
    hands_.Drag(middle, {0.f, after ? -step : step});
    hands_.Wait(5);
    DismissInterruptions();
  }
  return false;
}

void Shopkeeper::HurryDeliveries() {
  const std::string skip = std::string(kScreen) + "shopPage/Deliveries/SkipByEnergy";
  const std::string skipByAd = std::string(kScreen) + "shopPage/Deliveries/SkipByAd";
  for (int guard = 0; guard < 20; ++guard) {
    const Json game = Game();
    const Json deliveries = Value(game, "deliveries", Json::array());
    if (deliveries.empty()) return;
    const int price = Value(deliveries[0], "energy", 0), energy = Value(game, "energy", 0);
    const double wait = Value(deliveries[0], "remainingSeconds", 0.0);
    DismissInterruptions();
    if (energy - price >= strategy_.energyKept && eyes_.OnScreen(skip)) {
      hands_.Press(skip);
      hands_.Wait(5);
    } else if (strategy_.adSkipWait > 0 && wait >= strategy_.adSkipWait) {
      if (!WatchRewardedAd(skipByAd)) return;  // the box is here once the advertisement has run
    } else {
      return;
    }
    if (Value(Game(), "deliveries", Json::array()).size() >= deliveries.size()) return;
  }
}

bool Shopkeeper::WatchRewardedAd(const std::string& button) {
  auto shown = [&] { return Value(Value(Game(), "today", Json::object()), "adsShown", 0); };
  for (int attempt = 0; attempt < 3; ++attempt) {
    DismissInterruptions();
    if (!eyes_.OnScreen(button)) return false;
    const int before = shown();
    hands_.Press(button);
    hands_.Wait(5);
    if (shown() > before) {
      DismissInterruptions();  // it pays once it has run
      return true;
    }
    hands_.Wait(120);  // none loaded yet (one has just been watched): the next comes within seconds
  }
  return false;
}

void Shopkeeper::TakeRewardOffers() {
  if (!strategy_.takesRewardOffers) return;
  const std::string bank = std::string(kScreen) + "bankPage/RewardOffers/";
  DismissInterruptions();
  hands_.Press(std::string(kScreen) + "Bank");
  hands_.Wait(2);
  std::vector<std::string> offers = {"GetCashThroughAd"};
  if (Value(Game(), "energy", 0) < strategy_.energyKept) offers.push_back("GetEnergyThroughAd");
  for (const std::string& offer : offers) WatchRewardedAd(bank + offer);
  DismissInterruptions();
  hands_.Press(std::string(kScreen) + "Shop");
  hands_.Wait(2);
}

void Shopkeeper::BuyUpgrades() {
  if (!strategy_.buysLicences && !strategy_.buysExpansions) return;
  const std::string page = std::string(kScreen) + "customizationPage/";
  hands_.Press(std::string(kScreen) + "Customization");
  hands_.Wait(2);
  // The first `most` of the entries on offer that the money allows, in the page's order.
  auto buy = [&](const std::string& tab, const std::string& content, const std::string& entry, int count, int most) {
    hands_.Press(page + "Tabs/" + tab);
    hands_.Wait(2);
    for (int n = 0, bought = 0; n < count && bought < most; ++n) {
      const std::string at = page + content + "/Content/" + entry + std::to_string(n) + "/";
      const Json button = eyes_.FindPath(at + "BtnShop");
      if (button.is_null() || !Value(button, "interactable", false) || !eyes_.FindPath(at + "Owned").is_null())
        continue;
      const Json priceText = eyes_.FindPath(at + "Price");
      const double price = priceText.is_null() ? 0.0 : Amount(Value(priceText, "text", ""));
      if (price <= 0 || Money() - price < strategy_.reserve) continue;
      const double before = Money();
      hands_.Press(at + "BtnShop");
      hands_.Wait(5);
      DismissInterruptions();
      bought += Money() < before;
    }
  };
  // A licence is worth its price for goods the rows would take: goods still locked that earn more a
  // box than the least earning on the rows (they take over its rows), or, with the goods on offer
  // used up, a bare row whose kind has nothing unstocked left or a product on two rows. One at a
  // time, in the page's order.
  bool worth = false;
  if (strategy_.buysLicences) {
    std::map<std::string, int> rowsOf;
    std::vector<Row> rows = LookAtRows();
    double leastCost = 1e9;
    for (const Row& r : rows) {
      rowsOf[r.product]++;
      if (catalogue_.count(r.product)) leastCost = std::min(leastCost, catalogue_[r.product].unitCost);
    }
    if (leastCost > 1e8)  // every row sold out: against the least of the goods on offer
      for (const auto& [name, p] : catalogue_)
        if (!p.furniture && p.licensed) leastCost = std::min(leastCost, p.unitCost);
    for (const auto& [name, p] : catalogue_) worth = worth || (!p.furniture && !p.licensed && p.unitCost > leastCost);
    for (const Row& r : rows) {
      if (!r.product.empty()) {
        worth = worth || rowsOf[r.product] > 1;
        continue;
      }
      bool offered = false;
      for (const auto& [name, p] : catalogue_)
        offered = offered || (!p.furniture && p.licensed && p.kind == r.kind && !rowsOf.count(name));
      worth = worth || !offered;
    }
  }
  if (worth) buy("LicencesTab", "LicencesPage", "Licence", 6, 1);
  if (strategy_.buysExpansions) buy("ExpansionsTab", "ExpansionsPage", "Expansion", 9, 9);
  DismissInterruptions();
  hands_.Press(std::string(kScreen) + "Shop");
  hands_.Wait(2);
}

// ---- the two errands ------------------------------------------------------------------------------

bool Shopkeeper::StockDeliveries(std::string* error) {
  // One box at a time, each spot once: a box no row can take stays where it is.
  std::set<std::pair<int, int>> tried;
  for (int guard = 0; guard < 40; ++guard) {
    bool any = false;
    for (const Json& b : DeliveredBoxes()) {
      const glm::vec3 at = Eyes::Where(b);
      const std::pair<int, int> spot{static_cast<int>(std::lround(at.x * 10)),
                                     static_cast<int>(std::lround(at.z * 10))};
      if (!tried.insert(spot).second) continue;
      bool stocked = false;
      if (!StockBox(at, &stocked, error)) return false;
      any = true;
      break;
    }
    if (!any) break;
  }
  return true;
}

bool Shopkeeper::PutOutFurniture(std::string* error) {
  if (noRoom_) return true;
  for (const Furnisher::Piece& piece : furnisher_.Unplaced()) {
    if (furnisher_.PutOut(piece, error)) continue;
    if (!error->empty()) return false;
    noRoom_ = true;  // it waits in the storage room; no more furniture is bought
    return true;
  }
  return true;
}

const Shopkeeper::Product* Shopkeeper::FurnitureToBuy(const std::vector<Row>& rows, double money) {
  if (strategy_.furnitureStock <= 0 || noRoom_ || rows.empty()) return nullptr;
  // Rows run short: every one has goods on it, and no piece is on its way or waiting.
  for (const Row& r : rows)
    if (r.product.empty()) return nullptr;
  const Json game = Game();
  for (const Json& d : Value(game, "deliveries", Json::array())) {
    const std::string product = Value(d, "product", "");
    if (catalogue_.count(product) && catalogue_[product].furniture) return nullptr;
  }
  for (const Json& b : DeliveredBoxes())
    if (StartsWith(Value(b, "name", ""), "BigBox")) return nullptr;
  if (!furnisher_.Unplaced().empty()) return nullptr;
  // Of the pieces on offer that the money allows with its first stock, the one for the goods with
  // most products on offer and no row yet, then the cheapest.
  std::set<std::string> onRows;
  for (const Row& r : rows) onRows.insert(r.product);
  const Product* best = nullptr;
  int bestNew = -1;
  for (const auto& [name, p] : catalogue_) {
    if (!p.furniture || !p.licensed || money - p.unitCost < strategy_.reserve + strategy_.furnitureStock) continue;
    int fresh = 0;
    for (const auto& [goods, g] : catalogue_)
      fresh += !g.furniture && g.licensed && g.kind == p.kind && !onRows.count(goods);
    if (fresh > bestNew || (fresh == bestNew && p.unitCost < best->unitCost)) best = &p, bestNew = fresh;
  }
  return best;
}

bool Shopkeeper::PriceNewProducts(std::string* error) {
  const int day = Value(Game(), "day", 0);
  if (day != pricedDay_) pricedToday_.clear(), pricedDay_ = day;
  for (const Row& r : LookAtRows()) {
    if (r.product.empty() || pricedToday_[r.product]) continue;
    if (!PriceRow(r, error)) return false;
    pricedToday_[r.product] = true;
  }
  return true;
}

bool Shopkeeper::UseComputer(bool hurry, bool upgrades, std::string* error) {
  if (!OpenComputer(error)) return error->empty();  // not offered yet: the tutorial keeps it off
  if (upgrades) TakeRewardOffers();
  ReadCatalogue();
  const bool ordered = Order(error);
  if (ordered && hurry) HurryDeliveries();
  if (ordered && upgrades) BuyUpgrades();
  if (!CloseComputer()) return Fail(error, "the computer does not close: " + Eyes::Describe(Game()));
  return ordered;
}

bool Shopkeeper::PrepareShop(std::string* error) {
  error->clear();
  if (!eyes_.Game().is_object()) return Fail(error, "the game does not answer");
  DismissInterruptions();
  // What came yesterday onto the rows, a price on each product once a day, stock ordered (and
  // hurried along with energy to spare), then what has just come in onto the rows too.
  if (!PutOutFurniture(error) || !StockDeliveries(error) || !PriceNewProducts(error)) return false;
  if (!UseComputer(true, true, error)) return false;
  return StockDeliveries(error) && PriceNewProducts(error);
}

bool Shopkeeper::Errand(double seconds, std::string* error) {
  (void)seconds;  // each errand is one box or one visit to the computer: well under a minute
  error->clear();
  if (!eyes_.Game().is_object()) return Fail(error, "the game does not answer");
  if (!noRoom_ && !furnisher_.Unplaced().empty()) return PutOutFurniture(error) && error->empty();
  for (const Json& b : DeliveredBoxes()) {
    bool stocked = false;
    if (!StockBox(Eyes::Where(b), &stocked, error)) return false;
    if (stocked) return PriceNewProducts(error);
  }
  // A row running low: a reorder when nothing is on its way, else the next delivery hurried
  // along when that pays (energy to spare, or an advertisement for a long wait).
  bool low = false;
  for (const Row& r : LookAtRows()) low = low || (r.capacity > 0 && r.units < strategy_.reorderBelow * r.capacity);
  if (!low) return false;
  const Json game = Game();
  const Json deliveries = Value(game, "deliveries", Json::array());
  if (!deliveries.empty()) {
    const bool byEnergy = Value(game, "energy", 0) - Value(deliveries[0], "energy", 0) >= strategy_.energyKept;
    const bool byAd = strategy_.adSkipWait > 0 && Value(deliveries[0], "remainingSeconds", 0.0) >= strategy_.adSkipWait;
    if (!byEnergy && !byAd) return false;
  }
  const double before = Money();
  if (!UseComputer(!deliveries.empty(), false, error)) return false;
  return Money() < before || Value(Game(), "deliveries", Json::array()).size() < deliveries.size();
}

}  // namespace bot
