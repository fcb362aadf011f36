#pragma once

#include <QString>

namespace vellora::platform {

// Turns "description|pattern|description|pattern" (patterns separated by ";") into Qt's
// "description (pattern pattern);;..." form. An empty filter gives an empty one (all files).
QString ToQtFileFilter(const QString& filter);

} // namespace vellora::platform
