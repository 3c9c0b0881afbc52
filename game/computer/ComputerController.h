#pragma once
// The in-game computer: while it is open the game is paused. Its shop page lists the catalogue
// in category tabs, one card per product with its prices, its licence lock and a quantity
// counter; added products go into a basket of at most five lines, and paying for the basket
// starts one timed delivery per box. It also opens the customisation page and takes the two
// tutorial deliveries of the very first start.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/stock/ManagerSpawning.h"
#include "game/stock/ShopItem.h"

class ComputerButtons;

class ComputerController final : public engine::Behaviour {
  TOVI_COMPONENT(ComputerController)

 public:
  // A basket line and the number of boxes chosen for it (0 for a single unit).
  struct BasketLine {
    game::ManagerSpawning line;
    int count = 0;
  };

  engine::Ref<engine::GameObject> PanelShop, PanelCustomize, PanelBasket;
  engine::Ref<engine::GameObject> ClearBasket, OrderBtn;
  engine::Ref<engine::GameObject> BasketSall;      // template row of the basket list
  engine::Ref<engine::GameObject> LockPanel;       // a hidden copy goes on every card
  engine::Ref<engine::Image> LockLevel;            // shown as a locked card's image when set
  std::vector<engine::Ref<ComputerButtons>> COMP;  // the category tabs, in order
  std::vector<BasketLine> ModesData;               // the basket, in the order the lines were added
  std::vector<std::string> OriginalNames;
  engine::Ref<engine::Text> TotalPrice;
  float TotalPricePaid = 0.f;
  std::vector<std::string> productList;
  int spawningBoxNumber = 0;
  std::vector<engine::Ref<engine::GameObject>> spawnItemsList;  // the cards created
  std::vector<game::ShopItem> shopItemsList;                    // the product of each card
  engine::Ref<engine::GameObject> crossBtn;                     // the close button; child 1 is a tutorial hint
  engine::Ref<engine::RectTransform> bgRef;                     // an overlay used by the tutorial
  game::ShopItem singleShopItem, singleBigBoxShopItem;
  engine::Ref<engine::GameObject> notEnoughMoneyToast, levelReachToast, notEnoughMoneyShopToast;
  engine::Ref<engine::GameObject> alertCustomization, alertLicense;
  int tutorialSmallBoxRequests = 0;
  int tutorialBigBoxRequests = 0;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  bool OnInvoke(std::string_view method) override;

  void OpenShop(bool Mode);
  void OpenBasket();
  void OpenCustomize(bool Mode);
  void ClearAllBasket();
  // Adds a line of `count` boxes (0: one single unit); refused with "MAX ORDER 5 ITEMS" when the
  // basket has five lines.
  void AddItemToBasket(const game::ManagerSpawning& line, int count);
  // Pays for the basket and delivers it in rounds (the order button).
  void PlaceBasketOrder();
  // The plain variant: every line once, or `spawningBoxNumber` times.
  void OrderBasket();
  void UpdateItemsLock();
  void GetRewardValue();

  // Fills one tab with cards (ComputerButtons::SpawnItems).
  void SpawnList(ComputerButtons* tab);
  // Quantity buttons of a card.
  void Plus(engine::GameObject* card, const game::ShopItem& p);
  void Minus(engine::GameObject* card, const game::ShopItem& p);

  // The two tutorial deliveries of the very first start: eight units in a small box, one piece of
  // furniture in a big one.
  void SpawnSingleBoxForTutorial();
  void SpawnSingleBigBoxForTutorial();
  // 1 s after the big box's delivery: unpacks it at the controller's tutorialShelfTransform,
  // facing (0, 180, 0), as the tutorial's shelf.
  void Delay();
  // Every product of the catalogue, tab by tab in order; one of them by name, or null.
  // The scene's catalogue (ShopCatalogue), tab by tab in order.
  std::vector<const game::ShopItem*> AllProducts() const;
  const game::ShopItem* FindProduct(std::string_view name) const;

  void Fields(engine::FieldVisitor& v) override;

 private:
  void AddCard(ComputerButtons* tab, const game::ShopItem& p);
  void ShowAddButton(engine::GameObject* card, const game::ShopItem& p, int n, bool hints);
  void DestroyCards();
  void ShowToastFor(engine::Ref<engine::GameObject> toast);
  engine::Ref<engine::GameObject> toastShown_;
  engine::Ref<engine::GameObject> tutorialBigBox_;
};
