#include "RSAForm.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

#include "Application.h"
#include "DesignArea.h"
#include "Dialogs.h"
#include "FileVersion.h"
#include "Lang.h"
#include "Prime.h"
#include "ProgressPanel.h"
#include "SystemLanguage.h"
#include "TaskControl.h"
#include "Worker.h"

TRSATest* RSATest = nullptr;

namespace {

// The language box's items, in order.
const char* const Codes[] = {"tc", "sc", "en"};

int LangCodeIndex(const QString& Code) {
    for (int Index = 0; Index < 3; ++Index)
        if (Code == QLatin1String(Codes[Index])) return Index;
    return 2;
}

}  // namespace

// Q_INIT_RESOURCE must be used outside any namespace; the resources live in a
// static library, whose unreferenced objects the linker would drop.
static void InitResources() {
    Q_INIT_RESOURCE(RSAForm);
    Q_INIT_RESOURCE(Icons);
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
    BuildDesktop();
    ConnectHandlers();
    BuildKeyTools();
    FormCreate();
}

TRSATest::~TRSATest() {
    if (!FClosed) FormClose();
    if (RSATest == this) RSATest = nullptr;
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
    const QString Code = LangCodeOfId(SystemDefaultLangID());
    InstallLanguage(Lang->GetLangStr(Code));
    ComboBoxLang->setCurrentIndex(LangCodeIndex(Code));
}

void TRSATest::FormClose() {
    if (FClosed) return;
    FClosed = true;
    // Workers still running use the working values: wait for them (the busy
    // indicator keeps turning) before anything is freed; a key check in the
    // background is of no use any more.
    if (FKeyCheckControl) FKeyCheckControl->Cancel();
    TWorker::WaitForAll();
    for (auto* Value : {&ValueP1, &ValueP2, &ValueE0, &ValueE, &ValueD, &ValueN, &ValueM})
        Value->reset();
    SmallPrimeTable.clear();
}

void TRSATest::closeEvent(QCloseEvent* Event) {
    // Work under way: stop it and quit only when the user agrees.
    if (WorkRunning() && !FClosed) {
        if (!Dialogs().Question(this, ProgressPanel->StopWorkText())) {
            Event->ignore();
            return;
        }
        CancelWork();
    }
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
    FitToScreen();
    // Centred on the desktop when first shown.
    if (QScreen* Screen = screen()) {
        QRect Frame = frameGeometry();
        Frame.moveCenter(Screen->availableGeometry().center());
        move(Frame.topLeft());
    }
}

void TRSATest::ComboBoxLangChange() {
    const int Index = ComboBoxLang->currentIndex();
    if (Index < 0 || Index > 2) return;
    InstallLanguage(Lang->GetLangStr(QLatin1String(Codes[Index])));
    ApplyDesktopLanguage(QLatin1String(Codes[Index]));
    // Captions of another length may fit at another font size.
    Back->Rescale();
}
