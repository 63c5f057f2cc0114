/*
 * Finds the texture's object in the manager by its id and lets its surface save itself, passing a
 * save error on as EExportError.
 */
#include "view3d/export/export_textures.h"

#include "core/file_error_text.h"
#include "core/translate.h"
#include "engine/surface.h"
#include "engine/texture_manager.h"
#include "view3d/export/export_file.h"
#include "view3d/resources/t3d_texture.h"

namespace vialtro {

void SaveTextureImage(polyra::vcTTextureManager* Manager, const TT3dTexture* Texture,
                      const std::filesystem::path& Path)
{
    // A null texture or manager ends in the same error as an id that yields no object.
    polyra::vcTTextureObject* o = Texture && Manager ? Manager->GetTexture(Texture->Id) : nullptr;
    if (!o)
        throw EExportError(TranslateTextFmt("Η υφή του αρχείου \"%s\" δεν έχει φορτωθεί.", {Path.string()}));
    const auto surface = o->GetSurface();
    try {
        surface->SaveToFile(Path.string());
    } catch (const std::exception& e) {
        throw EExportError(e.what());
    }
    // Catches a save that returned normally but left no file; there is no errno to report, hence
    // the 0.
    if (!std::filesystem::exists(Path))
        throw EExportError(FileErrorText(TFileStep::WriteFile, Path.string(), 0));
}

}  // namespace vialtro
