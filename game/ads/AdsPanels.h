#pragma once
// The advertising package's screens, built as inactive templates under the manager's canvas
// (1920x1080 reference units): the age and consent dialog, the "no video" panel and the offline
// notice.
#include "engine/core/GameObject.h"

engine::GameObject* BuildConsentDialogue(engine::Transform* parent);
engine::GameObject* BuildNoRewardAdPanel(engine::Transform* parent);
engine::GameObject* BuildInternetConnectivityPanel(engine::Transform* parent);
