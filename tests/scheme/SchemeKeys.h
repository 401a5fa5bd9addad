// The keys of the scheme tests: one fixed key of 1,024 bits (made by
// openssl, numbers below) for the known answers, and fresh keys that openssl
// makes once per run, of a bit length that is a multiple of 8 and of one
// that is 1 more (then PSS's block is one byte shorter than N).
#pragma once

#include <memory>
#include <vector>

#include "SchemePeer.h"

inline TPeerKey FixedKey() {
    TPeerKey Key;
    Key.N.FromString16(
        "E7903E9B7E33A8A42BAB45BDBF89FB901097529E1594983C5B22E94C40C44BF2C185D86F651A142001296F3BC2"
        "6A715C65CB692298C56BC63E20650A724E8188E6445DB6975821754D97B56DD6E28505B70593EFED6431973B42"
        "F2EF7855152C6C5F602ADAEFFF0BC698C20B5027E22314B77B5C94CA7BE7F026DB7D5C1E0369");
    Key.E.FromString16("10001");
    Key.D.FromString16(
        "D397D5EDA5E3346D574DF8BB4B439D706608B040ADBD8B625370D23790530E873358C78DFA975ADE67D161C7FC"
        "7DE13A29F6360A9C0881D3B33F4CB4C000869141A2A2811C0EBA1AC6288DA779A9EAD82DCCCA185E32B68543EF"
        "98658FA7E5CD874DEEAEAB205AA3D9C020D615EA99308CC51F4081217AAE62A3EE81A8E6B411");
    Key.P.FromString16(
        "F9F239C4EB49267BC8EE8C7B8B0A61A862194D6569E58F4313BBB6E4BFDB8B543CF408C474E25981BCC67DA23A"
        "8A9C8FAB82B87E6473939BA154731D65BC0EF5");
    Key.Q.FromString16(
        "ED2C09B91F31AB900F80A80CFEE52725BD1B0F60AA714C38666A942795907552C54A26C5592F95F3C3359521BA"
        "C2003CA9514CD1BAF17EE6E826B743CE743225");
    return Key;
}

// A key openssl made, with its folder holding key.pem and pub.pem.
struct TPeerKeyFiles {
    int Bits = 0;
    std::unique_ptr<TPeerFolder> Folder;
    TPeerKey Key;
};

// The run's keys of 1,024 and 1,025 bits; empty when openssl is missing.
inline const std::vector<TPeerKeyFiles>& PeerKeys() {
    static const std::vector<TPeerKeyFiles> Keys = [] {
        std::vector<TPeerKeyFiles> Made;
        if (!HaveOpenSsl()) return Made;
        for (int Bits : {1024, 1025}) {
            TPeerKeyFiles Files;
            Files.Bits = Bits;
            Files.Folder = std::make_unique<TPeerFolder>();
            std::optional<TPeerKey> Key = MakePeerKey(*Files.Folder, Bits);
            if (!Key) continue;
            Files.Key = *Key;
            Made.push_back(std::move(Files));
        }
        return Made;
    }();
    return Keys;
}

// Skips a test without openssl; fails one whose keys openssl did not make.
#define REQUIRE_PEER_KEYS()                                   \
    if (!HaveOpenSsl()) GTEST_SKIP() << "openssl is missing"; \
    ASSERT_EQ(PeerKeys().size(), 2u) << "openssl made no keys"
