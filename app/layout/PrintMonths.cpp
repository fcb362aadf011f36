/*
 * Prints the chosen months of the displayed year, one page each, in month order. For each ticked
 * month it sets the record's edited month and the model's shown month. A scoped guard then turns
 * high-quality composition on for that page and off again when the loop pass ends, including on
 * break or exception.
 */
#include "app/layout/PrintMonths.h"

#include "app/composition/MakeViews.h"
#include "app/document/CalendarRecord.h"
#include "app/layout/LayoutModel.h"
#include "app/layout/MonthPage.h"

namespace vellora::layout {
namespace {

// Switches high-quality composition off again however the page ends.
class HighQuality {
public:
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

int PrintMonths(MonthPage& page, composition::MakeViews& views, document::CalendarRecord& calendar,
                LayoutModel& model, const std::array<bool, 12>& months, PrinterDevice& printer,
                const PrintProgress& progress) {
    const int year = document::YearOf(model.DisplayDate);
    int printed = 0;
    for (int m = 0; m < document::MonthCount; ++m) {
        if (!months[static_cast<std::size_t>(m)]) continue;
        calendar.PreViewDateIndex = m;
        HighQuality highQuality(views);
        model.ShowMonth(year, m);
        if (progress) progress(m, false);
        // A page that cannot be output ends the run: that month is not counted and later months
        // are not tried.
        if (!page.DiplayCalendar(true, &printer)) break;
        ++printed;
        if (progress) progress(m, true);
    }
    return printed;
}

} // namespace vellora::layout
