#pragma once
// The engine's exceptions. Failures of the platform's graphics services raise
// an EPolyraException descendant with one fixed English message; refusals of
// the value types ("Cannot invert 4x4 matrix", "Tesselation failed") raise the
// program's general error class instead.
#include "core/error.h"

namespace polyra {

class EPolyraException : public vialtro::EVialtroError {
public:
    using vialtro::EVialtroError::EVialtroError;
};

// "Call to wglMakeCurrent failed": a context could not release or take its
// rendering context.
class EPolyraMakeCurrentFailed : public EPolyraException {
public:
    EPolyraMakeCurrentFailed() : EPolyraException("Call to wglMakeCurrent failed") {}
};

// "Call to create surface failed": the pixel memory of a surface could not be
// had (out of memory, or a size beyond the engine's limit).
class EPolyraCreateSurfaceFailed : public EPolyraException {
public:
    EPolyraCreateSurfaceFailed() : EPolyraException("Call to create surface failed") {}
};

// "Unsupported bit depth": a surface of other than 8 or 32 bits per pixel.
class EPolyraUnsupportedBitDepth : public EPolyraException {
public:
    EPolyraUnsupportedBitDepth() : EPolyraException("Unsupported bit depth") {}
};

// A broken contract of the aligned block pool ("Cannot allocate a block of
// size zero", "Pointer not found").
class EPolyraPoolError : public EPolyraException {
public:
    using EPolyraException::EPolyraException;
};

}  // namespace polyra
