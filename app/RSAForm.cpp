#include "RSAForm.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>

#include "Application.h"
#include "BusyIndicator.h"
#include "Dialogs.h"
#include "EllipsisEdit.h"
#include "FileVersion.h"
#include "KeyFiles.h"
#include "Lang.h"
#include "Prime.h"
#include "ScaledLayout.h"
#include "SystemLanguage.h"
#include "Worker.h"

// Q_INIT_RESOURCE must be used outside any namespace; the resources live in a
// static library, whose unreferenced objects the linker would drop.
static void InitResources() { Q_INIT_RESOURCE(RSAForm); }

namespace {

constexpr QSize DesignSize(1200, 500);
constexpr int BandWidth = 1200;
constexpr int BandHeight = 40;
constexpr int TabHeaderHeight = 30;
constexpr int TabControlHeight = 205;

// Caption labels, edits and combo boxes sit in their 40-unit band with
// margins 4 above and below.
QRect InBand(int Left, int Width) { return QRect(Left, 4, Width, 32); }

}  // namespace

void TRSATest::ShowValue(QLineEdit* Edit, const TLongInteger& Value) {
    Edit->setText(QString::fromStdString(Value.ToString16()));
    // Long keys do not fit: show where the number begins, not where it ends.
    Edit->setCursorPosition(0);
}

void TRSATest::ShowBitLength(QLabel* Label, const TLongInteger& Value) {
    Label->setText(QStringLiteral("「%1」").arg(Value.Digit()));
}

void TRSATest::ShowKeySet() {
    ShowValue(EditE, *ValueE);
    ShowValue(EditD, *ValueD);
    ShowValue(EditN, *ValueN);
    ShowBitLength(Label8, *ValueE);
    ShowBitLength(Label9, *ValueD);
    ShowBitLength(Label4, *ValueN);
}

TRSATest::TRSATest(QWidget* Parent) : QWidget(Parent) {
    RSATest = this;
    InitResources();
    setObjectName(QStringLiteral("RSATest"));
    setWindowTitle(QStringLiteral("Vantorel RSA Tool"));
    resize(DesignSize);
    QFile Style(QStringLiteral(":/style/RSAForm.qss"));
    if (Style.open(QIODevice::ReadOnly)) setStyleSheet(QString::fromUtf8(Style.readAll()));
    BuildControls();
    ConnectHandlers();
    FormCreate();
}

TRSATest::~TRSATest() {
    if (!FClosed) FormClose();
    if (RSATest == this) RSATest = nullptr;
}

