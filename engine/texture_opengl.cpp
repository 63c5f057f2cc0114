/*
 * Passes the texture manager's OpenGL calls on to the entry points in vcGL and plugs that
 * forwarder into the application's texture manager. Uploads, binds and parameters address
 * GL_TEXTURE_2D on the context that is current at the call, with pixels as unsigned bytes.
 * vcInitializeEngineOpenGL has to succeed first, since it loads what vcGL calls and then installs
 * the one shared binding.
 */
#include "engine/texture_opengl.h"

#include "engine/application.h"
#include "engine/gl/egl_context.h"
#include "engine/gl/opengl_entry_points.h"

namespace polyra {

uint32_t vcTTextureOpenGLBinding::GenTexture()
{
    GLuint name = 0;
    vcGL.glGenTextures(1, &name);
    return name;
}

void vcTTextureOpenGLBinding::BindTexture(uint32_t Name) { vcGL.glBindTexture(GL_TEXTURE_2D, Name); }

void vcTTextureOpenGLBinding::TexImage2D(uint32_t InternalFormat, int32_t Width, int32_t Height, uint32_t Format,
                                         const void* Pixels)
{
    // Fills level 0 alone, without a border; Build2DMipmaps is the call that supplies the smaller
    // levels too.
    vcGL.glTexImage2D(GL_TEXTURE_2D, 0, GLint(InternalFormat), Width, Height, 0, Format, GL_UNSIGNED_BYTE, Pixels);
}

void vcTTextureOpenGLBinding::Build2DMipmaps(uint32_t InternalFormat, int32_t Width, int32_t Height,
                                             uint32_t Format, const void* Pixels)
{
    vcGL.gluBuild2DMipmaps(GL_TEXTURE_2D, GLint(InternalFormat), Width, Height, Format, GL_UNSIGNED_BYTE, Pixels);
}

void vcTTextureOpenGLBinding::TexParameter(uint32_t Name, uint32_t Value)
{
    vcGL.glTexParameteri(GL_TEXTURE_2D, Name, GLint(Value));
}

void vcTTextureOpenGLBinding::DeleteTexture(uint32_t Name)
{
    GLuint name = Name;
    // OpenGL ignores name 0 here, and a deleted texture that is bound reverts to texture 0.
    vcGL.glDeleteTextures(1, &name);
}

void vcTTextureOpenGLBinding::PushTextureAttrib() { vcGL.glPushAttrib(GL_TEXTURE_BIT); }

void vcTTextureOpenGLBinding::PopAttrib() { vcGL.glPopAttrib(); }

bool vcTTextureOpenGLBinding::ShareLists(void* First, void* Context)
{
    return vcEGLSharesObjects(First) && vcEGLSharesObjects(Context);
}

bool vcInitializeEngineOpenGL()
{
    if (!vcInitializeOpenGL())
        return false;
    // Never destroyed: the application's texture manager, which may outlive
    // any static made after it, still calls it while it ends.
    static vcTTextureOpenGLBinding* const calls = new vcTTextureOpenGLBinding;
    vcTTextureManager& textures = *vcGetApplication().TextureManager;
    // A binding that is already installed stays, so repeated calls change nothing.
    if (!textures.OpenGL)
        textures.OpenGL = calls;
    return true;
}

}  // namespace polyra
