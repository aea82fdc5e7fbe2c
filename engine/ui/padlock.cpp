/*
 * A refused press starts a countdown in left_ that Update runs down frame by frame, swinging the
 * parent's x around the place kept in homeX_. Settle puts the parent back, whether the time runs
 * out or the lock is destroyed midway. The parent is looked up anew at each step, so a lock
 * without one still plays the sound but shakes nothing.
 */
#include "engine/ui/padlock.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_sounds.h"

namespace engine {

RectTransform* Padlock::Shaken() const {
    GameObject* parent = gameObject()->parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

void Padlock::Refuse() {
    if (!isActiveAndEnabled()) return;
    UiSounds::PlayRefusal(engine());
    RectTransform* rt = Shaken();
    if (!rt) return;
    if (!shaking()) homeX_ = rt->x;  // a press during a shake starts it again from home
    left_ = shakeTime;
}

void Padlock::Update() {
    if (!shaking()) return;
    // Unscaled time, so the shake also runs out while the game's time scale is zero.
    left_ -= engine().time().unscaledDeltaTime;
    RectTransform* rt = Shaken();
    if (!rt) return;
    if (left_ <= 0) {
        Settle();
        return;
    }
    // Three swings, each smaller than the last.
    const float gone = shakeTime - left_;
    // The sine's angle runs from 0 to 6 pi, three full periods, while left_ / shakeTime falls from
    // 1 to 0. With the default distance, a twelfth of the way in the sine is 1 and x stands 12 *
    // 11/12 = 11 units right of home.
    rt->x = homeX_ + shakeDistance * (left_ / shakeTime) * std::sin(gone / shakeTime * 6 * 3.14159265f);
}

void Padlock::Settle() {
    left_ = 0;
    if (RectTransform* rt = Shaken()) rt->x = homeX_;
}

void Padlock::OnDestroy() {
    // homeX_ is current only during a shake; settling at another time would move the parent to a
    // stale x.
    if (shaking()) Settle();
}

void Padlock::Describe(Schema<Padlock>& s) {
    s.Doc("a lock over its parent control: takes its presses, refuses each with the refusal sound and shakes the control");
    s.Field("shakeTime", &Padlock::shakeTime, "seconds the control shakes after a refused press");
    s.Field("shakeDistance", &Padlock::shakeDistance, "canvas units of the first swing");
    s.Handler("Refuse", &Padlock::Refuse);
}

}  // namespace engine
