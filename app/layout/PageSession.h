// The page machinery of one open calendar: the composition with its caches, the page state and
// the month page, owned together so that the main window, the properties editor and the
// command-line tool take one road to a page. Headless.
#pragma once

#include "app/composition/MakeViews.h"
#include "app/layout/LayoutModel.h"
#include "app/layout/MonthPage.h"

#include <QImage>

#include <array>
#include <functional>

namespace vellora::layout {

// What drawing a month's page changed in the record, so that an open editor can follow.
struct RecordChanges {
    int month = -1;
    // Rotation or ViewWindow was reset (the month has no picture, or its file is bad).
    bool view = false;
    // A picture or art file's remembered time stamp was refreshed.
    bool fileDates = false;
    // PagePreview and the month's MonthPreview were stored.
    bool previews = false;

    bool Any() const { return view || fileDates || previews; }
};

class PrinterDevice;

// Told about each month (0 = January) before its page is drawn (sent false) and after it was
// output (sent true); false stops the printing.
using PrintProgress = std::function<bool(int month, bool sent)>;

using RecordListener = std::function<void(const RecordChanges&)>;

struct PrintOutcome {
    int printed = 0;
    // The progress callback asked to stop.
    bool cancelled = false;
    // A page could not be output.
    bool failed = false;
    // Memory ran out while the page of failedMonth was composed or drawn: it may lack parts, so
    // printing stopped there (failed is set too).
    bool outOfMemory = false;
    int failedMonth = -1;
};

// The month (0 = January) of the n-th chosen month, counted from 0; -1 past the last: the
// month of the first page a printing did not get out.
int ChosenMonth(const std::array<bool, 12>& months, int n);

class PageSession {
public:
    // The record must outlive the session.
    explicit PageSession(document::CalendarRecord& calendar);
    PageSession(const PageSession&) = delete;
    PageSession& operator=(const PageSession&) = delete;

    document::CalendarRecord& Calendar() { return calendar_; }
    composition::MakeViews& Views() { return views_; }
    LayoutModel& Model() { return model_; }
    const LayoutModel& Model() const { return model_; }
    MonthPage& Page() { return page_; }

    // Makes month (0 = January) of the displayed year the edited and the displayed month:
    // PreViewDateIndex and DisplayDate change together.
    void SelectMonth(int month);
    int SelectedMonth() const { return calendar_.PreViewDateIndex; }
    // The year of DisplayDate; before anything was displayed, the record's year.
    int DisplayedYear() const;
    // DisplayDate becomes 1 January of the year.
    void ShowYear(int year);

    // Draws the displayed month's page as the preview and stores it in the record.
    RecordChanges Preview();
    // The selected month's page composed from its full-size picture, left on PictureFullSize
    // (nothing is stored in the record).
    RecordChanges FullSizePage();
    // The selected month's page as it prints (within the model's print area), drawn into a
    // white A4 image at dpi; a null image when the page could not be made.
    QImage PrintedPage(int dpi);
    // Prints each chosen month of the displayed year, one page each, with high-quality
    // composition. progress (may be empty) returns false to stop before the next month. The
    // large pixel blocks kept between pages are given back at the end.
    PrintOutcome Print(const std::array<bool, 12>& months, PrinterDevice& printer,
                       const PrintProgress& progress = {});

    // Told after every drawing that changed the record.
    void SetRecordListener(RecordListener listener) { listener_ = std::move(listener); }

private:
    RecordChanges Watch(int month, const std::function<void()>& draw);

    document::CalendarRecord& calendar_;
    composition::MakeViews views_;
    LayoutModel model_;
    MonthPage page_;
    RecordListener listener_;
};

} // namespace vellora::layout
