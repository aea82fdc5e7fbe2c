#pragma once
// A lock shown over a control (its parent), such as a level not open yet. While shown it
// takes the presses meant for the control: each one is refused with the refusal sound of
// the scene's UiSounds, and the control shakes for a moment.
#include "engine/core/reflection.h"

namespace engine {

class RectTransform;

class Padlock : public Component {
public:
    float shakeTime = 0.35f;   // seconds, real time
    float shakeDistance = 12;  // canvas units at the start of the shake

    void Refuse();
    bool shaking() const { return left_ > 0; }
    void Update() override;
    void OnDestroy() override;
    static void Describe(Schema<Padlock>& s);

private:
    RectTransform* Shaken() const;
    void Settle();
    float left_ = 0;
    float homeX_ = 0;
};

}  // namespace engine
