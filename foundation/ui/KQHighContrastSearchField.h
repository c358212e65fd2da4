#pragma once

#include "platform/ui/controls/SearchField.h"

// A search field whose placeholder "Search" has the field's own size and
// text colour, so it reads like typed text. Set up when loaded from its
// interface file.
class KQHighContrastSearchField : public platform::SearchField {
public:
    using SearchField::SearchField;
    QString className() const override { return QStringLiteral("KQHighContrastSearchField"); }

    void awakeFromNib() override;
};
