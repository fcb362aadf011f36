// Print All without its dialogs: the chosen months, in order, each composed from its full-size
// picture and drawn as one page on the printer device.
#pragma once

#include <array>
#include <functional>

namespace vellora::composition {
class MakeViews;
}
namespace vellora::document {
struct CalendarRecord;
}

namespace vellora::layout {

class LayoutModel;
class MonthPage;
class PrinterDevice;

// Told about each month (0 = January) before its page is drawn (sent false) and after it was
// output (sent true).
using PrintProgress = std::function<void(int month, bool sent)>;

// For each chosen month of the displayed year (the year of the model's DisplayDate): makes it
// the edited and displayed month, switches high-quality composition on, prints its page and
// switches it off again. Stops at the first page that cannot be output. Returns the number of
// pages output.
int PrintMonths(MonthPage& page, composition::MakeViews& views, document::CalendarRecord& calendar,
                LayoutModel& model, const std::array<bool, 12>& months, PrinterDevice& printer,
                const PrintProgress& progress = {});

} // namespace vellora::layout