void TRSATest::BuildControls() {
    Back = new TScaledLayout(DesignSize, this);
    Back->setObjectName(QStringLiteral("Back"));
    Back->setGeometry(rect());

    auto MakeArea = [](TDesignArea* Parent, const char* Name, QRect DesignRect) {
        auto* Area = new TDesignArea(DesignRect.size(), Parent);
        Area->setObjectName(QLatin1String(Name));
        Area->setAttribute(Qt::WA_StyledBackground);
        Parent->Place(Area, DesignRect);
        return Area;
    };
    auto MakeLabel = [](TDesignArea* Band, const char* Name, const char* Text, QRect DesignRect) {
        auto* Label = new QLabel(QString::fromUtf8(Text), Band);
        Label->setObjectName(QLatin1String(Name));
        Label->setAlignment(Qt::AlignCenter);
        Band->Place(Label, DesignRect);
        return Label;
    };
    auto MakeNumberBox = [](TDesignArea* Band, const char* Name, int Min, int Max, int Value) {
        auto* Box = new QSpinBox(Band);
        Box->setObjectName(QLatin1String(Name));
        Box->setRange(Min, Max);
        Box->setValue(Value);
        Box->setAlignment(Qt::AlignCenter);
        Box->setButtonSymbols(QAbstractSpinBox::NoButtons);
        Box->setCursor(Qt::IBeamCursor);
        Band->Place(Box, InBand(130, 70));
        return Box;
    };
    auto MakeValueEdit = [](TDesignArea* Band, const char* Name, QRect DesignRect) {
        auto* Edit = new QLineEdit(Band);
        Edit->setObjectName(QLatin1String(Name));
        Edit->setReadOnly(true);
        Edit->setProperty("valueEdit", true);
        Band->Place(Edit, DesignRect);
        return Edit;
    };
    auto MakeButton = [](TDesignArea* Band, const char* Name, const char* Key, int Left) {
        auto* Button = new QPushButton(QString::fromUtf8(Key), Band);
        Button->setObjectName(QLatin1String(Name));
        Band->Place(Button, InBand(Left, 110));
        return Button;
    };
    auto MakeFormBox = [](TDesignArea* Band, const char* Name, int Left) {
        auto* Box = new QComboBox(Band);
        Box->setObjectName(QLatin1String(Name));
        Box->addItems(
            {QStringLiteral("$Number16"), QStringLiteral("$Number10"), QStringLiteral("$String")});
        Box->setCurrentIndex(0);
        Band->Place(Box, InBand(Left, 120));
        return Box;
    };

    // The three rows of key generation sizes and results.
    int Top = 0;
    struct TSizeRow {
        TDesignArea** Panel;
        const char* PanelName;
        QLabel** Label;
        const char* LabelName;
        const char* Key;
        QSpinBox** Box;
        const char* BoxName;
        int Max, Default;
        QLineEdit** Edit;
        const char* EditName;
    };
    const TSizeRow SizeRows[] = {
        {&Panel1, "Panel1", &Label5, "Label5", "$RandomPrime", &NumberBox1, "NumberBox1", 1024, 128,
         &EditP1, "EditP1"},
        {&Panel2, "Panel2", &Label6, "Label6", "$RandomPrime", &NumberBox2, "NumberBox2", 1024, 128,
         &EditP2, "EditP2"},
        {&Panel3, "Panel3", &Label7, "Label7", "$PublicStart", &NumberBox3, "NumberBox3", 64, 16,
         &EditE0, "EditE0"},
    };
    for (const TSizeRow& Row : SizeRows) {
        *Row.Panel = MakeArea(Back, Row.PanelName, QRect(0, Top, BandWidth, BandHeight));
        *Row.Label = MakeLabel(*Row.Panel, Row.LabelName, Row.Key, InBand(5, 120));
        *Row.Box = MakeNumberBox(*Row.Panel, Row.BoxName, 16, Row.Max, Row.Default);
        *Row.Edit = MakeValueEdit(*Row.Panel, Row.EditName, InBand(205, 990));
        Top += BandHeight;
    }

    // The three rows of the key: caption, value, bit length.
    Top += 10;
    struct TKeyRow {
        TDesignArea** Panel;
        const char* PanelName;
        QLabel** Label;
        const char* LabelName;
        const char* Key;
        QLineEdit** Edit;
        const char* EditName;
        QLabel** Bits;
        const char* BitsName;
    };
    const TKeyRow KeyRows[] = {
        {&Panel5, "Panel5", &Label1, "Label1", "$Module", &EditN, "EditN", &Label4, "Label4"},
        {&Panel6, "Panel6", &Label2, "Label2", "$PublicKey", &EditE, "EditE", &Label8, "Label8"},
        {&Panel7, "Panel7", &Label3, "Label3", "$PrivateKey", &EditD, "EditD", &Label9, "Label9"},
    };
    for (const TKeyRow& Row : KeyRows) {
        *Row.Panel = MakeArea(Back, Row.PanelName, QRect(0, Top, BandWidth, BandHeight));
        *Row.Label = MakeLabel(*Row.Panel, Row.LabelName, Row.Key, InBand(5, 120));
        *Row.Edit = MakeValueEdit(*Row.Panel, Row.EditName, InBand(135, 990));
        *Row.Bits = MakeLabel(*Row.Panel, Row.BitsName, "「0」", InBand(1135, 60));
        (*Row.Bits)->setProperty("bitLength", true);
        Top += BandHeight;
    }

    // The tabs: text and file encryption.
    Top += 5;
    auto* Tabs = new TDesignTabWidget(Back);
    Tabs->DesignTabBar()->SetHeaderSize(0, QSize(124, TabHeaderHeight));
    Tabs->DesignTabBar()->SetHeaderSize(1, QSize(116, TabHeaderHeight));
    TabControl1 = Tabs;
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    Back->Place(TabControl1, QRect(0, Top, BandWidth, TabControlHeight));
    const QSize PageSize(BandWidth, TabControlHeight - TabHeaderHeight);

    TabItem1 = new TDesignArea(PageSize);
    TabItem1->setObjectName(QStringLiteral("TabItem1"));
    TabControl1->addTab(TabItem1, QStringLiteral("$TextEncoding"));
    Panel8 = MakeArea(TabItem1, "Panel8", QRect(0, 5, BandWidth, BandHeight));
    Label10 = MakeLabel(Panel8, "Label10", "$EncodingInput", InBand(5, 120));
    ComboBox1 = MakeFormBox(Panel8, "ComboBox1", 135);
    Label11 = MakeLabel(Panel8, "Label11", "$EncodingOutput", InBand(265, 120));
    ComboBox2 = MakeFormBox(Panel8, "ComboBox2", 395);
    Label13 = MakeLabel(Panel8, "Label13", "$DecodingInput", InBand(685, 120));
    ComboBox3 = MakeFormBox(Panel8, "ComboBox3", 815);
    Label12 = MakeLabel(Panel8, "Label12", "$DecodingOutput", InBand(945, 120));
    ComboBox4 = MakeFormBox(Panel8, "ComboBox4", 1075);
    Memo1 = new QPlainTextEdit(TabItem1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    TabItem1->Place(Memo1, QRect(5, 5 + BandHeight + 5, BandWidth - 10,
                                 PageSize.height() - (5 + BandHeight) - 10));

    TabItem2 = new TDesignArea(PageSize);
    TabItem2->setObjectName(QStringLiteral("TabItem2"));
    TabControl1->addTab(TabItem2, QStringLiteral("$FileEncodng"));
    Panel9 = MakeArea(TabItem2, "Panel9", QRect(0, 20, BandWidth, BandHeight));
    Label14 = MakeLabel(Panel9, "Label14", "$Source", InBand(5, 120));
    auto* PathEdit1 = new TEllipsisEdit(Panel9);
    Edit1 = PathEdit1;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Panel9->Place(Edit1, InBand(135, 1060));
    EllipsesEditButton1 = PathEdit1->Button();
    EllipsesEditButton1->setObjectName(QStringLiteral("EllipsesEditButton1"));
    Panel10 = MakeArea(TabItem2, "Panel10", QRect(0, 20 + BandHeight + 20, BandWidth, BandHeight));
    Label15 = MakeLabel(Panel10, "Label15", "$Destination", InBand(5, 120));
    auto* PathEdit2 = new TEllipsisEdit(Panel10);
    Edit2 = PathEdit2;
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Panel10->Place(Edit2, InBand(135, 1060));
    EllipsesEditButton2 = PathEdit2->Button();
    EllipsesEditButton2->setObjectName(QStringLiteral("EllipsesEditButton2"));
    TabControl1->setCurrentIndex(1);

    // The button row along the bottom.
    Panel4 =
        MakeArea(Back, "Panel4", QRect(0, DesignSize.height() - BandHeight, BandWidth, BandHeight));
    Button4 = MakeButton(Panel4, "Button4", "$CalculatePara", 5);
    Button5 = MakeButton(Panel4, "Button5", "$Encoding", 125);
    Button6 = MakeButton(Panel4, "Button6", "$Decoding", 235);
    Button1 = MakeButton(Panel4, "Button1", "$LoadPublic", 355);
    Button2 = MakeButton(Panel4, "Button2", "$SavePublic", 465);
    Button3 = MakeButton(Panel4, "Button3", "$LoadPrivate", 585);
    Button7 = MakeButton(Panel4, "Button7", "$SavePrivate", 695);
    Button8 = MakeButton(Panel4, "Button8", "$LoadKeys", 815);
    Button9 = MakeButton(Panel4, "Button9", "$SaveKeys", 925);
    Button4->setProperty("accent", true);
    Button5->setProperty("accent", true);
    Button6->setProperty("accent", true);
    ComboBoxLang = new QComboBox(Panel4);
    ComboBoxLang->setObjectName(QStringLiteral("ComboBoxLang"));
    ComboBoxLang->addItems(
        {QStringLiteral("傳統中文"), QStringLiteral("简化中文"), QStringLiteral("English")});
    ComboBoxLang->setCurrentIndex(-1);
    Panel4->Place(ComboBoxLang, InBand(BandWidth - 5 - 120, 120));

    // Outside Back: the indicator above everything, the message labels, the
    // translation component.
    AniIndicator = new TBusyIndicator(this);
    AniIndicator->setObjectName(QStringLiteral("AniIndicator"));
    AniIndicator->setEnabled(false);
    AniIndicator->hide();
    ErrorTooLong = new QLabel(QStringLiteral("$ErrorTooLong"), this);
    ErrorTooLong->setObjectName(QStringLiteral("ErrorTooLong"));
    ErrorFileError = new QLabel(QStringLiteral("$ErrorFileError"), this);
    ErrorFileError->setObjectName(QStringLiteral("ErrorFileError"));
    ErrorTextError = new QLabel(QStringLiteral("$ErrorTextError"), this);
    ErrorTextError->setObjectName(QStringLiteral("ErrorTextError"));
    Lang = new TLang(this);
}

void TRSATest::ConnectHandlers() {
    // Every handler runs under the default error handling.
    auto Wire = [this](QPushButton* Button, void (TRSATest::*Handler)()) {
        connect(Button, &QPushButton::clicked, this,
                [this, Handler] { Guarded([&] { (this->*Handler)(); }); });
    };
    Wire(Button1, &TRSATest::Button1Click);
    Wire(Button2, &TRSATest::Button2Click);
    Wire(Button3, &TRSATest::Button3Click);
    Wire(Button4, &TRSATest::Button4Click);
    Wire(Button5, &TRSATest::Button5Click);
    Wire(Button6, &TRSATest::Button6Click);
    Wire(Button7, &TRSATest::Button7Click);
    Wire(Button8, &TRSATest::Button8Click);
    Wire(Button9, &TRSATest::Button9Click);
    connect(EllipsesEditButton1, &QToolButton::clicked, this,
            [this] { Guarded([this] { EllipsesEditButton1Click(); }); });
    connect(EllipsesEditButton2, &QToolButton::clicked, this,
            [this] { Guarded([this] { EllipsesEditButton2Click(); }); });
    connect(ComboBoxLang, &QComboBox::currentIndexChanged, this,
            [this] { Guarded([this] { ComboBoxLangChange(); }); });
}

void TRSATest::FormCreate() {
    setWindowTitle(QStringLiteral("Vantorel RSA Tool v") + FileVersionText());

    ValueP1 = std::make_unique<TLongInteger>();
    ValueP2 = std::make_unique<TLongInteger>();
    ValueE0 = std::make_unique<TLongInteger>();
    ValueE = std::make_unique<TLongInteger>();
    ValueD = std::make_unique<TLongInteger>();
    ValueN = std::make_unique<TLongInteger>();
    ValueM = std::make_unique<TLongInteger>();

    SmallPrimeTable = SmallPrimes(32);

    ErrorTooLong->hide();
    ErrorFileError->hide();
    ErrorTextError->hide();

    // The system's default language; English selects its item too, so the
    // language box always shows the language in use.
    switch (SystemDefaultLangID()) {
        case LangIdChineseTaiwan:
        case LangIdChineseHongKong:
        case LangIdChineseMacao:
            InstallLanguage(Lang->GetLangStr(QStringLiteral("tc")));
            ComboBoxLang->setCurrentIndex(0);
            break;
        case LangIdChineseChina:
        case LangIdChineseSingapore:
            InstallLanguage(Lang->GetLangStr(QStringLiteral("sc")));
            ComboBoxLang->setCurrentIndex(1);
            break;
        default:
            InstallLanguage(Lang->GetLangStr(QStringLiteral("en")));
            ComboBoxLang->setCurrentIndex(2);
            break;
    }
}

void TRSATest::FormClose() {
    if (FClosed) return;
    FClosed = true;
    // Workers still running use the working values: wait for them (the busy
    // indicator keeps turning) before anything is freed.
    TWorker::WaitForAll();
    for (auto* Value : {&ValueP1, &ValueP2, &ValueE0, &ValueE, &ValueD, &ValueN, &ValueM})
        Value->reset();
    SmallPrimeTable.clear();
}

void TRSATest::closeEvent(QCloseEvent* Event) {
    FormClose();
    Event->accept();
}

void TRSATest::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    Back->setGeometry(rect());
}

