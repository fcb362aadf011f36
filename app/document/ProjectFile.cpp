#include "app/document/ProjectFile.h"

#include "app/document/ProjectFormat.h"
#include "platform/SaveFile.h"

#include <QFile>
#include <QFileInfo>

namespace vellora::document {
namespace {
// Far beyond any real project (25 stored screen-size pictures); keeps a wrong file choice from
// reading gigabytes into memory.
constexpr qint64 MaxProjectFileBytes = qint64{1} << 31;
} // namespace

std::optional<CalendarRecord> ReadProjectFile(const QString& path, QString& error) {
    // Opening a pipe would wait for a writer for ever.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        error = QStringLiteral("%1 is not a file.").arg(path);
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return std::nullopt;
    }
    if (file.size() > MaxProjectFileBytes) {
        error = QStringLiteral("The file is %1 bytes long, too large for a project file.")
                    .arg(file.size());
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return std::nullopt;
    }
    return DecodeProject(bytes, error);
}

bool WriteProjectFile(const QString& path, const CalendarRecord& calendar, QString& error) {
    const std::optional<QByteArray> bytes = EncodeProject(calendar, error);
    if (!bytes) return false;

    return platform::SaveWholeFile(path, *bytes, error);
}

} // namespace vellora::document
