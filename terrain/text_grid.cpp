#include "terrain/text_grid.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace vialtro {

polyra::vcTRectangle TTextGridLabel::GetBounds(double Border) const
{
    polyra::vcTRectangle r{};
    r.Left = Bounds.Left - Border;
    r.Top = Bounds.Top - Border;
    r.Right = Bounds.Right + Border;
    r.Bottom = Bounds.Bottom + Border;
    return r;
}

void TTextGrid::CalibrateGrid(const std::vector<TTextGridLabel*>& ALabels)
{
    Bounds.Left = Bounds.Top = DBL_MAX;
    Bounds.Right = Bounds.Bottom = -DBL_MAX;
    for (const TTextGridLabel* l : ALabels) {
        const polyra::vcTRectangle r = l->GetBounds(LabelBorder);
        Bounds.Left = std::min(Bounds.Left, r.Left);
        Bounds.Top = std::min(Bounds.Top, r.Top);
        Bounds.Right = std::max(Bounds.Right, r.Right);
        Bounds.Bottom = std::max(Bounds.Bottom, r.Bottom);
    }
    ColCount = RowCount = 0;
    FCells.clear();
    if (ALabels.empty())
        return;
    CellWidth = std::max((Bounds.Right - Bounds.Left) / 128, MinCellSize);
    CellHeight = std::max((Bounds.Bottom - Bounds.Top) / 128, MinCellSize);
    // A zero extent with a zero cell size still gets one cell.
    auto count = [](double extent, double cell) {
        if (!(cell > 0))
            return 1;
        return std::clamp(static_cast<int32_t>(std::ceil(extent / cell)), 1, 128);
    };
    ColCount = count(Bounds.Right - Bounds.Left, CellWidth);
    RowCount = count(Bounds.Bottom - Bounds.Top, CellHeight);
    Bounds.Right = Bounds.Left + CellWidth * ColCount;
    Bounds.Bottom = Bounds.Top + CellHeight * RowCount;
    FCells.assign(static_cast<size_t>(ColCount) * static_cast<size_t>(RowCount), {});
}

bool TTextGrid::CellRange(const polyra::vcTRectangle& R, int32_t& c1, int32_t& r1, int32_t& c2, int32_t& r2) const
{
    if (ColCount <= 0 || RowCount <= 0)
        return false;
    auto cell = [](double v, double origin, double size, int32_t last) {
        const double f = size > 0 ? std::floor((v - origin) / size) : 0.0;
        return static_cast<int32_t>(std::clamp(f, 0.0, static_cast<double>(last)));
    };
    c1 = cell(R.Left, Bounds.Left, CellWidth, ColCount - 1);
    c2 = cell(R.Right, Bounds.Left, CellWidth, ColCount - 1);
    r1 = cell(R.Top, Bounds.Top, CellHeight, RowCount - 1);
    r2 = cell(R.Bottom, Bounds.Top, CellHeight, RowCount - 1);
    return true;
}

bool TTextGrid::ValidateLabel(const TTextGridLabel& ALabel) const
{
    const polyra::vcTRectangle a = ALabel.GetBounds(LabelBorder);
    int32_t c1, r1, c2, r2;
    if (!CellRange(a, c1, r1, c2, r2))
        return false;
    for (int32_t r = r1; r <= r2; ++r)
        for (int32_t c = c1; c <= c2; ++c)
            for (const TTextGridLabel* other : FCells[static_cast<size_t>(c) * RowCount + r]) {
                const polyra::vcTRectangle b = other->GetBounds(LabelBorder);
                const bool apart = b.Left > a.Right || a.Left > b.Right || b.Top > a.Bottom || a.Top > b.Bottom;
                if (!apart)
                    return true;
            }
    return false;
}

void TTextGrid::InsertLabel(TTextGridLabel* ALabel)
{
    int32_t c1, r1, c2, r2;
    if (!CellRange(ALabel->GetBounds(LabelBorder), c1, r1, c2, r2))
        return;
    for (int32_t c = c1; c <= c2; ++c)
        for (int32_t r = r1; r <= r2; ++r)
            FCells[static_cast<size_t>(c) * RowCount + r].push_back(ALabel);
}

void TTextGrid::ValidateLabels(const std::vector<TTextGridLabel*>& ALabels)
{
    CalibrateGrid(ALabels);
    for (TTextGridLabel* l : ALabels) {
        l->Rejected = ValidateLabel(*l);
        if (!l->Rejected)
            InsertLabel(l);
    }
}

}  // namespace vialtro
