// The text task, the thread facility and the key generation workflow,
// driven without a window.
#include <QCoreApplication>
#include <QThread>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <stdexcept>
#include <thread>
#include <tuple>
#include <vector>

#include "GmpOracle.h"
#include "KeyGeneration.h"
#include "Long.h"
#include "Prime.h"
#include "TestKeys.h"
#include "TextTask.h"
#include "Worker.h"

namespace {

const QString TooLong = QStringLiteral("too long");
const QString TextError = QStringLiteral("text error");

struct TTextRun {
    std::optional<QString> Result;
    QString Message;
};

TTextRun RunText(const QString& Memo, int Input, int Output, TLongInteger& ValueM,
                 const TLongInteger& Key, const TLongInteger& ValueN) {
    TTextRun Run;
    const TTextRequest Request{Memo, Input, Output, TooLong, TextError};
    Run.Result = TextTask(Request, ValueM, Key, ValueN, Run.Message);
    return Run;
}

QString Units(std::initializer_list<char16_t> Codes) {
    QString Text;
    for (const char16_t Code : Codes) Text.append(QChar(Code));
    return Text;
}

QString HexOf(const mpz_class& V) { return QString::fromStdString(V.get_str(16)).toUpper(); }

// lcm(P1 - 1, P2 - 1) of two TLongInteger primes, with GMP.
mpz_class Carmichael(const TLongInteger& P1, const TLongInteger& P2) {
    mpz_class L;
    mpz_lcm(L.get_mpz_t(), mpz_class(ToMpz(P1) - 1).get_mpz_t(),
            mpz_class(ToMpz(P2) - 1).get_mpz_t());
    return L;
}

bool IsPrime(const TLongInteger& V) { return mpz_probab_prime_p(ToMpz(V).get_mpz_t(), 40) > 0; }

}  // namespace

class TWorkflowTest : public QObject {
    Q_OBJECT

private slots:
    void TextFormsReadAndWrite_data();
    void TextFormsReadAndWrite();
    void TextRefusalsAndErrors();
    void TextEncryptionRoundTrips_data();
    void TextEncryptionRoundTrips();

    void WorkerRunsHandlerOnUiThreadAfterTask();
    void WorkerKeepsTaskException_data();
    void WorkerKeepsTaskException();
    void WorkerSkipsHandlerOfDestroyedContext();
    void WaitForAllWaitsForEveryWorker();
    void StartWorkerHandsResultToCompletion();

    void KeyGenerationWithThreeWorkers_data();
    void KeyGenerationWithThreeWorkers();
    void DerivationDrawsSecondPrimeAgainWhenEqual();
    void FailedTaskEndsRoundWithoutDerivation_data();
    void FailedTaskEndsRoundWithoutDerivation();
    void OverlappingGenerationsStaySeparate();
    void GenerationKeepsGivenPublicExponent_data();
    void GenerationKeepsGivenPublicExponent();
    void UsablePublicExponents_data();
    void UsablePublicExponents();
};

// With the key 1 the power is the identity, so the result shows exactly how
// the memo was read and how the value is written.
void TWorkflowTest::TextFormsReadAndWrite_data() {
    QTest::addColumn<QString>("Memo");
    QTest::addColumn<int>("Input");
    QTest::addColumn<int>("Output");
    QTest::addColumn<QString>("Expected");

    QTest::newRow("text A as hex") << QString("A") << 2 << 0 << QString("41");
    QTest::newRow("text AB as hex") << QString("AB") << 2 << 0 << QString("420041");
    QTest::newRow("text A back") << QString("A") << 2 << 2 << QString("A");
    QTest::newRow("U+0100 as hex") << Units({0x100}) << 2 << 0 << QString("100");
    QTest::newRow("hex to text pads 00") << QString("41") << 0 << 2 << QString("A");
    QTest::newRow("hex to lone surrogate") << QString("D800") << 0 << 2 << Units({0xD800});
    QTest::newRow("hex to decimal") << QString("1234") << 0 << 1 << QString("4660");
    QTest::newRow("hex over lines") << QString("12\r\n34\r\n") << 0 << 0 << QString("1234");
    QTest::newRow("hex lower and spaces") << QString("ff ff") << 0 << 0 << QString("FFFF");
    QTest::newRow("decimal over lines") << QString("1\r\n2\r\n3") << 1 << 1 << QString("123");
    QTest::newRow("decimal to hex") << QString("4660") << 1 << 0 << QString("1234");
    QTest::newRow("lone LF invalid") << QString("12\n34") << 0 << 0 << QString("0");
    QTest::newRow("lone CR invalid") << QString("12\r34") << 0 << 0 << QString("0");
    QTest::newRow("CR LF only") << QString("\r\n") << 0 << 0 << QString("0");
    QTest::newRow("full-width digit invalid") << Units({0xFF11}) << 0 << 0 << QString("0");
    QTest::newRow("zero hex") << QString("0") << 0 << 0 << QString("0");
    QTest::newRow("zero decimal") << QString("0") << 1 << 1 << QString("0");
    QTest::newRow("zero as text") << QString("0") << 0 << 2 << Units({0});
    QTest::newRow("text U+0000") << Units({0}) << 2 << 0 << QString("0");
}

