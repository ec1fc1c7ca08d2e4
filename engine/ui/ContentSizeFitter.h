#pragma once
// Sizes its own rectangle from what its layout asks for, per axis: its minimum or preferred size (a layout
// group's computed sizes, a text's measured size, a LayoutElement's values), or leaves it alone. The layout
// pass applies it on each axis before the object's own group places its children, so a scroll view's
// content grows with its items.
#include "engine/core/Component.h"
#include "engine/reflect/FieldTable.h"

namespace engine::ui {

enum class FitMode : std::uint8_t { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter final : public Component {
    ENGINE_TYPE(ContentSizeFitter, Component)

public:
    FitMode HorizontalFit() const { return _horizontalFit; }
    FitMode VerticalFit() const { return _verticalFit; }
    void SetHorizontalFit(FitMode m) { _horizontalFit = m; }
    void SetVerticalFit(FitMode m) { _verticalFit = m; }
    FitMode Fit(int axis) const { return axis == 0 ? _horizontalFit : _verticalFit; }

    // Sets the rectangle's size on `axis` (the layout pass calls it).
    void Apply(int axis);

    static void DescribeFields(FieldTable<ContentSizeFitter>& f);

private:
    FitMode _horizontalFit = FitMode::Unconstrained;
    FitMode _verticalFit = FitMode::Unconstrained;
};

}  // namespace engine::ui

WC_ENUM_NAMES(engine::ui::FitMode, {engine::ui::FitMode::Unconstrained, "Unconstrained"},
              {engine::ui::FitMode::MinSize, "MinSize"},
              {engine::ui::FitMode::PreferredSize, "PreferredSize"});
