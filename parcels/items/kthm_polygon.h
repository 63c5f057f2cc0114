#pragma once
// TKthmPolygon: the drawable item of the plan that holds one polygon set and
// lets the user see, pick, snap to and edit it vertex by vertex. Parcels,
// their parts, the zones and the expropriation axes derive from it. It adds
// to the bounded item a current vertex, a normal and a selected style, a
// selection mode (1: a polygon of closed rings is also picked by a click
// inside it), a name, an insertion protocol of five modes and a record
// form.
#include "graphics/grx_item.h"
#include "parcels/kernel/kernel_streams.h"
#include "parcels/kernel/poly_set.h"
#include "properties/inspectable.h"

#include <memory>
#include <string>

namespace vialtro {
class TGenericOutput;
class TStream;
}  // namespace vialtro

namespace vialtro::parcels {

class TKthmPolygon : public vialtro::TBoundedGrxItem, public vialtro::IInspectable {
public:
    explicit TKthmPolygon(vialtro::TCloneable* aOwner = nullptr);
    ~TKthmPolygon() override;

    // ---- the set ----
    TPolySet* PolySet() const { return fPolySet; }
    // The present set freed when owned; ASet taken (ownership flag kept).
    void SetPolySet(TPolySet* ASet);
    bool OwnsPolySet() const { return fOwnsPolySet; }
    void SetOwnsPolySet(bool Value) { fOwnsPolySet = Value; }
    void Clear();
    // A new ring closed by the item's flag.
    TVertexList* NewLine();
    bool Closed() const { return fClosed; }
    // Every ring takes the flag.
    void SetClosed(bool Value);
    // The ring of the current vertex opened or closed.
    void ToggleClosedVertexList();
    virtual void CopyTo(TKthmPolygon& AKthmPolygon) const;
    // Against the whole set, by the shared finder; its VertexList is then
    // the ring that decided.
    TPointPos PointPos(const TVector2& v) const;

    int32_t SelMode() const { return fSelMode; }
    void SetSelMode(int32_t Value) { fSelMode = Value; }
    TVertex* CurrentVertex() const { return fCurrentVertex; }
    void SetCurrentVertex(TVertex* Value) { fCurrentVertex = Value; }
    const std::string& Name() const { return fName; }
    void SetName(const std::string& Value) { fName = Value; }

    // The parcels work of the item's project deletes it (the item is freed).
    void DeleteItem() override;

    // ---- the current vertex ----
    // Cyclic within its ring, open rings too; the project is marked changed.
    void SelectNextVertex();
    void SelectPrevVertex();
    // The successor becomes current (the last vertex: the ring's first when
    // closed, else its predecessor); the ring stays even when empty.
    virtual void DeleteCurrentVertex();

    // ---- drawing and printing ----
    void Draw() override;
    void DrawSelected() override;
    virtual void RenderPolygon(const TPolySetViewSettings& Settings);
    // Each ring with vertices as a polyline, closed rings back to the first.
    void Print() override;
    virtual void PrintTo(vialtro::TGenericOutput& Output) const;
    // The same as filled polygons.
    void PrintArea(vialtro::TGenericOutput& Output) const;

    // ---- picking ----
    // The vertex or edge near p within the box TolX x TolY: SnapRes 152 a
    // vertex, 151 an edge (Vertex its end; the first vertex for a closing
    // edge), 150 nothing. Rings in order; in a ring vertices before edges.
    void HitTest(const TVector2& p, double TolX, double TolY, TVector2& SnapPoint, int32_t& SnapRes, TVertex*& Vertex,
                 bool SnapPoints, bool SnapLines) const;
    double DistFromItem(double xi, double yi, vialtro::TFloatData& floatData) override;
    bool SelectItem() override;
    bool SelectItemAt(double xi, double yi) override;
    // The snapped point and its distance; +infinity, sX and sY untouched,
    // when nothing is near.
    double KthmSnapOnItem(double xi, double yi, double& sX, double& sY, int32_t& SnapRes, bool SnapPoint,
                          bool SnapLine);

    // Page "Γενικά", group "Βασικά": the editable name "Όνομα".
    void RegisterProperties(vialtro::TObjectInspector& oi) override;

    // ---- names ----
    std::string ObjectName(bool Plural, const vialtro::TFloatData& floatData) const override;
    std::string ObjectIdentifier() const override { return "KthmPolygon"; }
    // The undo caption of a creation in that mode.
    virtual std::string ActBeginStr(int32_t mode) const { return {}; }

    // ---- insertion: 0 new item, 1 move the current vertex, 2 insert before
    // it, 3 after it, 4 a new ring ----
    int PreCreate(int mode) override;
    int PreInsert(double px, double py, bool pfinal) override;
    void PreDraw() override;
    int PreDone() override;
    std::string PrePrompt() override;

    void ReCalcLimits() override;
    // One record: the name, the closed flag, the rings with their vertices
    // and numbers, the closed flag again. Loading appends to the set. A
    // zone's ring of fewer than two vertices (one a command is still
    // drawing) is no outline: the open drops it, and the record leaves it
    // out, so that the file reads back as it was written.
    void SaveToStream(vialtro::TStream& St) const override;
    // Whether the polygon is a zone (expropriation, burden, old road).
    virtual bool IsZone() const { return false; }
    void LoadFromStream(vialtro::TStream& St) override;
    // False when the record was missing or damaged (what came whole stays).
    bool LoadRecord(vialtro::TStream& St);

    TPolySetViewSettings ViewSettings = DefaultViewSettings;
    TPolySetViewSettings SelViewSettings = DefaultSelViewSettings;

protected:
    TPolySet* fPolySet;
    bool fClosed = true;
    bool fOwnsPolySet = true;
    int32_t fSelMode = 0;
    TVertex* fCurrentVertex = nullptr;
    std::string fName;
};

}  // namespace vialtro::parcels
