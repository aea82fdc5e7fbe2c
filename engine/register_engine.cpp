#include "engine/register_engine.h"

#include "engine/core/reflection.h"
#include "engine/ui/button.h"
#include "engine/ui/color_picker.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace engine {

void RegisterEngineComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& types = TypeRegistry::Instance();
    types.Add<RectTransform>("RectTransform");
    types.Add<Text>("Text");
    types.Add<Image>("Image");
    types.Add<Button>("Button");
    types.Add<Slider>("Slider");
    types.Add<Toggle>("Toggle");
    types.Add<Dropdown>("Dropdown");
    types.Add<InputField>("InputField");
    types.Add<ColorPicker>("ColorPicker");
}

}  // namespace engine
