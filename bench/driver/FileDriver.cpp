// Encrypts SOURCE into SOURCE.enc and decrypts that into SOURCE.dec with a
// program-made 2,048-bit key set through the file tasks (decryption by the
// primes), printing each task's time; run under /usr/bin/time -v to see the
// peak resident memory of a large file. A second argument "encrypt" stops
// after the encryption.
#include <QElapsedTimer>
#include <cstdio>
#include <vector>

#include "FileTask.h"
#include "Prime.h"

int main(int Argc, char** Argv) {
    if (Argc < 2 || Argc > 3) {
        std::fprintf(stderr, "usage: %s SOURCE [encrypt]\n", Argv[0]);
        return 2;
    }
    const std::vector<TLongInteger> Table = SmallPrimes(32);
    const TLongInteger P1 = RandomPrime(1024, Table);
    TLongInteger P2 = RandomPrime(1024, Table);
    while (P2.Equal(P1)) P2 = RandomPrime(1024, Table);
    TLongInteger E0, E, D, N, M;
    E0.FromRandom(16);
    CalculateKeys(P1, P2, E0, E, D, N);
    const QString Source = QString::fromLocal8Bit(Argv[1]);
    QString Message;
    QElapsedTimer Clock;
    Clock.start();
    EncryptFileTask({Source, Source + ".enc", "error"}, M, TBlockPower(E, N), Message);
    std::printf("encrypt: %lld ms\n", static_cast<long long>(Clock.restart()));
    if (Argc == 3) return Message.isEmpty() ? 0 : 1;
    DecryptFileTask({Source + ".enc", Source + ".dec", "error"}, M,
                    TBlockPower::Private(P1, P2, E, D, N), Message);
    std::printf("decrypt: %lld ms%s\n", static_cast<long long>(Clock.elapsed()),
                Message.isEmpty() ? "" : " (block error)");
    return Message.isEmpty() ? 0 : 1;
}