void TWorkflowTest::TextFormsReadAndWrite() {
    QFETCH(QString, Memo);
    QFETCH(int, Input);
    QFETCH(int, Output);
    QFETCH(QString, Expected);
    TLongInteger N;
    N.FromString16("1000000000000000000000000000000000000000000000000000000000000003D");
    const TLongInteger One(int32_t{1});
    TLongInteger M;
    const TTextRun Run = RunText(Memo, Input, Output, M, One, N);
    QVERIFY(Run.Result.has_value());
    QCOMPARE(*Run.Result, Expected);
    QVERIFY(Run.Message.isEmpty());
}

void TWorkflowTest::TextRefusalsAndErrors() {
    std::mt19937_64 Rng(11);
    const TTestKey Key = MakeTestKey(Rng, 128);
    const TLongInteger N = Key.LongN();
    const TLongInteger E = Key.LongE();
    TLongInteger M;

    TTextRun Run = RunText(HexOf(Key.N), 0, 0, M, E, N);
    QVERIFY(!Run.Result);
    QCOMPARE(Run.Message, TooLong);
    QCOMPARE(ToMpz(M), Key.N);  // the value read stays in ValueM

    Run = RunText(HexOf(Key.N - 1), 0, 0, M, E, N);
    QVERIFY(Run.Result);
    QVERIFY(Run.Message.isEmpty());
    mpz_class Expected;
    mpz_class Base = Key.N - 1;
    mpz_powm(Expected.get_mpz_t(), Base.get_mpz_t(), Key.E.get_mpz_t(), Key.N.get_mpz_t());
    QCOMPARE(*Run.Result, HexOf(Expected));

    // A zero key, and a zero modulus (no key loaded yet), share the message.
    Run = RunText("5", 0, 0, M, TLongInteger(), N);
    QVERIFY(!Run.Result);
    QCOMPARE(Run.Message, TooLong);
    Run = RunText("5", 0, 0, M, E, TLongInteger());
    QVERIFY(!Run.Result);
    QCOMPARE(Run.Message, TooLong);

    Run = RunText("", 2, 0, M, E, N);
    QVERIFY(!Run.Result);
    QVERIFY(Run.Message.isEmpty());
    Run = RunText("5", 3, 0, M, E, N);
    QVERIFY(!Run.Result);
    QVERIFY(Run.Message.isEmpty());
    Run = RunText("5", 0, 3, M, E, N);
    QVERIFY(!Run.Result);
    QCOMPARE(Run.Message, TextError);

    // A negative key passes the zero test and is refused by the power.
    TLongInteger Negative;
    Negative.FromString16("-3");
    QString Message;
    const TTextRequest Request{"5", 0, 0, TooLong, TextError};
    QVERIFY_THROWS_EXCEPTION(EPowerError, TextTask(Request, M, Negative, N, Message));
    QVERIFY(Message.isEmpty());
}

void TWorkflowTest::TextEncryptionRoundTrips_data() {
    QTest::addColumn<QString>("Plain");
    QTest::newRow("A") << QString("A");
    QTest::newRow("lines") << QString("first line\r\nsecond line");
    QTest::newRow("CJK") << QString::fromUtf8("傳統中文 English");
    QTest::newRow("U+00FF last") << QString::fromUtf8("ÿ");
    QTest::newRow("inner U+0000") << Units({'a', 0, 'b'});
    QTest::newRow("unpaired surrogates") << Units({'x', 0xD800, 'y', 0xDC00});
}

