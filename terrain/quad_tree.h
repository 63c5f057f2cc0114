#pragma once
// TQuadTree: a quadtree over the plan boxes of items named by an int32 id
// (the terrain's point and triangle indexes). The tree keeps no copy of a
// box: it asks its box source whenever it places, finds or pushes down an
// item, so an item must be removed before its box changes. The tree never
// owns its items.
//
//   struct Boxes { void Box(int32_t item, double& minX, double& minY,
//                           double& maxX, double& maxY) const; };
//
// Nodes: node n covers the square centre +- halfSpan; quadrant 0 lower left,
// 1 lower right, 2 upper left, 3 upper right; a coordinate on a centre line
// belongs to the right or upper side. An item lives in the deepest node whose
// square holds its whole box, except that a node keeps items in its own list
// until it holds NodeCapacity of them before it opens the child an item fits
// (Optimize pushes such items down into children opened since). Items that
// straddle a centre line stay at that node whatever its count.
//
// Invariants: every item of a child lies wholly in that child's quadrant;
// SubtreeCount of a node = its own items + its children's SubtreeCount; the
// root grows outward (doubling) until a new item fits.
//
// Depth bound: a node whose children would be smaller than MinChildSpan of
// the node keeps every item in its own list, so many items at one position
// (duplicate points) neither split for ever nor deepen the recursion beyond
// about 60 levels. An item whose box is not finite never grows the root: it
// is kept in the root's own list of odd items (OddItems), counted, walked
// and removed with the root's items.
//
// Nodes live in one pool and name their children by pool index (-1 none);
// freed nodes are reused. Not thread-safe; the terrain uses it on the main
// thread only.
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace vialtro {

class TGrx;

// The box filter of tree walks. In containment mode an item must lie inside
// the box, otherwise it must only meet it; borders count. Nodes smaller than
// MinD (FMinD) are thinned: a node with halfSpan in [FMinD, FMinD10) offers
// about QuadTreeThinning items of its subtree, a smaller one offers one.
struct TQuadTreeSearch {
    bool FContain = true;
    double FX1 = 0, FY1 = 0, FX2 = 0, FY2 = 0;
    double FMinD = 0;
    double FMinD10 = 0;

    TQuadTreeSearch() = default;
    TQuadTreeSearch(double X1, double Y1, double X2, double Y2) : FX1(X1), FY1(Y1), FX2(X2), FY2(Y2) {}
    // The view's visible world window, items inside it.
    explicit TQuadTreeSearch(TGrx& Grx);
    void SetMinD(double x)
    {
        FMinD = x;
        FMinD10 = 10 * x;
    }
    bool Valid(double minX, double minY, double maxX, double maxY) const
    {
        if (FContain)
            return minX >= FX1 && maxX <= FX2 && minY >= FY1 && maxY <= FY2;
        return minX <= FX2 && maxX >= FX1 && minY <= FY2 && maxY >= FY1;
    }
};

inline constexpr int32_t QuadTreeNodeCapacity = 1000;
inline constexpr double QuadTreeMinimumRootHalfSpan = 1.0;
inline constexpr int32_t QuadTreeThinning = 250;

template <class TBoxes>
class TQuadTree {
public:
    struct TQuadTreeNode {
        std::array<int32_t, 4> Children{-1, -1, -1, -1};
        double centerX = 0, centerY = 0, halfSpan = 0;
        std::vector<int32_t> Items;
        int32_t SubtreeCount = 0;
    };

    // The tree over the extent, the root's half span being
    // max(X2 - X1, Y2 - Y1) * 0.5 * a, at least 1.0.
    TQuadTree(const TBoxes& boxes, double X1, double Y1, double X2, double Y2, double a) : FBoxes(boxes)
    {
        double hs = std::max(X2 - X1, Y2 - Y1) * 0.5 * a;
        if (!(hs >= QuadTreeMinimumRootHalfSpan))
            hs = QuadTreeMinimumRootHalfSpan;
        double cx = (X1 + X2) / 2, cy = (Y1 + Y2) / 2;
        if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(hs)) {
            cx = cy = 0;
            hs = QuadTreeMinimumRootHalfSpan;
        }
        Root = NewNode(cx, cy, hs);
    }

    int32_t Root = -1;
    // Items with a box that is not finite, kept beside the root's own list.
    std::vector<int32_t> OddItems;

    const TQuadTreeNode& Node(int32_t n) const { return FNodes[static_cast<size_t>(n)]; }
    int32_t Count() const { return Node(Root).SubtreeCount + static_cast<int32_t>(OddItems.size()); }
    int32_t NodeCount(int32_t n) const { return Node(n).SubtreeCount; }
    bool Empty(int32_t n) const
    {
        const TQuadTreeNode& d = Node(n);
        return d.Items.empty() && d.Children[0] < 0 && d.Children[1] < 0 && d.Children[2] < 0 && d.Children[3] < 0;
    }

    // Quadrant of a box in node n; -1 when it straddles a centre line.
    int32_t QuadrantOf(int32_t n, double minX, double minY, double maxX, double maxY) const
    {
        const TQuadTreeNode& d = Node(n);
        int32_t h, v;
        if (maxX < d.centerX)
            h = 0;
        else if (minX >= d.centerX)
            h = 1;
        else
            return -1;
        if (maxY < d.centerY)
            v = 0;
        else if (minY >= d.centerY)
            v = 2;
        else
            return -1;
        return h + v;
    }

    // Growth direction of the root for a box: 0 right and up, 1 left and
    // up, 2 right and down, 3 left and down; -1 when the box fits.
    int32_t GrowQuadrant(double minX, double minY, double maxX, double maxY) const
    {
        const TQuadTreeNode& r = Node(Root);
        const double cx = r.centerX, cy = r.centerY, hs = r.halfSpan;
        int32_t h = -1;
        if (minX < cx - hs)
            h = 1;
        else if (maxX >= cx + hs)
            h = 0;
        if (h >= 0)
            return minY < cy - hs ? h + 2 : h;
        if (minY < cy - hs)
            return 2;
        if (maxY >= cy + hs)
            return 0;
        return -1;
    }

    void Add(int32_t item)
    {
        double x1, y1, x2, y2;
        FBoxes.Box(item, x1, y1, x2, y2);
        if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) {
            OddItems.push_back(item);
            return;
        }
        for (int32_t g; (g = GrowQuadrant(x1, y1, x2, y2)) >= 0;) {
            const TQuadTreeNode& r = Node(Root);
            const double cx = r.centerX, cy = r.centerY, hs = r.halfSpan;
            const double ncx = (g == 0 || g == 2) ? cx + hs : cx - hs;
            const double ncy = (g == 0 || g == 1) ? cy + hs : cy - hs;
            const int32_t old = Root;
            const int32_t nr = NewNode(ncx, ncy, 2 * hs);
            if (Empty(old)) {
                FreeNode(old);
            } else {
                FNodes[static_cast<size_t>(nr)].Children[static_cast<size_t>(g)] = old;
                FNodes[static_cast<size_t>(nr)].SubtreeCount = Node(old).SubtreeCount;
            }
            Root = nr;
        }
        NodeAdd(Root, item, x1, y1, x2, y2);
    }

    // False when the item is not found along its present box.
    bool Remove(int32_t item)
    {
        double x1, y1, x2, y2;
        FBoxes.Box(item, x1, y1, x2, y2);
        if (NodeRemove(Root, item, x1, y1, x2, y2))
            return true;
        return RemoveFrom(OddItems, item);
    }

    // Pushes items of every node's list into the children opened since they
    // arrived, then drops roots without own items that have a single child.
    void Optimize()
    {
        NodeOptimize(Root);
        for (;;) {
            const TQuadTreeNode& r = Node(Root);
            if (!r.Items.empty())
                break;
            int32_t only = -1, children = 0;
            for (int32_t c : r.Children)
                if (c >= 0) {
                    ++children;
                    only = c;
                }
            if (children != 1)
                break;
            const int32_t old = Root;
            FNodes[static_cast<size_t>(old)].Children = {-1, -1, -1, -1};
            FreeNode(old);
            Root = only;
        }
    }

    // Extents of the items (odd items excepted); +-DBL_MAX for an empty tree.
    double MinX() const { return NodeMin(Root, 0); }
    double MinY() const { return NodeMin(Root, 1); }
    double MaxX() const { return NodeMax(Root, 0); }
    double MaxY() const { return NodeMax(Root, 1); }

    // Calls action(node, position, item) for the items the filter takes (every
    // item without a filter): a node's children in order 0 to 3 first, then its
    // own items from last to first. Odd items come with the root's own items,
    // and only without a filter (they meet no box). An action that returns
    // bool ends the walk by returning true.
    template <class F>
    void ForEach(F&& action, const TQuadTreeSearch* filter = nullptr) const
    {
        if (NodeForEach(Root, action, filter))
            return;
        if (!filter)
            for (size_t i = OddItems.size(); i-- > 0;)
                if (Call(action, -1, static_cast<int32_t>(i), OddItems[i]))
                    return;
    }

    // The depth-first walk of a subtree: a node's own items, then its
    // children, the last pushed (highest quadrant) first. A step overshooting
    // one node's list carries over into the next node's.
    class TQuadTreeEnum {
    public:
        TQuadTreeEnum(const TQuadTree& tree, int32_t head) : Head(head), FTree(tree) {}
        int32_t Head;
        std::vector<int32_t> Nodes;
        int32_t Current = -1;
        int32_t Index = -1;
        int32_t Count() const { return FTree.NodeCount(Head); }
        // The next item, or -1 after the last.
        int32_t Next(int32_t skip)
        {
            if (Current < 0) {
                Current = Head;
                Index = 0;
            }
            while (Current >= 0 && Index >= static_cast<int32_t>(FTree.Node(Current).Items.size())) {
                const auto& d = FTree.Node(Current);
                Index -= static_cast<int32_t>(d.Items.size());
                for (int32_t c : d.Children)
                    if (c >= 0)
                        Nodes.push_back(c);
                if (Nodes.empty()) {
                    Current = -1;
                    Index = -1;
                } else {
                    Current = Nodes.back();
                    Nodes.pop_back();
                }
            }
            if (Current < 0)
                return -1;
            const int32_t item = FTree.Node(Current).Items[static_cast<size_t>(Index)];
            Index += skip;
            return item;
        }

    private:
        const TQuadTree& FTree;
    };

    // The smallest half span of a child that node n may open: children stop
    // where a square would be lost in the rounding of its coordinates.
    double MinChildSpan(int32_t n) const
    {
        const TQuadTreeNode& d = Node(n);
        const double m = std::max({1.0, std::fabs(d.centerX), std::fabs(d.centerY)});
        return m * 0x1p-40;
    }

