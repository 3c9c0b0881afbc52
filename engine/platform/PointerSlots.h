#pragma once
// Small stable numbers for touch contacts: a finger gets the lowest free slot (1, 2, ...) when it
// goes down and keeps it until it goes up.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class PointerSlots {
 public:
  struct Contact {
    int64_t id;
    int slot;
    glm::vec2 position;
  };
  // The contact's slot; a new contact gets one when `create`, else -1 for an unknown id.
  int Acquire(int64_t id, bool create);
  Contact* Find(int64_t id);
  void Release(int64_t id);
  void Clear() { contacts_.clear(); }
  const std::vector<Contact>& contacts() const { return contacts_; }

 private:
  std::vector<Contact> contacts_;
};

}  // namespace engine
