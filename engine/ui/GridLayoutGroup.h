#pragma once
// A grid of equal cells, filled row by row from the upper left. The column count comes from the
// constraint: a fixed column count, a fixed row count (columns = ceil(children / rows)), or as many
// columns as fit the inner width (at least one). The block of cells sits by the child alignment.
#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

enum class GridConstraint : std::uint8_t { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup final : public LayoutGroup {
    ENGINE_TYPE(GridLayoutGroup, LayoutGroup)

public:
    Vec2 CellSize() const { return _cellSize; }
    void SetCellSize(Vec2 v) { _cellSize = v; }
    Vec2 Spacing() const { return _spacing; }
    void SetSpacing(Vec2 v) { _spacing = v; }
    GridConstraint Constraint() const { return _constraint; }
    void SetConstraint(GridConstraint c) { _constraint = c; }
    int ConstraintCount() const { return _constraintCount; }
    // At least 1.
    void SetConstraintCount(int n) { _constraintCount = n < 1 ? 1 : n; }

    // Columns and rows for `count` children in the current rectangle.
    std::pair<int, int> CellCounts(int count) const;

    void CalculateAxis(int axis) override;
    void SetAxis(int axis) override;

    static void DescribeFields(FieldTable<GridLayoutGroup>& f);

private:
    Vec2 _cellSize{100, 100};
    Vec2 _spacing;
    GridConstraint _constraint = GridConstraint::Flexible;
    int _constraintCount = 2;
};

}  // namespace engine::ui

WC_ENUM_NAMES(engine::ui::GridConstraint, {engine::ui::GridConstraint::Flexible, "Flexible"},
              {engine::ui::GridConstraint::FixedColumnCount, "FixedColumnCount"},
              {engine::ui::GridConstraint::FixedRowCount, "FixedRowCount"});
