/*
 * Arranges children in equal cells. GridShape turns the child count and the constraint into
 * columns and rows; PreferredSize measures the whole shape, while SetLayout narrows it to the
 * cells in use, aligns that block inside the padding and places each child. Load runs after the
 * listed fields, so the shorthand keys override an explicit constraint.
 */
#include "platform/engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"

namespace engine {

NF_LISTED_FIELDS_DEFINE_BUT_LOAD(GridLayoutGroup)

void GridLayoutGroup::Load(const nlohmann::json& f, PrefabContext& ctx) {
    LoadListedFields(f, ctx);
    // "columns": n or "rows": n fix the grid's shape; otherwise as many columns as fit.
    if (auto it = f.find("columns"); it != f.end() && it->is_number_integer()) {
        constraint = Constraint::FixedColumnCount;
        constraintCount = it->get<int>();
    } else if (auto it2 = f.find("rows"); it2 != f.end() && it2->is_number_integer()) {
        constraint = Constraint::FixedRowCount;
        constraintCount = it2->get<int>();
    }
    // Reports the bad count but keeps loading with 1, since the count becomes a divisor in
    // GridShape.
    if (constraintCount < 1) {
        ctx.Error("column/row count below 1");
        constraintCount = 1;
    }
}

// Rounds the dependent dimension up so that every child has a cell: 7 children in 3 columns give
// (7 + 2) / 3 = 3 rows. Count and cells are raised to at least 1, which keeps both results
// positive even for no children.
void GridLayoutGroup::GridShape(size_t n, int& columns, int& rows) const {
    int count = std::max(1, constraintCount);
    int cells = static_cast<int>(std::max<size_t>(n, 1));
    Vec2 size = transform().size();
    switch (constraint) {
        case Constraint::FixedColumnCount:
            columns = count;
            rows = (cells + columns - 1) / columns;
            break;
        case Constraint::FixedRowCount:
            rows = count;
            columns = (cells + rows - 1) / rows;
            break;
        case Constraint::Flexible:
            if (startAxis == Axis::Horizontal) {
                // One spacing is added because n cells have only n - 1 gaps. With width 320, no
                // padding, cells of 100 and spacing 10, 330 / 110 gives 3 columns, where 320 / 110
                // would give 2. The small extra keeps an exact fit from rounding down.
                float w = size.x - padding.horizontal() + spacing.x + 0.001f;
                columns = std::max(1, static_cast<int>(std::floor(w / (cellSize.x + spacing.x))));
                rows = (cells + columns - 1) / columns;
            } else {
                float h = size.y - padding.vertical() + spacing.y + 0.001f;
                rows = std::max(1, static_cast<int>(std::floor(h / (cellSize.y + spacing.y))));
                columns = (cells + rows - 1) / rows;
            }
            break;
    }
}

Vec2 GridLayoutGroup::PreferredSize() const {
    size_t n = LayoutChildren().size();
    if (n == 0) return {padding.horizontal(), padding.vertical()};
    int cols, rows;
    GridShape(n, cols, rows);
    return {padding.horizontal() + cols * cellSize.x + (cols - 1) * spacing.x,
            padding.vertical() + rows * cellSize.y + (rows - 1) * spacing.y};
}

void GridLayoutGroup::SetLayout() {
    auto kids = LayoutChildren();
    if (kids.empty()) return;
    const int n = static_cast<int>(kids.size());
    int cols, rows;
    GridShape(kids.size(), cols, rows);
    // Cells actually used along each axis.
    int countX, countY;
    // The shape can be larger than the children fill: 2 children in 5 fixed columns use a 2 by 1
    // block, and alignment must centre that block, not the empty cells.
    if (startAxis == Axis::Horizontal) {
        countX = std::min(cols, n);
        countY = std::min(rows, (n + countX - 1) / countX);
    } else {
        countY = std::min(rows, n);
        countX = std::min(cols, (n + countY - 1) / countY);
    }
    Vec2 size = transform().size();
    float needX = countX * cellSize.x + (countX - 1) * spacing.x;
    float needY = countY * cellSize.y + (countY - 1) * spacing.y;
    float startX = padding.left + (size.x - padding.horizontal() - needX) * AlignX(childAlignment);
    float startY = padding.top + (size.y - padding.vertical() - needY) * AlignY(childAlignment);
    bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        int x, y;
        if (startAxis == Axis::Horizontal) {
            x = i % countX;
            y = i / countX;
        } else {
            x = i / countY;
            y = i % countY;
        }
        // Mirroring happens within the used cells, so the first child sits at the chosen corner of
        // the block. Here y counts downwards from the top row.
        if (fromRight) x = countX - 1 - x;
        if (fromBottom) y = countY - 1 - y;
        PlaceChild(*kids[i], startX + x * (cellSize.x + spacing.x), startY + y * (cellSize.y + spacing.y),
                   cellSize, true, true);
    }
}

}  // namespace engine
