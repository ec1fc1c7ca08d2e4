#pragma once
// Per-child layout sizes. A value below 0 means "not set" and falls back to what the element reports
// itself (a layout group's computed sizes, a text's measured size, otherwise 0).
#include "engine/core/Component.h"
#include "engine/reflect/FieldTable.h"

namespace engine::ui {

class LayoutElement : public Component {
    ENGINE_TYPE(LayoutElement, Component)

public:
    bool IgnoreLayout() const { return _ignoreLayout; }
    void SetIgnoreLayout(bool v) { _ignoreLayout = v; }
    float MinWidth() const { return _minWidth; }
    float MinHeight() const { return _minHeight; }
    float PreferredWidth() const { return _preferredWidth; }
    float PreferredHeight() const { return _preferredHeight; }
    float FlexibleWidth() const { return _flexibleWidth; }
    float FlexibleHeight() const { return _flexibleHeight; }
    void SetMinWidth(float v) { _minWidth = v; }
    void SetMinHeight(float v) { _minHeight = v; }
    void SetPreferredWidth(float v) { _preferredWidth = v; }
    void SetPreferredHeight(float v) { _preferredHeight = v; }
    void SetFlexibleWidth(float v) { _flexibleWidth = v; }
    void SetFlexibleHeight(float v) { _flexibleHeight = v; }

    // By axis: 0 horizontal, 1 vertical.
    float Min(int axis) const { return axis == 0 ? _minWidth : _minHeight; }
    float Preferred(int axis) const { return axis == 0 ? _preferredWidth : _preferredHeight; }
    float Flexible(int axis) const { return axis == 0 ? _flexibleWidth : _flexibleHeight; }

    static void DescribeFields(FieldTable<LayoutElement>& f);

private:
    bool _ignoreLayout = false;
    float _minWidth = -1, _minHeight = -1;
    float _preferredWidth = -1, _preferredHeight = -1;
    float _flexibleWidth = -1, _flexibleHeight = -1;
};

}  // namespace engine::ui
