/*
 * Turns an RTF byte string into a list of formatted runs in one pass, started by the constructor.
 * parse() walks the bytes and keeps a stack with one saved State per open group; control() changes
 * the current State, and character() sends each decoded UTF-16 unit where the State's destination
 * says: to a run, the font or colour table, the field instruction, or nowhere. Runs look up fonts
 * and colours as their characters arrive, so the tables have to come before the text. The first
 * error stops the pass and leaves its message in error_ beside the runs read so far.
 */
#include "tests/platform/core/rtf/RTFReadBack.h"

#include <QRegularExpression>

#include <vector>

namespace kqtest {

RTFReadBack::RTFReadBack(const QByteArray& rtf)
{
    parse(rtf);
}

QString RTFReadBack::text() const
{
    QString out;
    for (const Run& run : runs_)
        out += run.text;
    return out;
}

void RTFReadBack::parse(const QByteArray& rtf)
{
    std::vector<State> stack;
    State state;
    int skipFallback = 0;
    qsizetype i = 0;
    const qsizetype n = rtf.size();
    bool started = false;
    while (i < n) {
        const char c = rtf[i];
        if (uchar(c) > 0x7F) {
            error_ = QStringLiteral("byte above 0x7F at %1").arg(i);
            return;
        }
        if (c == '{') {
            stack.push_back(state);
            started = true;
            ++i;
        } else if (c == '}') {
            if (stack.empty()) {
                error_ = QStringLiteral("unbalanced '}' at %1").arg(i);
                return;
            }
            // In {\field{\*\fldinst{HYPERLINK "x"}}{\fldrslt here}} the inner brace closes into a
            // State that is still FieldInstruction, so nothing happens yet. The next one closes
            // into the \field group, which receives the link; \fldrslt inherits it, and it is gone
            // once \field closes.
            if (state.destination == State::Destination::FieldInstruction &&
                stack.back().destination != State::Destination::FieldInstruction) {
                static const QRegularExpression hyperlink(QStringLiteral("HYPERLINK \"([^\"]*)\""));
                const auto m = hyperlink.match(fieldInstruction_);
                // The field's result follows in the enclosing group.
                stack.back().link = m.hasMatch() ? m.captured(1) : QString();
                fieldInstruction_.clear();
            }
            state = stack.back();
            stack.pop_back();
            ++i;
            // The outermost group has just closed, so even a final line end after it is an error.
            if (stack.empty() && i < n) {
                error_ = QStringLiteral("text after the document's closing brace");
                return;
            }
        } else if (c == '\\') {
            if (i + 1 >= n) {
                error_ = QStringLiteral("backslash at the end");
                return;
            }
            const char next = rtf[i + 1];
            if (QChar::isLetter(next)) {
                qsizetype j = i + 1;
                while (j < n && QChar::isLetter(rtf[j]))
                    ++j;
                const QByteArray word = rtf.mid(i + 1, j - i - 1);
                bool hasParameter = false;
                int parameter = 0;
                qsizetype k = j;
                // "\fs24" gives the word "fs" and the parameter 24. A '-' without digits fails
                // toInt and counts as no parameter.
                if (k < n && (rtf[k] == '-' || QChar::isDigit(rtf[k]))) {
                    ++k;
                    while (k < n && QChar::isDigit(rtf[k]))
                        ++k;
                    parameter = rtf.mid(j, k - j).toInt(&hasParameter);
                }
                if (k < n && rtf[k] == ' ')
                    ++k;  // the delimiter belongs to the control word
                i = k;
                if (word == "u") {
                    // Signed or unsigned 16-bit value; skip the fallback characters.
                    character(char16_t(parameter & 0xFFFF), state);
                    skipFallback = state.unicodeSkip;
                    continue;
                }
                control(word, hasParameter, parameter, state);
            } else if (next == '\'') {
                bool ok = false;
                const int value = rtf.mid(i + 2, 2).toInt(&ok, 16);
                if (!ok) {
                    error_ = QStringLiteral("bad \\' escape at %1").arg(i);
                    return;
                }
                i += 4;
                if (skipFallback > 0) {
                    --skipFallback;
                    continue;
                }
                character(char16_t(value), state);  // Latin-1 and cp1252 agree above 0x9F
            } else if (next == '\n' || next == '\r') {
                // For CR LF the CR is taken here and the LF falls to the branch for bare line
                // ends, so the pair gives one break.
                character(u'\n', state);  // "\" at a line end is \par
                i += 2;
            } else if (next == '*') {
                // Skipping holds until a known destination word replaces it: \*\fldinst goes on to
                // FieldInstruction, while \*\expandedcolortbl stays skipped, so its semicolons add
                // no colours.
                state.destination = State::Destination::Skip;
                i += 2;
            } else if (next == '\\' || next == '{' || next == '}') {
                character(char16_t(next), state);
                i += 2;
            } else if (next == '~') {
                character(0xA0, state);
                i += 2;
            } else {
                i += 2;  // other control symbols carry no text here
            }
        } else if (c == '\n' || c == '\r') {
            ++i;  // line ends in the file are not content
        } else {
            ++i;
            if (skipFallback > 0) {
                --skipFallback;
                continue;
            }
            character(char16_t(uchar(c)), state);
        }
        // A blank line before the first '{' ends up here as well.
        if (!started) {
            error_ = QStringLiteral("the document does not start with a group");
            return;
        }
    }
    if (!stack.empty())
        error_ = QStringLiteral("%1 group(s) left open").arg(stack.size());
}

// Words not listed leave the State as it is. \par, \line and \tab go through character(), so they
// add no text inside a skipped group.
void RTFReadBack::control(const QByteArray& word, bool hasParameter, int parameter, State& state)
{
    using D = State::Destination;
    if (word == "fonttbl") {
        state.destination = D::FontTable;
    } else if (word == "colortbl") {
        state.destination = D::ColorTable;
        colors_.clear();
    } else if (word == "fldinst") {
        state.destination = D::FieldInstruction;
    } else if (word == "info" || word == "stylesheet" || word == "listtable" || word == "listoverridetable") {
        state.destination = D::Skip;
    } else if (word == "f") {
        state.font = parameter;
    } else if (word == "fs") {
        state.halfPoints = parameter;
    } else if (word == "b") {
        // \b and \b1 switch on, \b0 switches off; the other toggles follow the same pattern.
        state.bold = !hasParameter || parameter != 0;
    } else if (word == "i") {
        state.italic = !hasParameter || parameter != 0;
    } else if (word == "ul" || word == "uldb" || word == "ulth" || word == "ulw") {
        // The underline kinds share one flag, so a Run cannot tell double from single.
        state.underline = !hasParameter || parameter != 0;
    } else if (word == "ulnone") {
        state.underline = false;
    } else if (word == "strike") {
        state.strikethrough = !hasParameter || parameter != 0;
    } else if (word == "cf") {
        state.color = parameter;
    } else if (word == "uc") {
        state.unicodeSkip = parameter;
    } else if (word == "par") {
        character(u'\n', state);
    } else if (word == "line") {
        character(0x2028, state);
    } else if (word == "tab") {
        character(u'\t', state);
    } else if (word == "red") {
        red_ = parameter;
    } else if (word == "green") {
        green_ = parameter;
    } else if (word == "blue") {
        blue_ = parameter;
    }
}

void RTFReadBack::character(char16_t c, State& state)
{
    using D = State::Destination;
    switch (state.destination) {
    case D::Skip:
        return;
    case D::FieldInstruction:
        fieldInstruction_ += QChar(c);
        return;
    case D::FontTable:
        // Names are stored by position and looked up by the number in \f, so the table has to list
        // \f0, \f1 and so on in order.
        if (c == u';') {
            fonts_ << pendingFontName_.trimmed();
            pendingFontName_.clear();
        } else {
            pendingFontName_ += QChar(c);
        }
        return;
    case D::ColorTable:
        if (c == u';') {
            // A ';' with no \red before it is the automatic entry and stores an empty string;
            // \red0\green0\blue238; stores "#0000ee". The reset to -1 lets a later empty entry be
            // recognised.
            colors_ << (red_ < 0 ? QString()
                                 : QStringLiteral("#%1%2%3")
                                       .arg(red_, 2, 16, QChar(u'0'))
                                       .arg(green_, 2, 16, QChar(u'0'))
                                       .arg(blue_, 2, 16, QChar(u'0')));
            red_ = green_ = blue_ = -1;
        }
        return;
    case D::Text:
        break;
    }
    Run run;
    run.text = QString(QChar(c));
    run.fontName = fonts_.value(state.font);
    run.halfPoints = state.halfPoints;
    run.bold = state.bold;
    run.italic = state.italic;
    run.underline = state.underline;
    run.strikethrough = state.strikethrough;
    run.color = state.color > 0 ? colors_.value(state.color) : QString();
    run.link = state.link;
    // "one\n\ntwo" becomes four runs: "one", "\n", "\n" and "two", whatever their formatting.
    const bool breakRun = c == u'\n' || (!runs_.empty() && runs_.back().text.endsWith(u'\n'));
    if (!runs_.empty() && !breakRun) {
        Run& last = runs_.back();
        // With the text made equal, the comparison covers just the formatting and the link.
        Run probe = last;
        probe.text = run.text;
        if (probe == run) {
            last.text += run.text;
            return;
        }
    }
    runs_.push_back(run);
}

}  // namespace kqtest
