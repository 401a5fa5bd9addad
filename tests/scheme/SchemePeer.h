// The openssl command as the peer of the scheme tests: it makes keys,
// signatures and ciphers, and checks ours. Files go through a temporary
// folder of the test; the key's numbers are read from the text dump of
// "openssl rsa -text", not through the code under test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Long.h"
#include "SchemeKey.h"

using TBytes = std::vector<uint8_t>;

inline TBytes BytesOf(const std::string& Text) { return TBytes(Text.begin(), Text.end()); }

// A folder of its own for one test, removed at the end.
class TPeerFolder {
public:
    TPeerFolder() {
        std::string Template =
            (std::filesystem::temp_directory_path() / "vantorel-scheme-XXXXXX").string();
        FPath = mkdtemp(Template.data());
    }
    ~TPeerFolder() {
        std::error_code Ignored;
        std::filesystem::remove_all(FPath, Ignored);
    }
    TPeerFolder(const TPeerFolder&) = delete;
    TPeerFolder& operator=(const TPeerFolder&) = delete;

    std::string operator/(const std::string& Name) const { return (FPath / Name).string(); }

    void Write(const std::string& Name, const TBytes& Bytes) const {
        std::ofstream Out(*this / Name, std::ios::binary);
        Out.write(reinterpret_cast<const char*>(Bytes.data()),
                  static_cast<std::streamsize>(Bytes.size()));
    }
    TBytes Read(const std::string& Name) const {
        std::ifstream In(*this / Name, std::ios::binary);
        return TBytes(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    }

    // Runs "openssl Arguments" with its output in the file "out" and its
    // errors in "err"; true when it exited with status 0.
    bool OpenSsl(const std::string& Arguments) const {
        const std::string Command =
            "cd '" + FPath.string() + "' && openssl " + Arguments + " >out 2>err </dev/null";
        return std::system(Command.c_str()) == 0;
    }

private:
    std::filesystem::path FPath;
};

inline bool HaveOpenSsl() { return std::system("openssl version >/dev/null 2>&1") == 0; }

// The numbers of "openssl rsa -text -noout": each section's name
// ("modulus", "publicExponent", ...) with its value.
inline std::map<std::string, TLongInteger> DumpedNumbers(const std::string& Text) {
    std::map<std::string, TLongInteger> Numbers;
    std::string Name, Hex, Line;
    auto Flush = [&] {
        if (!Name.empty() && !Hex.empty()) Numbers[Name].FromString16(Hex);
        Name.clear();
        Hex.clear();
    };
    std::istringstream In(Text);
    while (std::getline(In, Line)) {
        if (!Line.empty() && Line[0] == ' ') {
            for (char Ch : Line)
                if (std::isxdigit(static_cast<unsigned char>(Ch))) Hex.push_back(Ch);
            continue;
        }
        Flush();
        const size_t Colon = Line.find(':');
        if (Colon == std::string::npos) continue;
        Name = Line.substr(0, Colon);
        const size_t Ox = Line.find("(0x", Colon);
        if (Ox != std::string::npos) Hex = Line.substr(Ox + 3, Line.find(')', Ox) - Ox - 3);
    }
    Flush();
    return Numbers;
}

// A key of Bits bits made by openssl into Folder / "key.pem" (and its public
// half "pub.pem"), with its numbers.
struct TPeerKey {
    TLongInteger N, E, D, P, Q;
    TSchemeKey Scheme() const { return TSchemeKey(N, E, D, P, Q); }
    TSchemeKey PlainScheme() const { return TSchemeKey(N, E, D); }
};

inline std::optional<TPeerKey> MakePeerKey(const TPeerFolder& Folder, int Bits) {
    if (!Folder.OpenSsl("genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:" + std::to_string(Bits) +
                        " -out key.pem") ||
        !Folder.OpenSsl("pkey -in key.pem -pubout -out pub.pem") ||
        !Folder.OpenSsl("rsa -in key.pem -text -noout"))
        return std::nullopt;
    const TBytes Dump = Folder.Read("out");
    auto Numbers = DumpedNumbers(std::string(Dump.begin(), Dump.end()));
    return TPeerKey{Numbers["modulus"], Numbers["publicExponent"], Numbers["privateExponent"],
                    Numbers["prime1"], Numbers["prime2"]};
}
