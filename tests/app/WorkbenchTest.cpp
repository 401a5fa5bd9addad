// The workbench's work layer without a window: key sets from the user's own
// numbers against answers worked by hand, each refusal with its text, the
// square-and-multiply rows and the CRT path against GMP, text as numbers
// against Python's conversions, and the worksheet.
#include <gmpxx.h>

#include <QRegularExpression>
#include <QTest>
#include <random>

#include "GmpOracle.h"
#include "KeyFromNumbers.h"
#include "LangTable.h"
#include "PowerSteps.h"
#include "TestKeys.h"
#include "TextBlocks.h"
#include "Worksheet.h"

Q_DECLARE_METATYPE(TKeyEntryKind)
Q_DECLARE_METATYPE(TTextCoding)

namespace {

TLongInteger L(const char* Decimal) {
    TLongInteger Value;
    Value.FromString10(Decimal);
    return Value;
}
QString Dec(const TLongInteger& Value) { return QString::fromStdString(Value.ToString10()); }

QString English(const char* Key) { return LangTableText(QStringLiteral("en"), QLatin1String(Key)); }

TKeyEntry Entry(TKeyEntryKind Kind, const QString& A, const QString& B, const QString& E) {
    TKeyEntry Entry;
    Entry.Kind = Kind;
    Entry.E = E;
    switch (Kind) {
        case TKeyEntryKind::PrimesAndE:
            Entry.P = A, Entry.Q = B;
            break;
        case TKeyEntryKind::ModulusEAndD:
            Entry.N = A, Entry.D = B;
            break;
        case TKeyEntryKind::ModulusEAndPrime:
            Entry.N = A, Entry.P = B;
            break;
    }
    return Entry;
}

TWorkKey KeyOf(const TKeyEntry& Entry) {
    const TKeyDerivation Derived = DeriveKey(Entry);
    if (!Derived.Key) qFatal("no key from the entry");
    return *Derived.Key;
}

QString Lines(const TKeyDerivation& Derived) {
    QStringList Lines;
    for (const TNumbersRefusal& Refusal : Derived.Refusals)
        Lines << NumbersRefusalLine(English, Refusal);
    return Lines.join(QLatin1Char('\n'));
}

// Two primes of Bits bits each, made with GMP.
std::pair<mpz_class, mpz_class> GmpPrimes(std::mt19937_64& Rng, int Bits) {
    mpz_class P, Q;
    mpz_nextprime(P.get_mpz_t(), RandomMpz(Rng, Bits).get_mpz_t());
    do mpz_nextprime(Q.get_mpz_t(), RandomMpz(Rng, Bits).get_mpz_t());
    while (Q == P);
    return {P, Q};
}

}  // namespace

