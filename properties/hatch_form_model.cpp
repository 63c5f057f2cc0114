#include "properties/hatch_form_model.h"

#include "core/case_fold.h"
#include "core/translate.h"
#include "document/project.h"
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/state_setters.h"
#include "engine/viewport.h"
#include "graphics/polygon_pattern.h"
#include "graphics/polygon_pattern_library.h"
#include "graphics/project_polygon_patterns.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

void THatchFormModel::FillPatternList()
{
    Patterns.clear();
    for (TPolygonPattern* p : SystemPolygonPatterns())
        Patterns.push_back(p);
    if (Project)
        if (TProjectPolygonPatterns* own = ProjectPolygonPatterns(*Project))
            for (const auto& p : own->CustomPatterns)
                Patterns.push_back(p.get());
    PatternPageCount = static_cast<int32_t>((Patterns.size() + 8) / 9);
    PatternIndex = std::clamp(PatternIndex, 0, std::max(0, static_cast<int32_t>(Patterns.size()) - 1));
    PatternPage = std::clamp(PatternPage, 0, std::max(0, PatternPageCount - 1));
}

void THatchFormModel::ImportPattern(TProject* project, const std::string& ns, const std::string& name)
{
    Project = project;
    FillPatternList();
    PatternIndex = 0;
    for (size_t i = 0; i < Patterns.size(); ++i)
        if (Patterns[i]->SameAs(ns, name)) {
            PatternIndex = static_cast<int32_t>(i);
            break;
        }
    PatternPage = PatternIndex / 9;
    UpdateForm();
}

TPolygonPattern* THatchFormModel::ExportPattern() const
{
    return PatternIndex >= 0 && PatternIndex < static_cast<int32_t>(Patterns.size())
               ? Patterns[static_cast<size_t>(PatternIndex)]
               : nullptr;
}

void THatchFormModel::UpdateForm()
{
    FirstEnabled = PreviousEnabled = PatternPage != 0;
    NextEnabled = LastEnabled = PatternPage + 1 < PatternPageCount;
    ExportEnabled = std::any_of(Patterns.begin(), Patterns.end(), [](const TPolygonPattern* p) {
        return p->Tag == ppGeometric;
    });
    ScaleText = AngleText = OffsetXText = OffsetYText = {};
    if (const TPolygonPattern* p = ExportPattern()) {
        const TPatternLook look = Look(*p);
        ScaleText = FullRealText(look.Scale);
        AngleText = FullRealText(look.Angle);
        OffsetXText = FullRealText(look.OffsetX);
        OffsetYText = FullRealText(look.OffsetY);
    }
}

void THatchFormModel::First()
{
    PatternPage = 0;
    UpdateForm();
}

void THatchFormModel::Last()
{
    PatternPage = std::max(0, PatternPageCount - 1);
    UpdateForm();
}

void THatchFormModel::Next()
{
    if (PatternPage + 1 < PatternPageCount)
        ++PatternPage;
    UpdateForm();
}

void THatchFormModel::Previous()
{
    if (PatternPage > 0)
        --PatternPage;
    UpdateForm();
}

int THatchFormModel::CellEntry(int k) const
{
    const int entry = 9 * PatternPage + k;
    return k >= 0 && k < 9 && entry < static_cast<int>(Patterns.size()) ? entry : -1;
}

bool THatchFormModel::Click(int x, int yUp)
{
    for (int k = 0; k < 9; ++k) {
        const int cx = CellX(k), cy = CellY(k);
        if (x >= cx && x < cx + CellSize && yUp >= cy && yUp < cy + CellSize) {
            const int entry = CellEntry(k);
            if (entry < 0)
                return false;
            PatternIndex = entry;
            UpdateForm();
            return true;
        }
    }
    return false;
}

bool THatchFormModel::CurrentEditable() const
{
    const TPolygonPattern* p = ExportPattern();
    return p && p->Tag == ppGeometric;
}

TPatternLook& THatchFormModel::Edit(TPolygonPattern& pattern)
{
    const auto it = FEdits.find(&pattern);
    if (it != FEdits.end())
        return it->second;
    return FEdits.emplace(&pattern, LookOf(pattern)).first->second;
}

TPatternLook THatchFormModel::Look(const TPolygonPattern& pattern) const
{
    const auto it = FEdits.find(const_cast<TPolygonPattern*>(&pattern));
    return it != FEdits.end() ? it->second : LookOf(pattern);
}

void THatchFormModel::ZoomIn()
{
    if (CurrentEditable())
        Edit(*ExportPattern()).Scale *= 2;
    UpdateForm();
}

void THatchFormModel::ZoomOut()
{
    if (CurrentEditable())
        Edit(*ExportPattern()).Scale /= 2;
    UpdateForm();
}

