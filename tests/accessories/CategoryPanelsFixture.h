/*
 * Gives each test a window, the editor's views inside it, and a categories controller wired to an
 * editor fake, the accessory bars and a filter. SetUp connects them from the outside in: the
 * window takes the root view, the bars take the views as their editor, and the controller's view
 * joins the root once its editor is set. The controller type is a template parameter, so a test
 * can use a subclass of the usual one.
 */
#pragma once

#include "FakeAccessoriesEditor.h"
#include "FakeEditorViews.h"
#include "accessories/KQCategoriesEditorAccessoryView.h"
#include "accessories/KQCategoriesSymbolTextView.h"
#include "accessories/KQEditorAccessoryViewsController.h"
#include "platform/core/runtime/Clock.h"
#include "platform/ui/interaction/InteractionBroker.h"
#include "platform/ui/views/Window.h"

#include <QStringList>
#include <gtest/gtest.h>

// The categories controller with its real bar and panels, in an editor fake
// whose window holds the editor's views and whose bottom accessory bar is
// the real one.
template <typename Controller = KQCategoriesViewController>
class CategoryPanelsFixtureOf : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock = std::dynamic_pointer_cast<platform::VirtualClock>(platform::Clock::shared());
        // The shared clock must already be a virtual one; for any other the cast gives null and
        // SetUp stops here.
        ASSERT_TRUE(clock);
        // The broker is shared by the whole process, so it is reset before and after each test to
        // keep one test's interactions out of the next.
        platform::InteractionBroker::shared().resetForTesting();
        window = std::make_shared<platform::Window>(platform::Rect(0, 0, 400, 300), platform::WindowStyleMask::Titled);
        window->contentView()->addSubview(views->root);
        views->window = window;
        bars->setEditor(views);

        editor = std::make_shared<FakeAccessoriesEditor>();
        editor->window = window;
        editor->bars = bars;
        categories = KQCategoriesViewController::make<Controller>();
        categories->setEditor(editor);
        editor->categories = categories;
        filter = std::make_shared<KQCategoryFilterController>(editor);
        editor->filter = filter;
        views->root->addSubview(categories->view());
    }
    void TearDown() override { platform::InteractionBroker::shared().resetForTesting(); }

    void withCategories(const QStringList& names)
    {
        // A refused name gives a negative id and ends the helper at once.
        for (const QString& name : names)
            ASSERT_GE(categories->addCategoryNamed(name), 0) << name.toStdString();
    }

    QStringList chipTexts(const std::vector<KQCategoriesViewController::ChipPtr>& chips) const
    {
        QStringList texts;
        for (const auto& chip : chips)
            texts << chip->string();
        return texts;
    }

    std::shared_ptr<platform::VirtualClock> clock;
    std::shared_ptr<platform::Window> window;
    // Made with the fixture itself, so the root view exists before SetUp puts it into the window.
    std::shared_ptr<FakeEditorViews> views = std::make_shared<FakeEditorViews>();
    std::shared_ptr<KQEditorAccessoryViewsController> bars = std::make_shared<KQEditorAccessoryViewsController>();
    std::shared_ptr<FakeAccessoriesEditor> editor;
    std::shared_ptr<Controller> categories;
    std::shared_ptr<KQCategoryFilterController> filter;
};

using CategoryPanelsFixture = CategoryPanelsFixtureOf<>;