class TWorkbenchTest : public QObject {
    Q_OBJECT

private slots:
    // The classic examples worked by hand, each entered in all three ways
    // and in hexadecimal: the same key set every time.
    void knownAnswers_data() {
        QTest::addColumn<QString>("P");
        QTest::addColumn<QString>("Q");
        QTest::addColumn<QString>("E");
        QTest::addColumn<QString>("N");
        QTest::addColumn<QString>("Phi");
        QTest::addColumn<QString>("Lambda");
        QTest::addColumn<QString>("DPhi");
        QTest::addColumn<QString>("DLambda");
        QTest::addColumn<QString>("M");
        QTest::addColumn<QString>("C");
        QTest::newRow("61 53 17") << "61"
                                  << "53"
                                  << "17"
                                  << "3233"
                                  << "3120"
                                  << "780"
                                  << "2753"
                                  << "413"
                                  << "65"
                                  << "2790";
        QTest::newRow("3 11 7") << "3"
                                << "11"
                                << "7"
                                << "33"
                                << "20"
                                << "10"
                                << "3"
                                << "3"
                                << "2"
                                << "29";
        QTest::newRow("5 11 3") << "5"
                                << "11"
                                << "3"
                                << "55"
                                << "40"
                                << "20"
                                << "27"
                                << "7"
                                << "8"
                                << "17";
        QTest::newRow("2 5 3") << "2"
                               << "5"
                               << "3"
                               << "10"
                               << "4"
                               << "4"
                               << "3"
                               << "3"
                               << "7"
                               << "3";
    }
    void knownAnswers() {
        QFETCH(QString, P);
        QFETCH(QString, Q);
        QFETCH(QString, E);
        QFETCH(QString, N);
        QFETCH(QString, Phi);
        QFETCH(QString, Lambda);
        QFETCH(QString, DPhi);
        QFETCH(QString, DLambda);
        QFETCH(QString, M);
        QFETCH(QString, C);
        const auto Hex = [](const QString& Decimal) {
            return QStringLiteral("0x") + QString::number(Decimal.toLongLong(), 16);
        };
        const TKeyEntry Entries[] = {
            Entry(TKeyEntryKind::PrimesAndE, P, Q, E),
            Entry(TKeyEntryKind::PrimesAndE, Hex(P), Hex(Q), Hex(E)),
            Entry(TKeyEntryKind::ModulusEAndD, N, DPhi, E),
            Entry(TKeyEntryKind::ModulusEAndD, Hex(N), DLambda, E),
            Entry(TKeyEntryKind::ModulusEAndPrime, N, Q, E),
        };
        for (const TKeyEntry& Each : Entries) {
            const TKeyDerivation Derived = DeriveKey(Each);
            QVERIFY2(Derived.Key, qPrintable(Lines(Derived)));
            const TWorkKey& K = *Derived.Key;
            QCOMPARE(Dec(K.N), N);
            QCOMPARE(QSet<QString>({Dec(K.P), Dec(K.Q)}), QSet<QString>({P, Q}));
            QCOMPARE(Dec(K.Phi), Phi);
            QCOMPARE(Dec(K.Lambda), Lambda);
            QCOMPARE(Dec(K.E), E);
            QCOMPARE(Dec(K.DPhi), DPhi);
            QCOMPARE(Dec(K.DLambda), DLambda);
            // The Euclid tables end in a zero remainder after gcd 1, whose T
            // is D up to a multiple of the modulus.
            for (const auto* Table : {&K.EuclidLambda, &K.EuclidPhi}) {
                QVERIFY(Table->size() >= 3);
                QVERIFY(Table->back().R.IsZero());
                QCOMPARE(Dec((*Table)[Table->size() - 2].R), QStringLiteral("1"));
            }
            const TBlockWorking Working = BlockWorkingOf(K, L(M.toLatin1()));
            QCOMPARE(Dec(Working.Encrypt.Result), C);
            QCOMPARE(Dec(Working.DecryptPlain.Result), M);
            QCOMPARE(Dec(Working.DecryptPrimes.M), M);
            QVERIFY(Working.BothGiveM && Working.SignatureHolds);
        }
    }

    // The CRT values of the textbook key (61, 53, 17), and the key as the
    // window loads it.
    void crtValuesOfTheTextbookKey() {
        const TWorkKey K = KeyOf(Entry(TKeyEntryKind::PrimesAndE, "61", "53", "17"));
        QCOMPARE(Dec(K.Crt.DP), QStringLiteral("53"));
        QCOMPARE(Dec(K.Crt.DQ), QStringLiteral("49"));
        QCOMPARE(Dec(K.Crt.QInv), QStringLiteral("38"));
        const TKeyNumbers ByLambda = KeyNumbersOf(K), ByPhi = KeyNumbersOf(K, true);
        QCOMPARE(Dec(*ByLambda.D), QStringLiteral("413"));
        QCOMPARE(Dec(*ByPhi.D), QStringLiteral("2753"));
        QCOMPARE(Dec(*ByPhi.P), QStringLiteral("61"));
        QCOMPARE(Dec(*ByPhi.Q), QStringLiteral("53"));
    }

