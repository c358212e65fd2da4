/*
 * Keeps the pictures attached to an item. Four lists run in parallel (data, types, scales and
 * views), and one index stands for the same picture in all of them, so each insertion, removal or
 * move must touch all four. The attach, detach, move and scale methods change these lists and the
 * container view on screen, or note a height change when the row has no container. The request
 * methods leave the lists alone and hand the wish to the editor. Loading replaces all pictures,
 * and the three array methods give the lists out in the same order.
 */
#include "items/KQInlineImageView.h"
#include "items/KQItemAttachmentContainerView.h"
#include "items/KQItemViewController.h"

#include "platform/core/base/Assert.h"
#include "platform/core/base/Log.h"
#include "platform/core/graphics/Image.h"
#include "platform/ui/views/LayoutConstraint.h"
#include "platform/ui/views/Window.h"

#include <algorithm>
#include <cmath>

using platform::Dictionary;
using platform::Value;

namespace {

// The target index counts after the removal. Moving 0 to 1 in [a, b, c] first leaves [b, c] and
// then gives [b, a, c].
template <typename T>
void moveElement(std::vector<T>& list, size_t from, size_t to)
{
    T element = std::move(list[from]);
    list.erase(list.begin() + long(from));
    list.insert(list.begin() + long(to), std::move(element));
}

}  // namespace

// Creates the lists on first use, so an item without pictures carries only an empty pointer. Code
// that only reads should use imagesOrNone, which allocates nothing for the item.
KQItemViewController::Images& KQItemViewController::images()
{
    if (!images_)
        images_ = std::make_unique<Images>();
    return *images_;
}

const KQItemViewController::Images& KQItemViewController::imagesOrNone() const
{
    static const Images none;
    return images_ ? *images_ : none;
}

// Views are compared by identity, not by content: the same picture attached twice has two indices.
// A null or unknown view gives -1.
long KQItemViewController::indexOfImageView(const ImageViewPtr& view) const
{
    if (!view)
        return -1;
    const auto& views = attachedImageViews();
    auto it = std::find(views.begin(), views.end(), view);
    return it == views.end() ? -1 : long(it - views.begin());
}

KQItemViewController::ImageViewPtr KQItemViewController::attachImageData_withType_scaling_atPosition_reuseImageView(
    const QByteArray& data, const QString& type, float scaling, std::optional<unsigned long> position,
    const ImageViewPtr& reuseImageView)
{
    // Decoding comes before any list is touched, so bad data returns null and leaves the item as
    // it was.
    const std::optional<platform::Image> image = platform::Image::fromData(data);
    if (!image || !image->isValid()) {
        platform::log(QStringLiteral("Error! Data passed is no valid image"));
        return nullptr;
    }
    // A stored position past the end (an undo record from another state)
    // appends rather than inserting out of range.
    const size_t count = getAttachedImagesData().size();
    // With two pictures attached, position 0 stays 0, position 5 becomes 2, and no position also
    // gives 2.
    const size_t at = position ? std::min<size_t>(*position, count) : count;
    Images& im = images();
    im.data.insert(im.data.begin() + long(at), data);
    im.types.insert(im.types.begin() + long(at), type);
    im.scales.insert(im.scales.begin() + long(at), scaling);

    // A reused view keeps its identity, so those who still hold the pointer can find the picture
    // with it again.
    ImageViewPtr view = reuseImageView ? reuseImageView : std::make_shared<KQInlineImageView>();
    view->setItem(self());
    im.views.insert(im.views.begin() + long(at), view);

    view->setImage(*image);
    view->setImageAlignment(platform::ImageAlignment::TopLeft);
    view->setImageScaling(platform::ImageScaling::ProportionallyUpOrDown);
    view->setContentCompressionResistancePriority(250, platform::LayoutConstraintOrientation::Horizontal);
    view->setContentCompressionResistancePriority(250, platform::LayoutConstraintOrientation::Vertical);
    const platform::Size size = image->size();
    // Ties the height to the width: a 400 by 300 picture gets the factor 0.75. A width of zero has
    // no ratio and must not be divided by.
    if (size.width > 0)
        view->heightAnchor().constraintEqualToAnchor(view->widthAnchor(), size.height / size.width, 0)->setActive(true);
    view->scaleToFactor(scaling);

    forgetRowHeight();
    if (auto container = attachmentContainer()) {
        container->addAttachment(view);
        if (position) {
            // The view joins the container and is then moved up once for each picture that follows
            // it in the lists. With four pictures, the new one included, and position 1, the loop
            // runs for 2 and 3, which makes two moves.
            const size_t n = attachedImageViews().size();
            for (size_t i = at + 1; i < n; ++i)
                container->moveAttachment(view, false);
        }
    } else {
        noteHeightChangeOfUnbuiltRow();
    }
    return view;
}

