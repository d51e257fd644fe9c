/*
 * Makes and checks salted password hashes and supplies random bytes and text, all on OpenSSL. Make
 * draws a new salt and derives the key; Verify derives it again from the stored salt and iteration
 * count and compares the two. A failure inside OpenSSL is thrown, never returned as a result.
 */
#include "platform/backend/PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace Platform::Backend {
namespace {
std::vector<std::uint8_t> Derive(std::string_view password, const std::vector<std::uint8_t>& salt, int iterations) {
    if (iterations < 1) throw std::invalid_argument("PBKDF2 needs at least one iteration");
    std::vector<std::uint8_t> out(PasswordHash::kHashBytes);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(), static_cast<int>(out.size()),
                          out.data()) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return out;
}
}  // namespace

std::vector<std::uint8_t> RandomBytes(std::size_t n) {
    std::vector<std::uint8_t> b(n);
    if (n && RAND_bytes(b.data(), static_cast<int>(n)) != 1) throw std::runtime_error("no random bytes available");
    return b;
}

std::string RandomAlnum(std::size_t n) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string out;
    out.reserve(n);
    while (out.size() < n) {
        // Each round draws n bytes and drops the rejected ones, so more rounds may follow. Byte
        // 247 gives 247 % 62 = 61, the last letter; 248 to 255 would give the first eight letters
        // an extra chance.
        for (auto byte : RandomBytes(n)) {
            // 62 * 4 = 248: rejecting the top bytes keeps every letter equally likely.
            if (byte >= 248) continue;
            out += kAlphabet[byte % 62];
            if (out.size() == n) break;
        }
    }
    return out;
}

PasswordHash PasswordHash::Make(std::string_view password, int iterations) {
    PasswordHash h;
    h.salt = RandomBytes(kSaltBytes);
    h.iterations = iterations;
    // The same count must go into the record and the derivation, or Verify could not reproduce the
    // key.
    h.hash = Derive(password, h.salt, iterations);
    return h;
}

bool PasswordHash::Verify(std::string_view password) const {
    // An incomplete record matches no password. The size check also keeps the comparison below
    // inside the stored hash, and the iteration check keeps Derive from throwing.
    if (hash.size() != kHashBytes || salt.empty() || iterations < 1) return false;
    auto d = Derive(password, salt, iterations);
    return CRYPTO_memcmp(d.data(), hash.data(), d.size()) == 0;
}

}  // namespace Platform::Backend