    // Every refusal, with the line the user reads.
    void refusals_data() {
        QTest::addColumn<TKeyEntryKind>("Kind");
        QTest::addColumn<QString>("A");
        QTest::addColumn<QString>("B");
        QTest::addColumn<QString>("E");
        QTest::addColumn<QString>("Expected");
        using K = TKeyEntryKind;
        const QString Big1 = "1208925819614629174706189", Big2 = "1208925819614629174706261";
        const QString BigN = Dec(L(Big1.toLatin1()).Multiply(L(Big2.toLatin1())));
        QTest::newRow("not prime") << K::PrimesAndE << "91"
                                   << "53"
                                   << "17"
                                   << "91 is not prime: 7 × 13";
        QTest::newRow("not prime, rho") << K::PrimesAndE << "61"
                                        << "4611685975477714963"
                                        << "17"
                                        << "4611685975477714963 is not prime: 2147483629 × "
                                           "2147483647";
        QTest::newRow("large composite") << K::PrimesAndE << "61" << BigN << "17"
                                         << "Q is not prime";
        QTest::newRow("same primes") << K::PrimesAndE << "61"
                                     << "0x3D"
                                     << "17"
                                     << "P = Q = 61: the two primes must be different";
        QTest::newRow("E even") << K::PrimesAndE << "61"
                                << "53"
                                << "16"
                                << "E = 16 is even, and so is φ(N) = 3120: gcd(E, φ(N)) = 16, "
                                   "gcd(E, λ(N)) = 4. The next E that works is 17.";
        QTest::newRow("E not coprime")
            << K::PrimesAndE << "61"
            << "53"
            << "3"
            << "E = 3 is not coprime to φ(N) = 3120 and λ(N) = 780: gcd(E, φ(N)) = 3, "
               "gcd(E, λ(N)) = 3. The next E that works is 7.";
        QTest::newRow("E not below phi") << K::PrimesAndE << "61"
                                         << "53"
                                         << "3121"
                                         << "E = 3121 is not below φ(N) = 3120. The next E that "
                                            "works is 7.";
        QTest::newRow("no E at all") << K::PrimesAndE << "2"
                                     << "3"
                                     << "3"
                                     << "E = 3 is not below φ(N) = 2. No E works with these "
                                        "primes.";
        QTest::newRow("D not inverse") << K::ModulusEAndD << "3233"
                                       << "2752"
                                       << "17"
                                       << "D = 2752 does not invert E modulo λ(N) = 780: E × D "
                                          "mod λ(N) = 764";
        QTest::newRow("prime not dividing") << K::ModulusEAndPrime << "3233"
                                            << "7"
                                            << "17"
                                            << "P = 7 does not divide N = 3233: N mod P = 6";
        QTest::newRow("N/P not prime") << K::ModulusEAndPrime << "3731"
                                       << "41"
                                       << "17"
                                       << "91 is not prime: 7 × 13";
        QTest::newRow("P is N") << K::ModulusEAndPrime << "3229"
                                << "3229"
                                << "17"
                                << "Q = 1 is too small: it must be at least 2";
        QTest::newRow("N prime") << K::ModulusEAndD << "3229"
                                 << "5"
                                 << "17"
                                 << "N = 3229 is prime, not a product of two primes";
        QTest::newRow("N three primes") << K::ModulusEAndD << "1155"
                                        << "7"
                                        << "7"
                                        << "N = 1155 = 3 × 385 is not a product of two different "
                                           "primes";
        QTest::newRow("no primes from D") << K::ModulusEAndD << BigN << "12345"
                                          << "65537"
                                          << "N, E and D do not belong together: they give no "
                                             "two primes of N";
        QTest::newRow("missing") << K::PrimesAndE << "61"
                                 << " "
                                 << "17"
                                 << "Q is missing";
        QTest::newRow("not a number") << K::PrimesAndE << "6l"
                                      << "53"
                                      << "17"
                                      << "P: \"6l\" is not a decimal number or a hexadecimal "
                                         "number after 0x";
        QTest::newRow("signed") << K::PrimesAndE << "-61"
                                << "53"
                                << "17"
                                << "P: \"-61\" is not a decimal number or a hexadecimal number "
                                   "after 0x";
        QTest::newRow("prime too small") << K::PrimesAndE << "1"
                                         << "53"
                                         << "17"
                                         << "P = 1 is too small: it must be at least 2";
        QTest::newRow("E too small") << K::PrimesAndE << "61"
                                     << "53"
                                     << "1"
                                     << "E = 1 is too small: it must be at least 3";
        QTest::newRow("too large") << K::PrimesAndE << Dec(L("2").Power(L("4096"))) << "53"
                                   << "17"
                                   << "P has more than 4096 bits";
        QTest::newRow("every field") << K::PrimesAndE << "91"
                                     << "0xZZ"
                                     << "4"
                                     << "91 is not prime: 7 × 13\nQ: \"0xZZ\" is not a decimal "
                                        "number or a hexadecimal number after 0x";
    }
    void refusals() {
        QFETCH(TKeyEntryKind, Kind);
        QFETCH(QString, A);
        QFETCH(QString, B);
        QFETCH(QString, E);
        QFETCH(QString, Expected);
        const TKeyDerivation Derived = DeriveKey(Entry(Kind, A, B, E));
        QVERIFY(!Derived.Key);
        QCOMPARE(Lines(Derived), Expected);
    }

