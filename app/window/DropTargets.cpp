#include "DropTargets.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace {

class TFileDropFilter final : public QObject {
public:
    TFileDropFilter(QWidget* Target, std::function<void(const QString&)> OnDrop)
        : QObject(Target), FTarget(Target), FOnDrop(std::move(OnDrop)) {}

protected:
    bool eventFilter(QObject*, QEvent* Event) override {
        switch (Event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove: {
                auto* Drag = static_cast<QDropEvent*>(Event);
                if (FTarget->isEnabled() && DroppedFile(Drag->mimeData()))
                    Drag->acceptProposedAction();
                else
                    Drag->ignore();
                return true;
            }
            case QEvent::Drop: {
                auto* Drop = static_cast<QDropEvent*>(Event);
                const auto Path = DroppedFile(Drop->mimeData());
                if (!FTarget->isEnabled() || !Path) {
                    Drop->ignore();
                    return true;
                }
                Drop->acceptProposedAction();
                FOnDrop(*Path);
                return true;
            }
            default:
                return false;
        }
    }

private:
    QWidget* FTarget;
    std::function<void(const QString&)> FOnDrop;
};

}  // namespace

std::optional<QString> DroppedFile(const QMimeData* Data) {
    if (!Data || !Data->hasUrls()) return std::nullopt;
    const QList<QUrl> Urls = Data->urls();
    if (Urls.size() != 1 || !Urls[0].isLocalFile()) return std::nullopt;
    const QString Path = Urls[0].toLocalFile();
    if (!QFileInfo(Path).isFile()) return std::nullopt;
    return Path;
}

void AcceptFileDrops(QWidget* Target, std::function<void(const QString&)> OnDrop) {
    auto* Filter = new TFileDropFilter(Target, std::move(OnDrop));
    QList<QWidget*> Controls = Target->findChildren<QWidget*>();
    Controls.prepend(Target);
    for (QWidget* Control : Controls) {
        Control->setAcceptDrops(true);
        Control->installEventFilter(Filter);
    }
}
