// Breaking public keys without a window: the key set rebuilt from primes
// (known answers, the program's own key generation as the reference), each
// attack and the factoring on keys made for them, and cancel at known
// points of the work.
#include <QTest>

#include "BreakWork.h"
#include "GmpOracle.h"
#include "KeyRebuild.h"
#include "TestKeys.h"

namespace {

TLongInteger Dec(const char* Text) {
    TLongInteger V;
    V.FromString10(Text);
    return V;
}

std::vector<TLongInteger> Decs(const QStringList& Texts) {
    std::vector<TLongInteger> Values;
    for (const QString& Text : Texts) Values.push_back(Dec(Text.toLatin1().constData()));
    return Values;
}

mpz_class NextPrime(const mpz_class& From) {
    mpz_class P;
    mpz_nextprime(P.get_mpz_t(), From.get_mpz_t());
    return P;
}

// A public key of P and Q with E = 65537 (or 3 when that has no inverse).
TBreakTarget TargetOf(const QString& Name, const mpz_class& P, const mpz_class& Q) {
    mpz_class L;
    mpz_lcm(L.get_mpz_t(), mpz_class(P - 1).get_mpz_t(), mpz_class(Q - 1).get_mpz_t());
    mpz_class E = 65537;
    while (gcd(E, L) != 1) E += 2;
    return TBreakTarget{Name, FromMpz(P * Q), FromMpz(E)};
}

}  // namespace

class TBreakWorkTest : public QObject {
    Q_OBJECT

private slots:
    void lambda_data() {
        QTest::addColumn<QStringList>("Primes");
        QTest::addColumn<QString>("Lambda");
        QTest::newRow("two primes") << QStringList{"61", "53"} << "780";
        QTest::newRow("three primes") << QStringList{"3", "5", "7"} << "12";
        QTest::newRow("a square") << QStringList{"7", "7"} << "42";
        QTest::newRow("2^2") << QStringList{"2", "2"} << "2";
        QTest::newRow("2^3 3^2") << QStringList{"2", "2", "2", "3", "3"} << "6";
        QTest::newRow("2^5 in any order") << QStringList{"2", "3", "2", "2", "2", "2"} << "8";
    }
    void lambda() {
        QFETCH(QStringList, Primes);
        QFETCH(QString, Lambda);
        QCOMPARE(QString::fromStdString(CarmichaelLambda(Decs(Primes)).ToString10()), Lambda);
    }

    // N = 3233 = 61 * 53, E = 17: D = 413 modulo lambda = 780 (not 2753
    // modulo phi), DP = 53, DQ = 49, QInv = 53^-1 mod 61 = 38.
    void rebuildKnownAnswer() {
        for (const QStringList& Order : {QStringList{"61", "53"}, QStringList{"53", "61"}}) {
            const auto Key = RebuildKeySet(Dec("3233"), Dec("17"), Decs(Order));
            QVERIFY(Key);
            QCOMPARE(Key->D.ToString10(), std::string("413"));
            QCOMPARE(Key->P->ToString10(), std::string("61"));
            QCOMPARE(Key->Q->ToString10(), std::string("53"));
            QCOMPARE(Key->Crt->DP.ToString10(), std::string("53"));
            QCOMPARE(Key->Crt->DQ.ToString10(), std::string("49"));
            QCOMPARE(Key->Crt->QInv.ToString10(), std::string("38"));
            const TKeyNumbers Numbers = Key->Numbers();
            QVERIFY(Numbers.E->Equal(Dec("17")) && Numbers.D->Equal(Key->D));
        }
        // More than two primes: D, but no P, Q or CRT values.
        const auto Three = RebuildKeySet(Dec("105"), Dec("5"), Decs({"3", "5", "7"}));
        QVERIFY(Three && !Three->P && !Three->Crt);
        QCOMPARE(Three->D.ToString10(), std::string("5"));  // 5 * 5 = 25 = 2 * 12 + 1
    }

    void rebuildRefuses() {
        QVERIFY(!RebuildKeySet(Dec("3233"), Dec("17"), Decs({"61", "59"})));  // not N
        QVERIFY(!RebuildKeySet(Dec("3233"), Dec("15"), Decs({"61", "53"})));  // gcd(15, 780) = 15
        QVERIFY(!RebuildKeySet(Dec("3233"), Dec("17"), {}));
    }

    // The rebuilt D is the one the program's key generation made.
    void rebuildMatchesKeyGeneration() {
        for (const int Bits : {32, 128, 512}) {
            const TOwnKey Own = MakeOwnKey(Bits);
            const auto Key = RebuildKeySet(Own.N, Own.E, {Own.P1, Own.P2});
            QVERIFY(Key);
            QVERIFY2(Key->D.Equal(Own.D), qPrintable(QString::number(Bits)));
        }
    }

