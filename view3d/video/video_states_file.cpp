#include "view3d/video/video_states_file.h"

#include "document/kes_file.h"
#include "document/record_stream.h"
#include "view3d/video/video_state.h"

namespace vialtro {

void SaveVideoStatesFile(const std::filesystem::path& FileName, TT3dObjectVideoStates& States)
{
    auto file = TKesFile::Rewrite(FileName);
    {
        TRecordStream st = TRecordStream::CreateNew(*file, VideoStatesBlockName);
        States.SaveToStream(st);
        st.Close();
    }
    file->Close();
}

void MergeVideoStatesFile(TKesFile& File, TT3dObjectVideoStates& Into)
{
    TRecordStream st(File, VideoStatesBlockName);
    if (!st.HasBlock())
        return;
    TT3dObjectVideoStates read(Into.Owner, Into.T3dObject, Into.NewState()->CameraFactory());
    read.LoadFromStream(st);
    Into.MergeWith(read);
}

void MergeVideoStatesFile(const std::filesystem::path& FileName, TT3dObjectVideoStates& Into)
{
    auto file = TKesFile::CreateRead(FileName);
    MergeVideoStatesFile(*file, Into);
}

}  // namespace vialtro
