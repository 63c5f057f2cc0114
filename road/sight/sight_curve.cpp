/*
 * Keeps a linked node list and its pool in step, moves curves to and from streams, dump files and
 * drawings, and does the distance and look-up arithmetic. Nodes enter through AcquireNode and
 * leave through ReleaseNode, which alone change the count. Clear, RemoveDuplicates and the
 * simplifier all delete through DeleteNodeRange, so a pointer to a deleted node must not be used
 * again. Both loaders clear the curve first and then append node by node. The offset functions all
 * end in SegmentOffsetOfXY.
 */
#include "road/sight/sight_curve.h"

#include "document/field_stream.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "core/real_point.h"
#include "road/road_stream.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>

namespace vialtro::sight {

namespace {

vcTVector2 V(double x, double y)
{
    vcTVector2 v;
    v.X = x;
    v.Y = y;
    return v;
}

}  // namespace

TCurve::TCurve(int PoolSize) : fPool(static_cast<size_t>(std::max(PoolSize, 0)), nullptr) {}

TCurve::~TCurve()
{
    // Clear puts live nodes back into the pool as far as there is room, and the loop then frees
    // what the pool holds. Run first, the loop would miss them.
    Clear();
    for (int i = 0; i < fAvailableInPool; ++i)
        delete fPool[static_cast<size_t>(i)];
}

pCurveNode TCurve::AcquireNode()
{
    pCurveNode n = nullptr;
    if (fAvailableInPool > 0) {
        // The pool is a stack: the node released last comes out first. It still carries its old
        // links, marks and chainage, so it is reset before use.
        n = fPool[static_cast<size_t>(--fAvailableInPool)];
        fPool[static_cast<size_t>(fAvailableInPool)] = nullptr;
        *n = TCurveNode{};
    } else {
        n = new TCurveNode;
    }
    ++fCount;
    return n;
}

// Only stores or frees the node; the caller reads its links beforehand and relinks the neighbours.
// Once a pool of 2 is full, a third released node is deleted.
void TCurve::ReleaseNode(pCurveNode Node)
{
    if (fAvailableInPool < static_cast<int>(fPool.size()))
        fPool[static_cast<size_t>(fAvailableInPool++)] = Node;
    else
        delete Node;
    --fCount;
}

pCurveNode TCurve::AddAfterLast(const vcTVector2& APoint)
{
    if (!fLast)
        return AddBeforeFirst(APoint);
    return AddAfter(fLast, APoint);
}

void TCurve::AddAfterLast(double x, double y) { AddAfterLast(V(x, y)); }

pCurveNode TCurve::AddBeforeFirst(const vcTVector2& APoint)
{
    if (fFirst)
        return AddBefore(fFirst, APoint);
    pCurveNode n = AcquireNode();
    n->fPoint = APoint;
    fFirst = fLast = n;
    return n;
}

pCurveNode TCurve::AddBeforeFirst(double x, double y) { return AddBeforeFirst(V(x, y)); }

// ACurveNode must be a node of this curve, not null. Its old successor is linked to the new node
// before ACurveNode->fNext is overwritten.
pCurveNode TCurve::AddAfter(pCurveNode ACurveNode, const vcTVector2& APoint)
{
    pCurveNode n = AcquireNode();
    n->fPoint = APoint;
    n->fPrev = ACurveNode;
    n->fNext = ACurveNode->fNext;
    if (ACurveNode->fNext)
        ACurveNode->fNext->fPrev = n;
    ACurveNode->fNext = n;
    if (fLast == ACurveNode)
        fLast = n;
    return n;
}

pCurveNode TCurve::AddBefore(pCurveNode ACurveNode, const vcTVector2& APoint)
{
    pCurveNode n = AcquireNode();
    n->fPoint = APoint;
    n->fNext = ACurveNode;
    n->fPrev = ACurveNode->fPrev;
    if (ACurveNode->fPrev)
        ACurveNode->fPrev->fNext = n;
    ACurveNode->fPrev = n;
    if (fFirst == ACurveNode)
        fFirst = n;
    return n;
}

int TCurve::DeleteNodeRange(pCurveNode FromCurveNode, pCurveNode ToCurveNode)
{
    if (!FromCurveNode || !ToCurveNode)
        return 0;
    // Both outer neighbours are read before anything is released, because ReleaseNode may delete
    // the ends of the range. A null neighbour means the range touched that end, so fFirst or fLast
    // moves.
    pCurveNode before = FromCurveNode->fPrev;
    pCurveNode after = ToCurveNode->fNext;
    int n = 0;
    for (pCurveNode p = FromCurveNode; p;) {
        pCurveNode next = p->fNext;
        const bool last = p == ToCurveNode;
        ReleaseNode(p);
        ++n;
        if (last)
            break;
        p = next;
    }
    if (before)
        before->fNext = after;
    else
        fFirst = after;
    if (after)
        after->fPrev = before;
    else
        fLast = before;
    return n;
}

void TCurve::Clear()
{
    if (fFirst)
        DeleteNodeRange(fFirst, fLast);
}

void TCurve::Reverse()
{
    if (!fFirst)
        return;
    // The end chainages are saved before the loop overwrites them. Between 100 and 180, a node at
    // 130 gets 180 - 130 + 100 = 150.
    const double a = fFirst->fXth, b = fLast->fXth;
    for (pCurveNode p = fFirst; p;) {
        pCurveNode next = p->fNext;
        std::swap(p->fPrev, p->fNext);
        p->fXth = b - p->fXth + a;
        p = next;
    }
    std::swap(fFirst, fLast);
}

void TCurve::RemoveDuplicates(double Tolerance)
{
    // After a deletion p stays, so the next node is measured against the one that was kept and a
    // run of close points cannot creep away. With tolerance 0.01 and X at 0, 0.006 and 0.012 on
    // equal Y, 0.006 goes and 0.012 stays.
    for (pCurveNode p = fFirst; p;) {
        pCurveNode q = p->fNext;
        if (!q)
            break;
        const auto near = [Tolerance](double u, double v) {
            double tol = Tolerance;
            // Tolerance 0 scales with the coordinate: at 500000 it allows 5e-7, while near zero
            // the floor of 1e-12 applies.
            if (tol == 0)
                tol = std::max(1e-12, 1e-12 * std::min(std::fabs(u), std::fabs(v)));
            return std::fabs(u - v) <= tol;
        };
        if (near(p->fPoint.X, q->fPoint.X) && near(p->fPoint.Y, q->fPoint.Y))
            DeleteNodeRange(q, q);
        else
            p = q;
    }
}

void TCurve::Point(int i, double& X, double& Y) const
{
    pCurveNode p = fFirst;
    for (int k = 0; k < i && p; ++k)
        p = p->fNext;
    X = p ? p->fPoint.X : Undefined;
    Y = p ? p->fPoint.Y : Undefined;
}

// ---- stream and dump file ----

namespace {
// Three doubles and two flag bytes, 26 in all. This must match what SaveToStream writes per node,
// or LoadFromStream checks the count against a wrong length.
constexpr int32_t NodeBytes = 8 + 8 + 8 + 1 + 1;
}

void TCurve::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    w.Int32(fCount);
    for (pCurveNode p = fFirst; p; p = p->fNext) {
        w.Double(p->fPoint.X);
        w.Double(p->fPoint.Y);
        w.Double(p->fXth);
        w.Bool(p->fInvalid);
        w.Bool(p->fEnforcedByCliping);
    }
}

