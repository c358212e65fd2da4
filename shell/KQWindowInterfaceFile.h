#pragma once

// The interface file "KQDocument": the document window (a KQWindow) with
// its outlet on the document, and the maker of the window's delegate.
class KQWindowInterfaceFile {
public:
    static void registerDocumentWindow();
    KQWindowInterfaceFile() = delete;
};
