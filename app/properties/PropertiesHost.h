// What the page properties editor asks of the main window. The main window implements it; the
// editor's tests implement a small one that draws through the PageSession.
#pragma once

namespace vellora::properties {

class PropertiesHost {
public:
    virtual ~PropertiesHost() = default;
    // Draws the previewed month's page (PrintEm false: the screen preview) and leaves it on the
    // session's page surface (MonthPage::PictureFullSize).
    virtual void DiplayCalendar(bool PrintEm) = 0;
    // Redraws the month's small preview in the main window.
    virtual void PictureMonthPreviewRefresh(int month) = 0;
    // Asks for and loads the previewed month's picture file.
    virtual void SelectLoadFrontArt() = 0;
    virtual bool Modified() const = 0;
    virtual void SetModified(bool modified) = 0;
};

} // namespace vellora::properties
