#pragma once

#include "foundation/KQOutlineStyleObserver.h"
#include "foundation/KQTheming.h"
#include "platform/core/text/Color.h"

#include <QString>
#include <functional>
#include <memory>

namespace platform {
class View;
}

// One sample row of a theme tile. The rows are real outline items, which
// live a layer above this library; the layer that knows them installs the
// factory (KQThemePreviewView::setPreviewItemFactory) and answers with items
// dressed in this interface.
class KQThemePreviewItem : public KQTheming, public KQOutlineStyleObserver {
public:
    using Factory = std::function<std::shared_ptr<KQThemePreviewItem>()>;

    virtual std::shared_ptr<platform::View> itemView() const = 0;
    virtual void setItemString(const QString& text) = 0;
    // A note shown under the text, without taking the keyboard focus.
    virtual void setNote(const QString& note) = 0;
    virtual void setLayerIndexAndRedraw(int level) = 0;
    virtual void showCheckbox(bool show) = 0;
    virtual void setIsChecked(bool checked) = 0;
    // Text and note stop being editable and selectable.
    virtual void makeReadOnly() = 0;
    virtual void setBackgroundColor(const platform::Color& color) = 0;
};
