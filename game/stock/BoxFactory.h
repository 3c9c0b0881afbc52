#pragma once
// The one way a delivery box is made, whether it is ordered, kept on its way from an earlier run
// or lying in the shop when the world save is rebuilt: a hidden copy of the small or big box
// template holding its product's units, one per slot (a big box: its piece of furniture, out of
// sight until unpacked). The caller places the box and shows it.
#include "game/stock/ManagerSpawning.h"

class ToviBox;
namespace engine {
class GameObject;
}

namespace boxes {

// A box of `line` made from `tpl` (the small box for units, the big one for furniture), inactive,
// named as the template, with `count` as its count and `used` as its used flag. A small box gets
// one unit per slot up to `line.ItemsToSpawn`, a big one the furniture when `ItemsToSpawn` is at
// least 1. Null without a template.
ToviBox* Make(engine::GameObject* tpl, const game::ManagerSpawning& line, int count, int used = 0);

}  // namespace boxes
