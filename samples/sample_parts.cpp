#include "samples/sample_parts.h"

#include "core/global_texts.h"
#include "core/program_globals.h"
#include "core/translate.h"
#include "document/translation_file.h"
#include "diagrams/model/diagrammata.h"
#include "document/manager.h"
#include "document/prefs.h"
#include "document/project.h"
#include "geometry/clothoid.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "graphics/drawing.h"
#include "graphics/drawing_circle.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_vertex.h"
#include "graphics/graphics_start.h"
#include "graphics/line_type.h"
#include "graphics/polygon_pattern_library.h"
#include "graphics/project_polygon_patterns.h"
#include "graphics/screen_drawing.h"
#include "plan/grx_oriz.h"
#include "plan/printing.h"
#include "plan/printing_page.h"
#include "profile/model/lse.h"
#include "profile/model/lse_project_model.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_print_options.h"
#include "sections/curve.h"
#include "sections/pipeline/compute_section.h"
#include "sections/project/sec_project_model.h"
#include "sections/typical/typ_typikh.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_start.h"
#include "terrain/triangulation/triangulate_terrain.h"
#include "updates/sections_from_plan.h"
#include "view3d/scene/project/project_scene.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vialtro {

bool SetSampleLanguage(std::string_view Language)
{
    if (Language == "EL") {
        // Texts as the program gives them in Greek: without their context
        // tags.
        SetTranslations({}, {true, false, false, false});
        SetTranslationLanguages("EL", "EL");
    } else {
        const std::optional<int> index = LanguageIndexByCode(Language);
        try {
            TTranslationFile table = ReadTranslationFile(VIALTRO_TRANSLATION_TABLE);
            if (!index || !table.Present[static_cast<size_t>(*index)]) {
                std::fprintf(stderr, "the translation table holds no language %.*s\n", static_cast<int>(Language.size()),
                             Language.data());
                return false;
            }
            SetTranslations(std::move(table.Entries), table.Present);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", VIALTRO_TRANSLATION_TABLE, e.what());
            return false;
        }
        SetTranslationLanguages("EL", Language);
        // The texts the program makes from the table at its start.
        SetGlobalTexts();
        SetPINamePrefix();
    }
    // The names the program gives the line types and the roads' default
    // print options.
    CreateLineTypes();
    InitHorizontalLineDefaults();
    return true;
}

bool RegisterSampleModels(std::string_view Language)
{
    // The roads take the program's default print options, as a road
    // made in the running program does.
    if (!SetSampleLanguage(Language))
        return false;
    RegisterTerrainModels(ProjectModelRegistry());
    RegisterPolygonPatterns(ProjectModelRegistry());
    RegisterPlanDrawing(ProjectModelRegistry());
    RegisterPlanNetwork(ProjectModelRegistry());
    RegisterProfileModel(ProjectModelRegistry());
    RegisterDiagrams(ProjectModelRegistry());
    RegisterPrintPages(ProjectModelRegistry());
    RegisterSectionSet(ProjectModelRegistry());
    RegisterProjectScene3d();
    // The sample opens on its plan: it stores no 3D view of its own.
    ProjectModelRegistry().Views.erase(ViewType3d);
    // The plan view's drawing of the thumbnail.
    BuildGammaTable();
    LoadMarkerImages();
    return true;
}

void BuildSampleRoad(TRoad& road, std::span<const TSampleVertex> vertices)
{
    for (const TSampleVertex& v : vertices) {
        TRoadPI* pi = road.NewPI();
        pi->X = v.X;
        pi->Y = v.Y;
        if (v.R == 0)
            continue;
        pi->KorType = KorClassic;
        pi->DefaultElements();
        auto* in = static_cast<TKlothElement*>(pi->Element(0));
        auto* out = static_cast<TKlothElement*>(pi->Element(2));
        for (auto [t, a] : {std::pair{static_cast<TTransitionFields*>(in), v.A1}, {out, v.A2}}) {
            t->R = v.R;
            t->A = a;
            KlothParams(v.R, t->A, t->L, t->e, 0);
        }
        auto* arc = static_cast<TCycleElement*>(pi->Element(1));
        arc->R = v.R;
        arc->e1 = in->e;
        arc->e2 = out->e;
    }
    road.Calculate();
    // The build record carries the time of the calculation: a fixed day, so
    // that the file is the same every run.
    road.BuildInfo.RoadBuildDate = 46000.5;
}

