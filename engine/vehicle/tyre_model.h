#pragma once
// The tyre's grip as a function of how much it slips. Longitudinal slip κ = (ω·r − vx)/d and
// sideways slip tan α = vy/d (d = max(|vx|, 3 m/s)) are combined into one slip ρ; the force
// follows a curve that peaks at ρ = 1 and falls to about 0.8 of the peak when sliding, which
// gives a progressive breakaway: a car can be held in a slide.
namespace engine {

struct TyreParams {
    float grip = 1;               // friction coefficient at the peak
    float peakSlipAngle = 0.20f;  // rad
    float peakSlipRatio = 0.12f;
    float shape = 1.4f;           // the curve's C; sliding keeps sin(C·π/2) of the peak
};

struct TyreForce {
    float longitudinal = 0;  // along the wheel's heading, N
    float lateral = 0;       // along the wheel's left, N (opposes sideways sliding)
};

TyreForce CombinedTyreForce(const TyreParams& p, float load, float slipRatio, float tanSlipAngle);

}  // namespace engine
