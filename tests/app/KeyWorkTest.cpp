// The memo input check, the key check and the key details, without a
// window; the details against GMP as the independent oracle.
#include <QTest>
#include <stdexcept>
#include <cctype>

#include "EncodingTasks.h"
#include "GmpOracle.h"
#include "KeyCheck.h"
#include "KeyDetails.h"
#include "MemoInput.h"
#include "Prime.h"
#include "TaskControl.h"
#include "TestKeys.h"
#include "TextTask.h"

namespace {

TLongInteger Hex(const char* Text) {
    TLongInteger V;
    V.FromString16(Text);
    return V;
}

// An odd value of at least Bits bits (2^Bits + 1 with Bits a multiple of 4).
TLongInteger OfBits(int Bits) {
    TLongInteger V;
    std::string Digits(static_cast<size_t>(Bits / 4 + 1), '0');
    Digits.front() = Digits.back() = '1';
    V.FromString16(Digits);
    return V;
}

}  // namespace

class TKeyWorkTest : public QObject {
    Q_OBJECT

private slots:
    void memoInput_data() {
        QTest::addColumn<QString>("Text");
        QTest::addColumn<int>("Form");
        QTest::addColumn<int>("Line");  // 0: accepted; -1: no digit
        QTest::addColumn<int>("Column");
        QTest::addColumn<QString>("Char");
        QTest::newRow("hex digits, both cases") << "12aB fF" << 0 << 0 << 0 << "";
        QTest::newRow("hex over lines") << "12\r\nAB\r\n CD\r\n" << 0 << 0 << 0 << "";
        // The reader removes CR LF pairs only: a lone LF or CR inside or
        // after a number would read as zero.
        QTest::newRow("hex lone LF") << "12\n34" << 0 << 1 << 3 << "\n";
        QTest::newRow("hex lone CR") << "12\r34" << 0 << 1 << 3 << "\r";
        QTest::newRow("hex LF CR") << "AB\r\n12\n\r34" << 0 << 2 << 3 << "\n";
        QTest::newRow("hex lone LF at the end") << "1234\n" << 0 << 1 << 5 << "\n";
        QTest::newRow("decimal lone LF") << "12\n34" << 1 << 1 << 3 << "\n";
        QTest::newRow("hex with a bad word") << "12AB zz" << 0 << 1 << 6 << "z";
        QTest::newRow("hex prefix") << "0x1F" << 0 << 1 << 2 << "x";
        QTest::newRow("hex minus") << "-5" << 0 << 1 << 1 << "-";
        QTest::newRow("hex, second line") << "AB\r\n1G" << 0 << 2 << 2 << "G";
        QTest::newRow("hex tab") << "1\t2" << 0 << 1 << 2 << "\t";
        QTest::newRow("hex full-width digit") << "１" << 0 << 1 << 1 << "１";
        QTest::newRow("decimal") << "1234 5678" << 1 << 0 << 0 << "";
        QTest::newRow("decimal minus") << "-5" << 1 << 1 << 1 << "-";
        QTest::newRow("decimal hex digit") << "12A" << 1 << 1 << 3 << "A";
        QTest::newRow("decimal point") << "1.5" << 1 << 1 << 2 << ".";
        QTest::newRow("only spaces") << "  \r\n " << 1 << -1 << 0 << "";
        QTest::newRow("empty memo") << "" << 0 << 0 << 0 << "";
        QTest::newRow("text form takes anything") << "-0x zz" << 2 << 0 << 0 << "";
    }

    void memoInput() {
        QFETCH(QString, Text);
        QFETCH(int, Form);
        QFETCH(int, Line);
        QFETCH(int, Column);
        QFETCH(QString, Char);
        const auto Refusal = CheckMemoInput(Text, Form);
        QCOMPARE(bool(Refusal), Line != 0);
        if (!Refusal) {
            // What the check lets through, the number reader reads as a
            // number: only digits of the form and spaces reach it.
            if (Form == 2) return;
            for (const char C : NumberTextOf(Text))
                QVERIFY2(C == ' ' || (C >= '0' && C <= '9') ||
                             (Form == 0 && std::isxdigit(static_cast<unsigned char>(C))),
                         qPrintable(Text));
            return;
        }
        QCOMPARE(Refusal->NoDigit, Line == -1);
        if (Line > 0) {
            QCOMPARE(Refusal->Line, Line);
            QCOMPARE(Refusal->Column, Column);
            QCOMPARE(QString(Refusal->Char), Char);
        }
    }