// Returns what is needed to attach the picture again, position included. The container is asked to
// drop the view before the lookup, so this happens even for a view the lists don't know, which
// then gives no record.
std::optional<Dictionary> KQItemViewController::detachImageView(const ImageViewPtr& view)
{
    forgetRowHeight();
    if (auto container = attachmentContainer())
        container->removeAttachment(view);
    else
        noteHeightChangeOfUnbuiltRow();
    const long i = indexOfImageView(view);
    if (i < 0)
        return std::nullopt;
    const size_t at = size_t(i);
    Dictionary record;
    // The record is filled before the erasing below, while the index still points at this picture.
    record.set(QStringLiteral("image"), getAttachedImagesData()[at]);
    record.set(QStringLiteral("type"), getAttachedImagesTypes()[at]);
    record.set(QStringLiteral("scaling"), Value::float32(getAttachedImagesScales()[at]));
    record.set(QStringLiteral("position"), Value::uint64(quint64(at)));
    Images& im = images();
    im.data.erase(im.data.begin() + i);
    im.types.erase(im.types.begin() + i);
    im.scales.erase(im.scales.begin() + i);
    im.views.erase(im.views.begin() + i);
    KQ_ASSERT(im.data.size() == im.types.size(), "Data model well defined");
    KQ_ASSERT(im.data.size() == im.scales.size(), "Data model well defined");
    KQ_ASSERT(im.data.size() == im.views.size(), "Data model well defined");
    return record;
}

bool KQItemViewController::moveAttachedImageWithView_inDirectionDown(const ImageViewPtr& view, bool down)
{
    const long i = indexOfImageView(view);
    if (i < 0)
        return false;
    // The picture trades places with its neighbour. At index 2 of three pictures, down gives 3,
    // which is out of range, so nothing changes and false is returned.
    const long j = down ? i + 1 : i - 1;
    if (j < 0 || j >= long(attachedImageViews().size()))
        return false;
    Images& im = images();
    moveElement(im.data, size_t(i), size_t(j));
    moveElement(im.types, size_t(i), size_t(j));
    moveElement(im.scales, size_t(i), size_t(j));
    moveElement(im.views, size_t(i), size_t(j));
    if (auto container = attachmentContainer())
        container->moveAttachment(view, down);
    return true;
}

void KQItemViewController::scaleImageWithView_to(const ImageViewPtr& view, float scale)
{
    const long i = indexOfImageView(view);
    // The view ignores such a scale; storing it anyway would part the list
    // from what is shown.
    if (i < 0 || !(scale > 0) || !std::isfinite(scale))
        return;
    // Written as a negated comparison, the test above also turns away NaN, for which every
    // ordering comparison is false.
    view->scaleToFactor(scale);
    images().scales[size_t(i)] = scale;
    noteHeightChangeOfUnbuiltRow();
    KQ_ASSERT(attachedImageViews().size() == getAttachedImagesScales().size(), "Correct number of entries");
}

bool KQItemViewController::canMoveImageWithView(const ImageViewPtr& view, bool down) const
{
    const long i = indexOfImageView(view);
    if (i < 0)
        return false;
    // Uses the same limits as the move itself, so a true answer here means the move finds a
    // neighbour.
    return down ? i + 1 < long(attachedImageViews().size()) : i > 0;
}

