// The animator: a boolean parameter moves its object to that pose, easing over the blend
// time in game time, and clearing it moves it back to rest.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/animator.h"

namespace {

TEST(Animator, ABoolMovesToItsPoseOverTheBlendTimeAndBack) {
    engine::Engine e;
    engine::GameObject* rest = e.CreateObject("Rest");
    engine::GameObject* close = e.CreateObject("Close");
    close->localPosition = {10, 0, 0};
    close->localRotation = engine::Quat::Euler({0, 90, 0});
    engine::GameObject* eye = e.CreateObject("Eye");
    auto* animator = eye->AddComponent<engine::Animator>();
    animator->rest = rest;
    animator->conditions = {"Wheel"};
    animator->poses = {close};
    animator->blendTime = 1;
    auto run = [&](float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f) e.Frame(0.05f);
    };
    run(0.2f);
    EXPECT_EQ(eye->position(), (engine::Vec3{0, 0, 0}));

    animator->SetBool("Wheel", true);
    e.SetTimeScale(0.5f);
    run(1);  // half a second of game time: halfway, eased
    EXPECT_NEAR(eye->position().x, 5, 0.3f);
    run(1.1f);
    EXPECT_NEAR(eye->position().x, 10, 1e-3f);
    EXPECT_NEAR(eye->forward().x, 1, 1e-3f);
    EXPECT_FALSE(animator->moving());

    e.SetTimeScale(1);
    animator->SetBool("Wheel", false);
    animator->SetBool("Unknown", true);  // a parameter no pose uses changes nothing
    run(1.1f);
    EXPECT_NEAR(eye->position().x, 0, 1e-3f);
}

}  // namespace
