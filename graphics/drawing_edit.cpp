// The edit operations of a drawing on a view's selection: join, simplify,
// replace arcs by points, explode, break, reverse, delete all, labels from
// attributes, text search and the SVG path text.
#include "graphics/drawing.h"

#include "core/case_fold.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_string.h"
#include "graphics/drawing_vertex.h"
#include "graphics/drawing_view.h"

#include <charconv>
#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <unordered_map>

namespace vialtro {

namespace {

// Serves twice: as Meet's limit on each axis and as the cell size of TEndIndex. First looks one
// cell to each side, which is enough only while a cell is no smaller than the tolerance.
constexpr double JoinTolerance = 1e-5;

// Keeps selection order and passes over items that are not lines. The result is a separate list of
// pointers, so a caller can clear the selection and still walk its lines.
std::vector<TDrawingLine*> SelectedLines(const IDrawingView& View)
{
    std::vector<TDrawingLine*> lines;
    for (TGrxItem* item : View.Selection())
        if (auto* line = dynamic_cast<TDrawingLine*>(item))
            lines.push_back(line);
    return lines;
}

// A value copy of a vertex, so a join can be assembled while the lines still hold their points.
// Bulge describes the segment from this vertex to the next, so reversing a line moves each bulge
// to the neighbouring vertex and flips its sign.
struct TJoinVertex {
    double X, Y, Z;
    bool PenUp;
    double Bulge;
};

// Compares X and Y only, so ends at different heights still meet. The limit applies per axis: a
// gap of 0.000009 in both X and Y meets although the diagonal distance is longer than the
// tolerance.
bool Meet(const TJoinVertex& a, const TJoinVertex& b)
{
    return std::fabs(a.X - b.X) < JoinTolerance && std::fabs(a.Y - b.Y) < JoinTolerance;
}

// The end points of the lines not yet taken, on a grid of the tolerance's
// size: the lines whose ends lie near a point, in selection order.
class TEndIndex {
public:
    void Add(int32_t line, const TJoinVertex& p) { FCells[Key(Cell(p.X), Cell(p.Y))].insert(line); }
    void Remove(int32_t line, const TJoinVertex& p) { FCells[Key(Cell(p.X), Cell(p.Y))].erase(line); }
    // The first line after `after` with an end in a cell next to the point.
    template <class Accept>
    int32_t First(const TJoinVertex& p, int32_t after, Accept&& accept) const
    {
        // Each of the nine cells yields its lowest accepted number above `after`, and the smallest
        // of these wins; -1 means that no line was accepted.
        int32_t best = -1;
        const int64_t cx = Cell(p.X), cy = Cell(p.Y);
        // Two values closer than the tolerance can still fall on either side of a cell border:
        // 0.000019 lies in cell 1 and 0.000021 in cell 2. Hence the neighbours are searched as
        // well as the point's own cell.
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dy = -1; dy <= 1; ++dy) {
                auto it = FCells.find(Key(cx + dx, cy + dy));
                if (it == FCells.end())
                    continue;
                for (auto j = it->second.upper_bound(after); j != it->second.end(); ++j) {
                    if (best >= 0 && *j >= best)
                        break;
                    // Neighbouring cells also hold ends up to almost two tolerances away, so the
                    // caller's test decides.
                    if (accept(*j)) {
                        best = *j;
                        break;
                    }
                }
            }
        return best;
    }

private:
    static int64_t Cell(double v)
    {
        const double c = std::floor(v / JoinTolerance);
        // Converting a double outside the int64_t range is undefined, so NaN, infinities and huge
        // values go to cell 0. The bound of 4e18 also leaves room for First to add and subtract 1.
        return std::isfinite(c) && std::fabs(c) < 4e18 ? static_cast<int64_t>(c) : 0;
    }
    static std::pair<int64_t, int64_t> Key(int64_t x, int64_t y) { return {x, y}; }
    struct THash {
        size_t operator()(const std::pair<int64_t, int64_t>& k) const
        {
            return std::hash<int64_t>()(k.first * 1000003 ^ k.second);
        }
    };
    std::unordered_map<std::pair<int64_t, int64_t>, std::set<int32_t>, THash> FCells;
};

std::vector<TJoinVertex> VerticesOf(const TDrawingLine& l)
{
    std::vector<TJoinVertex> v;
    v.reserve(l.Items.size());
    for (const auto& p : l.Items)
        v.push_back({p->x(), p->y(), p->z(), p->PenUp(), p->bulge()});
    return v;
}

// A number typed by the user, '.' as the decimal separator.
bool ParseAnswer(const std::string& text, double& v)
{
    size_t b = text.find_first_not_of(" \t"), e = text.find_last_not_of(" \t");
    if (b == std::string::npos)
        return false;
    const char* first = text.data() + b;
    const char* last = text.data() + e + 1;
    // from_chars refuses a leading plus sign, so it is stepped over here.
    if (*first == '+')
        ++first;
    const auto r = std::from_chars(first, last, v);
    // The number has to use up the whole text: "0,05" stops at the comma and is refused, as is
    // "1.5 m". from_chars also reads "inf" and "nan", which isfinite turns away.
    return r.ec == std::errc() && r.ptr == last && std::isfinite(v);
}

// A new line on the layer of `like` with its line attributes.
TDrawingLine* NewLineLike(const TDrawingLine& like)
{
    TDrawingLayer* layer = like.Layer();
    if (!layer)
        return nullptr;
    TDrawingLine* l = layer->NewLine();
    l->Color = like.Color;
    l->LWidth = like.LWidth;
    l->LType = like.LType;
    l->LTypeFactor = like.LTypeFactor;
    l->LTypeInvert = like.LTypeInvert;
    return l;
}

}  // namespace

