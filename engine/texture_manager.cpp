/*
 * Keeps texture objects in a table by id and moves their pixels to OpenGL when they are first
 * bound. Textures owns the objects, while TexturesShared only leads from a name to an id, so the
 * two must be kept in step when a named texture goes. Shared loads pass through LoadShared and
 * AddShared, and each use is given back through UnloadSharedTexture. SetTexture is where OpenGL
 * names are made; UnloadTextures resets them to 0, after which a bind or LoadTextures uploads the
 * kept pixels again.
 */
#include "engine/texture_manager.h"

#include "engine/image_files.h"
#include "engine/surface.h"
#include "engine/utils.h"

#include <algorithm>
#include <cstring>

namespace polyra {

std::unique_ptr<vcTSurface> vcTTextureObject::GetSurface() const
{
    // At least 1 x 1, so a texture without pixels still yields a surface.
    auto s = std::make_unique<vcTSurface>(std::max(Pixels.Width, 1), std::max(Pixels.Height, 1), 32, true);
    if (!Pixels.Offset)
        return s;
    // The pitch tells the pixel size: at width 64, a pitch of 64 means one alpha byte per pixel
    // and 256 means 32-bit pixels. An alpha byte of 0x80 becomes 0x80FFFFFF below.
    const bool alpha = Pixels.Pitch < int64_t(Pixels.Width) * 4;
    for (int32_t y = 0; y < Pixels.Height; ++y) {
        const uint8_t* in = Pixels.Offset + y * Pixels.Pitch;
        auto* out = reinterpret_cast<uint32_t*>(s->GetScanlineOffset(y));
        if (alpha)
            for (int32_t x = 0; x < Pixels.Width; ++x)
                out[x] = (uint32_t(in[x]) << 24) | 0xFFFFFFu;
        else
            std::memcpy(out, in, size_t(Pixels.Width) * 4);
    }
    return s;
}

// The surface uses the texture's memory and must not outlive it. Changes made through it do not
// reach an OpenGL texture that already exists, because SetTexture uploads only while OpenGLId is
// 0.
std::unique_ptr<vcTSurface> vcTTextureObject::GetMappedSurface() const
{
    if (!Pixels.Offset || Pixels.Pitch < int64_t(Pixels.Width) * 4)
        return nullptr;
    return std::make_unique<vcTSurface>(Pixels);
}

vcTTextureManager::vcTTextureManager()
{
    Textures.reserve(1024);
    TexturesShared.reserve(1024);
}

vcTTextureManager::~vcTTextureManager()
{
    // Deletes through OpenGL, which the manager does not own, so that object must still be alive
    // at this point.
    UnloadTextures();
    for (size_t i = 0; i < Textures.size(); ++i)
        vcDebugOutput("Texture manager contains unreleased textures");
    Textures.clear();
    TexturesShared.clear();
    if (!Contexts.empty())
        vcDebugOutput("Texture manager contains unreleased contexts");
}

void vcTTextureManager::RegisterContext(void* RC)
{
    // RC is added before the test, so a size of 2 means an earlier context is there to share from;
    // a lone context shares with none.
    Contexts.push_back(RC);
    if (Contexts.size() >= 2 && OpenGL && !OpenGL->ShareLists(Contexts.front(), RC))
        throw EPolyraResourceSharingFailed();
}

void vcTTextureManager::UnregisterContext(void* RC)
{
    auto it = std::find(Contexts.begin(), Contexts.end(), RC);
    if (it == Contexts.end()) {
        vcDebugOutput("Context not found");
        return;
    }
    // The order of the others is kept, so the oldest one left becomes the one that later contexts
    // share with.
    Contexts.erase(it);
}

bool vcTTextureManager::ContextRegistered(void* RC) const
{
    return std::find(Contexts.begin(), Contexts.end(), RC) != Contexts.end();
}

int32_t vcTTextureManager::GetUniqueId()
{
    // Stopping here keeps the increment from overflowing; the last id given out is 2147483646.
    if (CurrentId >= 2147483647) {
        vcDebugOutput("Texture manager cannot allocate any more unique identifiers");
        return 0;
    }
    return CurrentId++;
}

int32_t vcTTextureManager::CreateTexture(int32_t, int32_t, uint32_t MagFilter, uint32_t MinFilter,
                                         uint32_t InternalFormat, uint32_t Format)
{
    const int32_t id = GetUniqueId();
    if (id == 0)
        return 0;
    // The new object is not shared and has no pixels yet; until the caller sets Pixels, SetTexture
    // reports the lack and uploads nothing.
    auto t = std::make_unique<vcTTextureObject>();
    t->Id = id;
    t->MagFilter = MagFilter;
    t->MinFilter = MinFilter;
    t->InternalFormat = InternalFormat;
    t->Format = Format;
    Textures.emplace(id, std::move(t));
    return id;
}

// The pointer stays good while other textures come and go, since the map holds the objects by
// unique_ptr; it ends when this texture is freed.
vcTTextureObject* vcTTextureManager::Find(int32_t Id)
{
    auto it = Textures.find(Id);
    if (it == Textures.end()) {
        vcDebugOutput("Texture not found");
        return nullptr;
    }
    return it->second.get();
}

void vcTTextureManager::Free(int32_t Id)
{
    auto it = Textures.find(Id);
    if (it == Textures.end())
        return;
    // The OpenGL name is known only to the object, so it has to be deleted before the entry is
    // erased. TexturesShared is not touched here.
    if (it->second->OpenGLId != 0 && OpenGL)
        OpenGL->DeleteTexture(it->second->OpenGLId);
    Textures.erase(it);
}

void vcTTextureManager::DestroyTexture(int32_t Id)
{
    // Find comes first so that an unknown id is reported; Free passes over it silently.
    if (Find(Id))
        Free(Id);
}

vcTTextureObject* vcTTextureManager::GetTexture(int32_t Id) { return Find(Id); }

void vcTTextureManager::SetTexture(int32_t Id)
{
    vcTTextureObject* t = Find(Id);
    if (!t || !OpenGL)
        return;
    if (t->OpenGLId != 0) {
        OpenGL->BindTexture(t->OpenGLId);
        return;
    }
    if (!t->Pixels.Offset) {
        vcDebugOutput("Pixel buffer does not exist");
        return;
    }
    // The new name must be bound before the upload and the filter calls, which act on the bound
    // texture. It stays bound on return.
    t->OpenGLId = OpenGL->GenTexture();
    OpenGL->BindTexture(t->OpenGLId);
    // The four mip-map filters are 9984 to 9987, so 9985 builds all levels and 9729 uploads a
    // single image. With a mip-map filter and no further levels, OpenGL would treat the texture as
    // incomplete.
    if (t->MinFilter >= vcGLNearestMipmapNearest && t->MinFilter <= vcGLLinearMipmapLinear)
        OpenGL->Build2DMipmaps(t->InternalFormat, t->Pixels.Width, t->Pixels.Height, t->Format, t->Pixels.Offset);
    else
        OpenGL->TexImage2D(t->InternalFormat, t->Pixels.Width, t->Pixels.Height, t->Format, t->Pixels.Offset);
    // The filters are set only along with an upload, so changing them in the object later has no
    // effect until the texture is unloaded and bound again.
    OpenGL->TexParameter(vcGLTextureMagFilter, t->MagFilter);
    OpenGL->TexParameter(vcGLTextureMinFilter, t->MinFilter);
}

int32_t vcTTextureManager::QuerySharedTexture(const std::string& FileName)
{
    auto it = TexturesShared.find(FileName);
    if (it == TexturesShared.end())
        return -1;
    // The raised count is a use that the caller must give back with UnloadSharedTexture;
    // GetSharedTexture looks up without raising it.
    if (vcTTextureObject* t = Find(it->second))
        t->RefCount += 1;
    return it->second;
}

vcTTextureObject* vcTTextureManager::GetSharedTexture(const std::string& FileName)
{
    auto it = TexturesShared.find(FileName);
    return it == TexturesShared.end() ? nullptr : Find(it->second);
}

int32_t vcTTextureManager::AddShared(const vcTSurface& Surface, const std::string& FileName, uint32_t MagFilter,
                                     uint32_t MinFilter, uint32_t InternalFormat, uint32_t Format)
{
    const int32_t id = GetUniqueId();
    if (id == 0)
        return 0;
    auto t = std::make_unique<vcTTextureObject>();
    t->Shared = true;
    t->Id = id;
    t->FileName = FileName;
    t->MagFilter = MagFilter;
    t->MinFilter = MinFilter;
    t->InternalFormat = InternalFormat;
    t->Format = Format;
    t->OwnsPixels = true;
    const vcTMipMap& p = Surface.PixelBuffer;
    t->PixelStorage = std::make_unique<uint8_t[]>(static_cast<size_t>(p.Length));
    // The whole buffer is copied, row padding included, so the pitch carries over and the source
    // surface may go away afterwards. RefCount starts at 1, which is the caller's own use.
    std::memcpy(t->PixelStorage.get(), p.Offset, static_cast<size_t>(p.Length));
    t->Pixels = vcMemorySurface(Surface.Width, Surface.Height, t->PixelStorage.get(), p.Length, p.Pitch);
    Textures.emplace(id, std::move(t));
    return id;
}

int32_t vcTTextureManager::LoadShared(const std::string& Name, std::unique_ptr<vcTSurface> (*Load)(const std::string&),
                                      uint32_t MagFilter, uint32_t MinFilter, uint32_t InternalFormat,
                                      uint32_t Format)
{
    // On a hit the filters and formats passed in are ignored; the texture keeps those of its first
    // load.
    auto it = TexturesShared.find(Name);
    if (it != TexturesShared.end()) {
        if (vcTTextureObject* t = Find(it->second))
            t->RefCount += 1;
        return it->second;
    }
    // The name is entered only after loading and adding have succeeded, so an exception from Load
    // leaves both tables unchanged.
    std::unique_ptr<vcTSurface> surface = Load(Name);
    // A SurfaceGamma of 2.0 applies 0.5. The correction goes into the stored pixels, so later
    // changes of SurfaceGamma do not affect them.
    surface->ApplyGamma(1.0 / SurfaceGamma);
    const int32_t id = AddShared(*surface, Name, MagFilter, MinFilter, InternalFormat, Format);
    if (id != 0)
        TexturesShared[Name] = id;
    return id;
}

int32_t vcTTextureManager::LoadSharedTexture(const std::string& FileName, uint32_t MagFilter, uint32_t MinFilter,
                                             uint32_t InternalFormat, uint32_t Format)
{
    return LoadShared(
        FileName, [](const std::string& name) { return vcTSurface::LoadFromFile(name, 0); }, MagFilter, MinFilter,
        InternalFormat, Format);
}

int32_t vcTTextureManager::LoadSharedTextureFromResourceFile(const std::string& ResourceName, uint32_t MagFilter,
                                                             uint32_t MinFilter, uint32_t InternalFormat,
                                                             uint32_t Format)
{
    // Resource names and file names share one table, so a resource named like a file already
    // loaded yields that file's texture.
    return LoadShared(
        ResourceName,
        [](const std::string& name) { return vcTSurface::LoadFromResourceName(name, vcImageFileBitmap); },
        MagFilter, MinFilter, InternalFormat, Format);
}

int32_t vcTTextureManager::LoadSharedTextureFromSurface(const vcTSurface& Surface, uint32_t MagFilter,
                                                        uint32_t MinFilter, uint32_t InternalFormat, uint32_t Format)
{
    // Gamma is applied to a 32-bit copy, which leaves the caller's surface as it was.
    vcTSurface copy(Surface.Width, Surface.Height, 32, true);
    copy.CopyFrom(Surface);
    copy.ApplyGamma(1.0 / SurfaceGamma);
    return AddShared(copy, "", MagFilter, MinFilter, InternalFormat, Format);
}

void vcTTextureManager::UnloadSharedTexture(int32_t Id)
{
    vcTTextureObject* t = Find(Id);
    if (!t)
        return;
    if (!t->Shared) {
        vcDebugOutput("Not a shared texture");
        return;
    }
    // A texture loaded twice has count 2: the first unload leaves it at 1, and the second frees
    // it.
    t->RefCount -= 1;
    if (t->RefCount > 0)
        return;
    auto named = TexturesShared.find(t->FileName);
    // The name is dropped only if it leads to this very texture, so another texture's entry is not
    // lost.
    if (named != TexturesShared.end() && named->second == Id)
        TexturesShared.erase(named);
    Free(Id);
}

void vcTTextureManager::UnloadAllSharedTextures()
{
    // The ids are collected first because UnloadSharedTexture can erase from Textures, which would
    // invalidate the iterator of a loop over it.
    std::vector<int32_t> shared;
    for (const auto& [id, t] : Textures)
        if (t->Shared)
            shared.push_back(id);
    for (int32_t id : shared)
        UnloadSharedTexture(id);
}

void vcTTextureManager::LoadTextures()
{
    if (!OpenGL)
        return;
    // SetTexture leaves its texture bound, so the caller's binding is saved here and restored
    // after the loop.
    OpenGL->PushTextureAttrib();
    for (const auto& [id, t] : Textures)
        SetTexture(id);
    OpenGL->PopAttrib();
}

void vcTTextureManager::UnloadTextures()
{
    for (const auto& [id, t] : Textures)
        if (t->OpenGLId != 0) {
            if (OpenGL)
                OpenGL->DeleteTexture(t->OpenGLId);
            // Reset even without OpenGL, so that the next bind makes a new texture instead of
            // using a name that is gone.
            t->OpenGLId = 0;
        }
}

}  // namespace polyra
