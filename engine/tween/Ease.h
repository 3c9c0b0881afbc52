#pragma once
// Easing curves for tweens. The curves themselves come from tweeny.
namespace engine {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// Eased progress for linear progress t. t <= 0 gives exactly 0 and t >= 1 exactly 1, so a
// tween always lands on its end value; Back and Elastic overshoot in between.
float Evaluate(Ease ease, float t);

}  // namespace engine