float KQItemViewController::getAttachedImagesScaleForImageView(const ImageViewPtr& view) const
{
    const long i = indexOfImageView(view);
    return i < 0 ? 1.0f : getAttachedImagesScales()[size_t(i)];
}

std::optional<Dictionary> KQItemViewController::getImageAndTypeInImageView(const ImageViewPtr& view) const
{
    const long i = indexOfImageView(view);
    if (i < 0)
        return std::nullopt;
    // The key for the bytes is "data" here but "image" in the record of detachImageView, so the
    // two dictionaries can't be swapped.
    return Dictionary{{QStringLiteral("data"), getAttachedImagesData()[size_t(i)]},
                      {QStringLiteral("type"), getAttachedImagesTypes()[size_t(i)]}};
}

// Requests through the editor

void KQItemViewController::addImageDataAttachment_withType(const QByteArray& data, const QString& type)
{
    auto ed = editor();
    // An empty type string is accepted; only a null one is turned away.
    if (!ed || data.isEmpty() || type.isNull())
        return;
    auto window = ed->docWindow();
    // A backing scale of 2.0 gives a scaling of 0.5; a scale of 1.0 or a missing window gives 1.0.
    const float scaling = window && window->backingScaleFactor() > 1.0 ? 0.5f : 1.0f;
    ed->addImageData_withType_scaling_toItem_atPosition_reuseImageView(data, type, scaling, self(), std::nullopt,
                                                                        nullptr);
}

void KQItemViewController::addImageFileAttachment(const platform::Url& file)
{
    if (auto ed = editor())
        ed->addImageFile_toItem(file, self());
}

void KQItemViewController::removeAttachedImageWithView(const ImageViewPtr& view)
{
    if (auto ed = editor())
        ed->removeAttachedImageWithView_fromItem(view, self());
}

void KQItemViewController::requestMoveImageWithView(const ImageViewPtr& view, bool down)
{
    if (auto ed = editor())
        ed->moveImageWithView_ofItem_inDirectionDown(view, self(), down);
}

void KQItemViewController::imageScalingDidChange(const ImageViewPtr& view, float scale)
{
    // The view already shows the new size the drag gave it.
    forgetRowHeight();
    if (auto ed = editor())
        ed->changeScaleOfAttachedImageWithView_ofItem_to(view, self(), scale);
}

// The dictionary's image arrays

void KQItemViewController::loadImagesFromRepresentation(const Value& data, const Value& types, const Value& scales)
{
    // A copy, because detachImageView erases from the list this loop would otherwise be walking.
    const std::vector<ImageViewPtr> snapshot = attachedImageViews();
    for (const auto& view : snapshot)
        detachImageView(view);
    // The old pictures are gone by now, so a value that is no array leaves the item without any.
    if (!data.isArray())
        return;
    const platform::Array& images = data.array();
    for (qsizetype i = 0; i < images.size(); ++i) {
        // Missing or mistyped entries (arrays of unequal length) take the
        // values of a missing array.
        const Value& type = types[i];
        const Value& scale = scales[i];
        // Entries are appended in order, and one that can't be decoded is left out. If the second
        // of three fails, the third ends up at index 1. A missing type becomes an empty string
        // rather than a null one.
        attachImageData_withType_scaling_atPosition_reuseImageView(
            images[i].data(), type.isString() ? type.string() : QString(QLatin1String("")),
            scale.isNumber() ? scale.floatValue() : 1.0f, std::nullopt, nullptr);
    }
}

platform::Array KQItemViewController::imageDataArray() const
{
    platform::Array array;
    for (const QByteArray& data : getAttachedImagesData())
        array.append(data);
    return array;
}

platform::Array KQItemViewController::imageTypesArray() const
{
    platform::Array array;
    for (const QString& type : getAttachedImagesTypes())
        array.append(type);
    return array;
}

platform::Array KQItemViewController::imageScalesArray() const
{
    platform::Array array;
    // Stored explicitly as a 32-bit float, as in the record of detachImageView.
    for (float scale : getAttachedImagesScales())
        array.append(Value::float32(scale));
    return array;
}
