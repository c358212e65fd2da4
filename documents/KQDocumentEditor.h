#pragma once

#include "platform/core/base/Value.h"

#include <QString>

namespace platform {
class Font;
}

// What a document needs of its outline editor: loading a document
// dictionary, the values a save gathers, and the calls around saving and
// closing. A getter answers a null value when it has nothing, and the
// document then leaves that key out of the file.
class KQDocumentEditor {
public:
    virtual ~KQDocumentEditor() = default;
    // The object the editor sends messages as (a close from its window
    // names it as the sender); none when it is not an object itself.
    virtual platform::ObjectPtr editorObject() const { return nullptr; }

    virtual bool readyToDisplayEditor() const = 0;
    virtual void setConvertToLatestFileFormatAfterLoading(bool convert) = 0;
    virtual void loadEditorFromData(const platform::Dictionary& document) = 0;

    virtual void willSaveDocument() = 0;
    virtual void didSaveDocument() = 0;
    virtual void invalidateTimers() = 0;
    virtual void didBecomeDisplayReady() = 0;

    // What a save writes.
    virtual platform::Value getTitle() const = 0;
    virtual platform::Value getTitleAttributed() const = 0;
    virtual platform::Value getOutlineData() const = 0;
    virtual platform::Value currentStats() const = 0;
    virtual platform::Value statsData() const = 0;
    virtual platform::Value categoriesArray() const = 0;
    virtual platform::Value customCategoryColors() const = 0;
    virtual bool checkBoxesShown() const = 0;
    virtual quint32 currentTheme() const = 0;
    virtual bool windowFloatsOnTop() const = 0;
    // The plain-text description stored after the archive of ".kq2doc" files.
    virtual QString exportSimpleKQXML() const = 0;

    // What the window commands ask; an editor without the part ignores them.
    virtual void makeWindowFloatOnTop(bool /*floats*/) {}
    virtual void toggleThemeSelector() {}
    virtual void setShowFullscreenClock(bool /*show*/) {}
    virtual void scheduleBlinkInformation(const QString& /*text*/, unsigned /*kind*/) {}
    virtual void setItemTextFont(const platform::Font& /*font*/) {}
    virtual void setNoteTextFont(const platform::Font& /*font*/) {}
    // Applies the preferred default theme for a dark or a light system.
    virtual void setDefaultThemeForAppearance(bool /*dark*/) {}
};
