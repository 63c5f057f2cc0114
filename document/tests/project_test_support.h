/*
 * Models, a view and a main window for the tests, each implementing a project interface with the
 * least state that can be checked. RegisteredTestModels puts factories for the models and views
 * into the project's registry, so a project that builds its parts from there gets these types. The
 * models append a line to the shared ModelLog() when they are loaded, saved or fixed, which lets a
 * test compare the order of calls across models. Roads are owned by the plan and move in and out
 * of it through the undo calls. Fields are public so that a test can set up and read state
 * directly.
 */
#pragma once
// Support for the project tests: a temporary portable installation (so that
// backups, the thumbnail cache and the log have their folders), scripted
// message-box answers, and small models of the later subsystems registered
// through the project's registry: a plan network of roads, profiles, a view
// that pictures itself, and a model that notes when it is read and written.
#include "core/folders.h"
#include "core/log.h"
#include "core/message_box.h"
#include "document/block_stream.h"
#include "document/field_stream.h"
#include "document/kes_file.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/project_window.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "document/undo.h"
#include "document/undo_client.h"
#include "document_test_files.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vialtro::testing {

// A portable installation in a fresh folder, with the log restarted in it.
struct TestInstallation {
    TempFolder Root;
    TestInstallation()
    {
        // BuildProgramFolders is given an executable path under bin, so this tree is made first.
        // The executable itself is not created; just its path is handed over.
        std::filesystem::create_directories(Root.Path / "bin" / "Development");
        TFolderSources s;
        s.ExecutablePath = Root.Path / "bin" / "vialtro";
        s.LocalAppData = Root.Path / "local";
        // Restarted before the folders move to the new root, so that nothing held by the log from
        // an earlier test carries on into this one.
        log_internal::Restart();
        BuildProgramFolders(s);
        // DocumentsFolder is read after BuildProgramFolders has run, since the path has to belong
        // to the new root.
        std::filesystem::create_directories(DocumentsFolder / "Projects" / "Backup");
    }
    // Members are destroyed after the destructor body, so the log is restarted while the folder of
    // Root still exists.
    ~TestInstallation() { log_internal::Restart(); }
};

// Message boxes answered by the test; every request is kept.
struct ScriptedMessages {
    std::vector<TMessageRequest> Seen;
    // Read when a box is requested, not when the handler is installed, so a test may change it
    // between two boxes.
    int Answer = mrOk;
    TMessageBoxHandler Old;
    ScriptedMessages()
    {
        // The handler captures this, so the object has to stay at its address while installed. The
        // previous handler is kept in Old and put back at the end, which means nested objects must
        // go in reverse order of their creation.
        Old = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Seen.push_back(r);
            return Answer;
        });
    }
    ~ScriptedMessages() { SetMessageBoxHandler(Old); }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> t;
        for (const auto& r : Seen)
            t.push_back(r.Text);
        return t;
    }
};

// The order in which models were read and written.
inline std::vector<std::string>& ModelLog()
{
    // One list for the whole process, shared by the models of every project in it. It grows until
    // someone clears it, which RegisteredTestModels does when it is constructed.
    static std::vector<std::string> log;
    return log;
}

// A model that writes one record block with a value and notes its calls.
class TTestModel : public TCloneable, public TProjectModel {
public:
    TTestModel(TProject& project, std::string block) : TCloneable(&project), Block(std::move(block)) {}
    void Load(TKesFile& archive) override
    {
        ModelLog().push_back("load " + Block);
        TRecordStream rs(archive, Block);
        // An archive without the block leaves Value as it was. The call has been noted by then, so
        // the log shows the load either way.
        if (!rs.HasBlock())
            return;
        const int32_t n = StreamReadRecord(rs);
        TFieldReader r(rs, n);
        Value = r.Int32();
    }
    void Save(TKesFile& archive) override
    {
        ModelLog().push_back("save " + Block);
        TRecordStream rs = TRecordStream::CreateNew(archive, Block);
        // The value is framed as one record because Load starts by reading a record length and
        // gives that length to its field reader. Both sides have to change together.
        StreamBeginRecord(rs);
        TFieldWriter(rs).Int32(Value);
        StreamEndRecord(rs);
        rs.Close();
    }
    void FixIntegrity() override { ModelLog().push_back("fix " + Block); }
    void PrintScaleChanged() override { ++ScaleChanges; }
    std::string Block;
    int32_t Value = 0;
    int ScaleChanges = 0;
};

