#pragma once
// The point objects of drawing items: TDrawingVertex (x, y, z and a pen-up
// flag), owned by its item, and TDrawingVertexR, a polyline vertex that also
// carries the bulge of the segment starting at it (tan of a quarter of the
// included angle, positive counter-clockwise).
//
// Vertex record: x, y, z float64, PenUp uint8; a polyline vertex record adds
// the bulge float64 after the flag.
#include "document/cloneable.h"
#include "graphics/extension_vertex.h"

#include <cstdint>
#include <string>

namespace vialtro {

class IDrawingPropertySink;
class TStream;

class TDrawingVertex : public TCloneable, public IExtensionVertex {
public:
    explicit TDrawingVertex(TCloneable* aOwner) : TCloneable(aOwner) {}
    // No view keeps the vertex marked for extension snaps.
    ~TDrawingVertex() override;

    double x() const { return _x; }
    double y() const { return _y; }
    double z() const { return _z; }
    bool PenUp() const { return _PenUp; }
    // X and Y mark the owner item's limits invalid (which tells the project).
    void SetX(double aX);
    void SetY(double aY);
    void SetZ(double aZ) { _z = aZ; }
    void SetPenUp(bool aPenUp) { _PenUp = aPenUp; }
    // The four values without notification.
    void Assign(double aX, double aY, double aZ, bool aPenUp)
    {
        _x = aX;
        _y = aY;
        _z = aZ;
        _PenUp = aPenUp;
    }

    // Where the pointer snaps on the extension of the segments or the arc
    // that end at this vertex: the rounded distance, -98765 for none;
    // SnapRes 150 or 153, Pnt the vertex's position in its item.
    int32_t SnapOnExtension(double xi, double yi, double& sX, double& sY, int32_t& SnapRes, int32_t& Pnt) const;

    // What the view's extension snapping asks of a marked vertex.
    int ExtensionSnap(double xi, double yi, int& Distance, int& Index, double& sX, double& sY) override;
    IExtensionOwner* ExtensionOwner() override { return dynamic_cast<IExtensionOwner*>(Owner); }
    double VertexX() const override { return _x; }
    double VertexY() const override { return _y; }

    virtual void LoadFromStream(TStream& St);
    virtual void SaveToStream(TStream& St) const;
    // The group "Θέση" with X, Y and Z.
    void RegisterProperties(IDrawingPropertySink& Sink);
    std::string ObjectName(bool Plural) const;
    std::string ObjectIdentifier() const { return "Drawing point"; }

protected:
    void InvalidateOwner() const;
    double _x = 0, _y = 0, _z = 0;
    bool _PenUp = false;
};

class TDrawingVertexR : public TDrawingVertex {
public:
    using TDrawingVertex::TDrawingVertex;

    double bulge() const { return _bulge; }
    void SetBulge(double aBulge);
    void AssignBulge(double aBulge) { _bulge = aBulge; }
    // The signed radius of the segment to the next vertex (the first after
    // the last); 0 for a straight one.
    double GetRadius() const;
    // The minor arc of that radius (|bulge| <= 1); 0 makes it straight.
    void SetRadius(double aRadius);

    void LoadFromStream(TStream& St) override;
    void SaveToStream(TStream& St) const override;
    // The stored record: x, y, z, PenUp, bulge end to end (RecordBytes);
    // FromRecord takes the fields whole in the first Got bytes, the others
    // keep their values.
    static constexpr int32_t RecordBytes = 8 * 3 + 1 + 8;
    void ToRecord(char* Bytes) const;
    void FromRecord(const char* Bytes, int32_t Got);

    // Polylines hold millions of vertices: they come from a pool of blocks
    // of their size (plain allocation under the address sanitizer, so that
    // it still sees every vertex).
    static void* operator new(size_t size);
    static void operator delete(void* p, size_t size) noexcept;

private:
    double _bulge = 0;
};

}  // namespace vialtro
