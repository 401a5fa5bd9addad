#include "SignPadSignTab.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "Dialogs.h"
#include "Lang.h"
#include "SchemeFiles.h"
#include "SignPadBytes.h"
#include "SignPadHost.h"
#include "SignPadTexts.h"
#include "WholeFile.h"

namespace {

// The hash box's items, in order.
constexpr THashKind HashKinds[] = {THashKind::Sha256, THashKind::Sha384, THashKind::Sha512,
                                   THashKind::Sha1};

template <typename T>
T* Named(T* Widget, const char* Name) {
    Widget->setObjectName(QLatin1String(Name));
    return Widget;
}

}  // namespace

TSignPadSignTab::TSignPadSignTab(TSignPadHost& Host, QWidget* Parent)
    : QWidget(Parent), FHost(Host) {
    SourceFile = Named(new QRadioButton(this), "SourceFile");
    SourceText = Named(new QRadioButton(this), "SourceText");
    FileEdit = Named(new QLineEdit(this), "FileEdit");
    FileButton = Named(new QToolButton(this), "FileButton");
    FileButton->setText(QStringLiteral("…"));
    TextEdit = Named(new QPlainTextEdit(this), "TextEdit");
    SchemeBox = Named(new QComboBox(this), "SchemeBox");
    SchemeBox->addItems({QStringLiteral("PKCS#1 v1.5"), QStringLiteral("PSS"), QString()});
    HashBox = Named(new QComboBox(this), "HashBox");
    HashBox->addItems({QStringLiteral("SHA-256"), QStringLiteral("SHA-384"),
                       QStringLiteral("SHA-512"), QStringLiteral("SHA-1")});
    SaltBox = Named(new QSpinBox(this), "SaltBox");
    // -1: the digest's length when signing, any length when verifying.
    SaltBox->setRange(-1, 1024);
    SaltBox->setValue(-1);
    SignButton = Named(new QPushButton(this), "SignButton");
    VerifyButton = Named(new QPushButton(this), "VerifyButton");
    SignatureHex = Named(new QPlainTextEdit(this), "SignatureHex");
    SignatureHex->setReadOnly(true);
    SignatureHex->setMaximumHeight(96);
    VerifyResult = Named(new QLabel(this), "VerifyResult");
    VerifyResult->setWordWrap(true);
    VerifyResult->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FSchemeLabel = new QLabel(this);
    FHashLabel = new QLabel(this);
    FSaltLabel = new QLabel(this);
    FSignatureLabel = new QLabel(this);
    FNote = new QLabel(this);
    FNote->setWordWrap(true);
    // Prose, not a caption: the window's captions are bold.
    FNote->setStyleSheet(QStringLiteral("font-weight: normal;"));

    SourceFile->setChecked(true);
    auto* FileRow = new QHBoxLayout;
    FileRow->addWidget(SourceFile);
    FileRow->addWidget(FileEdit, 1);
    FileRow->addWidget(FileButton);
    auto* Options = new QHBoxLayout;
    for (auto [Label, Box] : {std::pair<QLabel*, QWidget*>{FSchemeLabel, SchemeBox},
                              {FHashLabel, HashBox},
                              {FSaltLabel, SaltBox}}) {
        Label->setBuddy(Box);
        Options->addWidget(Label);
        Options->addWidget(Box);
        Options->addSpacing(12);
    }
    Options->addStretch(1);
    auto* Buttons = new QHBoxLayout;
    Buttons->addWidget(SignButton);
    Buttons->addWidget(VerifyButton);
    Buttons->addStretch(1);
    auto* Column = new QVBoxLayout(this);
    Column->addLayout(FileRow);
    Column->addWidget(SourceText);
    Column->addWidget(TextEdit, 1);
    Column->addLayout(Options);
    Column->addWidget(FNote);
    Column->addLayout(Buttons);
    Column->addWidget(FSignatureLabel);
    Column->addWidget(SignatureHex);
    Column->addWidget(VerifyResult);

    connect(FileButton, &QToolButton::clicked, this, [this] {
        if (auto Path = Dialogs().OpenFile(window(), AllFilesFilter)) {
            FileEdit->setText(*Path);
            SourceFile->setChecked(true);
        }
    });
    connect(TextEdit, &QPlainTextEdit::textChanged, this, [this] {
        if (TextEdit->hasFocus()) SourceText->setChecked(true);
    });
    connect(SchemeBox, &QComboBox::currentIndexChanged, this, [this] { UpdateControls(); });
    connect(SignButton, &QPushButton::clicked, this, [this] { Guarded([this] { Sign(); }); });
    connect(VerifyButton, &QPushButton::clicked, this, [this] { Guarded([this] { Verify(); }); });
    UpdateControls();
}

