/*
 * Reports the size a grid wants on each axis, then places the children in equal cells. In flexible
 * mode the rectangle's width must be settled before the height is calculated or children are
 * placed, because the column count is read from its current width.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
int CeilDiv(int a, int b) {
    // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
    return b > 0 ? (a + b - 1) / b : 0;
}
}  // namespace

std::pair<int, int> GridLayoutGroup::CellCounts(int count) const {
    const int n = std::max(_constraintCount, 1);
    int columns = 1;
    if (_constraint == GridConstraint::FixedColumnCount) {
        columns = n;
    } else if (_constraint == GridConstraint::FixedRowCount) {
        columns = std::max(1, CeilDiv(count, n));
    } else {
        const float width = Rect() ? Rect()->Size().x : 0;
        const float inner = width - static_cast<float>(Padding().Horizontal());
        const float step = _cellSize.x + _spacing.x;
        // One spacing is added because n cells have n - 1 gaps: inner width 320, cells of 100 and
        // spacing 10 give floor(330.001 / 110) = 3. The small addend keeps rounding from losing a
        // column that just fits.
        if (step > 0)
            columns = std::max(1, static_cast<int>(std::floor((inner + _spacing.x + 0.001f) / step)));
    }
    const int rows = _constraint == GridConstraint::FixedRowCount ? n : std::max(1, CeilDiv(count, columns));
    return {columns, rows};
}

void GridLayoutGroup::CalculateAxis(int axis) {
    const int count = static_cast<int>(Children().size());
    LayoutSizes s;
    if (axis == 0) {
        int minColumns = 1;
        // A flexible grid can shrink to one column but prefers a roughly square block: 10 children
        // give ceil(3.16) = 4 columns.
        int preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        if (_constraint == GridConstraint::FixedColumnCount) {
            minColumns = preferredColumns = std::max(_constraintCount, 1);
        } else if (_constraint == GridConstraint::FixedRowCount) {
            minColumns = preferredColumns = std::max(1, CeilDiv(count, std::max(_constraintCount, 1)));
        }
        auto width = [&](int columns) {
            return static_cast<float>(Padding().Horizontal()) + _cellSize.x * static_cast<float>(columns) +
                   _spacing.x * static_cast<float>(std::max(columns - 1, 0));
        };
        s = {width(minColumns), width(std::max(preferredColumns, 1)), 0};
    } else {
        const int rows = CellCounts(count).second;
        const float height = static_cast<float>(Padding().Vertical()) +
                             _cellSize.y * static_cast<float>(rows) +
                             _spacing.y * static_cast<float>(std::max(rows - 1, 0));
        s = {height, height, 0};
    }
    SetComputed(axis, s);
}

void GridLayoutGroup::SetAxis(int axis) {
    const auto& children = Children();
    const int count = static_cast<int>(children.size());
    if (count == 0)
        return;
    const auto [columns, rows] = CellCounts(count);
    const int usedColumns = std::min(columns, count);
    // Alignment counts occupied cells only: 5 children with 4 fixed rows make 2 columns, of which
    // 3 rows are used.
    const int usedRows = std::min(rows, CeilDiv(count, columns));
    const float cell = axis == 0 ? _cellSize.x : _cellSize.y;
    const float gap = axis == 0 ? _spacing.x : _spacing.y;
    const int cells = axis == 0 ? usedColumns : usedRows;
    const float required = cell * static_cast<float>(cells) + gap * static_cast<float>(cells - 1);
    const float start = StartOffset(axis, required);
    for (int i = 0; i < count; ++i) {
        // In 3 columns, child 7 lands in column 7 % 3 = 1 and row 7 / 3 = 2, counting from 0.
        const int index = axis == 0 ? i % columns : i / columns;
        PlaceChild(*children[static_cast<std::size_t>(i)], axis,
                   start + (cell + gap) * static_cast<float>(index), cell);
    }
}

void GridLayoutGroup::DescribeFields(FieldTable<GridLayoutGroup>& f) {
    f.Base<LayoutGroup>()
        .Field("cellSize", &GridLayoutGroup::_cellSize)
        .Field("spacing", &GridLayoutGroup::_spacing)
        .Field("constraint", &GridLayoutGroup::_constraint)
        .Field("constraintCount", &GridLayoutGroup::_constraintCount);
}

}  // namespace engine::ui
