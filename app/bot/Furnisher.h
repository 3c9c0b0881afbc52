#pragma once
// The bot's furniture: a piece unpacked in the storage room is put out on the sales floor the way
// a player does it: MOVE while looking at it, its ghost carried to a spot beside the units already
// standing, turned, PLACE. A spot is taken when the ghost shows it free, the piece stands clear of
// the other furniture, the counters and the doorways, and once placed every unit, both sides of
// the counter and both doors can still be walked to; otherwise the piece is moved on.
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/bot/Eyes.h"
#include "app/bot/Hands.h"
#include "app/bot/Link.h"

namespace bot {

class Furnisher {
 public:
  Furnisher(Link& link, Hands& hands, Eyes& eyes) : link_(link), hands_(hands), eyes_(eyes) {}

  // A shelf unit, fridge or freezer where it stands.
  struct Piece {
    std::string name;  // "GeneralShelf"; units of a kind share it
    glm::vec3 position{0.f};
    float yaw = 0.f;  // degrees; its customers stand on its local +z side
  };
  // A spot for a piece: where it stands and which way it faces.
  struct Spot {
    glm::vec3 position{0.f};
    float yaw = 0.f;
  };

  // Furniture standing behind the storage room's doorway: unpacked, not put out yet.
  std::vector<Piece> Unplaced();
  // Puts the piece out on the sales floor. False with an empty error when no spot is left for it;
  // with an error when the game did not do what a player's input asks.
  bool PutOut(const Piece& piece, std::string* error);
  // The spots worth trying for a piece of that name, best first, as the shop stands now.
  std::vector<Spot> Spots(const std::string& name);

 private:
  struct Box {  // a footprint on the floor, axis-aligned
    glm::vec2 min{0.f}, max{0.f};
  };
  struct Floor {
    bool known = false;
    glm::vec3 entrance{0.f}, storage{0.f}, inward{0.f, 0.f, 1.f};  // inward: from the street to the back
  };
  Floor ReadFloor();
  std::vector<Piece> Pieces();
  bool Behind(const Floor& floor, const glm::vec3& at) const;
  // Width (local x) and depth (local z) of a piece of that name, and how far in front of it its
  // customers stand.
  glm::vec2 Size(const std::string& name);
  float StandOff(const std::string& name);
  Box Footprint(const std::string& name, const glm::vec3& at, float yaw);
  std::vector<Box> Counters();
  // The point can be walked to from where the player stands.
  bool Reachable(const glm::vec3& point);
  // The points the shop must be walkable to (every unit's customers, both sides of the counters,
  // both doorways) that can be walked to now.
  std::vector<glm::vec3> Passages(const Floor& floor);
  // MOVE on the piece; true once its ghost follows the gaze.
  bool Lift(const Piece& piece);
  // The ghost carried to the spot, turned and placed; false (still in hand) when it would not go
  // down there.
  bool Lower(const std::string& name, const Spot& spot);

  Link& link_;
  Hands& hands_;
  Eyes& eyes_;
  std::map<std::string, glm::vec2> sizes_;
  std::map<std::string, float> standOffs_;
};

}  // namespace bot
