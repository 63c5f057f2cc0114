// The picture rows: the 2D section at a marker by mode, the 3D row's
// messages, camera and cache, and the picture file editor's messages.
#include "properties/preview_editors.h"

#include "core/message_box.h"
#include "core/tests/test_folders.h"
#include "document/project.h"
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/surface.h"
#include "graphics/drawing.h"
#include "graphics/drawing_image.h"
#include "graphics/drawing_layer.h"
#include "memory_paint_canvas.h"
#include "properties/cached_image_list.h"
#include "properties/dialog_editors.h"
#include "properties/typed_editor_services.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>

namespace vialtro {
namespace {

// A marker whose answers are plain fields, so a test can set a state and then read from the
// counters how often the editor asked for curves, ground or a picture.
class TFakeMarker : public TCloneable, public ISectionMarkerPreview {
public:
    bool Undoable() const override { return false; }
    double MarkerStation() const override { return Station; }
    int32_t RoadBuildNo() const override { return RoadBuild; }
    bool HasSectionSet() const override { return SectionSet; }
    int32_t SectionSetRoadBuildNo() const override { return SectionBuild; }
    std::vector<double> SectionStations() const override { return {0, 100, 120}; }
    // The index is ignored: each section has the same curves.
    std::vector<TPreviewCurve> SectionCurves(int32_t i) const override
    {
        ++CurvesAsked;
        return Curves;
    }
    TPreviewCurve SampledGround() const override
    {
        ++GroundAsked;
        return {0, {{-10, 0}, {0, 1}, {10, 0.5}}};
    }
    TMarker3dState Preview3dState() const override { return State; }
    void Render3d(const TPreviewCamera& camera, polyra::vcTSurface& surface) override
    {
        ++Renders;
        Camera = camera;
        // One solid colour, by which a test can tell that the rendered picture reached the canvas.
        surface.Fill(0xFF336699u, 1);
    }
    TCachedImageList* CachedImages() const override { return Cache; }