// Takes each line in selection order as A and keeps attaching later lines that meet one of its
// ends, working on vertex copies. A then gets its points rebuilt in place, so the joined line is
// still the earliest one with its own layer and attributes. The whole join is one undo step.
void TDrawing::ConcatenateSelectedLines(IDrawingView& View)
{
    const std::vector<TDrawingLine*> work = SelectedLines(View);
    TProject* project = Project();
    if (project)
        project->AllGrxClearSelected();
    TUndo* undo = GetUndo();
    if (undo)
        undo->NewBlock(TranslateText("Ένωση γραμμών"));
    const int32_t n = static_cast<int32_t>(work.size());
    std::vector<std::vector<TJoinVertex>> verts(static_cast<size_t>(n));
    std::vector<bool> absorbed(static_cast<size_t>(n), false);
    std::vector<int32_t> order;
    TEndIndex ends;
    for (int32_t i = 0; i < n; ++i) {
        verts[static_cast<size_t>(i)] = VerticesOf(*work[static_cast<size_t>(i)]);
        if (!verts[static_cast<size_t>(i)].empty()) {
            ends.Add(i, verts[static_cast<size_t>(i)].front());
            ends.Add(i, verts[static_cast<size_t>(i)].back());
        }
    }
    // verts does not change after the index is built, so front and back still give the cells used
    // in Add.
    auto take = [&](int32_t j) {
        const std::vector<TJoinVertex>& v = verts[static_cast<size_t>(j)];
        if (!v.empty()) {
            ends.Remove(j, v.front());
            ends.Remove(j, v.back());
        }
    };
    for (int32_t i = 0; i < n; ++i) {
        if (absorbed[static_cast<size_t>(i)])
            continue;
        take(i);
        std::deque<TJoinVertex> a(verts[static_cast<size_t>(i)].begin(), verts[static_cast<size_t>(i)].end());
        if (a.empty())
            continue;
        bool modified = false;
        // Moves forward only, so the outcome depends on selection order. With A from 0 to 1, B
        // from 2 to 3 and C from 1 to 2, A skips B, takes C and does not go back for B, though the
        // chain now ends at 2.
        int32_t last = i;
        for (;;) {
            // The next line after the last one compared that meets one of
            // A's ends now: what the forward pass over B would find.
            auto meets = [&](int32_t j) {
                const std::vector<TJoinVertex>& b = verts[static_cast<size_t>(j)];
                return !absorbed[static_cast<size_t>(j)] && !b.empty() &&
                       (Meet(a.front(), b.front()) || Meet(a.back(), b.front()) || Meet(a.front(), b.back()) ||
                        Meet(a.back(), b.back()));
            };
            const int32_t j1 = ends.First(a.front(), last, meets), j2 = ends.First(a.back(), last, meets);
            const int32_t j = j1 < 0 ? j2 : (j2 < 0 ? j1 : std::min(j1, j2));
            if (j < 0)
                break;
            const std::vector<TJoinVertex>& b = verts[static_cast<size_t>(j)];
            const size_t k = b.size() - 1;
            if (!modified && undo) {
                // One record of A's earlier state restores it on undo.
                undo->AddAction(atModified, work[static_cast<size_t>(i)]);
            }
            modified = true;
            auto copy = [](const TJoinVertex& v, double bulge) { return TJoinVertex{v.X, v.Y, v.Z, v.PenUp, bulge}; };
            // The branch order settles lines that meet at both ends. Here B's segments are walked
            // backwards, so the bulge of b[t - 1] moves to b[t] with its sign changed: two
            // vertices with bulges 0.5 and 0 put b[1] in front with -0.5.
            if (Meet(a.front(), b.front())) {
                // B reversed before A: A starts with B's last vertex.
                for (size_t t = 1; t <= k; ++t)
                    a.push_front(copy(b[t], -b[t - 1].Bulge));
            } else if (Meet(a.back(), b.front())) {
                // A's old end vertex now starts B's first segment and needs that bulge. B's last
                // vertex gets 0 because nothing follows it.
                a.back().Bulge = b[0].Bulge;
                for (size_t t = 1; t <= k; ++t)
                    a.push_back(copy(b[t], t < k ? b[t].Bulge : 0));
            } else if (Meet(a.front(), b.back())) {
                for (size_t t = k; t-- > 0;)
                    a.push_front(copy(b[t], b[t].Bulge));
            } else {
                // B is appended backwards. With B's bulges 0.2, 0.4 and 0, A's old end takes -0.4,
                // b[1] takes -0.2 and b[0] takes 0.
                a.back().Bulge = k > 0 ? -b[k - 1].Bulge : a.back().Bulge;
                for (size_t t = k; t-- > 0;)
                    a.push_back(copy(b[t], t > 0 ? -b[t - 1].Bulge : 0));
            }
            absorbed[static_cast<size_t>(j)] = true;
            take(j);
            order.push_back(j);
            last = j;
        }
        if (modified) {
            TDrawingLine& line = *work[static_cast<size_t>(i)];
            line.Items.clear();
            line.Items.reserve(a.size());
            for (const TJoinVertex& v : a) {
                TDrawingVertexR* p = line.AddPoint(-1, v.X, v.Y, v.Z, v.PenUp);
                p->AssignBulge(v.Bulge);
            }
            line.SetLimitsInvalidated(true);
        }
    }
    // Removal waits until the joins are done, because the loop above still works with these
    // pointers. With undo, the atDeleted action stands in for RemoveItem.
    for (int32_t j : order) {
        TDrawingLine* b = work[static_cast<size_t>(j)];
        b->SetSelected(false);
        if (undo)
            undo->AddAction(atDeleted, b);
        else if (TDrawingLayer* layer = b->Layer())
            layer->RemoveItem(b);
    }
    if (undo)
        undo->BlockDone();
}