// The plan drawing: one block with a value, and symbol components that are
// one number each.
class TTestDrawing : public TCloneable, public TPlanDrawingModel {
public:
    explicit TTestDrawing(TProject& project) : TCloneable(&project) {}
    // Reads nothing from the archive. Components are filled through LoadNewSymbolComponent
    // instead.
    void Load(TKesFile&) override { ModelLog().push_back("load Σχέδιο"); }
    void Save(TKesFile& archive) override
    {
        ModelLog().push_back("save Σχέδιο");
        TBlockStream b = TBlockStream::CreateNew(archive, "Σχέδιο");
        // The block holds the number of components, not their values: with components 5, 8 and 9
        // it stores 3, and the values go out one by one through SaveSymbolComponent.
        TFieldWriter(b).Int32(static_cast<int32_t>(Components.size()));
        b.Close();
    }
    void FixIntegrity() override { ModelLog().push_back("fix Σχέδιο"); }
    void PrintScaleChanged() override { ++ScaleChanges; }
    int32_t SymbolComponentCount() const override { return static_cast<int32_t>(Components.size()); }
    // Writes one component as a record of its own. The index must lie between 0 and
    // SymbolComponentCount() - 1, as it goes straight into the vector.
    void SaveSymbolComponent(int32_t index, TRecordStream& stream) override
    {
        StreamBeginRecord(stream);
        TFieldWriter(stream).Int32(Components[static_cast<size_t>(index)]);
        StreamEndRecord(stream);
    }
    bool LoadNewSymbolComponent(TRecordStream& stream) override
    {
        const int32_t n = StreamReadRecord(stream);
        // A negative length means that there is no record to read, so nothing is added and the
        // caller is told to stop.
        if (n < 0)
            return false;
        TFieldReader r(stream, n);
        const int32_t value = r.Int32();
        // The record is ended before the completeness check, so a component that is refused has
        // still had its record closed. A value joins Components after the check has passed, which
        // keeps half-read numbers out.
        StreamEndRecord(stream);
        if (!r.Complete())
            return false;
        Components.push_back(value);
        return true;
    }
    std::vector<int32_t> Components;
    int ScaleChanges = 0;
};

// A road of the test plan: its road set goes with it when nothing else of
// the road set remains, as the road's undo companion.
class TTestRoad : public TCloneable {
public:
    TTestRoad(TCloneable* plan, int32_t id) : TCloneable(plan), RoadSetId(id) {}
    bool Undoable() const override { return true; }
    // Finds the road set by id and decides whether it shares the road's undo step. For an action
    // other than deletion it does so whenever it exists. On deletion it must have neither a
    // profile nor sections left: a set with LseExists true gives null and stays behind. Without a
    // project or a matching set the answer is null too.
    TCloneable* UndoCompanion(int actType) override
    {
        TProject* project = Project();
        TRoadSet* set = project ? project->Manager->RoadSetById(RoadSetId) : nullptr;
        if (!set)
            return nullptr;
        return actType != atDeleted || (!set->LseExists && !set->SecExists) ? set : nullptr;
    }
    int32_t RoadSetId;
    TBuildInfo Build;

protected:
    // A null owner means the clone belongs where the original does. The id travels through the
    // constructor and Build through AssignTo, so a new field must be added to one of the two or
    // clones will lack it.
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override
    {
        return std::make_unique<TTestRoad>(aOwner ? aOwner : Owner, RoadSetId);
    }
    // The cast relies on the clone having been made by NewClone, which creates a TTestRoad.
    void AssignTo(TCloneable& clone) const override { static_cast<TTestRoad&>(clone).Build = Build; }
};

