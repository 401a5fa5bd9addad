#include "SignPadLessonTab.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <array>
#include <initializer_list>
#include <utility>

#include "Application.h"
#include "Lang.h"
#include "Lesson.h"
#include "LongBigEndian.h"
#include "SignPadBytes.h"
#include "SignPadHost.h"
#include "SignPadTexts.h"

namespace {

const char* const TitleKeys[3] = {"$LessonRepeatTitle", "$LessonMalleableTitle",
                                  "$LessonForgeryTitle"};
const char* const TextKeys[3] = {"$LessonRepeatText", "$LessonMalleableText", "$LessonForgeryText"};
const char* const PaddedKeys[3] = {"$LessonOaepSide", "$LessonOaepSide", "$LessonPaddedSide"};

}  // namespace

TSignPadLessonTab::TSignPadLessonTab(TSignPadHost& Host, QWidget* Parent)
    : QWidget(Parent), FHost(Host) {
    Message = new QLineEdit(QStringLiteral("HELLO"), this);
    Message->setObjectName(QStringLiteral("LessonMessage"));
    ShowButton = new QPushButton(this);
    ShowButton->setObjectName(QStringLiteral("LessonButton"));
    FMessageLabel = new QLabel(this);
    FMessageLabel->setBuddy(Message);
    auto* Top = new QHBoxLayout;
    Top->addWidget(FMessageLabel);
    Top->addWidget(Message, 1);
    Top->addWidget(ShowButton);

    auto* Body = new QWidget;
    auto* Demos = new QVBoxLayout(Body);
    for (int i = 0; i < 3; ++i) {
        auto* Box = new QGroupBox(Body);
        FTitles[i] = new QLabel(Box);
        QFont Bold = FTitles[i]->font();
        Bold.setBold(true);
        FTitles[i]->setFont(Bold);
        Explanation[i] = new QLabel(Box);
        Explanation[i]->setObjectName(QStringLiteral("LessonText%1").arg(i + 1));
        Explanation[i]->setWordWrap(true);
        // Prose, not a caption: the window's captions are bold.
        Explanation[i]->setStyleSheet(QStringLiteral("font-weight: normal;"));
        FTextbookTitles[i] = new QLabel(Box);
        FPaddedTitles[i] = new QLabel(Box);
        Textbook[i] = new QPlainTextEdit(Box);
        Textbook[i]->setObjectName(QStringLiteral("LessonTextbook%1").arg(i + 1));
        Padded[i] = new QPlainTextEdit(Box);
        Padded[i]->setObjectName(QStringLiteral("LessonPadded%1").arg(i + 1));
        for (QPlainTextEdit* Edit : {Textbook[i], Padded[i]}) {
            Edit->setReadOnly(true);
            Edit->setMinimumHeight(150);
        }
        auto* Grid = new QGridLayout(Box);
        Grid->addWidget(FTitles[i], 0, 0, 1, 2);
        Grid->addWidget(Explanation[i], 1, 0, 1, 2);
        Grid->addWidget(FTextbookTitles[i], 2, 0);
        Grid->addWidget(FPaddedTitles[i], 2, 1);
        Grid->addWidget(Textbook[i], 3, 0);
        Grid->addWidget(Padded[i], 3, 1);
        Demos->addWidget(Box);
    }
    auto* Scroll = new QScrollArea(this);
    Scroll->setWidgetResizable(true);
    Scroll->setFrameShape(QFrame::NoFrame);
    Scroll->setWidget(Body);
    auto* Column = new QVBoxLayout(this);
    Column->addLayout(Top);
    Column->addWidget(Scroll, 1);

    connect(ShowButton, &QPushButton::clicked, this, [this] { Guarded([this] { RunLesson(); }); });
}

void TSignPadLessonTab::Retranslate() {
    FMessageLabel->setText(LangText("$LessonMessage"));
    ShowButton->setText(LangText("$LessonShow"));
    for (int i = 0; i < 3; ++i) {
        FTitles[i]->setText(LangText(TitleKeys[i]));
        Explanation[i]->setText(LangText(TextKeys[i]));
        FTextbookTitles[i]->setText(LangText("$LessonTextbookSide"));
        FPaddedTitles[i]->setText(LangText(PaddedKeys[i]));
    }
    ShowResults();
}

// The three computations, made on a worker.
struct TSignPadLessonTab::TResults {
    TDeterminismOutcome Repeat;
    TMalleabilityOutcome Malleable;
    TForgeryOutcome Forgery;
};

