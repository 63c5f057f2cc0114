#pragma once
// What the tests of typical-section parts share: a stand-in for the typical
// section that owns the parts, and blocks of a project container in a
// temporary file.
#include "document/block_stream.h"
#include "document/kes_file.h"
#include "document/field_stream.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "sections/typical/typ_lookup.h"
#include "sections/typical/typ_odostrosia.h"
#include "sections/typical/typ_slopes.h"
#include "sections/works_catalogue.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace vialtro::test {

namespace fs = std::filesystem;

// Carriageways and slope sets by id, and a catalogue, as a typical section
// answers them.
class TTypikhStandIn : public TTypikhLookup {
public:
    TTypRootList Odostrosies;
    TTypRootList Pranes;
    std::unique_ptr<TErgasies> Works;

    TTypOdostrosia* OdostrosiaById(int32_t id) const override
    {
        for (TTypRoot* o : Odostrosies)
            if (o->id == id)
                return static_cast<TTypOdostrosia*>(o);
        return nullptr;
    }
    TTypPranes* PranesById(int32_t id) const override
    {
        for (TTypRoot* p : Pranes)
            if (p->id == id)
                return static_cast<TTypPranes*>(p);
        return nullptr;
    }
    TErgasies* Ergasies() const override { return Works.get(); }

    // A carriageway with that id, its lining following it, and its generic
    // level.
    TTypOdostrosia& NewOdostrosia(int32_t id, int32_t side = 1)
    {
        auto* o = new TTypOdostrosia(this);
        o->id = id;
        o->Side = side;
        Odostrosies.Add(o);
        o->Ependysh->Ref.OdoId = id;
        o->NewGenericLevel();
        return *o;
    }
    TTypPranes& NewPranes(int32_t id)
    {
        auto* p = new TTypPranes(this);
        p->id = id;
        Pranes.Add(p);
        return *p;
    }
};

struct TTempFile {
    fs::path Path;
    TTempFile()
    {
        std::string pattern = (fs::temp_directory_path() / "vialtro-typical-XXXXXX").string();
        Path = fs::path(::mkdtemp(pattern.data())) / "typical.qzw";
    }
    ~TTempFile() { fs::remove_all(Path.parent_path()); }
};

inline void WriteBlock(const fs::path& file, const std::string& name, const std::function<void(TRecordStream&)>& write)
{
    auto container = TKesFile::Rewrite(file);
    {
        TRecordStream s = TRecordStream::CreateNew(*container, name);
        write(s);
    }
    container->Close();
}

inline void ReadBlock(const fs::path& file, const std::string& name, const std::function<void(TRecordStream&)>& read)
{
    auto container = TKesFile::CreateRead(file);
    TRecordStream s(*container, name);
    read(s);
}

inline std::string BlockBytes(const fs::path& file, const std::string& name)
{
    auto container = TKesFile::CreateRead(file);
    TBlockStream b(*container, name);
    std::string bytes(static_cast<size_t>(b.Size()), '\0');
    b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

// The bytes a part saves alone in a block.
template <class Part>
std::string SavedBytes(const Part& part, const TTempFile& file)
{
    WriteBlock(file.Path, "Part", [&](TRecordStream& s) { part.SaveToStream(s); });
    return BlockBytes(file.Path, "Part");
}

}  // namespace vialtro::test
