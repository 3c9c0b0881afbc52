#pragma once
// Who has the input: the shop (GameRun) or a full-screen panel such as the computer or the idle
// advertisement break (GamePause). GameShop is declared and never used.
#include <cstdint>

enum class GameState : int32_t { GamePause = 0, GameRun = 1, GameShop = 2 };
