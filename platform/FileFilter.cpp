#include "platform/FileFilter.h"

#include <QStringList>

namespace vellora::platform {

QString ToQtFileFilter(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    if (filter.trimmed().isEmpty()) return {};
    QStringList entries;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        const QString raw = i + 1 < parts.size() ? parts[i + 1].trimmed() : QString();
        QStringList patterns = raw.split(u';', Qt::SkipEmptyParts);
        for (QString& p : patterns)
            p = p.trimmed();
        if (patterns.isEmpty()) patterns << QStringLiteral("*");
        const QString spaced = patterns.join(u' ');
        // Qt takes the patterns from the last bracket of the entry, so a description that
        // already shows them must not show them twice.
        for (const QString& shown : {raw, spaced}) {
            const QString tail = u'(' + shown + u')';
            if (!shown.isEmpty() && description.endsWith(tail)) {
                description.chop(tail.size());
                description = description.trimmed();
                break;
            }
        }
        if (description.isEmpty()) description = spaced;
        entries << description + QStringLiteral(" (") + spaced + u')';
    }
    return entries.join(QStringLiteral(";;"));
}

} // namespace vellora::platform