// Owns the roads of the plan and serves two callers: the project asks it about roads by road set
// id, and undo takes roads out and puts them back by pointer.
class TTestPlan : public TUndoClient, public TPlanNetworkModel {
public:
    explicit TTestPlan(TProject& project) : TUndoClient(&project) {}
    void Load(TKesFile& archive) override
    {
        ModelLog().push_back("load plan");
        // Cleared before the block is looked for, so loading an archive without one gives an empty
        // plan rather than keeping the old roads.
        Roads.clear();
        TRecordStream rs(archive, "Χάραξη");
        if (!rs.HasBlock())
            return;
        const int32_t n = StreamReadRecord(rs);
        TFieldReader r(rs, n);
        // Each id takes four bytes, the element size passed to Count. Roads with ids 3 and 7 are
        // stored as 2, 3, 7. Build and Stations are not part of the block, so loaded roads start
        // with default build information.
        const int32_t count = r.Count(4);
        for (int32_t i = 0; i < count; ++i)
            AddRoad(r.Int32());
    }
    void Save(TKesFile& archive) override
    {
        ModelLog().push_back("save plan");
        TRecordStream rs = TRecordStream::CreateNew(archive, "Χάραξη");
        StreamBeginRecord(rs);
        TFieldWriter w(rs);
        w.Int32(static_cast<int32_t>(Roads.size()));
        for (const auto& road : Roads)
            w.Int32(road->RoadSetId);
        StreamEndRecord(rs);
        rs.Close();
    }
    void FixIntegrity() override { ModelLog().push_back("fix plan"); }
    // The plan keeps ownership and the caller gets a plain pointer. It stays valid when Roads
    // grows, because the vector moves the unique pointers and not the roads, but ends when the
    // road is destroyed. Ids are not compared, and the lookups return the first match.
    TTestRoad* AddRoad(int32_t id)
    {
        Roads.push_back(std::make_unique<TTestRoad>(this, id));
        return Roads.back().get();
    }
    TCloneable* RoadByRoadSetId(int32_t id) const override
    {
        for (const auto& road : Roads)
            if (road->RoadSetId == id)
                return road.get();
        return nullptr;
    }
    std::vector<int32_t> RoadSetIds() const override
    {
        std::vector<int32_t> ids;
        for (const auto& road : Roads)
            ids.push_back(road->RoadSetId);
        return ids;
    }
    // An empty result means that no road has the id, which differs from a road whose build
    // information still has its default values.
    std::optional<TBuildInfo> RoadBuildInfo(int32_t id) const override
    {
        for (const auto& road : Roads)
            if (road->RoadSetId == id)
                return road->Build;
        return std::nullopt;
    }
    // Gives the same answer for any road, so a test sets RefuseDeletion beforehand to choose how
    // the project's question is answered.
    bool DeletingRoad(TCloneable&, bool) override { return RefuseDeletion; }
    std::optional<std::vector<TSectionStation>> RoadSectionStations(int32_t id) const override
    {
        // Three outcomes are kept apart: no value when the road does not exist, an empty list when
        // it exists without stations, and its stations otherwise. Entries in Stations for an
        // unknown road are therefore not returned.
        if (!RoadByRoadSetId(id))
            return std::nullopt;
        // Looked up with find because the method is const and a query must not add an empty entry.
        auto it = Stations.find(id);
        return it == Stations.end() ? std::vector<TSectionStation>() : it->second;
    }
    std::map<int32_t, std::vector<TSectionStation>> Stations;
    // The result tells who owns the item afterwards: null means that the plan took it, and an item
    // that is not a road is handed back unchanged.
    std::unique_ptr<TCloneable> AddItem(std::unique_ptr<TCloneable> item) override
    {
        auto* road = dynamic_cast<TTestRoad*>(item.get());
        if (!road)
            return item;
        // Ownership passes from the general pointer to one of the road's own type. Without the
        // release both would delete the same object.
        item.release();
        Roads.emplace_back(road);
        return nullptr;
    }
    // Matches by address, not by id, and hands the road to the caller, or null if it is not in the
    // plan. AddItem appends, so the order may change: taking road 1 out of 1, 2, 3 and adding it
    // again gives 2, 3, 1.
    std::unique_ptr<TCloneable> ExtractItem(TCloneable* item) override
    {
        auto it = std::find_if(Roads.begin(), Roads.end(), [&](const auto& r) { return r.get() == item; });
        if (it == Roads.end())
            return nullptr;
        // Moved out before the erase, which would otherwise destroy the road along with its slot.
        std::unique_ptr<TCloneable> taken = std::move(*it);
        Roads.erase(it);
        return taken;
    }
    std::vector<std::unique_ptr<TTestRoad>> Roads;
    bool RefuseDeletion = false;
};

// The id belongs to the name of the saved block: a profile with id 5 writes Lse5_v1. Load just
// notes the call, so whoever creates the profile has to set its id.
class TTestProfile : public TCloneable, public TProfileModel {
public:
    explicit TTestProfile(TProject& project) : TCloneable(&project) {}
    void Load(TKesFile&) override { ModelLog().push_back("load lse " + std::to_string(Id)); }
    void Save(TKesFile& archive) override
    {
        ModelLog().push_back("save lse " + std::to_string(Id));
        TBlockStream b = TBlockStream::CreateNew(archive, "Lse" + std::to_string(Id) + "_v1");
        TFieldWriter(b).Int32(Id);
        b.Close();
    }
    void FixIntegrity() override { ModelLog().push_back("fix lse " + std::to_string(Id)); }
    int32_t RoadSetId() const override { return Id; }
    void SetRoadSetId(int32_t id) override { Id = id; }
    TBuildInfo BuildInfo() const override { return Build; }
    std::vector<TSectionStation> SectionStations() const override { return Sections; }
    int32_t Id = -1;
    TBuildInfo Build;
    std::vector<TSectionStation> Sections;
};