    // What each request may use after each kind of load: a broken key only
    // when E and D were given together with N; an exponent or primes left
    // from an earlier N are told apart; keys beyond the bound are not raised
    // to at all.
    void keyCheck() {
        const TOwnKey K = MakeOwnKey(128, 40);
        const TOwnKey Other = MakeOwnKey(128, 40);
        using O = std::optional<TLongInteger>;
        const TLongInteger Huge = OfBits(KeyCheckMaxBits + 4);
        const TLongInteger HugeE = OfBits(200000);
        enum : int { Match, Broken, ExponentEarlier, Unchecked };
        struct TCase {
            const char* Name;
            O N, E, D, P1, P2;
            bool EWithN, DWithN;
            int Verdict;
            bool PrimesEarlier, Ask;
            TKeyCheckSkip Skip;
        };
        const auto None = TKeyCheckSkip::None;
        const TCase Cases[] = {
            {"whole set", K.N, K.E, K.D, K.P1, K.P2, true, true, Match, false, false, None},
            {"no primes shown", K.N, K.E, K.D, {}, {}, true, true, Match, false, false, None},
            {"nothing but N", K.N, {}, {}, {}, {}, true, true, Unchecked, false, false, None},
            {"both keys of another set, old primes", Other.N, Other.E, Other.D, K.P1, K.P2, true,
             true, Match, true, false, None},
            {"public key of another set", Other.N, Other.E, K.D, K.P1, K.P2, true, false,
             ExponentEarlier, true, true, None},
            {"private key of another set",
             Other.N,
             K.E,
             Other.D,
             {},
             {},
             false,
             true,
             ExponentEarlier,
             false,
             false,
             None},
            {"new N and E, old primes, no D",
             Other.N,
             Other.E,
             {},
             K.P1,
             K.P2,
             true,
             false,
             Unchecked,
             true,
             false,
             None},
            {"D off by one",
             K.N,
             K.E,
             TLongInteger(K.D).Add(TLongInteger(1)),
             {},
             {},
             true,
             true,
             Broken,
             false,
             true,
             None},
            {"primes of another set", K.N, K.E, K.D, Other.P1, K.P2, true, true, Match, true, false,
             None},
            {"primes larger than N", K.N, K.E, K.D, Huge, K.P2, true, true, Match, true, false,
             None},
            {"zero D", K.N, K.E, TLongInteger(), {}, {}, true, true, Unchecked, false, false, None},
            {"N above the bound", Huge, K.E, K.D, K.P1, K.P2, true, true, Unchecked, false, false,
             TKeyCheckSkip::ModulusTooLarge},
            {"E far larger than N",
             K.N,
             HugeE,
             K.D,
             {},
             {},
             true,
             true,
             Unchecked,
             false,
             false,
             TKeyCheckSkip::ELargerThanN},
            {"D far larger than N",
             K.N,
             K.E,
             HugeE,
             {},
             {},
             true,
             true,
             Unchecked,
             false,
             false,
             TKeyCheckSkip::DLargerThanN},
        };
        for (const TCase& C : Cases) {
            const TKeyCheck Check =
                CheckKeySet(TKeySetParts{C.N, C.E, C.D, C.P1, C.P2, C.EWithN, C.DWithN});
            const int Verdict = !Check.ExponentsChecked   ? Unchecked
                                : Check.Broken()          ? Broken
                                : Check.ExponentEarlier() ? ExponentEarlier
                                                          : Match;
            QVERIFY2(Verdict == C.Verdict, C.Name);
            QVERIFY2(Check.PrimesEarlier() == C.PrimesEarlier, C.Name);
            QVERIFY2(Check.AskBeforeDecryption() == C.Ask, C.Name);
            QVERIFY2(Check.Skipped == C.Skip, C.Name);
        }
        // D modulo phi(N) works as well as D modulo lambda(N).
        TLongInteger Phi(K.P1);
        Phi.Subtract(TLongInteger(1)).Multiply(TLongInteger(K.P2).Subtract(TLongInteger(1)));
        QVERIFY(CheckKeySet(K.N, K.E, ModularInverse(K.E, Phi), {}, {}).Matches());
    }

