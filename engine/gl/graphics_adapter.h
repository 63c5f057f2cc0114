#pragma once
// The graphics adapter's OpenGL side: the vendor, renderer and version texts
// of the context made current last, the version parsed from them, and the
// binding's version flags and extensions brought up to date for it. Call
// QueryOpenGL each time a context has made an OpenGL context current.
#include <cstdint>
#include <string>
#include <string_view>

namespace polyra {

struct vcTOpenGLRevision {
    bool Valid = false;
    int32_t Major = 0, Minor = 0, Release = 0;
};

// The text up to its first blank, split at points: major before the first,
// minor up to the second (or the end), release after it (0 when missing or
// not a number). Valid when major and minor are both numbers.
vcTOpenGLRevision vcParseOpenGLVersion(std::string_view Version);
// The binding's version flags for a revision: all five clear when it is not
// valid, all set above major 1; for 1.x the flags 1.2 to 1.5 are set up to
// the minor number and every flag above it (2.0 included) is cleared, so no
// flag of an earlier context outlives a lower version.
void vcApplyOpenGLRevision(const vcTOpenGLRevision& Revision);

class vcTGraphicsAdapter {
public:
    std::string Vendor, Renderer, Version;
    vcTOpenGLRevision Revision;

    // Reads the three texts of the current context (empty without one),
    // parses the version, sets the version flags and binds the extensions.
    void QueryOpenGL();
};

// The one adapter of the process.
vcTGraphicsAdapter& vcGraphicsAdapter();

}  // namespace polyra
