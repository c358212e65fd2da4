#pragma once

#include "platform/core/base/Geometry.h"
#include "platform/core/base/Object.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class Painter;
class PrintInfo;
class View;
class Window;

// Prints a view with a print info: lays it out in pages (the view's own when
// it knows them, else slices of the page's size at the print info's
// scaling), optionally asks the print panel first, then does what the job
// disposition says: a PDF file for a save job (written whole or not at all),
// the pages to the spooler for a printer job, a PDF shown by the desktop
// for a preview, nothing for a cancelled job.
class PrintOperation : public Object {
public:
    using DidRun = std::function<void(PrintOperation& operation, bool success)>;

    // With the shared print info when none is given.
    static std::shared_ptr<PrintOperation> printOperationWithView(const std::shared_ptr<View>& view);
    static std::shared_ptr<PrintOperation> printOperationWithView(const std::shared_ptr<View>& view,
                                                                  const std::shared_ptr<PrintInfo>& printInfo);
    PrintOperation(std::shared_ptr<View> view, std::shared_ptr<PrintInfo> printInfo);
    QString className() const override { return QStringLiteral("NSPrintOperation"); }

    std::shared_ptr<View> view() const { return view_; }
    std::shared_ptr<PrintInfo> printInfo() const { return printInfo_; }
    void setPrintInfo(const std::shared_ptr<PrintInfo>& printInfo);
    bool showsPrintPanel() const { return showsPrintPanel_; }
    void setShowsPrintPanel(bool shows) { showsPrintPanel_ = shows; }
    // Kept for the host; headless there is no progress to show.
    bool showsProgressPanel() const { return showsProgressPanel_; }
    void setShowsProgressPanel(bool shows) { showsProgressPanel_ = shows; }
    QString jobTitle() const { return jobTitle_; }
    void setJobTitle(const QString& title) { jobTitle_ = title; }

    // Runs to the end; true when the job was done (the panel confirmed, the
    // file written, the printer took it).
    bool runOperation();
    // The same with the panel as a sheet on the window; didRun gets the
    // result once the job has run (or the panel was cancelled).
    void runOperationModalForWindow(const std::shared_ptr<Window>& window, DidRun didRun);

    // The pages, in the view's bounds coordinates, in printing order (rows
    // from the top, left to right within a row).
    std::vector<Rect> pageRects() const;
    // Why the last run failed ("" after a success).
    QString errorText() const { return errorText_; }

private:
    struct Layout {
        std::vector<Rect> pages;
        // The view shrunk to fit pages (fit pagination), over the scaling.
        double fitScale = 1.0;
        // Centring only moves a view that takes one column (one row).
        bool singleColumn = true;
        bool singleRow = true;
    };

    Layout layout() const;
    double fitScale() const;
    bool confirmPanelAnswer(long response);
    bool runJob();
    bool writePDF(const QString& path, const Layout& layout);
    void drawPage(Painter& painter, const Layout& layout, std::size_t index) const;
    bool fail(const QString& text);

    std::shared_ptr<View> view_;
    std::shared_ptr<PrintInfo> printInfo_;
    bool showsPrintPanel_ = true;
    bool showsProgressPanel_ = true;
    QString jobTitle_;
    QString errorText_;
};

}  // namespace platform