// Encrypt text form to hex and text form, decrypt back: the starting code
// units return, also through a cipher shown in text form.
void TWorkflowTest::TextEncryptionRoundTrips() {
    QFETCH(QString, Plain);
    std::mt19937_64 Rng(5);
    const TTestKey Key = MakeTestKey(Rng, 512);
    const TLongInteger N = Key.LongN();
    const TLongInteger E = Key.LongE();
    const TLongInteger D = Key.LongD();
    TLongInteger M;

    const TTextRun Cipher = RunText(Plain, 2, 0, M, E, N);
    QVERIFY(Cipher.Result);
    mpz_class Value = 0;
    for (qsizetype I = Plain.size() - 1; I >= 0; --I) Value = (Value << 16) + Plain[I].unicode();
    mpz_class Expected;
    mpz_powm(Expected.get_mpz_t(), Value.get_mpz_t(), Key.E.get_mpz_t(), Key.N.get_mpz_t());
    QCOMPARE(*Cipher.Result, HexOf(Expected));

    TTextRun Back = RunText(*Cipher.Result, 0, 2, M, D, N);
    QVERIFY(Back.Result);
    QCOMPARE(*Back.Result, Plain);
    Back = RunText(*Cipher.Result, 0, 1, M, D, N);
    QCOMPARE(*Back.Result, QString::fromStdString(Value.get_str(10)));

    const TTextRun TextCipher = RunText(Plain, 2, 2, M, E, N);
    QVERIFY(TextCipher.Result);
    Back = RunText(*TextCipher.Result, 2, 2, M, D, N);
    QCOMPARE(*Back.Result, Plain);

    // A key that does not match gives some other value and no message.
    const TLongInteger WrongD = FromMpz(Key.D + 2);
    Back = RunText(*Cipher.Result, 0, 2, M, WrongD, N);
    QVERIFY(Back.Result);
    QVERIFY(*Back.Result != Plain);
    QVERIFY(Back.Message.isEmpty());
}

void TWorkflowTest::WorkerRunsHandlerOnUiThreadAfterTask() {
    std::atomic<bool> TaskDone{false};
    std::thread::id TaskThread;
    bool HandlerRan = false;
    bool SawTaskDone = false;
    bool OnUiThread = false;
    bool Failed = true;
    QObject Context;
    std::promise<void> Ended;
    TWorker* Worker = TWorker::Create([&] {
        TaskThread = std::this_thread::get_id();
        TaskDone = true;
        Ended.set_value();
    });
    Worker->SetOnTerminate(&Context, [&](TWorker* Sender) {
        HandlerRan = true;
        SawTaskDone = TaskDone;
        OnUiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        Failed = Sender->Failed();
    });
    Worker->Start();
    // The handler is a queued call: it waits for the UI thread's event loop
    // even when the task has ended.
    Ended.get_future().wait();
    QVERIFY(!HandlerRan);
    QCOMPARE(TWorker::Running(), 1);
    TWorker::WaitForAll();
    QVERIFY(HandlerRan);
    QVERIFY(SawTaskDone);
    QVERIFY(OnUiThread);
    QVERIFY(!Failed);
    QVERIFY(TaskThread != std::this_thread::get_id());
    QCOMPARE(TWorker::Running(), 0);
}

void TWorkflowTest::WorkerKeepsTaskException_data() {
    QTest::addColumn<int>("Kind");
    QTest::addColumn<QString>("Text");
    QTest::newRow("runtime_error") << 0 << QString("no memory left");
    QTest::newRow("EZeroError") << 1 << QString("Error Message: Cannot divide ZERO!");
    QTest::newRow("not an exception class") << 2 << QString("Unknown error");
}

void TWorkflowTest::WorkerKeepsTaskException() {
    QFETCH(int, Kind);
    QFETCH(QString, Text);
    bool HandlerRan = false;
    bool Failed = false;
    QString ErrorText;
    TWorker* Worker = TWorker::Create([Kind, Text] {
        if (Kind == 0) throw std::runtime_error(Text.toStdString());
        if (Kind == 1) throw EZeroError(Text.toStdString());
        throw 42;
    });
    Worker->SetOnTerminate(nullptr, [&](TWorker* Sender) {
        HandlerRan = true;
        Failed = Sender->Failed();
        ErrorText = Sender->ErrorText();
    });
    Worker->Start();
    TWorker::WaitForAll();
    QVERIFY(HandlerRan);
    QVERIFY(Failed);
    QCOMPARE(ErrorText, Text);
    QCOMPARE(TWorker::Running(), 0);
}