void TSignPadSignTab::Retranslate() {
    SourceFile->setText(LangText("$SignPadFile"));
    SourceText->setText(LangText("$SignPadText"));
    SchemeBox->setItemText(2, LangText("$SignPadTextbook"));
    FSchemeLabel->setText(LangText("$SignPadScheme"));
    FHashLabel->setText(LangText("$SignPadHash"));
    FSaltLabel->setText(LangText("$SignPadSalt"));
    SaltBox->setSpecialValueText(LangText("$SignPadSaltAuto"));
    SignButton->setText(LangText("$SignPadSign"));
    VerifyButton->setText(LangText("$SignPadVerify"));
    FSignatureLabel->setText(LangText("$SignPadSignature"));
    FNote->setText(LangText("$SignPadSignNote"));
    ShowResult(FResultText);
}

void TSignPadSignTab::UpdateControls() {
    const bool Textbook = SchemeBox->currentIndex() == 2;
    const bool Pss = SchemeBox->currentIndex() == 1;
    HashBox->setEnabled(!Textbook);
    SaltBox->setEnabled(Pss);
}

std::optional<TSignPadSignTab::TSource> TSignPadSignTab::Source() const {
    if (SourceText->isChecked()) return TSource{QString(), TextEdit->toPlainText().toUtf8()};
    if (FileEdit->text().isEmpty()) {
        Dialogs().Error(window(), LangText("$SignPadNoFile"));
        return std::nullopt;
    }
    return TSource{FileEdit->text(), QByteArray()};
}

TSignatureChoice TSignPadSignTab::Choice() const {
    TSignatureChoice Choice;
    Choice.Scheme = static_cast<TSignatureScheme>(SchemeBox->currentIndex());
    Choice.Hash = HashKinds[HashBox->currentIndex()];
    if (SaltBox->value() >= 0) Choice.SaltLength = static_cast<size_t>(SaltBox->value());
    return Choice;
}

void TSignPadSignTab::ShowResult(std::function<QString()> Text) {
    FResultText = std::move(Text);
    VerifyResult->setText(FResultText ? FResultText() : QString());
}

void TSignPadSignTab::Sign() {
    const auto Parts = FHost.Key();
    if (!Parts) return;
    const auto From = Source();
    if (!From) return;
    const auto Path = Dialogs().SaveFile(window(), SignatureFilter, QStringLiteral("sig"));
    if (!Path) return;
    const TSignatureChoice Chosen = Choice();
    ShowResult({});
    SignatureHex->clear();
    FHost.Run<TSchemeOutput>(
        [Parts = *Parts, From = *From, Chosen, Path = *Path] {
            const TSchemeKey Key = ShownSchemeKey(Parts);
            if (!From.Path.isEmpty()) return SignFile(Key, Chosen, From.Path, Path);
            // A typed text: nothing is written unless there is a signature.
            TSchemeOutput Out = SignMessage(Key, Chosen, AsBytes(From.Text));
            if (Out.Ok()) WriteWholeFile(Path, QByteArrayView(Out.Bytes), ModeForReplacing(Path));
            return Out;
        },
        [this, Path = *Path](const TSchemeOutput& Out) {
            if (!Out.Ok()) {
                Dialogs().Error(window(), SchemeFaultSentence(Out, false));
                return;
            }
            SignatureHex->setPlainText(HexText(Out.Bytes));
            const qsizetype Size = static_cast<qsizetype>(Out.Bytes.size());
            ShowResult([Path, Size] { return LangText("$SignPadSaved").arg(Path).arg(Size); });
        });
}

void TSignPadSignTab::Verify() {
    const auto Parts = FHost.Key();
    if (!Parts) return;
    const auto From = Source();
    if (!From) return;
    const auto Path = Dialogs().OpenFile(window(), SignatureFilter);
    if (!Path) return;
    const TSignatureChoice Chosen = Choice();
    ShowResult({});
    SignatureHex->clear();
    FHost.Run<TVerifyVerdict>(
        [Parts = *Parts, From = *From, Chosen, Path = *Path] {
            const TSchemeKey Key = ShownSchemeKey(Parts);
            if (!From.Path.isEmpty()) return VerifyFile(Key, Chosen, From.Path, Path);
            return VerifyMessage(Key, Chosen, AsBytes(From.Text), AsBytes(ReadWholeFile(Path)));
        },
        [this](TVerifyVerdict Verdict) {
            if (Verdict == TVerifyVerdict::NoKey)
                Dialogs().Error(window(), VerdictSentence(Verdict));
            else
                ShowResult([Verdict] { return VerdictSentence(Verdict); });
        });
}