void AddGridTerrain(TTerrain& t, double X0, double Y0, double X1, double Y1, double Step,
                    const std::function<double(double, double)>& Ground, uint32_t Seed)
{
    auto jitter = [&Seed, Step] {
        Seed = Seed * 1664525u + 1013904223u;
        return (static_cast<double>(Seed >> 8) / 16777216.0 - 0.5) * 0.6 * Step;
    };
    TTerrainLine& perimeter = t.NewLine(pobPerimeter);
    const int nx = static_cast<int>((X1 - X0) / Step), ny = static_cast<int>((Y1 - Y0) / Step);
    std::vector<int32_t> ring;
    for (int i = 0; i < nx; ++i)
        ring.push_back(AddTerrainPoint(t, X0 + i * Step, Y0, Ground(X0 + i * Step, Y0)));
    for (int j = 0; j < ny; ++j)
        ring.push_back(AddTerrainPoint(t, X1, Y0 + j * Step, Ground(X1, Y0 + j * Step)));
    for (int i = nx; i > 0; --i)
        ring.push_back(AddTerrainPoint(t, X0 + i * Step, Y1, Ground(X0 + i * Step, Y1)));
    for (int j = ny; j > 0; --j)
        ring.push_back(AddTerrainPoint(t, X0, Y0 + j * Step, Ground(X0, Y0 + j * Step)));
    for (int32_t p : ring)
        perimeter.NewPoint(t, p);
    for (int j = 1; j < ny; ++j)
        for (int i = 1; i < nx; ++i) {
            const double x = X0 + i * Step + jitter(), y = Y0 + j * Step + jitter();
            AddTerrainPoint(t, x, y, Ground(x, y));
        }
}

int32_t AddTerrainPoint(TTerrain& t, double x, double y, double z)
{
    TTerrainPoint& p = t.NewPoint();
    p.FX = x;
    p.FY = y;
    p.FZ = std::round(z * 1000) / 1000;
    return p.Index;
}

bool FillSampleProfile(TLse& lse, const TRoad& road, TTerrain& terrain)
{
    TMhkoLine* ground = lse.NewMLine();
    TMhkoLine* rock = lse.NewMLine();
    rock->Props.Name = rock->Props.AxisName = TranslateText("Βράχος");
    for (const auto& place : road.DiaPlaceList) {
        double z = 0;
        if (!terrain.GetZFromXY(place->X, place->Y, z))
            return false;
        z = std::round(z * 1000) / 1000;
        TSection* s = lse.NewSection(-1);
        s->x = place->KiloPos;
        s->Name = place->Name;
        ground->Addpoint(-1, z, true);
        rock->Addpoint(-1, z - 1.5, true);
    }
    if (lse.Sections.Count() < 4)
        return false;
    const double end = lse.Sections.Last()->x;
    const auto groundAt = [&](double x) {
        double y = 0;
        ground->Points.YatX(x, y);
        return std::round(y * 100) / 100;
    };
    TPolyLine* grade = lse.NewPLine();
    const double xs[] = {0, std::round(end * 0.35), std::round(end * 0.7), end};
    const double lift[] = {0.5, 4.0, -3.0, 0.5};
    for (int i = 0; i < 4; ++i)
        grade->Addpoint(-1, xs[i], groundAt(xs[i]) + lift[i]);
    grade->PIList[1]->SetRadius(4000);
    grade->PIList[2]->SetRadius(3000);
    grade->CalcAllPIs();
    const double mx = std::round(end * 0.5);
    double my = 0;
    grade->Curve.YatX(mx, my);
    lse.MandatoryPoints.Insert(0, mx + lse.StartKilometer(), std::round(my * 100) / 100);
    // The band rows as the profile window first shows them.
    lse.Stripes = std::make_unique<TLseStripes>(&lse);
    lse.Stripes->SetState();
    // Fixed stamps: the file is the same every run.
    lse.BuildInfo.LseBuildNo = 1;
    lse.BuildInfo.LseBuildDate = 46000.5;
    lse.BuildInfo.RoadBuildNo = road.BuildInfo.RoadBuildNo;
    lse.BuildInfo.RoadBuildDate = road.BuildInfo.RoadBuildDate;
    return true;
}

