// The inspector registrations of drawing layers, items and vertices.
#include "graphics/drawing_properties.h"

#include "core/translate.h"
#include "engine/image.h"
#include "document/project.h"
#include "graphics/drawing_circle.h"
#include "graphics/drawing_ellipse.h"
#include "graphics/drawing_image.h"
#include "graphics/drawing_kloth.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_point.h"
#include "graphics/drawing_string.h"
#include "graphics/drawing_vertex.h"
#include "graphics/drawing_view.h"
#include "graphics/polygon_pattern.h"
#include "graphics/polygon_pattern_library.h"
#include "graphics/project_polygon_patterns.h"

namespace vialtro {

namespace {

using K = TDrawingPropertyKind;
using V = TDrawingPropertyValue;

// Kept untranslated; each use passes it through TranslateText. The item overrides open this page
// again after TDrawingItem::RegisterProperties has closed it.
const char* const StandardPage = "Γενικά#Standard#";

// Reads the alternative T out of a property value without ever throwing. A mismatch yields T{},
// that is 0, false or an empty string, with one exception: an int32 is widened when a double is
// wanted. So an int32 7 read as double gives 7.0, while a double 7.5 read as int32 gives 0.
template <class T>
T As(const V& v)
{
    if (const T* p = std::get_if<T>(&v))
        return *p;
    if constexpr (std::is_same_v<T, double>) {
        if (const int32_t* i = std::get_if<int32_t>(&v))
            return *i;
    }
    return T{};
}

// Leaves the setter null, which is what makes an entry read-only, and also the two per-row slots
// that RegisterMultiProperties uses. The caption is translated here, so callers pass the raw text.
void AddRO(IDrawingPropertySink& s, const char* caption, K kind, std::function<V()> get)
{
    s.Add({TranslateText(caption), kind, std::move(get), nullptr, nullptr, nullptr});
}

// Wraps the typed setter in one that takes a property value and converts it with As. Callers have
// to name T, since it cannot be deduced from a lambda. T must be the type the editor delivers for
// this kind, or the setter receives the default value of T instead.
template <class T>
void AddRW(IDrawingPropertySink& s, const char* caption, K kind, std::function<V()> get, std::function<void(T)> set)
{
    s.Add({TranslateText(caption), kind, std::move(get), [set](const V& v) { set(As<T>(v)); }, nullptr, nullptr});
}

// The pattern of a list entry's full name: the system list, then the project's own.
TPolygonPattern* PatternByFullName(const std::string& name, const TCloneable& owner)
{
    // The first match wins, so these three come before a library or project pattern that bears the
    // same full name. The names compared are the ones the getters of the pattern entries return,
    // which lets a chosen entry find its way back to the object.
    for (TPolygonPattern* p : {&ByLayerPolygonPattern(), &NonePolygonPattern(), &SolidPolygonPattern()})
        if (p->GetFullName() == name)
            return p;
    for (TPolygonPattern* p : SystemPolygonPatterns())
        if (p->GetFullName() == name)
            return p;
    // An owner without a project, or a project without its own pattern list, simply ends the
    // search with null.
    if (TProject* project = owner.Project())
        if (TProjectPolygonPatterns* patterns = ProjectPolygonPatterns(*project))
            for (const auto& p : patterns->CustomPatterns)
                if (p->GetFullName() == name)
                    return p.get();
    // Callers test for null and keep the pattern they have, so an unknown name changes nothing.
    return nullptr;
}

}  // namespace

// Lists the attributes the project stores for this item, looked up by the item's address, as
// read-only entries. The page is opened and closed even when there is no project or no attribute.
// Attribute names go out as stored, without translation.
void TDrawingItem::AddItemAttributes(IDrawingPropertySink& Sink)
{
    Sink.OpenPage(TranslateText("Πρόσθετα"));
    if (TProject* project = Project()) {
        auto it = project->ItemAttributes.find(this);
        if (it != project->ItemAttributes.end())
            for (const TAttribute& a : it->second) {
                // The getters keep this address rather than a copy, so they show the present
                // value. The attribute must stay in place as long as the entry is in use, and its
                // value must keep the type it has now, because std::get throws when another
                // alternative is held.
                const TAttribute* attr = &a;
                // The kind is chosen once from the type held at registration. Whatever is neither
                // a string nor an uint32 is read as a double by the last branch, so a further
                // alternative would need its own branch here.
                if (std::holds_alternative<std::string>(a.Value))
                    Sink.Add({a.Name, K::String, [attr] { return V(std::get<std::string>(attr->Value)); }, nullptr,
                              nullptr, nullptr});
                else if (std::holds_alternative<uint32_t>(a.Value))
                    Sink.Add({a.Name, K::Integer,
                              [attr] { return V(static_cast<int32_t>(std::get<uint32_t>(attr->Value))); }, nullptr,
                              nullptr, nullptr});
                else
                    Sink.Add({a.Name, K::Real, [attr] { return V(std::get<double>(attr->Value)); }, nullptr, nullptr,
                              nullptr});
            }
    }
    Sink.ClosePage();
}

// Registers what the items have in common; the overrides call it first and then add their own
// groups. Which entries exist is decided during this call, while the values are read later through
// the getters. A change that affects the choice, such as another pattern type, therefore shows its
// entries only after the properties are registered again.
void TDrawingItem::RegisterProperties(IDrawingPropertySink& Sink)
{
    Sink.OpenPage(TranslateText(StandardPage));
    Sink.Open(TranslateText("Βασικά"), true);
    AddRW<std::string>(
        Sink, "Ενότητα", K::DrawingLayer, [this] { return V(GetLayerName()); },
        [this](std::string v) { SetLayer(v); });
    // Two conditions have to hold for each optional group: the item kind has the bit in
    // Attributes, and ShowAttribute agrees for the present state. The indices are 0 for colour, 1
    // for line and 2 for fill.
    if ((Attributes & diaColor) && ShowAttribute(0))
        AddRW<int32_t>(
            Sink, "Χρώμα", K::ByLayerColor, [this] { return V(Color); }, [this](int32_t v) { SetColor(v); });
    Sink.Close();
    if ((Attributes & diaLine) && ShowAttribute(1)) {
        Sink.Open(TranslateText("Γραμμές"), true);
        // Shows the item's own LWidth, as the entries below show its own LType, not the resolved
        // values of GetRealLWidth and GetRealLType that printing uses.
        AddRW<int32_t>(
            Sink, "Πάχος", K::LineWidth, [this] { return V(LWidth); }, [this](int32_t v) { SetLWidth(v); });
        Sink.Open(TranslateText("Τύπος"), false);
        AddRW<int32_t>(
            Sink, "Τύπος", K::LineType, [this] { return V(LType); }, [this](int32_t v) { SetLType(v); });
        AddRW<double>(
            Sink, "Κλίμακα", K::Real, [this] { return V(LTypeFactor); }, [this](double v) { SetLTypeFactor(v); });
        AddRW<bool>(
            Sink, "Αντιστροφή", K::Boolean, [this] { return V(LTypeInvert); },
            [this](bool v) { SetLTypeInvert(v); });
        // Two groups are open at this point: the first call ends the inner line type group, the
        // second the enclosing line group.
        Sink.Close();
        Sink.Close();
    }
    // TDrawingLine answers index 2 with its Closed flag, so an open line gets no fill group even
    // though its kind may support filling.
    if ((Attributes & diaFill) && ShowAttribute(2)) {
        Sink.Open(TranslateText("Σχήματα"), false);
        AddRW<std::string>(
            Sink, "Διαγράμμιση", K::Pattern, [this] { return V(Pattern->GetFullName()); },
            [this](std::string v) {
                // The editor hands back a name, not a pattern, so it has to be resolved first; a
                // name that is not found leaves the present pattern alone.
                if (TPolygonPattern* p = PatternByFullName(v, *this))
                    SetPattern(p);
            });
        // The entries grow with the pattern type. With ppNone only the pattern choice is listed,
        // ppSolid adds the border and its colour for three entries, and any other type also gets
        // origin, rotation and scale, which makes seven.
        if (Pattern->Tag != ppNone) {
            AddRW<bool>(
                Sink, "Περίγραμμα", K::Boolean, [this] { return V(Border); }, [this](bool v) { SetBorder(v); });
            AddRW<int32_t>(
                Sink, "Χρώμα περιγράμματος", K::Color, [this] { return V(BorderColor); },
                [this](int32_t v) { SetBorderColor(v); });
            if (Pattern->Tag != ppSolid) {
                AddRW<double>(
                    Sink, "X αρχής", K::Real, [this] { return V(PatternX); }, [this](double v) { SetPatternX(v); });
                AddRW<double>(
                    Sink, "Y αρχής", K::Real, [this] { return V(PatternY); }, [this](double v) { SetPatternY(v); });
                AddRW<double>(
                    Sink, "Περιστροφή", K::Real, [this] { return V(PatternAngle); },
                    [this](double v) { SetPatternAngle(v); });
                AddRW<double>(
                    Sink, "Κλίμακα", K::Real, [this] { return V(PatternScale); },
                    [this](double v) { SetPatternScale(v); });
            }
        }
        Sink.Close();
    }
    Sink.ClosePage();
    // Follows the closing of the standard page, because AddItemAttributes opens a page of its own.
    AddItemAttributes(Sink);
}

// Chooses between two layouts by the number of vertices: a line of exactly two shows start and end
// directly, any other count shows the point list and the details of the selected vertex. The
// choice is made at registration, so adding or deleting vertices calls for registering again.
void TDrawingLine::RegisterProperties(IDrawingPropertySink& Sink)
{
    TDrawingItem::RegisterProperties(Sink);
    const int32_t n = Count();
    IDrawingView* view = View();
    // The view's selected index refers to its current item. For any other line it would point at
    // an unrelated vertex, so c becomes -1 and no vertex entries appear.
    const bool current = view && view->CurrentItem() == this;
    const int32_t c = current ? view->CurrentData().Item : -1;
    Sink.OpenPage(TranslateText(StandardPage));
    Sink.Open(TranslateText("Γεωμετρία"), true);
    // Used for the selected vertex in both layouts. The entries hold the raw vertex pointer, which
    // Items owns, so they must be dropped before that vertex is deleted. The radius can only be
    // read; the curve is changed through the bulge.
    auto bulgeAndRadius = [&](TDrawingVertexR* v) {
        AddRW<double>(
            Sink, "Προεξοχή", K::Real, [v] { return V(v->bulge()); }, [v](double b) { v->SetBulge(b); });
        AddRO(Sink, "Ακτίνα", K::Real, [v] { return V(v->GetRadius()); });
    };
    if (n == 2) {
        AddRW<double>(
            Sink, "Αρχικό X", K::Real, [this] { return V(GetPointX(0)); }, [this](double v) { SetStartX(v); });
        AddRW<double>(
            Sink, "Αρχικό Y", K::Real, [this] { return V(GetPointY(0)); }, [this](double v) { SetStartY(v); });
        AddRW<double>(
            Sink, "Αρχικό Z", K::Real, [this] { return V(GetPointZ(0)); }, [this](double v) { SetStartZ(v); });
        AddRW<double>(
            Sink, "Τελικό X", K::Real, [this] { return V(GetPointX(1)); }, [this](double v) { SetEndX(v); });
        AddRW<double>(
            Sink, "Τελικό Y", K::Real, [this] { return V(GetPointY(1)); }, [this](double v) { SetEndY(v); });
        AddRW<double>(
            Sink, "Τελικό Z", K::Real, [this] { return V(GetPointZ(1)); }, [this](double v) { SetEndZ(v); });
        // Two vertices have one segment between them, and its bulge is kept by vertex 0. With n =
        // 2 the test passes for c = 0 and fails for c = 1.
        if (current && c >= 0 && c < n - 1)
            bulgeAndRadius(Items[static_cast<size_t>(c)].get());
        AddRO(Sink, "Μήκος", K::Real, [this] { return V(GetLnLength()); });
        // The sloped length is offered only while every segment is straight. HasBulges is asked
        // now, not when the value is read, so giving a segment a bulge does not remove the entry
        // by itself.
        if (!HasBulges())
            AddRO(Sink, "Κεκλιμένο μήκος", K::Real, [this] { return V(GetLnLength3D()); });
        AddRO(Sink, "Γωνία", K::Real, [this] { return V(GetAngle()); });
    } else {
        // Captures the count by value, so the entry keeps the number of vertices at registration,
        // unlike the getters that read through this.
        Sink.Add({TranslateText("Σημεία"), K::PointList, [n] { return V(n); }, nullptr, nullptr, nullptr});
        if (current && c >= 0 && c < n) {
            TDrawingVertexR* v = Items[static_cast<size_t>(c)].get();
            Sink.Open(TranslateText("Επιλεγμένο"), false);
            AddRW<double>(
                Sink, "X", K::Real, [v] { return V(v->x()); }, [v](double x) { v->SetX(x); });
            AddRW<double>(
                Sink, "Y", K::Real, [v] { return V(v->y()); }, [v](double y) { v->SetY(y); });
            AddRW<double>(
                Sink, "Z", K::Real, [v] { return V(v->z()); }, [v](double z) { v->SetZ(z); });
            // A bulge belongs to the segment that starts at its vertex, and the last vertex of an
            // open line starts none. With four vertices, vertex 3 gets these entries only when the
            // line is closed, where it carries the segment back to vertex 0.
            if (Closed || c != n - 1)
                bulgeAndRadius(v);
            // An interior angle needs a neighbour on both sides. In an open line of four vertices
            // that leaves 1 and 2; in a closed one the ends are neighbours too, so every vertex
            // qualifies.
            if (Closed || (c >= 1 && c < n - 1))
                AddRO(Sink, "Εσωτερική γωνία", K::Real, [this] { return V(GetInteriorAngle()); });
            Sink.Close(true);
        }
        AddRO(Sink, "Μήκος", K::Real, [this] { return V(GetLnLength()); });
        if (!HasBulges())
            AddRO(Sink, "Κεκλιμένο μήκος", K::Real, [this] { return V(GetLnLength3D()); });
        // The area is listed only for a closed outline without arcs.
        if (Closed && !HasBulges())
            AddRO(Sink, "Εμβαδό", K::Real, [this] { return V(GetArea()); });
    }
    Sink.Close();
    // A line of two vertices gets neither the closing switch nor contour clipping; the latter also
    // requires that no segment has a bulge.
    if (n != 2) {
        Sink.Open(TranslateText("Διάφορα"), false);
        AddRW<bool>(
            Sink, "Κλειστό σχήμα", K::Boolean, [this] { return V(Closed); }, [this](bool v) { SetClosed(v); });
        if (!HasBulges())
            AddRW<bool>(
                Sink, "Απόκρυψη ισοϋψών", K::Boolean, [this] { return V(ContourClipping); },
                [this](bool v) { SetContourClipping(v); });
        Sink.Close();
    }
    Sink.ClosePage();
}

// Describes the vertex grid, one column per coordinate, and returns the row count the sink's user
// needs along with it. The count is a snapshot, so the grid has to be registered again when
// vertices are added or removed.
int32_t TDrawingLine::RegisterMultiProperties(IDrawingPropertySink& Sink)
{
    // Takes the accessors as member pointers, so one body serves all three columns. The stored
    // functions copy those pointers and this, because they outlive the call.
    auto column = [&](const char* caption, double (TDrawingLine::*get)(int32_t) const,
                      void (TDrawingLine::*set)(int32_t, double)) {
        // The scalar getter and setter stay null, and the last two slots take a row index instead.
        // Reading row 2 of the second column calls GetPointY(2), and writing it calls SetPointY
        // with 2 and the converted value.
        Sink.Add({TranslateText(caption), K::Real, nullptr, nullptr,
                  [this, get](int32_t i) { return V((this->*get)(i)); },
                  [this, set](int32_t i, const V& v) { (this->*set)(i, As<double>(v)); }});
    };
    column("X σημείου", &TDrawingLine::GetPointX, &TDrawingLine::SetPointX);
    column("Y σημείου", &TDrawingLine::GetPointY, &TDrawingLine::SetPointY);
    column("Z σημείου", &TDrawingLine::GetPointZ, &TDrawingLine::SetPointZ);
    return Count();
}

// Adds centre and radius to the common entries, and the arc entries where they apply. Edits go
// through the setters instead of writing the fields the getters read.
void TDrawingCircle::RegisterProperties(IDrawingPropertySink& Sink)
{
    TDrawingItem::RegisterProperties(Sink);
    Sink.OpenPage(TranslateText(StandardPage));
    Sink.Open(TranslateText("Γεωμετρία"), true);
    AddRW<double>(
        Sink, "X κέντρου", K::Real, [this] { return V(GetPoint(0).xi); }, [this](double v) { SetCenterX(v); });
    AddRW<double>(
        Sink, "Y κέντρου", K::Real, [this] { return V(GetPoint(0).yi); }, [this](double v) { SetCenterY(v); });
    AddRW<double>(
        Sink, "Ακτίνα", K::Real, [this] { return V(Rad); }, [this](double v) { SetRad(v); });
    // Start angle, end angle and chord have a meaning only for an arc, so a full circle omits
    // them. Switching Closed further down does not add or remove them until the properties are
    // registered again.
    if (!Closed) {
        AddRW<double>(
            Sink, "Αρχική γωνία", K::Real, [this] { return V(StartAngle); },
            [this](double v) { SetStartAngle(v); });
        AddRW<double>(
            Sink, "Τελική γωνία", K::Real, [this] { return V(EndAngle); }, [this](double v) { SetEndAngle(v); });
        AddRW<bool>(
            Sink, "Χορδή", K::Boolean, [this] { return V(DrawChord); }, [this](bool v) { SetDrawChord(v); });
    }
    Sink.Close();
    Sink.Open(TranslateText("Διάφορα"), false);
    AddRW<bool>(
        Sink, "Κλειστό σχήμα", K::Boolean, [this] { return V(Closed); }, [this](bool v) { SetClosed(v); });
    Sink.Close();
    Sink.ClosePage();
}

// Follows the layout of TDrawingCircle, with two radii and a rotation in place of the single
// radius. The centre is likewise read from point 0 and written through separate setters.
void TDrawingEllipse::RegisterProperties(IDrawingPropertySink& Sink)
{
    TDrawingItem::RegisterProperties(Sink);
    Sink.OpenPage(TranslateText(StandardPage));
    Sink.Open(TranslateText("Γεωμετρία"), true);
    AddRW<double>(
        Sink, "X κέντρου", K::Real, [this] { return V(GetPoint(0).xi); }, [this](double v) { SetXKentrou(v); });
    AddRW<double>(
        Sink, "Y κέντρου", K::Real, [this] { return V(GetPoint(0).yi); }, [this](double v) { SetYKentrou(v); });
    AddRW<double>(
        Sink, "Ακτίνα X", K::Real, [this] { return V(RX); }, [this](double v) { SetRX(v); });
    AddRW<double>(
        Sink, "Ακτίνα Y", K::Real, [this] { return V(RY); }, [this](double v) { SetRY(v); });
    AddRW<double>(
        Sink, "Περιστροφή", K::Real, [this] { return V(Angle); }, [this](double v) { SetAngle(v); });
    // Same rule as for the circle: the entries of a partial curve are left out while the ellipse
    // is closed.
    if (!Closed) {
        AddRW<double>(
            Sink, "Αρχική γωνία", K::Real, [this] { return V(StartAngle); },
            [this](double v) { SetStartAngle(v); });
        AddRW<double>(
            Sink, "Τελική γωνία", K::Real, [this] { return V(EndAngle); }, [this](double v) { SetEndAngle(v); });
        AddRW<bool>(
            Sink, "Χορδή", K::Boolean, [this] { return V(DrawChord); }, [this](bool v) { SetDrawChord(v); });
    }
    Sink.Close();
    Sink.Open(TranslateText("Διάφορα"), false);
    AddRW<bool>(
        Sink, "Κλειστό σχήμα", K::Boolean, [this] { return V(Closed); }, [this](bool v) { SetClosed(v); });
    Sink.Close();
    Sink.ClosePage();
}

// The setters behind these entries also mark the limits stale, which writing X, Y or Z directly
// would not do.
void TDrawingPoint::RegisterProperties(IDrawingPropertySink& Sink)
{
    TDrawingItem::RegisterProperties(Sink);
    Sink.OpenPage(TranslateText(StandardPage));
    Sink.Open(TranslateText("Θέση"), true);
    AddRW<double>(
        Sink, "X", K::Real, [this] { return V(X); }, [this](double v) { SetX(v); });
    AddRW<double>(
        Sink, "Y", K::Real, [this] { return V(Y); }, [this](double v) { SetY(v); });
    AddRW<double>(
        Sink, "Z", K::Real, [this] { return V(Z); }, [this](double v) { SetZ(v); });
    Sink.Close();
    Sink.ClosePage();
}

void TDrawingString::RegisterProperties(IDrawingPropertySink& Sink)
{
    TDrawingItem::RegisterProperties(Sink);
    Sink.OpenPage(TranslateText(StandardPage));
    Sink.Open(TranslateText("Χαρακτηριστικά"), false);
    // The setter ignores the value it is given and calls EditText, so activating the entry starts
    // the editing and the text handed over by the sink is not stored here.
    AddRW<std::string>(
        Sink, "Κείμενο", K::Dialog, [this] { return V(Text); }, [this](const std::string&) { EditText(); });
    AddRW<double>(
        Sink, "Ύψος", K::Real, [this] { return V(Size); }, [this](double v) { SetSize(v); });
    AddRW<double>(
        Sink, "Πλάτος", K::Real, [this] { return V(Width); }, [this](double v) { SetWidth(v); });
    Sink.Close();
    Sink.Open(TranslateText("Θέση"), false);
    AddRW<double>(
        Sink, "X", K::Real, [this] { return V(X); }, [this](double v) { SetX(v); });
    AddRW<double>(
        Sink, "Y", K::Real, [this] { return V(Y); }, [this](double v) { SetY(v); });
    Sink.Close();
    Sink.Open(TranslateText("Γραμματοσειρά"), false);
    AddRW<std::string>(
        Sink, "Όνομα", K::FontName, [this] { return V(FontName); },
        [this](const std::string& v) { SetFontName(v); });
    // Bold and italic are members of one style set but appear as two independent switches, each
    // reading its own member and changing it through its own setter.
    AddRW<bool>(
        Sink, "Έντονη γραφή", K::Boolean, [this] { return V(FontStyle.Contains(polyra::vcfsBold)); },
        [this](bool v) { SetBold(v); });
    AddRW<bool>(
        Sink, "Πλάγια Γραφή", K::Boolean, [this] { return V(FontStyle.Contains(polyra::vcfsItalics)); },
        [this](bool v) { SetItalic(v); });
    Sink.Close();
    Sink.Open(TranslateText("Διάταξη"), false);
    AddRW<int32_t>(
        Sink, "Θέση κειμένου#Alignment#", K::TextAlignment, [this] { return V(Alignment); },
        [this](int32_t v) { SetAlignment(v); });
    AddRW<double>(
        Sink, "Μετακίνηση", K::Real, [this] { return V(Displacement); }, [this](double v) { SetDisplacement(v); });
    AddRW<double>(
        Sink, "Περιστροφή", K::Real, [this] { return V(Angle); }, [this](double v) { SetAngle(v); });
    Sink.Close();
    Sink.ClosePage();
}

// Has two layouts: an image from an external file is mostly read-only, any other can be edited in
// full. Common entries come first in both.
void TDrawingImage::RegisterProperties(IDrawingPropertySink& Sink)
{
    TDrawingItem::RegisterProperties(Sink);
    Sink.OpenPage(TranslateText(StandardPage));
    Sink.Open(TranslateText("Χαρακτηριστικά"), false);
    // Shared by both layouts, because transparency is the one entry added here that stays editable
    // for an external file.
    auto transparency = [&] {
        AddRW<int32_t>(
            Sink, "Διαφάνεια", K::Integer, [this] { return V(GetTransparency()); },
            [this](int32_t v) { SetTransparency(v); });
    };
    if (ExternalFile) {
        AddRO(Sink, "Αρχείο", K::String, [this] { return V(Description); });
        AddRO(Sink, "Ύψος", K::Real, [this] { return V(Size); });
        transparency();
        Sink.Close();
        Sink.Open(TranslateText("Θέση"), false);
        AddRO(Sink, "X", K::Real, [this] { return V(X); });
        AddRO(Sink, "Y", K::Real, [this] { return V(Y); });
        Sink.Close();
        // The early return has to close the group and the page itself, or the opening and closing
        // calls would no longer balance. The size entries at the end of the method are not reached
        // for external files.
        Sink.ClosePage();
        return;
    }
    // Shows the description, but writing a new name runs LoadImage instead of assigning the field.
    AddRW<std::string>(
        Sink, "Όνομα", K::ImageFile, [this] { return V(Description); },
        [this](const std::string& v) { LoadImage(v); });
    AddRW<double>(
        Sink, "Ύψος", K::Real, [this] { return V(Size); }, [this](double v) { SetSize(v); });
    transparency();
    Sink.Close();
    Sink.Open(TranslateText("Θέση"), false);
    AddRW<double>(
        Sink, "X", K::Real, [this] { return V(X); }, [this](double v) { SetX(v); });
    AddRW<double>(
        Sink, "Y", K::Real, [this] { return V(Y); }, [this](double v) { SetY(v); });
    Sink.Close();
    Sink.Open(TranslateText("Διάταξη"), false);
    AddRW<int32_t>(
        Sink, "Κέντρο", K::TextAlignment, [this] { return V(Alignment); }, [this](int32_t v) { SetAlignment(v); });
    AddRW<double>(
        Sink, "Μετακίνηση", K::Real, [this] { return V(Displacement); }, [this](double v) { SetDisplacement(v); });
    AddRW<double>(
        Sink, "Περιστροφή", K::Real, [this] { return V(Angle); }, [this](double v) { SetAngle(v); });
    Sink.Close();
    Sink.ClosePage();
    // AddItemAttributes has already opened and closed a page with this caption during the base
    // registration; this call opens it once more for the image data.
    Sink.OpenPage(TranslateText("Πρόσθετα"));
    Sink.Open(TranslateText("Χαρακτηριστικά"), false);
    // Image is tested inside the getter, at the time of reading, so an item without an image shows
    // 0 and one that gets its image later shows the right width without a new registration.
    AddRO(Sink, "Πλάτος", K::Integer, [this] { return V(Image ? Image->Width : 0); });
    AddRO(Sink, "Ύψος", K::Integer, [this] { return V(Image ? Image->Height : 0); });
    // The byte count goes out as a double, which can also hold sizes beyond the int32 range.
    AddRO(Sink, "Μέγεθος", K::Real, [this] { return V(static_cast<double>(GetImageBytes())); });
    Sink.Close();
    Sink.ClosePage();
}

// Offers no coordinates or lengths for direct entry; the shape's parameters are edited as a whole
// through a callback.
void TDrawingKloth::RegisterProperties(IDrawingPropertySink& Sink)
{
    TDrawingItem::RegisterProperties(Sink);
    Sink.OpenPage(TranslateText(StandardPage));
    Sink.Open(TranslateText("Γεωμετρία"), true);
    AddRW<bool>(
        Sink, "Ανεστραμμένη", K::Boolean, [this] { return V(Inversed); }, [this](bool v) { SetInversed(v); });
    // The accuracy choice is listed for cubic curves only.
    if (Cubic)
        AddRW<int32_t>(
            Sink, "Τύπος Καμπύλης", K::ParabolaType, [this] { return V(CubicAccuracy); },
            [this](int32_t v) { SetCubicAccuracy(v); });
    // Serves as a button: the getter has nothing to show and the setter disregards its argument.
    AddRW<std::string>(
        Sink, "Παράμετροι", K::Dialog, [] { return V(std::string()); },
        [this](const std::string&) {
            // The callback may be unset, which is tested before the call. Recalc runs only when it
            // returns true, so a refused edit does not trigger a recalculation.
            if (EditParameters && EditParameters(*this))
                Recalc();
        });
    Sink.Close();
    Sink.ClosePage();
}

// A layer registers everything itself, without the item registration and its Attributes tests, so
// all its groups are present each time. It uses the plain colour kind and the layer kinds for
// width, line type and pattern, where items use the by-layer colour kind and the item kinds.
void TDrawingLayer::RegisterProperties(IDrawingPropertySink& Sink)
{
    Sink.OpenPage(TranslateText(StandardPage));
    Sink.Open(TranslateText("Βασικά"), true);
    AddRW<std::string>(
        Sink, "Όνομα", K::String, [this] { return V(Name); }, [this](std::string v) { SetName(v); });
    AddRW<int32_t>(
        Sink, "Χρώμα", K::Color, [this] { return V(Color); }, [this](int32_t v) { SetColor(v); });
    Sink.Close();
    Sink.Open(TranslateText("Γραμμές"), false);
    AddRW<int32_t>(
        Sink, "Πάχος", K::LayerLineWidth, [this] { return V(LWidth); }, [this](int32_t v) { SetLWidth(v); });
    AddRW<int32_t>(
        Sink, "Τύπος", K::LayerLineType, [this] { return V(LType); }, [this](int32_t v) { SetLType(v); });
    Sink.Close();
    Sink.Open(TranslateText("Σχήματα"), false);
    AddRW<std::string>(
        Sink, "Τύπος", K::LayerPattern, [this] { return V(Pattern->GetFullName()); },
        [this](std::string v) {
            // Resolves the name as the items do, with the layer as the owner whose project
            // supplies the custom patterns.
            if (TPolygonPattern* p = PatternByFullName(v, *this))
                SetPattern(p);
        });
    Sink.Close();
    Sink.Open(TranslateText("Διάφορα"), false);
    AddRW<bool>(
        Sink, "Εκτυπώσιμο", K::Boolean, [this] { return V(Printable); }, [this](bool v) { SetPrintable(v); });
    Sink.Close();
    Sink.ClosePage();
}

// Opens a group but no page, which leaves the page to the caller. Values are read straight from
// the fields, while changes pass through the setters.
void TDrawingVertex::RegisterProperties(IDrawingPropertySink& Sink)
{
    Sink.Open(TranslateText("Θέση"), false);
    AddRW<double>(
        Sink, "X", K::Real, [this] { return V(_x); }, [this](double v) { SetX(v); });
    AddRW<double>(
        Sink, "Y", K::Real, [this] { return V(_y); }, [this](double v) { SetY(v); });
    AddRW<double>(
        Sink, "Z", K::Real, [this] { return V(_z); }, [this](double v) { SetZ(v); });
    Sink.Close();
}

}  // namespace vialtro
