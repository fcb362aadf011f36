// A project described as JSON, for `vellora-cli info`.
#pragma once

#include <QJsonObject>

namespace vellora::document {
struct CalendarRecord;
}

namespace vellora::cli {

QJsonObject ProjectInfo(const document::CalendarRecord& calendar);

} // namespace vellora::cli
