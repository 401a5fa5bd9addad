// The factor command of the real executable: the factors against GMP in both
// outputs, the refusals with their exit statuses, a single method that
// cannot finish, and a run cancelled by SIGINT or SIGTERM at a known stage
// through the hidden seam option.
#include <gmpxx.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <random>

#include "GmpOracle.h"
#include "ToolRun.h"

namespace {

// The factor command, run in the test's working folder.
TRun RunFactor(const QStringList& Arguments) {
    return RunTool(QDir::currentPath(), QStringList{QStringLiteral("factor")} + Arguments);
}

mpz_class Prime(std::mt19937_64& Rng, int Bits) {
    mpz_class p;
    const mpz_class a = RandomMpz(Rng, Bits);
    mpz_nextprime(p.get_mpz_t(), a.get_mpz_t());
    return p;
}

}  // namespace

class TFactorCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void jsonFactorsMatchGmp_data() {
        QTest::addColumn<QString>("Method");
        QTest::addColumn<int>("Bits");
        QTest::newRow("auto") << "auto" << 90;
        QTest::newRow("qs") << "qs" << 100;
        QTest::newRow("rho") << "rho" << 60;
        QTest::newRow("ecm") << "ecm" << 70;
    }
    void jsonFactorsMatchGmp() {
        QFETCH(QString, Method);
        QFETCH(int, Bits);
        std::mt19937_64 Rng(Bits);
        const mpz_class P = Prime(Rng, Bits / 2), Q = Prime(Rng, Bits - Bits / 2);
        // Written in hexadecimal, with a square of 3 in front.
        const mpz_class N = 9 * P * Q;
        const TRun Run = RunFactor({QStringLiteral("0x") + QString::fromStdString(N.get_str(16)),
                                    "--method", Method, "--threads", "2", "--json"});
        QCOMPARE(Run.ExitCode, 0);
        const QJsonObject Json = Run.Json();
        const QJsonArray Factors = Json.value("factors").toArray();
        QCOMPARE(Factors.size(), 4);
        QCOMPARE(Factors[0].toString(), QStringLiteral("3"));
        QCOMPARE(Factors[1].toString(), QStringLiteral("3"));
        QCOMPARE(Factors[2].toString().toStdString(), std::min(P, Q).get_str());
        QCOMPARE(Factors[3].toString().toStdString(), std::max(P, Q).get_str());
        QCOMPARE(Json.value("method").toString(), Method == "auto" ? QStringLiteral("qs") : Method);
        QVERIFY(Json.value("seconds").toDouble() >= 0);
    }

    void textNamesEachFactorAndStep() {
        const TRun Run = RunFactor({"600851475143"});
        QCOMPARE(Run.ExitCode, 0);
        QVERIFY(Run.Out.startsWith("600851475143 = 71 * 839 * 1471 * 6857\n"));
        QVERIFY(Run.Out.contains("6857 (13 bits): trial"));
        QVERIFY(Run.Out.contains("step trial division"));
    }

    void refusals_data() {
        QTest::addColumn<QStringList>("Arguments");
        QTest::addColumn<int>("Status");
        QTest::newRow("zero") << QStringList{"0"} << 2;
        QTest::newRow("sign") << QStringList{"-15"} << 2;
        QTest::newRow("letters") << QStringList{"12ab"} << 2;
        QTest::newRow("method") << QStringList{"15", "--method", "nfs"} << 2;
        QTest::newRow("threads") << QStringList{"15", "--threads", "0"} << 2;
        QTest::newRow("no number") << QStringList{} << 2;
    }
    void refusals() {
        QFETCH(QStringList, Arguments);
        QFETCH(int, Status);
        const TRun Run = RunFactor(Arguments);
        QCOMPARE(Run.ExitCode, Status);
        QVERIFY(Run.Out.isEmpty());
        QVERIFY(!Run.Err.isEmpty());
    }

    void singleMethodThatCannotFinishFails() {
        std::mt19937_64 Rng(41);
        const mpz_class P = Prime(Rng, 40), Q = Prime(Rng, 40);
        const TRun Run = RunFactor({QString::fromStdString(mpz_class(7 * P * Q).get_str()),
                                    "--method", "trial", "--json"});
        QCOMPARE(Run.ExitCode, 1);
        const QJsonObject Json = Run.Json();
        QCOMPARE(Json.value("complete").toBool(true), false);
        const QJsonArray Factors = Json.value("factors").toArray();
        QCOMPARE(Factors.size(), 2);
        QCOMPARE(Factors[1].toString().toStdString(), mpz_class(P * Q).get_str());
    }

    void signalCancelsAtStage_data() {
        QTest::addColumn<QString>("Stage");
        QTest::addColumn<QString>("Signal");
        QTest::addColumn<int>("Status");
        QTest::addColumn<int>("PrimeBits");
        // The ladder runs ECM only from 200 bits of N.
        QTest::newRow("sieve INT") << "qs sieving"
                                   << "INT" << 130 << 90;
        QTest::newRow("ecm TERM") << "ecm stage 1"
                                  << "TERM" << 143 << 105;
    }
    void signalCancelsAtStage() {
        QFETCH(QString, Stage);
        QFETCH(QString, Signal);
        QFETCH(int, Status);
        QFETCH(int, PrimeBits);
        std::mt19937_64 Rng(43);
        const mpz_class N = Prime(Rng, PrimeBits) * Prime(Rng, PrimeBits);
        const TRun Run = RunFactor({QString::fromStdString(N.get_str()), "--json",
                                    "--interrupt-at-stage", Stage, "--interrupt-signal", Signal});
        QCOMPARE(Run.ExitCode, Status);
        QVERIFY(Run.Out.isEmpty());
        QVERIFY(Run.Err.contains("Factoring cancelled"));
    }
};

QTEST_GUILESS_MAIN(TFactorCommandsTest)
#include "FactorCommandsTest.moc"
