#pragma once
// Children in a grid of equal cells, filled row by row (or column by column) from a
// start corner. The grid sets every child to cellSize.
#include "platform/engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public ComponentT<GridLayoutGroup, LayoutGroup> {
public:
    static constexpr const char* kTypeName = "GridLayoutGroup";
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void Load(const nlohmann::json& fields, PrefabContext& ctx) override;
    void SetLayout() override;
    Vec2 PreferredSize() const override;

    // Columns and rows the children take at the current size.
    void GridShape(size_t childCount, int& columns, int& rows) const;
};

}  // namespace engine