    // The details stay bounded: nothing beyond N above the bound, no
    // exponent with more bits than N, no Euclid table beyond its rows; a
    // poll that throws stops the recovery of the primes.
    void detailsBounded() {
        const TOwnKey K = MakeOwnKey(64, 40);
        const TLongInteger HugeN = OfBits(4000000);
        const TLongInteger HugeE = OfBits(5000000);

        const TKeyDetails Big = KeyDetailsOf(HugeN, K.E, K.D, K.P1, K.P2);
        QVERIFY(Big.ModulusTooLarge && !Big.E && !Big.D && !Big.P1 && Big.Euclid.empty());

        const TKeyDetails WithHugeE = KeyDetailsOf(K.N, HugeE, K.D, K.P1, K.P2);
        QVERIFY(WithHugeE.EDropped && !WithHugeE.E && WithHugeE.Euclid.empty());
        QVERIFY(WithHugeE.P1 && WithHugeE.Crt);  // what D and the primes give stays
        const TKeyDetails WithHugeD = KeyDetailsOf(K.N, K.E, HugeE, std::nullopt, std::nullopt);
        QVERIFY(WithHugeD.DDropped && !WithHugeD.D && !WithHugeD.P1);  // no recovery tried

        // 89 / 55: consecutive Fibonacci numbers give the longest table.
        const auto Rows = EuclidTable(TLongInteger(89), TLongInteger(55));
        QCOMPARE(Rows.size(), size_t{11});
        const auto Cut = EuclidTable(TLongInteger(89), TLongInteger(55), 5);
        QCOMPARE(Cut.size(), size_t{5});
        QVERIFY(!Cut.back().R.IsZero());

        // Primes left from an earlier N are reported as such, and the
        // recovery checks the poll.
        const TOwnKey Other = MakeOwnKey(64, 40);
        const TKeyDetails Recovered = KeyDetailsOf(K.N, K.E, K.D, Other.P1, Other.P2);
        QVERIFY(Recovered.PrimesEarlier && Recovered.PrimesRecovered);
        int Polls = 0;
        bool Stopped = false;
        try {
            KeyDetailsOf(K.N, K.E, K.D, std::nullopt, std::nullopt, [&Polls] {
                if (++Polls == 1) throw std::runtime_error("stop");
            });
        } catch (const std::runtime_error&) {
            Stopped = true;
        }
        QVERIFY(Stopped);
        QCOMPARE(Polls, 1);
    }

    // A cancel reaches the preparation of a decryption: the primality tests
    // of shown primes and the recovery of unknown ones poll between their
    // steps, and a poll that throws at any of them stops the preparation.
    void decryptionPreparationCancels() {
        const TOwnKey K = MakeOwnKey(64, 40);
        const TLongInteger Zero;
        const TEncodingKeys Shown{K.P1, K.P2, K.E, K.D, K.N};
        const TEncodingKeys Unknown{Zero, Zero, K.E, K.D, K.N};
        TTaskControl Cancelled;
        Cancelled.Cancel();
        for (const TEncodingKeys* Keys : {&Shown, &Unknown}) {
            TTaskControl Running;
            QVERIFY(PowerFor(false, *Keys, &Running).UsesPrimes());
            QVERIFY_THROWS_EXCEPTION(ETaskCancelled, PowerFor(false, *Keys, &Cancelled));
            int Calls = 0;
            TBlockPower::Private(Keys->P1, Keys->P2, K.E, K.D, K.N, [&Calls] { ++Calls; });
            QVERIFY(Calls > 1);
            // The recovery tries random bases: only its first poll is at a
            // known point.
            const std::vector<int> StopAts =
                Keys == &Shown ? std::vector<int>{1, Calls / 2, Calls} : std::vector<int>{1};
            for (const int StopAt : StopAts) {
                int Count = 0;
                QVERIFY_THROWS_EXCEPTION(
                    ETaskCancelled,
                    TBlockPower::Private(Keys->P1, Keys->P2, K.E, K.D, K.N, [&Count, StopAt] {
                        if (++Count == StopAt) throw ETaskCancelled();
                    }));
            }
        }
        // Encryption has nothing to prepare.
        QVERIFY(!PowerFor(true, Shown, &Cancelled).UsesPrimes());
    }

    // phi, lambda, the CRT values and both inverses against GMP; the Euclid
    // table's rows each satisfy lambda * s + E * t = r.
    void details_data() {
        QTest::addColumn<int>("PrimeBits");
        QTest::addColumn<bool>("ShowPrimes");
        QTest::newRow("64-bit primes shown") << 64 << true;
        QTest::newRow("512-bit primes recovered") << 512 << false;
    }

