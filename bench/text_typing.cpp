// Typing into a text view that already holds 10,000 characters: 1,000 key
// presses, each a top-level event through the window with typing undo on.
// The second variant also asks for the intrinsic height after every key, as
// the outline items do to resize their rows (a layout pass per key). The
// text of BM_TypeIntoLongText is one paragraph, which is laid out again
// whole after each key; BM_Key_TypeMeasured types into a note of paragraphs
// and times one key with its height query.

#include "bench/BenchGuiMain.h"
#include "platform/core/runtime/Clock.h"
#include "platform/core/runtime/UndoManager.h"
#include "platform/ui/text/TextView.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/views/Window.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace platform;

namespace {

constexpr int kExistingCharacters = 10000;
constexpr int kKeystrokes = 1000;

class UndoDelegate : public WindowDelegate {
public:
    std::shared_ptr<UndoManager> undoManager = std::make_shared<UndoManager>();
    std::shared_ptr<UndoManager> windowWillReturnUndoManager(Window*) override { return undoManager; }
};

// A key window whose text view, with typing undo on, holds the text and the
// insertion point in its middle.
struct TypingWindow {
    explicit TypingWindow(const QString& text)
    {
        window->setDelegate(delegate);
        view->setAllowsUndo(true);
        window->contentView()->addSubview(view);
        window->makeFirstResponder(view);
        view->setString(text);
        view->setSelectedRange(Range{text.size() / 2, 0});
    }
    // The i-th letter of a run of words.
    void typeLetter(int i)
    {
        static const QString letters = QStringLiteral("lorem ipsum dolor sit amet ");
        const QChar c = letters[i % letters.size()];
        window->sendEvent(Event::key(c == u' ' ? KeyCode::Space : KeyCode::A, QString(c)));
    }

    std::shared_ptr<UndoDelegate> delegate = std::make_shared<UndoDelegate>();
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect(0, 0, 600, 400), WindowStyleMask::Titled);
    std::shared_ptr<TextView> view = std::make_shared<TextView>(Rect(0, 0, 500, 300));
};

QString existingText()
{
    QString text;
    const QString sentence = QStringLiteral("The quick brown fox jumps over the lazy dog. ");
    while (text.size() < kExistingCharacters)
        text += sentence;
    text.truncate(kExistingCharacters);
    return text;
}

void BM_TypeIntoLongText(benchmark::State& state)
{
    const bool measureHeight = state.range(0) != 0;
    const QString text = existingText();
    for (auto _ : state) {
        state.PauseTiming();
        TypingWindow typing(text);
        state.ResumeTiming();

        for (int i = 0; i < kKeystrokes; ++i) {
            typing.typeLetter(i);
            if (measureHeight)
                benchmark::DoNotOptimize(typing.view->intrinsicContentSize());
        }
        benchmark::DoNotOptimize(typing.view->string().size());
    }
    state.counters["per_keystroke"] =
        benchmark::Counter(kKeystrokes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A note of the given length in paragraphs of five sentences, as notes are
// written.
QString noteText(int characters)
{
    const QString sentence = QStringLiteral("The quick brown fox jumps over the lazy dog. ");
    QString text;
    for (int i = 1; text.size() < characters; ++i)
        text += i % 5 == 0 ? sentence.trimmed() + QLatin1Char('\n') : sentence;
    text.truncate(characters);
    return text;
}

// One key press through the window, then the intrinsic height, as an item
// asks for it after every change. The keys type a word, then take it back
// with Delete, so the note keeps its length however long the run.
void BM_Key_TypeMeasured(benchmark::State& state)
{
    TypingWindow typing(noteText(static_cast<int>(state.range(0))));
    benchmark::DoNotOptimize(typing.view->intrinsicContentSize());

    constexpr int kTyped = 40;
    int key = 0;
    for (auto _ : state) {
        const int inWord = key % (2 * kTyped);
        if (inWord < kTyped)
            typing.typeLetter(inWord);
        else
            typing.window->sendEvent(Event::key(KeyCode::Delete, QString(QChar(0x7F))));
        ++key;
        benchmark::DoNotOptimize(typing.view->intrinsicContentSize());
    }
    state.counters["characters"] = static_cast<double>(typing.view->string().size());
}

}  // namespace

BENCHMARK(BM_TypeIntoLongText)->ArgName("measureHeight")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Key_TypeMeasured)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return kqRunGuiBenchmarks(argc, argv);
}
