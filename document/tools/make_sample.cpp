// Writes the sample project of the repository with the program's own code:
//   vialtro_make_sample <file.qzw> [--thumbnail]
// The sample holds what a project holds today: road sets, preferences,
// custom colours and line widths and the colour scales. Run it again (the
// build target sample_project does) whenever the project format grows.
// --thumbnail adds a test picture as the thumbnail, for the fuzz corpus.
#include "document/manager.h"
#include "document/prefs.h"
#include "document/project.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>

using namespace vialtro;

namespace {

TRgbImage TestPicture()
{
    TRgbImage image;
    image.Width = TProject::ThumbnailWidth;
    image.Height = TProject::ThumbnailHeight;
    image.Pixels.resize(static_cast<size_t>(image.Width) * image.Height * 3);
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x) {
            uint8_t* p = &image.Pixels[(static_cast<size_t>(y) * image.Width + x) * 3];
            p[0] = static_cast<uint8_t>(x / 2);
            p[1] = static_cast<uint8_t>(y / 2);
            p[2] = static_cast<uint8_t>(128);
        }
    return image;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <file.qzw> [--thumbnail]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path file = argv[1];
    const bool thumbnail = argc > 2 && std::strcmp(argv[2], "--thumbnail") == 0;
    try {
        TProject project;
        project.Manager->AddRoadSet(-1)->Name = "Κεντρικός άξονας";
        project.Manager->AddRoadSet(-1)->Name = "Κλάδος Βόρειου κόμβου";
        project.Manager->AddRoadSet(-1);
        TRoadSet* side = project.Manager->RoadSets.back().get();
        side->AutoUpdateSecToOriz = false;
        project.Manager->AllocateTexnikoID();

        TPrefs& prefs = *project.Prefs;
        prefs.SetPrintScaleX(500);
        prefs.SetPrintScaleY(500);
        prefs.PlGrid.GridType = 1;
        prefs.PlGrid.GridStep = 50;
        prefs.DxfLayerRoad = "AXONAS";
        prefs.PrnRoadLengthAcc = 3;

        project.AddCustomColor(0x3C8C3C, "Πράσινο πρανών");
        project.AddCustomColor(0x404040, "Άσφαλτος");
        for (double width : {0.18, 0.35, 0.5})
            project.AddCustomLineWidth(width);
        if (thumbnail)
            project.Thumbnail = TestPicture();

        // A fresh file: the sample has no numbered backups.
        std::filesystem::remove(file);
        project.SaveToFile(file, false, nullptr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), e.what());
        return 1;
    }
    return 0;
}
