/*
 * Makes random identifiers and tokens as hex text, hashes text with SHA-256, and compares or
 * checks such texts. Both generators draw from randomHex, and toHex gives random bytes and digests
 * the same lower-case form, so equal bytes yield equal strings.
 */
#include "Tokens.h"

#include <sys/random.h>

#include <cerrno>
#include <stdexcept>

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace lsrv {

namespace {

// Bytes of a token: 256 bits.
constexpr std::size_t kTokenBytes = 32;
constexpr std::size_t kAccountIdBytes = 16;

std::string toHex(const unsigned char* data, std::size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string out(n * 2, '0');
    for (std::size_t i = 0; i < n; ++i) {
        // High half first: byte 0xA7 becomes "a7".
        out[2 * i] = digits[data[i] >> 4];
        out[2 * i + 1] = digits[data[i] & 15];
    }
    return out;
}

std::string randomHex(std::size_t bytes) {
    // The buffer bounds the request: bytes may be at most 64.
    unsigned char buf[64];
    std::size_t got = 0;
    while (got < bytes) {
        // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
        // continues from got until the buffer is filled.
        const ssize_t n = getrandom(buf + got, bytes - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error("the operating system gave no random bytes");
        got += static_cast<std::size_t>(n);
    }
    return toHex(buf, bytes);
}

}  // namespace

std::string newToken() { return randomHex(kTokenBytes); }
std::string newAccountId() { return randomHex(kAccountIdBytes); }

std::string sha256Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &n, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    return toHex(digest, n);
}

bool constantTimeEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // Looks at every byte even after a difference, unlike memcmp.
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

bool looksLikeToken(std::string_view text) {
    if (text.size() != kTokenBytes * 2) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

}  // namespace lsrv
