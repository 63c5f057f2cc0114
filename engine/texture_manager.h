#pragma once
// vcTTextureManager, the engine's textures: every texture gets a unique id
// (from 1, never reused, 0 meaning no texture) that stays valid across
// OpenGL rendering contexts. The pixels are kept in main memory and the
// OpenGL texture object is made lazily, on the first bind, so textures can
// be made before any context exists and uploaded again after all contexts
// are gone. Textures loaded from image files are shared by file name with a
// use count.
//
// The manager reaches OpenGL only through vcTTextureOpenGL, which the
// OpenGL binding installs once it has loaded the libraries; without one no
// context can exist, binds and uploads do nothing and textures keep
// OpenGLId 0. Conditions are reported through vcDebugOutput; the only error
// raised is EPolyraResourceSharingFailed.
#include "engine/memory_surface.h"
#include "engine/polyra_exception.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace polyra {

class vcTSurface;

// The OpenGL enumerants that the manager passes through or tests (named
// apart from the OpenGL headers' macros).
constexpr uint32_t vcGLNearest = 9728;
constexpr uint32_t vcGLLinear = 9729;
constexpr uint32_t vcGLNearestMipmapNearest = 9984;
constexpr uint32_t vcGLLinearMipmapLinear = 9987;
constexpr uint32_t vcGLAlpha8 = 32828;
constexpr uint32_t vcGLRGBA8 = 32856;
constexpr uint32_t vcGLAlpha = 6406;
constexpr uint32_t vcGLBGRA = 32993;
constexpr uint32_t vcGLTextureMagFilter = 10240;
constexpr uint32_t vcGLTextureMinFilter = 10241;

// "Resource sharing failed": a new rendering context could not share the
// texture names of the first.
class EPolyraResourceSharingFailed : public EPolyraException {
public:
    EPolyraResourceSharingFailed() : EPolyraException("Resource sharing failed") {}
};

// The OpenGL calls of the texture manager, on the 2D texture target of the
// current context with unsigned-byte pixels; rendering contexts are opaque handles.
class vcTTextureOpenGL {
public:
    virtual ~vcTTextureOpenGL() = default;
    virtual uint32_t GenTexture() = 0;
    virtual void BindTexture(uint32_t Name) = 0;
    virtual void TexImage2D(uint32_t InternalFormat, int32_t Width, int32_t Height, uint32_t Format,
                            const void* Pixels) = 0;
    // The image with all its mip levels (gluBuild2DMipmaps).
    virtual void Build2DMipmaps(uint32_t InternalFormat, int32_t Width, int32_t Height, uint32_t Format,
                                const void* Pixels) = 0;
    virtual void TexParameter(uint32_t Name, uint32_t Value) = 0;
    virtual void DeleteTexture(uint32_t Name) = 0;
    // glPushAttrib(GL_TEXTURE_BIT) and glPopAttrib.
    virtual void PushTextureAttrib() = 0;
    virtual void PopAttrib() = 0;
    // Makes Context share First's texture names; false on failure.
    virtual bool ShareLists(void* First, void* Context) = 0;
};

class vcTTextureObject {
public:
    bool Shared = false;
    int32_t RefCount = 1;
    int32_t Id = 0;
    uint32_t OpenGLId = 0;
    std::string FileName;
    bool OwnsPixels = false;
    vcTMemorySurface Pixels;
    uint32_t MagFilter = 0, MinFilter = 0, InternalFormat = 0, Format = 0;
    // The buffer of a texture that owns its pixels.
    std::unique_ptr<uint8_t[]> PixelStorage;

    // A new 32-bit surface holding a copy of the pixels (an alpha texture's
    // bytes become white of that alpha); the caller owns it.
    std::unique_ptr<vcTSurface> GetSurface() const;
    // A 32-bit surface over the texture's own pixels (no copy); null for a
    // texture without 32-bit pixels.
    std::unique_ptr<vcTSurface> GetMappedSurface() const;
};

class vcTTextureManager {
public:
    vcTTextureManager();
    // Unloads every texture from OpenGL and reports what is left ("Texture
    // manager contains unreleased textures" once per texture, "... contexts").
    ~vcTTextureManager();
    vcTTextureManager(const vcTTextureManager&) = delete;
    vcTTextureManager& operator=(const vcTTextureManager&) = delete;

    int32_t CurrentId = 1;
    std::vector<void*> Contexts;
    std::unordered_map<int32_t, std::unique_ptr<vcTTextureObject>> Textures;
    std::unordered_map<std::string, int32_t> TexturesShared;
    double SurfaceGamma = 1.0;
    vcTTextureOpenGL* OpenGL = nullptr;

    // Appends RC; from the second on, shares the first context's names
    // (EPolyraResourceSharingFailed when that fails; RC stays listed).
    void RegisterContext(void* RC);
    void UnregisterContext(void* RC);
    bool ContextRegistered(void* RC) const;
    // The next id; 0 once the ids are exhausted (reported).
    int32_t GetUniqueId();
    // A texture without pixels (the caller fills Pixels, and OwnsPixels
    // when the texture is to free them); 0 when no id is left.
    int32_t CreateTexture(int32_t Width, int32_t Height, uint32_t MagFilter, uint32_t MinFilter,
                          uint32_t InternalFormat, uint32_t Format);
    void DestroyTexture(int32_t Id);
    vcTTextureObject* GetTexture(int32_t Id);
    // Binds, uploading first (with all mip levels for a mip-map MinFilter).
    void SetTexture(int32_t Id);
    // The id of the shared texture of that name with its count raised, -1.
    int32_t QuerySharedTexture(const std::string& FileName);
    vcTTextureObject* GetSharedTexture(const std::string& FileName);
    // The shared texture of that image file, loaded (by its extension) on
    // first use; errors of the file raise and leave nothing behind.
    int32_t LoadSharedTexture(const std::string& FileName, uint32_t MagFilter, uint32_t MinFilter,
                              uint32_t InternalFormat, uint32_t Format);
    // The same for a bitmap resource of the program (vcTSurface::
    // LoadFromResourceName), shared under the resource's name.
    int32_t LoadSharedTextureFromResourceFile(const std::string& ResourceName, uint32_t MagFilter,
                                              uint32_t MinFilter, uint32_t InternalFormat, uint32_t Format);
    // A new shared texture from a copy of the surface, not entered by name.
    int32_t LoadSharedTextureFromSurface(const vcTSurface& Surface, uint32_t MagFilter, uint32_t MinFilter,
                                         uint32_t InternalFormat, uint32_t Format);
    // One use back; freed at 0. A texture that is not shared is reported
    // ("Not a shared texture") and left as it is.
    void UnloadSharedTexture(int32_t Id);
    void UnloadAllSharedTextures();
    void LoadTextures();
    void UnloadTextures();

private:
    vcTTextureObject* Find(int32_t Id);
    void Free(int32_t Id);
    // The shared texture of a name, its count raised, or loaded by Load.
    int32_t LoadShared(const std::string& Name, std::unique_ptr<vcTSurface> (*Load)(const std::string&),
                       uint32_t MagFilter, uint32_t MinFilter, uint32_t InternalFormat, uint32_t Format);
    int32_t AddShared(const vcTSurface& Surface, const std::string& FileName, uint32_t MagFilter, uint32_t MinFilter,
                      uint32_t InternalFormat, uint32_t Format);
};

}  // namespace polyra
