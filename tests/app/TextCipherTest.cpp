// Text encrypted block by block with a workbench key set and decrypted back,
// without a window: known answers worked by hand, round trips in every text
// form against GMP's powers, refused cipher lines, and a stop between blocks.
#include <gmpxx.h>

#include <QtTest>

#include "GmpOracle.h"
#include "KeyFromNumbers.h"
#include "TaskControl.h"
#include "TextCipher.h"

Q_DECLARE_METATYPE(TTextCoding)

namespace {

TWorkKey KeyOf(const char* P, const char* Q, const char* E) {
    const TKeyDerivation Derivation = DeriveKey({TKeyEntryKind::PrimesAndE,
                                                 QString::fromLatin1(P),
                                                 QString::fromLatin1(Q),
                                                 {},
                                                 QString::fromLatin1(E),
                                                 {}});
    if (!Derivation.Key) qFatal("no key from %s, %s, %s", P, Q, E);
    return *Derivation.Key;
}

QStringList Decimal(const std::vector<TTextBlock>& Blocks, bool Cipher) {
    QStringList Texts;
    for (const TTextBlock& B : Blocks)
        Texts << QString::fromStdString((Cipher ? B.C : B.M).ToString10());
    return Texts;
}

}  // namespace

class TTextCipherTest : public QObject {
    Q_OBJECT

private slots:
    // 61 * 53, E 17: "AB" in ASCII codes is one character a block (65066
    // is not below 3233): 65 -> 2790 and 66 -> 524, and back.
    void knownAnswers() {
        const TWorkKey Key = KeyOf("61", "53", "17");
        const TTextCipher Sent = EncryptText(QStringLiteral("AB"), TTextCoding::AsciiCodes, Key);
        QCOMPARE(Sent.Text, std::optional<QString>(QStringLiteral("AB")));
        QCOMPARE(Decimal(Sent.Blocks, false), (QStringList{"65", "66"}));
        QCOMPARE(Decimal(Sent.Blocks, true), (QStringList{"2790", "524"}));
        QCOMPARE(Sent.Blocks[0].Text, QStringLiteral("A"));

        const TTextCipher Back =
            DecryptText(QStringLiteral("2790\r\n\n  524  \n"), TTextCoding::AsciiCodes, Key);
        QCOMPARE(Back.BadLine, 0);
        QCOMPARE(Back.Text, std::optional<QString>(QStringLiteral("AB")));
        QCOMPARE(Decimal(Back.Blocks, false), (QStringList{"65", "66"}));
        QCOMPARE(Decimal(Back.Blocks, true), (QStringList{"2790", "524"}));
    }

    // Every form, with texts longer than a block: each block is below N, its
    // cipher value is M^E mod N as GMP computes it, and decryption of the
    // cipher lines gives the text back.
    void roundTrips_data() {
        QTest::addColumn<TTextCoding>("Coding");
        QTest::addColumn<QString>("Text");
        QTest::newRow("String") << TTextCoding::String << QStringLiteral("Grüße aus 東京 🙂");
        QTest::newRow("UTF-8") << TTextCoding::Utf8 << QStringLiteral("Grüße aus 東京 🙂");
        QTest::newRow("ASCII") << TTextCoding::AsciiCodes
                               << QStringLiteral("Attack at dawn, 06:00!");
        QTest::newRow("one character") << TTextCoding::Utf8 << QStringLiteral("x");
    }
    void roundTrips() {
        QFETCH(TTextCoding, Coding);
        QFETCH(QString, Text);
        // 65537 * 65539: 33 bits, a few bytes a block.
        const TWorkKey Key = KeyOf("65537", "65539", "65537");
        const TTextCipher Sent = EncryptText(Text, Coding, Key);
        QVERIFY(Sent.Text);
        QVERIFY(!Sent.Blocks.empty());
        const mpz_class N = ToMpz(Key.N), E = ToMpz(Key.E);
        QStringList Lines;
        for (const TTextBlock& B : Sent.Blocks) {
            QVERIFY(B.M.LessThan(Key.N));
            mpz_class C;
            mpz_powm(C.get_mpz_t(), ToMpz(B.M).get_mpz_t(), E.get_mpz_t(), N.get_mpz_t());
            QCOMPARE(ToMpz(B.C), C);
            Lines << QString::fromStdString(B.C.ToString10());
        }
        const TTextCipher Back = DecryptText(Lines.join(QLatin1Char('\n')), Coding, Key);
        QCOMPARE(Back.Text, std::optional<QString>(Text));
        QCOMPARE(Decimal(Back.Blocks, false), Decimal(Sent.Blocks, false));
    }

    // A cipher line that is no number, or not below N, is named by its line
    // (empty lines counted); a text the form cannot hold is refused.
    void refusals_data() {
        QTest::addColumn<QString>("Lines");
        QTest::addColumn<int>("BadLine");
        QTest::newRow("letters") << QStringLiteral("2790\nxyz") << 2;
        QTest::newRow("N itself") << QStringLiteral("\n3233") << 2;
        QTest::newRow("negative") << QStringLiteral("-5") << 1;
        QTest::newRow("hex below N") << QStringLiteral("0xAE6\n0x20C") << 0;
    }
    void refusals() {
        QFETCH(QString, Lines);
        QFETCH(int, BadLine);
        const TWorkKey Key = KeyOf("61", "53", "17");
        const TTextCipher Back = DecryptText(Lines, TTextCoding::AsciiCodes, Key);
        QCOMPARE(Back.BadLine, qsizetype(BadLine));
        QCOMPARE(Back.Text.has_value(), BadLine == 0);
        if (BadLine == 0) QCOMPARE(*Back.Text, QStringLiteral("AB"));
    }
    void textTheFormCannotHold() {
        const TWorkKey Key = KeyOf("61", "53", "17");
        const TTextCipher Sent = EncryptText(QStringLiteral("Aé"), TTextCoding::AsciiCodes, Key);
        QVERIFY(!Sent.Text);
        QVERIFY(Sent.Blocks.empty());
        QCOMPARE(Sent.Refusal.Kind, TTextRefusalKind::NotAscii);
        QCOMPARE(Sent.Refusal.Position, qsizetype(1));
    }

    // Poll runs before each block's power: a stop after the first block
    // ends the work there.
    void stopsBetweenBlocks() {
        const TWorkKey Key = KeyOf("61", "53", "17");
        int Polls = 0;
        const TWorkPoll Poll = [&Polls] {
            if (++Polls == 2) throw ETaskCancelled();
        };
        QVERIFY_THROWS_EXCEPTION(
            ETaskCancelled, EncryptText(QStringLiteral("ABC"), TTextCoding::AsciiCodes, Key, Poll));
        QCOMPARE(Polls, 2);
    }
};

QTEST_GUILESS_MAIN(TTextCipherTest)

#include "TextCipherTest.moc"