    // Each row: the keys, the factoring time (0: the attacks only) and, per
    // key, the method expected to break it ("" for a key that stays whole,
    // "*" for any of the ladder's methods after Fermat).
    void breakKeys() {
        std::mt19937_64 Rng(41);
        const mpz_class Shared = NextPrime(RandomMpz(Rng, 128));
        const mpz_class A = NextPrime(RandomMpz(Rng, 128)), B = NextPrime(RandomMpz(Rng, 128));
        const mpz_class Close = NextPrime(A + (mpz_class(1) << 30));
        const TTestKey Small = MakeTestKey(Rng, 64);
        const TTestKey Normal = MakeTestKey(Rng, 256);
        // Wiener's case: D of 100 bits for a 512-bit N.
        const TTestKey Big = MakeTestKey(Rng, 512);
        mpz_class L;
        mpz_lcm(L.get_mpz_t(), mpz_class(Big.P1 - 1).get_mpz_t(),
                mpz_class(Big.P2 - 1).get_mpz_t());
        mpz_class SmallD = RandomMpz(Rng, 100) | 1, WienerE;
        while (gcd(SmallD, L) != 1) SmallD += 2;
        mpz_invert(WienerE.get_mpz_t(), SmallD.get_mpz_t(), L.get_mpz_t());

        struct TRow {
            const char* Name;
            std::vector<TBreakTarget> Targets;
            double Seconds;
            std::vector<std::string> Methods;
        };
        const std::vector<TRow> Rows = {
            {"two keys sharing a prime",
             {TargetOf("a", Shared, A), TargetOf("b", B, Shared),
              TargetOf("c", Normal.P1, Normal.P2)},
             0,
             {SharedPrimeMethod, SharedPrimeMethod, ""}},
            {"small D", {TBreakTarget{"w", FromMpz(Big.N), FromMpz(WienerE)}}, 0, {WienerMethod}},
            {"normal key, attacks only", {TargetOf("n", Normal.P1, Normal.P2)}, 0, {""}},
            {"close primes", {TargetOf("f", A, Close)}, 1e6, {"fermat"}},
            {"64-bit key", {TargetOf("s", Small.P1, Small.P2)}, 1e6, {"*"}},
        };
        for (const TRow& Row : Rows) {
            TBreakOptions Options;
            Options.TimeLimitSeconds = Row.Seconds;
            TBreakControl Control;
            const auto Outcomes = BreakKeys(Row.Targets, Options, Control);
            QCOMPARE(Outcomes.size(), Row.Targets.size());
            for (size_t i = 0; i < Outcomes.size(); ++i) {
                const QByteArray Where =
                    QByteArray(Row.Name) + ", key " + QByteArray::number(int(i));
                const auto& Broken = Outcomes[i].Broken;
                QVERIFY2(Broken.has_value() == !Row.Methods[i].empty(), Where);
                QVERIFY2(!Outcomes[i].TimedOut, Where);
                if (!Broken) continue;
                const bool Ladder = Row.Methods[i] == "*" &&
                                    FactorMethodFromName(Broken->Method).has_value() &&
                                    Broken->Method != "fermat";
                QVERIFY2(Ladder || Broken->Method == Row.Methods[i],
                         Where + " " + Broken->Method.c_str());
                // The rebuilt key decrypts what its public key encrypted.
                const TRebuiltKey& Key = Broken->Key;
                QVERIFY2(Key.N.Equal(Row.Targets[i].N) && Key.E.Equal(Row.Targets[i].E), Where);
                TLongInteger M(int32_t{12345}), C(M);
                C.PowAndMod(Key.E, Key.N).PowAndMod(Key.D, Key.N);
                QVERIFY2(C.Equal(M), Where);
                QVERIFY2(Key.P && Key.Q && Key.Crt, Where);
                QVERIFY2(Broken->Factors.size() == 2 &&
                             Broken->Factors[0].Prime.LessThan(Broken->Factors[1].Prime),
                         Where);
                QVERIFY2(!Outcomes[i].Steps.empty() && Outcomes[i].Steps.back().Found, Where);
            }
        }
    }

    // Cancel from the progress report at each attack's start and at the
    // factoring's first report: the run ends with EFactorCancelled.
    void cancelAtEachStage() {
        std::mt19937_64 Rng(42);
        const TTestKey One = MakeTestKey(Rng, 200), Two = MakeTestKey(Rng, 200);
        const std::vector<TBreakTarget> Targets = {TargetOf("1", One.P1, One.P2),
                                                   TargetOf("2", Two.P1, Two.P2)};
        for (const std::string Stage : {SharedPrimeMethod, WienerMethod, "factoring"}) {
            TBreakControl Control;
            Control.OnProgress = [&](const TBreakProgress& Progress) {
                const bool Factoring = Progress.Factoring.Method != TFactorMethod::Auto;
                if (Factoring ? Stage == "factoring" : Progress.Factoring.Stage == Stage)
                    Control.Cancel();
            };
            TBreakOptions Options;
            Options.TimeLimitSeconds = 1e6;
            QVERIFY_THROWS_EXCEPTION(EFactorCancelled, BreakKeys(Targets, Options, Control));
            QVERIFY(Control.Cancelled());
        }
    }
};

QTEST_GUILESS_MAIN(TBreakWorkTest)
#include "BreakWorkTest.moc"
