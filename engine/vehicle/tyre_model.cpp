#include "engine/vehicle/tyre_model.h"

#include <cmath>

namespace engine {

TyreForce CombinedTyreForce(const TyreParams& p, float load, float slipRatio, float tanSlipAngle) {
    float sx = slipRatio / p.peakSlipRatio;
    float sy = tanSlipAngle / p.peakSlipAngle;
    float rho = std::sqrt(sx * sx + sy * sy);
    if (rho < 1e-9f || load <= 0) return {};
    const float b = std::tan(3.14159265f / (2 * p.shape));
    float f = p.grip * load * std::sin(p.shape * std::atan(b * rho));
    return {f * sx / rho, -f * sy / rho};
}

}  // namespace engine
