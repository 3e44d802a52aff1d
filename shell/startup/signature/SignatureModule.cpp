/*
 * Exports the C entry that the program looks up by name in the signature module. It starts
 * libsodium and checks a detached Ed25519 signature, returning 1 only on success.
 */
#include "shell/startup/signature/SignatureModule.h"

#include <sodium.h>

#include <type_traits>

static_assert(crypto_sign_BYTES == 64 && crypto_sign_PUBLICKEYBYTES == 32,
              "the program hands over Ed25519 signatures and keys of these sizes");

extern "C" __attribute__((visibility("default"))) int SorviVerifySignature(const unsigned char* signature,
                                                                           const unsigned char* message,
                                                                           unsigned long long size,
                                                                           const unsigned char* key)
{
    // sodium_init may run on every call; a negative result means libsodium could not start,
    // reported as a bad signature.
    if (sodium_init() < 0)
        return 0;
    return crypto_sign_verify_detached(signature, message, size, key) == 0 ? 1 : 0;
}

// The entry has the type the program calls it with.
static_assert(std::is_same_v<decltype(SorviVerifySignature), sorvi::update::VerifySignatureFunction>);
