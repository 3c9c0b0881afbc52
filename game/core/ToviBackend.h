#pragma once
// The game's helpers over the preference store.
#include <cstdint>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "game/core/SceneLoadMode.h"
#include "game/core/VolumeMode.h"

#include "engine/physics/Physics.h"

namespace engine {
class CharacterController;
class Image;
class Transform;
}  // namespace engine

namespace Tovimont {

// How the camera follows its target; the player uses first person only.
enum class CameraMods : int32_t { fps = 2 };

// Directions of a ray relative to an object.
enum class MoveDirectoin : int32_t { Left = 0, Right = 1, Forward = 2, Forback = 3 };

// The kind a caller names when it hands a value over as text.
enum class DataType : int32_t { stringV = 0, floatV = 1, IntV = 2 };

class ToviBackend {
 public:
  // Stores Information under ID as the kind Mode names. Numbers are read in the C locale (a point
  // decimal separator, as the game formats them). A text that is not a number of that kind, an
  // out-of-range or non-finite number stores nothing and logs an error; an unknown Mode stores
  // nothing. True when the value reached the save file (the store reports why when it did not).
  static bool SaveData(std::string_view ID, std::string_view Information, DataType Mode);
  // The stored value, or "" / 0 / 0 when the key is absent or holds another kind.
  static std::string GetValueFromString(std::string_view ID);
  static int32_t GetValueFromInt(std::string_view ID);
  static float GetValueFromFloat(std::string_view ID);

  // Volume switches (game/settings/VolumeBackend.cpp): "ToviMusic", "ToviSound", "ToviEffect";
  // 0 when absent. A mode above 2 reads 0 and writes nothing.
  static float GetVolume(VolumeMode Mode);
  static void SetVolume(float Value, VolumeMode Mode);
  // Value 0 shows Inactive on Manager, 1 shows Active; any other value leaves it.
  static void ChangeSpriteModeFromFloat(const std::string& Active, const std::string& Inactive, engine::Image* Manager,
                                        float Value);

  // Scene changes by build index (game/core/SceneLoadMode.cpp).
  static void LoadSceneMode(SceneLoadMode Mode, int Value = 0);
  // "(x, y, z)" of the world save; a text that is not three numbers logs
  // "Invalid Vector3 string: " with the text and reads as (0, 0, 0) (game/core/WorldSave.cpp).
  static glm::vec3 StringToVector3(std::string_view s);

  // The player's movement and look routines (game/player/PlayerMotion.cpp).
  // Mode 0: (RotationX, RotationY, Depth); mode 1: (Horizontal, Vertical, Depth); else zero.
  static glm::vec3 InputAxis(int mode);
  // One walking step along the camera's flattened view at full speed, then a constant fall while
  // off the ground. Returns zero.
  static glm::vec3 DirectionMovingCharacterController(engine::CharacterController* controller,
                                                      engine::Transform* DirectionCamera, float speedMovement);
  // One look step: yaw about the world up axis, pitch about the camera's own left axis (no stop),
  // then the position eases toward Target + Offset while the rotation keeps the pose just reached
  // (a no-op when Target is Camera and Offset is zero).
  // A ray from TargetObject's position + Offest along the direction Mode names, Distance long,
  // hitting every layer not in layersToSkip. The hit record is all zero when nothing is hit.
  static engine::RaycastHit IsArrivedTarget(engine::Transform* TargetObject, MoveDirectoin Mode, float Distance,
                                            glm::vec3 Offest, int32_t layersToSkip);
  static void CameraLooking(engine::Transform* Target, engine::Transform* Camera, float SmoothValue, float SensitiveX,
                            float SensitiveY, glm::vec3 Offset, CameraMods Mode);
};

}  // namespace Tovimont
