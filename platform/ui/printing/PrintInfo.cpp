/*
 * Keeps page settings in one dictionary and checks them when they are read, not when they are
 * stored. Setters write whatever they are given, and anyone may edit the dictionary directly, so
 * each getter replaces a missing or unusable value with a default. Orientation has no entry of its
 * own: it is derived from the paper size, and setting it swaps the sides. One shared instance sits
 * in a static slot, made on demand, replaceable by the application and dropped between tests.
 */
#include "platform/ui/printing/PrintInfo.h"

#include "platform/core/base/TestReset.h"

#include <algorithm>

namespace platform {

// Getters, setters and direct edits of the dictionary meet through these texts, so changing one
// orphans the settings stored under the old text.
const QString PrintInfo::PrintJobDisposition = QStringLiteral("NSPrintJobDisposition");
const QString PrintInfo::PrintJobSavingURL = QStringLiteral("NSPrintJobSavingURL");
const QString PrintInfo::PrintSpoolJob = QStringLiteral("NSPrintSpoolJob");
const QString PrintInfo::PrintSaveJob = QStringLiteral("NSPrintSaveJob");
const QString PrintInfo::PrintPreviewJob = QStringLiteral("NSPrintPreviewJob");
const QString PrintInfo::PrintCancelJob = QStringLiteral("NSPrintCancelJob");
const QString PrintInfo::PaperSizeKey = QStringLiteral("NSPaperSize");
const QString PrintInfo::TopMarginKey = QStringLiteral("NSTopMargin");
const QString PrintInfo::BottomMarginKey = QStringLiteral("NSBottomMargin");
const QString PrintInfo::LeftMarginKey = QStringLiteral("NSLeftMargin");
const QString PrintInfo::RightMarginKey = QStringLiteral("NSRightMargin");
const QString PrintInfo::ScalingFactorKey = QStringLiteral("NSScalingFactor");
const QString PrintInfo::HorizontalPaginationKey = QStringLiteral("NSHorizontalPagination");
const QString PrintInfo::VerticalPaginationKey = QStringLiteral("NSVerticalPagination");
const QString PrintInfo::HorizontallyCenteredKey = QStringLiteral("NSHorizontallyCentered");
const QString PrintInfo::VerticallyCenteredKey = QStringLiteral("NSVerticallyCentered");

namespace {

std::shared_ptr<PrintInfo>& sharedSlot()
{
    static std::shared_ptr<PrintInfo> slot;
    return slot;
}

}  // namespace

PrintInfo::PrintInfo()
{
    settings_.setObject(PaperSizeKey, A4PaperSize);
    settings_.setObject(PrintJobDisposition, PrintSpoolJob);
}

PrintInfo::PrintInfo(const Dictionary& attributes) : PrintInfo()
{
    // The delegated constructor has already stored paper size and disposition, so a given key
    // overrides its default and an absent one keeps it.
    for (const auto& [key, value] : attributes)
        settings_.setObject(key, value);
}

std::shared_ptr<PrintInfo> PrintInfo::sharedPrintInfo()
{
    // An empty slot means first use, a reset, or a null passed to setSharedPrintInfo. All three
    // lead to a new instance with defaults.
    if (!sharedSlot())
        sharedSlot() = std::make_shared<PrintInfo>();
    return sharedSlot();
}

void PrintInfo::setSharedPrintInfo(std::shared_ptr<PrintInfo> printInfo)
{
    sharedSlot() = std::move(printInfo);
}

std::shared_ptr<PrintInfo> PrintInfo::copy() const
{
    auto twin = std::make_shared<PrintInfo>();
    // Replaces the defaults the constructor just stored, so a key that was removed here is absent
    // in the twin too.
    twin->settings_ = settings_;
    return twin;
}

Size PrintInfo::paperSize() const
{
    const Value& v = settings_.value(PaperSizeKey);
    // A value of the wrong kind becomes a zero size, which the next check turns into A4. One bad
    // side discards both: 0 by 500 reads as 595 by 842.
    const Size size = v.kind() == ValueKind::Size ? v.size() : Size{};
    return size.width > 0 && size.height > 0 ? size : A4PaperSize;
}

void PrintInfo::setPaperSize(Size size)
{
    settings_.setObject(PaperSizeKey, size);
}

PaperOrientation PrintInfo::orientation() const
{
    const Size size = paperSize();
    // Square paper counts as portrait.
    return size.width > size.height ? PaperOrientation::Landscape : PaperOrientation::Portrait;
}

void PrintInfo::setOrientation(PaperOrientation orientation)
{
    // Without this check, asking twice for landscape would turn the paper back to portrait.
    if (orientation == this->orientation())
        return;
    // Reading through paperSize means a missing size is stored as turned A4, 842 by 595.
    const Size size = paperSize();
    setPaperSize(Size{size.height, size.width});
}

double PrintInfo::scalingFactor() const
{
    const Value& v = settings_.value(ScalingFactorKey);
    const double factor = v.isNumber() ? v.doubleValue() : 1.0;
    // The result is above 0 whatever is stored, which matters because the page layout divides by
    // it.
    return factor > 0 ? factor : 1.0;
}

QString PrintInfo::jobDisposition() const
{
    const QString d = settings_.value(PrintJobDisposition).string();
    for (const QString* known : {&PrintSpoolJob, &PrintSaveJob, &PrintPreviewJob, &PrintCancelJob}) {
        if (d == *known)
            return d;
    }
    return PrintSpoolJob;
}

std::optional<Url> PrintInfo::jobSavingURL() const
{
    const Value& v = settings_.value(PrintJobSavingURL);
    if (const Url* url = v.url())
        return *url;
    // Text that does not parse gives no URL, the same result as a missing setting.
    if (v.isString())
        return Url::URLWithString(v.string());
    return std::nullopt;
}

void PrintInfo::setJobSavingURL(const std::optional<Url>& url)
{
    if (url)
        settings_.setObject(PrintJobSavingURL, *url);
    else
        settings_.removeObjectForKey(PrintJobSavingURL);
}

void PrintInfo::resetToSpoolJob()
{
    setJobDisposition(PrintSpoolJob);
    setJobSavingURL(std::nullopt);
}

Rect PrintInfo::imageablePageBounds() const
{
    const Size paper = paperSize();
    // A4 with the default margins leaves 595 - 72 - 72 = 451 by 842 - 90 - 90 = 662. Margins wider
    // than the paper give 0 instead of a negative size, and PrintOperation takes that as no room
    // to print.
    const double width = std::max(0.0, paper.width - leftMargin() - rightMargin());
    const double height = std::max(0.0, paper.height - topMargin() - bottomMargin());
    return Rect(leftMargin(), bottomMargin(), width, height);
}

void PrintInfo::resetSharedForTesting()
{
    sharedSlot().reset();
}

namespace {
// The constant exists for its initialiser, which registers the reset during static initialisation;
// nothing reads its value.
[[maybe_unused]] const bool resetsForTesting = TestReset::add(&PrintInfo::resetSharedForTesting);
}  // namespace

double PrintInfo::margin(const QString& key, double fallback) const
{
    const Value& v = settings_.value(key);
    // A stored -5 reads as 0, not as the fallback, which is for a missing or non-numeric value.
    return v.isNumber() ? std::max(0.0, v.doubleValue()) : fallback;
}

PrintingPaginationMode PrintInfo::pagination(const QString& key, PrintingPaginationMode fallback) const
{
    const Value& v = settings_.value(key);
    if (!v.isNumber())
        return fallback;
    const int mode = v.intValue();
    // The bounds match the three enumerators, so a stored 7 gives the fallback instead of an
    // invalid enum value.
    return mode >= 0 && mode <= 2 ? PrintingPaginationMode(mode) : fallback;
}

bool PrintInfo::flag(const QString& key, bool fallback) const
{
    const Value& v = settings_.value(key);
    return v.isNumber() ? v.boolValue() : fallback;
}

}  // namespace platform