// An ordinary or composite cross-section set: one block of its own.
class TTestSections : public TCloneable, public TSectionSetModel {
public:
    explicit TTestSections(TProject& project) : TCloneable(&project) {}
    // Gives Sec4 or CompSec4 for id 4. The result follows the current Id and Comp, so both must be
    // set before Save for the block to get the intended name.
    std::string Name() const { return (Comp ? "CompSec" : "Sec") + std::to_string(Id); }
    void Load(TKesFile&) override { ModelLog().push_back("load " + Name()); }
    void Save(TKesFile& archive) override
    {
        ModelLog().push_back("save " + Name());
        TBlockStream b = TBlockStream::CreateNew(archive, Name());
        TFieldWriter(b).Int32(Id);
        b.Close();
    }
    void FixIntegrity() override { ModelLog().push_back("fix " + Name()); }
    int32_t RoadSetId() const override { return Id; }
    void SetRoadSetId(int32_t id) override { Id = id; }
    TBuildInfo BuildInfo() const override { return Build; }
    std::vector<TSectionStation> SectionStations() const override { return Stations; }
    bool Composite() const override { return Comp; }
    void SetComposite(bool composite) override { Comp = composite; }
    void FixCompositeStructure() override { ModelLog().push_back("structure " + Name()); }
    // The composite calls from here on are required by the interface but do nothing and leave no
    // trace in the log, so a test cannot observe them there.
    void Comp_FixLinksIntegrity() override {}
    void Comp_DeleteGuides(int32_t) override {}
    void Comp_ReleaseSubSections() override {}
    void InitializeComposite() override {}
    int32_t Id = -1;
    bool Comp = false;
    TBuildInfo Build;
    std::vector<TSectionStation> Stations;
};

// The print pages, which keep the page type of the preferences.
class TTestPrintPages : public TCloneable, public TPrintPagesModel {
public:
    explicit TTestPrintPages(TProject& project) : TCloneable(&project) {}
    void Load(TKesFile& archive) override
    {
        ModelLog().push_back("load Εκτύπωση");
        TRecordStream rs(archive, "Εκτύπωση");
        // Without the block Page keeps its present value. The record length is read first, as the
        // argument of the reader, and the value after it.
        if (rs.HasBlock())
            Page = TFieldReader(rs, StreamReadRecord(rs)).Int32();
    }
    void Save(TKesFile& archive) override
    {
        ModelLog().push_back("save Εκτύπωση");
        TRecordStream rs = TRecordStream::CreateNew(archive, "Εκτύπωση");
        StreamBeginRecord(rs);
        TFieldWriter(rs).Int32(Page);
        StreamEndRecord(rs);
        rs.Close();
    }
    void FixIntegrity() override { ModelLog().push_back("fix Εκτύπωση"); }
    void PrintScaleChanged() override { ++ScaleChanges; }
    int32_t PageType() const override { return Page; }
    void SetPageType(int32_t pageType) override { Page = pageType; }
    int32_t Page = 0;
    int ScaleChanges = 0;
};