void TWorkflowTest::WorkerSkipsHandlerOfDestroyedContext() {
    bool HandlerRan = false;
    auto Context = std::make_unique<QObject>();
    TWorker* Worker = TWorker::Create([] {});
    Worker->SetOnTerminate(Context.get(), [&](TWorker*) { HandlerRan = true; });
    Worker->Start();
    Context.reset();
    TWorker::WaitForAll();
    QVERIFY(!HandlerRan);
    QCOMPARE(TWorker::Running(), 0);
}

// The tasks end in the reverse of their start order (each waits for the
// one started after it), so WaitForAll has to outlast the first one's wait.
void TWorkflowTest::WaitForAllWaitsForEveryWorker() {
    constexpr int Count = 5;
    std::mutex Lock;
    std::condition_variable Changed;
    std::vector<int> EndOrder;
    int HandlersRun = 0;
    QObject Context;
    for (int I = 0; I < Count; ++I) {
        TWorker* Worker = TWorker::Create([&, I] {
            std::unique_lock<std::mutex> Hold(Lock);
            Changed.wait(Hold, [&] { return static_cast<int>(EndOrder.size()) == Count - 1 - I; });
            EndOrder.push_back(I);
            Changed.notify_all();
        });
        Worker->SetOnTerminate(&Context, [&](TWorker*) { ++HandlersRun; });
        Worker->Start();
    }
    QCOMPARE(TWorker::Running(), Count);
    TWorker::WaitForAll();
    QVERIFY(EndOrder == std::vector<int>({4, 3, 2, 1, 0}));
    QCOMPARE(HandlersRun, Count);
    QCOMPARE(TWorker::Running(), 0);
}

// The task's value reaches the completion; a task that raised or never
// started gives nothing, and the worker says which.
void TWorkflowTest::StartWorkerHandsResultToCompletion() {
    QObject Context;
    TWorker* Handle = nullptr;
    struct TSeen {
        std::optional<int> Result;
        bool StartFailed = false;
        bool Failed = false;
    };
    std::vector<TSeen> Seen;
    auto Record = [&Seen](TWorker* Sender, std::optional<int> Result) {
        Seen.push_back({Result, Sender->StartFailed(), Sender->Failed()});
    };
    StartWorker<int>(
        Handle, &Context, [] { return 42; }, Record);
    QVERIFY(Handle != nullptr);
    StartWorker<int>(
        Handle, &Context, []() -> int { throw std::runtime_error("no"); }, Record);
    TWorker::RefuseThreadsForTesting(1);
    StartWorker<int>(
        Handle, &Context, [] { return 7; }, Record);
    TWorker::WaitForAll();
    QCOMPARE(TWorker::Running(), 0);
    QCOMPARE(Seen.size(), size_t(3));
    std::sort(Seen.begin(), Seen.end(), [](const TSeen& A, const TSeen& B) {
        return std::tie(A.Failed, A.StartFailed) < std::tie(B.Failed, B.StartFailed);
    });
    QCOMPARE(Seen[0].Result, std::optional<int>(42));
    QVERIFY(Seen[1].Failed && !Seen[1].StartFailed && !Seen[1].Result);
    QVERIFY(Seen[2].Failed && Seen[2].StartFailed && !Seen[2].Result);
}

namespace {

// A key generation state of the test's own, and the generations run on it
// through TKeyGeneration, each waited for.
struct TGenerationFixture : TKeyGenerationValues {
    std::vector<TKeyGenerationOutcome> Outcomes;

    void Run(int32_t B1, int32_t B2, int32_t B3,
             const std::optional<TLongInteger>& PublicExponent = std::nullopt) {
        QObject Context;
        TKeyGeneration::Start(
            State(), {B1, B2, B3}, &Context,
            [this](const TKeyGenerationOutcome& Outcome) { Outcomes.push_back(Outcome); },
            PublicExponent);
        TWorker::WaitForAll();
    }
};

}  // namespace

void TWorkflowTest::KeyGenerationWithThreeWorkers_data() {
    QTest::addColumn<int>("B1");
    QTest::addColumn<int>("B2");
    QTest::addColumn<int>("B3");
    QTest::newRow("16 16 16") << 16 << 16 << 16;
    QTest::newRow("16 16 64") << 16 << 16 << 64;
    QTest::newRow("16 64 64") << 16 << 64 << 64;
    QTest::newRow("128 128 16") << 128 << 128 << 16;
}

