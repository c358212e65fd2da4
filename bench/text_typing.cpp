// Typing into a text view that already holds 10,000 characters: 1,000 key
// presses, each a top-level event through the window with typing undo on.
// The second variant also asks for the intrinsic height after every key, as
// the outline items do to resize their rows (a layout pass per key).

#include "platform/core/runtime/Clock.h"
#include "platform/core/runtime/UndoManager.h"
#include "platform/ui/text/TextView.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/views/Window.h"

#include <QGuiApplication>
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
    const QString letters = QStringLiteral("lorem ipsum dolor sit amet ");
    for (auto _ : state) {
        state.PauseTiming();
        auto delegate = std::make_shared<UndoDelegate>();
        auto window = std::make_shared<Window>(Rect(0, 0, 600, 400), WindowStyleMask::Titled);
        window->setDelegate(delegate);
        auto view = std::make_shared<TextView>(Rect(0, 0, 500, 300));
        view->setAllowsUndo(true);
        window->contentView()->addSubview(view);
        window->makeFirstResponder(view);
        view->setString(text);
        view->setSelectedRange(Range{kExistingCharacters / 2, 0});
        state.ResumeTiming();

        for (int i = 0; i < kKeystrokes; ++i) {
            const QChar c = letters[i % letters.size()];
            window->sendEvent(Event::key(c == u' ' ? KeyCode::Space : KeyCode::A, QString(c)));
            if (measureHeight)
                benchmark::DoNotOptimize(view->intrinsicContentSize());
        }
        benchmark::DoNotOptimize(view->string().size());
    }
    state.counters["per_keystroke"] =
        benchmark::Counter(kKeystrokes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_TypeIntoLongText)->ArgName("measureHeight")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_FONT_DPI", "72", 1);
    QGuiApplication app(argc, argv);
    VirtualClock::install();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
