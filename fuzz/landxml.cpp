// A LandXML file as it may be found, read into a scratch project with a
// plan and an empty current terrain: surfaces, alignments and their
// geometry, profiles and cross sections, and the summary of what was read
// and left. A file is either refused whole with a clear error or placed;
// never a crash, a hang or memory beyond a small multiple of the file.
#include "core/error.h"
#include "document/project.h"
#include "road/horiz.h"
#include "exchange/land_xml_import.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_start.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    static const bool registered = [] {
        vialtro::RegisterTerrainModels(vialtro::ProjectModelRegistry());
        vialtro::RegisterPlanNetwork(vialtro::ProjectModelRegistry());
        return true;
    }();
    (void)registered;
    vialtro::TProject project;
    auto* terrains = dynamic_cast<vialtro::TTerrainSet*>(project.TerrainSet.get());
    if (terrains && !terrains->CurrentTerrain)
        terrains->CurrentTerrain = terrains->NewTerrain();
    vialtro::TLandXmlImport import(&project);
    try {
        import.ImportLandXMLText(std::string_view(reinterpret_cast<const char*>(data), size), "input.xml");
        // And its summary, with the names the file gave its elements.
        (void)import.Summary.Lines("input.xml");
    } catch (const vialtro::EVialtroError&) {
    }
    return 0;
}
