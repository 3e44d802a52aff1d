#pragma once
// The signature module: the check of an update file's signature on
// libsodium, built as a shared module of its own ("libsorvi_signature.so")
// that the program opens at the first check, so that libsodium is neither
// mapped nor linked at every start (most starts check nothing). It holds no
// state of the program's.

namespace sorvi::update {

inline constexpr char kSignatureModuleFile[] = "libsorvi_signature.so";
inline constexpr char kVerifySignatureSymbol[] = "SorviVerifySignature";

// 1 when signature (64 bytes) is the Ed25519 signature of the size bytes
// of message under key (32 bytes); 0 when it is not, or libsodium could not
// start.
using VerifySignatureFunction = int(const unsigned char* signature, const unsigned char* message,
                                    unsigned long long size, const unsigned char* key);

} // namespace sorvi::update
