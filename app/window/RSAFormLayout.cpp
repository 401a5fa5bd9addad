// The window's controls at their design places (1200 by 500 units): three
// rows of key generation sizes, three key rows, the tabs, the button row,
// and outside Back the busy indicator, the message labels and the
// translation component.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <limits>

#include "BusyIndicator.h"
#include "DesignArea.h"
#include "EllipsisEdit.h"
#include "Lang.h"
#include "RSAForm.h"

namespace {

constexpr int BandWidth = 1200;
constexpr int BandHeight = 40;
constexpr int TabHeaderHeight = 30;
constexpr int TabControlHeight = 205;
// Where the bands begin, top to bottom: three size rows, a gap of 10, three
// key rows, a gap of 5, the tabs; the button row sits on the bottom edge.
constexpr int SizeRowsTop = 0;
constexpr int KeyRowsTop = SizeRowsTop + 3 * BandHeight + 10;
constexpr int TabsTop = KeyRowsTop + 3 * BandHeight + 5;

// Caption labels, edits and combo boxes sit in their 40-unit band with
// margins 4 above and below.
QRect InBand(int Left, int Width) { return QRect(Left, 4, Width, 32); }

TDesignArea* MakeArea(TDesignArea* Parent, const char* Name, QRect DesignRect) {
    auto* Area = new TDesignArea(DesignRect.size(), Parent);
    Area->setObjectName(QLatin1String(Name));
    Area->setAttribute(Qt::WA_StyledBackground);
    Parent->Place(Area, DesignRect);
    return Area;
}

TDesignArea* MakeBand(TDesignArea* Parent, const char* Name, int Top) {
    return MakeArea(Parent, Name, QRect(0, Top, BandWidth, BandHeight));
}

QLabel* MakeLabel(TDesignArea* Band, const char* Name, const char* Text, QRect DesignRect) {
    auto* Label = new QLabel(QString::fromUtf8(Text), Band);
    Label->setObjectName(QLatin1String(Name));
    Label->setAlignment(Qt::AlignCenter);
    Band->Place(Label, DesignRect);
    return Label;
}

QSpinBox* MakeNumberBox(TDesignArea* Band, const char* Name, int Min, int Max, int Value) {
    auto* Box = new QSpinBox(Band);
    Box->setObjectName(QLatin1String(Name));
    Box->setRange(Min, Max);
    Box->setValue(Value);
    Box->setAlignment(Qt::AlignCenter);
    Box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    Box->setCursor(Qt::IBeamCursor);
    Band->Place(Box, InBand(130, 70));
    return Box;
}

QLineEdit* MakeValueEdit(TDesignArea* Band, const char* Name, QRect DesignRect) {
    auto* Edit = new QLineEdit(Band);
    Edit->setObjectName(QLatin1String(Name));
    Edit->setReadOnly(true);
    // A value of any size shows whole (Qt's default cuts at 32767
    // characters, a value of 131,068 bits).
    Edit->setMaxLength(std::numeric_limits<int>::max());
    Edit->setProperty("valueEdit", true);
    Band->Place(Edit, DesignRect);
    return Edit;
}

TEllipsisEdit* MakePathEdit(TDesignArea* Band, const char* Name, const char* ButtonName) {
    auto* Edit = new TEllipsisEdit(Band);
    Edit->setObjectName(QLatin1String(Name));
    Band->Place(Edit, InBand(135, 1060));
    Edit->Button()->setObjectName(QLatin1String(ButtonName));
    return Edit;
}

QPushButton* MakeButton(TDesignArea* Band, const char* Name, const char* Key, int Left) {
    auto* Button = new QPushButton(QString::fromUtf8(Key), Band);
    Button->setObjectName(QLatin1String(Name));
    Band->Place(Button, InBand(Left, 110));
    return Button;
}

QComboBox* MakeFormBox(TDesignArea* Band, const char* Name, int Left) {
    auto* Box = new QComboBox(Band);
    Box->setObjectName(QLatin1String(Name));
    Box->addItems(
        {QStringLiteral("$Number16"), QStringLiteral("$Number10"), QStringLiteral("$String")});
    Box->setCurrentIndex(0);
    Band->Place(Box, InBand(Left, 120));
    return Box;
}

}  // namespace

void TRSATest::BuildControls() {
    Back = new TScaledArea(DesignSize, this);
    Back->setObjectName(QStringLiteral("Back"));
    Back->setGeometry(rect());
    BuildSizeRows();
    BuildKeyRows();
    BuildTabs();
    BuildButtonRow();
    BuildOverlay();
}

// Key generation sizes and their results: caption, number box, value.
void TRSATest::BuildSizeRows() {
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
    int Top = SizeRowsTop;
    for (const TSizeRow& Row : SizeRows) {
        *Row.Panel = MakeBand(Back, Row.PanelName, Top);
        *Row.Label = MakeLabel(*Row.Panel, Row.LabelName, Row.Key, InBand(5, 120));
        *Row.Box = MakeNumberBox(*Row.Panel, Row.BoxName, 16, Row.Max, Row.Default);
        *Row.Edit = MakeValueEdit(*Row.Panel, Row.EditName, InBand(205, 990));
        Top += BandHeight;
    }
}

