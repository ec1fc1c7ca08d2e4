/*
 * Builds a list carousel and a wheel with marker and label in code, then keeps what they show up
 * to date each frame. Start creates the objects: BuildList gives the carousel its scroller, a row
 * factory and the item indices, and BuildWheel subscribes to the wheel's swipes. LateUpdate
 * compares the row rectangles with the view and moves the marker and label when the wheel's value
 * has changed. OnDestroyed ends the subscription and frees the carousel.
 */
#include "gui/demo/DemoCarousels.h"

#include <cmath>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "gui/carousel/CarouselAxisScrollers.h"

namespace Orvel::Gui::Demo {

using engine::Vec2;
using engine::ui::RectTransform;

namespace {

// One notch is a step of 1/8 = 0.125 in the wheel's normalized value.
constexpr int kNotches = 8;
// The distance from one row to the next: the bar itself is 100 high and the layout's spacing of 10
// makes up the rest.
constexpr float kRowHeight = 110;

RectTransform& MakeRect(engine::Runtime& rt, const char* name, engine::SceneObject& parent, Vec2 position,
                        Vec2 size) {
    engine::SceneObject& o = rt.CreateObject<RectTransform>(name, &parent);
    RectTransform& rect = *engine::ui::RectOf(o);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

engine::ui::Text& AddLabel(engine::Runtime& rt, engine::SceneObject& parent, Vec2 size, float fontSize) {
    RectTransform& rect = MakeRect(rt, "Label", parent, {}, size);
    auto& text = rect.GetObject().AddComponent<engine::ui::Text>();
    text.SetFontSize(fontSize);
    text.SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    text.SetColor({1, 1, 1});
    return text;
}

// One row of the list: a coloured bar with its number.
class ListRow final : public ICarouselItem<int> {
public:
    ListRow(RectTransform& rect, engine::ui::Image& image, engine::ui::Text& label)
        : _rect(&rect), _image(&image), _label(&label) {}
    const int& Data() const override { return _data; }
    void SetData(const int& data) override { _data = data; }
    RectTransform* Rect() const override { return _rect.Get(); }
    // Overwrites both colour and text, so a reused row keeps nothing of its earlier item. Data is
    // a zero-based index: 0 gives the darker bar and "Item 1", 1 the lighter bar and "Item 2".
    void Init(const int& data) override {
        _data = data;
        if (auto* image = _image.Get())
            image->SetColor(data % 2 == 0 ? engine::Color{0.16f, 0.26f, 0.52f}
                                          : engine::Color{0.22f, 0.36f, 0.66f});
        if (auto* label = _label.Get())
            label->SetText("Item " + std::to_string(data + 1));
    }
    void Clear() override {}

private:
    // Handles rather than plain pointers, so Init skips objects that are gone and Rect returns
    // null, which LateUpdate checks for.
    engine::Handle<RectTransform> _rect;
    engine::Handle<engine::ui::Image> _image;
    engine::Handle<engine::ui::Text> _label;
    // No item yet; real indices start at 0.
    int _data = -1;
};

class ListRowFactory final : public ICarouselFactory<int> {
public:
    ListRowFactory(engine::Runtime& rt, float width) : _rt(rt), _width(width) {}
    // The caller owns the returned wrapper, while the objects it refers to live in the scene under
    // `parent`.
    std::unique_ptr<ICarouselItem<int>> Create(RectTransform& parent) override {
        RectTransform& rect = MakeRect(_rt, "Row", parent.GetObject(), {}, {_width, kRowHeight - 10});
        auto& image = rect.GetObject().AddComponent<engine::ui::Image>();
        image.SetRaycastTarget(false);
        auto& label = AddLabel(_rt, rect.GetObject(), {_width, kRowHeight - 10}, 48);
        return std::make_unique<ListRow>(rect, image, label);
    }

private:
    engine::Runtime& _rt;
    float _width;
};

// Switches drawing only and leaves the objects active, so a hidden row keeps its place in the
// layout. The visitor returns true to go on into the children, which is how the label follows its
// bar.
void SetGraphicsEnabled(engine::SceneObject& root, bool enabled) {
    root.VisitSubtree([enabled](const engine::SceneObject& o) {
        if (auto* graphic = o.GetComponent<engine::ui::Graphic>())
            graphic->SetEnabled(enabled);
        return true;
    });
}

}  // namespace

void DemoCarousels::Start() {
    BuildList();
    BuildWheel();
}

void DemoCarousels::BuildList() {
    engine::Runtime& rt = GetRuntime();
    RectTransform& view = MakeRect(rt, "List", GetObject(), _listPosition, _listSize);
    auto& background = view.GetObject().AddComponent<engine::ui::Image>();
    background.SetColor({0.08f, 0.12f, 0.26f, 0.85f});
    auto& scroller = view.GetObject().AddComponent<Carousels::CarouselVerticalScroller>();
    RectTransform& content = MakeRect(rt, "Content", view.GetObject(), {}, {_listSize.x, 0});
    auto& layout = content.GetObject().AddComponent<engine::ui::VerticalLayoutGroup>();
    // The layout only places the rows; their size stays the one the factory gave them.
    layout.SetControlChildSize(false, false);
    layout.SetChildForceExpand(false, false);
    layout.SetChildAlignment(engine::ui::TextAnchor::UpperCenter);
    layout.SetSpacing(10);
    // About one row of padding at each end: rows are recycled before the view reaches the content's end.
    layout.SetPadding({0, 0, static_cast<int>(kRowHeight), static_cast<int>(kRowHeight)});
    // The content is created with height 0 and takes its real height from here: the rows, the
    // spacing and the padding together.
    content.GetObject().AddComponent<engine::ui::ContentSizeFitter>().SetVerticalFit(
        engine::ui::FitMode::PreferredSize);
    scroller.SetContent(&content);
    _listScroller = engine::Handle<Carousels::CarouselVerticalScroller>(&scroller);
    // The rows are 60 narrower than the view, 700 for the default width of 760, which leaves 30
    // free on each side because they are centred.
    _list = std::make_unique<Carousel<int>>(scroller, std::make_shared<ListRowFactory>(rt, _listSize.x - 60),
                                            nullptr, std::nullopt, 2);
    std::vector<int> data;
    for (int i = 0; i < _itemCount; ++i)
        data.push_back(i);
    _list->Init(data);
}

void DemoCarousels::BuildWheel() {
    engine::Runtime& rt = GetRuntime();
    RectTransform& track = MakeRect(rt, "Wheel", GetObject(), _wheelPosition, {900, 200});
    track.GetObject().AddComponent<engine::ui::Image>().SetColor({0.1f, 0.1f, 0.14f, 0.85f});
    auto& wheel = track.GetObject().AddComponent<CustomHorizontalScroller>();
    wheel._inertia = 0.6f;
    wheel._highVelocityThreshold = 5;
    wheel._decelerationRate = 1;
    wheel._clickThreshold = 400;
    _wheel = engine::Handle<CustomHorizontalScroller>(&wheel);
    for (int i = 0; i < kNotches; ++i) {
        // Spreads value 0 to 1 over x from -400 to 400: notch 0 is at -400, notch 4 at 0 and notch
        // 7 at 300. There is no notch at 400, since value 1 is the same place on the wheel as 0.
        // LateUpdate places the marker with the same formula, so the two must change together.
        const float x = -400 + 800 * static_cast<float>(i) / kNotches;
        RectTransform& notch = MakeRect(rt, "Notch", track.GetObject(), {x, -60}, {8, 40});
        notch.GetObject().AddComponent<engine::ui::Image>().SetColor({0.6f, 0.6f, 0.7f});
    }
    RectTransform& marker = MakeRect(rt, "Marker", track.GetObject(), {-400, -20}, {24, 120});
    marker.GetObject().AddComponent<engine::ui::Image>().SetColor({1, 0.75f, 0.2f});
    _marker = engine::Handle<RectTransform>(&marker);
    _wheelLabel = engine::Handle<engine::ui::Text>(&AddLabel(rt, track.GetObject(), {900, 70}, 44));
    engine::ui::RectOf(_wheelLabel->GetObject())->SetAnchoredPosition({0, 55});
    // A short swipe steps one notch in its direction; the magnet settles there.
    _wheelSteps = wheel.ScrollToNext().Subscribe([this](float direction) {
        if (auto* w = _wheel.Get()) {
            // Rounds to the nearest notch before stepping, and a positive direction lowers the
            // number: at 0.26 the product 2.08 rounds to 2, direction 1 makes it 1, and the magnet
            // goes to 0.125. From notch 0 the result is -1, which is why the position is wrapped.
            const float notch = std::round(w->NormalizedValue * kNotches) - direction;
            w->SetMagnetPosition(CustomHorizontalScroller::Wrap(notch / kNotches));
        }
    });
}

void DemoCarousels::LateUpdate() {
    // BuildList sets this handle and _list together, so before Start the branch is skipped and the
    // empty _list is not touched.
    if (auto* scroller = _listScroller.Get()) {
        const engine::Rect view = engine::ui::RectOf(scroller->GetObject())->WorldRect();
        for (const auto& item : _list->Items())
            if (RectTransform* rect = item->Rect()) {
                const engine::Rect r = rect->WorldRect();
                // A row is drawn only when it lies wholly inside the view vertically, with a
                // tolerance of 1 for rounding. In a view from 100 to 960, a row from 900 to 1000
                // is off because 1000 exceeds 961.
                SetGraphicsEnabled(rect->GetObject(), r.y >= view.y - 1 && r.YMax() <= view.YMax() + 1);
            }
    }
    CustomHorizontalScroller* wheel = _wheel.Get();
    // _shownValue starts at -1, outside the wheel's range, so the first pass fills in the marker
    // and label even if the wheel has not moved.
    if (!wheel || wheel->NormalizedValue == _shownValue)
        return;
    _shownValue = wheel->NormalizedValue;
    if (auto* marker = _marker.Get())
        marker->SetAnchoredPosition({-400 + 800 * _shownValue, -20});
    if (auto* label = _wheelLabel.Get()) {
        // The remainder folds the top of the range back to the first notch: 0.97 * 8 = 7.76 rounds
        // to 8, becomes 0 and shows as "wheel 1 / 8".
        const int notch = static_cast<int>(std::lround(_shownValue * kNotches)) % kNotches;
        label->SetText("wheel " + std::to_string(notch + 1) + " / " + std::to_string(kNotches));
    }
}

void DemoCarousels::OnDestroyed() {
    // The swipe callback captures `this`, so the subscription has to end before the component goes
    // away.
    _wheelSteps.Dispose();
    _list.reset();
}

void DemoCarousels::DescribeFields(engine::FieldTable<DemoCarousels>& f) {
    f.Field("_itemCount", &DemoCarousels::_itemCount)
        .Field("_listPosition", &DemoCarousels::_listPosition)
        .Field("_listSize", &DemoCarousels::_listSize)
        .Field("_wheelPosition", &DemoCarousels::_wheelPosition);
}

}  // namespace Orvel::Gui::Demo