// A view that pictures itself in one colour.
class TTestView : public TProjectView {
public:
    explicit TTestView(int32_t type) : Type(type) {}
    int32_t ViewType() const override { return Type; }
    // Fields are read in the order in which Save writes them, Tag and then WorkspaceVisible. A
    // missing block gives false and leaves both alone; a record that does not hold both also gives
    // false, though the members have been assigned by then.
    bool Load(TKesFile& archive, const std::string& blockName) override
    {
        TRecordStream rs(archive, blockName);
        if (!rs.HasBlock())
            return false;
        const int32_t n = StreamReadRecord(rs);
        TFieldReader r(rs, n);
        Tag = r.Int32();
        WorkspaceVisible = r.Bool();
        return r.Complete();
    }
    void Save(TKesFile& archive, const std::string& blockName) override
    {
        TRecordStream rs = TRecordStream::CreateNew(archive, blockName);
        StreamBeginRecord(rs);
        TFieldWriter w(rs);
        w.Int32(Tag);
        w.Bool(WorkspaceVisible);
        StreamEndRecord(rs);
        rs.Close();
    }
    std::optional<TRgbImage> ThumbnailPicture(int width, int height) override
    {
        TRgbImage image;
        image.Width = width;
        image.Height = height;
        // Three bytes per pixel without padding between rows, so a picture of 2 by 2 has 12 bytes.
        // The cast comes first so that the product is computed in size_t and not in int.
        image.Pixels.assign(static_cast<size_t>(width) * height * 3, 0);
        for (size_t i = 0; i < image.Pixels.size(); i += 3) {
            image.Pixels[i] = 200;
            image.Pixels[i + 1] = 40;
            image.Pixels[i + 2] = 40;
        }
        return image;
    }
    // Notes which variant was asked for, so a test can tell a forced recalculation from an
    // ordinary one in Calls.
    void ReCalcLimits(bool force) override { Calls.push_back(force ? "forced limits" : "limits"); }
    void ZoomExtents() override { Calls.push_back("zoom"); }
    void ClearZSearchSeed() override { Calls.push_back("seed"); }
    void ClearSelected() override { Calls.push_back("selection"); }
    void ChangeWorld() override { Calls.push_back("world"); }
    TSectionSetModel* SecDuVRoot() const override { return Shown; }
    int32_t Type;
    int32_t Tag = 0;
    std::vector<std::string> Calls;
    // Not owned; the test that sets it must keep the section set alive while the view may be asked
    // for it.
    TSectionSetModel* Shown = nullptr;
};

// A main window that notes what the project and its histories tell it.
struct TTestWindow : IProjectWindow {
    // Each holds the latest list shown, not a history, because every call replaces the whole
    // vector.
    std::vector<std::string> Undo, Redo;
    int RoadUpdates = 0;
    TUndo* Active = nullptr;
    std::vector<int32_t> ClosedLse;
    void ShowUndoEntries(const std::vector<std::string>& c) override { Undo = c; }
    void ShowRedoEntries(const std::vector<std::string>& c) override { Redo = c; }
    TUndo* ActiveUndo() override { return Active; }
    void UpdateRoads() override { ++RoadUpdates; }
    void DelLseFormGrx(int32_t id) override { ClosedLse.push_back(id); }
    void DelDiaFormGrx(int32_t, bool) override {}
};

// Registers the test models for the life of the object.
struct RegisteredTestModels {
    RegisteredTestModels()
    {
        // Emptied so that a test's expected order starts with its own calls and not with those of
        // an earlier one.
        ModelLog().clear();
        TProjectModelRegistry& r = ProjectModelRegistry();
        // Builds a factory for a block name. The inner function copies the pointer, and the names
        // are string literals, so the factories stay usable after the constructor has returned.
        auto model = [](const char* block) {
            return [block](TProject& p) -> std::unique_ptr<TProjectModel> { return std::make_unique<TTestModel>(p, block); };
        };
        r.ImageSet = model("ImageListPNG");
        r.PolygonPatterns = model("Polygon patterns (r2011.03.03)");
        r.DrawingLineTypes = model("DrawingLineTypes");
        r.PlanDrawing = [](TProject& p) { return std::make_unique<TTestDrawing>(p); };
        r.TerrainSet = model("Έδαφος (r2003.29.07)");
        r.Scene3d = model("Vialtro3d (2006.12.22)");
        r.ParcelsWork = model("KTHMATOLOGIO");
        r.PlanNetwork = [](TProject& p) { return std::make_unique<TTestPlan>(p); };
        r.PrintPages = [](TProject& p) { return std::make_unique<TTestPrintPages>(p); };
        r.Profile = [](TProject& p) { return std::make_unique<TTestProfile>(p); };
        r.SectionSet = [](TProject& p) { return std::make_unique<TTestSections>(p); };
        // The view factories ignore the project and the other arguments; the type is fixed by the
        // entry they are registered under.
        r.Views[ViewTypePlan] = [](TProject&, int32_t, bool) { return std::make_unique<TTestView>(ViewTypePlan); };
        r.Views[ViewType3d] = [](TProject&, int32_t, bool) { return std::make_unique<TTestView>(ViewType3d); };
    }
    // Leaves an empty registry rather than the one found at construction, so two of these objects
    // must not overlap in time.
    ~RegisteredTestModels() { ProjectModelRegistry() = TProjectModelRegistry(); }
};

// The cast is unchecked: the project must have a plan, and it must have been created while the
// test models were registered.
inline TTestPlan& PlanOf(TProject& p) { return static_cast<TTestPlan&>(*p.Horiz); }

}  // namespace vialtro::testing