    // Half a millimetre from the section at 100.
    double Station = 100.0005;
    int32_t RoadBuild = 3, SectionBuild = 3;
    bool SectionSet = true;
    // The curve of work code 1 reaches far beyond the other two, so it would show in the extents
    // if it were taken in.
    std::vector<TPreviewCurve> Curves{{2, {{-5, 0}, {5, 0}}}, {1, {{-50, -50}, {50, 50}}}, {3, {{-5, -1}, {5, -1}}}};
    // Mutable because the editor asks through const methods.
    mutable int CurvesAsked = 0, GroundAsked = 0;
    TMarker3dState State = TMarker3dState::Ready;
    int Renders = 0;
    TPreviewCamera Camera;
    // Null unless a test lends a cache, which must then outlive its use here.
    TCachedImageList* Cache = nullptr;
};

TEST(SectionMarker2d, HalfAMillimetreFromASectionDrawsItsCurvesTwoMillimetresTheGround)
{
    TFakeMarker marker;
    TCSectionMarker2dProperty p;
    p.GetCSectionMarkerData(marker);
    // A section 0.5 mm away counts as the one at the marker, and its curves are taken.
    EXPECT_EQ(p.Mode, 2);
    // The curve of work code 1 is left out, and so are its extents.
    ASSERT_EQ(p.Curves.size(), 2u);
    // The extents come from the curves of codes 2 and 3 alone. With code 1 they would be -50 and
    // 50.
    EXPECT_EQ(p.MinY, -1);
    EXPECT_EQ(p.MaxX, 5);
    // At 2 mm no section matches any more, so the marker is asked for its ground instead.
    marker.Station = 100.002;
    p.GetCSectionMarkerData(marker);
    EXPECT_EQ(p.Mode, 1);
    EXPECT_EQ(marker.GroundAsked, 1);
    // The sections now belong to an older build of the road. This is reported although the station
    // still matches no section, so it comes before the choice of the ground.
    marker.SectionBuild = 2;
    p.GetCSectionMarkerData(marker);
    EXPECT_EQ(p.Mode, 3);
    // A missing section set goes before the differing builds, which are still there.
    marker.SectionSet = false;
    p.GetCSectionMarkerData(marker);
    EXPECT_EQ(p.Mode, 0);
}

TEST(SectionMarker2d, CurvesThatLeaveNoExtentsDrawAMessageNotAScale)
{
    TFakeMarker marker;
    // Work codes 1 and -2 are both left out, so no extents remain from which a scale could be
    // worked out.
    marker.Curves = {{1, {{0, 0}, {1, 1}}}, {-2, {{0, 0}, {3, 3}}}};
    TCSectionMarker2dProperty p;
    p.SetOwnerObject(&marker);
    test::TMemoryPaintCanvas canvas(200, 128);
    p.PropDrawValue(-1, canvas, TPropRect{0, 0, 200, 128}, false, false);
    ASSERT_EQ(canvas.Texts.size(), 1u);
    // A text leaves no pixels on this canvas, so a change at the centre would come from something
    // drawn.
    EXPECT_EQ(canvas.Rgb(100, 64), 0xFFFFFFu);
    // A row under 15 pixels gives the message too; a real section draws.
    marker.Curves = {{2, {{-5, 0}, {5, 2}}}};
    test::TMemoryPaintCanvas flat(200, 14);
    p.PropDrawValue(-1, flat, TPropRect{0, 0, 200, 14}, false, false);
    EXPECT_EQ(flat.Texts.size(), 1u);
    test::TMemoryPaintCanvas drawn(200, 128);
    p.PropDrawValue(-1, drawn, TPropRect{0, 0, 200, 128}, false, false);
    EXPECT_TRUE(drawn.Texts.empty());
    int marked = 0;
    // The canvas stores its pixels opaque, so the alpha is masked off before comparing with white.
    for (uint32_t px : drawn.Pixels)
        marked += (px & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_GT(marked, 100);
}

TEST(SectionMarker3d, EachFailedTestGivesItsMessageInOrder)
{
    struct TCase {
        TMarker3dState State;
        const char* Text;
    };
    // Each state but Ready has its message; the two states that are out of step share one text.
    for (const TCase c : {TCase{TMarker3dState::NoSectionSet, "Δεν έχει γίνει ενημέρωση από Διατομές."},
                          TCase{TMarker3dState::SectionSetOutOfStep, "Ο δρόμος δεν είναι συγχρονισμένος με τις Διατομές."},
                          TCase{TMarker3dState::No3dObject, "Δεν έχει γίνει ενημέρωση 3D."},
                          TCase{TMarker3dState::ModelOutOfStep, "Ο δρόμος δεν είναι συγχρονισμένος με τις Διατομές."}}) {
        TFakeMarker marker;
        marker.State = c.State;
        TCSectionMarker3dProperty p;
        p.SetOwnerObject(&marker);
        EXPECT_FALSE(p.CanDraw(""));
        test::TMemoryPaintCanvas canvas(300, 128);
        p.PropDrawValue(-1, canvas, TPropRect{0, 0, 300, 128}, false, false);
        ASSERT_EQ(canvas.Texts.size(), 1u);
        EXPECT_EQ(canvas.Texts[0].Text, c.Text);
        // The state is tested before any rendering, so a failed test costs no picture.
        EXPECT_EQ(marker.Renders, 0);
    }
}

TEST(SectionMarker3d, RepaintsHitTheCacheAndAResizedRowRendersOnceMore)
{
    TCachedImageList cache;
    TFakeMarker marker;
    marker.Cache = &cache;
    TCSectionMarker3dProperty p;
    p.SetOwnerObject(&marker);
    EXPECT_TRUE(p.CanDraw(""));
    // Each round has a fresh white canvas, so the colour at (10, 10) proves that the cached
    // picture was copied in, even when nothing was rendered.
    for (int i = 0; i < 5; ++i) {
        test::TMemoryPaintCanvas canvas(256, 128);
        p.PropDrawValue(-1, canvas, TPropRect{0, 0, 256, 128}, false, false);
        EXPECT_EQ(canvas.Rgb(10, 10), 0x336699u);
    }
    EXPECT_EQ(marker.Renders, 1);
    EXPECT_EQ(marker.Camera.Pitch, 2.356194490192345);
    EXPECT_EQ(marker.Camera.Distance, 50);
    EXPECT_EQ(marker.Camera.Heading, 0);
    EXPECT_EQ(marker.Camera.FrameX, 4);
    EXPECT_EQ(marker.Camera.FrameY, 4);
    // The context is the row with the frame of 4 on each side: 256 + 8 = 264 and 128 + 8 = 136.
    EXPECT_EQ(marker.Camera.ContextWidth, 264);
    EXPECT_EQ(marker.Camera.ContextHeight, 136);
    EXPECT_EQ(marker.Camera.Station, 100.0005);
    for (int i = 0; i < 3; ++i) {
        test::TMemoryPaintCanvas canvas(256, 200);
        p.PropDrawValue(-1, canvas, TPropRect{0, 0, 256, 200}, false, false);
    }
    // The new height misses the cache once and then hits it twice.
    EXPECT_EQ(marker.Renders, 2);
    // The picture for the old height was dropped when the new one was added, as both have the same
    // owner.
    EXPECT_EQ(cache.Count(), 1);
    // A new road build renders anew.
    marker.RoadBuild = marker.SectionBuild = 4;
    test::TMemoryPaintCanvas canvas(256, 200);
    p.PropDrawValue(-1, canvas, TPropRect{0, 0, 256, 200}, false, false);
    // The size is the same as before, so only the changed build numbers can have caused this
    // render.
    EXPECT_EQ(marker.Renders, 3);
}

// Catches message boxes for the length of a test: their texts are collected and each is answered
// with 1.
struct ImageLoad : ::testing::Test {
    ImageLoad() : Drawing(&Project)
    {
        Saved = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r.Text);
            return 1;
        });
    }
    ~ImageLoad() override
    {
        // The handler above refers to this object, so the former one has to be back before the
        // object goes.
        SetMessageBoxHandler(Saved);
        TypedEditorServices() = {};
    }
    // Stands before the drawing, which is built from its address; members are made in this order
    // and destroyed in the reverse one.
    TProject Project;
    TDrawing Drawing;
    TMessageBoxHandler Saved;
    std::vector<std::string> Messages;
    testing::TempFolder Folder;
};

