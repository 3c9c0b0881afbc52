#include <gtest/gtest.h>

#include "engine/platform/PointerSlots.h"

using namespace engine;

// Fingers keep their number while down; a lifted finger's number goes to the next new finger,
// lowest first; motion of an unknown finger is not made into a contact.
TEST(PointerSlots, StableLowestFreeNumbers) {
  PointerSlots s;
  EXPECT_EQ(s.Acquire(1001, true), 1);
  EXPECT_EQ(s.Acquire(2002, true), 2);
  EXPECT_EQ(s.Acquire(3003, true), 3);
  EXPECT_EQ(s.Acquire(2002, true), 2);
  s.Release(1001);
  EXPECT_EQ(s.Acquire(3003, false), 3);
  EXPECT_EQ(s.Acquire(4004, true), 1);
  EXPECT_EQ(s.Acquire(5005, true), 4);
  EXPECT_EQ(s.Acquire(9999, false), -1);
  EXPECT_EQ(s.contacts().size(), 4u);
  s.Release(9999);  // unknown: nothing happens
  EXPECT_EQ(s.contacts().size(), 4u);
}
