/*
 * Loads and saves the ordered list of hatch patterns that a project's drawings refer to by
 * position, and finds or adopts patterns by namespace and name. UsedPolygonPatterns holds plain
 * pointers into the system list or into CustomPatterns, and of these two only CustomPatterns
 * belongs to the project. The system list must be built before a project is loaded, or the stored
 * system patterns would become the project's own.
 */
#include "graphics/project_polygon_patterns.h"

#include "core/log.h"
#include "core/translate.h"
#include "document/field_stream.h"
#include "document/kes_file.h"
#include "document/project.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "engine/polygon_pattern.h"

#include <algorithm>

namespace vialtro {

namespace {

// The smallest pattern record: its packed size, a header record of two
// empty texts and four doubles, and a lines record with a count of 0.
constexpr int32_t MinPatternRecordBytes = 4 + (4 + 4 + 4 + 32) + (4 + 4);

}  // namespace

void TProjectPolygonPatterns::Load(TKesFile& archive)
{
    TRecordStream s(archive, PolygonPatternsBlock);
    if (!s.HasBlock())
        return;
    UsedPolygonPatterns.clear();
    const int32_t length = StreamReadRecord(s);
    bool ok = length >= 0;
    int32_t count = 0, read = 0;
    if (ok) {
        TFieldReader r(s, length);
        // MinPatternRecordBytes is 4 + 44 + 8 = 56, the least that each counted pattern takes up
        // in the block.
        count = r.Count(MinPatternRecordBytes);
        ok = r.Complete();
        for (; ok && read < count; ++read) {
            auto p = std::make_unique<TPolygonPattern>(ppGeometric, "", "", nullptr);
            ok = LoadPolygonPattern(s, *p);
            // Leaving before the increment keeps read at the number of patterns loaded whole;
            // these stay in the list and the log line below reports them.
            if (!ok)
                break;
            if (TPolygonPattern* system = FindPolygonPattern(p->Namespace, p->Name, SystemPolygonPatterns())) {
                UsedPolygonPatterns.push_back(system);
            } else if (TPolygonPattern* own = FindPolygonPattern(p->Namespace, p->Name, CustomPatterns)) {
                // A pattern stored twice, or already adopted, is listed again with the same
                // pointer, so the positions after it do not shift.
                UsedPolygonPatterns.push_back(own);
            } else {
                // The pointer is taken before the move empties p. It stays valid when
                // CustomPatterns grows, since only the unique_ptrs move and not the patterns.
                UsedPolygonPatterns.push_back(p.get());
                CustomPatterns.push_back(std::move(p));
            }
        }
        StreamEndRecord(s);
    }
    if (!ok) {
        archive.SetCorrupt();
        LogLine("The block " + std::string(PolygonPatternsBlock) + " is damaged: " + std::to_string(read) + " of " +
                std::to_string(count) + " hatch patterns read");
    }
}

void TProjectPolygonPatterns::Save(TKesFile& archive)
{
    if (CollectUsedPolygonPatterns) {
        // Starting from an empty list drops patterns that no drawing uses any more; CustomPatterns
        // is not touched.
        UsedPolygonPatterns.clear();
        CollectUsedPolygonPatterns(*this);
    }
    TRecordStream s = TRecordStream::CreateNew(archive, PolygonPatternsBlock);
    TFieldWriter w(s);
    StreamBeginRecord(s);
    w.Int32(static_cast<int32_t>(UsedPolygonPatterns.size()));
    for (const TPolygonPattern* p : UsedPolygonPatterns)
        SavePolygonPattern(s, *p);
    StreamEndRecord(s);
    s.Close();
}

int32_t TProjectPolygonPatterns::AddUsed(TPolygonPattern* Pattern)
{
    if (!Pattern || Pattern->Tag != ppGeometric)
        return -1;
    // The match is by namespace and name, not by address, so two objects of the same name share
    // one position. With three patterns listed, a new one gets position 3.
    const int32_t i = IndexOfPolygonPattern(Pattern->Namespace, Pattern->Name, UsedPolygonPatterns);
    if (i >= 0)
        return i;
    UsedPolygonPatterns.push_back(Pattern);
    return static_cast<int32_t>(UsedPolygonPatterns.size()) - 1;
}

TPolygonPattern* TProjectPolygonPatterns::GetDrawingPolygonPattern(std::string_view Namespace,
                                                                   std::string_view Name) const
{
    if (TPolygonPattern* p = FindPolygonPattern(Namespace, Name, SystemPolygonPatterns()))
        return p;
    return FindPolygonPattern(Namespace, Name, CustomPatterns);
}

TPolygonPattern* TProjectPolygonPatterns::AdoptCustomPattern(const TPolygonPattern& Pattern)
{
    // The name alone decides: a known pattern is returned even if its hatch lines differ from the
    // given ones.
    if (TPolygonPattern* known = GetDrawingPolygonPattern(Pattern.Namespace, Pattern.Name))
        return known;
    auto copy = std::make_unique<TPolygonPattern>();
    copy->CopyFrom(Pattern);
    CustomPatterns.push_back(std::move(copy));
    // The copy belongs to CustomPatterns and enters the used list only through AddUsed or a later
    // load.
    return CustomPatterns.back().get();
}

TProjectPolygonPatterns* ProjectPolygonPatterns(TProject& project)
{
    return dynamic_cast<TProjectPolygonPatterns*>(project.PolygonPatterns.get());
}

void RegisterPolygonPatterns(TProjectModelRegistry& registry)
{
    registry.PolygonPatterns = [](TProject&) { return std::make_unique<TProjectPolygonPatterns>(); };
    registry.BlockParts.push_back([](const TProject&, const std::string& name) {
        return name == PolygonPatternsBlock ? TranslateText("Τα μοτίβα γραμμοσκίασης") : std::string();
    });
}

}  // namespace vialtro
