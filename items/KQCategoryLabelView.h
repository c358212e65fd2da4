#pragma once

#include "platform/core/text/Color.h"
#include "platform/ui/views/View.h"

#include <QString>
#include <memory>

namespace platform {
class TextField;
}

// The category's name under an item's text, in the category's colour: one
// bold label at most 160 points wide, flush right and as high as the view.
class KQCategoryLabelView : public platform::View {
public:
    using View::View;
    QString className() const override { return QStringLiteral("KQCategoryLabelView"); }

    void setCategoryName_withColor(const QString& name, const platform::Color& color);
    // Makes the label on first use.
    void setCategoryName(const QString& name);
    // Nothing before the first name: there is no label yet.
    void setColor(const platform::Color& color);

    std::shared_ptr<platform::TextField> categoryLabel() const { return categoryLabel_; }

private:
    std::shared_ptr<platform::TextField> categoryLabel_;
};
