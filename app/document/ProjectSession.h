// The load, save and new-document procedures of the main window without the window: the window
// supplies its side (year list, previews, caption, remembered path) through ProjectHost and
// calls these from its menu commands and at start-up. Messages go through the dialog service.
#pragma once

#include "app/document/CalendarRecord.h"

#include <QString>

namespace vellora::document {

inline const QString NoFileSelected = QStringLiteral("<No File Selected>");

// The file name with ".vel" appended unless it already ends in ".vel" in any mix of case.
QString WithVelExtension(const QString& name);

// What the main window does around loading and saving. The window may throw from these; a
// failure while loading is then reported like an unreadable file.
class ProjectHost {
public:
    virtual ~ProjectHost() = default;

    // The item data of the year list's selected entry.
    virtual std::int32_t SelectedYear() const = 0;
    // The remembered last project path (the `LastProjectPath` field).
    virtual QString LastProjectPath() const = 0;
    // Puts the file name into `LastProjectPath` and writes it to the settings store.
    virtual void RememberProject(const QString& fileName) = 0;

    // Lays out the month boxes and previews again and reloads the art libraries.
    virtual void PrepareLoad() {}
    // Clears the preview and the twelve month boxes to white.
    virtual void ShowNewDocument() {}
    // Sets the year list and display date from the record and shows its stored previews.
    virtual void ShowLoadedDocument() {}
    // Recomposes every month (after a new document has been set up).
    virtual void RebuildAllMonths() {}
    virtual void SetCaption(const QString& caption) { (void)caption; }
    virtual void SetBusy(bool busy) { (void)busy; }
};

class ProjectSession {
public:
    ProjectSession(CalendarRecord& calendar, ProjectHost& host)
        : calendar_(calendar), host_(host) {}

    QString ProjectFileName = NoFileSelected;
    // The project loaded before the current one; reloaded when a load fails.
    QString PreviousFileName = NoFileSelected;
    bool Modified = false;

    QString Caption() const { return QStringLiteral("Vellora: ") + ProjectFileName; }

    // Loads the file named by ProjectFileName; "<No File Selected>" sets up a new document.
    void Load();
    // Saves the record. With askForName, or when the document has no file yet, the save dialog
    // chooses the name first. True when the file was written.
    bool Save(bool askForName);
    // File / New: a new, modified document with every month rebuilt.
    void New();
    // File / Load after the open dialog chose `fileName`.
    void LoadChosen(const QString& fileName);

private:
    void LoadFailed(const QString& fileName, const QString& description);

    CalendarRecord& calendar_;
    ProjectHost& host_;
};

} // namespace vellora::document
