#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/rect_offset.h"

namespace dul {

// Where children sit in the space a layout leaves them (scene data: the number).
enum class TextAnchor {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8
};

// Places the children of its object. Counted children are the active ones that are not being
// destroyed, in sibling order; each is placed by its rect (scale does not count, so a button's
// press dip never moves its neighbours) and keeps its own anchors. The engine's layout phase
// redoes the layout whenever a child comes, goes, is switched on or off, or changes size, and
// whenever the group's own rect or settings change: in the same frame, before drawing.
class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    void OnEnable() override;
    void OnDisable() override;

    // The size that holds every counted child with padding and spacing (what a ContentSizeFitter
    // gives the rect).
    Vec2 PreferredSize() const;
    // Lays out now if anything changed since the last time; true if it did.
    bool Refresh();
    // The next layout phase lays out even if nothing seems changed.
    void SetDirty() { dirty_ = true; }
    // The children that count, in order.
    std::vector<GameObject*> LayoutChildren() const;

protected:
    // Sizes and places the children inside `inner` (the rect minus padding, in local units).
    virtual void Arrange(const std::vector<GameObject*>& kids, const Rect& inner) = 0;
    virtual Vec2 Preferred(const std::vector<GameObject*>& kids, Vec2 ownSize) const = 0;
    // Settings of the subclass, so a change of them redoes the layout.
    virtual void AppendSettings(std::vector<double>& out) const = 0;
    // Puts a child's rect with its lower left corner at `corner` (local units of this object).
    static void PlaceChild(GameObject* child, Vec2 corner, Vec2 size, bool setWidth, bool setHeight);
    // The lower left corner of a block of `size` aligned inside `inner` by childAlignment.
    Vec2 AlignBlock(const Rect& inner, Vec2 size) const;
    float AlignX() const;  // 0 left, 0.5 centre, 1 right
    float AlignY() const;  // 0 bottom, 0.5 middle, 1 top

private:
    void Collect(std::vector<GameObject*>& out) const;
    void Signature(const std::vector<GameObject*>& kids, std::vector<double>& out) const;
    // Kept between frames so an unchanged layout costs no allocation.
    std::vector<GameObject*> kids_;
    std::vector<double> signature_, lastSignature_;
    bool dirty_ = true;
};

// A row (Horizontal) or a column (Vertical) with `spacing` between children. With
// childControlWidth / childControlHeight the group sets that size of each child: along the row
// (or column) the children share the space equally, across it they fill it; otherwise each child
// keeps its own size and is aligned by childAlignment.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;

protected:
    virtual bool IsVertical() const = 0;
    void Arrange(const std::vector<GameObject*>& kids, const Rect& inner) override;
    Vec2 Preferred(const std::vector<GameObject*>& kids, Vec2 ownSize) const override;
    void AppendSettings(std::vector<double>& out) const override;
};

// Children left to right (first child on the left).
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
protected:
    bool IsVertical() const override { return false; }
};

// Children top to bottom (first child at the top).
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
protected:
    bool IsVertical() const override { return true; }
};

// Children in cells of `cellSize` with `spacing` between, filled from `startCorner` along
// `startAxis`: row by row (Horizontal) or column by column (Vertical). The number of columns
// (or rows) is fixed by `constraint`, or with Flexible as many as fit the rect. The block of used
// cells is aligned in the rect by childAlignment. With controlChildSize (the default) every child
// is sized to the cell; otherwise it keeps its size and is centred in its cell.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
    bool controlChildSize = true;

    // Columns and rows the cells take for `count` children in a rect of `ownSize`.
    void CellCounts(int count, Vec2 ownSize, int& columns, int& rows) const;

protected:
    void Arrange(const std::vector<GameObject*>& kids, const Rect& inner) override;
    Vec2 Preferred(const std::vector<GameObject*>& kids, Vec2 ownSize) const override;
    void AppendSettings(std::vector<double>& out) const override;
};

// Sizes its object's rect to the preferred size of the layout group on the same object, on each
// axis set to PreferredSize. The rect grows away from its pivot: a list with its pivot at the top
// grows downwards, which is what a scroll view's content wants.
class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained = 0, PreferredSize = 1 };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void OnEnable() override;
};

}  // namespace dul
