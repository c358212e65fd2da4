#pragma once

#include <QString>
#include <memory>

class KQConnectionLineView;
class KQItemViewController;

// One typed link from an origin item to a destination item (the arrow end).
// Outlets refer to it by identity.
struct KQItemConnection {
    std::shared_ptr<KQItemViewController> origin;
    std::shared_ptr<KQItemViewController> destination;
    qint32 id = 0;
    QString type;
    // The column it is drawn in, -1 before layout.
    qint32 indentationDrawn = -1;
    std::shared_ptr<KQConnectionLineView> view;
};
