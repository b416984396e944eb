#pragma once
// Children in a grid of equal cells, filled row by row (or column by column) from a
// start corner. The grid sets every child to cellSize.
#include "platform/engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public FieldsT<GridLayoutGroup, LayoutGroup> {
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

    // A template gives the shape as "columns": n or "rows": n.
    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("cellSize", s.cellSize...);
        v("spacing", s.spacing...);
        v("startCorner", s.startCorner...);
        v("startAxis", s.startAxis...);
        v("constraint", s.constraint...);
        v("constraintCount", s.constraintCount...);
    }
    static constexpr const char* kLoadOnlyKeys[] = {"columns", "rows"};

    GridLayoutGroup() = default;
    NF_LISTED_FIELDS(GridLayoutGroup);
    void SetLayout() override;
    Vec2 PreferredSize() const override;

    // Columns and rows the children take at the current size.
    void GridShape(size_t childCount, int& columns, int& rows) const;
};

template <>
struct EnumNames<GridLayoutGroup::Corner> {
    static constexpr std::pair<const char*, GridLayoutGroup::Corner> kNames[] = {
        {"UpperLeft", GridLayoutGroup::Corner::UpperLeft},
        {"UpperRight", GridLayoutGroup::Corner::UpperRight},
        {"LowerLeft", GridLayoutGroup::Corner::LowerLeft},
        {"LowerRight", GridLayoutGroup::Corner::LowerRight}};
};
template <>
struct EnumNames<GridLayoutGroup::Axis> {
    static constexpr std::pair<const char*, GridLayoutGroup::Axis> kNames[] = {
        {"Horizontal", GridLayoutGroup::Axis::Horizontal}, {"Vertical", GridLayoutGroup::Axis::Vertical}};
};
template <>
struct EnumNames<GridLayoutGroup::Constraint> {
    static constexpr std::pair<const char*, GridLayoutGroup::Constraint> kNames[] = {
        {"Flexible", GridLayoutGroup::Constraint::Flexible},
        {"FixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount},
        {"FixedRowCount", GridLayoutGroup::Constraint::FixedRowCount}};
};

}  // namespace engine
