#include "app/document/ProjectSession.h"

#include "app/document/ProjectFile.h"
#include "platform/Dialogs.h"

#include <QFileInfo>

#include <exception>

namespace vellora::document {
namespace {

using platform::MsgButtons;
using platform::MsgIcon;
using platform::ui;

const QString CrLf = QStringLiteral("\r\n");

class BusyPointer {
public:
    explicit BusyPointer(ProjectHost& host) : host_(host) { host_.SetBusy(true); }
    ~BusyPointer() { host_.SetBusy(false); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    ProjectHost& host_;
};

} // namespace

QString WithVelExtension(const QString& name) {
    if (name.right(4).toUpper() == QStringLiteral(".VEL")) return name;
    return name + QStringLiteral(".vel");
}

void ProjectSession::New() {
    Modified = true;
    ProjectFileName = NoFileSelected;
    Load();
    host_.RebuildAllMonths();
}

void ProjectSession::LoadChosen(const QString& fileName) {
    Modified = false;
    PreviousFileName = ProjectFileName;
    ProjectFileName = fileName;
    Load();
}

void ProjectSession::Load() {
    const QString name = ProjectFileName;
    if (name != NoFileSelected && !QFileInfo(name).isFile()) {
        ui().MsgBox(QStringLiteral("File not here: ") + name, MsgButtons::Ok, MsgIcon::Critical,
                    QStringLiteral("Load Calendar Error"));
        if (name == host_.LastProjectPath()) {
            New();
        } else {
            // The document on screen is still the previous one; keep its name with it.
            ProjectFileName = PreviousFileName;
        }
        return;
    }

    std::optional<QString> failure;
    try {
        host_.PrepareLoad();
        if (name == NoFileSelected) {
            NewDocument(calendar_, host_.SelectedYear());
            host_.ShowNewDocument();
            host_.SetCaption(Caption());
            return;
        }
        QString error;
        std::optional<CalendarRecord> loaded = ReadProjectFile(name, error);
        if (loaded) {
            calendar_ = std::move(*loaded);
            host_.ShowLoadedDocument();
            host_.RememberProject(name);
            host_.SetCaption(Caption());
        } else {
            failure = error;
        }
    } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
    }
    if (failure) LoadFailed(name, *failure);
}

void ProjectSession::LoadFailed(const QString& fileName, const QString& description) {
    ui().MsgBox(fileName + CrLf + description, MsgButtons::Ok, MsgIcon::Critical,
                QStringLiteral("Error Loading Vellora File"));
    // Fall back to the previous project once; if that fails as well (or is the same file), a
    // new document ends the chain instead of an endless round of messages.
    const QString fallback = PreviousFileName;
    PreviousFileName = NoFileSelected;
    if (fallback != NoFileSelected && fallback != fileName) {
        ProjectFileName = fallback;
        Load();
    } else if (fileName != NoFileSelected) {
        New();
    }
    // Otherwise setting up the new document itself failed: nothing is left to fall back to.
}

bool ProjectSession::Save(bool askForName) {
    QString name = ProjectFileName;
    if (askForName || name == NoFileSelected) {
        const std::optional<QString> chosen = ui().SaveFile(
            {QStringLiteral("Select Calendar File Save Name"),
             QStringLiteral("VEL files (*.vel)|*.vel"), name == NoFileSelected ? QString() : name});
        if (!chosen || chosen->isEmpty()) return false;
        name = *chosen;
    }
    name = WithVelExtension(name);

    BusyPointer busy(host_);
    QString error;
    if (!WriteProjectFile(name, calendar_, error)) {
        // The old file and the document's name stay as they were.
        ui().MsgBox(name + CrLf + error, MsgButtons::Ok, MsgIcon::Critical,
                    QStringLiteral("Error Saving Vellora File"));
        return false;
    }
    ProjectFileName = name;
    host_.RememberProject(name);
    Modified = false;
    host_.SetCaption(Caption());
    return true;
}

} // namespace vellora::document
