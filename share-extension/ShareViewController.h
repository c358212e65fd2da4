#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// Collects the shared text (or the shared web links) and hands it to Kelquor
// as a new outline by opening a "kqoutline" URL, one item per line.
class ShareViewController {
public:
    enum class SendResult { Sent, NothingToSend, OpenFailed };

    // openURL opens a URL with the desktop and answers whether that worked.
    explicit ShareViewController(std::function<bool(const QString& url)> openURL);

    static QString nibName() { return QStringLiteral("ShareViewController"); }
    static QString placeholderText();

    // Fills the text from the shared item: its content text when there is one
    // (the attachments are then not looked at), else the placeholder, replaced
    // by the http and https links among the attachments, one per line.
    void loadView(const std::optional<QString>& contentText, const QList<QByteArray>& attachmentItems);
    // One attachment item: the data representation of a URL.
    void appendLinkItem(const QByteArray& item);

    QString text() const { return text_; }
    void setText(const QString& text) { text_ = text; }
    // False while the text is still the placeholder or empty.
    bool hasContent() const;

    // Builds the URL and opens it. The placeholder itself is never sent.
    SendResult send();

    // "kqoutline://?action=createDocFromURLData&itemText0=…&itemText1=…": the
    // text split at line feeds (a carriage return before a line feed dropped),
    // every character but letters, marks and digits percent-encoded.
    static QString urlStringForText(const QString& text);

private:
    std::function<bool(const QString&)> openURL_;
    QString text_;
};