    void details() {
        QFETCH(int, PrimeBits);
        QFETCH(bool, ShowPrimes);
        const TOwnKey K = MakeOwnKey(PrimeBits, 40);
        const TKeyDetails Dt = ShowPrimes ? KeyDetailsOf(K.N, K.E, K.D, K.P1, K.P2)
                                          : KeyDetailsOf(K.N, K.E, K.D, std::nullopt, std::nullopt);
        QVERIFY(Dt.P1 && Dt.P2 && Dt.Phi && Dt.Lambda && Dt.Crt && Dt.DLambda && Dt.DPhi);
        QCOMPARE(Dt.PrimesRecovered, !ShowPrimes);
        const mpz_class P = ToMpz(*Dt.P1), Q = ToMpz(*Dt.P2), E = ToMpz(K.E), D = ToMpz(K.D);
        QVERIFY(P * Q == ToMpz(K.N));
        const mpz_class Phi = (P - 1) * (Q - 1);
        mpz_class Lambda, DLambda, DPhi, QInv;
        mpz_lcm(Lambda.get_mpz_t(), mpz_class(P - 1).get_mpz_t(), mpz_class(Q - 1).get_mpz_t());
        mpz_invert(DLambda.get_mpz_t(), E.get_mpz_t(), Lambda.get_mpz_t());
        mpz_invert(DPhi.get_mpz_t(), E.get_mpz_t(), Phi.get_mpz_t());
        mpz_invert(QInv.get_mpz_t(), Q.get_mpz_t(), P.get_mpz_t());
        QVERIFY(ToMpz(*Dt.Phi) == Phi);
        QVERIFY(ToMpz(*Dt.Lambda) == Lambda);
        QVERIFY(ToMpz(*Dt.DLambda) == DLambda);
        QVERIFY(DLambda == D);  // the key's D is the one modulo lambda
        QVERIFY(ToMpz(*Dt.DPhi) == DPhi);
        QVERIFY(ToMpz(Dt.Crt->DP) == D % (P - 1));
        QVERIFY(ToMpz(Dt.Crt->DQ) == D % (Q - 1));
        QVERIFY(ToMpz(Dt.Crt->QInv) == QInv);
        QVERIFY(Dt.Euclid.size() >= 3);
        QVERIFY(ToMpz(Dt.Euclid[0].R) == Lambda && ToMpz(Dt.Euclid[1].R) == E);
        QVERIFY(Dt.Euclid.back().R.IsZero());
        for (size_t i = 0; i < Dt.Euclid.size(); ++i) {
            const TEuclidRow& Row = Dt.Euclid[i];
            QVERIFY(Lambda * ToMpz(Row.S) + E * ToMpz(Row.T) == ToMpz(Row.R));
            if (i + 2 < Dt.Euclid.size())
                QVERIFY(ToMpz(Row.R) - ToMpz(Dt.Euclid[i + 1].Q) * ToMpz(Dt.Euclid[i + 1].R) ==
                        ToMpz(Dt.Euclid[i + 2].R));
        }
    }

    void detailsWithoutPrimes() {
        const TOwnKey K = MakeOwnKey(64, 40);
        // No E: nothing to recover from; primes that are not of N are not used.
        const TKeyDetails Dt = KeyDetailsOf(K.N, std::nullopt, K.D, Hex("3"), Hex("5"));
        QVERIFY(!Dt.P1 && !Dt.Phi && !Dt.Crt && Dt.Euclid.empty());
        QCOMPARE(Dt.N.ToString16(), K.N.ToString16());
    }

    void euclidTableSmall() {
        // lambda = 20, E = 7: 20 = 2*7 + 6, 7 = 1*6 + 1, 6 = 6*1 + 0; D = 3.
        const auto Rows = EuclidTable(Hex("14"), Hex("7"));
        QStringList Text;
        for (const TEuclidRow& R : Rows)
            Text << QString::fromStdString(R.R.ToString10() + " " + R.Q.ToString10() + " " +
                                           R.S.ToString10() + " " + R.T.ToString10());
        QCOMPARE(Text, (QStringList{"20 0 1 0", "7 2 0 1", "6 1 1 -2", "1 6 -1 3", "0 0 7 -20"}));
    }
};

QTEST_GUILESS_MAIN(TKeyWorkTest)
#include "KeyWorkTest.moc"
