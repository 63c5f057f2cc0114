#pragma once
// The texture images the model exporters write beside their files: a copy
// of a shared texture's pixels saved under a name, the format by its
// extension.
#include <filesystem>

namespace polyra {
class vcTTextureManager;
}

namespace vialtro {

class TT3dTexture;

// Raises EExportError naming the path when the texture is not loaded or
// the file cannot be written; an existing file is replaced.
void SaveTextureImage(polyra::vcTTextureManager* Manager, const TT3dTexture* Texture,
                      const std::filesystem::path& Path);

}  // namespace vialtro
