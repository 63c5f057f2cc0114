#pragma once
// The picture rows of the inspector: the 2D cross section at a section
// station marker, a 3D view of the road model there, and a culvert's
// section. They hold no value; everything happens when the row is drawn.
// The marker and the culvert are the owners' models: they implement the
// small interfaces below, and the 3D view renders through them.
#include "properties/value_kinds.h"

#include "core/real_point.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace polyra {
class vcTSurface;
}

namespace vialtro {

class TCachedImageList;

// A curve of a cross section as the preview draws it.
struct TPreviewCurve {
    int32_t WorkCode = 0;
    std::vector<TRealPoint> Points;
};

// Where the 3D preview looks from: the marker's station in road-survey
// mode, heading 0, pitch 3π/4, distance 50; a context 8 pixels wider and
// higher than the picture, read back from (4, 4).
struct TPreviewCamera {
    double Station = 0;
    double Heading = 0;
    double Pitch = 2.356194490192345;
    double Distance = 50;
    int32_t ContextWidth = 0, ContextHeight = 0;
    int32_t FrameX = 4, FrameY = 4;
};

// The 3D preview's tests in their order; the first that fails gives the row's message.
enum class TMarker3dState : uint8_t { Ready, NoSectionSet, SectionSetOutOfStep, No3dObject, ModelOutOfStep };

class ISectionMarkerPreview {
public:
    virtual ~ISectionMarkerPreview() = default;
    // The marker's station.
    virtual double MarkerStation() const = 0;
    virtual int32_t RoadBuildNo() const = 0;
    // The road set's cross-section set and the road build number it recorded.
    virtual bool HasSectionSet() const = 0;
    virtual int32_t SectionSetRoadBuildNo() const = 0;
    // The stations of the section set's index, in order.
    virtual std::vector<double> SectionStations() const = 0;
    // The curves of the section at index entry i, in section order.
    virtual std::vector<TPreviewCurve> SectionCurves(int32_t i) const = 0;
    // The ground sampled along the marker's section line.
    virtual TPreviewCurve SampledGround() const = 0;

    // ---- 3D ----
    virtual TMarker3dState Preview3dState() const = 0;
    // Renders the 3D object's view with the camera into the surface (the
    // picture taken at the camera's frame offset, in display gamma).
    virtual void Render3d(const TPreviewCamera& camera, polyra::vcTSurface& surface) = 0;
    // The project's image cache; nothing without one.
    virtual TCachedImageList* CachedImages() const = 0;
};

// The 2D marker's modes: 0 no section set, 1 in step but no section at
// the station, 2 a section there, 3 the section set out of step.
class TCSectionMarker2dProperty : public TIntegerProperty {
public:
    std::string GetClassIdentifier() const override { return "TCSectionMarker2dProperty"; }
    TEditorAttributes GetAttributes() const override
    {
        return paReadOnly | paCustomDrawValue | paResizable | paFullWidth;
    }
    void ListDrawValue(const std::string& value, IPropCanvas& canvas, const TPropRect& rect, bool selected,
                       bool drawingList) override;
    int GetVisualHeight() override { return 128; }
    int GetVisualMinHeight() override { return 64; }
    int GetVisualMaxHeight() override { return 256; }

    // The index entry at the marker's station within 0.001; -1 when none.
    static int32_t GetCorrespondingCSection(const ISectionMarkerPreview& marker);
    // Fills Mode, the curves and the extents.
    void GetCSectionMarkerData(const ISectionMarkerPreview& marker);
    // Whether the extents allow a scale for a row of that size.
    bool CanScale(int32_t width, int32_t height) const;

    int32_t Mode = 0;
    double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
    std::vector<TPreviewCurve> Curves;
};

class TCSectionMarker3dProperty : public TIntegerProperty {
public:
    std::string GetClassIdentifier() const override { return "TCSectionMarker3dProperty"; }
    TEditorAttributes GetAttributes() const override
    {
        return paReadOnly | paCustomDrawValue | paResizable | paFullWidth | paDoNotEraseBackground;
    }
    bool CanDraw(const std::string& value) override;
    void ListDrawValue(const std::string& value, IPropCanvas& canvas, const TPropRect& rect, bool selected,
                       bool drawingList) override;
    int GetVisualHeight() override { return 128; }
    int GetVisualMinHeight() override { return 64; }
    int GetVisualMaxHeight() override { return 256; }

    // The message of a failed test; empty when the picture can be drawn.
    static std::string StateMessage(TMarker3dState state);
    // The cache version of the marker's picture: its build numbers.
    static int64_t PictureVersion(const ISectionMarkerPreview& marker);
};

// A culvert as its section row sees it.
class IStructureImageOwner {
public:
    virtual ~IStructureImageOwner() = default;
    // Draws the culvert's section for the inspector with the engine, about
    // the current 2D matrix's origin.
    virtual void DrawInspectorSection() = 0;
};

class TStructureImageProperty : public TIntegerProperty {
public:
    std::string GetClassIdentifier() const override { return "TStructureImageProperty"; }
    TEditorAttributes GetAttributes() const override
    {
        return paReadOnly | paCustomDrawValue | paResizable | paFullWidth;
    }
    void ListDrawValue(const std::string& value, IPropCanvas& canvas, const TPropRect& rect, bool selected,
                       bool drawingList) override;
    int GetVisualHeight() override { return 128; }
    int GetVisualMinHeight() override { return 64; }
    int GetVisualMaxHeight() override { return 256; }
};

// Writes a text black, regular, 8 points, centred in the row.
void DrawPreviewMessage(IPropCanvas& canvas, const TPropRect& rect, const std::string& text);

}  // namespace vialtro
