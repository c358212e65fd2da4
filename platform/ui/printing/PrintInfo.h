#pragma once

#include "platform/core/base/Geometry.h"
#include "platform/core/base/Object.h"
#include "platform/core/base/Url.h"
#include "platform/core/base/Value.h"

#include <memory>
#include <optional>

namespace platform {

enum class PaperOrientation { Portrait = 0, Landscape = 1 };
enum class PrintingPaginationMode { Automatic = 0, Fit = 1, Clip = 2 };

// The page settings of a print job: paper, margins, scaling, orientation,
// pagination and centring, and what the job does (print, save a PDF,
// preview, nothing). Every setting lives in the settings dictionary, so
// whoever edits dictionary() edits the print info.
class PrintInfo : public Object {
public:
    // Settings keys and job dispositions the application uses by name.
    static const QString PrintJobDisposition;
    static const QString PrintJobSavingURL;
    static const QString PrintSpoolJob;
    static const QString PrintSaveJob;
    static const QString PrintPreviewJob;
    static const QString PrintCancelJob;
    // A4, the default paper, in points.
    static constexpr Size A4PaperSize{595, 842};

    PrintInfo();
    // The defaults, then the given settings over them.
    explicit PrintInfo(const Dictionary& attributes);
    QString className() const override { return QStringLiteral("NSPrintInfo"); }

    // The application's page settings, made on first use.
    static std::shared_ptr<PrintInfo> sharedPrintInfo();
    static void setSharedPrintInfo(std::shared_ptr<PrintInfo> printInfo);
    // An independent copy (a document's own settings).
    std::shared_ptr<PrintInfo> copy() const;

    Dictionary& dictionary() { return settings_; }
    const Dictionary& dictionary() const { return settings_; }

    // A missing, malformed or non-positive paper size reads as A4.
    Size paperSize() const;
    void setPaperSize(Size size);
    // Setting it turns the paper so landscape is wider than high.
    PaperOrientation orientation() const;
    void setOrientation(PaperOrientation orientation);
    // Margins never read below 0.
    double topMargin() const { return margin(TopMarginKey, 90); }
    void setTopMargin(double margin) { settings_.setObject(TopMarginKey, margin); }
    double bottomMargin() const { return margin(BottomMarginKey, 90); }
    void setBottomMargin(double margin) { settings_.setObject(BottomMarginKey, margin); }
    double leftMargin() const { return margin(LeftMarginKey, 72); }
    void setLeftMargin(double margin) { settings_.setObject(LeftMarginKey, margin); }
    double rightMargin() const { return margin(RightMarginKey, 72); }
    void setRightMargin(double margin) { settings_.setObject(RightMarginKey, margin); }
    // A missing or non-positive factor reads as 1.
    double scalingFactor() const;
    void setScalingFactor(double factor) { settings_.setObject(ScalingFactorKey, factor); }
    PrintingPaginationMode horizontalPagination() const { return pagination(HorizontalPaginationKey, PrintingPaginationMode::Clip); }
    void setHorizontalPagination(PrintingPaginationMode mode) { settings_.setObject(HorizontalPaginationKey, int(mode)); }
    PrintingPaginationMode verticalPagination() const { return pagination(VerticalPaginationKey, PrintingPaginationMode::Automatic); }
    void setVerticalPagination(PrintingPaginationMode mode) { settings_.setObject(VerticalPaginationKey, int(mode)); }
    bool isHorizontallyCentered() const { return flag(HorizontallyCenteredKey, true); }
    void setHorizontallyCentered(bool centered) { settings_.setObject(HorizontallyCenteredKey, centered); }
    bool isVerticallyCentered() const { return flag(VerticallyCenteredKey, true); }
    void setVerticallyCentered(bool centered) { settings_.setObject(VerticallyCenteredKey, centered); }

    // Spool unless set; an unknown text reads as spool.
    QString jobDisposition() const;
    void setJobDisposition(const QString& disposition) { settings_.setObject(PrintJobDisposition, disposition); }
    // The PDF file of a save job; a string setting is taken as a URL too.
    std::optional<Url> jobSavingURL() const;
    void setJobSavingURL(const std::optional<Url>& url);
    // After the user confirmed a print panel: a printer job again, with no
    // file left to write into.
    void resetToSpoolJob();

    // The part of the paper inside the margins, in paper points (y up);
    // empty when the margins leave nothing.
    Rect imageablePageBounds() const;

    static void resetSharedForTesting();

private:
    static const QString PaperSizeKey;
    static const QString TopMarginKey;
    static const QString BottomMarginKey;
    static const QString LeftMarginKey;
    static const QString RightMarginKey;
    static const QString ScalingFactorKey;
    static const QString HorizontalPaginationKey;
    static const QString VerticalPaginationKey;
    static const QString HorizontallyCenteredKey;
    static const QString VerticallyCenteredKey;

    double margin(const QString& key, double fallback) const;
    PrintingPaginationMode pagination(const QString& key, PrintingPaginationMode fallback) const;
    bool flag(const QString& key, bool fallback) const;

    Dictionary settings_;
};

}  // namespace platform
