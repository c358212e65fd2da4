/*
 * The placeholder is styled once, from the font size and text colour the field has at load time,
 * after the base class has finished loading.
 */
#include "foundation/ui/KQHighContrastSearchField.h"

#include "foundation/KQAttributedStringHelper.h"
#include "platform/core/base/Localization.h"

void KQHighContrastSearchField::awakeFromNib()
{
    SearchField::awakeFromNib();
    const platform::AttributedString placeholder(platform::localized("Search"));
    setPlaceholderAttributedString(
        KQAttributedStringHelper::unifyAttributedStringStyle(placeholder, float(font().pointSize()), textColor()));
}