namespace {

// Simplify and DeCurve: the question, then each line changed and reported.
template <class Change>
void ChangeSelectedLines(TDrawing& d, IDrawingView& View, const char* Caption, const char* Prompt,
                         const char* Initial, const char* Block, const char* Message, Change&& change)
{
    if (!TDrawing::InputQuery)
        return;
    std::string answer = Initial;
    if (!TDrawing::InputQuery(TranslateText(Caption), TranslateText(Prompt), answer))
        return;
    double value;
    // A refused answer leaves before the undo block opens, so it adds no empty step.
    if (!ParseAnswer(answer, value)) {
        ShowMessageBox(TranslateTextFmt("Το \"%s\" δεν είναι αριθμός.", {answer}), TMsgKind::Error);
        return;
    }
    const std::vector<TDrawingLine*> lines = SelectedLines(View);
    TUndo* undo = d.GetUndo();
    if (undo)
        undo->NewBlock(TranslateText(Block));
    if (TProject* project = d.Project())
        project->AllGrxClearSelected();
    for (TDrawingLine* l : lines) {
        // Both the old count and the undo record have to be taken before `change` alters the line
        // in place.
        const int32_t before = l->Count();
        if (undo)
            undo->AddAction(atModified, l);
        change(*l, value);
        View.AddFormMessage(TranslateTextFmt(Message, {before, l->Count()}));
    }
    if (undo)
        undo->BlockDone();
}

}  // namespace

void TDrawing::SimplifySelected(IDrawingView& View)
{
    const bool one = View.Selection().size() == 1;
    ChangeSelectedLines(*this, View, "Απλοποίηση γραμμής", "Απόσταση από χορδή για απαλοιφή σημείων", "0.05",
                        one ? "Απλοποίηση γραμμής" : "Απλοποίηση γραμμών",
                        "Έγινε απλοποίηση γραμμής. Σημεία παλιάς γραμμής: %d, Νέας Γραμμή: %d",
                        [](TDrawingLine& l, double v) { l.Simplify(v); });
}

void TDrawing::DeCurveSelected(IDrawingView& View)
{
    ChangeSelectedLines(*this, View, "Απλοποίηση καμπυλών γραμμής", "Απόσταση σημείων στο κυκλικό τόξο", "1.0",
                        "Απλοποίηση καμπυλών γραμμής",
                        "Έγινε απλοποίηση καμπυλών γραμμής. Σημεία παλιάς γραμμής: %d, Νέας Γραμμή: %d",
                        [](TDrawingLine& l, double v) { l.DeCurve(v); });
}

