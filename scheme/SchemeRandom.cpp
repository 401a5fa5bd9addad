#include "SchemeRandom.h"

#include <openssl/rand.h>

#include <climits>
#include <stdexcept>

void SystemRandomBytes(std::span<uint8_t> Out) {
    while (!Out.empty()) {
        const size_t Count = Out.size() < size_t{INT_MAX} ? Out.size() : size_t{INT_MAX};
        if (RAND_bytes(Out.data(), static_cast<int>(Count)) != 1)
            throw std::runtime_error("libcrypto: no random bytes");
        Out = Out.subspan(Count);
    }
}
