#include "SignPadHost.h"

#include <QWidget>

#include "Dialogs.h"
#include "Lang.h"
#include "SchemeFiles.h"

TSchemeKey ShownSchemeKey(const TKeySetParts& Parts) {
    return SchemeKeyOf(
        TKeyNumbers{Parts.N.value_or(TLongInteger()), Parts.E, Parts.D, Parts.P1, Parts.P2});
}

TSignPadHost::TSignPadHost(QWidget* Window, QWidget* Content,
                           std::function<std::optional<TKeySetParts>()> ReadKey)
    : QObject(Window), FWindow(Window), FContent(Content), FReadKey(std::move(ReadKey)) {}

std::optional<TKeySetParts> TSignPadHost::Key() const {
    std::optional<TKeySetParts> Key = FReadKey ? FReadKey() : std::nullopt;
    if (!Key) Dialogs().Error(FWindow, LangText("$SignPadMainBusy"));
    return Key;
}

void TSignPadHost::SetBusy(bool Busy) {
    FBusy = Busy;
    if (FContent) FContent->setEnabled(!Busy);
    if (FWindow) FWindow->setCursor(Busy ? Qt::BusyCursor : Qt::ArrowCursor);
}

void TSignPadHost::ShowFailure(TWorker* Sender) {
    if (Sender->Exception())
        Dialogs().Show(FWindow, ErrorMessageOf(Sender->Exception()));
    else
        Dialogs().Error(FWindow, ErrorBoxText(Sender->ErrorText()));
}
