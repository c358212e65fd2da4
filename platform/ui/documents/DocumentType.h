#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace platform {

class Document;

// Editors read and write a type, viewers only read it.
enum class DocumentRole { Editor, Viewer };

// One kind of file the application handles, as it registers it with the
// document controller: the type name documents are read and written as,
// the file extensions that stand for it, and what makes its documents
// (a plain Document when not given).
struct DocumentType {
    QString name;
    QStringList extensions;
    DocumentRole role = DocumentRole::Editor;
    std::function<std::shared_ptr<Document>()> documentClass;
};

}  // namespace platform
