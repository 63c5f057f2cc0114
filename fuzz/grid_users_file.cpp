// A node's user list read from a file of arbitrary bytes; every password
// field is then checked against a password.
#include "fuzz_temp_file.h"
#include "grid/server_node.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size > (1u << 16))
        return 0;
    static const std::filesystem::path& dir = []() -> const std::filesystem::path& {
        const auto& d = fuzz::TempFilePath("users");
        std::filesystem::create_directories(d);
        return d;
    }();
    {
        std::ofstream f(dir / "Users.txt", std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    TGridNetServer node(1);
    node.SystemDir = dir.string() + "/";
    try {
        node.LoadUsers();
    } catch (const EGridException&) {
    }
    std::vector<TGridNetUser*> users;
    node.GetUsers(users);
    for (TGridNetUser* u : users) {
        bool plain = false;
        GridCheckPassword(u->Password, "pw", plain);
    }
    return 0;
}
