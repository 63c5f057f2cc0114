/*
 * Saves one 3D object with its video state as a two-block container and as two loose files, and
 * reads the container back. Saving runs container first, then SaveCompleteStateLooseFiles, which
 * can also be called alone. Both forms use the same SaveToStream methods, but the loose object is
 * written with UsingMemoryStream set. Reading goes through the container alone and hands the
 * caller two owned objects.
 */
#include "view3d/video/complete_state_file.h"

#include "core/bare_file_name.h"
#include "document/kes_file.h"
#include "core/memory_stream.h"
#include "document/record_stream.h"
#include "view3d/scene/scene_objects.h"

#include <fstream>

namespace vialtro {

namespace fs = std::filesystem;

namespace {

// Base gets the suffix appended as it stands: "Turn.a" gives "Turn.a (msState).dat", with its
// inner dot kept.
fs::path LooseFile(const std::string& Base, const fs::path& Folder, const char* Suffix)
{
    return Folder / (Base + Suffix);
}

void SaveWhole(const TMemoryStream& Stream, const fs::path& FileName)
{
    // An older file is emptied first, so a shorter stream leaves no old tail behind.
    std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
    if (Stream.DataSize() > 0)
        out.write(reinterpret_cast<const char*>(Stream.Memory()), std::streamsize(Stream.DataSize()));
    // Closing flushes the buffer, so it must come before the test, which then covers a failed
    // open, write or flush alike.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + FileName.string());
}

}  // namespace

fs::path CompleteStateLooseStateFile(const fs::path& FileName, const fs::path& Folder)
{
    return LooseFile(FileName.stem().string(), Folder, " (msState).dat");
}

fs::path CompleteStateLooseObjectFile(const fs::path& FileName, const fs::path& Folder)
{
    return LooseFile(FileName.stem().string(), Folder, " (msObject).dat");
}

void SaveCompleteStateFiles(const fs::path& FileName, const fs::path& Folder, TT3dObject& Object,
                            const TT3dVideoState& State)
{
    {
        auto file = TKesFile::Rewrite(FileName);
        {
            // The scope ends the object's record stream before the state's block is begun on the
            // same file.
            TRecordStream st = TRecordStream::CreateNew(*file, CompleteStateObjectBlockName);
            Object.SaveToStream(st);
            st.Close();
        }
        {
            TRecordStream st = TRecordStream::CreateNew(*file, CompleteStateVideoBlockName);
            State.SaveToStream(st);
            st.Close();
        }
        file->Close();
    }
    SaveCompleteStateLooseFiles(FileName.stem().string(), Folder, Object, State);
}

void SaveCompleteStateLooseFiles(const std::string& Base, const fs::path& Folder, TT3dObject& Object,
                                 const TT3dVideoState& State)
{
    // Checked before the folder is created, so a refused name leaves the disk as it was.
    if (!IsBareFileName(Base))
        throw std::invalid_argument("not a bare file name: " + Base);
    fs::create_directories(Folder);
    {
        TMemoryStream m;
        State.SaveToStream(m);
        SaveWhole(m, LooseFile(Base, Folder, " (msState).dat"));
    }
    TMemoryStream m;
    // The flag belongs to the caller's object, so it is cleared again on success and on an
    // exception; otherwise a later container save would still see it set.
    Object.UsingMemoryStream = true;
    try {
        Object.SaveToStream(m);
    } catch (...) {
        Object.UsingMemoryStream = false;
        throw;
    }
    Object.UsingMemoryStream = false;
    SaveWhole(m, LooseFile(Base, Folder, " (msObject).dat"));
}

TCompleteState ReadCompleteState(TKesFile& File, TVialtro3d& Scene, const TVideoCameraFactory& CameraFactory)
{
    TCompleteState read;
    {
        // The object is read first. If this or a later step throws, the unique_ptrs in the local
        // result free what was already loaded.
        TRecordStream st(File, CompleteStateObjectBlockName);
        if (!st.HasBlock())
            throw ECompleteStateError("the file has no 3D object");
        read.Object = Scene.NewT3dObject();
        if (!read.Object->LoadFromStream(st, Scene.Host))
            throw ECompleteStateError("the 3D object of the file cannot be shown in this project");
    }
    TRecordStream st(File, CompleteStateVideoBlockName);
    if (!st.HasBlock())
        throw ECompleteStateError("the file has no video state");
    read.State = std::make_unique<TT3dVideoState>(CameraFactory);
    read.State->LoadFromStream(st);
    return read;
}

TCompleteState ReadCompleteState(const fs::path& FileName, TVialtro3d& Scene,
                                 const TVideoCameraFactory& CameraFactory)
{
    // The container only has to live for this call, as the result holds no reference to it here.
    auto file = TKesFile::CreateRead(FileName);
    return ReadCompleteState(*file, Scene, CameraFactory);
}

}  // namespace vialtro