    // The refusals read in every language with the numbers in place.
    void refusalInEveryLanguage() {
        const TKeyDerivation Derived =
            DeriveKey(Entry(TKeyEntryKind::PrimesAndE, "91", "53", "17"));
        QCOMPARE(Derived.Refusals.size(), size_t(1));
        for (const char* Code : {"sc", "tc", "en"}) {
            const QString Line = NumbersRefusalLine(
                [&](const char* Key) {
                    return LangTableText(QLatin1String(Code), QLatin1String(Key));
                },
                Derived.Refusals[0]);
            QVERIFY2(Line.contains("91") && Line.contains("7 × 13"), qPrintable(Line));
        }
        QCOMPARE(NumbersRefusalLine([](const char* Key) { return LangTableText("sc", Key); },
                                    Derived.Refusals[0]),
                 QStringLiteral("91 不是素数：7 × 13"));
    }

    // Entries in decimal or after 0x in either case, spaces ignored;
    // anything else is no number.
    void readNumbers_data() {
        QTest::addColumn<QString>("Text");
        QTest::addColumn<QString>("Value");  // empty: refused
        QTest::newRow("decimal") << "3233"
                                 << "3233";
        QTest::newRow("lower hex") << "0xca1"
                                   << "3233";
        QTest::newRow("upper hex") << "0XCA1"
                                   << "3233";
        QTest::newRow("spaces") << " 1 000 003 "
                                << "1000003";
        QTest::newRow("leading zeros") << "007"
                                       << "7";
        QTest::newRow("0x alone") << "0x"
                                  << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("plus") << "+5"
                              << "";
        QTest::newRow("exponent") << "1e3"
                                  << "";
        QTest::newRow("hex digit in decimal") << "12a"
                                              << "";
        QTest::newRow("full-width digit") << "１２"
                                          << "";
    }
    void readNumbers() {
        QFETCH(QString, Text);
        QFETCH(QString, Value);
        const auto Read = ReadWorkNumber(Text);
        QCOMPARE(Read.has_value(), !Value.isEmpty());
        if (Read) QCOMPARE(Dec(*Read), Value);
    }

    // A factor for a readable refusal: trial division for any size, rho
    // below 2^64; none for primes and values below 4.
    void smallFactors_data() {
        QTest::addColumn<QString>("Value");
        QTest::addColumn<bool>("HasFactor");
        QTest::newRow("3") << "3" << false;
        QTest::newRow("4") << "4" << true;
        QTest::newRow("91") << "91" << true;
        QTest::newRow("65521 squared") << "4293001441" << true;
        QTest::newRow("prime near 2^40") << "999999999989" << false;
        QTest::newRow("31-bit primes") << "4611685975477714963" << true;
        QTest::newRow("largest 64-bit prime") << "18446744073709551557" << false;
        QTest::newRow("64-bit semiprime") << "18446743979220271189" << true;
        QTest::newRow("above 2^64, small factor") << "36893488147419103231" << true;
        QTest::newRow("above 2^64, no small factor")
            << "1461501637330902918203684832716283019655932542983" << false;
    }
    void smallFactors() {
        QFETCH(QString, Value);
        QFETCH(bool, HasFactor);
        const TLongInteger V = L(Value.toLatin1());
        const auto Factor = SmallFactorOf(V);
        QCOMPARE(Factor.has_value(), HasFactor);
        if (!Factor) return;
        const mpz_class F = ToMpz(*Factor), Whole = ToMpz(V);
        QVERIFY(F > 1 && F < Whole);
        QVERIFY(mpz_divisible_p(Whole.get_mpz_t(), F.get_mpz_t()));
    }

