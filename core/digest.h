#pragma once
// The SHA-256 digest of bytes given in pieces, for comparing large contents
// by a few bytes kept in their place.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace vialtro {

class TSha256 {
public:
    using TDigest = std::array<uint8_t, 32>;

    TSha256();
    ~TSha256();
    TSha256(const TSha256&) = delete;
    TSha256& operator=(const TSha256&) = delete;

    void Add(const void* data, size_t count);
    // The digest of everything added; the digest starts again empty.
    TDigest Finish();

private:
    struct TContext;
    std::unique_ptr<TContext> FContext;
};

}  // namespace vialtro
