#include "game/kit/TextCameraFocus.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

void TextCameraFocus::Start() {
  if (engine::Camera* cam = engine::Camera::main()) mainCamera = cam->transform();
}

void TextCameraFocus::Update() {
  if (!mainCamera) return;
  const glm::vec3 toCamera = mainCamera->position() - transform()->position();
  if (glm::dot(toCamera, toCamera) < 1e-8f) return;
  // World canvases read from their -Z side: that side faces the camera.
  transform()->SetRotation(engine::LookRotation(-toCamera));
}