    // Key sets from GMP primes of several sizes, entered as P, Q, E and as
    // N, E, D: every number against GMP.
    void randomKeysAgainstGmp() {
        std::mt19937_64 Rng(4242);
        for (int Bits : {8, 20, 40, 64, 100, 256}) {
            const auto [P, Q] = GmpPrimes(Rng, Bits);
            const mpz_class N = P * Q, Phi = (P - 1) * (Q - 1);
            mpz_class Lambda;
            mpz_lcm(Lambda.get_mpz_t(), mpz_class(P - 1).get_mpz_t(), mpz_class(Q - 1).get_mpz_t());
            mpz_class E = Bits > 20 ? 65537 : 3;
            while (gcd(E, Phi) != 1) E += 2;
            mpz_class DL, DP;
            mpz_invert(DL.get_mpz_t(), E.get_mpz_t(), Lambda.get_mpz_t());
            mpz_invert(DP.get_mpz_t(), E.get_mpz_t(), Phi.get_mpz_t());
            const auto S = [](const mpz_class& V) { return QString::fromStdString(V.get_str()); };
            for (const TKeyEntry& Each : {Entry(TKeyEntryKind::PrimesAndE, S(P), S(Q), S(E)),
                                          Entry(TKeyEntryKind::ModulusEAndD, S(N), S(DP), S(E))}) {
                const TKeyDerivation Derived = DeriveKey(Each);
                QVERIFY2(Derived.Key, qPrintable(Lines(Derived)));
                const TWorkKey& K = *Derived.Key;
                QCOMPARE(ToMpz(K.N), N);
                QCOMPARE(ToMpz(K.P) * ToMpz(K.Q), N);
                QCOMPARE(ToMpz(K.Lambda), Lambda);
                QCOMPARE(ToMpz(K.DLambda), DL);
                QCOMPARE(ToMpz(K.DPhi), DP);
            }
        }
    }

