// The two lists that end a section set's block, the chainage groups and the
// DXF layer table, read from any bytes: first as a block of their own, then
// as what follows the set record in a set's block (the first input byte
// picks an ordinary or a composite set). Counts are believed only as far as
// the records left can hold them, key kinds stay 0..2, and what was read is
// written and read again to the same lists.
#include "fuzz_block_file.h"

#include "document/kes_file.h"
#include "core/memory_stream.h"
#include "document/record_stream.h"
#include "sections/sec_set.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

using namespace vialtro;

std::string Written(const TXThGroupList& groups, const TDxfLayerList& layers)
{
    const auto& file = fuzz::TempFilePath("section_set_tails_out.qzw");
    {
        auto out = TKesFile::Rewrite(file);
        TRecordStream s = TRecordStream::CreateNew(*out, "T");
        groups.SaveToStream(s);
        layers.SaveToStream(s);
        s.Close();
        out->Close();
    }
    auto in = TKesFile::CreateRead(file);
    TBlockStream b(*in, "T");
    std::string bytes(static_cast<size_t>(b.Size()), '\0');
    b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

void CheckLists(const TXThGroupList& groups, const TDxfLayerList& layers, size_t size)
{
    if (static_cast<size_t>(groups.Count()) * 4 > size || static_cast<size_t>(layers.Count()) * 4 > size)
        __builtin_trap();
    for (int32_t k : {groups.KeyType(), layers.KeyType()})
        if (k < ktInteger || k > ktString)
            __builtin_trap();
}

void RoundTrip(const TXThGroupList& groups, const TDxfLayerList& layers)
{
    const std::string first = Written(groups, layers);
    auto in = fuzz::BlockFile("section_set_tails_again.qzw", "T", reinterpret_cast<const uint8_t*>(first.data()),
                              first.size());
    TXThGroupList g2(groups.KeyType());
    TDxfLayerList l2(layers.KeyType());
    {
        TRecordStream s(*in, "T");
        if (!g2.LoadFromStream(s) || !l2.LoadFromStream(s))
            __builtin_trap();
    }
    if (g2.Count() != groups.Count() || l2.Count() != layers.Count())
        __builtin_trap();
    if (Written(g2, l2) != first)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20) || size < 1)
        return 0;
    try {
        {
            auto in = fuzz::BlockFile("section_set_tails.qzw", "T", data + 1, size - 1);
            TRecordStream s(*in, "T");
            TXThGroupList groups;
            TDxfLayerList layers;
            if (groups.LoadFromStream(s))
                layers.LoadFromStream(s);
            CheckLists(groups, layers, size);
            RoundTrip(groups, layers);
        }
        {
            const bool composite = (data[0] & 1) != 0;
            TSec set;
            set.SetRoadSetId(3);
            set.SetComposite(composite);
            const auto& file = fuzz::TempFilePath("section_set_tails_set.qzw");
            {
                auto out = TKesFile::Rewrite(file);
                TRecordStream s = TRecordStream::CreateNew(*out, set.SecDescriptor());
                set.SaveSetRecord(s);
                s.Close();
                out->Close();
                // The input goes after the set record as raw bytes.
                auto in = TKesFile::CreateRead(file);
                TBlockStream b(*in, set.SecDescriptor());
                std::string block(static_cast<size_t>(b.Size()), '\0');
                b.Read(block.data(), static_cast<int32_t>(block.size()));
                b.Close();
                in->Close();
                block.append(reinterpret_cast<const char*>(data + 1), size - 1);
                auto again = TKesFile::Rewrite(file);
                TBlockStream w = TBlockStream::CreateNew(*again, set.SecDescriptor());
                w.Write(block.data(), static_cast<int32_t>(block.size()));
                w.Close();
                again->Close();
            }
            {
                auto in = TKesFile::CreateRead(file);
                set.LoadSetBlock(*in);
            }
            CheckLists(*set.XThGroup, *set.DxfToDia, size);
            const int32_t groups = set.XThGroup->Count(), layers = set.DxfToDia->Count();
            const auto& out = fuzz::TempFilePath("section_set_tails_set2.qzw");
            {
                auto w = TKesFile::Rewrite(out);
                set.Save(*w);
                w->Close();
            }
            TSec back;
            back.SetRoadSetId(3);
            back.SetComposite(composite);
            {
                auto in = TKesFile::CreateRead(out);
                back.LoadSetBlock(*in);
            }
            if (set.ListsPlace == TSec::lpAfterTail &&
                (back.XThGroup->Count() != groups || back.DxfToDia->Count() != layers))
                __builtin_trap();
        }
    } catch (const std::exception&) {
        // A container the file system refused; nothing of the lists is at stake.
    }
    return 0;
}
