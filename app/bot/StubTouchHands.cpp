// Touch-only hands are not part of this build yet: a bot asked for them says so when it starts.
#include "app/bot/Hands.h"

namespace bot {

std::unique_ptr<Hands> MakeTouchHands(Link&) { return nullptr; }

}  // namespace bot