// The original keeps its first segment and each further one becomes a new line. A closed line of 4
// points keeps 0-1 and gives 1-2, 2-3 and 3-0; a line with 2 points or fewer stays whole.
void TDrawing::ExplodeSelectedLines(IDrawingView& View)
{
    const std::vector<TDrawingLine*> lines = SelectedLines(View);
    TUndo* undo = GetUndo();
    if (undo)
        undo->NewBlock(TranslateText(lines.size() == 1 ? "Σπάσιμο γραμμής" : "Σπάσιμο γραμμών"));
    for (TDrawingLine* l : lines) {
        // The pieces are built without bulges, so an arc would turn into its chord.
        if (l->HasBulges()) {
            View.AddFormMessage(TranslateText("Μία γραμμή έχει τόξα και παραλείπεται."));
            continue;
        }
        if (undo)
            undo->AddAction(atModified, l);
        const int32_t n = l->Count();
        if (n <= 2)
            continue;
        auto piece = [&](int32_t from, int32_t to) {
            TDrawingLine* p = NewLineLike(*l);
            if (!p)
                return;
            for (int32_t v : {from, to})
                p->AddPoint(-1, l->GetPointX(v), l->GetPointY(v), l->GetPointZ(v), false);
            if (undo)
                undo->AddAction(atCreated, p);
        };
        for (int32_t k = 1; k <= n - 2; ++k)
            piece(k, k + 1);
        // The closing segment of a closed line is a piece too.
        if (l->Closed)
            piece(n - 1, 0);
        // Runs only after the pieces have read their points, and from the end, so the remaining
        // indices stay valid.
        for (int32_t k = n - 1; k >= 2; --k)
            l->DeletePoint(k);
        l->SetClosed(false);
        l->SetLimitsInvalidated(true);
        l->ReCalcLimits();
    }
    if (undo)
        undo->BlockDone();
    if (TProject* project = Project())
        project->AllGrxClearSelected();
}

void TDrawing::BreakSelectedLine(IDrawingView& View)
{
    auto* l = dynamic_cast<TDrawingLine*>(View.CurrentItem());
    if (!l)
        return;
    const int32_t k = View.CurrentData().Item, n = l->Count();
    if (k < 0 || k >= n || (!l->Closed && (k == 0 || k == n - 1)))
        return;
    TUndo* undo = GetUndo();
    if (undo) {
        undo->NewBlock(TranslateText("Σπάσιμο γραμμής"));
        undo->AddAction(atModified, l);
    }
    TDrawingLine* p = NewLineLike(*l);
    if (!p) {
        if (undo)
            undo->BlockDone();
        return;
    }
    // Vertex k ends up in both lines: breaking an open line of 5 points at 2 leaves 0, 1, 2 in l
    // and puts 2, 3, 4 into p. For a closed line p also gets point 0 at its end and so carries the
    // old closing segment.
    for (int32_t v = k; v < n; ++v) {
        TDrawingVertexR* c = p->AddPoint(-1, l->GetPointX(v), l->GetPointY(v), l->GetPointZ(v), false);
        // The last vertex of an open line starts no segment; on a closed one its bulge shapes the
        // closing segment and must go along.
        if (l->Closed || v < n - 1)
            c->AssignBulge(l->Items[static_cast<size_t>(v)]->bulge());
    }
    for (int32_t v = n - 1; v > k; --v)
        l->DeletePoint(v);
    // Vertex k is now l's end; its bulge has moved to p with the segment.
    l->Items[static_cast<size_t>(k)]->AssignBulge(0);
    if (l->Closed) {
        p->AddPoint(-1, l->GetPointX(0), l->GetPointY(0), l->GetPointZ(0), false);
        l->SetClosed(false);
    }
    l->SetLimitsInvalidated(true);
    if (undo) {
        undo->AddAction(atCreated, p);
        undo->BlockDone();
    }
    if (TProject* project = Project())
        project->AllGrxClearSelected();
}

void TDrawing::ReverseLines(IDrawingView& View)
{
    for (TDrawingLine* l : SelectedLines(View))
        l->ReverseLine();
}

void TDrawing::DeleteAll()
{
    TUndo* undo = GetUndo();
    if (undo)
        undo->NewBlock(TranslateText("Διαγραφή όλων των στοιχείων Σχεδίου."));
    for (auto it = LayerList.rbegin(); it != LayerList.rend(); ++it)
        (*it)->DeleteAll();
    if (undo)
        undo->BlockDone();
}

