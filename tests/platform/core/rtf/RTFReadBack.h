#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace kqtest {

// A small RTF reader for checking the writer's output structurally: it
// follows groups, control words and symbols, \'hh and \uN escapes (with the
// \uc fallback count), the font and colour tables and hyperlink fields, and
// answers the text with the character formatting of every stretch.
class RTFReadBack {
public:
    struct Run {
        QString text;
        QString fontName;
        int halfPoints = 24;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strikethrough = false;
        QString color;  // "#rrggbb", or empty for the automatic colour
        QString link;
        friend bool operator==(const Run&, const Run&) = default;
    };

    explicit RTFReadBack(const QByteArray& rtf);

    bool ok() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }
    QString text() const;
    // Runs with equal formatting merged; paragraph ends are runs of their own.
    const std::vector<Run>& runs() const { return runs_; }
    const QStringList& fontNames() const { return fonts_; }
    const QStringList& colors() const { return colors_; }  // \colortbl entries, "" for the auto entry

private:
    struct State {
        int font = 0;
        int halfPoints = 24;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strikethrough = false;
        int color = 0;
        int unicodeSkip = 1;
        QString link;
        enum class Destination { Text, FontTable, ColorTable, Skip, FieldInstruction } destination =
            Destination::Text;
    };

    void parse(const QByteArray& rtf);
    void control(const QByteArray& word, bool hasParameter, int parameter, State& state);
    void character(char16_t c, State& state);

    QString error_;
    std::vector<Run> runs_;
    QStringList fonts_;
    QStringList colors_;
    QString pendingFontName_;
    int red_ = -1, green_ = -1, blue_ = -1;
    QString fieldInstruction_;
};

}  // namespace kqtest
