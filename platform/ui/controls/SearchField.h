#pragma once

#include "platform/ui/controls/SearchFieldDelegate.h"
#include "platform/ui/controls/TextField.h"

namespace platform {

// A text field for a query. Each user edit tells the delegate
// (controlTextDidChange) and, unless it sends only whole strings, sends the
// action; committing (Return) sends it too. A query that becomes empty ends
// the search; one that starts from empty starts it. Setting the text from
// code tells nobody.
class SearchField : public TextField {
public:
    explicit SearchField(Rect frame = Rect());
    QString className() const override { return QStringLiteral("NSSearchField"); }

    bool sendsSearchStringImmediately() const { return immediately_; }
    void setSendsSearchStringImmediately(bool immediately) { immediately_ = immediately; }
    bool sendsWholeSearchString() const { return whole_; }
    void setSendsWholeSearchString(bool whole) { whole_ = whole; }

    void setSearchDelegate(const std::shared_ptr<SearchFieldDelegate>& delegate);
    void userDidChangeText(const QString& text) override;
    // Return in the field.
    void userDidCommit();

private:
    std::weak_ptr<SearchFieldDelegate> searchDelegate_;
    bool immediately_ = false;
    bool whole_ = false;
};

}  // namespace platform
