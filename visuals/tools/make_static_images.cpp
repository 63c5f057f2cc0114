// Draws the about window's slide pictures and overlays and writes them into
// the resource pack named on the command line.
#include "visuals/static_pictures.h"

#include <exception>
#include <filesystem>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: vialtro_make_static_images PACK\n";
        return 2;
    }
    try {
        const std::filesystem::path pack = argv[1];
        if (pack.has_parent_path())
            std::filesystem::create_directories(pack.parent_path());
        vialtro::WriteStaticImagesPack(pack);
    } catch (const std::exception& e) {
        std::cerr << "vialtro_make_static_images: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
