// Replays fuzz corpora without libFuzzer: every argument is a file or a folder
// of files, each fed once to LLVMFuzzerTestOneInput. A crash or a sanitizer
// report fails the run; an empty or missing corpus folder is an error so that
// a mistyped path does not pass silently. An input that runs longer than
// the limit (VIALTRO_FUZZ_INPUT_SECONDS, 60 unless set; the sanitizer builds
// are slow) fails the run as a hang, naming the input.
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

char CurrentInput[4096];

void OnHang(int)
{
    static const char text[] = "input ran past its time limit: ";
    (void)!::write(2, text, sizeof text - 1);
    (void)!::write(2, CurrentInput, std::strlen(CurrentInput));
    (void)!::write(2, "\n", 1);
    ::_exit(1);
}

unsigned InputSeconds()
{
    const char* text = std::getenv("VIALTRO_FUZZ_INPUT_SECONDS");
    const long value = text ? std::strtol(text, nullptr, 10) : 0;
    return value > 0 ? static_cast<unsigned>(value) : 60;
}

bool RunFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return false;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::snprintf(CurrentInput, sizeof CurrentInput, "%s", file.c_str());
    ::alarm(InputSeconds());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ::alarm(0);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::signal(SIGALRM, OnHang);
    size_t count = 0;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path arg(argv[i]);
        std::error_code ec;
        if (std::filesystem::is_directory(arg, ec)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(arg)) {
                if (!entry.is_regular_file())
                    continue;
                if (!RunFile(entry.path()))
                    return 1;
                ++count;
            }
        } else if (std::filesystem::is_regular_file(arg, ec)) {
            if (!RunFile(arg))
                return 1;
            ++count;
        } else {
            std::fprintf(stderr, "no such corpus: %s\n", argv[i]);
            return 1;
        }
    }
    if (count == 0) {
        std::fprintf(stderr, "empty corpus\n");
        return 1;
    }
    std::printf("replayed %zu inputs\n", count);
    return 0;
}
