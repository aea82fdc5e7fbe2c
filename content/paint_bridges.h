#pragma once
// Fits a player car for the garage's colour panels: every painted "Body" part and the "Glass"
// get a colour bridge to the picker, and the underglow projector ("Shadow") one that paints
// its light; all switched off until a panel opens.
namespace engine { class GameObject; }

namespace content {
engine::GameObject* FitPaintBridges(engine::GameObject* car);
}
