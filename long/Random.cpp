// ChaCha20 keystream generator behind RandomReseed and RandomDraw.
//
// State: a 256-bit key, a 96-bit nonce and a block counter (RFC 8439,
// section 2.3). Every block yields a fresh key (its first 32 bytes, "fast
// key erasure") and four 64-bit outputs, so a captured state does not
// reveal earlier outputs. The first use seeds key and nonce from the
// operating system; a reseed XORs clock ticks into the nonce and discards
// buffered outputs, so the next draw comes from a new block.
#include "Random.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <random>
#include <system_error>

#include "ChaCha20.h"

#if __has_include(<sys/random.h>)
#include <sys/random.h>

#include <cerrno>
#define VANTOREL_HAVE_GETRANDOM 1
#endif

namespace {

// Fills Buffer from the operating system's random source; throws when
// none is available, since a predictable seed must never be used.
void OsRandomBytes(void* Buffer, size_t Size) {
    auto* out = static_cast<unsigned char*>(Buffer);
#ifdef VANTOREL_HAVE_GETRANDOM
    size_t done = 0;
    while (done < Size) {
        ssize_t got = getrandom(out + done, Size - done, 0);
        if (got > 0) {
            done += static_cast<size_t>(got);
        } else if (errno != EINTR) {
            break;
        }
    }
    if (done == Size) return;
#endif
    std::random_device device;  // throws std::system_error without a source
    for (size_t i = 0; i < Size; ++i) out[i] = static_cast<unsigned char>(device());
}

class TChaChaGenerator {
public:
    void Reseed() {
        std::lock_guard<std::mutex> guard(FLock);
        SeedOnce();
        auto ticks =
            static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        FNonce[0] ^= static_cast<uint32_t>(ticks);
        FNonce[1] ^= static_cast<uint32_t>(ticks >> 32);
        FAvailable = 0;
    }

    double Draw() {
        std::lock_guard<std::mutex> guard(FLock);
        SeedOnce();
        if (FAvailable == 0) Refill();
        uint64_t bits = FOutput[--FAvailable];
        FOutput[FAvailable] = 0;
        return static_cast<double>(bits >> 11) * 0x1.0p-53;
    }

private:
    std::mutex FLock;
    bool FSeeded = false;
    uint32_t FKey[8] = {};
    uint32_t FNonce[3] = {};
    uint32_t FCounter = 0;
    uint64_t FOutput[4] = {};
    int FAvailable = 0;

    void SeedOnce() {
        if (FSeeded) return;
        OsRandomBytes(FKey, sizeof FKey);
        OsRandomBytes(FNonce, sizeof FNonce);
        FSeeded = true;
    }

    // One block: the first eight words become the next key, the other
    // eight the next four outputs.
    void Refill() {
        uint32_t block[16];
        ChaCha20Block(FKey, FCounter++, FNonce, block);
        std::memcpy(FKey, block, sizeof FKey);
        std::memcpy(FOutput, block + 8, sizeof FOutput);
        std::memset(block, 0, sizeof block);
        FAvailable = 4;
    }
};

TChaChaGenerator& Generator() {
    static TChaChaGenerator generator;
    return generator;
}

}  // namespace

void RandomReseed() { Generator().Reseed(); }

double RandomDraw() { return Generator().Draw(); }
