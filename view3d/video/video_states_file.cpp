/*
 * Stores one object's video states in a container file of their own, merges such a file into an
 * existing list, and turns the states of a whole scene into plain bytes and back. The byte
 * conversions pass through a temporary container, because the record stream used here works on a
 * block of a container file.
 */
#include "view3d/video/video_states_file.h"

#include "document/block_stream.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "view3d/video/video_state.h"

#include <string>
#include <system_error>
#include <unistd.h>

namespace vialtro {

void SaveVideoStatesFile(const std::filesystem::path& FileName, TT3dObjectVideoStates& States)
{
    auto file = TKesFile::Rewrite(FileName);
    {
        TRecordStream st = TRecordStream::CreateNew(*file, VideoStatesBlockName);
        States.SaveToStream(st);
        // The stream is closed before the file that holds its block.
        st.Close();
    }
    file->Close();
}

void MergeVideoStatesFile(TKesFile& File, TT3dObjectVideoStates& Into)
{
    TRecordStream st(File, VideoStatesBlockName);
    // A container without this block adds nothing and is not an error.
    if (!st.HasBlock())
        return;
    // Read into a separate list first, so a refused record leaves Into untouched. The temporary
    // state lives until the constructor has copied its factory.
    TT3dObjectVideoStates read(Into.Owner, Into.T3dObject, Into.NewState()->CameraFactory());
    read.LoadFromStream(st);
    Into.MergeWith(read);
}

void MergeVideoStatesFile(const std::filesystem::path& FileName, TT3dObjectVideoStates& Into)
{
    auto file = TKesFile::CreateRead(FileName);
    MergeVideoStatesFile(*file, Into);
}

namespace {

// A container of this process for the record bytes, removed when done.
struct TScratchContainer {
    // Process id and object address together keep containers that exist at the same time apart.
    std::filesystem::path File = std::filesystem::temp_directory_path() /
                                 ("vialtro_video_states_" + std::to_string(getpid()) + "_" +
                                  std::to_string(reinterpret_cast<uintptr_t>(this)) + ".tmp");
    ~TScratchContainer()
    {
        // The error code form does not throw, as a destructor must not.
        std::error_code ec;
        std::filesystem::remove(File, ec);
    }
};

constexpr const char* ScratchBlock = "VideoStates";

}  // namespace

std::vector<uint8_t> VideoStatesRecordBytes(TT3dVideoStates& States)
{
    // Declared first so that it is destroyed last, after the file and block using it are gone.
    TScratchContainer scratch;
    {
        auto file = TKesFile::Rewrite(scratch.File);
        TRecordStream st = TRecordStream::CreateNew(*file, ScratchBlock);
        States.SaveToStream(st);
        st.Close();
        file->Close();
    }
    auto file = TKesFile::CreateRead(scratch.File);
    // Reads the block raw, so the bytes include the record controls that the record stream wrote.
    TBlockStream block(*file, ScratchBlock);
    std::vector<uint8_t> bytes(size_t(block.Size()));
    if (!bytes.empty())
        block.Read(bytes.data(), int32_t(bytes.size()));
    return bytes;
}

// The reverse path: the bytes go in as a raw block and are then read as records.
void LoadVideoStatesRecordBytes(const std::vector<uint8_t>& Bytes, TT3dVideoStates& States)
{
    TScratchContainer scratch;
    {
        auto file = TKesFile::Rewrite(scratch.File);
        TBlockStream block = TBlockStream::CreateNew(*file, ScratchBlock);
        if (!Bytes.empty())
            block.Write(Bytes.data(), int32_t(Bytes.size()));
        block.Close();
        file->Close();
    }
    auto file = TKesFile::CreateRead(scratch.File);
    TRecordStream st(*file, ScratchBlock);
    States.LoadFromStream(st);
}

}  // namespace vialtro