    // Square and multiply against GMP: each row's value is the base raised
    // to the exponent's bits so far; the counts, the rows kept and the
    // result, for exponents just below, at and above the row limit.
    void powerRowsAgainstGmp() {
        std::mt19937_64 Rng(99);
        for (int Bits : {0, 1, 2, 17, 63, 64, 65, 200}) {
            const mpz_class N = RandomMpz(Rng, 96), Base = RandomMpz(Rng, 120),
                            Exponent = RandomMpz(Rng, Bits);
            const TPowerSteps Steps = PowerStepsOf(FromMpz(Base), FromMpz(Exponent), FromMpz(N));
            mpz_class Expected;
            mpz_powm(Expected.get_mpz_t(), Base.get_mpz_t(), Exponent.get_mpz_t(), N.get_mpz_t());
            QCOMPARE(ToMpz(Steps.Result), Expected);
            QCOMPARE(Steps.Squares, Bits);
            QCOMPARE(Steps.Multiplies, int(mpz_popcount(Exponent.get_mpz_t())));
            const size_t Shown = Bits <= PowerRowsMaxBits ? size_t(Bits) : 2 * PowerEdgeRows;
            QCOMPARE(Steps.Rows.size(), Shown);
            QCOMPARE(Steps.RowsLeftOut, size_t(Bits) - Shown);
            const mpz_class B = Base % N;
            for (const TPowerRow& Row : Steps.Rows) {
                const mpz_class Prefix = Exponent >> Row.BitIndex;
                mpz_class Value;
                mpz_powm(Value.get_mpz_t(), B.get_mpz_t(), Prefix.get_mpz_t(), N.get_mpz_t());
                QCOMPARE(ToMpz(Row.Value), Value);
                QCOMPARE(Row.Bit, bool(mpz_tstbit(Exponent.get_mpz_t(), Row.BitIndex)));
                QCOMPARE(Row.Multiply.has_value(), Row.Bit);
                if (Row.Multiply)
                    QCOMPARE(ToMpz(*Row.Multiply), mpz_class(ToMpz(Row.Square) * B % N));
            }
            if (!Steps.Rows.empty()) QCOMPARE(ToMpz(Steps.Rows.back().Value), Expected);
        }
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 PowerStepsOf(L("2"), L("3"), TLongInteger(int32_t{1})));
    }

    // Decryption by the primes equals the plain power for every block of
    // the tiny keys (the prime 2 among them) and for random blocks of
    // random keys; the signature checks and matches GMP.
    void crtEqualsPlain() {
        for (const auto& [P, Q, E] : {std::tuple{"2", "5", "3"}, std::tuple{"3", "11", "7"},
                                      std::tuple{"61", "53", "17"}}) {
            const TWorkKey K = KeyOf(Entry(TKeyEntryKind::PrimesAndE, P, Q, E));
            const int N = Dec(K.N).toInt();
            for (int M = 0; M < N; ++M) {
                const TBlockWorking W = BlockWorkingOf(K, TLongInteger(int32_t(M)));
                QVERIFY2(W.BothGiveM && W.SignatureHolds, qPrintable(QString::number(M)));
            }
        }
        std::mt19937_64 Rng(7);
        for (int Bits : {64, 128, 512}) {
            const TTestKey T = MakeTestKey(Rng, Bits);
            const TWorkKey K = KeyOf(Entry(TKeyEntryKind::PrimesAndE, Dec(FromMpz(T.P1)),
                                           Dec(FromMpz(T.P2)), Dec(FromMpz(T.E))));
            for (int i = 0; i < 4; ++i) {
                const mpz_class M = RandomMpz(Rng, Bits + 8) % T.N;
                const TBlockWorking W = BlockWorkingOf(K, FromMpz(M));
                mpz_class C, S;
                mpz_powm(C.get_mpz_t(), M.get_mpz_t(), T.E.get_mpz_t(), T.N.get_mpz_t());
                mpz_powm(S.get_mpz_t(), M.get_mpz_t(), T.D.get_mpz_t(), T.N.get_mpz_t());
                QCOMPARE(ToMpz(W.Encrypt.Result), C);
                QCOMPARE(ToMpz(W.Sign.Result), S);
                QCOMPARE(ToMpz(W.DecryptPrimes.M), M);
                QVERIFY(W.BothGiveM && W.SignatureHolds);
            }
        }
        const TWorkKey K = KeyOf(Entry(TKeyEntryKind::PrimesAndE, "61", "53", "17"));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, BlockWorkingOf(K, L("3233")));
    }

    // Whole texts against Python: int.from_bytes(s.encode(), "big"), the
    // memo's UTF-16LE number (int.from_bytes(s.encode("utf-16-le"),
    // "little")) and three-digit ASCII codes; and back.
    void textForms_data() {
        QTest::addColumn<QString>("Text");
        QTest::addColumn<TTextCoding>("Coding");
        QTest::addColumn<QString>("Number");
        using C = TTextCoding;
        QTest::newRow("utf8 Hi") << "Hi" << C::Utf8 << "18537";
        QTest::newRow("utf8 long")
            << "Hello, World!" << C::Utf8 << "5735816763073854918203775149089";
        QTest::newRow("utf8 accent") << "héllo" << C::Utf8 << "115189570366575";
        QTest::newRow("utf8 CJK") << "日本" << C::Utf8 << "253538997804204";
        QTest::newRow("string Hi") << "Hi" << C::String << "6881352";
        QTest::newRow("string accent") << "héllo" << C::String << "2047618991943116718184";
        QTest::newRow("string CJK") << "日本" << C::String << "1730962917";
        QTest::newRow("ascii Hi") << "Hi" << C::AsciiCodes << "72105";
        QTest::newRow("ascii long")
            << "Hello, World!" << C::AsciiCodes << "72101108108111044032087111114108100033";
    }
    void textForms() {
        QFETCH(QString, Text);
        QFETCH(TTextCoding, Coding);
        QFETCH(QString, Number);
        const auto Value = TextToNumber(Text, Coding);
        QVERIFY(Value);
        QCOMPARE(Dec(*Value), Number);
        QCOMPARE(NumberToText(*Value, Coding), std::optional<QString>(Text));
    }

    void textRefusals() {
        TTextRefusal Why;
        QVERIFY(!TextToNumber(QStringLiteral("naïve"), TTextCoding::AsciiCodes, &Why));
        QCOMPARE(Why.Kind, TTextRefusalKind::NotAscii);
        QCOMPARE(Why.Position, qsizetype(2));
        QCOMPARE(TextRefusalLine(English, Why, QStringLiteral("naïve")),
                 QStringLiteral("Character 3 (\"ï\") is not ASCII"));
        // A code above 127, and bytes that are no UTF-8.
        QVERIFY(!NumberToText(L("128"), TTextCoding::AsciiCodes, &Why));
        QCOMPARE(Why.Kind, TTextRefusalKind::NotAText);
        QVERIFY(!NumberToText(L("255"), TTextCoding::Utf8, &Why));
        QCOMPARE(Why.Kind, TTextRefusalKind::NotAText);
        // N = 33 has room for no byte and no character code.
        for (TTextCoding Coding :
             {TTextCoding::String, TTextCoding::Utf8, TTextCoding::AsciiCodes}) {
            QVERIFY(!TextToBlocks(QStringLiteral("A"), Coding, L("33"), &Why));
            QCOMPARE(Why.Kind, TTextRefusalKind::ModulusTooSmall);
        }
        // A block wider than the rest.
        QVERIFY(!BlocksToText({L("300"), L("65")}, TTextCoding::Utf8, L("3233"), &Why));
        QCOMPARE(Why.Kind, TTextRefusalKind::NotAText);
        QCOMPARE(Why.Position, qsizetype(0));
    }

    // Blocks below N, against Python's split of the bytes (or codes), and
    // back through the textbook key set's encryption and decryption.
    void textBlocks_data() {
        QTest::addColumn<TTextCoding>("Coding");
        QTest::addColumn<QString>("N");
        QTest::addColumn<QString>("Blocks");
        using C = TTextCoding;
        QTest::newRow("utf8 3233") << C::Utf8 << "3233"
                                   << "72 101 108 108 111 44 32 87 111 114 108 100 33";
        QTest::newRow("ascii 3233") << C::AsciiCodes << "3233"
                                    << "72 101 108 108 111 44 32 87 111 114 108 100 33";
        QTest::newRow("string 3233") << C::String << "3233"
                                     << "72 0 101 0 108 0 108 0 111 0 44 0 32 0 87 0 111 0 114 0 "
                                        "108 0 100 0 33 0";
        QTest::newRow("utf8 40 bits") << C::Utf8 << "1000036000099"
                                      << "1214606444 1865162839 1869769828 33";
        QTest::newRow("string 40 bits") << C::String << "1000036000099"
                                        << "6619208 7077996 2883695 5701664 7471215 6553708 33";
        QTest::newRow("ascii 40 bits") << C::AsciiCodes << "1000036000099"
                                       << "72101108108 111044032087 111114108100 33";
    }
    void textBlocks() {
        QFETCH(TTextCoding, Coding);
        QFETCH(QString, N);
        QFETCH(QString, Blocks);
        const QString Text = QStringLiteral("Hello, World!");
        const TLongInteger Modulus = L(N.toLatin1());
        const auto Split = TextToBlocks(Text, Coding, Modulus);
        QVERIFY(Split);
        QStringList Got;
        for (const TLongInteger& Block : *Split) {
            QVERIFY(Block.LessThan(Modulus));
            Got << Dec(Block);
        }
        QCOMPARE(Got.join(QLatin1Char(' ')), Blocks);
        QCOMPARE(BlocksToText(*Split, Coding, Modulus), std::optional<QString>(Text));
    }

    // A text of every kind through encryption and decryption block by block.
    void textRoundTripThroughTheKey() {
        const TWorkKey K = KeyOf(Entry(TKeyEntryKind::PrimesAndE, "1000003", "1000033", "65537"));
        const QString Texts[] = {QStringLiteral("RSA: 61 × 53 = 3233, 日本語も"),
                                 QString::fromUtf16(u"A\u0000B", 3), QStringLiteral("x")};
        for (TTextCoding Coding : {TTextCoding::String, TTextCoding::Utf8}) {
            for (const QString& Text : Texts) {
                const auto Blocks = TextToBlocks(Text, Coding, K.N);
                QVERIFY(Blocks);
                std::vector<TLongInteger> Back;
                for (const TLongInteger& Block : *Blocks) {
                    const TBlockWorking W = BlockWorkingOf(K, Block);
                    QVERIFY(W.BothGiveM);
                    Back.push_back(W.DecryptPrimes.M);
                }
                QCOMPARE(BlocksToText(Back, Coding, K.N), std::optional<QString>(Text));
            }
        }
    }

    // The worksheet holds the working; the blank one keeps what was given
    // and leaves out every answer.
    void worksheet() {
        const TWorkKey K = KeyOf(Entry(TKeyEntryKind::PrimesAndE, "61", "53", "17"));
        const TBlockWorking W = BlockWorkingOf(K, L("65"));
        const TTextLookup En = English;
        const QString Plain = WorksheetOf(En, K, W, {TWorksheetFormat::PlainText, false});
        for (const char* Number : {"3233", "3120", "780", "2753", "413", "2790", "53", "49", "38"})
            QVERIFY2(Plain.contains(QLatin1String(Number)), Number);
        QVERIFY(Plain.contains(English("$WbSayDecryptPrimes")));
        // The table's T of the row with remainder 1 is -367: D = -367 mod 780.
        QVERIFY(Plain.contains(QStringLiteral("D = E⁻¹ mod λ(N) = -367 mod 780 = 413\n")));
        QVERIFY(Plain.contains(English("$WbSheetHolds")));
        const QString Blank = WorksheetOf(En, K, W, {TWorksheetFormat::PlainText, true});
        for (const char* Given : {"61", "53", "17", "65"})
            QVERIFY2(Blank.contains(QLatin1String(Given)), Given);
        for (const char* Answer : {"3233", "3120", "780", "2753", "413", "2790"})
            QVERIFY2(!Blank.contains(QLatin1String(Answer)), Answer);
        const QString Markdown = WorksheetOf(En, K, W, {TWorksheetFormat::Markdown, false});
        QVERIFY(Markdown.startsWith(QStringLiteral("# RSA worksheet\n")));
        QVERIFY(Markdown.contains(QStringLiteral("| 1 | 1 | 65 | 65 |")));
        // c_p is written with an escaped underscore, not as emphasis.
        QVERIFY(Markdown.contains(QStringLiteral("c\\_p = c mod P")));
        const QString Html = WorksheetOf(En, K, W, {TWorksheetFormat::Html, false});
        QVERIFY(Html.startsWith(QStringLiteral("<html>")));
        QCOMPARE(Html.count(QStringLiteral("<table")), Html.count(QStringLiteral("</table>")));
        // A long exponent: its first and last rows with the count between.
        std::mt19937_64 Rng(5);
        const TTestKey T = MakeTestKey(Rng, 160);
        const TWorkKey Long = KeyOf(Entry(TKeyEntryKind::PrimesAndE, Dec(FromMpz(T.P1)),
                                          Dec(FromMpz(T.P2)), Dec(FromMpz(T.E))));
        const TBlockWorking LongBlock = BlockWorkingOf(Long, L("12345"));
        const QString LongSheet = WorksheetOf(En, Long, LongBlock, {});
        QVERIFY(LongSheet.contains(
            English("$WbSheetRowsLeftOut").arg(LongBlock.DecryptPlain.RowsLeftOut)));
        const QString Chinese =
            WorksheetOf([](const char* Key) { return LangTableText("tc", Key); }, K, W, {});
        QVERIFY(Chinese.contains(QStringLiteral("中國剩餘定理")));
    }

    // Every workbench text in all three languages with the same places.
    void languageKeys() {
        const QRegularExpression Place(QStringLiteral("%\\d"));
        int Count = 0;
        for (const TLangRow& Row : LangTableRows()) {
            if (!QByteArray(Row.Key).startsWith("$Wb")) continue;
            ++Count;
            QStringList Places[3];
            const char* Texts[] = {Row.Sc, Row.Tc, Row.En};
            for (int i = 0; i < 3; ++i) {
                QVERIFY2(*Texts[i] != '\0', Row.Key);
                auto It = Place.globalMatch(QString::fromUtf8(Texts[i]));
                while (It.hasNext()) Places[i] << It.next().captured();
                Places[i].sort();
            }
            QVERIFY2(Places[0] == Places[2] && Places[1] == Places[2], Row.Key);
        }
        QVERIFY(Count > 0);
    }
};

QTEST_GUILESS_MAIN(TWorkbenchTest)
#include "WorkbenchTest.moc"
