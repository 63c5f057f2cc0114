#include "app/shell_commands.h"

#include <algorithm>
#include <filesystem>

#include "app/main_form.h"
#include "app/main_form_welcome.h"
#include "app/ergo_admin_form.h"
#include "app/multi_select_form.h"
#include "analysis/swept/swept_path_calc.h"
#include "analysis/swept/ui/swept_path_form.h"
#include "updates/profile_plan_updates.h"
#include "updates/sections_from_plan.h"
#include "updates/profile_section_updates.h"
#include "updates/plan_from_sections.h"
#include "document/manager.h"
#include "document/road_set.h"
#include "online/wms/wms_client.h"
#include "profile/model/lse.h"
#include "profile/model/mandatory_point.h"
#include "document/undo.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/sec_set.h"
#include "sections/project/sec_project_model.h"
#include "diagrams/model/diagrammata.h"
#include "sections/batch/export_ascii_form.h"
#include "sections/ui/dia_form.h"
#include "ui/workwindow/section_commands.h"
#include "profile/ui/lse_form.h"
#include "profile/ui/lse_print_view.h"
#include "profile/print/lektyp.h"
#include "profile/print/bruckner_print.h"
#include "profile/print/superelevation_print.h"
#include "graphics/drivers/ui/print_canvas.h"
#include "graphics/drivers/ui/printer_access.h"
#include "ui/dialogs/shared_dialogs.h"
#include "core/log.h"
#include "core/file_filters.h"
#include "core/message_box.h"
#include "platform/gdal_library.h"
#include "core/translate.h"
#include "road/intersection_steps.h"
#include "road/road.h"
#include "app/terrain_manager_form.h"
#include "core/outside_programs.h"
#include "ui/quicksettings/quick_settings_form.h"
#include "document/project.h"
#include "graphics/drawing.h"
#include "graphics/grx.h"
#include "plan/grx_oriz.h"
#include "profile/grx_lse.h"
#include "terrain/dxf_in/dxf_in.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain.h"
#include "terrain/terrain_undo_state.h"
#include "view3d/scene/scene_objects.h"
#include "view3d/workspace/vialtro3d_form.h"
#include "plan/ui/oriz_form.h"
#include "ui/shell/general_options_form.h"
#include "ui/shell/shell_services.h"
#include "ui/workwindow/common_form.h"
#include "core/busy_state.h"
#include "online/version_check.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_set.h"
#include "sections/section_index.h"
#include "sections/ui/dia_form.h"
#include "sections/ui/import_from_lib_form.h"
#include "sections/works_catalogue.h"

#include <QApplication>
#include <QPrinter>
#include <QPushButton>

#include <optional>

