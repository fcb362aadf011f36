/*
 * Owns a calendar's composition, page state and month page, and runs every page drawing through
 * Watch. Watch snapshots the month's record fields before and after the drawing and reports any
 * difference to the listener. Print walks the chosen months in order and draws each with high
 * quality on. It stops at the first cancel, output failure or memory shortfall, and then releases
 * the pixel blocks kept between pages.
 */
#include "app/layout/PageSession.h"

#include "app/document/TimeModule.h"
#include "app/layout/PaginatedDevice.h"
#include "platform/PixelBuffer.h"

#include <cstring>
#include <new>

namespace vellora::layout {
namespace {

// The parts of a month's record that drawing may change.
struct MonthState {
    int32_t rotation;
    document::ViewRect view;
    document::OleDate sourceDate;
    document::OleDate artDate;
    document::PictureData monthPreview;

    // Copies month m's fields, so m must be a valid month index.
    explicit MonthState(const document::CalendarRecord& c, int m)
        : rotation(c.Rotation[m]), view(c.ViewWindow[m]), sourceDate(c.SourceFileDate[m]),
          artDate(c.BackArtFileDate[m]), monthPreview(c.MonthPreview[m]) {}
};

bool SameView(const document::ViewRect& a, const document::ViewRect& b) {
    // Compared as stored, so a window that is not a number does not count as changed.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Switches high-quality composition off again however the page ends.
class HighQuality {
public:
    // High quality is switched off again in the destructor, even when drawing throws.
    explicit HighQuality(composition::MakeViews& views) : views_(views) {
        views_.SetHighQuality(true);
    }
    ~HighQuality() { views_.SetHighQuality(false); }
    HighQuality(const HighQuality&) = delete;
    HighQuality& operator=(const HighQuality&) = delete;

private:
    composition::MakeViews& views_;
};

} // namespace

PageSession::PageSession(document::CalendarRecord& calendar)
    : calendar_(calendar), views_(calendar), page_(views_, calendar, model_) {}

int PageSession::DisplayedYear() const {
    // A DisplayDate of 0 means nothing was displayed yet.
    return model_.DisplayDate == 0 ? calendar_.Year : document::YearOf(model_.DisplayDate);
}

void PageSession::ShowYear(int year) {
    model_.ShowMonth(year, 0);
}

void PageSession::SelectMonth(int month) {
    const int year = DisplayedYear();
    // The year is read before the month is checked, and a bad month throws before anything
    // changes.
    if (month < 0 || month >= document::MonthCount) throw document::MonthIndexError(month);
    calendar_.PreViewDateIndex = month;
    model_.ShowMonth(year, month);
}

RecordChanges PageSession::Watch(int month, const std::function<void()>& draw) {
    const MonthState before(calendar_, month);
    draw();
    const MonthState after(calendar_, month);
    RecordChanges changes;
    changes.month = month;
    changes.view = before.rotation != after.rotation || !SameView(before.view, after.view);
    changes.fileDates = before.sourceDate != after.sourceDate || before.artDate != after.artDate;
    // Compared with ==, which is the only comparison the previews are used with here.
    changes.previews = !(before.monthPreview == after.monthPreview);
    // The listener hears only real changes, while the caller always gets the result.
    if (changes.Any() && listener_) listener_(changes);
    return changes;
}

RecordChanges PageSession::Preview() {
    const int month = model_.DisplayMonthIndex();
    return Watch(month, [&] { page_.DiplayCalendar(false); });
}

RecordChanges PageSession::FullSizePage() {
    // Brings DisplayDate back in line with PreViewDateIndex before drawing.
    SelectMonth(calendar_.PreViewDateIndex);
    return Watch(calendar_.PreViewDateIndex, [&] {
        // Scoped inside the drawing, so high quality is already off when the after-snapshot is
        // taken.
        HighQuality highQuality(views_);
        page_.DiplayCalendar(false);
    });
}

QImage PageSession::PrintedPage(int dpi) {
    QImage image = PaginatedDevice::NewPageImage(dpi);
    if (image.isNull()) return {};
    std::array<bool, 12> months{};
    // at() throws if PreViewDateIndex is outside 0..11.
    months.at(static_cast<std::size_t>(calendar_.PreViewDateIndex)) = true;
    PrintOutcome outcome;
    {
        PaginatedDevice device(image);
        outcome = Print(months, device);
        // The device is finished and destroyed before the image is returned, so its painter has
        // let go of it.
        if (!device.Finish()) outcome.failed = true;
    }
    if (outcome.printed != 1 || outcome.failed) return {};
    return image;
}

int ChosenMonth(const std::array<bool, 12>& months, int n) {
    for (int m = 0; m < document::MonthCount; ++m)
        if (months[static_cast<std::size_t>(m)] && n-- == 0) return m;
    return -1;
}

PrintOutcome PageSession::Print(const std::array<bool, 12>& months, PrinterDevice& printer,
                                const PrintProgress& progress) {
    PrintOutcome outcome;
    // Fixed once, so every page prints in the same year.
    const int year = DisplayedYear();
    const auto chosenAfter = [&](int m) {
        // The next chosen month after m. With January and April chosen, from January it gives 3;
        // after the last one it gives -1.
        for (int n = m + 1; n < document::MonthCount; ++n)
            if (months[static_cast<std::size_t>(n)]) return n;
        return -1;
    };
    for (int m = 0; m < document::MonthCount; ++m) {
        if (!months[static_cast<std::size_t>(m)]) continue;
        // The next month's picture is decoded while this page is composed.
        views_.SetNextPicture(chosenAfter(m));
        calendar_.PreViewDateIndex = m;
        model_.ShowMonth(year, m);
        // A stop before drawing cancels without counting the month.
        if (progress && !progress(m, false)) {
            outcome.cancelled = true;
            break;
        }
        bool output = false;
        // Work images that could not be had leave parts out of a page that otherwise looks
        // finished: any failed allocation fails the page.
        const uint64_t failuresBefore = platform::PixelBuffer::AllocationFailures();
        try {
            Watch(m, [&] {
                HighQuality highQuality(views_);
                output = page_.DiplayCalendar(true, &printer);
                views_.ReleasePrintImages();
            });
        } catch (const std::bad_alloc&) {
            output = false;
            platform::PixelBuffer::NoteAllocationFailure();
        }
        // A failed allocation fails the page even when the printer accepted it.
        if (platform::PixelBuffer::AllocationFailures() != failuresBefore) {
            outcome.outOfMemory = true;
            outcome.failedMonth = m;
            output = false;
        }
        if (!output) {
            outcome.failed = true;
            // A month already set by the memory check is kept.
            if (outcome.failedMonth < 0) outcome.failedMonth = m;
            break;
        }
        ++outcome.printed;
        // A stop after sending still counts this month as printed.
        if (progress && !progress(m, true)) {
            outcome.cancelled = true;
            break;
        }
    }
    // Cleared however the loop ended.
    views_.SetNextPicture(-1);
    // The page-sized blocks kept for the next page are not needed by the open window.
    platform::ReleaseFreedPixelBlocks();
    return outcome;
}

} // namespace vellora::layout