void TRSATest::showEvent(QShowEvent* Event) {
    QWidget::showEvent(Event);
    if (FPlaced) return;
    FPlaced = true;
    // Centred on the desktop when first shown.
    if (QScreen* Screen = screen()) {
        QRect Frame = frameGeometry();
        Frame.moveCenter(Screen->availableGeometry().center());
        move(Frame.topLeft());
    }
}

void TRSATest::EnterBusy() {
    Back->setEnabled(false);
    AniIndicator->setEnabled(true);
    AniIndicator->show();
}

void TRSATest::LeaveBusy() {
    AniIndicator->setEnabled(false);
    AniIndicator->hide();
    Back->setEnabled(true);
}

std::optional<QString> TRSATest::ExecuteOpenDialog(const QString& Filter) {
    return Dialogs().OpenFile(this, Filter);
}

std::optional<QString> TRSATest::ExecuteSaveDialog(const QString& Filter) {
    return Dialogs().SaveFile(this, Filter, DialogDefaultExt);
}

void TRSATest::ComboBoxLangChange() {
    static const char* const Codes[] = {"tc", "sc", "en"};
    const int Index = ComboBoxLang->currentIndex();
    if (Index < 0 || Index > 2) return;
    InstallLanguage(Lang->GetLangStr(QLatin1String(Codes[Index])));
}

