#pragma once
// The bot's shopkeeping away from the counter: delivered boxes onto the rows that take their
// product, empty boxes into the bin, a price on every row, stock ordered on the computer, and the
// licences and expansions the strategy wants. It learns the shop as a player does: by looking at
// the rows, the boxes, the price panel and the computer's pages.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "app/bot/Eyes.h"
#include "app/bot/Furnisher.h"
#include "app/bot/Hands.h"
#include "app/bot/Link.h"
#include "app/bot/Strategy.h"

namespace bot {

class Shopkeeper {
 public:
  Shopkeeper(Link& link, Hands& hands, const Strategy& strategy);
  // Shop closed, before opening: stocks delivered boxes onto rows, prices every row, orders what
  // will run short, buys the licences and expansions the strategy wants and can afford. Returns
  // with empty hands and no panel open. False + error when something a player can do failed.
  bool PrepareShop(std::string* error);
  // Shop open and nobody queueing: one short errand (stock one delivered box, or reorder), at
  // most about `seconds` of game time; false when there is nothing worth leaving the counter for.
  bool Errand(double seconds, std::string* error);
  const Strategy& strategy() const { return strategy_; }

  // One row of a shelf unit as seen on the sales floor.
  struct Row {
    std::string path;     // "GeneralShelf/Row1"
    std::string shelf;    // "GeneralShelf"
    glm::vec3 position;   // the row's centre
    glm::vec3 front;      // the unit's facing, on the floor
    glm::vec3 tag;        // its price tag
    int kind = -1;        // the unit's product kind (0 sweet, 1 general, 2 snacks)
    int capacity = 0;     // slots
    std::string product;  // what stands on it, empty when bare
    int units = 0;
  };
  // A product card on the computer's shop page.
  struct Product {
    std::string name, tab;  // "WATER", "General"
    int kind = -1;
    double unitCost = 0;
    bool licensed = false;
    bool furniture = false;  // a shelf unit, fridge or freezer for goods of `kind`
  };

 private:
  std::vector<Row> LookAtRows();
  std::vector<Json> DeliveredBoxes();
  // Carries the box at `where` to rows that take its product and fills them; bins it when empty.
  bool StockBox(const glm::vec3& where, bool* stocked, std::string* error);
  // The rows that take a product, in the order to fill them.
  std::vector<Row*> RowsFor(const std::string& product, std::vector<Row>& rows);
  bool FillRow(Row& row, std::string* error);
  bool BinHeldBox(std::string* error);
  bool PriceRow(const Row& row, std::string* error);
  bool StockDeliveries(std::string* error);
  bool PriceNewProducts(std::string* error);
  // Furniture unpacked in the storage room put out on the sales floor.
  bool PutOutFurniture(std::string* error);
  // The piece to add to today's order, when rows run short and the money allows; null otherwise.
  const Product* FurnitureToBuy(const std::vector<Row>& rows, double money);
  // Orders what will run short; in the morning also hurries deliveries and buys upgrades.
  bool UseComputer(bool hurry, bool upgrades, std::string* error);
  void HurryDeliveries();
  // The bank page's rewarded cash and energy, as the strategy takes them.
  void TakeRewardOffers();
  // Presses `button` and watches the rewarded advertisement it shows to its end; false when none
  // came after a few tries.
  bool WatchRewardedAd(const std::string& button);
  bool OpenComputer(std::string* error);
  bool CloseComputer();
  void ReadCatalogue();
  // What each product still needs, in units: room on its rows, a spare box or so, the rows a
  // product that earns more takes over, the bare rows; `bareLeft` when a bare row could be given
  // nothing the money allows.
  struct Needs {
    std::map<std::string, int> units;
    std::set<std::string> carried;  // the products to order for
    bool bareLeft = false;
  };
  Needs StockNeeds(const std::vector<Row>& rows, double money);
  bool Order(std::string* error);
  // Puts (product, boxes) lines into the basket as far as `*money` goes, less the reserve, and
  // takes what they cost off it; the lines put in.
  int Basket(std::vector<std::pair<std::string, int>> lines, double* money);
  // Scrolls the catalogue's list until the card's `button` shows; false when it does not.
  bool ShowCard(const std::string& list, const std::string& card, const std::string& button);
  void BuyUpgrades();
  // Closes an advertisement or a consent question in the way, as a player does.
  void DismissInterruptions();
  bool AimAt(const glm::vec3& point, const std::string& button, const std::string& expectPrefix);
  // `state.game`, an empty object when the game does not answer.
  Json Game();
  double Money();

  Link& link_;
  Hands& hands_;
  const Strategy& strategy_;
  Eyes eyes_;
  Furnisher furnisher_;
  bool noRoom_ = false;                       // a piece found no spot: it waits, and no more are bought
  std::map<std::string, Product> catalogue_;  // by product name
  std::map<std::string, bool> pricedToday_;
  std::map<std::pair<int, int>, std::string> putBack_;  // boxes no row had room for, by spot
  int pricedDay_ = -1;
};

}  // namespace bot
