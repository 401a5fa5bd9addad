#include "WorkbenchTextPage.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "Lang.h"
#include "WorkbenchKeyPage.h"
#include "WorkbenchTables.h"

namespace {

QString Dec(const TLongInteger& V) { return QString::fromStdString(V.ToString10()); }

// What a refusal of TextBlocks says, in the installed language.
QString TextRefusalText(const TTextRefusal& Refusal) {
    switch (Refusal.Kind) {
        case TTextRefusalKind::NotAscii:
            return LangText("$BenchNotAscii").arg(Refusal.Position + 1);
        case TTextRefusalKind::ModulusTooSmall:
            return LangText("$BenchModulusTooSmall");
        case TTextRefusalKind::NotAText:
            return LangText("$BenchNotAText").arg(Refusal.Position + 1);
        case TTextRefusalKind::None:
            break;
    }
    return QString();
}

}  // namespace

TWorkbenchTextPage::TWorkbenchTextPage(TWorkbenchKeyPage* KeyPage, QWidget* Parent)
    : QWidget(Parent), FKeyPage(KeyPage) {
    setObjectName(QStringLiteral("WbTextPage"));
    auto* Layout = new QVBoxLayout(this);
    auto* CodingRow = new QHBoxLayout;
    FCodingLabel = new QLabel(this);
    Coding = new QComboBox(this);
    Coding->setObjectName(QStringLiteral("WbTextCoding"));
    Coding->addItems({QString(), QString(), QString()});
    CodingRow->addWidget(FCodingLabel);
    CodingRow->addWidget(Coding);
    CodingRow->addStretch(1);
    Layout->addLayout(CodingRow);

    auto* Sides = new QGridLayout;
    FPlainLabel = new QLabel(this);
    FCipherLabel = new QLabel(this);
    Plain = new QPlainTextEdit(this);
    Plain->setObjectName(QStringLiteral("WbPlain"));
    Cipher = new QPlainTextEdit(this);
    Cipher->setObjectName(QStringLiteral("WbCipher"));
    Cipher->setWordWrapMode(QTextOption::WrapAnywhere);
    auto Button = [this](const char* Name) {
        auto* B = new QPushButton(this);
        B->setObjectName(QLatin1String(Name));
        return B;
    };
    EncryptButton = Button("WbTextEncrypt");
    DecryptButton = Button("WbTextDecrypt");
    CopyPlain = Button("WbCopyPlain");
    CopyCipher = Button("WbCopyCipher");
    CopyBlocks = Button("WbCopyBlocks");
    Sides->addWidget(FPlainLabel, 0, 0);
    Sides->addWidget(FCipherLabel, 0, 1);
    Sides->addWidget(Plain, 1, 0);
    Sides->addWidget(Cipher, 1, 1);
    auto* PlainButtons = new QHBoxLayout;
    PlainButtons->addWidget(EncryptButton);
    PlainButtons->addStretch(1);
    PlainButtons->addWidget(CopyPlain);
    auto* CipherButtons = new QHBoxLayout;
    CipherButtons->addWidget(DecryptButton);
    CipherButtons->addStretch(1);
    CipherButtons->addWidget(CopyCipher);
    Sides->addLayout(PlainButtons, 2, 0);
    Sides->addLayout(CipherButtons, 2, 1);
    Layout->addLayout(Sides, 2);

    Note = new QLabel(this);
    Note->setObjectName(QStringLiteral("WbTextNote"));
    Note->setWordWrap(true);
    Note->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Layout->addWidget(Note);
    Blocks = MakeValueTable(this, "WbBlocks", 4);
    Layout->addWidget(Blocks, 2);
    auto* BlockButtons = new QHBoxLayout;
    BlockButtons->addStretch(1);
    BlockButtons->addWidget(CopyBlocks);
    Layout->addLayout(BlockButtons);

    connect(EncryptButton, &QPushButton::clicked, this, [this] { Start(true); });
    connect(DecryptButton, &QPushButton::clicked, this, [this] { Start(false); });
    connect(CopyPlain, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(Plain->toPlainText()); });
    connect(CopyCipher, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(Cipher->toPlainText()); });
    connect(CopyBlocks, &QPushButton::clicked, this, [this] {
        Blocks->selectAll();
        QApplication::clipboard()->setText(SelectedCellsText(Blocks));
    });
    // A result belongs to the key and the form it was made with.
    auto Forget = [this] {
        FRun.Cancel();
        FillTextRows(Blocks, {});
        FNote = {};
        ShowNote();
    };
    connect(Coding, &QComboBox::currentIndexChanged, this, Forget);
    connect(KeyPage, &TWorkbenchKeyPage::KeyChanged, this, Forget);
}