void TWorkflowTest::KeyGenerationWithThreeWorkers() {
    QFETCH(int, B1);
    QFETCH(int, B2);
    QFETCH(int, B3);
    TGenerationFixture Generation;
    for (int Round = 0; Round < 2; ++Round) {
        const mpz_class OldP1 = ToMpz(*Generation.P1);
        const mpz_class OldP2 = ToMpz(*Generation.P2);
        Generation.Run(B1, B2, B3);
        // One outcome per generation, after the derivation.
        QCOMPARE(Generation.Outcomes.size(), size_t(Round + 1));
        QVERIFY(Generation.Outcomes.back().Succeeded);
        QVERIFY(!Generation.P1Ready && !Generation.P2Ready && !Generation.E0Ready);
        const TLongInteger& P1 = *Generation.P1;
        const TLongInteger& P2 = *Generation.P2;
        QVERIFY(IsPrime(P1) && IsPrime(P2));
        QVERIFY(!P1.Equal(P2));
        QVERIFY(P1.Digit() == B1 || P1.Digit() == B1 - 1);
        QVERIFY(P2.Digit() == B2 || P2.Digit() == B2 - 1);
        QCOMPARE(Generation.E0->Digit(), B3);
        QCOMPARE(ToMpz(*Generation.N), ToMpz(P1) * ToMpz(P2));
        const mpz_class L = Carmichael(P1, P2);
        const mpz_class E = ToMpz(*Generation.E);
        const mpz_class D = ToMpz(*Generation.D);
        QCOMPARE(mpz_class(gcd(E, L)), mpz_class(1));
        QCOMPARE(mpz_class(E * D % L), mpz_class(1));
        QVERIFY(D < L);
        if (Round == 1 && B1 >= 64)  // a repeat of a small prime is possible
            QVERIFY(ToMpz(P1) != OldP1 && ToMpz(P2) != OldP2);
    }
}

void TWorkflowTest::DerivationDrawsSecondPrimeAgainWhenEqual() {
    TGenerationFixture Generation;
    *Generation.P1 = RandomPrime(16, Generation.Table);
    *Generation.P2 = *Generation.P1;
    Generation.E0->FromRandom(16);
    DeriveKeys(Generation.State(), 16);
    const TLongInteger& P1 = *Generation.P1;
    const TLongInteger& P2 = *Generation.P2;
    QVERIFY(!P2.Equal(P1));
    QVERIFY(IsPrime(P2));
    QVERIFY(P2.Digit() == 16 || P2.Digit() == 15);
    QCOMPARE(ToMpz(*Generation.N), ToMpz(P1) * ToMpz(P2));
    const mpz_class L = Carmichael(P1, P2);
    QCOMPARE(mpz_class(ToMpz(*Generation.E) * ToMpz(*Generation.D) % L), mpz_class(1));
}

// A failing search (a table entry of zero makes the remainder test divide by
// zero), or a worker whose thread cannot be made: one outcome with the
// error, nothing derived, the flags clear, no worker left counted.
void TWorkflowTest::FailedTaskEndsRoundWithoutDerivation_data() {
    QTest::addColumn<bool>("BreakTable");
    QTest::addColumn<int>("RefusedThreads");
    QTest::addColumn<QString>("Error");
    QTest::newRow("search raises") << true << 0 << QString("Error Message: Cannot divide ZERO!!");
    QTest::newRow("one thread refused")
        << false << 1 << QString("Cannot start a thread: Resource temporarily unavailable");
    QTest::newRow("all threads refused")
        << false << 3 << QString("Cannot start a thread: Resource temporarily unavailable");
}

void TWorkflowTest::FailedTaskEndsRoundWithoutDerivation() {
    QFETCH(bool, BreakTable);
    QFETCH(int, RefusedThreads);
    QFETCH(QString, Error);
    TGenerationFixture Generation;
    if (BreakTable) Generation.Table[0] = TLongInteger();
    TWorker::RefuseThreadsForTesting(RefusedThreads);
    Generation.Run(16, 16, 16);
    QCOMPARE(TWorker::Running(), 0);
    QCOMPARE(Generation.Outcomes.size(), size_t(1));
    QVERIFY(!Generation.Outcomes[0].Succeeded);
    QCOMPARE(Generation.Outcomes[0].ErrorText, Error);
    QVERIFY(Generation.N->IsZero());
    QVERIFY(Generation.P2 != nullptr);
    QVERIFY(!Generation.P1Ready && !Generation.P2Ready && !Generation.E0Ready);
    // The next generation runs normally.
    Generation.Table = SmallPrimes(32);
    Generation.Run(16, 16, 16);
    QVERIFY(Generation.Outcomes.back().Succeeded);
}

