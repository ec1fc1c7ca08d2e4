/*
 * Exposes the layout overrides under string names that differ from the member names, so a member
 * can be renamed freely while changing a string changes the field table itself.
 */
#include "engine/ui/LayoutElement.h"

namespace engine::ui {

void LayoutElement::DescribeFields(FieldTable<LayoutElement>& f) {
    f.Field("ignoreLayout", &LayoutElement::_ignoreLayout)
        .Field("minWidth", &LayoutElement::_minWidth)
        .Field("minHeight", &LayoutElement::_minHeight)
        .Field("preferredWidth", &LayoutElement::_preferredWidth)
        .Field("preferredHeight", &LayoutElement::_preferredHeight)
        .Field("flexibleWidth", &LayoutElement::_flexibleWidth)
        .Field("flexibleHeight", &LayoutElement::_flexibleHeight);
}

}  // namespace engine::ui