bool THatchFormModel::FieldLeft(THatchField field, const std::string& text)
{
    if (!CurrentEditable()) {
        UpdateForm();
        return true;
    }
    double v = 0;
    if (!ParseReal(text, v) || !std::isfinite(v)) {
        UpdateForm();
        return false;
    }
    TPatternLook& look = Edit(*ExportPattern());
    switch (field) {
    case THatchField::Scale: look.Scale = v; break;
    case THatchField::Angle: look.Angle = v; break;
    case THatchField::OffsetX: look.OffsetX = v; break;
    case THatchField::OffsetY: look.OffsetY = v; break;
    }
    UpdateForm();
    return true;
}

void THatchFormModel::ApplyEdits()
{
    for (auto& [pattern, look] : FEdits) {
        pattern->Scale = look.Scale;
        pattern->Angle = look.Angle;
        pattern->OffsetX = look.OffsetX;
        pattern->OffsetY = look.OffsetY;
    }
    FEdits.clear();
}

std::string THatchFormModel::Title() const
{
    if (!Project || Project->FName.empty())
        return TranslateText("Νέο Έργο");
    return UpperText(Project->FName.filename().string());
}

std::string THatchFormModel::PageText() const
{
    return TranslateTextFmt("Σελίδα %d από %d", {PatternPage + 1, PatternPageCount});
}

std::string THatchFormModel::Label(const TPolygonPattern& pattern) { return UpperText(pattern.Name); }

void THatchFormModel::DrawCells(int32_t width, int32_t height) const
{
    polyra::vcSetLineFilter(0);
    polyra::vcSetLinePatternIndex(0xFFFFFFFF);
    for (int k = 0; k < 9; ++k) {
        const int entry = CellEntry(k);
        if (entry < 0)
            continue;
        const TPolygonPattern& p = *Patterns[static_cast<size_t>(entry)];
        const float g = entry == PatternIndex ? 0.3f : 0.0f;
        // Paint-box rows from the top.
        const int x1 = CellX(k), x2 = x1 + CellSize;
        const int y1 = height - (CellY(k) + CellSize), y2 = height - CellY(k);
        switch (p.Tag) {
        case ppNone:
            break;
        case ppByLayer:
            polyra::vcSetColor4f(0, g, 0, 0.5f);
            polyra::vcSetScissor(x1, y1, x2, y2);
            for (int x = x1 - CellSize; x < x2; x += 8)
                polyra::vcLine(x, y2, x + CellSize, y1);
            polyra::vcSetScissor(0, 0, width, height);
            break;
        case ppSolid:
            polyra::vcSetPolygonPattern(nullptr);
            polyra::vcSetColor4f(0, g, 0, 0.5f);
            polyra::vcRectangleFilled(x1, y1, x2, y2);
            break;
        case ppGeometric:
            SetEnginePattern(p, Look(p));
            polyra::vcSetColor4f(0, g, 0, 0.5f);
            polyra::vcRectangleFilled(x1, y1, x2, y2);
            polyra::vcSetPolygonPattern(nullptr);
            break;
        }
        polyra::vcSetColor4f(0, g, 0, 1);
        polyra::vcRectangleOutline(x1, y1, x2 - 1, y2 - 1);
    }
}

std::vector<TPolygonPattern*> THatchFormModel::GeometricPatterns() const
{
    std::vector<TPolygonPattern*> geometric;
    for (TPolygonPattern* p : Patterns)
        if (p->Tag == ppGeometric)
            geometric.push_back(p);
    return geometric;
}

std::vector<std::filesystem::path> THatchFormModel::ExportFiles(const std::filesystem::path& folder) const
{
    const std::vector<TPolygonPattern*> geometric = GeometricPatterns();
    return PatFilesByNamespace(folder, std::span<TPolygonPattern* const>(geometric.data(), geometric.size()));
}

void THatchFormModel::ExportTo(const std::filesystem::path& folder) const
{
    const std::vector<TPolygonPattern*> geometric = GeometricPatterns();
    SavePatFilesByNamespace(folder, std::span<TPolygonPattern* const>(geometric.data(), geometric.size()));
}

THatchImportCheck CheckHatchImport(const std::filesystem::path& file, const std::filesystem::path& folder)
{
    const std::string ns = file.stem().string();
    if (SameTextIgnoringCase(ns, ProgramPatternLibrary))
        return THatchImportCheck::OwnLibrary;
    for (const TPolygonPattern* p : SystemPolygonPatterns())
        if (p->Tag == ppGeometric && SameTextIgnoringCase(p->Namespace, ns))
            return THatchImportCheck::AlreadyLoaded;
    std::error_code ec;
    if (std::filesystem::exists(folder / file.filename(), ec))
        return THatchImportCheck::AskReplace;
    return THatchImportCheck::Go;
}

}  // namespace vialtro