TDrawingString* TDrawing::PlaceLabelForAttribute(TDrawingItem& Item, const std::string&,
                                                 const std::string& AttribValue)
{
    TDrawingLayer* layer = Item.Layer();
    if (!layer)
        return nullptr;
    if (Item.GetLimitsInvalidated())
        Item.ReCalcLimits();
    const TRealPoint c = Item.GetBarycenter();
    TDrawingString* t = layer->NewString();
    t->SetText(AttribValue);
    t->SetX(c.xi);
    t->SetY(c.yi);
    return t;
}

void TDrawing::CreateLabelsFromAttribute(const std::string& AttribName)
{
    TProject* project = Project();
    if (!project)
        return;
    // The labels are made after the walk: a new text is an item too.
    std::vector<std::pair<TDrawingItem*, std::string>> labels;
    for (const auto& [object, attributes] : project->ItemAttributes) {
        // The map's keys are const, but placing a label may recalculate the item's limits.
        auto* item = dynamic_cast<TDrawingItem*>(const_cast<TCloneable*>(object));
        if (!item || !item->IsDrawingItem())
            continue;
        for (const TAttribute& a : attributes) {
            if (a.Name != AttribName)
                continue;
            std::string text;
            if (const auto* s = std::get_if<std::string>(&a.Value))
                text = *s;
            else if (const auto* u = std::get_if<uint32_t>(&a.Value))
                text = std::to_string(*u);
            else {
                char buf[64];
                // std::get throws for any further alternative, so a new attribute type needs its
                // own branch here. to_chars writes the shortest text that reads back to the same
                // value, 0.1 as "0.1".
                auto r = std::to_chars(buf, buf + sizeof buf, std::get<double>(a.Value));
                text.assign(buf, r.ptr);
            }
            labels.emplace_back(item, std::move(text));
        }
    }
    // One step of every label made.
    TUndo* undo = labels.empty() ? nullptr : GetUndo();
    if (undo)
        undo->NewBlock(TranslateText("Δημιουργία label από πρόσθετες ιδιότητες"));
    for (auto& [item, text] : labels)
        if (TDrawingString* label = PlaceLabelForAttribute(*item, AttribName, text); label && undo)
            undo->AddAction(atCreated, label);
    if (undo)
        undo->BlockDone();
}

TDrawingString* TDrawing::SearchForString(const std::string& Str, const TDrawingItem* LastItemFound) const
{
    const std::string needle = FoldCase(Str);
    auto matches = [&](const TDrawingItem& item) {
        const auto* t = dynamic_cast<const TDrawingString*>(&item);
        return t && FoldCase(t->Text).find(needle) != std::string::npos;
    };
    size_t startLayer = 0, startItem = 0;
    // Only a text serves as a starting point; null or another kind of item starts the search at
    // the beginning. The dynamic_cast looks into the object, so it must still exist.
    const bool fromText = dynamic_cast<const TDrawingString*>(LastItemFound) != nullptr;
    if (fromText)
        for (size_t l = 0; l < LayerList.size(); ++l) {
            const auto& items = LayerList[l]->List;
            for (size_t i = 0; i < items.size(); ++i)
                if (items[i].get() == LastItemFound) {
                    startLayer = l;
                    startItem = i + 1;
                }
        }
    // The first pass runs from behind the last hit to the end, the second over everything, so a
    // search goes round: with hits at items 2 and 5 and the last one 5, it returns 2. A single hit
    // is found again.
    for (int pass = 0; pass < (fromText ? 2 : 1); ++pass) {
        for (size_t l = startLayer; l < LayerList.size(); ++l) {
            const auto& items = LayerList[l]->List;
            for (size_t i = l == startLayer ? startItem : 0; i < items.size(); ++i)
                if (matches(*items[i]))
                    return static_cast<TDrawingString*>(items[i].get());
        }
        startLayer = startItem = 0;
    }
    return nullptr;
}

std::string TDrawing::CreateString(IDrawingView& View) const
{
    std::string path;
    bool based = false;
    double bx = 0, by = 0;
    for (TDrawingLine* l : SelectedLines(View)) {
        if (l->Count() == 0)
            continue;
        // The first line with points gives one base for the whole path, so the lines keep their
        // positions relative to each other.
        if (!based) {
            bx = l->GetPointX(0);
            by = l->GetPointY(0);
            based = true;
        }
        path += l->GetAsSvgString(bx, by);
    }
    ShowMessageBox(TranslateText("Αλφαριθμητικό") + ": " + path, TMsgKind::Information);
    return path;
}

}  // namespace vialtro
