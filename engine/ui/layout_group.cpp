/*
 * Arranges the active children of an object in a row, a column or a grid, and can size the object
 * to fit them. An enabled group is on the LayoutSystem's list, and the system calls Refresh during
 * a rebuild. Refresh collects the children, writes their sizes, anchors and pivots and the group's
 * settings as a list of numbers, and stops if nothing differs from last time. Otherwise it fits
 * the rect, lets the subclass's Arrange place the children, and stores a new list. Local y points
 * up, so layouts that start at the top work downwards from the upper edge.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/ui/layout_system.h"

namespace dul {

// ---- LayoutGroup

void LayoutGroup::OnEnable() {
    // The signature left from before a disable may still match, yet children may have been moved
    // meanwhile; the flag forces one layout.
    dirty_ = true;
    LayoutSystem::Install(Engine::Current()).Add(this);
}

void LayoutGroup::OnDisable() {
    // Of does not create the system as Install would, so disabling a group in an engine without
    // one does nothing.
    if (auto* ls = LayoutSystem::Of(Engine::Current())) ls->Remove(this);
}

void LayoutGroup::Collect(std::vector<GameObject*>& out) const {
    Engine& e = Engine::Current();
    out.clear();
    // A child queued for destruction is left out before it is really gone, so its place closes
    // without waiting for that.
    for (GameObject* c : gameObject()->children())
        if (c->activeSelf() && !c->IsDestroyed() && !e.DestroyPending(c)) out.push_back(c);
}

std::vector<GameObject*> LayoutGroup::LayoutChildren() const {
    std::vector<GameObject*> out;
    Collect(out);
    return out;
}

// Child positions are not part of the signature. A child moved by other code therefore stays where
// it was put until something listed here changes or SetDirty is called.
void LayoutGroup::Signature(const std::vector<GameObject*>& kids, std::vector<double>& out) const {
    const GameObject* go = gameObject();
    Vec2 s = go->rectSize();
    out.insert(out.end(), {s.x, s.y, go->pivot.x, go->pivot.y, padding.left, padding.right, padding.top,
                           padding.bottom, double(childAlignment)});
    // The single -1 stands for no enabled fitter. It differs from the two mode numbers, so adding
    // or switching a fitter counts as a change even with both modes Unconstrained.
    if (auto* f = go->GetComponent<ContentSizeFitter>(); f && f->enabled())
        out.insert(out.end(), {double(f->horizontalFit), double(f->verticalFit)});
    else
        out.push_back(-1);
    AppendSettings(out);
    for (const GameObject* k : kids) {
        Vec2 ks = k->rectSize();
        // Slot and generation: a new child in a dead one's memory still counts as new.
        out.insert(out.end(), {double(k->Slot()), double(k->Generation()), ks.x, ks.y, k->anchorMin.x,
                               k->anchorMin.y, k->anchorMax.x, k->anchorMax.y, k->pivot.x, k->pivot.y});
    }
}

Vec2 LayoutGroup::PreferredSize() const { return Preferred(LayoutChildren(), gameObject()->rectSize()); }

bool LayoutGroup::Refresh() {
    std::vector<GameObject*>& kids = kids_;
    // kids is the member kids_, refilled here, so its storage is reused from one call to the next.
    Collect(kids);
    signature_.clear();
    Signature(kids, signature_);
    if (!dirty_ && signature_ == lastSignature_) return false;
    dirty_ = false;
    GameObject* go = gameObject();
    if (auto* f = go->GetComponent<ContentSizeFitter>(); f && f->enabled()) {
        Vec2 size = go->rectSize();
        // Preferred sees the children's sizes as they are before Arrange, and a flexible grid
        // takes its line length from the rect's present size.
        Vec2 pref = Preferred(kids, size);
        if (f->horizontalFit == ContentSizeFitter::FitMode::PreferredSize) size.x = pref.x;
        if (f->verticalFit == ContentSizeFitter::FitMode::PreferredSize) size.y = pref.y;
        go->SetSizeWithCurrentAnchors(size);
    }
    // Read after the fitter has resized the object, so the children are placed in the new rect.
    Rect r = go->localRect();
    Rect inner{r.x + padding.left, r.y + padding.bottom, r.w - padding.horizontal(), r.h - padding.vertical()};
    if (!kids.empty()) Arrange(kids, inner);
    // The signature is taken again because the fitter and Arrange may have changed the sizes in
    // it. Keeping the one from the start would make the group's own changes look new at the next
    // Refresh and cause another layout.
    lastSignature_.clear();
    Signature(kids, lastSignature_);
    return true;
}

void LayoutGroup::PlaceChild(GameObject* child, Vec2 corner, Vec2 size, bool setWidth, bool setHeight) {
    if (setWidth || setHeight) {
        Vec2 s = child->rectSize();
        if (setWidth) s.x = size.x;
        if (setHeight) s.y = size.y;
        child->SetSizeWithCurrentAnchors(s);
    }
    // The size is read back after any change, because the position is that of the pivot: a child
    // 100 wide with pivot.x 0.5 and its corner at 20 goes to x 70. z is kept.
    Vec2 s = child->rectSize();
    float z = child->localPosition().z;
    child->SetLocalPosition({corner.x + child->pivot.x * s.x, corner.y + child->pivot.y * s.y, z});
}

// The enum counts along rows of three, so the remainder is the column and the quotient the row
// from the top: MiddleRight is 5, which gives 2 * 0.5 = 1 here and 1 - 1 * 0.5 = 0.5 in AlignY.
float LayoutGroup::AlignX() const { return float(int(childAlignment) % 3) * 0.5f; }
float LayoutGroup::AlignY() const { return 1.f - float(int(childAlignment) / 3) * 0.5f; }

Vec2 LayoutGroup::AlignBlock(const Rect& inner, Vec2 size) const {
    // The free space may be negative. A block too large for the space then sticks out on the side
    // away from its alignment, or equally on both sides when centred.
    return {inner.x + (inner.w - size.x) * AlignX(), inner.y + (inner.h - size.y) * AlignY()};
}

// ---- rows and columns

void HorizontalOrVerticalLayoutGroup::AppendSettings(std::vector<double>& out) const {
    out.insert(out.end(), {spacing, double(childControlWidth), double(childControlHeight)});
}

void HorizontalOrVerticalLayoutGroup::Arrange(const std::vector<GameObject*>& kids, const Rect& inner) {
    const bool v = IsVertical();
    const int n = int(kids.size());
    const float innerMain = v ? inner.h : inner.w;
    // Three children in 320 with spacing 10 get (320 - 20) / 3 = 100 each; if the gaps alone need
    // more than the space, the share is 0. Refresh does not call Arrange without children, so n is
    // at least 1.
    const float shared = std::max(0.f, (innerMain - spacing * float(n - 1)) / float(n));
    std::vector<Vec2> sizes;
    float total = spacing * float(n - 1);
    for (GameObject* k : kids) {
        Vec2 s = k->rectSize();
        // Along the main axis a controlled size is the equal share; across it, the whole inner
        // side.
        if (childControlWidth) s.x = v ? inner.w : shared;
        if (childControlHeight) s.y = v ? shared : inner.h;
        sizes.push_back(s);
        total += v ? s.y : s.x;
    }
    if (v) {
        // 1 - AlignY is the part of the free space left above the block: with height 300, total
        // 200 and middle alignment the first child starts 50 below the upper edge. Each child's
        // height comes off first, because PlaceChild wants the lower corner.
        float top = inner.y + inner.h - (inner.h - total) * (1 - AlignY());
        for (int i = 0; i < n; ++i) {
            Vec2 s = sizes[i];
            top -= s.y;
            PlaceChild(kids[i], {inner.x + (inner.w - s.x) * AlignX(), top}, s, childControlWidth, childControlHeight);
            top -= spacing;
        }
    } else {
        float left = inner.x + (inner.w - total) * AlignX();
        for (int i = 0; i < n; ++i) {
            Vec2 s = sizes[i];
            PlaceChild(kids[i], {left, inner.y + (inner.h - s.y) * AlignY()}, s, childControlWidth, childControlHeight);
            left += s.x + spacing;
        }
    }
}

Vec2 HorizontalOrVerticalLayoutGroup::Preferred(const std::vector<GameObject*>& kids, Vec2) const {
    const bool v = IsVertical();
    // size() is unsigned, so without the empty test size() - 1 would wrap to a huge number. An
    // empty group prefers just its padding.
    float main = kids.empty() ? 0 : spacing * float(kids.size() - 1), cross = 0;
    for (GameObject* k : kids) {
        Vec2 s = k->rectSize();
        main += v ? s.y : s.x;
        cross = std::max(cross, v ? s.x : s.y);
    }
    return v ? Vec2{cross + padding.horizontal(), main + padding.vertical()}
             : Vec2{main + padding.horizontal(), cross + padding.vertical()};
}

// ---- grid

void GridLayoutGroup::AppendSettings(std::vector<double>& out) const {
    out.insert(out.end(), {cellSize.x, cellSize.y, spacing.x, spacing.y, double(startCorner), double(startAxis),
                           double(constraint), double(constraintCount), double(controlChildSize)});
}

void GridLayoutGroup::CellCounts(int count, Vec2 ownSize, int& columns, int& rows) const {
    // Rounds up: 7 children in 3 columns take (7 + 2) / 3 = 3 rows, and no children take 0. Both
    // ways of getting the divisor below keep it at 1 or more.
    auto ceilDiv = [](int a, int b) { return (a + b - 1) / b; };
    int fixed = std::max(1, constraintCount);
    // How many cells fit along one side; a hair of slack so exact fits are not lost to rounding.
    auto fit = [](float inner, float cell, float gap) {
        float step = cell + gap;
        // n cells have n - 1 gaps, so one gap is added to the space before dividing: 320 with
        // cells of 100 and gaps of 10 gives 330 / 110 = 3. At least one cell is reported even if
        // it does not fit.
        return step <= 0 ? 1 : std::max(1, int(std::floor((inner + gap + 0.01f) / step)));
    };
    if (constraint == Constraint::FixedColumnCount) {
        columns = fixed;
        rows = ceilDiv(count, columns);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = fixed;
        columns = ceilDiv(count, rows);
    } else if (startAxis == Axis::Horizontal) {
        columns = fit(ownSize.x - padding.horizontal(), cellSize.x, spacing.x);
        rows = ceilDiv(count, columns);
    } else {
        rows = fit(ownSize.y - padding.vertical(), cellSize.y, spacing.y);
        columns = ceilDiv(count, rows);
    }
}

Vec2 GridLayoutGroup::Preferred(const std::vector<GameObject*>& kids, Vec2 ownSize) const {
    int columns = 0, rows = 0;
    CellCounts(int(kids.size()), ownSize, columns, rows);
    auto span = [](int cells, float cell, float gap) { return cells > 0 ? float(cells) * cell + float(cells - 1) * gap : 0.f; };
    Vec2 p{span(columns, cellSize.x, spacing.x) + padding.horizontal(), span(rows, cellSize.y, spacing.y) + padding.vertical()};
    // A flexible grid takes its line length from its rect: that side stays as it is.
    if (constraint == Constraint::Flexible) {
        if (startAxis == Axis::Horizontal) p.x = ownSize.x;
        else p.y = ownSize.y;
    }
    return p;
}

void GridLayoutGroup::Arrange(const std::vector<GameObject*>& kids, const Rect& inner) {
    const int n = int(kids.size());
    int columns = 0, rows = 0;
    // CellCounts takes off the padding itself, so it gets the full rect and not inner.
    CellCounts(n, gameObject()->rectSize(), columns, rows);
    // Only the cells in use are aligned: three thumbnails in a centred four-column grid are centred.
    int usedX = startAxis == Axis::Horizontal ? std::min(columns, n) : columns;
    int usedY = startAxis == Axis::Vertical ? std::min(rows, n) : rows;
    Vec2 block{float(usedX) * cellSize.x + float(usedX - 1) * spacing.x,
               float(usedY) * cellSize.y + float(usedY - 1) * spacing.y};
    Vec2 origin = AlignBlock(inner, block);
    const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        // With four columns filled by rows, child 5 lands in column 5 % 4 = 1 and row 5 / 4 = 1.
        int x = startAxis == Axis::Horizontal ? i % columns : i / rows;
        int y = startAxis == Axis::Horizontal ? i / columns : i % rows;  // counted from the top
        // Mirrored within the used cells, not the full column count, so a short single row still
        // begins at the block's right edge.
        if (fromRight) x = usedX - 1 - x;
        if (fromBottom) y = usedY - 1 - y;
        // Rows count down from the block's top while the corner is the cell's lower left: two rows
        // of 100 with gap 10 make a block of 210, with row 0 at 110 and row 1 at 0 above the
        // origin.
        Vec2 cell{origin.x + float(x) * (cellSize.x + spacing.x),
                  origin.y + block.y - float(y + 1) * cellSize.y - float(y) * spacing.y};
        Vec2 size = controlChildSize ? cellSize : kids[i]->rectSize();
        // Half the difference centres a child that keeps its own size: 60 in a cell of 100 moves
        // in by 20. A child larger than the cell sticks out evenly.
        PlaceChild(kids[i], cell + (cellSize - size) * 0.5f, size, controlChildSize, controlChildSize);
    }
}

// ---- fitter

void ContentSizeFitter::OnEnable() {
    auto* g = gameObject()->GetComponent<LayoutGroup>();
    if (!g)
        LogOnce(LogLevel::Warning, "fitter-no-group:" + gameObject()->Path(),
                Format("ContentSizeFitter on \"%s\": the object has no layout group to fit", gameObject()->Path().c_str()));
}

DUL_REGISTER(LayoutGroup) {
    t.field("padding", &LayoutGroup::padding)
        .field("childAlignment", &LayoutGroup::childAlignment)
        .method("SetDirty", &LayoutGroup::SetDirty);
}

DUL_REGISTER(HorizontalOrVerticalLayoutGroup) {
    t.base("LayoutGroup")
        .field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
}

// Rows and columns differ in IsVertical alone, so they register no fields of their own and name
// the shared base instead.
DUL_REGISTER(HorizontalLayoutGroup) { t.base("HorizontalOrVerticalLayoutGroup"); }
DUL_REGISTER(VerticalLayoutGroup) { t.base("HorizontalOrVerticalLayoutGroup"); }

DUL_REGISTER(GridLayoutGroup) {
    t.base("LayoutGroup")
        .field("cellSize", &GridLayoutGroup::cellSize)
        .field("spacing", &GridLayoutGroup::spacing)
        .field("startCorner", &GridLayoutGroup::startCorner)
        .field("startAxis", &GridLayoutGroup::startAxis)
        .field("constraint", &GridLayoutGroup::constraint)
        .field("constraintCount", &GridLayoutGroup::constraintCount)
        .field("controlChildSize", &GridLayoutGroup::controlChildSize);
}

DUL_REGISTER(ContentSizeFitter) {
    t.field("horizontalFit", &ContentSizeFitter::horizontalFit).field("verticalFit", &ContentSizeFitter::verticalFit);
}

}  // namespace dul
