/*
 * Binds the names a script sees at the top level: the open projects, the current project, the
 * folders and the commands that make, load, close and save projects. BindVariable gives variables
 * a read procedure and functions an execute procedure, while BindClassFunction does the same for
 * methods. Both the list of projects and the variable "project" lead to GetProject, which hands
 * over to the horizontal and road modules. CurrentProject is the shared state; AttachedProject
 * refreshes it from the run's host before it is used. Procedures bound here are wrapped to run on
 * the main thread or handed to ClassFunction.
 */
#include "script/bindings/module_vialtro_root.h"

#include "script/bindings/binding_support.h"
#include "script/bindings/module_vialtro_horizontal.h"
#include "script/bindings/module_vialtro_road.h"
#include "script/bindings/script_run_step.h"
#include "script/bindings/vialtro_application.h"
#include "script/bindings/vialtro_run_time.h"

#include "core/error.h"
#include "core/folders.h"
#include "document/manager.h"
#include "document/project.h"
#include "script/interpreter/lang_error.h"
#include "script/interpreter/value.h"
#include "terrain/terrain_set.h"

#include <vector>

namespace vialtro {

namespace {

// The module's functions count their arguments from 0. Methods differ: there argument 0 is the
// object and the script's own arguments follow.
TValue* Argument(TLink& link, int32_t index) { return link.GetArgument(index)->Value; }

// The folder classes: each member a folder read at the time of the read
// (a String ending with a path separator) or a nested folder class.
struct RFolderMember {
    const char* Name;
    // The folder, or none for a nested class.
    const TPath* Folder;
    // The nested class's name.
    const char* Class;
};

// Returns nullptr for a name that is no folder class, which BindClassFunction uses as its test.
// The tables are static, so the pointer stays valid for values that outlive the call. As an
// example, folders.export.video.movies goes through "Folders", "ExportFolders" and "VideoFolders"
// to VideoAviFolder.
const std::vector<RFolderMember>* FolderMembers(const std::string& className)
{
    static const std::vector<RFolderMember> folders{{"application", nullptr, "ApplicationFolders"},
                                                    {"projects", &ProjectsFolder, nullptr},
                                                    {"export", nullptr, "ExportFolders"},
                                                    {"script", nullptr, "ScriptFolders"}};
    static const std::vector<RFolderMember> application{{"executable", &ProgramFolder, nullptr},
                                                        {"data", &SettingsFolder, nullptr},
                                                        {"documents", &DocumentsFolder, nullptr}};
    static const std::vector<RFolderMember> exports{{"autoCAD", nullptr, "AutoCADFolders"},
                                                    {"snapshots", &SnapshotsFolder, nullptr},
                                                    {"video", nullptr, "VideoFolders"}};
    static const std::vector<RFolderMember> autoCAD{{"hatches", &HatchPatternsFolder, nullptr}};
    static const std::vector<RFolderMember> video{{"states", &VideoStatesFolder, nullptr},
                                                  {"renders", &VideoRendersFolder, nullptr},
                                                  {"movies", &VideoAviFolder, nullptr}};
    static const std::vector<RFolderMember> script{{"libCore", &ScriptLibCoreFolder, nullptr},
                                                   {"libVialtro", &ScriptLibVialtroFolder, nullptr},
                                                   {"samples", &ScriptSamplesFolder, nullptr},
                                                   {"programs", &ScriptProgramsFolder, nullptr}};
    if (className == "Folders")
        return &folders;
    if (className == "ApplicationFolders")
        return &application;
    if (className == "ExportFolders")
        return &exports;
    if (className == "AutoCADFolders")
        return &autoCAD;
    if (className == "VideoFolders")
        return &video;
    if (className == "ScriptFolders")
        return &script;
    return nullptr;
}

}  // namespace

TValue* TModuleVialtroRoot::FoldersValue(TLink& link, const std::string& className)
{
    // The class name must be one that FolderMembers knows, because the procedure below walks the
    // table without testing the pointer.
    const std::vector<RFolderMember>* members = FolderMembers(className);
    return BindValue(link, ModuleType(*this, className), nullptr, -1, OnMainThread([this, members](TLink& l) -> TValue* {
        if (l.LookAhead() != ltName)
            return nullptr;
        const std::string name = l.MatchName();
        for (const RFolderMember& member : *members) {
            if (name != member.Name)
                continue;
            // A nested class builds a value of the same kind from its own table, so the depth of
            // the tree is set by the tables alone.
            if (member.Folder == nullptr)
                return FoldersValue(l, member.Class);
            // The address of the path is captured, not its text. A folder changed after the value
            // was made is therefore read with its new location.
            const TPath* folder = member.Folder;
            return BindValue(l, CString, nullptr, -1, OnMainThread([folder](TLink& m) -> TValue* {
                return m.CreateString(ScriptText(folder->string()));
            }), {});
        }
        return nullptr;
    }), {});
}

TValue* TModuleVialtroRoot::ProjectValue(TLink& link, TProject& project)
{
    return BindValue(link, ModuleType(*this, "Project"), &project, -1,
                     OnMainThread([this](TLink& l) { return GetProject(l); }), {});
}

TValue* TModuleVialtroRoot::GetProjects(TLink& link)
{
    const auto& projects = VialtroApplication().Projects();
    const int32_t count = static_cast<int32_t>(projects.size());
    if (link.LookAhead() == ltLength)
        return link.CreateInteger(count);
    if (link.LookAhead() != ltIndex)
        return nullptr;
    // The list is taken from the application again at each access, so an index refers to the
    // projects open now and may mean another project after one is closed.
    return ProjectValue(link, *projects[static_cast<size_t>(link.ValidateIndex(0, count - 1))]);
}

TProject* TModuleVialtroRoot::AttachedProject(TLink& link)
{
    // A link without a run time of its own is traced through its heap to the services that own it.
    // If neither is there, the cast below gives null and CurrentProject stays as it was set.
    TRunTimeServices* services = link.RunTime ? link.RunTime : link.Heap ? link.Heap->Owner : nullptr;
    // The host's answer replaces CurrentProject on each call. If the host has no project, null is
    // stored as well, and a project set earlier does not linger.
    if (auto* runTime = dynamic_cast<TVialtroRunTime*>(services); runTime && runTime->HostProject)
        CurrentProject = runTime->HostProject();
    return CurrentProject;
}

TValue* TModuleVialtroRoot::GetCurrentProject(TLink& link)
{
    // This call also refreshes CurrentProject, which the read below uses, so it has to come first.
    if (AttachedProject(link) == nullptr)
        RaiseLangRuntimeErrorText("Not attached to a project");
    return ReadAs(link, CurrentProject, [this](TLink& l) { return GetProject(l); });
}

TValue* TModuleVialtroRoot::GetProject(TLink& link)
{
    if (link.LookAhead() != ltName)
        return nullptr;
    // The name is consumed at once, so an unknown name returns nullptr with the link already moved
    // past it.
    const std::string name = link.MatchName();
    if (name == "name")
        return BindValue(link, CString, link.AsObject, -1, OnMainThread([](TLink& l) -> TValue* {
            return l.CreateString(ScriptText(LiveProject(l.AsObject).FName.string()));
        }), OnMainThread([](TValue* value, TLink& l) {
            // The text is converted before the project is looked up. The application is told after
            // the new name is stored, so that it finds that name when it looks.
            const std::string text = ProgramText(value);
            TProject& project = LiveProject(l.AsObject);
            project.FName = text;
            VialtroApplication().ProjectRenamed(project);
        }));
    if (name == "horizontal") {
        auto* horizontal = dynamic_cast<TModuleVialtroHorizontal*>(&ImportedModule(*this, "VialtroHorizontal"));
        if (horizontal == nullptr)
            throw EVialtroError("Module VialtroHorizontal not found");
        // LiveProject checks the pointer before it is bound again, so a project that is gone fails
        // at this name.
        return horizontal->HorizontalValue(link, &LiveProject(link.AsObject));
    }
    if (name == "roads") {
        // The procedure keeps a reference to the module, which therefore has to live at least as
        // long as the values bound here.
        TModuleVialtroRoad& road = RoadModule();
        return BindValue(link, ModuleListType(*this, "Road"), &LiveProject(link.AsObject), -1,
                         OnMainThread([&road](TLink& l) { return road.GetRoads(l); }), {});
    }
    return nullptr;
}

TModuleVialtroRoad& TModuleVialtroRoot::RoadModule()
{
    // A module that is absent from the import and one of another class both end in the exception,
    // so callers can use the reference without a test.
    auto* road = dynamic_cast<TModuleVialtroRoad*>(&ImportedModule(*this, "VialtroRoad"));
    if (road == nullptr)
        throw EVialtroError("Module VialtroRoad not found");
    return *road;
}

void TModuleVialtroRoot::BindVariable(TRunTimeServices&, TVariable& variable)
{
    const std::string& name = variable.Name;
    TValue* value = variable.Value;
    // Used for names that the script library must declare as functions; another kind of
    // declaration raises an error at binding, before any call. The helper refers to locals of
    // BindVariable and is called only while that method runs.
    const auto function = [&](TExecuteProc proc) {
        if (value == nullptr || value->Form == nullptr || value->Form->Tag != tgFunction)
            RaiseLangRuntimeErrorFmt(43, {name});
        value->Form->ExecuteProc = OnMainThread(std::move(proc));
    };
    if (name == "projects") {
        value->GetValueProc = OnMainThread([this](TLink& l) { return GetProjects(l); });
        return;
    }
    if (name == "folders") {
        value->GetValueProc = OnMainThread([this](TLink& l) -> TValue* {
            // The variable's value answers as a Folders value would.
            TValue* folders = FoldersValue(l, "Folders");
            // The same link is passed on, so the name that follows "folders" is resolved by the
            // Folders value as if it had been read from there.
            return folders->GetValueProc(l);
        });
        return;
    }
    if (name == "project") {
        value->GetValueProc = OnMainThread([this](TLink& l) { return GetCurrentProject(l); });
        return;
    }
    if (name == "newProject")
        return function([this](TLink& link) -> TValue* {
            const bool window = Argument(link, 0)->ToBooleanEx();
            IVialtroApplication& application = VialtroApplication();
            TProject* project = nullptr;
            if (window) {
                project = application.NewWindowProject();
                if (project == nullptr)
                    RaiseLangRuntimeErrorText("Cannot open a project window");
            } else {
                auto made = std::make_unique<TProject>();
                // A project made without a window gets a first terrain and has it made current,
                // provided its terrain set has the expected class.
                if (auto* set = dynamic_cast<TTerrainSet*>(made->TerrainSet.get()))
                    set->CurrentTerrain = set->NewTerrain();
                // Ownership moves to the application here; the pointer that comes back is
                // borrowed.
                project = application.AdoptProject(std::move(made));
            }
            return ProjectValue(link, *project);
        });
    if (name == "deleteProject")
        return function([](TLink& link) -> TValue* {
            TValue* argument = Argument(link, 0);
            const bool confirm = Argument(link, 1)->ToBooleanEx();
            // A script value need not stand for a native object. These tests come before the link
            // is followed to a project.
            if (argument == nullptr || !argument->Imported || !argument->Link.Exists())
                RaiseLangRuntimeErrorText("Expected a program object of type Project");
            TProject& project = LiveProject(argument->Link->AsObject);
            IVialtroApplication& application = VialtroApplication();
            const bool closed = application.CloseProject(project, confirm);
            // After CloseProject the reference may no longer be valid, so what follows uses the
            // stored answer alone.
            application.ProcessMessages();
            return link.CreateBoolean(closed);
        });
    if (name == "loadProject")
        return function([this](TLink& link) -> TValue* {
            const std::string fileName = ProgramText(Argument(link, 0));
            const bool window = Argument(link, 1)->ToBooleanEx();
            IVialtroApplication& application = VialtroApplication();
            application.ProcessMessages();
            TProject* project = nullptr;
            if (window) {
                project = application.LoadWindowProject(fileName);
            } else {
                // A project that did not load is not kept half read.
                auto loading = std::make_unique<TProject>();
                // On success ownership moves to the application. Otherwise the unique_ptr destroys
                // the project at the end of this block, and project stays null for the test below.
                if (loading->LoadFromFile(fileName))
                    project = application.AdoptProject(std::move(loading));
            }
            // Messages are handled before the failure is raised, so this happens on both outcomes.
            application.ProcessMessages();
            if (project == nullptr)
                RaiseLangRuntimeErrorText("Cannot load project " + ScriptText(fileName));
            return ProjectValue(link, *project);
        });
    if (name == "saveProject")
        return function([](TLink& link) -> TValue* { return link.CreateBoolean(false); });
    if (name == "saveDemonstrationProject")
        return function([](TLink& link) -> TValue* {
            TValue* argument = Argument(link, 0);
            const std::string fileName = ProgramText(Argument(link, 1));
            TProjectFileSectionSet sections;
            sections.Road = Argument(link, 2)->ToBooleanEx();
            // Converted as the others and selecting nothing.
            (void)Argument(link, 3)->ToBooleanEx();
            // One script argument switches two sections of the file together.
            const bool scene = Argument(link, 4)->ToBooleanEx();
            sections.Editor3D = scene;
            sections.Rendering3D = scene;
            if (argument == nullptr || !argument->Imported || !argument->Link.Exists())
                RaiseLangRuntimeErrorText("Expected a program object of type Project");
            TProject& project = LiveProject(argument->Link->AsObject);
            // A write that fails is a run-time error, not a true.
            project.SaveDemonstrationFile(fileName, sections);
            return link.CreateBoolean(true);
        });
    if (name == "closeApplication")
        return function([](TLink& link) -> TValue* {
            const bool confirm = Argument(link, 0)->ToBooleanEx();
            IVialtroApplication& application = VialtroApplication();
            // Pending messages are handled first, so that windows already on their way to closing
            // are gone before they are counted.
            application.ProcessMessages();
            // Exactly one main window without a project may remain. Two empty windows are refused
            // just like one window that still holds a project.
            if (application.MainWindowCount() != 1 || application.FirstWindowHasProject())
                RaiseLangRuntimeErrorText("Cannot close application while files are still open");
            return link.CreateBoolean(application.CloseApplication(confirm));
        });
    if (name == "processApplicationMessages")
        return function([](TLink&) -> TValue* {
            VialtroApplication().ProcessMessages();
            return nullptr;
        });
    if (name == "newLine")
        return function([](TLink&) -> TValue* { return nullptr; });
    RaiseLangRuntimeErrorFmt(43, {name});
}

void TModuleVialtroRoot::BindClassFunction(TRunTimeServices&, const std::string& className, const std::string& name,
                                           TType& form)
{
    // The class is checked first, so an unknown one is reported by its own name and not as a
    // missing method. Folder classes pass this test and then reach "_destroy".
    if (className != "Project" && FolderMembers(className) == nullptr)
        RaiseLangRuntimeErrorFmt(43, {className});
    if (name == "_destroy") {
        form.FinalizeProc = nullptr;
        return;
    }
    if (className != "Project" || name != "newRoad")
        RaiseLangRuntimeErrorFmt(43, {className + "." + name});
    form.ExecuteProc = ClassFunction(name, [this](TLink& link) -> TValue* {
        // Called on the variable "project", the method has no project of
        // its own and acts on the current one.
        TValue* self = link.GetArgument(0)->Value;
        // A call on a project taken from the list uses that project. A value without a bound
        // object gives null here and falls back to the attached project.
        void* object = self != nullptr && self->Imported && self->Link.Exists() ? self->Link->AsObject : nullptr;
        if (object == nullptr)
            object = AttachedProject(link);
        if (object == nullptr)
            RaiseLangRuntimeErrorText("Not attached to a project");
        TProject& project = LiveProject(object);
        if (!project.Manager)
            RaiseLangRuntimeErrorText("Project has no road sets");
        // The run's history is asked for before the road set is added, and the set is recorded
        // after it exists. Keep this order, so that the creation belongs to the run's step.
        RunStepHistory(project);
        TRoadSet* roadSet = project.Manager->AddRoadSet(-1);
        RecordCreatedForRunStep(*roadSet);
        return RoadModule().RoadValue(link, *roadSet);
    });
}

}  // namespace vialtro