namespace {

QString Hex(const TLongInteger& Value) { return QString::fromStdString(Value.ToString16()); }

QString Hex(const std::vector<uint8_t>& Bytes) { return HexText(Bytes); }

QString Refusal(const TSchemeOutput& Out) {
    if (Out.Fault == TSchemeFault::NoKey) return LangText("$LessonNeedsKey");
    if (Out.Fault == TSchemeFault::NotBelowN) return LangText("$LessonNotBelowN");
    return SchemeFaultSentence(Out, false);
}

// Each side of each demonstration as text: the values, then what they show.
// What a side shows, then its values, one "name = value" line each.
QString SideText(const QString& Conclusion,
                 std::initializer_list<std::pair<const char*, QString>> Values) {
    QString Text = Conclusion + QStringLiteral("\n");
    for (const auto& [Name, Value] : Values)
        Text += QStringLiteral("\n%1 = %2").arg(QString::fromUtf8(Name), Value);
    return Text;
}

// Each side of each demonstration as text.
std::array<std::pair<QString, QString>, 3> LessonTexts(const TSignPadLessonTab::TResults& R) {
    std::array<std::pair<QString, QString>, 3> Texts;
    if (const auto& L = R.Repeat.Lesson) {
        Texts[0].first =
            SideText(LangText(L->TextbookSame ? "$LessonCiphersSame" : "$LessonCiphersDiffer"),
                     {{"m", Hex(L->Message)},
                      {"c1 = m^E mod N", Hex(L->TextbookFirst)},
                      {"c2 = m^E mod N", Hex(L->TextbookSecond)}});
        Texts[0].second =
            !L->PaddedRefusal.Ok()
                ? Refusal(L->PaddedRefusal)
                : SideText(LangText(L->OaepSame ? "$LessonCiphersSame" : "$LessonCiphersDiffer"),
                           {{"c1", Hex(L->OaepFirst)}, {"c2", Hex(L->OaepSecond)}});
    } else {
        Texts[0].first = Texts[0].second = Refusal(R.Repeat.Refusal);
    }
    if (const auto& L = R.Malleable.Lesson) {
        Texts[1].first =
            SideText(LangText(L->TextbookDoubled ? "$LessonDoubled" : "$LessonNotDoubled"),
                     {{"m", Hex(L->Message)},
                      {"c = m^E mod N", Hex(L->Cipher)},
                      {"c' = c·2^E mod N", Hex(L->Altered)},
                      {"c'^D mod N", Hex(L->Decrypted)},
                      {"2m mod N", Hex(L->Doubled)}});
        const QString Refused =
            L->OaepRefused
                ? LangText("$LessonAlteredRefused")
                      .arg(SchemeFaultSentence({{}, TSchemeFault::DecryptionFailed, 0}, false))
                : LangText("$LessonAlteredAccepted");
        Texts[1].second = !L->PaddedRefusal.Ok()
                              ? Refusal(L->PaddedRefusal)
                              : SideText(Refused, {{"c", Hex(L->OaepCipher)},
                                                   {"c' = c·2^E mod N", Hex(L->OaepAltered)}});
    } else {
        Texts[1].first = Texts[1].second = Refusal(R.Malleable.Refusal);
    }
    if (const auto& L = R.Forgery.Lesson) {
        Texts[2].first = SideText(LangText(L->TextbookAccepted ? "$LessonForgedAccepted"
                                                               : "$LessonForgedRefusedTextbook"),
                                  {{"m1", Hex(L->Message1)},
                                   {"s1 = m1^D mod N", Hex(L->Signature1)},
                                   {"m2", Hex(L->Message2)},
                                   {"s2 = m2^D mod N", Hex(L->Signature2)},
                                   {"s = s1·s2 mod N", Hex(L->Forged)},
                                   {"m1·m2 mod N", Hex(L->Product)}});
        const auto Under = [&](const char* Scheme, TVerifyVerdict Verdict) {
            return LangText("$LessonForgedUnder")
                .arg(QString::fromUtf8(Scheme), VerdictSentence(Verdict));
        };
        Texts[2].second = !L->PaddedRefusal.Ok()
                              ? Refusal(L->PaddedRefusal)
                              : Under("PKCS#1 v1.5", L->Pkcs1Verdict) + QStringLiteral("\n\n") +
                                    Under("PSS", L->PssVerdict);
    } else {
        Texts[2].first = Texts[2].second = Refusal(R.Forgery.Refusal);
    }
    return Texts;
}

}  // namespace

void TSignPadLessonTab::RunLesson() {
    const auto Parts = FHost.Key();
    if (!Parts) return;
    const QByteArray Text = Message->text().toUtf8();
    for (int i = 0; i < 3; ++i) {
        Textbook[i]->clear();
        Padded[i]->clear();
    }
    FResults.reset();
    FHost.Run<TSignPadLessonTab::TResults>(
        [Parts = *Parts, Text] {
            const TSchemeKey Key = ShownSchemeKey(Parts);
            const auto Bytes = AsBytes(Text);
            // OAEP with SHA-1 fits the smallest keys (42 bytes); the forgery
            // pairs the message's number with 3.
            TSignPadLessonTab::TResults R;
            R.Repeat = ShowDeterminism(Key, Bytes, THashKind::Sha1);
            R.Malleable = ShowMalleability(Key, Bytes, THashKind::Sha1);
            R.Forgery = ShowForgery(Key, NumberOfBigEndian(Bytes), TLongInteger(int32_t{3}),
                                    THashKind::Sha256);
            return R;
        },
        [this](TSignPadLessonTab::TResults R) {
            FResults = std::make_shared<TSignPadLessonTab::TResults>(std::move(R));
            ShowResults();
        });
}

void TSignPadLessonTab::ShowResults() {
    if (!FResults) return;
    const auto Texts = LessonTexts(*FResults);
    for (int i = 0; i < 3; ++i) {
        Textbook[i]->setPlainText(Texts[i].first);
        Padded[i]->setPlainText(Texts[i].second);
    }
}
