/*
 * Reads the texts of the current OpenGL context and turns the version text first into numbers,
 * then into the binding's version flags. QueryOpenGL runs these steps in a fixed order: the flags
 * must be written before OpenGLBindExtensions, which picks the version groups by them. The results
 * stay in the one process-wide adapter and in the shared vcGLVersion.
 */
#include "engine/gl/graphics_adapter.h"

#include "engine/gl/opengl_binding.h"
#include "engine/gl/opengl_entry_points.h"

#include <charconv>

namespace polyra {

namespace {

bool Number(std::string_view Text, int32_t& Value)
{
    if (Text.empty())
        return false;
    auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
    // The parse must also reach the end of the text: "5-rc" stops after the 5 and is refused.
    return error == std::errc() && end == Text.data() + Text.size();
}

std::string Text(uint32_t Name)
{
    if (!vcGL.glGetString)
        return {};
    const GLubyte* text = vcGL.glGetString(Name);
    // glGetString gives null on failure, and a std::string must not be built from null.
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

}  // namespace

vcTOpenGLRevision vcParseOpenGLVersion(std::string_view Version)
{
    vcTOpenGLRevision r;
    std::string_view word = Version.substr(0, Version.find(' '));
    // "4.6.0 X" is cut to "4.6.0", which splits into major "4", rest "6.0", minor "6" and release
    // "0".
    size_t p1 = word.find('.');
    std::string_view major = word.substr(0, p1);
    std::string_view rest = p1 == std::string_view::npos ? std::string_view() : word.substr(p1 + 1);
    size_t p2 = rest.find('.');
    std::string_view minor = rest.substr(0, p2);
    std::string_view release = p2 == std::string_view::npos ? std::string_view() : rest.substr(p2 + 1);
    r.Valid = Number(major, r.Major) && Number(minor, r.Minor);
    if (!Number(release, r.Release))
        r.Release = 0;
    if (!r.Valid)
        r.Major = r.Minor = 0;
    return r;
}

void vcApplyOpenGLRevision(const vcTOpenGLRevision& Revision)
{
    vcTGLVersionFlags& f = vcGLVersion;
    if (!Revision.Valid || Revision.Major < 1) {
        f = vcTGLVersionFlags{};
    } else if (Revision.Major == 1) {
        // Minor 3 sets 1.2 and 1.3 (3 > 1, 3 > 2) and clears 1.4 and 1.5.
        f.Version1_2 = Revision.Minor > 1;
        f.Version1_3 = Revision.Minor > 2;
        f.Version1_4 = Revision.Minor > 3;
        f.Version1_5 = Revision.Minor > 4;
        f.Version2_0 = false;
    } else {
        f.Version1_2 = f.Version1_3 = f.Version1_4 = f.Version1_5 = f.Version2_0 = true;
    }
}

void vcTGraphicsAdapter::QueryOpenGL()
{
    Vendor = Text(GL_VENDOR);
    Renderer = Text(GL_RENDERER);
    Version = Text(GL_VERSION);
    Revision = vcParseOpenGLVersion(Version);
    vcApplyOpenGLRevision(Revision);
    OpenGLBindExtensions();
}

vcTGraphicsAdapter& vcGraphicsAdapter()
{
    static vcTGraphicsAdapter adapter;
    return adapter;
}

}  // namespace polyra
