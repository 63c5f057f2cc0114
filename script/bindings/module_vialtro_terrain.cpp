/*
 * Gives scripts access to terrains and their points, triangles, lines and contours, for reading,
 * editing and asking heights. A terrain is bound by its address, and an element by its terrain's
 * address plus an index, so each access finds the element again and fails if the index has left
 * the list. BindType collects the types that the element values are built with, so it has to run
 * before those values are made. Getters resolve member names, and BindClassFunction supplies the
 * methods. Changes to the network end by relinking triangles, refreshing drawing streams or
 * resetting the views' height search, as the kind of change requires.
 */
#include "script/bindings/module_vialtro_terrain.h"

#include "script/bindings/binding_support.h"
#include "script/bindings/module_vialtro_graphics.h"
#include "script/bindings/script_run_step.h"

#include "core/error.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "script/interpreter/compound_values.h"
#include "script/interpreter/lang_error.h"
#include "script/interpreter/value.h"
#include "terrain/terrain.h"
#include "terrain/terrain_path.h"
#include "terrain/terrain_set.h"
#include "terrain/triangulation/triangulate_terrain.h"

#include <array>
#include <cmath>

namespace vialtro {

namespace {

// The element an index value stands for, while its terrain still holds it.
int32_t LiveIndex(const TLink& link, int32_t count)
{
    // A value bound to index 12 fails once the list has shrunk to 12 elements or fewer. The value
    // stands for a place in the list, so only the range is tested. The -1 of values bound to a
    // whole object is refused too.
    const int32_t index = BoundIndex(link);
    if (index < 0 || index >= count)
        RaiseObjectGone();
    return index;
}

TTerrainPoint& PointOf(TLink& link, TTerrain*& terrain)
{
    // The terrain is handed back beside the point because the point's setters and the change
    // notices need it. It is set before the index is checked.
    terrain = &LiveTerrain(link.AsObject);
    return terrain->PointList[static_cast<size_t>(LiveIndex(link, terrain->PointCount()))];
}

// The heights of the project's views are searched anew after a change of
// the network.
void ResetSeeds(TTerrain& terrain)
{
    // A terrain outside a set, or a set outside a project, has no views to reset and is passed
    // over.
    if (TTerrainSet* set = terrain.OwnerSet())
        if (TProject* project = ProjectOfTerrainSet(*set))
            project->AllGrxClearZSearchSeed();
}

// After a change of the triangle set: vertex order, edges, the points'
// links, normals, and the drawing streams.
void RelinkTriangles(TTerrain& terrain)
{
    // Works on the whole terrain, not just on the triangle that changed, since a moved corner also
    // alters the neighbours and the links of points and lines. Call it after the corners are
    // stored.
    terrain.SetVertexOrder();
    terrain.LinkTriangles();
    terrain.LinkPointsToTriangles();
    terrain.LinkPointsToLines();
    terrain.GenerateNormals();
    // Every triangle is marked, because relinking may have changed the order and normals of
    // triangles the caller did not touch.
    for (int32_t i = 0; i < terrain.TriangleCount(); ++i)
        terrain.InvalidateTriangle(i, false);
    terrain.InvalidateStreams();
    terrain.Change();
}

// In a method, argument 0 is the object it was called on, so the script's own arguments start at
// 1.
TValue* Self(TLink& link) { return link.GetArgument(0)->Value; }
TValue* Argument(TLink& link, int32_t index) { return link.GetArgument(index)->Value; }

// The point index of a TerrainPoint value that must belong to terrain;
// message when it belongs to another.
int32_t OwnedPoint(TValue* value, TType* pointType, const TTerrain& terrain, const char* message)
{
    // A point value is bound to its terrain, so the object that comes back is the terrain and not
    // the point. Comparing the addresses is therefore the test of ownership.
    void* owner = ArgumentObject(value, pointType, "TerrainPoint");
    if (owner != &terrain)
        RaiseLangRuntimeErrorText(message);
    return LiveIndex(*value->Link, terrain.PointCount());
}

}  // namespace

TType* TModuleVialtroTerrain::Cached(TType*& slot, const char* name, bool list)
{
    // The name and the list flag count only while the slot is empty. FPointList is asked for by
    // terrains, triangles and lines, and all three must pass the same pair.
    if (slot == nullptr)
        slot = list ? ModuleListType(*this, name) : ModuleType(*this, name);
    return slot;
}

void TModuleVialtroTerrain::BindType(TRunTimeServices&, const std::string& name, TType& form)
{
    // Keeps the type objects as they are declared, for use when values are made and arguments are
    // checked. "TerrainSet" is not among them; TerrainSetValue looks that one up on first use.
    if (name == "TerrainPoint") {
        CTerrainPoint = &form;
        // A point's coordinates read straight from it, as its position's
        // members read them: sums over a survey's points make no bound
        // position and coordinate for every point.
        form.ReadRealProc = [](TValue& value, const std::string* const* path, size_t count, double& real) {
            // Handles a path of exactly two names, such as "position" and "x". For any other path,
            // or a value without a link, it returns false and leaves real alone.
            if (count != 2 || *path[0] != "position" || path[1]->size() != 1 || !value.Link.Exists())
                return false;
            // The length was tested above, so the one character is there and stands for the whole
            // name.
            const char axis = (*path[1])[0];
            if (axis != 'x' && axis != 'y' && axis != 'z')
                return false;
            TLink& link = *value.Link;
            // The lambda holds locals by reference, real among them. RunOnMainThread therefore has
            // to finish the read before it returns.
            const auto read = [&] {
                TTerrain* t = nullptr;
                const TTerrainPoint& p = PointOf(link, t);
                real = axis == 'x' ? p.FX : axis == 'y' ? p.FY : p.FZ;
            };
            // When no runner is set the read is made directly on the calling thread.
            if (MainThreadRunnerSet())
                RunOnMainThread(read);
            else
                read();
            return true;
        };
    }
    else if (name == "TerrainTriangle")
        CTerrainTriangle = &form;
    else if (name == "TerrainLine")
        CTerrainLine = &form;
    else if (name == "TerrainContour")
        CTerrainContour = &form;
    else if (name == "Terrain")
        CTerrain = &form;
}

TValue* TModuleVialtroTerrain::TerrainSetValue(TLink& link, void* set)
{
    if (CTerrainSet == nullptr)
        CTerrainSet = ModuleType(*this, "TerrainSet");
    // The pointer must be the address of a TTerrainSet, as GetTerrainSet passes it to
    // LiveTerrainSet.
    return BindValue(link, CTerrainSet, set, -1, OnMainThread([this](TLink& l) { return GetTerrainSet(l); }), {});
}

TValue* TModuleVialtroTerrain::TerrainValue(TLink& link, TTerrain& terrain)
{
    return BindValue(link, CTerrain, &terrain, -1, OnMainThread([this](TLink& l) { return GetTerrain(l); }), {});
}

TValue* TModuleVialtroTerrain::PointValue(TLink& link, TTerrain& terrain, int32_t index)
{
    // Stores a place in the list instead of the point's address, so the value does not depend on
    // where the list keeps its elements. Triangles, lines and contours are bound in the same way.
    return BindValue(link, CTerrainPoint, &terrain, index,
                     OnMainThread([this](TLink& l) { return GetTerrainPoint(l); }), {});
}

TValue* TModuleVialtroTerrain::TriangleValue(TLink& link, TTerrain& terrain, int32_t index)
{
    return BindValue(link, CTerrainTriangle, &terrain, index,
                     OnMainThread([this](TLink& l) { return GetTerrainTriangle(l); }), {});
}

TValue* TModuleVialtroTerrain::LineValue(TLink& link, TTerrain& terrain, int32_t index)
{
    return BindValue(link, CTerrainLine, &terrain, index,
                     OnMainThread([this](TLink& l) { return GetTerrainLine(l); }), {});
}

TValue* TModuleVialtroTerrain::ContourValue(TLink& link, TTerrain& terrain, int32_t index)
{
    return BindValue(link, CTerrainContour, &terrain, index,
                     OnMainThread([this](TLink& l) { return GetTerrainContour(l); }), {});
}

TValue* TModuleVialtroTerrain::GetTerrainSet(TLink& link)
{
    // The name is consumed only when the next token is a name, because the second test is not
    // reached otherwise.
    if (link.LookAhead() != ltName || link.MatchName() != "terrains")
        return nullptr;
    TType* list = Cached(FTerrainList, "Terrain", true);
    return BindValue(link, list, link.AsObject, -1, OnMainThread([this](TLink& l) -> TValue* {
        // The set is resolved at every access and the count taken from it, so a list held by a
        // script follows terrains made or deleted later.
        TTerrainSet& set = LiveTerrainSet(l.AsObject);
        if (l.LookAhead() == ltLength)
            return l.CreateInteger(set.Count());
        if (l.LookAhead() != ltIndex)
            return nullptr;
        return TerrainValue(l, *set.GetTerrain(l.ValidateIndex(0, set.Count() - 1)));
    }), {});
}

TValue* TModuleVialtroTerrain::GetTerrain(TLink& link)
{
    if (link.LookAhead() != ltName)
        return nullptr;
    const std::string name = link.MatchName();
    if (name == "name")
        return BindValue(link, CString, link.AsObject, -1, OnMainThread([](TLink& l) -> TValue* {
            return l.CreateString(ScriptText(LiveTerrain(l.AsObject).Name));
        }), OnMainThread([](TValue* value, TLink& l) {
            const std::string text = ProgramText(value);
            TTerrain& terrain = LiveTerrain(l.AsObject);
            // The state is recorded before the assignment; taken afterwards it would hold the new
            // name and nothing would be left to restore.
            RecordForRunStep(terrain.NameUndoState());
            terrain.Name = text;
        }));
    // A list of the terrain's elements: the count and the element at an
    // index, fetched anew at every access.
    const auto list = [&](TType* form, auto count, auto element) -> TValue* {
        // The two callables are copied into the procedure because it runs long after this method
        // has returned. The outer helper may use references, since it is called at once.
        return CheckedList(BindValue(link, form, link.AsObject, -1,
                                     OnMainThread([count, element](TLink& l) -> TValue* {
                                         TTerrain& terrain = LiveTerrain(l.AsObject);
                                         const int32_t n = count(terrain);
                                         if (l.LookAhead() == ltLength)
                                             return l.CreateInteger(n);
                                         if (l.LookAhead() != ltIndex)
                                             return nullptr;
                                         // The index is checked against the count taken in this
                                         // same access, so both refer to the same state of the
                                         // terrain.
                                         return element(l, terrain, l.ValidateIndex(0, n - 1));
                                     }), {}));
    };
    if (name == "points")
        return list(Cached(FPointList, "TerrainPoint", true), [](const TTerrain& t) { return t.PointCount(); },
                    [this](TLink& l, TTerrain& t, int32_t i) { return PointValue(l, t, i); });
    if (name == "triangles")
        return list(Cached(FTriangleList, "TerrainTriangle", true), [](const TTerrain& t) { return t.TriangleCount(); },
                    [this](TLink& l, TTerrain& t, int32_t i) { return TriangleValue(l, t, i); });
    if (name == "lines")
        return list(Cached(FLineList, "TerrainLine", true), [](const TTerrain& t) { return t.POBCount(); },
                    [this](TLink& l, TTerrain& t, int32_t i) { return LineValue(l, t, i); });
    if (name == "contours")
        return list(Cached(FContourList, "TerrainContour", true), [](const TTerrain& t) { return t.ContourCount(); },
                    [this](TLink& l, TTerrain& t, int32_t i) { return ContourValue(l, t, i); });
    return nullptr;
}

TValue* TModuleVialtroTerrain::GetTerrainPoint(TLink& link)
{
    if (link.LookAhead() != ltName)
        return nullptr;
    const std::string name = link.PeekName();
    // Only names answered here are consumed. Others stay on the link for GetSelectable at the end,
    // which reads the name itself.
    if (name == "name" || name == "enabled" || name == "index" || name == "position")
        link.MatchName();
    const int32_t index = BoundIndex(link);
    if (name == "name")
        return BindValue(link, CString, link.AsObject, index, OnMainThread([](TLink& l) -> TValue* {
            TTerrain* t = nullptr;
            return l.CreateString(ScriptText(std::string(PointOf(l, t).FName)));
        }), OnMainThread([](TValue* value, TLink& l) {
            const std::string text = ProgramText(value);
            TTerrain* t = nullptr;
            PointOf(l, t).SetName(*t, text);
        }));
    if (name == "enabled")
        return BindValue(link, CBoolean, link.AsObject, index, OnMainThread([](TLink& l) -> TValue* {
            TTerrain* t = nullptr;
            return l.CreateBoolean(PointOf(l, t).GetEnabled());
        }), OnMainThread([](TValue* value, TLink& l) {
            const bool enabled = value->ToBooleanEx();
            TTerrain* t = nullptr;
            TTerrainPoint& p = PointOf(l, t);
            // Setting the state a point already has does nothing, which saves rebuilding the
            // streams and a change notice when a script sets the flag on many points.
            if (p.GetEnabled() == enabled)
                return;
            p.SetEnabled(enabled);
            t->InvalidateStreams();
            t->Change();
        }));
    if (name == "index")
        return BindValue(link, CInteger, link.AsObject, index, OnMainThread([](TLink& l) -> TValue* {
            TTerrain* t = nullptr;
            return l.CreateInteger(PointOf(l, t).Index);
        }), {});
    if (name == "position") {
        // Each coordinate is written through the point's setter.
        const auto write = [](TTerrain& t, TTerrainPoint& p, char axis, double v) {
            if (axis == 'x')
                p.SetX(t, v);
            else if (axis == 'y')
                p.SetY(t, v);
            else
                p.SetZ(t, v);
        };
        TType* real = CReal;
        return BindValue(link, Cached(FVector3, "Vector3", false), link.AsObject, index,
                         OnMainThread([real, write](TLink& l) -> TValue* {
                             if (l.LookAhead() != ltName)
                                 return nullptr;
                             const std::string axisName = l.MatchName();
                             // After this test the first character is x, y or z, so the last
                             // branch of the reads and writes below can take whatever is left as
                             // z.
                             if (axisName != "x" && axisName != "y" && axisName != "z")
                                 return nullptr;
                             const char axis = axisName[0];
                             // The bound index is passed on, so the coordinate still refers to the
                             // point and can be written by itself, as in p.position.z = 5.
                             return BindValue(l, real, l.AsObject, BoundIndex(l),
                                              OnMainThread([axis](TLink& m) -> TValue* {
                                                  TTerrain* t = nullptr;
                                                  const TTerrainPoint& p = PointOf(m, t);
                                                  return m.CreateReal(axis == 'x' ? p.FX : axis == 'y' ? p.FY : p.FZ);
                                              }),
                                              OnMainThread([axis, write](TValue* value, TLink& m) {
                                                  const double v =
                                                      FiniteReal(value, std::string("Terrain point ") + axis);
                                                  TTerrain* t = nullptr;
                                                  write(*t, PointOf(m, t), axis, v);
                                              }));
                         }),
                         OnMainThread([write](TValue* value, TLink& l) {
                             // All three coordinates are converted before the point is looked up.
                             // If z fails, x and y have not been moved either.
                             const double x = FiniteReal(value->EvaluateDot("x"), "Terrain point x");
                             const double y = FiniteReal(value->EvaluateDot("y"), "Terrain point y");
                             const double z = FiniteReal(value->EvaluateDot("z"), "Terrain point z");
                             TTerrain* t = nullptr;
                             TTerrainPoint& p = PointOf(l, t);
                             write(*t, p, 'x', x);
                             write(*t, p, 'y', y);
                             write(*t, p, 'z', z);
                         }));
    }
    // Names not handled above are answered as those of a selectable terrain point.
    return Graphics().GetSelectable(link, TGraphicsTarget::TerrainPoint);
}

TModuleVialtroGraphics& TModuleVialtroTerrain::Graphics()
{
    return ImportedModuleAs<TModuleVialtroGraphics>(*this, "VialtroGraphics");
}

TValue* TModuleVialtroTerrain::GetTerrainTriangle(TLink& link)
{
    if (link.LookAhead() != ltName)
        return nullptr;
    const std::string name = link.MatchName();
    const int32_t index = BoundIndex(link);
    if (name == "index")
        return BindValue(link, CInteger, link.AsObject, index, OnMainThread([](TLink& l) -> TValue* {
            TTerrain& t = LiveTerrain(l.AsObject);
            return l.CreateInteger(t.TriangleList[static_cast<size_t>(LiveIndex(l, t.TriangleCount()))].Index);
        }), {});
    if (name != "points")
        return nullptr;
    return BindValue(link, Cached(FPointList, "TerrainPoint", true), link.AsObject, index,
                     OnMainThread([this](TLink& l) -> TValue* {
                         // A triangle has three corners, so the length is fixed and needs no look
                         // at the terrain.
                         if (l.LookAhead() == ltLength)
                             return l.CreateInteger(3);
                         if (l.LookAhead() != ltIndex)
                             return nullptr;
                         const int32_t k = l.ValidateIndex(0, 2);
                         TTerrain& t = LiveTerrain(l.AsObject);
                         // Two indexes are in play: the bound one is the triangle, and k is the
                         // corner within it.
                         const int32_t triangle = LiveIndex(l, t.TriangleCount());
                         const int32_t point = t.TriangleList[static_cast<size_t>(triangle)].Points[static_cast<size_t>(k)];
                         // The element is an ordinary point value with a setter of its own. If
                         // corner 2 of triangle 7 holds point 40, the value is bound to index 40,
                         // while assigning to it must change triangle 7. That is why the triangle
                         // and the corner are captured.
                         TValue* element = PointValue(l, t, point);
                         // The setter takes the terrain from the link it is given, so VarLink has
                         // to carry the same object as Link.
                         element->VarLink->AsObject = element->Link->AsObject;
                         element->SetValueProc = OnMainThread([this, triangle, k](TValue* value, TLink& m) {
                             TTerrain& owner = LiveTerrain(m.AsObject);
                             // The triangle is tested again, as it may have been deleted between
                             // reading the element and assigning to it.
                             if (triangle >= owner.TriangleCount())
                                 RaiseObjectGone();
                             // Ownership is checked before the corner is written. An index from
                             // another terrain would name an unrelated point here.
                             const int32_t p = OwnedPoint(value, CTerrainPoint, owner, "Point not owned by triangle's terrain");
                             owner.TriangleList[static_cast<size_t>(triangle)].Points[static_cast<size_t>(k)] = p;
                             RelinkTriangles(owner);
                         });
                         return element;
                     }), {});
}

TValue* TModuleVialtroTerrain::GetTerrainLine(TLink& link)
{
    if (link.LookAhead() != ltName)
        return nullptr;
    const std::string name = link.PeekName();
    // Other names stay on the link, because two calls of the graphics module below may each have
    // to look at them.
    if (name == "kind" || name == "index" || name == "points")
        link.MatchName();
    const int32_t index = BoundIndex(link);
    const auto line = [](TLink& l, TTerrain*& t) -> TTerrainLine& {
        t = &LiveTerrain(l.AsObject);
        return t->POBList[static_cast<size_t>(LiveIndex(l, t->POBCount()))];
    };
    if (name == "kind")
        return BindValue(link, CInteger, link.AsObject, index, OnMainThread([line](TLink& l) -> TValue* {
            TTerrain* t = nullptr;
            return l.CreateInteger(line(l, t).FPOBType);
        }), OnMainThread([line](TValue* value, TLink& l) {
            // The value is converted before the line is looked up, so a failed conversion changes
            // nothing.
            const int32_t kind = value->ToIntegerEx();
            TTerrain* t = nullptr;
            line(l, t).FPOBType = kind;
            t->InvalidateStreams();
            t->Change();
        }));
    if (name == "index")
        return BindValue(link, CInteger, link.AsObject, index, OnMainThread([line](TLink& l) -> TValue* {
            TTerrain* t = nullptr;
            return l.CreateInteger(line(l, t).Index);
        }), {});
    if (name != "points") {
        TModuleVialtroGraphics& graphics = Graphics();
        // The line's own parameters are tried first, and nullptr from there means the name is not
        // one of them, so the members of a selectable item come next.
        if (TValue* value = graphics.GetLineParameters(link, TGraphicsTarget::TerrainLine))
            return value;
        return graphics.GetSelectable(link, TGraphicsTarget::TerrainLine);
    }
    return BindValue(link, Cached(FPointList, "TerrainPoint", true), link.AsObject, index,
                     OnMainThread([this, line](TLink& l) -> TValue* {
                         TTerrain* t = nullptr;
                         const TTerrainLine& owner = line(l, t);
                         if (l.LookAhead() == ltLength)
                             return l.CreateInteger(owner.Count());
                         if (l.LookAhead() != ltIndex)
                             return nullptr;
                         // The bound index names the line and k the place in its point list, which
                         // holds indexes into the terrain's points.
                         const int32_t k = l.ValidateIndex(0, owner.Count() - 1);
                         const int32_t lineIndex = owner.Index;
                         TValue* element = PointValue(l, *t, owner.POBPointList[static_cast<size_t>(k)]);
                         element->VarLink->AsObject = element->Link->AsObject;
                         element->SetValueProc = OnMainThread([this, lineIndex, k](TValue* value, TLink& m) {
                             TTerrain& terrain = LiveTerrain(m.AsObject);
                             // The line count may have changed since the element was read, so the
                             // captured index is tested again before use.
                             if (lineIndex >= terrain.POBCount())
                                 RaiseObjectGone();
                             const int32_t p = OwnedPoint(value, CTerrainPoint, terrain, "Point not owned by line's terrain");
                             terrain.POBList[static_cast<size_t>(lineIndex)].NewPoint(terrain, k, p);
                         });
                         return element;
                     }), {});
}

TValue* TModuleVialtroTerrain::GetTerrainContour(TLink& link)
{
    if (link.LookAhead() != ltName)
        return nullptr;
    const std::string name = link.PeekName();
    if (name == "major" || name == "z" || name == "index")
        link.MatchName();
    const int32_t index = BoundIndex(link);
    const auto contour = [](TLink& l) -> TTerrainContour& {
        TTerrain& t = LiveTerrain(l.AsObject);
        // The list holds pointers, unlike those of points, triangles and lines, hence the extra
        // dereference.
        return *t.ContourList[static_cast<size_t>(LiveIndex(l, t.ContourCount()))];
    };
    // This member, "z" and "index" are bound with no setter; a contour gets its height and kind
    // when it is made.
    if (name == "major")
        return BindValue(link, CBoolean, link.AsObject, index, OnMainThread([contour](TLink& l) -> TValue* {
            return l.CreateBoolean(contour(l).Major);
        }), {});
    if (name == "z")
        return BindValue(link, CReal, link.AsObject, index, OnMainThread([contour](TLink& l) -> TValue* {
            return l.CreateReal(contour(l).Z);
        }), {});
    if (name == "index")
        return BindValue(link, CInteger, link.AsObject, index, OnMainThread([contour](TLink& l) -> TValue* {
            return l.CreateInteger(contour(l).Index);
        }), {});
    // Names left over are taken as those of the contour's list of plan points.
    return Graphics().GetPoint2List(link, TGraphicsTarget::TerrainContour);
}

void TModuleVialtroTerrain::BindClassFunction(TRunTimeServices&, const std::string& className, const std::string& name,
                                              TType& form)
{
    // Refers to form and name by reference, so it must be used while this method runs. The
    // procedure itself is moved into the form and outlives the call.
    const auto bind = [&form, &name](TExecuteProc proc) { form.ExecuteProc = ClassFunction(name, std::move(proc)); };
    const auto unknownMethod = [&] { RaiseLangRuntimeErrorFmt(43, {className + "." + name}); };
    if (name == "_destroy") {
        // Values of these classes refer to elements that the terrain holds, so no finalizer runs
        // when a script value ends. Removing an element is the work of the delete methods.
        if (className != "TerrainDataPoint" && className != "TerrainPoint" && className != "TerrainContour" &&
            className != "TerrainTriangle" && className != "TerrainLine" && className != "Terrain" &&
            className != "TerrainSet")
            RaiseLangRuntimeErrorFmt(43, {className});
        form.FinalizeProc = nullptr;
        return;
    }
    if (className == "TerrainTriangle") {
        const auto triangleOf = [](TLink& link, TTerrain*& t) -> TTerrainTriangle& {
            TValue* self = Self(link);
            t = &LiveTerrain(self->Link->AsObject);
            return t->TriangleList[static_cast<size_t>(LiveIndex(*self->Link, t->TriangleCount()))];
        };
        if (name == "getSlope")
            return bind([triangleOf](TLink& link) -> TValue* {
                TTerrain* t = nullptr;
                // Reads the slope stored with the triangle; nothing is calculated here.
                return link.CreateReal(triangleOf(link, t).Slope);
            });
        if (name == "getPlane")
            return bind([this, triangleOf](TLink& link) -> TValue* {
                TTerrain* t = nullptr;
                const TTerrainTriangle& triangle = triangleOf(link, t);
                // Finds the plane through the three corners as a normal (x, y, z) of length 1 and
                // an offset w. For corners (0, 0, 5), (1, 0, 5) and (0, 1, 5) the result is (0, 0,
                // 1) with w = -5, that is z - 5 = 0.
                double p[3][3];
                for (int k = 0; k < 3; ++k) {
                    const TTerrainPoint& v = t->GetPoint(triangle.Points[static_cast<size_t>(k)]);
                    p[k][0] = v.FX;
                    p[k][1] = v.FY;
                    p[k][2] = v.FZ;
                }
                const double a[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
                const double b[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
                // The cross product of the two edges leaving corner 0. Its direction follows the
                // order of the corners, so swapping two of them reverses the normal.
                double n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
                const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
                // Corners on one line give a normal of length 0. It is left as zeros, which avoids
                // a division by zero and makes all four numbers of the plane 0.
                if (length > 0)
                    for (double& c : n)
                        c /= length;
                // Zero rather than minus zero, so that the plane reads the
                // same whichever way it was computed.
                const auto clean = [](double v) { return v == 0 ? 0.0 : v; };
                auto* plane = link.CreateStructure(Cached(FVector4, "Vector4", false));
                plane->SetReal("x", clean(n[0]));
                plane->SetReal("y", clean(n[1]));
                plane->SetReal("z", clean(n[2]));
                // Chosen so that x, y, z times a point of the plane, plus w, gives 0; corner 0
                // serves as that point.
                plane->SetReal("w", clean(-(n[0] * p[0][0] + n[1] * p[0][1] + n[2] * p[0][2])));
                return plane;
            });
        return unknownMethod();
    }
    if (className == "TerrainLine") {
        const auto lineOf = [](TLink& link, TTerrain*& t) -> TTerrainLine& {
            TValue* self = Self(link);
            t = &LiveTerrain(self->Link->AsObject);
            return t->POBList[static_cast<size_t>(LiveIndex(*self->Link, t->POBCount()))];
        };
        if (name == "insertPoint")
            return bind([this, lineOf](TLink& link) -> TValue* {
                const int32_t at = Argument(link, 1)->ToIntegerEx();
                TTerrain* t = nullptr;
                TTerrainLine& line = lineOf(link, t);
                // The place may equal the count, which puts the point at the end. A line of 4
                // points accepts 0 to 4.
                if (at < 0 || at > line.Count())
                    RaiseLangRuntimeErrorFmt(6, {0, line.Count(), at});
                // The point is checked before the line is changed, so a wrong argument leaves the
                // line as it was.
                const int32_t p = OwnedPoint(Argument(link, 2), CTerrainPoint, *t, "Point not owned by line's terrain");
                line.NewPoint(*t, at, p);
                return nullptr;
            });
        if (name == "deletePoint")
            return bind([lineOf](TLink& link) -> TValue* {
                const int32_t at = Argument(link, 1)->ToIntegerEx();
                TTerrain* t = nullptr;
                TTerrainLine& line = lineOf(link, t);
                // Unlike insertion, the place must hold a point, so a line of 4 points accepts 0
                // to 3 and an empty line accepts none.
                if (at < 0 || at >= line.Count())
                    RaiseLangRuntimeErrorFmt(6, {0, line.Count() - 1, at});
                line.RemovePoint(*t, at);
                return nullptr;
            });
        return unknownMethod();
    }
    if (className == "TerrainSet") {
        if (name == "newTerrain")
            return bind([this](TLink& link) -> TValue* {
                TTerrainSet& set = LiveTerrainSet(Self(link)->Link->AsObject);
                // Made as the terrain manager makes one: in the run's step.
                TProject* project = ProjectOfTerrainSet(set);
                // The history is fetched before the terrain is made. A set without a project has
                // none, and the terrain is then made without a record.
                TUndo* undo = project ? RunStepHistory(*project) : nullptr;
                TTerrain* terrain = set.NewTerrain();
                // The creation is recorded only inside a block that is already open, and after the
                // terrain exists.
                if (undo && undo->StartedBlock())
                    set.RecordCreated(*undo, *terrain);
                return TerrainValue(link, *terrain);
            });
        if (name == "deleteTerrain")
            return bind([this](TLink& link) -> TValue* {
                TTerrainSet& set = LiveTerrainSet(Self(link)->Link->AsObject);
                // A set that scripts work on keeps at least one terrain, so this is refused before
                // the argument is looked at.
                if (set.Count() == 1)
                    RaiseLangRuntimeErrorText("Cannot delete last terrain");
                void* object = ArgumentObject(Argument(link, 1), CTerrain, "Terrain");
                TTerrain* terrain = nullptr;
                // The address is merely compared until it matches one of this set's terrains, so a
                // terrain of another set is not touched.
                for (const auto& t : set.Terrains)
                    if (t.get() == object)
                        terrain = t.get();
                if (terrain == nullptr)
                    RaiseLangRuntimeErrorText("Terrain not owned by TerrainSet");
                // As the terrain manager deletes it: an act of the run's
                // step (or one step of the plan's history, or an act of the
                // block already open), which holds the terrain while it is
                // done.
                const bool wasCurrent = set.CurrentTerrain == terrain;
                TProject* project = ProjectOfTerrainSet(set);
                TUndo* undo = project ? RunStepHistory(*project) : nullptr;
                // Without a history from the run, the set's own one is used, if it has any.
                if (!undo)
                    undo = set.GetUndo();
                // A block is opened and closed here only when none is open. An open one takes the
                // deletion in, and closing it here would cut short the step of whoever opened it.
                const bool own = undo && !undo->StartedBlock();
                if (own)
                    undo->NewBlock(TranslateText("Διαγραφή εδάφους"));
                set.DeleteTerrain(*terrain);
                if (own)
                    undo->BlockDone();
                // Whether the terrain was current had to be settled before the deletion. The first
                // of the remaining terrains takes its place.
                if (wasCurrent && set.Count() > 0)
                    set.CurrentTerrain = set.GetTerrain(0);
                if (TProject* project = ProjectOfTerrainSet(set))
                    project->AllGrxClearZSearchSeed();
                return nullptr;
            });
        return unknownMethod();
    }
    // A known class without methods is reported as class and method, an unknown class by its name
    // alone.
    if (className != "Terrain") {
        if (className == "TerrainDataPoint" || className == "TerrainPoint" || className == "TerrainContour")
            return unknownMethod();
        RaiseLangRuntimeErrorFmt(43, {className});
    }
    const auto self = [](TLink& link) -> TTerrain& { return LiveTerrain(Self(link)->Link->AsObject); };
    // An element of this terrain given as an argument: its index, or the
    // message when it is of another terrain.
    const auto owned = [](TValue* value, TType* form, const char* typeName, const TTerrain& t, int32_t count,
                          const char* message) {
        // Elements are bound to their terrain, so the object compared here is the terrain. The
        // index is tested afterwards against the count of the matching list.
        if (ArgumentObject(value, form, typeName) != &t)
            RaiseLangRuntimeErrorText(message);
        return LiveIndex(*value->Link, count);
    };
    if (name == "newPoint")
        return bind([this, self](TLink& link) -> TValue* {
            TTerrain& t = self(link);
            // The index is all that the value needs, so no reference to the new point is kept past
            // this line.
            const int32_t index = t.NewPoint().Index;
            t.Change();
            return PointValue(link, t, index);
        });
    if (name == "newTriangle")
        return bind([this, self](TLink& link) -> TValue* {
            TTerrain& t = self(link);
            std::array<int32_t, 3> points{};
            // All three points are checked before the triangle is made, so a wrong third argument
            // leaves no triangle with missing corners. Argument 0 is the terrain, hence k + 1.
            for (int32_t k = 0; k < 3; ++k) {
                TValue* value = Argument(link, k + 1);
                void* owner = ArgumentObject(value, CTerrainPoint, "TerrainPoint");
                if (owner != &t)
                    RaiseLangRuntimeErrorText("One or more points are not owned by terrain");
                points[static_cast<size_t>(k)] = LiveIndex(*value->Link, t.PointCount());
            }
            TTerrainTriangle& triangle = t.NewTriangle();
            triangle.Points = points;
            // Taken before the relinking, which works on the whole triangle list.
            const int32_t index = triangle.Index;
            RelinkTriangles(t);
            return TriangleValue(link, t, index);
        });
    if (name == "newLine")
        return bind([this, self](TLink& link) -> TValue* {
            const int32_t kind = Argument(link, 1)->ToIntegerEx();
            TTerrain& t = self(link);
            const int32_t index = t.NewLine(kind).Index;
            t.Change();
            return LineValue(link, t, index);
        });
    if (name == "newContour")
        return bind([this, self](TLink& link) -> TValue* {
            const bool major = Argument(link, 1)->ToBooleanEx();
            // Both arguments are converted before the terrain is touched, so a height that is
            // refused adds no contour.
            const double z = FiniteReal(Argument(link, 2), "Contour height");
            TTerrain& t = self(link);
            // No undo state is recorded for contours, neither here nor in deleteContour; both call
            // this before they change the list.
            ChangedWithoutStep();
            TTerrainContour& contour = t.NewContour();
            contour.Major = major;
            contour.Z = z;
            // The count already includes the new contour, so the sixth one gets index 5.
            contour.Index = t.ContourCount() - 1;
            t.ContoursChanged = true;
            return ContourValue(link, t, contour.Index);
        });
    // A point or triangle is marked and the deletion pass removes it with
    // what depends on it; the views search their heights anew.
    const auto removeMarked = [](TTerrain& t) {
        // The pass has to run before the streams, the change notice and the height search, which
        // are all to work from the network as it is afterwards.
        t.PerformDelete();
        t.InvalidateStreams();
        t.Change();
        ResetSeeds(t);
    };
    if (name == "deletePoint")
        return bind([this, self, owned, removeMarked](TLink& link) -> TValue* {
            TTerrain& t = self(link);
            // The argument is checked in full before DeleteItem marks the point, so a point of
            // another terrain ends in the error with nothing marked.
            t.PointList[static_cast<size_t>(owned(Argument(link, 1), CTerrainPoint, "TerrainPoint", t, t.PointCount(),
                                                  "Point not owned by terrain"))]
                .DeleteItem();
            removeMarked(t);
            return nullptr;
        });
    if (name == "deleteTriangle")
        return bind([this, self, owned, removeMarked](TLink& link) -> TValue* {
            TTerrain& t = self(link);
            t.TriangleList[static_cast<size_t>(owned(Argument(link, 1), CTerrainTriangle, "TerrainTriangle", t,
                                                     t.TriangleCount(), "Triangle not owned by terrain"))]
                .DeleteItem();
            removeMarked(t);
            return nullptr;
        });
    if (name == "deleteLine")
        return bind([this, self, owned](TLink& link) -> TValue* {
            TTerrain& t = self(link);
            const int32_t i = owned(Argument(link, 1), CTerrainLine, "TerrainLine", t, t.POBCount(),
                                    "Line not owned by terrain");
            // The line is marked by DeleteItem and taken out by the pass that follows, as with
            // points and triangles.
            t.POBList[static_cast<size_t>(i)].DeleteItem(t);
            t.PerformDelete();
            t.Change();
            return nullptr;
        });
    if (name == "deleteContour")
        return bind([this, self, owned](TLink& link) -> TValue* {
            TTerrain& t = self(link);
            const int32_t i = owned(Argument(link, 1), CTerrainContour, "TerrainContour", t, t.ContourCount(),
                                    "Contour not owned by terrain");
            ChangedWithoutStep();
            t.ContourList.erase(t.ContourList.begin() + i);
            // Keeps each Index equal to the contour's place in the list. Deleting contour 2 of 5
            // moves 3 and 4 down to 2 and 3. A script value bound to index 3 then reads what used
            // to be contour 4.
            for (int32_t k = i; k < t.ContourCount(); ++k)
                t.ContourList[static_cast<size_t>(k)]->Index = k;
            t.ContoursChanged = true;
            t.InvalidateStreams();
            t.Change();
            return nullptr;
        });
    if (name == "getHeight" || name == "getSlope") {
        // Both methods differ only in the query they make, so the choice is settled at binding and
        // captured.
        const bool height = name == "getHeight";
        return bind([self, height](TLink& link) -> TValue* {
            const double x = Argument(link, 1)->ToRealEx();
            const double y = Argument(link, 2)->ToRealEx();
            TTerrain& t = self(link);
            double v = 0;
            // Where the terrain has no answer for the place, the script gets the empty variant and
            // can tell it from a height or slope of 0.
            if (!(height ? t.GetZFromXY(x, y, v) : t.GetSlopeFromXY(x, y, v)))
                return EmptyVariant(link);
            return link.CreateReal(v);
        });
    }
    if (name == "getHeights")
        return bind([this, self](TLink& link) -> TValue* {
            TValue* path = Argument(link, 1);
            // The class test is what makes the static_cast below valid.
            if (path == nullptr || path->ValueClass != tgList)
                RaiseLangRuntimeErrorText("Expected a list of Vector2");
            auto* vertices = static_cast<TAsList*>(path);
            TTerrain& t = self(link);
            // The path is made on first use and stays with the terrain, so later calls use it
            // again. Its results are overwritten by the next call.
            if (!t.Path)
                t.Path = std::make_unique<TTerrainPath>(&t);
            // Open, one Vertex for each list element and then Close form one sequence; the results
            // below are read after Close.
            t.Path->Open();
            const int32_t n = vertices->GetCount();
            for (int32_t i = 0; i < n; ++i) {
                // Elements are read by the names x and y, so whatever answers to both will do.
                TValue* v = vertices->GetItem(i);
                t.Path->Vertex(v->EvaluateDot("x")->ToRealEx(), v->EvaluateDot("y")->ToRealEx());
            }
            t.Path->Close(-1);
            // A negative code is taken as failure and answered with the empty variant, not with an
            // empty list.
            if (t.Path->ReturnCode < 0)
                return EmptyVariant(link);
            TType* vector3 = Cached(FVector3, "Vector3", false);
            TType* dataPoint = Cached(FDataPoint, "TerrainDataPoint", false);
            TAsList* result = link.CreateList(Cached(FDataPointList, "TerrainDataPoint", true));
            // The count is the path's own and need not equal the number of vertices given. The
            // flag "specified" is passed on for each point.
            for (int32_t i = 0; i < t.Path->PointCount; ++i) {
                const TTerrainPathPoint& p = t.Path->Point[static_cast<size_t>(i)];
                TAsStructure* position = link.CreateStructure(vector3);
                position->SetReal("x", p.X);
                position->SetReal("y", p.Y);
                // A point without a valid height keeps its x and y and gets an empty z, so that a
                // script does not take a leftover number for a height.
                if (p.ValidZ)
                    position->SetReal("z", p.Z);
                else
                    position->SetValue("z", EmptyVariant(link));
                TAsStructure* item = link.CreateStructure(dataPoint);
                item->SetBoolean("specified", p.Specified);
                item->SetValue("position", position);
                result->Add(item);
            }
            return result;
        });
    if (name == "triangulate")
        return bind([self](TLink& link) -> TValue* {
            TTerrain& t = self(link);
            const bool done = TriangulateTerrain(t, nullptr, false);
            // Reset whatever the outcome, so the views do not go on searching from places that the
            // attempt may have changed.
            ResetSeeds(t);
            return link.CreateBoolean(done);
        });
    // Reached by a name of class "Terrain" that none of the tests above took.
    unknownMethod();
}

}  // namespace vialtro