// Each generation keeps its own count: two generations started back to back
// on separate states each end once, with their own outcome.
void TWorkflowTest::OverlappingGenerationsStaySeparate() {
    TGenerationFixture First, Second;
    QObject Context;
    for (TGenerationFixture* Generation : {&First, &Second})
        TKeyGeneration::Start(Generation->State(), {16, 16, 16}, &Context,
                              [Generation](const TKeyGenerationOutcome& Outcome) {
                                  Generation->Outcomes.push_back(Outcome);
                              });
    TWorker::WaitForAll();
    for (TGenerationFixture* Generation : {&First, &Second}) {
        QCOMPARE(Generation->Outcomes.size(), size_t(1));
        QVERIFY(Generation->Outcomes[0].Succeeded);
        QCOMPARE(ToMpz(*Generation->N), ToMpz(*Generation->P1) * ToMpz(*Generation->P2));
    }
}

// A given public exponent stays E (and E0); the primes suit it, and D is its
// inverse modulo lambda(N). E = 3 needs redraws in most generations.
void TWorkflowTest::GenerationKeepsGivenPublicExponent_data() {
    QTest::addColumn<int>("Bits");
    QTest::addColumn<int>("E");
    QTest::newRow("E 3, 16 bits") << 16 << 3;
    QTest::newRow("E 16383, 16 bits") << 16 << 16383;
    QTest::newRow("E 17, 24 bits") << 24 << 17;
    QTest::newRow("E 65537, 64 bits") << 64 << 65537;
}

void TWorkflowTest::GenerationKeepsGivenPublicExponent() {
    QFETCH(int, Bits);
    QFETCH(int, E);
    for (int Round = 0; Round < 4; ++Round) {
        TGenerationFixture Generation;
        Generation.Run(Bits, Bits, 16, TLongInteger(int32_t(E)));
        QVERIFY(Generation.Outcomes.back().Succeeded);
        const TLongInteger& P1 = *Generation.P1;
        const TLongInteger& P2 = *Generation.P2;
        QVERIFY(IsPrime(P1) && IsPrime(P2) && !P1.Equal(P2));
        QCOMPARE(ToMpz(*Generation.E), mpz_class(E));
        QCOMPARE(ToMpz(*Generation.E0), mpz_class(E));
        QCOMPARE(ToMpz(*Generation.N), ToMpz(P1) * ToMpz(P2));
        const mpz_class L = Carmichael(P1, P2);
        QCOMPARE(mpz_class(mpz_class(E) * ToMpz(*Generation.D) % L), mpz_class(1));
        QVERIFY(ToMpz(*Generation.D) < L);
    }
}

void TWorkflowTest::UsablePublicExponents_data() {
    QTest::addColumn<int>("E");
    QTest::addColumn<int>("Bits1");
    QTest::addColumn<int>("Bits2");
    QTest::addColumn<bool>("Usable");
    QTest::newRow("3") << 3 << 16 << 16 << true;
    QTest::newRow("1") << 1 << 16 << 16 << false;
    QTest::newRow("even") << 4 << 16 << 16 << false;
    QTest::newRow("negative") << -3 << 16 << 16 << false;
    QTest::newRow("as long as the primes") << 65535 << 16 << 16 << false;
    QTest::newRow("one bit fewer") << 32767 << 16 << 16 << false;
    QTest::newRow("two bits fewer") << 16383 << 16 << 16 << true;
    QTest::newRow("the larger prime counts") << 65537 << 16 << 19 << true;
    QTest::newRow("65537 with 18 bits") << 65537 << 18 << 18 << false;
}

void TWorkflowTest::UsablePublicExponents() {
    QFETCH(int, E);
    QFETCH(int, Bits1);
    QFETCH(int, Bits2);
    QFETCH(bool, Usable);
    QCOMPARE(UsablePublicExponent(TLongInteger(int32_t(E)), {Bits1, Bits2, 16}), Usable);
}

QTEST_GUILESS_MAIN(TWorkflowTest)
#include "WorkflowsTest.moc"
