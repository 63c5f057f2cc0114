// A saved task image and its data file as a client node finds them in a
// user's image folder: listed, deleted and restarted through a local session.
#include "fuzz_temp_file.h"
#include "grid/client_node.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    namespace fs = std::filesystem;
    if (size > (1u << 16))
        return 0;
    static const fs::path& dir = []() -> const fs::path& {
        const auto& d = fuzz::TempFilePath("client");
        return d;
    }();
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir / "User" / "anna" / "Images");
    {
        TNetStream s;
        if (size)
            s.WriteBuffer(data, static_cast<int32_t>(size));
        s.SetPosition(0);
        TGridNetImageDesc d;
        std::string stamp = "damaged";
        try {
            d.Deserialize(s);
            if (std::isfinite(d.TaskCreated) && d.TaskCreated > -693593 && d.TaskCreated < 2958466)
                stamp = FormatDatedName(d.TaskId, d.TaskCreated);
        } catch (const EStreamError&) {
        }
        // The bytes as the image and as its data file.
        for (const char* ext : {".img", ".dat"})
            std::ofstream(dir / "User" / "anna" / "Images" / (stamp + ext), std::ios::binary)
                .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    TGridNetClient node(1);
    node.UserDir = dir.string() + "/User/";
    node.NewUser("anna", "pw", false);
    TGridNetSession* s = node.NewSession(nullptr);
    for (const char* q : {"login 'anna' 'pw'", "images", "image 0 restart", "image 0 delete", "images"})
        s->DoLocalQuery(q);
    node.CloseSession(s);
    return 0;
}
