#include "platform/SaveFile.h"

#include <QSaveFile>

namespace vellora::platform {

bool SaveWholeFile(const QString& path, const QByteArray& bytes, QString& error) {
    QSaveFile file(path);
    // The explicit flush matters: commit() does not notice when the last buffered bytes fail to
    // reach the disk, and would put a cut-off file in the old one's place.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush() &&
        file.commit())
        return true;
    error = file.error() == QFileDevice::NoError ? QStringLiteral("The disk may be full.")
                                                 : file.errorString();
    file.cancelWriting();
    return false;
}

} // namespace vellora::platform
