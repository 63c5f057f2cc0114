#pragma once
// The OpenGL side of the engine once the OpenGL libraries are loaded: the
// texture manager's OpenGL calls through the binding, installed into the
// application's texture manager by vcInitializeEngineOpenGL.
#include "engine/texture_manager.h"

namespace polyra {

// The texture calls on the current context through the binding. Rows are
// passed with OpenGL's default unpack alignment of 4 bytes, the row padding
// of the engine's 8-bit pixel buffers. Contexts share their names from
// their creation on, through the EGL layer's hidden context; ShareLists
// tells whether both were noted there as sharing (a context on a window
// that the toolkit could not make on the engine's display is not).
class vcTTextureOpenGLBinding : public vcTTextureOpenGL {
public:
    uint32_t GenTexture() override;
    void BindTexture(uint32_t Name) override;
    void TexImage2D(uint32_t InternalFormat, int32_t Width, int32_t Height, uint32_t Format,
                    const void* Pixels) override;
    void Build2DMipmaps(uint32_t InternalFormat, int32_t Width, int32_t Height, uint32_t Format,
                        const void* Pixels) override;
    void TexParameter(uint32_t Name, uint32_t Value) override;
    void DeleteTexture(uint32_t Name) override;
    void PushTextureAttrib() override;
    void PopAttrib() override;
    bool ShareLists(void* First, void* Context) override;
};

// Loads the OpenGL libraries (once) and installs the texture calls into the
// application's texture manager; false when the libraries are missing.
bool vcInitializeEngineOpenGL();

}  // namespace polyra