bool TCurve::LoadFromStream(TStream& St)
{
    Clear();
    TFieldReader r(St, RecordRemaining(St));
    const int32_t count = r.Count(NodeBytes);
    if (count < 0)
        return false;
    for (int32_t k = 0; k < count; ++k) {
        const double x = r.Double(), y = r.Double(), xth = r.Double();
        const uint8_t invalid = r.Byte(), clipped = r.Byte();
        // Tested before the node is added, so a record cut off inside a node leaves only whole
        // nodes.
        if (!r.Complete())
            return false;
        pCurveNode n = AddAfterLast(V(x, y));
        n->fXth = xth;
        n->fInvalid = invalid != 0;
        n->fEnforcedByCliping = clipped != 0;
    }
    return r.Complete();
}

bool TCurve::GenerateDumpFile(const std::string& AFile) const
{
    std::ofstream out(AFile, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    char buf[64];
    const auto put = [&](double v) {
        // Gives the shortest text that reads back to the same double, whatever the locale. At most
        // 24 characters long, it fits buf and the loader's field limit.
        const auto res = std::to_chars(buf, buf + sizeof buf, v);
        out.write(buf, res.ptr - buf);
    };
    for (pCurveNode p = fFirst; p; p = p->fNext) {
        put(p->fPoint.X);
        out.put(',');
        put(p->fPoint.Y);
        out.write(p->fInvalid ? ",1\n" : ",0\n", 3);
    }
    // Flushed before the state is read; otherwise an error on still buffered text would go
    // unreported.
    out.flush();
    return static_cast<bool>(out);
}

bool TCurve::LoadFromDumpFile(const std::string& AFile)
{
    Clear();
    std::ifstream in(AFile, std::ios::binary);
    if (!in)
        return false;
    constexpr size_t FieldLimit = 30;
    // One field: up to ',', a line feed or the end of the file. False for
    // a field longer than the limit; empty at the end of the file.
    std::string field;
    bool atEnd = false;
    const auto next = [&]() {
        field.clear();
        int c;
        while ((c = in.get()) != EOF) {
            if (c == ',' || c == '\n')
                return true;
            if (field.size() >= FieldLimit)
                return false;
            field.push_back(static_cast<char>(c));
        }
        atEnd = true;
        return true;
    };
    // The whole trimmed field has to be a number, so 1.5x is refused. from_chars accepts no
    // leading plus sign, hence its removal.
    const auto number = [&](double& v) {
        std::string_view s(field);
        while (!s.empty() && (s.back() == '\r' || s.back() == ' '))
            s.remove_suffix(1);
        while (!s.empty() && s.front() == ' ')
            s.remove_prefix(1);
        if (!s.empty() && s.front() == '+')
            s.remove_prefix(1);
        const auto res = std::from_chars(s.data(), s.data() + s.size(), v);
        return res.ec == std::errc() && res.ptr == s.data() + s.size();
    };
    for (;;) {
        double x = 0, y = 0;
        if (!next())
            return false;
        // Nothing before the end of the file is the normal end after a final line feed. An empty
        // line in between fails as a number.
        if (field.empty() && atEnd)
            return true;
        if (!number(x) || atEnd || !next() || !number(y))
            return false;
        if (atEnd)
            return false;
        if (!next())
            return false;
        std::string flag = field;
        while (!flag.empty() && (flag.back() == '\r' || flag.back() == ' '))
            flag.pop_back();
        pCurveNode n = AddAfterLast(V(x, y));
        n->fInvalid = flag != "0";
        if (atEnd)
            return true;
    }
}

// ---- offsets ----

double SegmentOffsetOfXY(double Qx, double Qy, double Ax, double Ay, double Bx, double By, double& t)
{
    const double dx = Bx - Ax, dy = By - Ay;
    const double l2 = dx * dx + dy * dy;
    // Written as a negation so that a NaN length also ends here instead of reaching the division.
    if (!(l2 > 0)) {
        t = 0;
        return std::hypot(Qx - Ax, Qy - Ay);
    }
    // For A (0,0), B (10,0) and Q (4,-3), t is 40 / 100 = 0.4 and the offset 30 / 10 = 3, to the
    // right. t is not clamped: outside 0 to 1 the offset is still measured from the endless line.
    t = ((Qx - Ax) * dx + (Qy - Ay) * dy) / l2;
    return ((Qx - Ax) * dy - (Qy - Ay) * dx) / std::sqrt(l2);
}

double SegmentOffsetOfPoint(const vcTVector2& Q, const vcTVector2& A, const vcTVector2& B, double& t)
{
    return SegmentOffsetOfXY(Q.X, Q.Y, A.X, A.Y, B.X, B.Y, t);
}

double ChordOffsetOfNode(const TCurveNode& A, const TCurveNode& B, const TCurveNode& Q, double& t)
{
    return SegmentOffsetOfPoint(Q.fPoint, A.fPoint, B.fPoint, t);
}

double ChordDistanceOfNode(const TCurveNode& A, const TCurveNode& B, const TCurveNode& Q)
{
    double t;
    return ChordOffsetOfNode(A, B, Q, t);
}

// ---- look-up ----

double TXYLookup::ValueAt(double x) const
{
    const size_t n = fValues.size();
    if (n == 0)
        return Undefined;
    if (x < fValues[0].X || n == 1)
        return fValues[0].Y;
    if (x > fValues[n - 1].X)
        return fValues[n - 1].Y;
    // Searches intervals, not entries: mid stands for the stretch from entry mid - 1 to mid, so lo
    // starts at 1. With (0,10), (10,20), (20,40) and x 15, lo moves to 2 and the result is 20 + 20
    // * 5 / 10 = 30.
    size_t lo = 1, hi = n - 1;
    while (lo <= hi) {
        const size_t mid = (lo + hi) / 2;
        const vcTVector2& a = fValues[mid - 1];
        const vcTVector2& b = fValues[mid];
        if (std::fabs(x - a.X) < fFloatError)
            return a.Y;
        if (std::fabs(x - b.X) < fFloatError)
            return b.Y;
        if (a.X > x)
            hi = mid - 1;
        else if (x > b.X)
            lo = mid + 1;
        else {
            const double w = b.X - a.X;
            // Two entries at one X (within the float error handled above,
            // else equal): the first one's value, never a division by zero.
            if (!(w > 0))
                return a.Y;
            return a.Y + (b.Y - a.Y) * (x - a.X) / w;
        }
    }
    return fValues[std::min(lo, n - 1)].Y;
}

// ---- simplifier ----

void TDouglasPeuckerCurveSimplifier::Simplify()
{
    if (!fCurve || fCurve->Count() < 2)
        return;
    for (pCurveNode p = fCurve->First(); p; p = p->fNext)
        p->fDouglasPeuckerMark = false;
    // The ends are never candidates below, so without these marks the final pass would delete
    // them.
    fCurve->First()->fDouglasPeuckerMark = true;
    fCurve->Last()->fDouglasPeuckerMark = true;
    // An explicit stack instead of recursion: a long curve must not run
    // out of stack.
    std::vector<std::pair<pCurveNode, pCurveNode>> work{{fCurve->First(), fCurve->Last()}};
    while (!work.empty()) {
        const auto [a, b] = work.back();
        work.pop_back();
        pCurveNode far = nullptr;
        double best = -1;
        for (pCurveNode p = a->fNext; p && p != b; p = p->fNext) {
            const double d = std::fabs(ChordDistanceOfNode(*a, *b, *p));
            if (d > best) {
                best = d;
                far = p;
            }
        }
        // The farthest node stays and splits the stretch in two. When even it is no farther than
        // the tolerance, the nodes between a and b stay unmarked and are deleted.
        if (far && best > fTolerance) {
            far->fDouglasPeuckerMark = true;
            work.emplace_back(far, b);
            work.emplace_back(a, far);
        }
    }
    for (pCurveNode p = fCurve->First(); p;) {
        pCurveNode next = p->fNext;
        if (!p->fDouglasPeuckerMark)
            fCurve->DeleteNodeRange(p, p);
        p = next;
    }
}

void TCurve::ExportToDrawing(TDrawingLayer& Layer) const
{
    if (!fFirst)
        return;
    TDrawingLine* line = Layer.NewLine();
    for (pCurveNode n = fFirst; n; n = n->fNext)
        line->AddPoint(-1, n->fPoint.X, n->fPoint.Y, 0, false);
    line->ReCalcLimits();
}

std::vector<TCurveNodeValue> CurveNodeValues(const TRoadSightCurve& Curve)
{
    std::vector<TCurveNodeValue> nodes;
    // Walking the links keeps the invalid marks and avoids Point, which starts from the first node
    // at each call.
    if (const auto* c = dynamic_cast<const TCurve*>(&Curve)) {
        nodes.reserve(static_cast<size_t>(std::max(c->Count(), 0)));
        for (pCurveNode n = c->First(); n; n = n->fNext)
            nodes.push_back({n->fPoint.X, n->fPoint.Y, n->fInvalid});
    } else {
        nodes.reserve(static_cast<size_t>(std::max(Curve.Count(), 0)));
        for (int i = 0; i < Curve.Count(); ++i) {
            double x = 0, y = 0;
            Curve.Point(i, x, y);
            nodes.push_back({x, y, false});
        }
    }
    return nodes;
}

}  // namespace vialtro::sight
