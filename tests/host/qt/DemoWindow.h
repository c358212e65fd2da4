/*
 * Fills a given window with a small set of controls, so that host tests have known frames, labels
 * and rows to check against. The constructor adds the views to the content view in a fixed order:
 * label, button, text view, scroll view. Tests can rely on that order as well as on the frames.
 * The table gets its row count and its cell views from one model object, which the struct keeps
 * next to the views.
 */
#pragma once

#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/tables/ScrollView.h"
#include "platform/ui/tables/TableView.h"
#include "platform/ui/text/TextView.h"
#include "platform/ui/views/Window.h"

#include <memory>

// The window the host tests show: a label, a button, a text view and a
// table of many rows in a scroll view, laid out by hand (window content
// 480 x 360, y up).
struct DemoWindow {
    // Serves as both data source and delegate. It stores just the count and makes a new label for
    // each request, so the cost of a large table depends on how many rows are asked for.
    class Rows : public platform::TableViewDataSource, public platform::TableViewDelegate {
    public:
        explicit Rows(long count) : count_(count) {}
        long numberOfRowsInTableView(platform::TableView*) override { return count_; }
        std::shared_ptr<platform::View> tableView_viewForTableColumn_row(platform::TableView*, platform::TableColumn*,
                                                                         long row) override
        {
            // The text uses the row index as it is, so the first row reads "Row 0".
            auto label = platform::TextField::labelWithString(QStringLiteral("Row %1").arg(row));
            label->setFrame(platform::Rect(0, 0, 200, 20));
            return label;
        }

    private:
        long count_;
    };

    // The window must not be null, as its content view is used at once. Read it through the
    // member: the parameter has been moved from.
    explicit DemoWindow(std::shared_ptr<platform::Window> w, long rows = 1000) : window(std::move(w))
    {
        using platform::Rect;
        auto content = window->contentView();
        label = platform::TextField::labelWithString(QStringLiteral("Item text:"));
        label->setFrame(Rect(20, 320, 120, 20));
        content->addSubview(label);
        // There is no target and the action is empty, so a test that wants to see a press has to
        // set them itself.
        button = platform::Button::buttonWithTitle_target_action(QStringLiteral("Press"), nullptr, QString());
        button->setFrame(Rect(160, 316, 100, 28));
        content->addSubview(button);
        text = std::make_shared<platform::TextView>(Rect(20, 220, 440, 80));
        // The same text as the visible label, so a lookup by name alone finds two elements and the
        // role has to tell them apart.
        text->setAccessibilityLabel(QStringLiteral("Item text:"));
        content->addSubview(text);
        scroll = std::make_shared<platform::ScrollView>(Rect(20, 20, 440, 180));
        table = std::make_shared<platform::TableView>(Rect(0, 0, 440, 0));
        table->addTableColumn(std::make_shared<platform::TableColumn>(QStringLiteral("name")));
        model = std::make_shared<Rows>(rows);
        // Source and delegate are both set before reloadData(), which needs them to count and
        // build the rows.
        table->setDataSource(model);
        table->setDelegate(model);
        scroll->setDocumentView(table);
        table->reloadData();
        content->addSubview(scroll);
    }

    std::shared_ptr<platform::Window> window;
    std::shared_ptr<platform::TextField> label;
    std::shared_ptr<platform::Button> button;
    std::shared_ptr<platform::TextView> text;
    std::shared_ptr<platform::ScrollView> scroll;
    std::shared_ptr<platform::TableView> table;
    // Held here so the model lives as long as the demo, whatever the table itself keeps.
    std::shared_ptr<Rows> model;
};
