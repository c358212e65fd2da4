/*
 * Declares a horizontal strip that shares ownership of its tiles' controllers and tracks where the
 * next one goes. Setup has to run before tiles are added, as it starts the width and the list
 * afresh; loading from a nib does so by itself.
 */
#pragma once

#include "foundation/ui/NSView_BackgroundColor.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace platform {
class TextField;
}
class KQDocumentDrawerItemViewController;

// A strip of tiles laid out left to right, filtered by label, with a
// placeholder text while it shows none.
class KQDocumentDrawerContentView : public NSView_BackgroundColor {
public:
    static constexpr double FirstTileX = 18.0;
    static constexpr double FadeInDuration = 0.2;

    explicit KQDocumentDrawerContentView(platform::Rect frame = platform::Rect());
    QString className() const override { return QStringLiteral("KQDocumentDrawerContentView"); }

    void awakeFromNib() override { setup(); }
    void setup();
    void addDocumentItem(const std::shared_ptr<KQDocumentDrawerItemViewController>& item);
    void removeAllItems();
    void onlyShowItemsForSearchString(const QString& search);
    void onlyShowItemsFulfillingCondition(const std::function<bool(const KQDocumentDrawerItemViewController&)>& test);
    void showAllItems();
    void displayInfoText(const QString& text);
    void hideInfoText();

    const std::vector<std::shared_ptr<KQDocumentDrawerItemViewController>>& documentItems() const { return documentItems_; }
    double width() const { return width_; }
    const std::shared_ptr<platform::TextField>& infoLabel() const { return infoLabel_; }
    const QString& contentDescriptionName() const { return contentDescriptionName_; }
    // Read by setup(), so a later change shows at the next one.
    void setContentDescriptionName(const QString& name) { contentDescriptionName_ = name; }

private:
    // The whole list, including tiles a search has taken off the strip.
    std::vector<std::shared_ptr<KQDocumentDrawerItemViewController>> documentItems_;
    // The x of the next tile, and so also the right edge of the last one.
    double width_ = FirstTileX;
    // Null while tiles are showing; made when a text is needed.
    std::shared_ptr<platform::TextField> infoLabel_;
    QString contentDescriptionName_;
};
