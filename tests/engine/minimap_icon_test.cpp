// Which icons a minimap shows: the active ones, and of a group only the first in scene order.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/ui/minimap.h"

namespace {

TEST(MinimapIcon, AGroupShowsItsFirstActiveIconAndOthersShowWhileActive) {
    engine::Engine e;
    std::vector<engine::Ref<engine::MinimapIcon>> icons;
    std::vector<engine::GameObject*> objects;
    // Icons 0, 1 and 3 share a group. An empty name means no group at all, so icon 2 neither hides
    // another icon nor is hidden by one.
    for (const char* group : {"Trail", "Trail", "", "Trail"}) {
        objects.push_back(e.CreateObject("Icon" + std::to_string(objects.size())));
        auto* icon = objects.back()->AddComponent<engine::MinimapIcon>();
        icon->group = group;
        icons.emplace_back(icon);
    }
    // Icons are turned into their owners, so that the lists below can be compared with the created
    // objects.
    auto shown = [&] {
        std::vector<engine::GameObject*> out;
        for (const engine::MinimapIcon* icon : engine::MinimapIcon::Shown(icons)) out.push_back(icon->gameObject());
        return out;
    };
    using V = std::vector<engine::GameObject*>;
    EXPECT_EQ(shown(), (V{objects[0], objects[2]}));
    objects[0]->SetActive(false);
    EXPECT_EQ(shown(), (V{objects[1], objects[2]}));
    objects[1]->SetActive(false);
    objects[2]->SetActive(false);
    EXPECT_EQ(shown(), (V{objects[3]})) << "the last of the group once the others are gone";
    // The list still holds an entry for the destroyed icon, but its handle is empty after the
    // frame, and Shown has to pass over it.
    e.Destroy(objects[3]);
    e.Frame(1 / 60.f);
    EXPECT_EQ(shown(), V{});
}

}  // namespace