bool FillSampleSections(TProject& project, TRoadSet& roadSet, const TRoad& road, TLse& lse, bool TwoBranches)
{
    TPolyLine* grade = lse.Tex();
    if (!grade)
        return false;
    std::vector<std::string> report;
    if (!UpdateSectionsFromPlan(project, roadSet.Id, psRebuild | psSilent, &report) || !report.empty()) {
        for (const std::string& line : report)
            std::fprintf(stderr, "  %s\n", line.c_str());
        return false;
    }
    auto* found = dynamic_cast<TSecProjectModel*>(project.SecByRoadSetId(roadSet.Id, false));
    if (!found || found->SecIndex.Count() != static_cast<int32_t>(road.DiaPlaceList.size()))
        return false;
    TSecProjectModel& set = *found;

    // The sample's own typical section in place of the two a new set has.
    set.TypDiatomh->TypikhId = -1;
    set.Typikes.Clear();
    auto typ = std::make_unique<TTypikh>(&set);
    typ->DefaultPranh();
    typ->Default3Str();
    if (TwoBranches) {
        typ->DyoKladoi = true;
        typ->MakeKladoiValid();
        // The branches' axes 2 m either side of the main axis, inside the
        // pavement's width, at the grade line's height as the main axis.
        for (int branch = 0; branch < 2; ++branch) {
            TDAxisRefRec& axis = typ->AxesRef[static_cast<size_t>(branch)];
            axis.XApoDiag = 0;
            axis.Dx = 2;
            axis.YApoDiag = 1;
            axis.YDiag = typ->AxesRef[2].YDiag;
            axis.Dy = 0;
        }
    }
    typ->SetName(TranslateText("Τυπική διατομή"));
    typ->InitAfterLoad();
    TTypikh& added = set.AddTypikh(std::move(typ));
    set.TypDiatomh->DyoKladoi = TwoBranches;
    set.AssignTypikh(*set.TypDiatomh, &added, true);

    int32_t computed = 0;
    for (TIndexItem* entry : set.SecIndex) {
        TDiatomh* d = entry->Diatomh.get();
        if (!d)
            return false;
        // Each section as a batch with the defaults computes it: its layout,
        // its axes' heights from the grade line's diagram included, from
        // the typical section it follows.
        set.AssignTypikh(*d, &added, true);
        d->MeTypikh = 1;
        if (TSectionComputation(*d, &added, set.Diagrammata()).ComputeSection(false, false, true))
            ++computed;
        // As a load leaves a section: without the empty outlines.
        d->RemoveCurvesWith01Points();
        d->NeedSave = false;
    }
    // Where the grade runs high above the terrain the slopes do not reach
    // the sampled ground: those sections stay with their messages.
    std::printf("sample sections computed: %d of %d\n", computed, set.SecIndex.Count());
    if (computed == 0) {
        for (int32_t i = 0; i < set.Errors->Count(); ++i)
            std::fprintf(stderr, "  %s\n", set.Errors->Item(i)->Msg.Mess.c_str());
        return false;
    }
    // Fixed stamps: the file is the same every run.
    TBuildInfo& stamps = set.TSec::BuildInfo;
    stamps.SecBuildNo = 0;
    stamps.SecBuildDate = 46000.5;
    stamps.RoadBuildNo = road.BuildInfo.RoadBuildNo;
    stamps.RoadBuildDate = road.BuildInfo.RoadBuildDate;
    stamps.LseBuildNo = lse.BuildInfo.LseBuildNo;
    stamps.LseBuildDate = lse.BuildInfo.LseBuildDate;
    return set.SecIndex.Count() >= 4;
}

}  // namespace vialtro