// Saves the kind's values: N, then E and/or D, as the kind orders them.
void TRSATest::SaveKeys(TKeyFileKind Kind) {
    const auto Path = ExecuteSaveDialog(KeyFileFilter);
    if (!Path) return;
    std::vector<std::string> Values{ValueN->ToString16()};
    if (Kind != TKeyFileKind::Private) Values.push_back(ValueE->ToString16());
    if (Kind != TKeyFileKind::Public) Values.push_back(ValueD->ToString16());
    WriteKeyFile(*Path, Kind, Values);
}

// Loads the kind's values only when the file holds every line they need, then
// refreshes the displays of the loaded values in the kind's order.
void TRSATest::LoadKeys(TKeyFileKind Kind) {
    const auto Path = ExecuteOpenDialog(KeyFileFilter);
    if (!Path) return;
    const TKeyFileContent Content = ReadKeyFile(*Path, Kind);
    if (!Content.Matches) return;

    // Parse into fresh values first, so that nothing changes unless all do.
    std::vector<TLongInteger> Read(Content.Values.size());
    for (size_t i = 0; i < Read.size(); ++i) Read[i].FromString16(Content.Values[i]);
    ValueN->CopyVal(Read[0]);
    switch (Kind) {
        case TKeyFileKind::Public:
            ValueE->CopyVal(Read[1]);
            ShowValue(EditE, *ValueE);
            ShowValue(EditN, *ValueN);
            ShowBitLength(Label8, *ValueE);
            ShowBitLength(Label4, *ValueN);
            break;
        case TKeyFileKind::Private:
            ValueD->CopyVal(Read[1]);
            ShowValue(EditD, *ValueD);
            ShowValue(EditN, *ValueN);
            ShowBitLength(Label9, *ValueD);
            ShowBitLength(Label4, *ValueN);
            break;
        case TKeyFileKind::Both:
            ValueE->CopyVal(Read[1]);
            ValueD->CopyVal(Read[2]);
            ShowKeySet();
            break;
    }
}

void TRSATest::Button1Click() { LoadKeys(TKeyFileKind::Public); }
void TRSATest::Button2Click() { SaveKeys(TKeyFileKind::Public); }
void TRSATest::Button3Click() { LoadKeys(TKeyFileKind::Private); }
void TRSATest::Button7Click() { SaveKeys(TKeyFileKind::Private); }
void TRSATest::Button8Click() { LoadKeys(TKeyFileKind::Both); }
void TRSATest::Button9Click() { SaveKeys(TKeyFileKind::Both); }
