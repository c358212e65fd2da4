/*
 * Turns a row into a dictionary and back, which serves both copying and the pasteboard. Going out,
 * getRepresentationDict gathers the fields and a keyed archiver packs them into data. Coming in,
 * the data is unarchived and checked, a new item is made and its model loaded, and then
 * loadRepresenationDict_setIndex applies the values through the setters. A pasted item also keeps
 * its dictionary so the load can be repeated later.
 */
#include "items/KQItemViewController.h"

#include "platform/core/keyed/KeyedArchiver.h"
#include "platform/core/keyed/KeyedUnarchiver.h"

using platform::AttributedString;
using platform::Dictionary;
using platform::Value;

namespace {

// Writer and reader share these strings. Changing one makes data archived earlier look as if the
// key were absent, and the reader then falls back to its default.
const QString KeyIndex = QStringLiteral("index");
const QString KeyLayer = QStringLiteral("layer");
const QString KeyItemText = QStringLiteral("itemText");
const QString KeyItemTextAttributed = QStringLiteral("itemTextAttributed");
const QString KeyNotesText = QStringLiteral("notesText");
const QString KeyNotesTextAttributed = QStringLiteral("notesTextAttributed");
const QString KeyCategory = QStringLiteral("category");
const QString KeyIsChecked = QStringLiteral("isChecked");
const QString KeySubitemsHidden = QStringLiteral("subitemsHidden");
const QString KeyItemGroupLocked = QStringLiteral("itemGroupLocked");
const QString KeyImageAttachments = QStringLiteral("imageAttachments");
const QString KeyImageAttachmentTypes = QStringLiteral("imageAttachmentTypes");
const QString KeyImageAttachmentScales = QStringLiteral("imageAttachmentScales");

// Values read from a dictionary that came from a file or a pasteboard: a
// value of another kind than the key's counts as absent.
int intOr(const Dictionary& dict, const QString& key, int fallback)
{
    const Value& v = dict.value(key);
    return v.isNumber() ? v.intValue() : fallback;
}

bool boolOr(const Dictionary& dict, const QString& key, bool fallback)
{
    const Value& v = dict.value(key);
    // Flags pass the same number test as integers, so a Value made by Value::boolean has to count
    // as a number for stored flags to come back.
    return v.isNumber() ? v.boolValue() : fallback;
}

QString stringOr(const Dictionary& dict, const QString& key)
{
    const Value& v = dict.value(key);
    return v.isString() ? v.string() : QString();
}

const AttributedString* attributed(const Dictionary& dict, const QString& key)
{
    // The pointer is not owned by the caller and is null when the key holds no attributed string.
    // Use it only while the dictionary lives.
    return dict.value(key).as<AttributedString>();
}

}  // namespace

Dictionary KQItemViewController::getRepresentationDict() const
{
    Dictionary dict;
    dict.set(KeyIndex, Value::int32(index()));
    dict.set(KeyLayer, Value::int32(layer_));
    // Text is stored both plain and attributed. The loader prefers the attributed form and uses
    // the plain one only when the attributed item text is absent.
    dict.set(KeyItemText, getItemString());
    dict.set(KeyItemTextAttributed, getAttributedItemString());
    dict.set(KeyNotesText, getNoteString());
    dict.set(KeyNotesTextAttributed, getAttributedNoteString());
    dict.set(KeyCategory, Value::int32(categoryID_));
    dict.set(KeyIsChecked, Value::boolean(isChecked_));
    dict.set(KeySubitemsHidden, Value::boolean(subitemsAreHidden_));
    dict.set(KeyItemGroupLocked, Value::boolean(itemGroupLocked_));
    dict.set(KeyImageAttachments, imageDataArray());
    dict.set(KeyImageAttachmentTypes, imageTypesArray());
    dict.set(KeyImageAttachmentScales, imageScalesArray());
    return dict;
}

