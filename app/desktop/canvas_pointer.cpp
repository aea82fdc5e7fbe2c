/*
 * Turns pointer and key events into calls on widgets, and passes presses that miss the canvas on
 * to the 3D world. Down decides what a pointer holds and records it in presses_ or worldPresses_;
 * Move and Up look it up there, so a drag stays with its first target wherever it goes. An open
 * list and a focused field outlast the press, so they live in open_ and focused_ instead.
 */
#include "app/desktop/canvas_pointer.h"

#include <algorithm>

#include "app/desktop/ad_video_painter.h"
#include "engine/core/engine.h"
#include "engine/ui/modal_panel.h"

namespace desktop {

namespace {

engine::Rect RectOf(const engine::Component& c) {
    auto* rt = c.GetComponent<engine::RectTransform>();
    return rt ? rt->CanvasRect() : engine::Rect{};
}

}  // namespace

engine::Component* CanvasPointer::Target(const engine::Engine& engine, float x, float y) {
    return engine::HitCanvas(engine, x, y).control;
}

bool CanvasPointer::OnCanvas(const engine::Engine& engine, float x, float y) {
    return engine::HitCanvas(engine, x, y).object != nullptr;
}

// Canvas units become screen pixels: a point halfway across the canvas on a screen 1920 pixels
// wide lands at x = 960.
void CanvasPointer::PointWorld(engine::Engine& engine, float x, float y) {
    const engine::Screen& s = engine.screen();
    engine.input().SetWorldPointer(x / engine::RectTransform::kCanvasWidth * float(s.width),
                                   y / engine::RectTransform::kCanvasHeight * float(s.height));
}

engine::Rect CanvasPointer::ListLayout::Entry(int index) const {
    const float h = box.height;
    const int row = index - first;
    // Rows keep their top-to-bottom order above the box too: with 3 shown, row 0 sits three
    // heights up and row 2 one height up, touching the box.
    if (upward) return {box.x, box.y - h * float(shown - row), box.width, h};
    return {box.x, box.y + h * float(row + 1), box.width, h};
}

CanvasPointer::ListLayout CanvasPointer::LayOutList(const engine::Rect& box, int count, int first) {
    ListLayout l;
    l.box = box;
    l.count = count;
    // At least 1, so a box of no height cannot divide by zero.
    const float h = std::max(1.f, box.height);
    const int below = int((engine::RectTransform::kCanvasHeight - box.y - box.height) / h);
    const int above = int(box.y / h);
    if (count <= below) {
        l.shown = count;
    } else if (count <= above) {
        l.shown = count;
        l.upward = true;
    } else {
        // The list fits on neither side: with 10 entries and room for 2 above and 5 below, 5 show
        // downward and first is held to 0..5.
        l.upward = above > below;
        l.shown = std::max(1, std::max(above, below));
    }
    l.first = std::clamp(first, 0, std::max(0, count - l.shown));
    return l;
}

CanvasPointer::ListLayout CanvasPointer::OpenListLayout() const {
    engine::Dropdown* list = open_.Get();
    if (!list) return {};
    return LayOutList(RectOf(*list), int(list->options.size()), listFirst_);
}

void CanvasPointer::Scroll(float steps) {
    if (!open_.Get()) return;
    ListLayout l = OpenListLayout();
    // Counts from the clamped l.first, as listFirst_ can start too far down: with 10 entries, 5
    // shown and entry 8 chosen, the list shows from 5, and one step up must give 4.
    listFirst_ = std::clamp(l.first - int(steps), 0, std::max(0, l.count - l.shown));
}

bool CanvasPointer::Back(engine::Engine& engine) {
    if (open_.Get()) {
        open_ = nullptr;
        return true;
    }
    engine::ModalPanel* panel = engine::ModalPanel::Top(engine);
    return panel && panel->Close();
}

bool CanvasPointer::IsPressed(const engine::Component* c) const {
    for (auto& [id, p] : presses_)
        if (p.target.Get() == c) return true;
    return false;
}

bool CanvasPointer::PickFromOpenList(float x, float y) {
    engine::Dropdown* list = open_.Get();
    if (!list) return false;
    const ListLayout layout = OpenListLayout();
    // Closed only after the layout is taken, which reads open_. A press outside both box and
    // entries returns false, so Down still hands it to whatever lies there.
    open_ = nullptr;
    for (int i = layout.first; i < layout.first + layout.shown; ++i)
        if (layout.Entry(i).Contains(x, y)) {
            list->SetValue(i);
            return true;
        }
    return layout.box.Contains(x, y);  // a press on the box itself only closes the list
}

void CanvasPointer::Unfocus() {
    if (engine::InputField* f = focused_.Get()) {
        // Cleared first, so code reached from EndEdit finds no field focused.
        focused_ = nullptr;
        f->EndEdit();
    }
}

void CanvasPointer::Down(engine::Engine& engine, int pointer, float x, float y) {
    if (AdVideoTakesPress(engine, x, y)) {
        ReleaseAll();
        return;
    }
    if (PickFromOpenList(x, y)) return;
    // A bare panel counts as canvas, so a press on it stops at the null target below instead of
    // reaching the world.
    if (!OnCanvas(engine, x, y)) {
        Unfocus();
        worldPresses_[pointer] = true;
        PointWorld(engine, x, y);
        engine.input().SetButton(engine::button::kWorldPress, true);
        return;
    }
    engine::Component* target = Target(engine, x, y);
    if (focused_ && target != focused_.Get()) Unfocus();
    if (!target) return;
    // Not recorded as a press, so IsPressed stays false for it and Up has nothing to click.
    if (auto* b = dynamic_cast<engine::Button*>(target); b && !b->interactable) return;
    if (auto* list = dynamic_cast<engine::Dropdown*>(target)) {
        open_ = list;
        listFirst_ = std::max(0, list->value);  // scrolled to the entry chosen now
        return;
    }
    if (auto* lock = dynamic_cast<engine::Padlock*>(target)) {
        lock->Refuse();
        return;
    }
    if (auto* field = dynamic_cast<engine::InputField*>(target)) {
        focused_ = field;
        return;
    }
    Press press{target};
    if (auto* picker = dynamic_cast<engine::ColorPicker*>(target))
        press.onStrip = ColorWheel(RectOf(*picker)).strip.Contains(x, y);
    if (auto* touch = dynamic_cast<engine::TouchControl*>(target)) touch->Press(RectOf(*touch), x, y);
    presses_[pointer] = press;
    Drag(presses_[pointer], x, y);
}

void CanvasPointer::Drag(Press& press, float x, float y) {
    engine::Component* c = press.target.Get();
    if (auto* slider = dynamic_cast<engine::Slider*>(c)) {
        engine::Rect r = RectOf(*slider);
        // With r.x = 100 and width 200, x = 150 gives t = 0.25, which is 2.5 on a slider from 0 to
        // 10. A slider without width gives its minimum.
        float t = r.width > 0 ? std::clamp((x - r.x) / r.width, 0.f, 1.f) : 0.f;
        slider->SetValue(slider->minValue + t * (slider->maxValue - slider->minValue));
    } else if (auto* picker = dynamic_cast<engine::ColorPicker*>(c)) {
        Hsv now = ToHsv(picker->color);
        auto hue = hues_.find(picker->Id().index);
        // Grey and black have no hue and ToHsv returns 0 for them, so the last hue is put back;
        // otherwise dragging a blue picker out of grey would turn it red.
        if (hue != hues_.end() && now.s <= 0) now.h = hue->second;
        Hsv next = ColorWheel(RectOf(*picker)).At(x, y, press.onStrip, now);
        hues_[picker->Id().index] = next.h;
        picker->SetColor(FromHsv(next, picker->color.a));
    } else if (auto* touch = dynamic_cast<engine::TouchControl*>(c)) {
        touch->Drag(RectOf(*touch), x, y);
    }
}

void CanvasPointer::Move(engine::Engine& engine, int pointer, float x, float y) {
    if (worldPresses_.count(pointer)) PointWorld(engine, x, y);
    auto it = presses_.find(pointer);
    if (it != presses_.end()) Drag(it->second, x, y);
}

void CanvasPointer::Up(engine::Engine& engine, int pointer, float x, float y) {
    // World pointers share one button: with two fingers down, lifting the first leaves it held.
    if (worldPresses_.erase(pointer) && worldPresses_.empty()) engine.input().SetButton(engine::button::kWorldPress, false);
    auto it = presses_.find(pointer);
    if (it == presses_.end()) return;
    engine::Component* c = it->second.target.Get();
    // Erased before Click or SetIsOn, so code they run finds this pointer released and can change
    // presses_ without upsetting the iterator.
    presses_.erase(it);
    if (!c) return;
    bool inside = RectOf(*c).Contains(x, y);
    if (auto* b = dynamic_cast<engine::Button*>(c); b && inside) b->Click();
    if (auto* t = dynamic_cast<engine::Toggle*>(c); t && inside && t->isActiveAndEnabled()) t->SetIsOn(!t->isOn);
    if (auto* touch = dynamic_cast<engine::TouchControl*>(c)) touch->Release();
}

// Buttons and toggles are dropped without firing. Touch controls were told of the press, so they
// are told of its end.
void CanvasPointer::ReleaseAll() {
    for (auto& [id, p] : presses_)
        if (auto* touch = dynamic_cast<engine::TouchControl*>(p.target.Get())) touch->Release();
    presses_.clear();
    worldPresses_.clear();
    open_ = nullptr;
}

void CanvasPointer::Text(const std::string& utf8) {
    engine::InputField* f = focused_.Get();
    if (f && f->isActiveAndEnabled()) f->SetText(f->text + utf8);
}

void CanvasPointer::Backspace() {
    engine::InputField* f = focused_.Get();
    if (!f || !f->isActiveAndEnabled() || f->text.empty()) return;
    std::string t = f->text;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to remove one whole code point: for é,
    // stored as C3 A9, cut moves from A9 to C3 and both go.
    size_t cut = t.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(t[cut]) & 0xC0) == 0x80) --cut;
    t.erase(cut);
    f->SetText(t);
}

void CanvasPointer::Enter() { Unfocus(); }

}  // namespace desktop