TEST_F(ImageLoad, AnUnreadablePictureSaysSoInsteadOfBlamingMemory)
{
    TDrawingImage image(Drawing.GetDefaultLayer());
    std::string chosen;
    // An empty name plays the part of a cancelled file dialog.
    TypedEditorServices().ChooseImageFile = [&](std::string& f) {
        f = chosen;
        return !chosen.empty();
    };
    TImageLoadProperty p;
    p.SetOwnerObject(&image);
    // The setter has to be a method of an object, and this one does the real loading, so Edit runs
    // into whatever LoadImage reports.
    struct TWriter {
        TDrawingImage* Image;
        void Set(const std::string& f) { Image->LoadImage(f); }
    } writer{&image};
    p.WriteP = MakeSetter<&TWriter::Set>(&writer);
    EXPECT_FALSE(p.Edit());  // cancelled
    // A kind of file that is not accepted is turned down without a message.
    chosen = (Folder.Path / "a.tif").string();
    EXPECT_FALSE(p.Edit());  // another kind
    EXPECT_TRUE(Messages.empty());
    // The extension in capitals is accepted, so this file gets as far as the loading and fails
    // there on its content.
    chosen = (Folder.Path / "broken.PNG").string();
    std::ofstream(chosen) << "not a picture";
    EXPECT_FALSE(p.Edit());
    ASSERT_EQ(Messages.size(), 1u);
    // The message must not speak of too little memory, and it has to name the file.
    EXPECT_EQ(Messages[0].find("Δεν υπάρχει αρκετή μνήμη"), std::string::npos);
    EXPECT_NE(Messages[0].find("broken.PNG"), std::string::npos);
}

}  // namespace
}  // namespace vialtro

namespace vialtro {
namespace {

// Draws one box and counts the calls, so a test can see both that it was asked and where its
// origin ended up.
class TFakeCulvert : public TCloneable, public IStructureImageOwner {
public:
    bool Undoable() const override { return false; }
    void DrawInspectorSection() override
    {
        ++Draws;
        // A box about the matrix origin, lifted by 200 so that it sits at the row's centre.
        polyra::vcSetColor4f(0, 0, 0, 1);
        // The box reaches 10 to each side of (0, 200). It covers the centre of the row only if the
        // origin was moved down by 200 beforehand.
        polyra::vcRectangleFilled(-10, 190, 10, 210);
    }
    int Draws = 0;
};

TEST(StructureImage, TheCulvertDrawsAboutTheRowCentreLowered200)
{
    TFakeCulvert culvert;
    TStructureImageProperty p;
    p.SetOwnerObject(&culvert);
    test::TMemoryPaintCanvas canvas(200, 128);
    p.PropDrawValue(-1, canvas, TPropRect{0, 0, 200, 128}, false, false);
    EXPECT_EQ(culvert.Draws, 1);
    EXPECT_EQ(canvas.Rgb(100, 64), 0u);
    // Row 20 is 44 rows from the centre and lies outside the box.
    EXPECT_EQ(canvas.Rgb(100, 20), 0xFFFFFFu);
    EXPECT_EQ(p.GetAttributes(), paReadOnly | paCustomDrawValue | paResizable | paFullWidth);
    EXPECT_EQ(p.GetVisualMaxHeight(), 256);
}

}  // namespace
}  // namespace vialtro
