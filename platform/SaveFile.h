// Saving a file so that a failed save never costs the file that was there.
#pragma once

#include <QByteArray>
#include <QString>

namespace vellora::platform {

// Writes bytes to a new file beside path that replaces path only when every byte reached it
// (write, flush, rename). On failure error says why and path is as it was.
bool SaveWholeFile(const QString& path, const QByteArray& bytes, QString& error);

} // namespace vellora::platform
