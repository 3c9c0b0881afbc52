#pragma once
// The flags the player, the customers and the register share: what the player holds, where the
// player stands and what the register is doing. One record lives on the player object.
#include "engine/core/Component.h"

class BooleanManager final : public engine::Component {
  TOVI_COMPONENT(BooleanManager)

 public:
  bool IsLocked = false;            // the player stands at the cash counter
  bool IsEraser = false;            // the eraser is in hand
  bool IsHoldingBox = false;        // a delivery box is carried
  bool IsClosed = true;             // the shop door is closed
  bool IsHoldingBigBox = false;     // nothing sets it; kept for the checks that read it
  bool IsMovingObject = false;      // a furniture object is being moved
  bool IsStoreStart = false;        // the game has started
  bool IsCharacterBlocked = false;  // suspends walking and looking
  bool IsBusyWithItems = false;     // a customer's goods lie on the register
  bool IsCheckingMethode = false;   // the customer at the register offers payment
  bool IsMoveCameraForPay = false;  // the camera flies to the payment view or the player is paying

  void Fields(engine::FieldVisitor& v) override {
    engine::Component::Fields(v);
    v("IsLocked", IsLocked);
    v("IsEraser", IsEraser);
    v("IsHoldingBox", IsHoldingBox);
    v("IsClosed", IsClosed);
    v("IsHoldingBigBox", IsHoldingBigBox);
    v("IsMovingObject", IsMovingObject);
    v("IsStoreStart", IsStoreStart);
    v("IsCharacterBlocked", IsCharacterBlocked);
    v("IsBusyWithItems", IsBusyWithItems);
    v("IsCheckingMethode", IsCheckingMethode);
    v("IsMoveCameraForPay", IsMoveCameraForPay);
  }
};
