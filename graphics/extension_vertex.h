#pragma once
// IExtensionVertex: a drawing vertex that the user can mark for extension
// snapping by resting the pointer on it; the view keeps the marked ones
// (TGrx::ExtMarkedPnt) and snaps on the extensions of their segments.
// IExtensionOwner is the drawing item a vertex belongs to, which draws the
// extension line of the last snaps. The drawing items implement both.
namespace vialtro {

class IExtensionOwner {
public:
    virtual ~IExtensionOwner() = default;
    // Draws the extension from the vertex Index to the snapped point (X, Y)
    // in the current colour.
    virtual void DrawExtension(double X, double Y, int Index) = 0;
    // Lines, circles and ellipses draw extensions and take the vertex index.
    virtual bool DrawsExtensions() const { return true; }
};

class IExtensionVertex {
public:
    virtual ~IExtensionVertex() = default;
    // The vertex's own extension snap of the point (xi, yi): the code (153
    // on an extension), the distance in whole units, the vertex index and
    // the snapped point.
    virtual int ExtensionSnap(double xi, double yi, int& Distance, int& Index, double& sX, double& sY) = 0;
    // The item the vertex belongs to, nothing when it has none.
    virtual IExtensionOwner* ExtensionOwner() = 0;
    // Where the vertex lies (its mark is drawn there).
    virtual double VertexX() const = 0;
    virtual double VertexY() const = 0;
};

}  // namespace vialtro
