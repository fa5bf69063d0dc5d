#pragma once
#include "platform/core/TypeBuilder.h"

// The lock of a vehicle card in the garage. When the menu starts and the card's vehicle is owned
// (the card's name, its vehicle number, holds "Unlocked"), it takes the lock and the price away,
// makes the Select control usable and destroys its own object.
class UnlockWeapons : public engine::Component {
 public:
  engine::ObjectRef select;       // the card's Select control, with its image
  engine::ObjectRef weaponMoney;  // the price display

  static void Describe(engine::TypeBuilder<UnlockWeapons>& t);
  void Start() override;
};