void KQItemViewController::loadRepresenationDict_setIndex(const Dictionary& dict, bool setIndex)
{
    const int index = intOr(dict, KeyIndex, 0);
    const int layer = intOr(dict, KeyLayer, 0);
    const AttributedString* attributedText = attributed(dict, KeyItemTextAttributed);
    // A missing category becomes -1, whereas a missing index or layer becomes 0 and missing flags
    // become false.
    const int category = intOr(dict, KeyCategory, -1);
    const bool checked = boolOr(dict, KeyIsChecked, false);
    const bool folded = boolOr(dict, KeySubitemsHidden, false);

    // copy() passes true to take over the stored index; the pasteboard path passes false, so the
    // stored position is not applied to a pasted row.
    if (setIndex)
        setItemIndex(index);
    setLayerIndex(layer);
    if (attributedText) {
        setItemStringAttributed(*attributedText);
        const AttributedString* note = attributed(dict, KeyNotesTextAttributed);
        // The item text alone decides which form is used for both texts. With attributed item text
        // but no attributed note, the note is set empty and the plain note is not consulted.
        setNoteAttributed(note ? *note : AttributedString());
    } else {
        setItemString(stringOr(dict, KeyItemText));
        setNote(stringOr(dict, KeyNotesText));
    }
    setCategoryByID(category);
    setIsChecked(checked);
    setSubitemsAreHidden(folded);
    loadImagesFromRepresentation(dict.value(KeyImageAttachments), dict.value(KeyImageAttachmentTypes),
                                 dict.value(KeyImageAttachmentScales));
    // Runs after all the setters so the triangle, label and checkbox are drawn from the loaded
    // values.
    redrawItem();
}

void KQItemViewController::reloadRepresentationDictSetIndex(bool setIndex)
{
    // Does nothing for a row that holds no stored dictionary.
    if (representationToLoad_)
        loadRepresenationDict_setIndex(*representationToLoad_, setIndex);
}

std::shared_ptr<KQItemViewController> KQItemViewController::copy() const
{
    auto item = make();
    item->loadModel();
    // The editor and its appearance are set before the content, because the load ends in a redraw
    // that uses them. Without an editor the copy still receives its content.
    if (auto ed = editor()) {
        item->setEditor(ed);
        item->loadAppearanceDataFromEditor();
    }
    // The copy carries the same index as the original until something assigns it another.
    item->loadRepresenationDict_setIndex(getRepresentationDict(), true);
    return item;
}

// Pasteboard

QStringList KQItemViewController::writableTypesForPasteboard(platform::Pasteboard*) const
{
    return {PasteboardType};
}

Value KQItemViewController::pasteboardPropertyListForType(const QString& type) const
{
    if (type != PasteboardType)
        return Value();
    const std::optional<QByteArray> data = platform::KeyedArchiver::archivedData(getRepresentationDict());
    // A failed archive gives the same empty Value as an unsupported type.
    return data ? Value(*data) : Value();
}

QStringList KQItemViewController::readableTypesForPasteboard(platform::Pasteboard*)
{
    return {PasteboardType};
}

platform::PasteboardReading KQItemViewController::pasteboardReading()
{
    platform::PasteboardReading reading;
    reading.name = QStringLiteral("KQItemViewController");
    reading.readableTypes = readableTypesForPasteboard(nullptr);
    // Asks for raw data whatever the type, which matches the isData() check in
    // initWithPasteboardPropertyList_ofType.
    reading.readingOptionsForType = [](const QString&) { return platform::PasteboardReadingOption::AsData; };
    reading.initWithPasteboardPropertyList = [](const Value& content, const QString& type, const Dictionary&) {
        return platform::ObjectPtr(initWithPasteboardPropertyList_ofType(content, type));
    };
    return reading;
}

std::shared_ptr<KQItemViewController> KQItemViewController::initWithPasteboardPropertyList_ofType(const Value& data,
                                                                                                const QString&)
{
    // Another application (or a damaged clipboard) may put anything under
    // this type: only an archived dictionary makes an item.
    if (!data.isData())
        return nullptr;
    const std::optional<Value> root = platform::KeyedUnarchiver::unarchivedObject(data.data());
    if (!root || !root->isDictionary())
        return nullptr;
    auto item = make();
    item->loadModel();
    // The dictionary is kept because the item has no editor set here;
    // reloadRepresentationDictSetIndex can apply it again later.
    item->representationToLoad_ = root->dictionary();
    item->loadRepresenationDict_setIndex(*item->representationToLoad_, false);
    return item;
}
