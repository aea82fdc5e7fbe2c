#include "app/desktop/render_scale.h"

#include <algorithm>
#include <cmath>

namespace desktop {

void RenderScale::Fix(float share) {
    automatic_ = share <= 0;
    Set(automatic_ ? kMax : share);
}

void RenderScale::Set(float share) {
    // Whole steps only: every change of size remakes the picture's buffers.
    share_ = std::clamp(std::round(share / kStep) * kStep, kMin, kMax);
}

float RenderScale::FrameTook(double ms) {
    if (!automatic_ || ms <= 0) return share_;
    // A stall (loading, a dragged window) says nothing about drawing.
    if (ms > 250) return share_;
    average_ = average_ <= 0 ? ms : average_ * 0.85 + ms * 0.15;
    if (settle_ > 0) {
        --settle_;
        return share_;
    }
    if (average_ > kBudgetMs * 1.08) {
        // A step up that ran long at once: wait twice as long before the next try.
        if (steppedUp_) patience_ = std::min(patience_ * 2, 3600);
        steppedUp_ = false;
        // Pixels cost with the square of the share: aim straight for the budget.
        Set(share_ * float(std::sqrt(kBudgetMs / average_)) - kStep * 0.5f);
        Judged();
        return share_;
    }
    if (++calm_ >= 90) steppedUp_ = false;
    if (calm_ < patience_ || share_ >= kMax) return share_;
    Set(share_ + kStep);
    steppedUp_ = true;
    Judged();
    return share_;
}

void RenderScale::Judged() {
    calm_ = 0;
    settle_ = 20;
    average_ = 0;
}

}  // namespace desktop
