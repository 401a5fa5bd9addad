#include "SignPadCryptTab.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "Dialogs.h"
#include "Lang.h"
#include "SignPadBytes.h"
#include "SignPadHost.h"
#include "SignPadTexts.h"

namespace {

template <typename T>
T* Named(T* Widget, const char* Name) {
    Widget->setObjectName(QLatin1String(Name));
    return Widget;
}

}  // namespace

TSignPadCryptTab::TSignPadCryptTab(TSignPadHost& Host, QWidget* Parent)
    : QWidget(Parent), FHost(Host) {
    PaddingBox = Named(new QComboBox(this), "PaddingBox");
    PaddingBox->addItems({QStringLiteral("OAEP"), QStringLiteral("PKCS#1 v1.5")});
    HashBox = Named(new QComboBox(this), "OaepHashBox");
    HashBox->addItems({QStringLiteral("SHA-1"), QStringLiteral("SHA-256")});
    LabelEdit = Named(new QLineEdit(this), "LabelEdit");
    InputForm = Named(new QComboBox(this), "InputForm");
    InputForm->addItems({QString(), QString()});
    Input = Named(new QPlainTextEdit(this), "CryptInput");
    EncryptButton = Named(new QPushButton(this), "EncryptButton");
    DecryptButton = Named(new QPushButton(this), "DecryptButton");
    Output = Named(new QPlainTextEdit(this), "CryptOutput");
    Output->setReadOnly(true);
    CopyButton = Named(new QPushButton(this), "CopyButton");
    Status = Named(new QLabel(this), "CryptStatus");
    Status->setWordWrap(true);
    Status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FPaddingLabel = new QLabel(this);
    FHashLabel = new QLabel(this);
    FLabelLabel = new QLabel(this);
    FInputLabel = new QLabel(this);
    FOutputLabel = new QLabel(this);

    auto* Options = new QGridLayout;
    Options->addWidget(FPaddingLabel, 0, 0);
    Options->addWidget(PaddingBox, 0, 1);
    Options->addWidget(FHashLabel, 0, 2);
    Options->addWidget(HashBox, 0, 3);
    Options->addWidget(FLabelLabel, 1, 0);
    Options->addWidget(LabelEdit, 1, 1, 1, 3);
    Options->setColumnStretch(4, 1);
    FPaddingLabel->setBuddy(PaddingBox);
    FHashLabel->setBuddy(HashBox);
    FLabelLabel->setBuddy(LabelEdit);
    auto* InputRow = new QHBoxLayout;
    InputRow->addWidget(FInputLabel);
    InputRow->addWidget(InputForm);
    InputRow->addStretch(1);
    auto* Buttons = new QHBoxLayout;
    Buttons->addWidget(EncryptButton);
    Buttons->addWidget(DecryptButton);
    Buttons->addStretch(1);
    Buttons->addWidget(CopyButton);
    auto* Column = new QVBoxLayout(this);
    Column->addLayout(Options);
    Column->addLayout(InputRow);
    Column->addWidget(Input, 1);
    Column->addLayout(Buttons);
    Column->addWidget(FOutputLabel);
    Column->addWidget(Output, 1);
    Column->addWidget(Status);

    connect(PaddingBox, &QComboBox::currentIndexChanged, this, [this] { UpdateControls(); });
    connect(EncryptButton, &QPushButton::clicked, this, [this] { Guarded([this] { Encrypt(); }); });
    connect(DecryptButton, &QPushButton::clicked, this, [this] { Guarded([this] { Decrypt(); }); });
    connect(CopyButton, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(Output->toPlainText()); });
    UpdateControls();
}

void TSignPadCryptTab::Retranslate() {
    FPaddingLabel->setText(LangText("$SignPadPadding"));
    FHashLabel->setText(LangText("$SignPadHash"));
    FLabelLabel->setText(LangText("$SignPadLabel"));
    LabelEdit->setPlaceholderText(LangText("$SignPadLabelHint"));
    FInputLabel->setText(LangText("$SignPadInput"));
    InputForm->setItemText(0, LangText("$Number16"));
    InputForm->setItemText(1, LangText("$String"));
    EncryptButton->setText(LangText("$SignPadEncrypt"));
    DecryptButton->setText(LangText("$SignPadDecrypt"));
    FOutputLabel->setText(LangText("$SignPadOutput"));
    CopyButton->setText(LangText("$SignPadCopy"));
    ShowStatus(FStatusText);
}

void TSignPadCryptTab::UpdateControls() {
    const bool Oaep = PaddingBox->currentIndex() == 0;
    HashBox->setEnabled(Oaep);
    LabelEdit->setEnabled(Oaep);
}

std::optional<TPaddingChoice> TSignPadCryptTab::Choice() const {
    TPaddingChoice Choice;
    Choice.Padding = PaddingBox->currentIndex() == 0 ? TPadding::Oaep : TPadding::Pkcs1;
    Choice.Hash = HashBox->currentIndex() == 0 ? THashKind::Sha1 : THashKind::Sha256;
    if (Choice.Padding != TPadding::Oaep) return Choice;
    auto Label = ParseHexBytes(LabelEdit->text());
    if (!Label) {
        Dialogs().Error(window(), LangText("$SignPadBadHex").arg(LabelEdit->text()));
        return std::nullopt;
    }
    Choice.Label = std::move(*Label);
    return Choice;
}

void TSignPadCryptTab::ShowStatus(std::function<QString()> Text) {
    FStatusText = std::move(Text);
    Status->setText(FStatusText ? FStatusText() : QString());
}

void TSignPadCryptTab::RunBlock(bool Encrypting) {
    const auto Parts = FHost.Key();
    if (!Parts) return;
    const auto Chosen = Choice();
    if (!Chosen) return;
    std::vector<uint8_t> In;
    const QString Text = Input->toPlainText();
    if (Encrypting && InputForm->currentIndex() == 1) {
        const QByteArray Utf8 = Text.toUtf8();
        In.assign(Utf8.begin(), Utf8.end());
    } else if (auto Hex = ParseHexBytes(Text)) {
        In = std::move(*Hex);
    } else {
        Dialogs().Error(window(), LangText("$SignPadBadHex").arg(Text.left(64)));
        return;
    }
    Output->clear();
    ShowStatus({});
    FHost.Run<TSchemeOutput>(
        [Parts = *Parts, Chosen = *Chosen, In = std::move(In), Encrypting] {
            const TSchemeKey Key = ShownSchemeKey(Parts);
            return Encrypting ? EncryptPadded(Key, Chosen, In) : DecryptPadded(Key, Chosen, In);
        },
        [this, Encrypting](const TSchemeOutput& Out) {
            if (!Out.Ok()) {
                const QString Text = SchemeFaultSentence(Out, Encrypting);
                ShowStatus([Out, Encrypting] { return SchemeFaultSentence(Out, Encrypting); });
                Dialogs().Error(window(), Text);
                return;
            }
            Output->setPlainText(HexText(Out.Bytes));
            const qsizetype Size = static_cast<qsizetype>(Out.Bytes.size());
            if (Encrypting) {
                ShowStatus([Size] { return LangText("$SignPadEncrypted").arg(Size); });
            } else {
                const QString AsText =
                    QString::fromUtf8(reinterpret_cast<const char*>(Out.Bytes.data()), Size);
                ShowStatus(
                    [Size, AsText] { return LangText("$SignPadDecrypted").arg(Size).arg(AsText); });
            }
        });
}

void TSignPadCryptTab::Encrypt() { RunBlock(true); }

void TSignPadCryptTab::Decrypt() { RunBlock(false); }
