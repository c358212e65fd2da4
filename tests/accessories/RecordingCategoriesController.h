/*
 * Replaces the drawing steps of the categories controller with entries in a list and does not call
 * the base versions, so a test can compare which steps ran and in what order.
 */
#pragma once

#include "accessories/KQCategoriesViewController.h"

#include <QStringList>

// The categories controller with its drawing calls written down instead of
// drawn.
class RecordingCategoriesController : public KQCategoriesViewController {
public:
    // Entries are in call order and are not cleared by this class.
    QStringList drawing;

    void redrawCategoriesFooter() override { drawing << QStringLiteral("footer"); }
    void redrawCategoriesFooterForEditing() override { drawing << QStringLiteral("editing"); }
    void redrawCategoriesFooterForColorSelection() override { drawing << QStringLiteral("color selection"); }
    void updateAddCategoryFieldColor() override { drawing << QStringLiteral("add field"); }
    void layoutCategoriesFooterForEditingWithoutAddingViews() override { drawing << QStringLiteral("editing layout"); }
    void displayAvailableColorSchemes() override { drawing << QStringLiteral("schemes"); }
    void displayColorSchemeNameInPopupButton(const QString& name) override
    {
        // The name is part of the entry, so a test can tell which scheme was shown.
        drawing << QStringLiteral("scheme name ") + name;
    }
    void updateFavoriteOrRemoveButton() override { drawing << QStringLiteral("favorite button"); }
};
