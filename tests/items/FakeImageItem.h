/*
 * Serves as the owning item for image views under test. Lookups and move checks are answered from
 * the entries the test has added, in their order, while removals, moves and scalings are only
 * recorded. The entries therefore stay as they were after a request, and a test that wants the
 * change to happen has to make it itself.
 */
#pragma once

#include "items/KQImageAttachmentItem.h"
#include "items/KQInlineImageView.h"

#include <algorithm>
#include <memory>
#include <vector>

// An item holding images in display order and keeping every request the
// image views send it.
class FakeImageItem : public KQImageAttachmentItem {
public:
    struct Entry {
        std::shared_ptr<KQInlineImageView> view;
        QByteArray data;
        QString type;
    };

    void add(const std::shared_ptr<KQInlineImageView>& view, const QByteArray& data, const QString& type)
    {
        entries.push_back({view, data, type});
    }

    std::optional<platform::Dictionary> getImageAndTypeInImageView(
        const std::shared_ptr<KQInlineImageView>& view) const override
    {
        const long i = indexOf(view);
        if (i < 0)
            return std::nullopt;
        return platform::Dictionary{{QStringLiteral("data"), entries[size_t(i)].data},
                                    {QStringLiteral("type"), entries[size_t(i)].type}};
    }
    // With three entries, the first can move only down (1 < 3) and the last only up, as 3 < 3
    // fails. A view that was not added can move neither way.
    bool canMoveImageWithView(const std::shared_ptr<KQInlineImageView>& view, bool down) const override
    {
        const long i = indexOf(view);
        return i >= 0 && (down ? i + 1 < long(entries.size()) : i > 0);
    }
    void removeAttachedImageWithView(const std::shared_ptr<KQInlineImageView>& view) override
    {
        removed.push_back(view);
    }
    void requestMoveImageWithView(const std::shared_ptr<KQInlineImageView>& view, bool down) override
    {
        moves.push_back({view, down});
    }
    void imageScalingDidChange(const std::shared_ptr<KQInlineImageView>& view, float scale) override
    {
        scalings.push_back({view, scale});
    }

    // Compares by pointer and gives the first match, or -1 for a view that is not held; callers
    // check for that before they index.
    long indexOf(const std::shared_ptr<KQInlineImageView>& view) const
    {
        auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.view == view; });
        return it == entries.end() ? -1 : long(it - entries.begin());
    }

    std::vector<Entry> entries;
    std::vector<std::shared_ptr<KQInlineImageView>> removed;
    // True stands for down, as in the request; repeated requests are each kept, in order of
    // arrival.
    std::vector<std::pair<std::shared_ptr<KQInlineImageView>, bool>> moves;
    std::vector<std::pair<std::shared_ptr<KQInlineImageView>, float>> scalings;
};
