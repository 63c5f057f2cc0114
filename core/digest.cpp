/*
 * Wraps an OpenSSL digest context that is ready for input once constructed and again after each
 * successful Finish; a failing OpenSSL call is raised as std::runtime_error.
 */
#include "core/digest.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace vialtro {

struct TSha256::TContext {
    EVP_MD_CTX* Ctx = EVP_MD_CTX_new();
    ~TContext() { EVP_MD_CTX_free(Ctx); }
};

TSha256::TSha256() : FContext(std::make_unique<TContext>())
{
    if (!FContext->Ctx || EVP_DigestInit_ex(FContext->Ctx, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 digest not available");
}

// Defined here, where TContext is complete, because the unique_ptr has to delete it.
TSha256::~TSha256() = default;

void TSha256::Add(const void* data, size_t count)
{
    // Empty input is skipped, so data may be null when count is 0.
    if (count > 0 && EVP_DigestUpdate(FContext->Ctx, data, count) != 1)
        throw std::runtime_error("SHA-256 digest failed");
}

TSha256::TDigest TSha256::Finish()
{
    TDigest digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(FContext->Ctx, digest.data(), &length) != 1 || length != digest.size() ||
        EVP_DigestInit_ex(FContext->Ctx, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 digest failed");
    return digest;
}

}  // namespace vialtro
