// Saving and opening a project with many blocks: 400 road sets, each with a
// profile and an ordinary and a composite section set of 16 KiB blocks (1200
// model blocks and the project's own), written and read through the block
// order of the project.
#include "document/field_stream.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"

#include "program_folders.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace vialtro;
namespace fs = std::filesystem;

namespace {

constexpr int RoadSets = 400;
constexpr int BlockBytes = 16384;

// A road-set model standing in for profiles and section sets: one record
// stream block of its own, named as the models name theirs.
template <class Base>
class TBenchModel : public TCloneable, public Base {
public:
    explicit TBenchModel(TProject& p) : TCloneable(&p) {}
    void Load(TKesFile& archive) override
    {
        // The block is looked up by Name(), which is built from Id, so Id (and for sections the
        // composite flag) must be set before Load or Save.
        TRecordStream rs(archive, Name());
        const int32_t n = StreamReadRecord(rs);
        if (n > 0) {
            Data.resize(static_cast<size_t>(n));
            rs.Read(Data.data(), n);
        }
    }
    void Save(TKesFile& archive) override
    {
        TRecordStream rs = TRecordStream::CreateNew(archive, Name());
        // Begin and End enclose the bytes as one record. Save writes no count of its own; Load
        // takes the length from the record and sizes Data by it, 16384 here.
        StreamBeginRecord(rs);
        TFieldWriter(rs).Bytes(Data.data(), static_cast<int32_t>(Data.size()));
        StreamEndRecord(rs);
        rs.Close();
    }
    int32_t RoadSetId() const override { return Id; }
    void SetRoadSetId(int32_t id) override { Id = id; }
    TBuildInfo BuildInfo() const override { return {}; }
    std::vector<TSectionStation> SectionStations() const override { return {}; }
    virtual std::string Name() const = 0;
    int32_t Id = -1;
    std::vector<uint8_t> Data = std::vector<uint8_t>(BlockBytes, 0x5A);
};

class TBenchProfile : public TBenchModel<TProfileModel> {
public:
    using TBenchModel::TBenchModel;
    std::string Name() const override { return "Lse" + std::to_string(Id) + "_v1"; }
};

class TBenchSections : public TBenchModel<TSectionSetModel> {
public:
    using TBenchModel::TBenchModel;
    // Both section sets of a road set carry its Id, so the prefix keeps their blocks apart: with
    // Id 7 they are Sec7_v1 and ComSec7_v1.
    std::string Name() const override { return (FComposite ? "ComSec" : "Sec") + std::to_string(Id) + "_v1"; }
    bool Composite() const override { return FComposite; }
    void SetComposite(bool c) override { FComposite = c; }
    void FixCompositeStructure() override {}
    void Comp_FixLinksIntegrity() override {}
    void Comp_DeleteGuides(int32_t) override {}
    void Comp_ReleaseSubSections() override {}
    void InitializeComposite() override {}

private:
    bool FComposite = false;
};

struct BenchFolder {
    fs::path Root;
    BenchFolder() : Root(bench::MakeProgramFolders("vialtro-bench-project"))
    {
        ProjectModelRegistry().Profile = [](TProject& p) { return std::make_unique<TBenchProfile>(p); };
        ProjectModelRegistry().SectionSet = [](TProject& p) { return std::make_unique<TBenchSections>(p); };
    }
    ~BenchFolder()
    {
        ProjectModelRegistry() = TProjectModelRegistry();
        fs::remove_all(Root);
    }
};

std::unique_ptr<TProject> BigProject()
{
    auto project = std::make_unique<TProject>();
    for (int i = 0; i < RoadSets; ++i) {
        TRoadSet* rs = project->Manager->AddRoadSet(-1);
        rs->LseExists = rs->SecExists = rs->CompSecExists = true;
        auto lse = std::make_unique<TBenchProfile>(*project);
        lse->Id = rs->Id;
        project->LseList.push_back(std::move(lse));
        // Two section sets for each road set make 2 x 400 = 800 entries in SecList, the number
        // BM_ProjectLoad checks.
        for (bool composite : {false, true}) {
            auto sec = std::make_unique<TBenchSections>(*project);
            sec->Id = rs->Id;
            sec->SetComposite(composite);
            project->SecList.push_back(std::move(sec));
        }
    }
    return project;
}

void BM_ProjectSave(benchmark::State& state)
{
    BenchFolder folder;
    auto project = BigProject();
    const fs::path file = folder.Root / "Big.qzw";
    for (auto _ : state)
        project->SaveToFile(file, false, nullptr);  // with the backup rotation
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fs::file_size(file)));
}
BENCHMARK(BM_ProjectSave)->Unit(benchmark::kMillisecond);

void BM_ProjectLoad(benchmark::State& state)
{
    BenchFolder folder;
    const fs::path file = folder.Root / "Big.qzw";
    // The temporary project is destroyed at the end of this statement, before the timing starts.
    BigProject()->SaveToFile(file, false, nullptr);
    for (auto _ : state) {
        // Declared inside the loop, so every pass reads into an empty project, and destroying the
        // loaded models is timed too.
        TProject project;
        if (!project.ReadDocument(file) || project.SecList.size() != 2 * RoadSets)
            state.SkipWithError("the project did not load whole");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fs::file_size(file)));
}
BENCHMARK(BM_ProjectLoad)->Unit(benchmark::kMillisecond);

}  // namespace