private:
    int32_t NewNode(double cx, double cy, double hs)
    {
        int32_t n;
        if (!FFree.empty()) {
            n = FFree.back();
            FFree.pop_back();
            FNodes[static_cast<size_t>(n)] = TQuadTreeNode{};
        } else {
            n = static_cast<int32_t>(FNodes.size());
            FNodes.emplace_back();
        }
        TQuadTreeNode& d = FNodes[static_cast<size_t>(n)];
        d.centerX = cx;
        d.centerY = cy;
        d.halfSpan = hs;
        return n;
    }
    // Frees a node and its subtree.
    void FreeNode(int32_t n)
    {
        TQuadTreeNode& d = FNodes[static_cast<size_t>(n)];
        for (int32_t& c : d.Children)
            if (c >= 0) {
                FreeNode(c);
                c = -1;
            }
        d.Items.clear();
        d.Items.shrink_to_fit();
        d.SubtreeCount = 0;
        FFree.push_back(n);
    }
    int32_t OpenChild(int32_t n, int32_t q)
    {
        const TQuadTreeNode& d = Node(n);
        const double h = d.halfSpan / 2;
        const double cx = (q == 0 || q == 2) ? d.centerX - h : d.centerX + h;
        const double cy = (q == 0 || q == 1) ? d.centerY - h : d.centerY + h;
        const int32_t c = NewNode(cx, cy, h);  // may move the pool
        FNodes[static_cast<size_t>(n)].Children[static_cast<size_t>(q)] = c;
        return c;
    }

    void NodeAdd(int32_t n, int32_t item, double x1, double y1, double x2, double y2)
    {
        for (;;) {
            FNodes[static_cast<size_t>(n)].SubtreeCount++;
            const int32_t q = QuadrantOf(n, x1, y1, x2, y2);
            TQuadTreeNode& d = FNodes[static_cast<size_t>(n)];
            if (q < 0) {
                d.Items.push_back(item);
                return;
            }
            int32_t c = d.Children[static_cast<size_t>(q)];
            if (c < 0) {
                if (static_cast<int32_t>(d.Items.size()) < QuadTreeNodeCapacity || d.halfSpan / 2 < MinChildSpan(n)) {
                    d.Items.push_back(item);
                    return;
                }
                c = OpenChild(n, q);
            }
            n = c;
        }
    }

    static bool RemoveFrom(std::vector<int32_t>& items, int32_t item)
    {
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i] == item) {
                items[i] = items.back();
                items.pop_back();
                return true;
            }
        return false;
    }

    bool NodeRemove(int32_t n, int32_t item, double x1, double y1, double x2, double y2)
    {
        const int32_t q = QuadrantOf(n, x1, y1, x2, y2);
        if (q >= 0) {
            const int32_t c = Node(n).Children[static_cast<size_t>(q)];
            if (c >= 0) {
                const bool found = NodeRemove(c, item, x1, y1, x2, y2);
                if (Node(c).SubtreeCount == 0) {
                    FreeNode(c);
                    FNodes[static_cast<size_t>(n)].Children[static_cast<size_t>(q)] = -1;
                }
                if (found) {
                    FNodes[static_cast<size_t>(n)].SubtreeCount--;
                    return true;
                }
            }
        }
        if (RemoveFrom(FNodes[static_cast<size_t>(n)].Items, item)) {
            FNodes[static_cast<size_t>(n)].SubtreeCount--;
            return true;
        }
        return false;
    }

    void NodeOptimize(int32_t n)
    {
        for (size_t i = Node(n).Items.size(); i-- > 0;) {
            const int32_t item = Node(n).Items[i];
            double x1, y1, x2, y2;
            FBoxes.Box(item, x1, y1, x2, y2);
            const int32_t q = QuadrantOf(n, x1, y1, x2, y2);
            if (q < 0)
                continue;
            const int32_t c = Node(n).Children[static_cast<size_t>(q)];
            if (c < 0)
                continue;
            NodeAdd(c, item, x1, y1, x2, y2);
            std::vector<int32_t>& items = FNodes[static_cast<size_t>(n)].Items;
            items[i] = items.back();
            items.pop_back();
        }
        for (int32_t q = 0; q < 4; ++q) {
            const int32_t c = Node(n).Children[static_cast<size_t>(q)];
            if (c >= 0)
                NodeOptimize(c);
        }
    }

    // The smallest (sign 1) or largest (sign -1) item coordinate on an axis,
    // descending only into children whose square can improve it.
    double NodeExtreme(int32_t n, int axis, double sign) const
    {
        double r = DBL_MAX;  // in the signed frame: smaller is better
        const TQuadTreeNode& d = Node(n);
        for (int32_t item : d.Items) {
            double x1, y1, x2, y2;
            FBoxes.Box(item, x1, y1, x2, y2);
            const double v = sign > 0 ? (axis == 0 ? x1 : y1) : (axis == 0 ? x2 : y2);
            r = std::min(r, sign * v);
        }
        for (int32_t c : d.Children) {
            if (c < 0)
                continue;
            const TQuadTreeNode& k = Node(c);
            const double edge = sign * (axis == 0 ? k.centerX : k.centerY) - k.halfSpan;
            if (edge < r)
                r = std::min(r, sign * NodeExtreme(c, axis, sign));
        }
        return sign * r;
    }
    double NodeMin(int32_t n, int axis) const { return NodeExtreme(n, axis, 1.0); }
    double NodeMax(int32_t n, int axis) const { return NodeExtreme(n, axis, -1.0); }

    int32_t QuadrantMask(int32_t n, const TQuadTreeSearch& f) const
    {
        const TQuadTreeNode& d = Node(n);
        int32_t h = 0, v = 0;
        if (f.FX1 < d.centerX)
            h |= 0b0101;
        if (f.FX2 >= d.centerX)
            h |= 0b1010;
        if (f.FY1 < d.centerY)
            v |= 0b0011;
        if (f.FY2 >= d.centerY)
            v |= 0b1100;
        return h & v;
    }

    bool Accepts(const TQuadTreeSearch& f, int32_t item) const
    {
        double x1, y1, x2, y2;
        FBoxes.Box(item, x1, y1, x2, y2);
        return f.Valid(x1, y1, x2, y2);
    }

    template <class F>
    static bool Call(F& action, int32_t node, int32_t position, int32_t item)
    {
        if constexpr (std::is_same_v<decltype(action(node, position, item)), bool>)
            return action(node, position, item);
        else {
            action(node, position, item);
            return false;
        }
    }

    // True when node n's square, widened by more than the rounding of its
    // centre's halvings, lies in the filter's box: every item box of the
    // subtree then lies in it too, and passes the filter untested.
    bool Covers(const TQuadTreeSearch& f, int32_t n) const
    {
        const TQuadTreeNode& d = Node(n);
        const double h = d.halfSpan + 0x1p-30 * (d.halfSpan + std::fabs(d.centerX) + std::fabs(d.centerY));
        return d.centerX - h >= f.FX1 && d.centerX + h <= f.FX2 && d.centerY - h >= f.FY1 &&
               d.centerY + h <= f.FY2;
    }

    // True when the action ended the walk. `inside`: n's subtree is known to
    // lie in the filter's box.
    template <class F>
    bool NodeForEach(int32_t n, F& action, const TQuadTreeSearch* filter, bool inside = false) const
    {
        const TQuadTreeNode& d = Node(n);
        if (!filter) {
            for (int32_t c : d.Children)
                if (c >= 0 && NodeForEach(c, action, filter))
                    return true;
            for (size_t i = d.Items.size(); i-- > 0;)
                if (Call(action, n, static_cast<int32_t>(i), d.Items[i]))
                    return true;
            return false;
        }
        inside = inside || Covers(*filter, n);
        if (d.halfSpan >= filter->FMinD10) {
            const int32_t m = inside ? 0b1111 : QuadrantMask(n, *filter);
            for (int32_t q = 0; q < 4; ++q)
                if (d.Children[static_cast<size_t>(q)] >= 0 && (m >> q & 1) &&
                    NodeForEach(d.Children[static_cast<size_t>(q)], action, filter, inside))
                    return true;
            for (size_t i = d.Items.size(); i-- > 0;)
                if ((inside || Accepts(*filter, d.Items[i])) && Call(action, n, static_cast<int32_t>(i), d.Items[i]))
                    return true;
            return false;
        }
        TQuadTreeEnum e(*this, n);
        if (d.halfSpan >= filter->FMinD) {
            const int32_t count = e.Count();
            if (count <= 0)
                return false;
            const int32_t step = std::max(1, count / QuadTreeThinning);
            for (int32_t item; (item = e.Next(step)) >= 0;)
                if ((inside || Accepts(*filter, item)) && Call(action, e.Current, e.Index, item))
                    return true;
            return false;
        }
        const int32_t item = e.Next(1);
        return item >= 0 && Call(action, e.Current, e.Index, item);
    }

    TBoxes FBoxes;
    std::vector<TQuadTreeNode> FNodes;
    std::vector<int32_t> FFree;
};

}  // namespace vialtro
