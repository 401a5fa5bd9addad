#include "ProgressPanel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "TaskControl.h"

namespace {

constexpr QSize PanelSize{440, 112};
constexpr int NoticeHeight = 30;
constexpr int NoticeMilliseconds = 5000;
constexpr const char* FormatKeys[] = {"$Elapsed", "$TimeLeft", "$FileDone", "$StopWorkAndQuit",
                                      "$SourceNotRegularFile"};

}  // namespace

TProgressPanel::TProgressPanel(QWidget* Parent, QWidget* Anchor) : QFrame(Parent), FAnchor(Anchor) {
    setObjectName(QStringLiteral("ProgressPanel"));
    setFixedSize(PanelSize);
    auto* Row = new QHBoxLayout(this);
    Row->setContentsMargins(6, 6, 12, 6);
    FSlot = new QWidget(this);
    FSlot->setFixedSize(100, 100);
    Row->addWidget(FSlot);
    auto* Column = new QVBoxLayout;
    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setTextVisible(true);
    TimeLabel = new QLabel(this);
    TimeLabel->setObjectName(QStringLiteral("ProgressTime"));
    Column->addStretch();
    Column->addWidget(Progress);
    Column->addWidget(TimeLabel);
    Column->addStretch();
    Row->addLayout(Column, 1);
    Cancel = new QPushButton(QStringLiteral("$Cancel"), this);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    Cancel->setMinimumWidth(90);
    Row->addWidget(Cancel);
    connect(Cancel, &QPushButton::clicked, this, &TProgressPanel::CancelRequested);
    for (int I = 0; I < 5; ++I) {
        FFormats[I] = new QLabel(QString::fromLatin1(FormatKeys[I]), this);
        FFormats[I]->hide();
    }

    Notice = new QLabel(Parent);
    Notice->setObjectName(QStringLiteral("DoneNotice"));
    Notice->setAlignment(Qt::AlignCenter);
    Notice->setAttribute(Qt::WA_TransparentForMouseEvents);
    Notice->hide();
    FNoticeTimer.setSingleShot(true);
    connect(&FNoticeTimer, &QTimer::timeout, Notice, &QWidget::hide);

    FTicker.setInterval(100);
    connect(&FTicker, &QTimer::timeout, this, &TProgressPanel::Refresh);
    Parent->installEventFilter(this);
    hide();
}

void TProgressPanel::HoldIndicator(QWidget* Indicator) {
    const bool Hidden = Indicator->isHidden();
    Indicator->setParent(FSlot);
    Indicator->move(0, 0);
    Indicator->setVisible(!Hidden);
}

void TProgressPanel::Begin(std::shared_ptr<const TTaskControl> Control) {
    FControl = std::move(Control);
    FClock.start();
    Progress->setRange(0, FControl ? 1000 : 0);
    Progress->setValue(0);
    Refresh();
    Place();
    show();
    raise();
    FTicker.start();
}

void TProgressPanel::End() {
    FTicker.stop();
    FControl.reset();
    hide();
}

void TProgressPanel::ShowNotice(const QString& Text) {
    Notice->setText(Text);
    Notice->adjustSize();
    Place();
    Notice->show();
    Notice->raise();
    FNoticeTimer.start(NoticeMilliseconds);
}

QString TProgressPanel::ElapsedFormat() const { return FFormats[0]->text(); }
QString TProgressPanel::TimeLeftFormat() const { return FFormats[1]->text(); }
QString TProgressPanel::FileDoneFormat() const { return FFormats[2]->text(); }
QString TProgressPanel::StopWorkText() const { return FFormats[3]->text(); }
QString TProgressPanel::NotRegularText() const { return FFormats[4]->text(); }

QString TProgressPanel::TimeText(qint64 Milliseconds) {
    const qint64 Seconds = Milliseconds / 1000;
    const QString MinutesSeconds =
        QStringLiteral("%1:%2").arg(Seconds / 60 % 60).arg(Seconds % 60, 2, 10, QLatin1Char('0'));
    if (Seconds < 3600) return MinutesSeconds;
    return QStringLiteral("%1:%2").arg(Seconds / 3600).arg(MinutesSeconds.rightJustified(5, '0'));
}

bool TProgressPanel::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == parentWidget() && Event->type() == QEvent::Resize) Place();
    return QFrame::eventFilter(Watched, Event);
}

// Centred on the tab pages, below the tab headers: the key values above
// stay in sight. The notice sits at the bottom of the tab pages.
void TProgressPanel::Place() {
    QWidget* Window = parentWidget();
    if (!Window || !FAnchor) return;
    const QRect Tabs(FAnchor->mapTo(Window, QPoint(0, 0)), FAnchor->size());
    QRect Frame(QPoint(0, 0), size());
    Frame.moveCenter(Tabs.center());
    Frame.moveTop(std::max(Frame.top(), Tabs.top()));
    move(Frame.topLeft());
    const int NoticeWidth = std::min(Tabs.width(), Notice->sizeHint().width() + 40);
    Notice->setGeometry(Tabs.center().x() - NoticeWidth / 2, Tabs.bottom() - NoticeHeight - 8,
                        NoticeWidth, NoticeHeight);
}

void TProgressPanel::Refresh() {
    const qint64 Elapsed = FClock.isValid() ? FClock.elapsed() : 0;
    QString Text = ElapsedFormat().arg(TimeText(Elapsed));
    if (FControl && FControl->Total() > 0) {
        const double Fraction = std::min(1.0, double(FControl->Done()) / double(FControl->Total()));
        Progress->setValue(static_cast<int>(Fraction * 1000));
        Progress->setFormat(QStringLiteral("%1%").arg(static_cast<int>(Fraction * 100)));
        // The estimate waits for a little history: the first blocks include
        // opening the files and finding the primes.
        if (Fraction > 0.02 && Elapsed > 500) {
            const auto Left = static_cast<qint64>(Elapsed * (1 - Fraction) / Fraction);
            Text += QStringLiteral("  ·  ") + TimeLeftFormat().arg(TimeText(Left));
        }
    }
    TimeLabel->setText(Text);
}