namespace vialtro {

namespace {

// The view object of a work window (the plan window keeps its own).
TGrx* ViewOf(TCommonForm* Work)
{
    if (auto* plan = dynamic_cast<TOrizForm*>(Work))
        return plan->Grx();
    return Work ? Work->Grx() : nullptr;
}

// The DXF file and version of a profile-type job's export; false when
// the window has no project or the user cancelled.
bool AskJobDxf(TLseForm& Form, std::string& FileName, TAcadVersion& Version)
{
    // A test's answer in place of the dialog: the 2007 flavour.
    if (Form.ChooseFile) {
        FileName = Form.ChooseCommandFile(true, FilterDxf, "dxf");
        Version = TAcadVersion::AutoCadv2007;
        return !FileName.empty();
    }
    int32_t version = 3;
    if (!Form.Project || !AskDxfFileName(Form.Project->FName.string(), FileName, version))
        return false;
    Version = static_cast<TAcadVersion>(std::clamp(version, 0, 4));
    return true;
}

// A job whose layout failed shows why; one laid out on the fallback paper
// says so in the window's messages.
bool LaidOut(TLseForm& Form, TLEktyp& job, bool ok)
{
    if (!ok && !job.Message.empty())
        ShowMessageBox(job.Message, TMsgKind::Error);
    if (!job.PaperReport.empty())
        Form.AddFormMessage(job.PaperReport, nullptr, true);
    return ok;
}

// The profile's DXF strip: written, and said so, as the diagrams' DXF
// pages say it; a file left as it was (a writer that could not start says
// why itself) is not reported as written.
void ProfileDxf(TLEktyp& Job, const std::string& FileName, TAcadVersion Version)
{
    const std::filesystem::path file = std::filesystem::u8path(FileName);
    std::error_code ec;
    const bool existed = std::filesystem::exists(file, ec);
    const auto before = existed ? std::filesystem::last_write_time(file, ec) : std::filesystem::file_time_type{};
    Job.DxfOut(FileName, Version);
    if (!std::filesystem::exists(file, ec) || (existed && std::filesystem::last_write_time(file, ec) == before))
        return;
    ShowMessageBoxEx(TranslateText("Η εξαγωγή ολοκληρώθηκε με επιτυχία"), TMsgKind::Information,
                     MsgButtons({TMsgButton::OK}));
}

// The mass-haul (mode 3) or areas (mode 2) diagram into a DXF file: the
// window enters the diagram's mode for it (the user sees what is written)
// and goes back to the mode it was in.
void MassHaulDiagramDxf(TLseForm& Form, int32_t Mode)
{
    if (!Form.Lse)
        return;
    const int32_t before = Form.Lse->LseMode;
    if (before != Mode) {
        Form.ModeButtonClick(Mode);
        if (Form.Lse->LseMode != Mode)
            return;  // refused, and told
    } else if (!Form.MassHaulUpToDate()) {
        return;
    }
    auto* job = dynamic_cast<TBrucknerPrint*>(Form.Lse->BrucknerPrint.get());
    std::string fileName;
    TAcadVersion version{};
    if (job && AskJobDxf(Form, fileName, version) && LaidOut(Form, *job, job->PreparePages(true)))
        job->DxfOut(fileName, version);
    if (before != Mode)
        Form.ModeButtonClick(before);
}


}  // namespace

void RegisterShellServices()
{
    TShellServices& services = ShellServices();
    if (!services.OpenUrl)
        services.OpenUrl = [](const std::string& Url) { OpenWithSystem(Url); };
    // The GIS page's layer list comes from the server's capabilities.
    if (!services.GetWMSCapabilities)
        services.GetWMSCapabilities = [](const std::string& Url) {
            const bool ok = GetWMSCapabilities(Url);
            WmsLayers.clear();
            for (const TWMSLayer& l : WMSLayers())
                WmsLayers.push_back(TWmsLayer{l.Name, l.Srs});
            return ok;
        };
    if (!services.DropWmsBackground)
        services.DropWmsBackground = [](TGrx* View) {
            if (auto* plan = dynamic_cast<TGrxOriz*>(View))
                plan->DropGeoImage();
        };
    // The GIS page's driver list goes to the program log.
    if (!services.LogGdalDrivers)
        services.LogGdalDrivers = [] {
            if (platform::GdalLoaded())
                platform::LogGdalDrivers(platform::Gdal(), [](const std::string& line) { LogLine(line); });
        };
    // "Έλεγχος τώρα": the check at once, waited for with the hourglass; its
    // result becomes the program's latest-version information.
    if (!services.CheckVersionNow)
        services.CheckVersionNow = [] {
            const TBusyState busy;
            LatestVersionInfo = CheckLatestVersion();
            return LatestVersionInfoText(LatestVersionInfo);
        };
    // A library file of the cross-section library folder, picked in the
    // library file dialog.
    if (!services.ChooseLibraryFile)
        services.ChooseLibraryFile = [](const std::string& Caption, const std::string& Button,
                                        const std::string& Mask) -> std::optional<std::string> {
            TD_ImportFromLibForm dialog(QApplication::activeWindow());
            dialog.setWindowTitle(QString::fromStdString(Caption));
            dialog.SetMode(0);
            dialog.SetData(Mask, nullptr, nullptr);
            if (dialog.btnImport)
                dialog.btnImport->setText(QString::fromStdString(Button));
            if (dialog.exec() != QDialog::Accepted || dialog.FileName.empty())
                return std::nullopt;
            return dialog.FileName;
        };
}

void GeneralOptionsCommand(TMainForm& Form, bool Full)
{
    TShellServices& services = ShellServices();
    services.StoreDockSettings = [&Form] { Form.StoreDockSettings(); };
    TCommonForm* work = Form.CurrentWorkspace();
    if (Full)
        PauseWelcomeScreen();
    const bool ok = ExecuteGeneralOptions(&Form, Form.Project.get(), ViewOf(work));
    if (Full)
        ResumeWelcomeScreen();
    services.StoreDockSettings = nullptr;
    if (ok && Full)
        if (auto* plan = dynamic_cast<TOrizForm*>(work))
            plan->WMSOk = true;
    Form.RefreshDockConfigurations();
}

void TerrainManagerCommand(TMainForm& Form)
{
    TCommonForm* work = Form.CurrentWorkspace();
    if (!Form.Project)
        return;
    TTerrainManagerForm2 dialog(&Form);
    dialog.AlignDecimalNumbers = true;
    dialog.IndicateApproximation = 1;
    dialog.ParentForm = work;
    dialog.Project = Form.Project.get();
    dialog.Grx = ViewOf(work);
    if (auto* plan = dynamic_cast<TGrxOriz*>(dialog.Grx))
        dialog.TerrainSetViewSettings = plan->ViewVars.TerrainSet.get();
    dialog.UpdateTerrains();
    dialog.exec();
    if (work)
        work->UpdateForms();
}

void ErgoAdminCommand(TMainForm& Form)
{
    TCommonForm* work = Form.CurrentWorkspace();
    TErgoAdminForm dialog(&Form);
    dialog.Project = Form.Project.get();
    dialog.ClientForm = work;
    dialog.UpdateWorkspaceButtons = [&Form] { Form.UpdateWorkspaceButtons(); };
    if (work) {
        work->SetMouseFunc(0);
        work->ClearAction();
    }
    dialog.exec();
    // The dialog may have removed the window's road set.
    work = Form.CurrentWorkspace();
    if (!work)
        return;
    if (work->QuickSettingsForm)
        work->QuickSettingsForm->UpdateControls();
    if (TGrx* view = ViewOf(work))
        view->ChangeWorld();
}

void RegisterShellViewServices()
{
    RegisterShellServices();
    TErgoAdminServices& updates = ErgoAdminServices();
    // The roads manager's section line: the sections computed; a composite
    // set rebuilt after its members' sections changed; the composite road
    // picker of the section window.
    if (!updates.CalculatedSectionCount)
        updates.CalculatedSectionCount = [](const TSectionSetModel& Sections) {
            const auto* set = dynamic_cast<const TSec*>(&Sections);
            if (!set)
                return int32_t(0);
            return static_cast<int32_t>(std::count_if(set->SecIndex.begin(), set->SecIndex.end(), [](const TIndexItem* e) {
                return e->Diatomh && e->Diatomh->CalcOk;
            }));
        };
    if (!updates.RepairCompositeSections)
        updates.RepairCompositeSections = [](TProject&, TSectionSetModel& Composite) {
            auto* set = dynamic_cast<TSecProjectModel*>(&Composite);
            if (!set)
                return;
            set->Comp_BuildLinks();
            set->Comp_BuildDefRoadOrder();
            set->Comp_OrderDiatsByDefRoadOrder();
            if (set->Ergasies)
                set->Ergasies->FixErgasiesComposite();
        };
    if (!updates.RefreshSectionsRoadPicker)
        updates.RefreshSectionsRoadPicker = [](TCommonForm& Work) {
            if (auto* sections = dynamic_cast<TDiaForm*>(&Work))
                sections->Refresh_PickRoad();
        };
    if (!updates.UpdatePlanFromProfile)
        updates.UpdatePlanFromProfile = UpdatePlanFromProfile;
    if (!updates.UpdateProfileFromPlan)
        updates.UpdateProfileFromPlan = [](TProject& Project, int32_t RoadSetId, uint32_t Options) {
            return UpdateProfileFromPlan(Project, RoadSetId, Options);
        };
    if (!updates.UpdateSectionsFromPlan)
        updates.UpdateSectionsFromPlan = [](TProject& Project, int32_t RoadSetId, uint32_t Options,
                                            const std::function<void()>& Proceeding) {
            return UpdateSectionsFromPlan(Project, RoadSetId, static_cast<int32_t>(Options), nullptr, Proceeding);
        };
    if (!updates.UpdatePlanFromSections)
        updates.UpdatePlanFromSections = [](TProject& Project, int32_t RoadSetId, uint32_t Options, int32_t& Used,
                                            int32_t& Total) {
            // The walls, benches and chosen points drawn into the plan are not
            // carried yet: only the widths of the stations travel.
            const int32_t options = static_cast<int32_t>(Options) & spEdges;
            if (options == 0)
                return false;
            return UpdatePlanFromSections(Project, RoadSetId, options, Used, Total);
        };
    if (!updates.UpdateSectionsFromProfile)
        updates.UpdateSectionsFromProfile = [](TProject& Project, int32_t RoadSetId, bool GradeLine,
                                               bool CreateSections) {
            return UpdateSectionsFromProfile(Project, RoadSetId, GradeLine, CreateSections);
        };
    if (!updates.UpdateProfileFromSections)
        updates.UpdateProfileFromSections = [](TProject& Project, TGrx*, int32_t RoadSetId, bool Ground,
                                               bool GroundAtOffset) {
            return UpdateProfileFromSections(Project, RoadSetId, Ground, GroundAtOffset);
        };
    // The roads manager's 3D build: the road set's object over the terrain,
    // checked first; the 3D window follows.
    const auto scene = [](TProject& Project) { return dynamic_cast<TVialtro3d*>(Project.Vialtro3d.get()); };
    if (!updates.ValidateRoad3d)
        updates.ValidateRoad3d = [scene](TProject& Project, int32_t RoadSetId) {
            std::string message;
            TVialtro3d* s = scene(Project);
            if (!s)
                return TranslateText("Το έργο δεν έχει τρισδιάστατη σκηνή");
            return s->ValidateRoads({RoadSetId}, message) ? std::string() : message;
        };
    if (!updates.UpdateT3dObject)
        updates.UpdateT3dObject = [scene](TProject& Project, int32_t TerrainId, int32_t RoadSetId,
                                          const std::function<void(int32_t, int32_t)>& Progress) {
            if (TVialtro3d* s = scene(Project)) {
                s->UpdateT3dObject(TerrainId, {RoadSetId}, Progress);
                Project.ForceSave = true;
            }
        };
    if (!updates.Refresh3dWindow)
        updates.Refresh3dWindow = [](TCommonForm& Work) {
            if (auto* form = dynamic_cast<TVialtro3dForm*>(&Work))
                form->RefreshView();
        };
    // The profile window's "Έργο" menu: the grade line into the sections,
    // and the grade line with the structures into the plan road.
    const auto roadSetName = [](TProject& Project, int32_t Id) {
        const TRoadSet* set = Project.Manager ? Project.Manager->RoadSetById(Id) : nullptr;
        return set ? set->Name : std::string();
    };
    LseCommands()["mi_LseToSec"] = [roadSetName](TLseForm& Form) {
        if (!Form.Project || !Form.Lse)
            return;
        const int32_t id = Form.Lse->RoadSetId();
        // One step of the profile's history over the sections and the
        // road's diagrams, none when the grade line was theirs already.
        std::vector<TCloneable*> objects;
        if (auto* set = dynamic_cast<TSecProjectModel*>(Form.Project->SecByRoadSetId(id, false))) {
            objects = set->StepObjects();
            if (TDiagrammata* diagrams = set->Diagrammata())
                objects.push_back(diagrams);
        }
        bool done = false;
        Form.ProfileStep(TranslateText("Ενημέρωση Διατομών"), {}, [&] {
            if (TUndo* undo = Form.GetUndo(); undo && undo->StartedBlock())
                RecordStepObjects(*undo, objects);
            done = UpdateSectionsFromProfile(*Form.Project, id, true, false);
        });
        if (!done)
            return;
        Form.Project->Change();
        ShowMessageBox(TranslateTextFmt("Δρόμος \"%s\": Έγινε η ενημέρωση των Διατομών από τη Μηκοτομή.",
                                        {roadSetName(*Form.Project, id)}),
                       TMsgKind::Information);
    };
    LseCommands()["mi_LseToHor"] = [roadSetName](TLseForm& Form) {
        if (!Form.Project || !Form.Lse)
            return;
        const int32_t id = Form.Lse->RoadSetId();
        if (!UpdatePlanFromProfile(*Form.Project, id, true, false, true))
            return;
        Form.Project->Change();
        ShowMessageBox(TranslateTextFmt("Δρόμος \"%s\": Έγινε η ενημέρωση της Οριζοντιογραφίας από τη Μηκοτομή.",
                                        {roadSetName(*Form.Project, id)}),
                       TMsgKind::Information);
    };
    // The profile pop-up's branch update: the exchange of an access's
    // profiles, started from its secondary road's or a helper road's
    // profile.
    LseCommands()["popup_683"] = [](TLseForm& Form) {
        const TIntersectionSteps& steps = IntersectionSteps();
        if (!Form.Project || !Form.Lse || !steps.AccessOfProfileRoad || !steps.SyncProfiles)
            return;
        int32_t caller = -1;
        if (TIntersection* x = steps.AccessOfProfileRoad(*Form.Project, Form.Lse->RoadSetId(), caller)) {
            steps.SyncProfiles(*x, caller);
            if (TGrxLse* grx = Form.LseGrx())
                grx->ChangeWorld();
        }
    };
    // The profile window's print layout: the pages laid out again on the
    // current printer's paper, and the whole profile as one DXF strip.
    LseCommands()["mi_lseCreatePrintPages"] = [](TLseForm& Form) {
        auto* job = Form.Lse ? dynamic_cast<TLEktyp*>(&Form.Lse->Printing) : nullptr;
        if (!job)
            return;
        LaidOut(Form, *job, job->CreatePrintPages(false));
        // The pages are kept with the profile.
        if (Form.Project) {
            Form.Project->MarkChanged();
            Form.Project->Change();
        }
        if (TGrxLse* grx = Form.LseGrx())
            grx->ChangeWorld();
    };
    // The print layout's button: the pages laid out again, on the printer's
    // new paper only when the user wants it.
    LseCommands()["bt_ReArrangePlaisia"] = [](TLseForm& Form) {
        auto* job = Form.Lse ? dynamic_cast<TLEktyp*>(&Form.Lse->Printing) : nullptr;
        if (!job)
            return;
        LaidOut(Form, *job, job->RegeneratePages());
        if (Form.Project) {
            Form.Project->MarkChanged();
            Form.Project->Change();
        }
        if (TGrxLse* grx = Form.LseGrx())
            grx->ChangeWorld();
    };
    // A profile print prints each page on the program's printer, and its
    // pages (the profile's, the superelevation's, the mass haul's) are
    // laid out on that printer's paper.
    TLEktyp::NewPrinterOutput = [](TProject* project) -> std::unique_ptr<TGenericOutput> {
        return std::make_unique<TPrintOutputPrinter>(project, ProgramPrinter());
    };
    TLEktyp::Printer = &ProgramPrinterAccess();
    // The section window's "Εισαγωγή υποχρεωτικού στη Μηκοτομή": the
    // current point of the section's current line becomes a mandatory point
    // of the road set's profile, at the section's chainage, named after the
    // line's work; one block of the profile's history. Nothing without a
    // profile.
    SectionCommands()["Εισαγωγή υποχρεωτικού στη Μηκοτομή"] = [](TCommonForm& Form, TSec* Sec) {
        auto* window = dynamic_cast<TDiaForm*>(&Form);
        TGrx* view = window ? window->DiaGrx() : nullptr;
        auto* line = view ? dynamic_cast<TCurve*>(view->CurrentItem()) : nullptr;
        const int32_t point = view ? view->CurrentData.Item : -1;
        TDiatomh* section = Sec ? Sec->Diatomh : nullptr;
        auto* lse = Form.Project && Sec ? dynamic_cast<TLse*>(Form.Project->LseByRoadSetId(Sec->RoadSetId())) : nullptr;
        if (!line || !section || !lse || point < 0 || point >= line->Count())
            return;
        TMandatoryPoint* added = lse->NewMandatoryPoint();
        added->SetXth(section->GetKmPos());
        added->SetY(line->GetY(point));
        added->SetCaption(TranslateText("Από Διατομές:") + " " + line->GetName());
        added->ReCalcLimits();
        if (TUndo* undo = lse->LseUndo.get()) {
            undo->NewBlock(TranslateText("Εισαγωγή υποχρεωτικού στη Μηκοτομή"));
            undo->AddAction(atCreated, added);
            undo->BlockDone();
        }
        Form.Project->Change();
    };
    // A new structure on the profile, placed by the next click.
    LseCommands()["bt_LseNewTexniko"] = [](TLseForm& Form) { Form.NewTexnikoClick(); };
    LseCommands()["mi_InsertTexniko"] = [](TLseForm& Form) { Form.NewTexnikoClick(); };
    // A DXF file into the profile's drawing.
    LseCommands()["mi_InsertDXF"] = [](TLseForm& Form) {
        if (!Form.Project || !Form.Lse || !Form.Lse->Drawing)
            return;
        const std::string file =
            Form.ChooseCommandFile(false, TranslateText("Αρχεία DXF") + "|*.dxf", "dxf");
        if (file.empty())
            return;
        if (!std::filesystem::exists(std::filesystem::u8path(file))) {
            ShowMessageBox(TranslateTextFmt("Το αρχείο %s δεν βρέθηκε", {file}), TMsgKind::Error);
            return;
        }
        try {
            TDXFin reader(Form.Project, Form.LseGrx());
            reader.Drawing = Form.Lse->Drawing.get();
            reader.SetFileName(file);
            reader.ImportDXF();
            if (const std::string left = reader.LeftOutText(); !left.empty())
                ShowMessageBox(left, TMsgKind::Warning);
        } catch (const std::exception& e) {
            ShowMessageBox(e.what(), TMsgKind::Error);
        }
        Form.Project->Change();
        if (TGrxLse* grx = Form.LseGrx())
            grx->ChangeWorld();
    };
    LseCommands()["mi_MhkoDXFOut"] = [](TLseForm& Form) {
        auto* job = Form.Lse ? dynamic_cast<TLEktyp*>(&Form.Lse->Printing) : nullptr;
        if (!job || !Form.Project)
            return;
        std::string fileName;
        int32_t version = 3;
        if (!AskDxfFileName(Form.Project->FName.string(), fileName, version))
            return;
        // The export prints through the view of the job's last output; the
        // window's own when there was none.
        if (!job->Grx)
            job->Grx = Form.PrintView();
        ProfileDxf(*job, fileName, static_cast<TAcadVersion>(std::clamp(version, 0, 4)));
        OpenFileFolder(fileName);
    };
    LseCommands()["mi_SuperElDXFOut"] = [](TLseForm& Form) {
        auto* job = Form.Lse ? dynamic_cast<TSuperElevationPrint*>(Form.Lse->SuperElevationPrint.get()) : nullptr;
        std::string fileName;
        TAcadVersion version{};
        if (!job || !AskJobDxf(Form, fileName, version))
            return;
        // The whole diagram on one page laid out on the current paper.
        job->FillPrintedAxes();
        job->CalcAuxBoxes();
        if (LaidOut(Form, *job, job->CreatePrintPages(true)))
            job->DxfOut(fileName, version);
    };
    // The mass-haul and the areas diagram, each as one page laid out on
    // the current paper.
    LseCommands()["mi_BrucknerDXFOut"] = [](TLseForm& Form) { MassHaulDiagramDxf(Form, 3); };
    LseCommands()["mi_SurfDXFOut"] = [](TLseForm& Form) { MassHaulDiagramDxf(Form, 2); };
    // The profile of every road as one DXF strip each, named after its
    // road, in a folder; the window's profile prints through the window's
    // view, the others through theirs when they have one.
    LseCommands()["mi_ExportMhkoDxfAllRoads"] = [](TLseForm& Form) {
        TProject* project = Form.Project;
        if (!project || !project->Manager)
            return;
        const std::string folder = Form.ChooseCommandFolder(TranslateText("Μηκοτομή: Όλοι οι δρόμοι"));
        if (folder.empty())
            return;
        std::vector<std::string> written, failed;
        for (const auto& rs : project->Manager->RoadSets) {
            auto* lse = dynamic_cast<TLse*>(project->LseByRoadSetId(rs->Id));
            auto* job = lse ? dynamic_cast<TLEktyp*>(&lse->Printing) : nullptr;
            if (!job || lse->MLines.Empty())
                continue;
            const std::string name = RoadSetFileName(*project, rs->Id, written);
            const std::filesystem::path file = std::filesystem::u8path(folder) / (name + ".dxf");
            std::unique_ptr<TLsePrintView> own;
            TLEktyp::IPrintView* saved = job->Grx;
            if (lse == Form.Lse)
                job->Grx = Form.PrintView();
            else if (auto* view = dynamic_cast<TGrxLse*>(project->FindWorkspaceGrx(rs->Id, 1))) {
                own = std::make_unique<TLsePrintView>(*view, *job);
                job->Grx = own.get();
            } else {
                job->Grx = nullptr;
            }
            std::error_code ec;
            std::filesystem::remove(file, ec);
            try {
                job->DxfOut(file.string(), TAcadVersion::AutoCadv2007);
            } catch (const std::exception& e) {
                LogLine(std::string("Profile DXF not written: ") + e.what());
            }
            // The window's own view stays the job's, as after its own export.
            if (lse != Form.Lse)
                job->Grx = saved;
            written.push_back(name);
            if (!std::filesystem::exists(file, ec))
                failed.push_back(rs->Name);
        }
        if (written.empty()) {
            ShowMessageBox(TranslateText("Δεν υπάρχει μηκοτομή."), TMsgKind::Warning);
            return;
        }
        if (!failed.empty()) {
            std::string text = TranslateText("Η εξαγωγή σε DXF απέτυχε.");
            for (const std::string& road : failed)
                text += "\n" + road;
            ShowMessageBox(text, TMsgKind::Warning);
            return;
        }
        ShowMessageBox(TranslateTextFmt("Έγινε εξαγωγή %d αρχείων DXF στο φάκελο#13%s",
                                        {static_cast<int>(written.size()), folder}),
                       TMsgKind::Information);
    };
    // The vehicle library window of the plan's swept-path commands, in the
    // layout of each, and the computation after it.
    TOrizForm::VehicleWindowCommand = [](TOrizForm& Plan, TOrizForm::TVehicleWindowLayout Layout, int& Side) {
        TSweptPathForm form(&Plan);
        form.Project = Plan.Project;
        switch (Layout) {
        case TOrizForm::VehicleLibrary: form.HideOptions(); break;
        case TOrizForm::VehicleSweptPath: form.HideLayer(); break;
        case TOrizForm::VehiclePlacement: form.HideSide(); break;
        }
        form.FillForm();
        if (Plan.ShowModal(form) != QDialog::Accepted)
            return false;
        Side = form.Side();
        return true;
    };
    TOrizForm::SweptPathCommand = [](TRoad& Road, int Side) {
        if (auto* calc = dynamic_cast<TSweptPathCalc*>(Road.SweptPath.get()))
            calc->CreateSweptPath(Side);
    };
    TOrizForm::UpdateSectionsCommand = [](TOrizForm& Plan, TRoad& Road) {
        if (!Plan.Project)
            return;
        if (!UpdateSectionsFromPlan(*Plan.Project, Road.RoadSetID, psRebuild))
            return;
        Plan.Project->Change();
        ShowMessageBox(TranslateText("Έγινε ενημέρωση των Διατομών από την Οριζοντιογραφία."), TMsgKind::Information);
    };
    TOrizForm::UpdatePlanFromSectionsCommand = [](TOrizForm& Plan, TRoad& Road) {
        if (!Plan.Project)
            return;
        int32_t used = 0, total = 0;
        // One step of the plan's history, none when the plan took nothing
        // new; the update's own mark goes with the step.
        TProject& project = *Plan.Project;
        TUndo* undo = project.GetUndo();
        const bool marked = project.ForceSave;
        const bool own = undo && !undo->StartedBlock();
        if (own)
            undo->NewCheckedBlock(TranslateText("Ενημέρωση Οριζοντιογραφίας"), true);
        if (undo)
            for (TCloneable* o : PlanObjectsFromSections(project, Road.RoadSetID))
                undo->AddModified(o, o->CloneObject(nullptr));
        const bool done = UpdatePlanFromSections(project, Road.RoadSetID, spEdges, used, total);
        if (own) {
            undo->BlockDone();
            project.ForceSave = marked;
        }
        if (!done)
            return;
        Plan.Project->Change();
        if (Plan.Grx())
            Plan.Grx()->ChangeWorld();
        ShowMessageBox(TranslateTextFmt("Έγινε ενημέρωση %s από τις %s διατομές του Δρόμου από Διατομές.",
                                        {std::to_string(used), std::to_string(total)}),
                       TMsgKind::Information);
    };
    // A terrain's or a layer's name given back by the history: the 3D
    // scene's objects of the terrain take the names they had with it, and
    // the lists of terrains follow.
    TTerrainNameState::Shown = [](const TTerrain& Terrain) {
        std::vector<std::string> names;
        if (TProject* project = Terrain.Project())
            if (auto* scene = dynamic_cast<TVialtro3d*>(project->Vialtro3d.get()))
                for (int32_t i = 0; i < scene->Count(); ++i)
                    if (const TT3dObject* object = scene->GetT3dObject(i); object->TerrainId == Terrain.Id)
                        names.push_back(object->Name);
        return names;
    };
    TTerrainNameState::Renamed = [](TTerrain& Terrain, TTerrainLayer* Layer, const std::string& OldName,
                                    const std::vector<std::string>& Shown) {
        TProject* project = Terrain.Project();
        if (!project)
            return;
        auto* scene = dynamic_cast<TVialtro3d*>(project->Vialtro3d.get());
        std::vector<TT3dObject*> objects;
        for (int32_t i = 0; scene && i < scene->Count(); ++i)
            if (TT3dObject* object = scene->GetT3dObject(i); object->TerrainId == Terrain.Id)
                objects.push_back(object);
        if (!Layer && objects.size() == Shown.size()) {
            for (size_t i = 0; i < objects.size(); ++i)
                objects[i]->Name = Shown[i];
            if (!objects.empty() && project->OnT3dObjectsChanged)
                project->OnT3dObjectsChanged();
        } else if (!Layer) {
            TerrainRenamedIn3d(*project, Terrain, OldName);
        }
        if (project->OnTerrainsChanged)
            project->OnTerrainsChanged();
    };
    TOrizForm::TerrainManagerCommand = [](TOrizForm& Plan) {
        for (TMainForm* form : MainFormList)
            if (form->CurrentWorkspace() == &Plan) {
                TerrainManagerCommand(*form);
                return;
            }
    };
    TMultiSelectForm::DrawingPickableIn = [](TProjectView* View) {
        if (auto* plan = dynamic_cast<TGrxOriz*>(View))
            return plan->ViewVars.DrawingSelectable && plan->ViewVars.DrawingVisible;
        if (auto* profile = dynamic_cast<TGrxLse*>(View))
            return profile->ViewVars.DrawingSelectable && profile->ViewVars.DrawingVisible;
        return false;
    };
}

void MassSelectCommand(TMainForm& Form)
{
    RegisterShellViewServices();
    TCommonForm* work = Form.CurrentWorkspace();
    TMultiSelectForm dialog(&Form);
    dialog.Grx = ViewOf(work);
    dialog.Project = Form.Project.get();
    dialog.Drawing = Form.Project ? dynamic_cast<TDrawing*>(Form.Project->PlanDrawing.get()) : nullptr;
    if (dynamic_cast<TOrizForm*>(work) && Form.Project)
        if (auto* set = dynamic_cast<TTerrainSet*>(Form.Project->TerrainSet.get()))
            dialog.Terrain = set->CurrentTerrain;
    dialog.exec();
    if (work)
        work->SelectionChanged();
}

}  // namespace vialtro