void TWorkbenchTextPage::Start(bool Encrypt) {
    const TWorkKey* Key = FKeyPage->Key();
    if (!Key) {
        FNote = [] { return LangText("$BenchNoKey"); };
        ShowNote();
        return;
    }
    const auto Form = static_cast<TTextCoding>(std::max(0, Coding->currentIndex()));
    const QString Input = Encrypt ? Plain->toPlainText() : Cipher->toPlainText();
    FNote = [] { return LangText("$BenchChecking"); };
    ShowNote();
    FRun.Start(
        [Key = *Key, Form, Input, Encrypt](const TWorkPoll& Poll) {
            return Encrypt ? EncryptText(Input, Form, Key, Poll)
                           : DecryptText(Input, Form, Key, Poll);
        },
        [this, Encrypt](const TTextCipher& Result) { Show(Result, Encrypt); },
        [this](const QString& Text) {
            FNote = [Text] { return Text; };
            ShowNote();
        });
}

void TWorkbenchTextPage::Show(const TTextCipher& Result, bool Encrypt) {
    std::vector<QStringList> Rows;
    for (size_t i = 0; i < Result.Blocks.size(); ++i) {
        const TTextBlock& B = Result.Blocks[i];
        Rows.push_back({QString::number(i + 1), B.Text, Dec(B.M), Dec(B.C)});
    }
    FillTextRows(Blocks, Rows);
    if (Result.BadLine) {
        const qsizetype Line = Result.BadLine;
        FNote = [Line] { return LangText("$BenchBadCipherLine").arg(Line); };
    } else if (!Result.Text) {
        const TTextRefusal Refusal = Result.Refusal;
        FNote = [Refusal] { return TextRefusalText(Refusal); };
    } else {
        const qsizetype Count = static_cast<qsizetype>(Result.Blocks.size());
        FNote = [Count] { return LangText("$BenchBlockCount").arg(Count); };
        if (Encrypt) {
            QStringList Lines;
            for (const TTextBlock& B : Result.Blocks) Lines << Dec(B.C);
            Cipher->setPlainText(Lines.join(QLatin1Char('\n')));
        } else {
            Plain->setPlainText(*Result.Text);
        }
    }
    ShowNote();
}

void TWorkbenchTextPage::ShowNote() { Note->setText(FNote ? FNote() : QString()); }

void TWorkbenchTextPage::Retranslate() {
    FCodingLabel->setText(LangText("$BenchTextForm"));
    const char* const Forms[] = {"$String", "$BenchFormUtf8", "$BenchFormAscii"};
    for (int i = 0; i < 3; ++i) Coding->setItemText(i, LangText(Forms[i]));
    FPlainLabel->setText(LangText("$BenchPlaintext"));
    FCipherLabel->setText(LangText("$BenchCiphertext"));
    EncryptButton->setText(LangText("$BenchEncryptText"));
    DecryptButton->setText(LangText("$BenchDecryptText"));
    for (QPushButton* B : {CopyPlain, CopyCipher, CopyBlocks}) B->setText(LangText("$Copy"));
    Blocks->setHorizontalHeaderLabels({QStringLiteral("#"), LangText("$BenchColBlockText"),
                                       QStringLiteral("m"), QStringLiteral("c = mᴱ mod N")});
    ShowNote();
}
