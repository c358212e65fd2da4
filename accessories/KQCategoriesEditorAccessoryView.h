#pragma once

#include "accessories/KQEditorAccessoryView.h"

#include <memory>

class KQCategoriesViewController;

// The editing panel and the colour-selection panel of the categories: they
// lay their chips out again once a live resize has ended.
class KQCategoriesEditorAccessoryView : public KQEditorAccessoryView {
public:
    using KQEditorAccessoryView::KQEditorAccessoryView;
    QString className() const override { return QStringLiteral("KQCategoriesEditorAccessoryView"); }

    std::shared_ptr<KQCategoriesViewController> categoriesViewController() const
    {
        return categoriesViewController_.lock();
    }
    void setCategoriesViewController(const std::shared_ptr<KQCategoriesViewController>& controller)
    {
        categoriesViewController_ = controller;
    }

    void viewDidEndLiveResize() override;

private:
    std::weak_ptr<KQCategoriesViewController> categoriesViewController_;
};
