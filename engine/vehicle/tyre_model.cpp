#include "engine/vehicle/tyre_model.h"

#include <cmath>

namespace engine {

TyreForce CombinedTyreForce(const TyreParams& p, float load, float slipRatio, float tanSlipAngle) {
    float sx = slipRatio / p.peakSlipRatio;
    float sy = tanSlipAngle / p.peakSlipAngle;
    float rho = std::sqrt(sx * sx + sy * sy);
    if (rho < 1e-9f || load <= 0) return {};
    // B puts the peak at ρ = 1; the shape hardly ever changes, so keep the last one.
    static thread_local float lastShape = 0, b = 0;
    if (p.shape != lastShape) {
        lastShape = p.shape;
        b = std::tan(3.14159265f / (2 * p.shape));
    }
    float f = p.grip * load * std::sin(p.shape * std::atan(b * rho));
    return {f * sx / rho, -f * sy / rho};
}

}  // namespace engine
