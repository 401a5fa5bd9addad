// The window's workflows without the window: file encryption and decryption
// of 1 MiB with a 2,048-bit key set, and a whole 1,024 + 1,024-bit key
// generation with a 64-bit exponent start, each beside GMP doing the same
// textbook steps.
#include <benchmark/benchmark.h>
#include <gmpxx.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <memory>
#include <random>
#include <vector>

#include "FileTask.h"
#include "KeyGeneration.h"
#include "Long.h"
#include "Prime.h"
#include "Worker.h"

namespace {

constexpr size_t FileSize = 1 << 20;

// A key set of the program's own: two 1,024-bit primes, a 16-bit exponent
// start, CalculateKeys; made once.
struct TBenchKey {
    TLongInteger P1, P2, E, D, N;
    TBenchKey(TLongInteger Prime1, TLongInteger Prime2, TLongInteger Exponent, TLongInteger Private,
              TLongInteger Modulus)
        : P1(Prime1), P2(Prime2), E(Exponent), D(Private), N(Modulus) {}
    TBenchKey() {
        const std::vector<TLongInteger> Table = SmallPrimes(32);
        P1 = RandomPrime(1024, Table);
        P2 = RandomPrime(1024, Table);
        while (P2.Equal(P1)) P2 = RandomPrime(1024, Table);
        TLongInteger E0;
        E0.FromRandom(16);
        CalculateKeys(P1, P2, E0, E, D, N);
    }
};

const TBenchKey& BenchKey() {
    static const TBenchKey Key;
    return Key;
}

TLongInteger FromBignumParam(EVP_PKEY* Pkey, const char* Name) {
    BIGNUM* Number = nullptr;
    EVP_PKEY_get_bn_param(Pkey, Name, &Number);
    std::vector<unsigned char> Bytes(static_cast<size_t>(BN_num_bytes(Number)));
    BN_bn2bin(Number, Bytes.data());
    BN_free(Number);
    std::string Hex;
    for (unsigned char Byte : Bytes) {
        static const char Digits[] = "0123456789ABCDEF";
        Hex += Digits[Byte >> 4];
        Hex += Digits[Byte & 15];
    }
    return TLongInteger().FromString16(Hex);
}

// A 2,048-bit key of OpenSSL's making (EVP_RSA_gen, e = 65,537): both primes
// have 1,024 bits, the shape OpenSSL's fastest private path needs; the
// program's own search often gives a 1,023-bit prime. Made once.
const TBenchKey& FullSizeKey() {
    static const TBenchKey Key = [] {
        EVP_PKEY* Pkey = EVP_RSA_gen(2048);
        TBenchKey Numbers{FromBignumParam(Pkey, OSSL_PKEY_PARAM_RSA_FACTOR1),
                          FromBignumParam(Pkey, OSSL_PKEY_PARAM_RSA_FACTOR2),
                          FromBignumParam(Pkey, OSSL_PKEY_PARAM_RSA_E),
                          FromBignumParam(Pkey, OSSL_PKEY_PARAM_RSA_D),
                          FromBignumParam(Pkey, OSSL_PKEY_PARAM_RSA_N)};
        EVP_PKEY_free(Pkey);
        return Numbers;
    }();
    return Key;
}

// The key of a benchmark's first argument: 0 the program's own, 1 OpenSSL's.
const TBenchKey& KeyOfShape(const benchmark::State& State) {
    return State.range(0) == 0 ? BenchKey() : FullSizeKey();
}

mpz_class ToMpzValue(const TLongInteger& V) {
    mpz_class Result;
    const auto Words = V.Words();
    mpz_import(Result.get_mpz_t(), Words.size(), -1, sizeof(uint64_t), 0, 0, Words.data());
    return Result;
}

std::vector<uint8_t> RandomFile(size_t Size) {
    std::mt19937_64 Rng(1);
    std::vector<uint8_t> Bytes(Size);
    for (uint8_t& Byte : Bytes) Byte = static_cast<uint8_t>(Rng());
    return Bytes;
}

void WriteFile(const QString& Path, const std::vector<uint8_t>& Data) {
    QFile File(Path);
    if (File.open(QIODevice::WriteOnly))
        File.write(reinterpret_cast<const char*>(Data.data()), static_cast<qint64>(Data.size()));
}

void BM_FileEncrypt1MiB(benchmark::State& State) {
    const TBenchKey& Key = BenchKey();
    QTemporaryDir Folder;
    WriteFile(Folder.filePath("plain"), RandomFile(FileSize));
    const TFileRequest Request{Folder.filePath("plain"), Folder.filePath("cipher"), "error"};
    TLongInteger M;
    QString Message;
    for (auto _ : State) EncryptFileTask(Request, M, Key.E, Key.N, Message);
    State.SetBytesProcessed(static_cast<int64_t>(State.iterations() * FileSize));
    State.counters["E_bits"] = Key.E.Digit();
}

void BM_FileDecrypt1MiB(benchmark::State& State) {
    const TBenchKey& Key = BenchKey();
    QTemporaryDir Folder;
    WriteFile(Folder.filePath("plain"), RandomFile(FileSize));
    TLongInteger M;
    QString Message;
    EncryptFileTask({Folder.filePath("plain"), Folder.filePath("cipher"), "error"}, M, Key.E, Key.N,
                    Message);
    const TFileRequest Request{Folder.filePath("cipher"), Folder.filePath("restored"), "error"};
    for (auto _ : State) DecryptFileTask(Request, M, Key.D, Key.N, Message);
    State.SetBytesProcessed(static_cast<int64_t>(State.iterations() * FileSize));
    State.counters["D_bits"] = Key.D.Digit();
}

// Decryption through the file task by the primes of the key set (as after a
// key generation), on every core; the key of either shape (KeyOfShape).
void BM_FileDecryptByPrimes1MiB(benchmark::State& State) {
    const TBenchKey& Key = KeyOfShape(State);
    QTemporaryDir Folder;
    WriteFile(Folder.filePath("plain"), RandomFile(FileSize));
    TLongInteger M;
    QString Message;
    EncryptFileTask({Folder.filePath("plain"), Folder.filePath("cipher"), "error"}, M, Key.E, Key.N,
                    Message);
    const TFileRequest Request{Folder.filePath("cipher"), Folder.filePath("restored"), "error"};
    for (auto _ : State)
        DecryptFileTask(Request, M, TBlockPower::Private(Key.P1, Key.P2, Key.E, Key.D, Key.N),
                        Message);
    State.SetBytesProcessed(static_cast<int64_t>(State.iterations() * FileSize));
    State.counters["threads"] = FileTaskThreads(0);
    State.counters["P_bits"] = Key.P1.Digit();
    State.counters["Q_bits"] = Key.P2.Digit();
}

// OpenSSL's raw private-key operation (EVP_PKEY_decrypt, RSA_NO_PADDING; it
// uses the primes) on one thread, on as many 2,048-bit blocks as the file
// task decrypts for 1 MiB: the cipher blocks of the same key set, of either
// shape (KeyOfShape).
BIGNUM* ToBignum(const mpz_class& Value) {
    std::vector<unsigned char> Bytes((mpz_sizeinbase(Value.get_mpz_t(), 2) + 7) / 8 + 1);
    size_t Count = 0;
    mpz_export(Bytes.data(), &Count, 1, 1, 0, 0, Value.get_mpz_t());
    return BN_bin2bn(Bytes.data(), static_cast<int>(Count), nullptr);
}

EVP_PKEY* OpenSslKey(const TBenchKey& Key) {
    const mpz_class P = ToMpzValue(Key.P1), Q = ToMpzValue(Key.P2), D = ToMpzValue(Key.D);
    mpz_class Dp = D % (P - 1), Dq = D % (Q - 1), QInv;
    mpz_invert(QInv.get_mpz_t(), Q.get_mpz_t(), P.get_mpz_t());
    BIGNUM* Numbers[] = {ToBignum(ToMpzValue(Key.N)),
                         ToBignum(ToMpzValue(Key.E)),
                         ToBignum(D),
                         ToBignum(P),
                         ToBignum(Q),
                         ToBignum(Dp),
                         ToBignum(Dq),
                         ToBignum(QInv)};
    const char* Names[] = {OSSL_PKEY_PARAM_RSA_N,         OSSL_PKEY_PARAM_RSA_E,
                           OSSL_PKEY_PARAM_RSA_D,         OSSL_PKEY_PARAM_RSA_FACTOR1,
                           OSSL_PKEY_PARAM_RSA_FACTOR2,   OSSL_PKEY_PARAM_RSA_EXPONENT1,
                           OSSL_PKEY_PARAM_RSA_EXPONENT2, OSSL_PKEY_PARAM_RSA_COEFFICIENT1};
    OSSL_PARAM_BLD* Builder = OSSL_PARAM_BLD_new();
    for (int I = 0; I < 8; ++I) OSSL_PARAM_BLD_push_BN(Builder, Names[I], Numbers[I]);
    OSSL_PARAM* Params = OSSL_PARAM_BLD_to_param(Builder);
    EVP_PKEY_CTX* Context = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
    EVP_PKEY* Pkey = nullptr;
    if (EVP_PKEY_fromdata_init(Context) <= 0 ||
        EVP_PKEY_fromdata(Context, &Pkey, EVP_PKEY_KEYPAIR, Params) <= 0)
        Pkey = nullptr;
    EVP_PKEY_CTX_free(Context);
    OSSL_PARAM_free(Params);
    OSSL_PARAM_BLD_free(Builder);
    for (BIGNUM* Number : Numbers) BN_free(Number);
    return Pkey;
}

void BM_OpenSslDecrypt1MiB(benchmark::State& State) {
    const TBenchKey& Key = KeyOfShape(State);
    EVP_PKEY* Pkey = OpenSslKey(Key);
    EVP_PKEY_CTX* Context = Pkey ? EVP_PKEY_CTX_new(Pkey, nullptr) : nullptr;
    if (!Context || EVP_PKEY_decrypt_init(Context) <= 0 ||
        EVP_PKEY_CTX_set_rsa_padding(Context, RSA_NO_PADDING) <= 0) {
        State.SkipWithError("OpenSSL key");
        return;
    }
    // The cipher blocks of 1 MiB, big-endian for OpenSSL.
    const mpz_class N = ToMpzValue(Key.N), E = ToMpzValue(Key.E);
    const std::vector<uint8_t> Data = RandomFile(FileSize);
    const size_t Plain = 255, Cipher = 256;
    std::vector<std::vector<unsigned char>> Blocks;
    mpz_class Block, Result;
    for (size_t Start = 0; Start <= Data.size(); Start += Plain) {
        const size_t Length = std::min(Plain, Data.size() - Start);
        mpz_import(Block.get_mpz_t(), Length, -1, 1, 0, 0, Data.data() + Start);
        mpz_powm(Result.get_mpz_t(), Block.get_mpz_t(), E.get_mpz_t(), N.get_mpz_t());
        std::vector<unsigned char> Bytes(Cipher, 0);
        size_t Count = 0;
        mpz_export(Bytes.data(), &Count, 1, 1, 0, 0, Result.get_mpz_t());
        std::rotate(Bytes.begin(), Bytes.begin() + static_cast<ptrdiff_t>(Count), Bytes.end());
        Blocks.push_back(std::move(Bytes));
    }
    std::vector<unsigned char> Out(Cipher);
    for (auto _ : State) {
        for (const auto& Bytes : Blocks) {
            size_t OutLength = Out.size();
            if (EVP_PKEY_decrypt(Context, Out.data(), &OutLength, Bytes.data(), Bytes.size()) <= 0)
                State.SkipWithError("EVP_PKEY_decrypt");
        }
    }
    State.SetBytesProcessed(static_cast<int64_t>(State.iterations() * FileSize));
    State.counters["blocks"] = static_cast<double>(Blocks.size());
    EVP_PKEY_CTX_free(Context);
    EVP_PKEY_free(Pkey);
}

// GMP on one thread: the same block loop with mpz_powm (the powers only, no
// file access), for comparison.
void GmpBlocks(benchmark::State& State, bool Decrypt) {
    const TBenchKey& Key = BenchKey();
    const mpz_class N = ToMpzValue(Key.N);
    const mpz_class Exponent = ToMpzValue(Decrypt ? Key.D : Key.E);
    const size_t Bits = mpz_sizeinbase(N.get_mpz_t(), 2);
    const size_t In = Decrypt ? (Bits + 7) / 8 : (Bits - 1) / 8;
    const std::vector<uint8_t> Data = RandomFile(FileSize);
    mpz_class Block, Result;
    for (auto _ : State) {
        for (size_t Start = 0; Start < Data.size(); Start += In) {
            const size_t Length = std::min(In, Data.size() - Start);
            mpz_import(Block.get_mpz_t(), Length, -1, 1, 0, 0, Data.data() + Start);
            Block %= N;
            mpz_powm(Result.get_mpz_t(), Block.get_mpz_t(), Exponent.get_mpz_t(), N.get_mpz_t());
            benchmark::DoNotOptimize(Result.get_mpz_t());
        }
    }
    State.SetBytesProcessed(static_cast<int64_t>(State.iterations() * FileSize));
}

void BM_GmpFileEncrypt1MiB(benchmark::State& State) { GmpBlocks(State, false); }
void BM_GmpFileDecrypt1MiB(benchmark::State& State) { GmpBlocks(State, true); }

void EnsureApplication() {
    static int Argc = 1;
    static char Name[] = "vantorel_bench";
    static char* Argv[] = {Name, nullptr};
    if (QCoreApplication::instance() == nullptr) new QCoreApplication(Argc, Argv);
}

// The window's generation through TKeyGeneration: three workers, then the
// derivation on the UI thread.
void BM_KeyGeneration1024x2(benchmark::State& State) {
    EnsureApplication();
    TKeyGenerationValues Values;
    const TKeyGenerationState Generation = Values.State();
    for (auto _ : State) {
        QObject Context;
        bool Succeeded = false;
        TKeyGeneration::Start(
            Generation, {1024, 1024, 64}, &Context,
            [&](const TKeyGenerationOutcome& Outcome) { Succeeded = Outcome.Succeeded; });
        TWorker::WaitForAll();
        if (!Succeeded) State.SkipWithError("key generation failed");
    }
    State.counters["N_bits"] = Values.N->Digit();
}

// GMP, one thread: two mpz_nextprime from random 1,024-bit starts, a random
// 64-bit exponent start halved below L and counted up to coprime, mpz_invert.
void BM_GmpKeyGeneration1024x2(benchmark::State& State) {
    gmp_randclass Random(gmp_randinit_default);
    Random.seed(42);
    mpz_class P1, P2, E0, E, D, N, L;
    for (auto _ : State) {
        mpz_class Start = Random.get_z_bits(1024);
        mpz_setbit(Start.get_mpz_t(), 1023);
        mpz_nextprime(P1.get_mpz_t(), Start.get_mpz_t());
        Start = Random.get_z_bits(1024);
        mpz_setbit(Start.get_mpz_t(), 1023);
        mpz_nextprime(P2.get_mpz_t(), Start.get_mpz_t());
        E0 = Random.get_z_bits(64);
        mpz_setbit(E0.get_mpz_t(), 63);
        N = P1 * P2;
        mpz_lcm(L.get_mpz_t(), mpz_class(P1 - 1).get_mpz_t(), mpz_class(P2 - 1).get_mpz_t());
        E = E0;
        while (E >= L) E >>= 1;
        while (gcd(E, L) != 1) ++E;
        mpz_invert(D.get_mpz_t(), E.get_mpz_t(), L.get_mpz_t());
        benchmark::DoNotOptimize(D.get_mpz_t());
    }
}

}  // namespace

BENCHMARK(BM_FileEncrypt1MiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_GmpFileEncrypt1MiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_FileDecrypt1MiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_GmpFileDecrypt1MiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
// Process time (all threads) beside the real time: the machine may be shared,
// and the time per core is what compares with OpenSSL's one thread.
BENCHMARK(BM_FileDecryptByPrimes1MiB)
    ->ArgName("openssl_key")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_OpenSslDecrypt1MiB)
    ->ArgName("openssl_key")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_KeyGeneration1024x2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);
BENCHMARK(BM_GmpKeyGeneration1024x2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);
