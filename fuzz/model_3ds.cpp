// A 3D Studio model read from memory with welding and T-junctions requested
// and every texture a 1 x 1 surface. A damaged file must raise the reader's
// error and nothing else; a model that reads must hold counts that match
// its arrays and faces whose corners lie in their vertex lists.
#include "core/memory_stream.h"
#include "engine/model_3ds.h"
#include "engine/surface.h"
#include "engine/texture_manager.h"
#include "engine/utils.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace polyra;
    static const bool quiet = [] {
        vcSetDebugOutputHandler([](std::string_view) {});
        return true;
    }();
    (void)quiet;
    if (size > (1u << 20))
        return 0;
    static vcTTextureManager manager;
    vialtro::TMemoryStream stream;
    if (size > 0)
        stream.WriteBuffer(data, static_cast<int32_t>(size));
    stream.SetPosition(0);
    try {
        TFile3ds file(stream, "fuzz/model.3ds");
        file.TextureManager = &manager;
        file.ReqWelding = true;
        file.ReqTJunctions = true;
        file.LoadTextureCallBack = [](const std::string&) { return std::make_unique<vcTSurface>(1, 1, 32, true); };
        file.Read();
        int32_t vertices = 0;
        for (const auto& mesh : file.Meshes) {
            vertices += mesh->VertexCount;
            if (mesh->VertexCount != int32_t(mesh->Vertices.size()) || mesh->FaceCount != int32_t(mesh->Faces.size()) ||
                mesh->EdgeCount != int32_t(mesh->Edges.size()))
                __builtin_trap();
            for (const auto& face : mesh->Faces)
                for (const uint16_t v : face.Vertex)
                    if (v >= mesh->VertexCount)
                        __builtin_trap();
        }
        if (vertices != file.VertexCount)
            __builtin_trap();
    } catch (const E3dsFileError&) {
    }
    if (!manager.Textures.empty())
        __builtin_trap();
    return 0;
}
