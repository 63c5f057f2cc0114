// The text labels of a terrain's points and contours.
#include "terrain/terrain.h"
#include "terrain/terrain_view_settings.h"

#include "geometry/space_helpers.h"

#include <cmath>
#include <numbers>

namespace vialtro {

// Builds the labels of contours and points and hands them to the text grid. TextLabels owns them,
// while contour vertices and point records keep plain pointers to them; each label is allocated on
// its own, so these pointers survive growth of the list. GenerateTextLabels is the entry: it
// clears the old labels, places those of the contours, then those of the points, and validates
// them all together.
TTerrainTextLabel& TTerrain::NewTextLabel()
{
    TextLabels.push_back(std::make_unique<TTerrainTextLabel>());
    return *TextLabels.back();
}

// Resets the pointers in contour vertices and point records before the labels are destroyed, so
// none is left pointing at freed memory.
void TTerrain::ClearTextLabels()
{
    for (auto& c : ContourList)
        for (TTerrainContourPoint& v : c->PointList)
            v.TextLabel = nullptr;
    if (PointTextLabelData)
        for (int32_t i = 0; i < PointCount(); ++i)
            if (TTerrainPointTextData* data = PointTextLabelData->Items(i))
                data->TextLabel = nullptr;
    TextLabels.clear();
}

void TTerrain::GeneratePointTextLabels(const TTerrainLabelView& View)
{
    if ((!ReqPointNames && !ReqPointElevations) || !PointTextLabelData)
        return;
    for (int32_t i = 0; i < PointCount(); ++i) {
        const TTerrainPoint& p = PointList[static_cast<size_t>(i)];
        TTerrainPointTextData* record = PointTextLabelData->Items(i);
        if (!record)
            continue;
        TTerrainPointTextData& data = *record;
        TTerrainTextLabel& label = NewTextLabel();
        label.PosWorld = {{{p.FX, p.FY}}};
        label.PosDevice = View.TransformPoint(p.FX, p.FY);
        // The text sizes are read from the record and not measured here, so they must be up to
        // date beforehand.
        label.Bounds = PointTextLabelBounds(label.PosDevice, {{{data.NameSize[0], data.NameSize[1]}}},
                                            {{{data.ElevationSize[0], data.ElevationSize[1]}}}, ReqPointNames,
                                            ReqPointElevations);
        data.TextLabel = &label;
    }
}

void TTerrain::GenerateTextLabels(const TTerrainLabelView& View, const TTerrainViewSettings& VS)
{
    ClearTextLabels();
    if (ReqContourElevations) {
        // A distance of 150 gives s = 100: the first label comes after 50, later ones after 100,
        // with a border of 25.
        const double s = VS.HeightTextDistance / 1.5;
        for (auto& c : ContourList)
            c->GenerateTextLabels(View, VS, s / 2, s, s / 4);
    }
    GeneratePointTextLabels(View);
    std::vector<TTextGridLabel*> labels;
    labels.reserve(TextLabels.size());
    for (auto& l : TextLabels)
        labels.push_back(l.get());
    TextGrid.ValidateLabels(labels);
    PointsChanged = false;
    ContoursChanged = false;
}

void TTerrainContour::GenerateTextLabels(const TTerrainLabelView& View, const TTerrainViewSettings& VS,
                                         double Spacing1, double Spacing2, double Border)
{
    TTerrain* t = Terrain();
    const double w = TextSizeElevation.X;
    // Both control lists are read with the vertex index, so a list of another length falls back to
    // straight segments.
    const bool splines = VS.ContourSplines && Control1.size() == PointList.size() &&
                         Control2.size() == PointList.size();
    // Distance still to go before the next label, reduced by unlabelled segments only. Starting at
    // 50 with segments of 30, it runs 50, 20, -10, and the third segment is the first to qualify.
    // If that one is too short for the text, the next long enough takes the label.
    double r = Spacing1;
    for (int32_t i = 0; i + 2 < Count(); ++i) {
        TTerrainContourPoint& v = PointList[static_cast<size_t>(i)];
        const TTerrainContourPoint& next = PointList[static_cast<size_t>(i + 1)];
        const polyra::vcTVector2 p1 = View.TransformPoint(v.X, v.Y);
        const polyra::vcTVector2 p2 = View.TransformPoint(next.X, next.Y);
        const double d = std::hypot(p1.X - p2.X, p1.Y - p2.Y);
        if (t && d > Border + w && r < 0) {
            polyra::vcTVector2 m{};
            double u = 0;
            if (splines) {
                const polyra::vcTVector2& c1w = Control1[static_cast<size_t>(i)];
                const polyra::vcTVector2& c2w = Control2[static_cast<size_t>(i)];
                const polyra::vcTVector2 c1 = View.TransformPoint(c1w.X, c1w.Y);
                const polyra::vcTVector2 c2 = View.TransformPoint(c2w.X, c2w.Y);
                m = EvaluateBezier4(p1.X, p1.Y, c1.X, c1.Y, c2.X, c2.Y, p2.X, p2.Y, 0.5);
                u = IterativeSolver(p1.X, p1.Y, c1.X, c1.Y, c2.X, c2.Y, p2.X, p2.Y, Border / 2 + w);
            } else {
                m = {{{(p1.X + p2.X) / 2, (p1.Y + p2.Y) / 2}}};
                // With d = 100, w = 30 and Border = 20 this gives (100 - 40) * 0.5 / 100 = 0.3,
                // leaving the middle 40 for the text.
                u = (d - (Border / 2 + w)) * 0.5 / d;
            }
            double angle = VectorAngle(p1.X, p1.Y, p2.X, p2.Y);
            // Keeps text from standing on its head: 150 degrees becomes -30.
            if (angle > std::numbers::pi / 2 && angle < 3 * std::numbers::pi / 2)
                angle -= std::numbers::pi;
            const std::string text =
                TerrainElevationText(Z, Major ? VS.DecimalPlaces[1] : VS.DecimalPlaces[2]);
            TTerrainTextLabel& label = t->NewTextLabel();
            label.Bounds = View.TextBoundsAtCursor(m, angle, text);
            label.PosWorld = View.InverseTransformPoint(m);
            label.PosDevice = m;
            label.U = static_cast<float>(u);
            label.Angle = static_cast<float>(angle);
            v.TextLabel = &label;
            r = Spacing2;
        } else {
            v.TextLabel = nullptr;
            r -= View.InverseTransformDistance({{{p1.X - p2.X, p1.Y - p2.Y}}});
        }
    }
}

}  // namespace vialtro