// The key: caption, value, bit length.
void TRSATest::BuildKeyRows() {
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
    int Top = KeyRowsTop;
    for (const TKeyRow& Row : KeyRows) {
        *Row.Panel = MakeBand(Back, Row.PanelName, Top);
        *Row.Label = MakeLabel(*Row.Panel, Row.LabelName, Row.Key, InBand(5, 120));
        *Row.Edit = MakeValueEdit(*Row.Panel, Row.EditName, InBand(135, 990));
        *Row.Bits = MakeLabel(*Row.Panel, Row.BitsName, "「0」", InBand(1135, 60));
        (*Row.Bits)->setProperty("bitLength", true);
        Top += BandHeight;
    }
}

// Text encryption (forms and memo) and file encryption (source and
// destination); the file tab is shown first.
void TRSATest::BuildTabs() {
    auto* Tabs = new TDesignTabWidget(Back);
    Tabs->DesignTabBar()->SetHeaderSize(0, QSize(124, TabHeaderHeight));
    Tabs->DesignTabBar()->SetHeaderSize(1, QSize(116, TabHeaderHeight));
    TabControl1 = Tabs;
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    Back->Place(TabControl1, QRect(0, TabsTop, BandWidth, TabControlHeight));
    const QSize PageSize(BandWidth, TabControlHeight - TabHeaderHeight);

    TabItem1 = new TDesignArea(PageSize);
    TabItem1->setObjectName(QStringLiteral("TabItem1"));
    TabControl1->addTab(TabItem1, QStringLiteral("$TextEncoding"));
    Panel8 = MakeBand(TabItem1, "Panel8", 5);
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
    Panel9 = MakeBand(TabItem2, "Panel9", 20);
    Label14 = MakeLabel(Panel9, "Label14", "$Source", InBand(5, 120));
    auto* PathEdit1 = MakePathEdit(Panel9, "Edit1", "EllipsesEditButton1");
    Edit1 = PathEdit1;
    EllipsesEditButton1 = PathEdit1->Button();
    Panel10 = MakeBand(TabItem2, "Panel10", 20 + BandHeight + 20);
    Label15 = MakeLabel(Panel10, "Label15", "$Destination", InBand(5, 120));
    auto* PathEdit2 = MakePathEdit(Panel10, "Edit2", "EllipsesEditButton2");
    Edit2 = PathEdit2;
    EllipsesEditButton2 = PathEdit2->Button();
    TabControl1->setCurrentIndex(1);
}

// Along the bottom: the three requests, the six key-file buttons and the
// language box.
void TRSATest::BuildButtonRow() {
    Panel4 = MakeBand(Back, "Panel4", DesignSize.height() - BandHeight);
    Button4 = MakeButton(Panel4, "Button4", "$CalculatePara", 5);
    Button5 = MakeButton(Panel4, "Button5", "$Encoding", 125);
    Button6 = MakeButton(Panel4, "Button6", "$Decoding", 235);
    Button1 = MakeButton(Panel4, "Button1", "$LoadPublic", 355);
    Button2 = MakeButton(Panel4, "Button2", "$SavePublic", 465);
    Button3 = MakeButton(Panel4, "Button3", "$LoadPrivate", 585);
    Button7 = MakeButton(Panel4, "Button7", "$SavePrivate", 695);
    Button8 = MakeButton(Panel4, "Button8", "$LoadKeys", 815);
    Button9 = MakeButton(Panel4, "Button9", "$SaveKeys", 925);
    for (QPushButton* Accent : {Button4, Button5, Button6}) Accent->setProperty("accent", true);
    ComboBoxLang = new QComboBox(Panel4);
    ComboBoxLang->setObjectName(QStringLiteral("ComboBoxLang"));
    ComboBoxLang->addItems(
        {QStringLiteral("傳統中文"), QStringLiteral("简化中文"), QStringLiteral("English")});
    ComboBoxLang->setCurrentIndex(-1);
    Panel4->Place(ComboBoxLang, InBand(BandWidth - 5 - 120, 120));
}

// Outside Back: the indicator in the progress panel above the tabs, the
// message labels, the translation component.
void TRSATest::BuildOverlay() {
    AniIndicator = new TBusyIndicator(this);
    AniIndicator->setObjectName(QStringLiteral("AniIndicator"));
    AniIndicator->setEnabled(false);
    AniIndicator->hide();
    BuildProgressPanel();
    ErrorTooLong = new QLabel(QStringLiteral("$ErrorTooLong"), this);
    ErrorTooLong->setObjectName(QStringLiteral("ErrorTooLong"));
    ErrorFileError = new QLabel(QStringLiteral("$ErrorFileError"), this);
    ErrorFileError->setObjectName(QStringLiteral("ErrorFileError"));
    ErrorTextError = new QLabel(QStringLiteral("$ErrorTextError"), this);
    ErrorTextError->setObjectName(QStringLiteral("ErrorTextError"));
    Lang = new TLang(this);
}
