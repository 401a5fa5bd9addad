// Files dropped on controls: a drop of one local file on a target (or on a
// control inside it) hands the file's path to the target's handler.
#pragma once

#include <QString>
#include <functional>
#include <optional>

class QMimeData;
class QWidget;

// The path of the one local file (not a folder) that Data carries, or
// nothing when it carries anything else, several files or none.
std::optional<QString> DroppedFile(const QMimeData* Data);

// Makes Target and every control inside it accept a dropped file and call
// OnDrop with its path. A drop while Target is disabled is refused.
void AcceptFileDrops(QWidget* Target, std::function<void(const QString&)> OnDrop);
